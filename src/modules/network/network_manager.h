#pragma once

#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

#include "modules/network/upgrade_info.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace Webcam {

class ClientUpgradeTask;
class FirmwareUpgradeTask;

// Filled per request by the operation and completed by the request builder.
struct RequestOptions {
    QNetworkRequest* request = nullptr;
    QString firmwareVersion;
    QString deviceSerial;
    bool jsonContentType = false;
    bool deviceHeaders = false;
};

// The program's only client of the upgrade service: the firmware check of one camera, the
// desktop-client check and the firmware image download. Everything runs on the GUI thread
// through one access manager; nothing blocks.
class NetWorkManager : public QObject {
    Q_OBJECT

public:
    static constexpr int kCheckTimeLimitMs = 30000;
    static constexpr int kDownloadTimeLimitMs = 360000;
    // Larger images are refused: the camera's firmware is a few tens of MiB.
    static constexpr qint64 kDownloadSizeCap = 256LL * 1024 * 1024;
    // A check answer is a few KiB; a larger one is a failed check. Counted on the bytes Qt
    // hands over, after any decompression.
    static constexpr qint64 kCheckAnswerCap = 1024 * 1024;

    using CheckCallback = std::function<void(const UpgradeInfo&)>;
    using ProgressCallback = std::function<void(double fraction)>;
    // reply is null when nothing was sent; reason is empty on success.
    using DownloadCallback = std::function<void(bool ok, QNetworkReply* reply, const QString& reason)>;

    // The one client; made on first use on the GUI thread (its access manager needs the
    // application object).
    static NetWorkManager* Instance();

    // Firmware check for the task's camera; the answer goes to the task's CheckNewCallBack.
    static void CheckNewFirmware(FirmwareUpgradeTask* task);
    // Client check; the answer goes to the task's CheckNewCallBack.
    static void GetClientVerInfo(ClientUpgradeTask* task);
    // GET of the task's download URL into the task's download file; progress to its
    // OnDownloadProgress, the end to its DownloadedCallBack.
    static void DownloadFirmware(FirmwareUpgradeTask* task);

    // Builds and sends one GET that is aborted when it has not finished within timeout_ms.
    static QNetworkReply* Get(const QString& url, const QMap<QString, QString>& query, int timeout_ms,
                              RequestOptions& options);
    // Puts the TLS settings and the headers on options.request.
    static void InitNetworkRequest(RequestOptions& options);
    // The service's notes key for a UI language name.
    static QString LanguageKey(const QString& language);

    // The base of the checks: the test instance while the developer option is on.
    static QString CurrentBase();
    // Whether a download address from the service may be fetched or opened: https only,
    // http only while the base asked is itself http.
    static bool IsAcceptableDownloadUrl(const QString& url);

    // The building blocks of the three operations. `guard` going away before the reply ends
    // means no callback.
    static void SendCheck(const QString& url, RequestOptions& options, const char* code_log_text,
                          bool errors_at_info, QObject* guard, CheckCallback callback);
    static void StartDownload(const QString& url, const QString& file_path, QObject* guard,
                              ProgressCallback progress, DownloadCallback finished);

    // Tests shorten the limits; the defaults are the constants above.
    static void SetTimeLimits(int check_ms, int download_ms);
    static void SetDownloadSizeCap(qint64 bytes);

private:
    NetWorkManager();
    ~NetWorkManager() override;

    static UpgradeInfo ParseReply(QNetworkReply* reply, const QByteArray& body, const char* code_log_text);
    static void ConnectErrorLog(QNetworkReply* reply, bool errors_at_info);

    QNetworkAccessManager* manager_ = nullptr;
    QSslConfiguration sslConfiguration_;
    int checkTimeLimitMs_ = kCheckTimeLimitMs;
    int downloadTimeLimitMs_ = kDownloadTimeLimitMs;
    qint64 downloadSizeCap_ = kDownloadSizeCap;
    qint64 downloadStartMs_ = 0;
};

}  // namespace Webcam

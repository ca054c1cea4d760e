#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Talks to the firmware publishing API and uploads the image with the grant it hands out.
class NetWorkManager : public QObject {
    Q_OBJECT

public:
    // Larger images are refused: the camera's firmware is a few tens of MiB, and the
    // program refuses to download more than this.
    static constexpr qint64 kMaxImageBytes = 256LL * 1024 * 1024;

    // Created on first use, after the application object, and never destroyed.
    static NetWorkManager* Instance();

    // The whole publication: register the version, get the upload grant, upload the image.
    static bool UploadFirmware(const QString& file_path, const QString& version, const QString& info_url);
    // Uploads the image with the grant inside the second reply.
    static bool UploadToAliCloud(const QJsonObject& reply, const QString& file_path);
    // Uploads image, the bytes read from the image file before anything was sent.
    static bool UploadToAliCloud(const QJsonObject& reply, const QByteArray& image);
    // Reads the whole image: a regular file of at most kMaxImageBytes. False (reason set)
    // for anything else; never blocks on a FIFO or reads on from a device.
    static bool ReadImage(const QString& file_path, QByteArray* image, QString* reason);

    // Posts one JSON object; the caller waits for the reply and deletes it.
    QNetworkReply* PostJson(const QUrl& url, const QJsonObject& object);

    // The API base: the build's value, or ORLO_PUBLISH_API_BASE from the environment.
    static QString BaseUrl();
    // Longest time a request may go without any data moving (a hung service fails the run).
    void SetTransferTimeout(int milliseconds) { transfer_timeout_ms_ = milliseconds; }

private:
    NetWorkManager();
    ~NetWorkManager() override;

    struct Reply {
        int status = 0;
        QByteArray body;
    };
    Reply PostAndWait(const QString& path, const QJsonObject& object);
    static bool LoadImage(const QString& file_path, QByteArray* image);

    QNetworkAccessManager* manager_ = nullptr;
    QSslConfiguration ssl_configuration_;
    int transfer_timeout_ms_ = 30000;
};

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
    // Created on first use, after the application object, and never destroyed.
    static NetWorkManager* Instance();

    // The whole publication: register the version, get the upload grant, upload the image.
    static bool UploadFirmware(const QString& file_path, const QString& version, const QString& info_url);
    // Uploads the image with the grant inside the second reply.
    static bool UploadToAliCloud(const QJsonObject& reply, const QString& file_path);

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
    static bool CheckImageReadable(const QString& file_path);

    QNetworkAccessManager* manager_ = nullptr;
    QSslConfiguration ssl_configuration_;
    int transfer_timeout_ms_ = 30000;
};

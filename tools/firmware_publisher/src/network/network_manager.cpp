/*
 * Publishes a firmware image: registers its version with the web service, asks the service for an
 * upload grant and puts the image into object storage with that grant. UploadFirmware runs these
 * steps in order and stops at the first failure. Both requests go through the shared instance,
 * whose PostAndWait makes an asynchronous request blocking, and the second reply goes to
 * UploadToAliCloud, which builds the storage client from it. Creating the instance also
 * initialises the storage SDK, so that must happen before the storage upload, and it needs a Qt
 * application object.
 */
#include "network/network_manager.h"

#include "utilities/helper/regular_file.h"
#include "utilities/log/logger.h"

#include <oss_kit/oss_client.h>
#include <oss_kit/sdk.h>

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>

#include <exception>

#include <sys/stat.h>

#ifndef ORLO_PUBLISH_API_BASE
#error "ORLO_PUBLISH_API_BASE must name the firmware publishing API"
#endif

namespace {

const char kBaseUrlVariable[] = "ORLO_PUBLISH_API_BASE";
// PEM file of certificate authorities trusted besides the system's (tests use a throw-away CA).
const char kExtraCaVariable[] = "ORLO_EXTRA_CA_FILE";
// "1" lets the upload use plain http, to a loopback endpoint only.
const char kLoopbackHttpVariable[] = "ORLO_TEST_ALLOW_LOOPBACK_HTTP";

const char kSaveNewVersionPath[] = "/webcam/firmware/saveNewVersion";
const char kUploadFirmwarePath[] = "/webcam/firmware/uploadFirmware";
// UploadFirmware accepts this code from the first request as well as 0, so an already registered
// version can go on to its upload.
const int kVersionExists = 1013;

QString ExtraCaFile() { return QString::fromLocal8Bit(qgetenv(kExtraCaVariable)); }

// A missing key or a value that is not a string becomes an empty string; nothing is reported here.
std::string Local8Bit(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString().toLocal8Bit().toStdString();
}

AlibabaCloud::OSS::ClientConfiguration StorageConfiguration() {
    AlibabaCloud::OSS::ClientConfiguration configuration;
    configuration.extraCaFile = ExtraCaFile().toLocal8Bit().toStdString();
    // The variable must be exactly "1"; other values, such as "true", leave plain http off.
    configuration.allowHttpForLoopback = qgetenv(kLoopbackHttpVariable) == "1";
    return configuration;
}

}  // namespace

NetWorkManager* NetWorkManager::Instance() {
    // Built on first use rather than before main: Qt's network objects need the application object.
    static NetWorkManager* instance = new NetWorkManager;
    return instance;
}

NetWorkManager::NetWorkManager()
    : manager_(new QNetworkAccessManager), ssl_configuration_(QSslConfiguration::defaultConfiguration()) {
    AlibabaCloud::OSS::InitializeSdk();
    // Requests to the web service go out directly, whatever proxy is set for the application. This
    // does not reach the storage client, which has its own configuration.
    manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    const QString extra = ExtraCaFile();
    if (!extra.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(extra, QSsl::Pem);
        // An unreadable file gives only a warning; the system authorities then stand alone.
        if (authorities.isEmpty()) LOG(WARNING) << "no certificate authority read from " << extra;
        // setCaCertificates replaces the whole list, so the system's authorities must be put back
        // beside the extra ones.
        ssl_configuration_.setCaCertificates(QSslConfiguration::systemCaCertificates() + authorities);
    }
}

NetWorkManager::~NetWorkManager() {
    delete manager_;
    AlibabaCloud::OSS::ShutdownSdk();
}

QString NetWorkManager::BaseUrl() {
    QString base = QString::fromLocal8Bit(qgetenv(kBaseUrlVariable));
    if (base.isEmpty()) base = QStringLiteral(ORLO_PUBLISH_API_BASE);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

// The caller has to release the reply, as PostAndWait does with deleteLater.
QNetworkReply* NetWorkManager::PostJson(const QUrl& url, const QJsonObject& object) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setSslConfiguration(ssl_configuration_);
    // A stalled transfer is aborted and still emits finished, which is what ends the wait in
    // PostAndWait.
    request.setTransferTimeout(transfer_timeout_ms_);
    return manager_->post(request, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

NetWorkManager::Reply NetWorkManager::PostAndWait(const QString& path, const QJsonObject& object) {
    QNetworkReply* reply = PostJson(QUrl(BaseUrl() + path), object);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its signal will not come again and exec() would never
    // return.
    if (!reply->isFinished()) loop.exec();
    Reply result;
    // Without any HTTP response the attribute is empty and the status becomes 0, which callers
    // refuse because they ask for 200.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // Qt also reports HTTP statuses such as 404 as errors. Those keep their status for the caller
    // to judge, so only failures without a response are logged here.
    if (reply->error() != QNetworkReply::NoError && result.status == 0) {
        LOG(ERROR) << "network error : " << reply->errorString();
    }
    reply->deleteLater();
    return result;
}

// On success only the image is written, on failure only the reason.
bool NetWorkManager::ReadImage(const QString& file_path, QByteArray* image, QString* reason) {
    const Webcam::RegularFileRead file = Webcam::ReadRegularFile(file_path, kMaxImageBytes, true);
    switch (file.outcome) {
    case Webcam::RegularFileRead::Outcome::Read:
        *image = file.data;
        return true;
    case Webcam::RegularFileRead::Outcome::NotRegular:
        *reason = S_ISDIR(file.mode) ? QStringLiteral("it is a directory")
                                     : QStringLiteral("it is %1, not a regular file").arg(Webcam::FileKind(file.mode));
        return false;
    case Webcam::RegularFileRead::Outcome::TooLarge:
        *reason = QStringLiteral("it is larger than %1 bytes").arg(kMaxImageBytes);
        return false;
    case Webcam::RegularFileRead::Outcome::Link:
    case Webcam::RegularFileRead::Outcome::CannotOpen:
    case Webcam::RegularFileRead::Outcome::CannotRead:
        *reason = file.error;
        return false;
    }
    // No default above, so a compiler can warn when a new outcome has no case; this return covers
    // a value outside the enum.
    return false;
}

bool NetWorkManager::LoadImage(const QString& file_path, QByteArray* image) {
    QString reason;
    if (ReadImage(file_path, image, &reason)) {
        // The size and hash describe the bytes held in memory, which are the ones uploaded later.
        LOG(INFO) << "firmware image: " << image->size() << " bytes, md5 "
                  << QCryptographicHash::hash(*image, QCryptographicHash::Md5).toHex();
        return true;
    }
    // Registering a version whose image cannot be uploaded would leave the service offering it.
    LOG(INFO) << "result is : " << 0;
    // Both lines follow the form of the result lines in UploadToAliCloud, so a failed read and a
    // failed upload look alike in the log.
    LOG(INFO) << "error message is : cannot open firmware image \"" << file_path << "\": " << reason;
    return false;
}

bool NetWorkManager::UploadFirmware(const QString& file_path, const QString& version, const QString& info_url) {
    // The image is read whole and hashed first: what is uploaded is what was read here.
    QByteArray image;
    if (!LoadImage(file_path, &image)) return false;
    // The first call creates the instance, so a file that cannot be read fails before any network
    // or SDK setup.
    NetWorkManager* self = Instance();
    QJsonObject object{{QStringLiteral("version"), version}, {QStringLiteral("info_url"), info_url}};
    Reply reply = self->PostAndWait(QLatin1String(kSaveNewVersionPath), object);
    if (reply.status != 200) {
        LOG(ERROR) << "failed to save new version";
        return false;
    }
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        LOG(ERROR) << "failed to parse json";
        return false;
    }
    const int code = document.object().value(QStringLiteral("code")).toInt(0);
    if (code != 0 && code != kVersionExists) {
        LOG(ERROR) << "return error code : " << code;
        return false;
    }

    object.insert(QStringLiteral("file_name"), version + QStringLiteral(".bin"));
    reply = self->PostAndWait(QLatin1String(kUploadFirmwarePath), object);
    if (reply.status != 200) {
        LOG(ERROR) << "failed to save new version";
        return false;
    }
    document = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        LOG(ERROR) << "failed to parse json";
        return false;
    }
    // The code in this second reply is checked by the callee, where only 0 passes; 1013 is not
    // accepted at this step.
    return UploadToAliCloud(document.object(), image);
}

bool NetWorkManager::UploadToAliCloud(const QJsonObject& reply, const QString& file_path) {
    QByteArray image;
    // The && keeps the upload from starting when the image could not be loaded.
    return LoadImage(file_path, &image) && UploadToAliCloud(reply, image);
}

bool NetWorkManager::UploadToAliCloud(const QJsonObject& reply, const QByteArray& image) {
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QJsonObject grant = data.value(QStringLiteral("ossUploadInfo")).toObject();
    // toObject() gives an empty object for a missing or mistyped member, so these checks also
    // catch a reply without a grant.
    if (reply.value(QStringLiteral("code")).toInt(0) != 0 || data.isEmpty() || grant.isEmpty()) {
        LOG(INFO) << "get token failed";
        return false;
    }
    try {
        AlibabaCloud::OSS::OssClient client(Local8Bit(grant, "endpoint"), Local8Bit(grant, "access_key_id"),
                                            Local8Bit(grant, "access_key_secret"),
                                            Local8Bit(grant, "security_token"), StorageConfiguration());
        // The explicit size keeps zero bytes inside the image; building the string from the
        // pointer alone would stop at the first one.
        auto content = std::make_shared<std::stringstream>(std::string(image.constData(), image.size()),
                                                           std::ios::in | std::ios::out | std::ios::binary);
        AlibabaCloud::OSS::PutObjectRequest request(Local8Bit(grant, "bucket"), Local8Bit(grant, "key"), content);
        const AlibabaCloud::OSS::PutObjectOutcome outcome = client.PutObject(request);
        LOG(INFO) << "result is : " << (outcome.isSuccess() ? 1 : 0);
        LOG(INFO) << "error message is : " << outcome.error().Message();
        // A refused upload is an ordinary outcome and ends here as false; the handler below is for
        // exceptions thrown on the way.
        return outcome.isSuccess();
    } catch (const std::exception&) {
        LOG(ERROR) << "failed to use aliyun interface";
        return false;
    }
}

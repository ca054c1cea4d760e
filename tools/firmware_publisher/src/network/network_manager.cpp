#include "network/network_manager.h"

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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
const int kVersionExists = 1013;

QString ExtraCaFile() { return QString::fromLocal8Bit(qgetenv(kExtraCaVariable)); }

std::string Local8Bit(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString().toLocal8Bit().toStdString();
}

AlibabaCloud::OSS::ClientConfiguration StorageConfiguration() {
    AlibabaCloud::OSS::ClientConfiguration configuration;
    configuration.extraCaFile = ExtraCaFile().toLocal8Bit().toStdString();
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
    manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    const QString extra = ExtraCaFile();
    if (!extra.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(extra, QSsl::Pem);
        if (authorities.isEmpty()) LOG(WARNING) << "no certificate authority read from " << extra;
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

QNetworkReply* NetWorkManager::PostJson(const QUrl& url, const QJsonObject& object) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setSslConfiguration(ssl_configuration_);
    request.setTransferTimeout(transfer_timeout_ms_);
    return manager_->post(request, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

NetWorkManager::Reply NetWorkManager::PostAndWait(const QString& path, const QJsonObject& object) {
    QNetworkReply* reply = PostJson(QUrl(BaseUrl() + path), object);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && result.status == 0) {
        LOG(ERROR) << "network error : " << reply->errorString();
    }
    reply->deleteLater();
    return result;
}

namespace {

// Why a file of this kind cannot be an image; empty for a regular file.
QString NotAnImage(mode_t mode) {
    if (S_ISREG(mode)) return QString();
    if (S_ISDIR(mode)) return QStringLiteral("it is a directory");
    if (S_ISFIFO(mode)) return QStringLiteral("it is a FIFO, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("it is a device, not a regular file");
    if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool NetWorkManager::ReadImage(const QString& file_path, QByteArray* image, QString* reason) {
    // Non-blocking, so a FIFO without a writer does not hold the open; the kind of file is
    // then checked on what was opened, not on the name.
    const Descriptor fd(::open(QFile::encodeName(file_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    *reason = NotAnImage(info.st_mode);
    if (!reason->isEmpty()) return false;
    if (info.st_size > kMaxImageBytes) {
        *reason = QStringLiteral("it is larger than %1 bytes").arg(kMaxImageBytes);
        return false;
    }
    // The file may grow while it is read: never more than the limit is taken.
    image->resize(static_cast<int>(info.st_size));
    qint64 done = 0;
    for (;;) {
        if (done == image->size()) {
            if (image->size() > kMaxImageBytes) {
                *reason = QStringLiteral("it is larger than %1 bytes").arg(kMaxImageBytes);
                return false;
            }
            image->resize(static_cast<int>(std::min<qint64>(image->size() + 64 * 1024, kMaxImageBytes + 1)));
        }
        const ssize_t got = ::read(fd.get(), image->data() + done, static_cast<size_t>(image->size() - done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (got == 0) break;
        done += got;
    }
    image->resize(static_cast<int>(done));
    return true;
}

bool NetWorkManager::LoadImage(const QString& file_path, QByteArray* image) {
    QString reason;
    if (ReadImage(file_path, image, &reason)) {
        LOG(INFO) << "firmware image: " << image->size() << " bytes, md5 "
                  << QCryptographicHash::hash(*image, QCryptographicHash::Md5).toHex();
        return true;
    }
    // Registering a version whose image cannot be uploaded would leave the service offering it.
    LOG(INFO) << "result is : " << 0;
    LOG(INFO) << "error message is : cannot open firmware image \"" << file_path << "\": " << reason;
    return false;
}

bool NetWorkManager::UploadFirmware(const QString& file_path, const QString& version, const QString& info_url) {
    // The image is read whole and hashed first: what is uploaded is what was read here.
    QByteArray image;
    if (!LoadImage(file_path, &image)) return false;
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
    return UploadToAliCloud(document.object(), image);
}

bool NetWorkManager::UploadToAliCloud(const QJsonObject& reply, const QString& file_path) {
    QByteArray image;
    return LoadImage(file_path, &image) && UploadToAliCloud(reply, image);
}

bool NetWorkManager::UploadToAliCloud(const QJsonObject& reply, const QByteArray& image) {
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QJsonObject grant = data.value(QStringLiteral("ossUploadInfo")).toObject();
    if (reply.value(QStringLiteral("code")).toInt(0) != 0 || data.isEmpty() || grant.isEmpty()) {
        LOG(INFO) << "get token failed";
        return false;
    }
    try {
        AlibabaCloud::OSS::OssClient client(Local8Bit(grant, "endpoint"), Local8Bit(grant, "access_key_id"),
                                            Local8Bit(grant, "access_key_secret"),
                                            Local8Bit(grant, "security_token"), StorageConfiguration());
        auto content = std::make_shared<std::stringstream>(std::string(image.constData(), image.size()),
                                                           std::ios::in | std::ios::out | std::ios::binary);
        AlibabaCloud::OSS::PutObjectRequest request(Local8Bit(grant, "bucket"), Local8Bit(grant, "key"), content);
        const AlibabaCloud::OSS::PutObjectOutcome outcome = client.PutObject(request);
        LOG(INFO) << "result is : " << (outcome.isSuccess() ? 1 : 0);
        LOG(INFO) << "error message is : " << outcome.error().Message();
        return outcome.isSuccess();
    } catch (const std::exception&) {
        LOG(ERROR) << "failed to use aliyun interface";
        return false;
    }
}

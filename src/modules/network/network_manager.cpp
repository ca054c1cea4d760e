/*
 * Asks the upgrade service for newer firmware or a newer client and downloads firmware images, all
 * through one shared network manager. A check goes from SendCheck through Get to ParseReply, which
 * turns the answer into an UpgradeInfo for the asking task. A download goes through StartDownload,
 * which streams the body into a file and reports progress and the end. Replies are handled
 * asynchronously on the event loop, and a QPointer decides at the end whether the asker is still
 * there to be told. Size caps and time limits end a request by aborting it, so these cases arrive
 * at the same finished handler as an ordinary end.
 */
#include "modules/network/network_manager.h"

#include "modules/ThinkingData/data_reporter.h"
#include "modules/develop/develop_model.h"
#include "modules/network/client_upgrade_task.h"
#include "modules/network/firmware_upgrade_task.h"
#include "settings/app_settings.h"
#include "settings/config_values.h"
#include "utilities/helper/helper.h"
#include "utilities/log/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

namespace Webcam {

namespace {

// Both paths are appended straight to CurrentBase(), so the configured base has to end with a
// slash.
const char kFirmwarePath[] = "upgrade/orlo_firmware";
const char kClientPath[] = "upgrade/orlo_controller_win";
const char kFirmwareCodeText[] = "check new firmware return code : ";
const char kClientCodeText[] = "check new client return code : ";

// UI language name -> the service's notes key, tested in this order; anything else is English.
const struct {
    // Compared whole and case-sensitively by LanguageKey, so "ko" matches while "KO" or "ko_KR"
    // would get the English key.
    const char* language;
    const char* key;
} kLanguageKeys[] = {
    {"Chinese-Traditional", "zh_tw"}, {"ko", "ko_kr"}, {"Chinese-Simplified", "zh_cn"},
    {"es", "es_es"},                  {"ja", "ja_jp"}, {"fr", "fr_fr"},
    {"de", "de_de"},                  {"it", "it_it"}, {"ru", "ru_ru"},
};
const char kDefaultLanguageKey[] = "en_us";

// Values that come from the device must not be able to start a header of their own.
QByteArray HeaderValue(QString value) {
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value.toUtf8();
}

// A reply that never got a status line has no such attribute and reads as "HTTP status 0".
QString HttpStatusText(QNetworkReply* reply) {
    return QStringLiteral("HTTP status ") +
           QString::number(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

// QUrlQuery keeps percent sequences as they are and leaves '+' alone, which servers read
// as a blank: both are spelled out so the value arrives as given.
QString QueryText(QString text) {
    // The percent sign has to go first; the other way round, the "%2B" made from a plus would
    // itself be escaped to "%252B". As written, "a+5%" becomes "a+5%25" and then "a%2B5%25".
    text.replace(QLatin1Char('%'), QLatin1String("%25"));
    text.replace(QLatin1Char('+'), QLatin1String("%2B"));
    return text;
}

// Gives 0 when no HTTP answer arrived, so comparing with 200 also covers a connection that failed.
int HttpStatus(QNetworkReply* reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

// Runs fn on the GUI thread after the caller has returned.
void Later(std::function<void()> fn) {
    // The manager is the timer's context object, so fn runs in the manager's thread and needs a
    // running event loop there.
    QTimer::singleShot(0, NetWorkManager::Instance(), std::move(fn));
}

}  // namespace

NetWorkManager* NetWorkManager::Instance() {
    // Created on the first call and not deleted here, so reply handlers can use it as their
    // context object. The QNetworkAccessManager inside belongs to the thread that makes this first
    // call, and requests have to be started on that same thread.
    static NetWorkManager* instance = new NetWorkManager;
    return instance;
}

NetWorkManager::NetWorkManager()
    : manager_(new QNetworkAccessManager), sslConfiguration_(QSslConfiguration::defaultConfiguration()) {
    const QString extra = ConfigValues::ExtraCaFile();
    if (!extra.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(extra, QSsl::Pem);
        if (authorities.isEmpty()) LOG(WARNING) << "no certificate authority read from " << extra;
        // setCaCertificates replaces the whole list, so the system's authorities are put back in
        // along with the extra ones. If the extra file yields none, the system's list still
        // applies.
        sslConfiguration_.setCaCertificates(QSslConfiguration::systemCaCertificates() + authorities);
    }
}

NetWorkManager::~NetWorkManager() { delete manager_; }

// Takes effect for requests started afterwards; a running one keeps the limit its timer was
// started with.
void NetWorkManager::SetTimeLimits(int check_ms, int download_ms) {
    Instance()->checkTimeLimitMs_ = check_ms;
    Instance()->downloadTimeLimitMs_ = download_ms;
}

// StartDownload copies the cap when it begins, so a running download keeps the old one.
void NetWorkManager::SetDownloadSizeCap(qint64 bytes) { Instance()->downloadSizeCap_ = bytes; }

QString NetWorkManager::LanguageKey(const QString& language) {
    for (const auto& entry : kLanguageKeys)
        if (language == QLatin1String(entry.language)) return QString::fromLatin1(entry.key);
    return QString::fromLatin1(kDefaultLanguageKey);
}

QString NetWorkManager::CurrentBase() {
    // Decided anew for every request, so the developer switch needs no restart.
    return Develop::Instance()->useTestServer() ? ConfigValues::UpgradeApiTestBase() : ConfigValues::UpgradeApiBase();
}

// Needs a host and an http or https scheme; a relative path or an ftp address is refused. The
// answer for http depends on CurrentBase() at the moment of the call, so a URL accepted during a
// check is judged again when its download starts and may then be refused if the test server switch
// has changed.
bool NetWorkManager::IsAcceptableDownloadUrl(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    // Plain http only for a service that is itself reached over http (loopback test servers).
    return scheme == QLatin1String("http") &&
           QUrl(CurrentBase(), QUrl::TolerantMode).scheme().toLower() == QLatin1String("http");
}

// Fills in the request that options.request points to; the caller has to set that pointer first,
// and without it nothing is configured.
void NetWorkManager::InitNetworkRequest(RequestOptions& options) {
    if (!options.request) {
        LOG(ERROR) << "NULLPTR!!!";
        return;
    }
    QNetworkRequest& request = *options.request;
    // Certificates are always verified; the extra authorities only add trust.
    request.setSslConfiguration(Instance()->sslConfiguration_);
    // Redirects are not followed: an answer must come from the service asked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (options.jsonContentType)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (options.deviceHeaders) {
        request.setRawHeader("X-Client-Id", HeaderValue(Helper::GetHostId()));
        request.setRawHeader("X-Device-Serial", HeaderValue(options.deviceSerial));
        request.setRawHeader("X-Firmware-Version", HeaderValue(options.firmwareVersion));
    }
}

QNetworkReply* NetWorkManager::Get(const QString& url, const QMap<QString, QString>& query, int timeout_ms,
                                   RequestOptions& options) {
    QUrl target(url, QUrl::TolerantMode);
    if (!query.isEmpty()) {
        // Starting from the target keeps any query already in the URL, and the new items are added
        // behind it. With an empty map the URL is left exactly as given.
        QUrlQuery items(target);
        for (auto it = query.constBegin(); it != query.constEnd(); ++it)
            items.addQueryItem(QueryText(it.key()), QueryText(it.value()));
        target.setQuery(items);
    }
    QNetworkRequest request;
    options.request = &request;
    InitNetworkRequest(options);
    request.setUrl(target);
    // The request is a local of this function, so the pointer is cleared before options goes back
    // to the caller and outlives it.
    options.request = nullptr;

    QNetworkReply* reply = Instance()->manager_->get(request);
    // Measured from the request's own start: a transfer time-out would only notice silence.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    // abort() makes the reply emit finished with an error, so a time-out reaches the caller
    // through its normal finished handler. The timer is a child of the reply and goes with it.
    QObject::connect(limit, &QTimer::timeout, reply, [reply, timeout_ms] {
        LOG(WARNING) << "request not finished within " << timeout_ms << " ms: " << reply->url().toString();
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, limit, &QTimer::stop);
    limit->start(timeout_ms);
    return reply;
}

// Only logs. The outcome is judged in the finished handlers, and since the SSL handler does not
// call ignoreSslErrors, a certificate error still fails the request.
void NetWorkManager::ConnectErrorLog(QNetworkReply* reply, bool errors_at_info) {
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [reply, errors_at_info](QNetworkReply::NetworkError code) {
        if (errors_at_info)
            LOG(INFO) << "ERROR CODE: " << static_cast<int>(code) << ", ERROR INFO: " << reply->errorString();
        else
            LOG(ERROR) << "ERROR CODE: " << static_cast<int>(code) << ", ERROR INFO: " << reply->errorString();
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [](const QList<QSslError>& errors) {
        LOG(ERROR) << "SSL ERROR! size: " << errors.size();
        for (const QSslError& error : errors) LOG(ERROR) << "ERROR INFO: " << error.errorString();
    });
}

// Every early return hands back an info whose ok was never set; ok becomes true only at the very
// end, after the HTTP status, the JSON shape, the service's code and the download URL have all
// passed.
UpgradeInfo NetWorkManager::ParseReply(QNetworkReply* reply, const QByteArray& body, const char* code_log_text) {
    UpgradeInfo info;
    if (HttpStatus(reply) != 200 || reply->error() != QNetworkReply::NoError) return info;

    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Only a JSON object with a code is an answer; anything else must not read as success.
    if (!document.isObject() || !document.object().value(QStringLiteral("code")).isDouble()) {
        LOG(ERROR) << "failed to parse json";
        return info;
    }
    const QJsonObject root = document.object();
    const int code = root.value(QStringLiteral("code")).toInt();
    if (code != 0) {
        LOG(ERROR) << code_log_text << code;
        return info;
    }
    // A missing level reads as an empty object, so an answer without appVersion gives empty
    // strings and false instead of stopping here.
    const QJsonObject app =
        root.value(QStringLiteral("data")).toObject().value(QStringLiteral("appVersion")).toObject();
    info.version = app.value(QStringLiteral("version")).toString();
    info.downloadUrl = app.value(QStringLiteral("download_url")).toString();
    info.important = app.value(QStringLiteral("important_tag")).toBool();
    const QJsonObject descriptions = app.value(QStringLiteral("descriptions")).toObject();
    // For the UI language "ko" the key is "ko_kr"; if the answer has no such entry, the "en_us"
    // text is used, and if that is missing too the notes stay empty.
    const QString key = LanguageKey(AppSettings::Instance()->curLanguage());
    const QJsonObject description = descriptions.contains(key)
                                        ? descriptions.value(key).toObject()
                                        : descriptions.value(QLatin1String(kDefaultLanguageKey)).toObject();
    info.notes = description.value(QStringLiteral("note")).toString();

    // An empty URL is let through, as an answer need not offer a download. An unacceptable one
    // discards the whole answer, version included, so the asker sees a failed check and not an
    // update it cannot fetch.
    if (!info.downloadUrl.isEmpty() && !IsAcceptableDownloadUrl(info.downloadUrl)) {
        LOG(ERROR) << "refused download url : " << info.downloadUrl;
        return UpgradeInfo();
    }
    info.ok = true;
    return info;
}

// The callback may hold a raw pointer to the asker, so guard has to be that same object: the
// callback runs only while guard still exists.
void NetWorkManager::SendCheck(const QString& url, RequestOptions& options, const char* code_log_text,
                               bool errors_at_info, QObject* guard, CheckCallback callback) {
    QNetworkReply* reply = Get(url, {}, Instance()->checkTimeLimitMs_, options);
    ConnectErrorLog(reply, errors_at_info);
    // Qt holds at most this much unread, so the body grows only as fast as it is read here.
    reply->setReadBufferSize(64 * 1024);
    // Shared between the readyRead and finished handlers, which both outlive this call.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto drain = [reply, body, tooLarge] {
        if (*tooLarge) return;
        // Reads at most one byte past the cap in total. That byte is enough to tell an oversized
        // answer from one that fits exactly, without ever holding more.
        body->append(reply->read(kCheckAnswerCap + 1 - body->size()));
        if (body->size() <= kCheckAnswerCap) return;
        *tooLarge = true;
        // The flag is already set at this point, before abort(): aborting brings on the finished
        // handler, which calls drain again, and the flag makes that call return at once and the
        // answer count as failed.
        body->clear();
        LOG(ERROR) << "check answer larger than " << kCheckAnswerCap << " bytes, dropped: " << reply->url().toString();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);
    QPointer<QObject> guarded(guard);
    // The context is the manager and not the guard, so the reply is still released when the asker
    // has gone in the meantime.
    QObject::connect(reply, &QNetworkReply::finished, Instance(), [reply, body, tooLarge, drain, guarded, code_log_text, callback] {
        // Picks up bytes still buffered in the reply, so that ParseReply sees the whole body.
        drain();
        const UpgradeInfo info = *tooLarge ? UpgradeInfo() : ParseReply(reply, *body, code_log_text);
        if (guarded)
            callback(info);
        else
            LOG(INFO) << "the asking task is gone, answer dropped";
        reply->deleteLater();
    });
}

void NetWorkManager::CheckNewFirmware(FirmwareUpgradeTask* task) {
    if (!task) {
        LOG(ERROR) << "NULLPTR!!!";
        return;
    }
    RequestOptions options;
    options.firmwareVersion = task->CurrentVersion();
    options.deviceSerial = task->DeviceSerial();
    options.jsonContentType = true;
    options.deviceHeaders = true;
    // The lambda's bare task pointer is valid because the same task is passed as guard.
    SendCheck(CurrentBase() + QLatin1String(kFirmwarePath), options, kFirmwareCodeText, false, task,
              [task](const UpgradeInfo& info) { task->CheckNewCallBack(info); });
}

void NetWorkManager::GetClientVerInfo(ClientUpgradeTask* task) {
    if (!task) {
        LOG(ERROR) << "NULLPTR!!!";
        return;
    }
    RequestOptions options;
    options.jsonContentType = true;
    // Network errors of this check are logged at info level, unlike those of the firmware check.
    SendCheck(CurrentBase() + QLatin1String(kClientPath), options, kClientCodeText, true, task,
              [task](const UpgradeInfo& info) { task->CheckNewCallBack(info); });
}

// Reports the end through finished, with a null reply if no request was ever sent. Neither
// callback runs once guard has gone, yet the file is still closed, and removed on failure.
void NetWorkManager::StartDownload(const QString& url, const QString& file_path, QObject* guard,
                                   ProgressCallback progress, DownloadCallback finished) {
    QPointer<QObject> guarded(guard);
    // Failures found before the request starts are posted, not reported from inside this call. The
    // caller can therefore finish its own steps first: downloadFirmware sends its start report
    // before the end report can come.
    auto fail_later = [guarded, finished](const QString& reason) {
        Later([guarded, finished, reason] {
            if (guarded) finished(false, nullptr, reason);
        });
    };
    if (!IsAcceptableDownloadUrl(url)) {
        LOG(ERROR) << "refused download url : " << url;
        fail_later(QStringLiteral("refused download url"));
        return;
    }
    QDir().mkpath(QFileInfo(file_path).absolutePath());
    auto file = std::make_shared<QFile>(file_path);
    // Truncating drops whatever an earlier attempt left, so each download starts from the first
    // byte.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG(ERROR) << "failed to open file : " << file_path;
        fail_later(QStringLiteral("cannot write ") + file_path);
        return;
    }

    RequestOptions options;
    options.jsonContentType = true;
    QNetworkReply* reply = Get(url, {}, Instance()->downloadTimeLimitMs_, options);
    // Non-empty once this code itself has given up on the download; it holds the reason.
    auto local_failure = std::make_shared<QString>();
    const qint64 cap = Instance()->downloadSizeCap_;

    // The body goes to the file as it arrives, so an image is never held whole in memory.
    auto drain = [reply, file, local_failure, cap] {
        // The data is taken out of the reply before the checks, so bytes arriving after a failure,
        // or the body of an error page, are thrown away and never reach the file.
        const QByteArray chunk = reply->readAll();
        if (!local_failure->isEmpty() || HttpStatus(reply) != 200) return;
        // A file of exactly cap bytes is accepted: with a cap of 100 and 90 bytes written, a chunk
        // of 10 passes and one of 11 fails.
        if (file->size() + chunk.size() > cap) {
            *local_failure = QStringLiteral("firmware image larger than ") + QString::number(cap) + " bytes";
        } else if (file->write(chunk) != chunk.size()) {
            *local_failure = QStringLiteral("failed to write file : ") + file->fileName();
        } else {
            return;
        }
        // The reason has to be stored before abort(), because the finished handler it triggers
        // reads it.
        LOG(ERROR) << *local_failure;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, guarded, progress](qint64 received, qint64 total) {
                         // Without a length from the server there is no fraction to tell.
                         if (total <= 0 || !reply->header(QNetworkRequest::ContentLengthHeader).isValid()) return;
                         // 512 of 2048 bytes gives 0.25.
                         if (guarded) progress(static_cast<double>(received) / static_cast<double>(total));
                     });
    QObject::connect(reply, &QNetworkReply::finished, Instance(), [reply, file, local_failure, guarded, finished, drain] {
        // Has to come before ok is worked out, since writing the last chunk can still fail or pass
        // the cap. After an error the file is removed anyway, so nothing more is read.
        if (!reply->error()) drain();
        // Buffered data may only fail to reach the disk here, so the result counts towards ok. The
        // file must be closed before finished is called, because the receiver goes on to check and
        // install it from another thread.
        const bool flushed = file->flush();
        file->close();
        // The status is tested as well as the error because a redirect, which is not followed, can
        // end without a network error; a 302 then fails with "HTTP status 302".
        const bool ok = local_failure->isEmpty() && flushed && reply->error() == QNetworkReply::NoError &&
                        HttpStatus(reply) == 200;
        QString reason;
        if (!ok) {
            // The stored reason comes first: after our own abort() the reply would only say that
            // the operation was cancelled, hiding the size or write failure behind it.
            reason = !local_failure->isEmpty()          ? *local_failure
                     : reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                 : HttpStatusText(reply);
            file->remove();
        }
        if (guarded) finished(ok, reply, reason);
        // Deferred because this runs inside the reply's own signal, and the callback before it has
        // still been given the pointer.
        reply->deleteLater();
    });
}

void NetWorkManager::DownloadFirmware(FirmwareUpgradeTask* task) {
    if (!task) {
        LOG(ERROR) << "NULLPTR!!!";
        return;
    }
    NetWorkManager* self = Instance();
    self->downloadStartMs_ = QDateTime::currentMSecsSinceEpoch();
    QPointer<FirmwareUpgradeTask> guarded(task);
    // The guard here is the manager: the end is reported even when the task has gone.
    StartDownload(
        task->DownloadUrl(), task->DownloadFilePath(), self,
        [guarded](double fraction) {
            if (guarded) guarded->OnDownloadProgress(fraction);
        },
        [guarded, self](bool ok, QNetworkReply* reply, const QString& reason) {
            // The task hears first, if it still exists; the usage report follows either way, with
            // an empty reason on success.
            if (guarded) guarded->DownloadedCallBack(ok, reply);
            DataReporter::Instance()->ReportFinishDownloadingFirmwareEvent(
                ok, QDateTime::currentMSecsSinceEpoch() - self->downloadStartMs_, reason.toStdString());
        });
}

}  // namespace Webcam

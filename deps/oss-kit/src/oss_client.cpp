/*
 * Uploads one object with a signed HTTP PUT through libcurl. PutObject checks its input, reads the
 * body once for its MD5 and length, signs the request and then sends the body through callbacks. A
 * Transfer on the stack is the state those callbacks share: they count down the body, keep the
 * reply and ETag, and note why they stopped a transfer. After the transfer those notes are read
 * before curl's own result, and texts from curl or the service pass through RedactCredentials
 * before they reach the caller.
 */
#include "oss_kit/oss_client.h"

#include "error_reply.h"
#include "object_url.h"
#include "request_signer.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <istream>
#include <memory>

namespace AlibabaCloud {
namespace OSS {

namespace {

constexpr char kContentType[] = "application/octet-stream";
// Bounds the memory a reply can take; only error replies are parsed.
constexpr size_t kMaxReplyBytes = 64 * 1024;

struct Transfer {
    std::iostream* body = nullptr;
    std::uint64_t remaining = 0;
    bool readFailed = false;
    long stallLimitMs = 0;
    bool stalled = false;
    // -1 matches no real byte count, so the first progress call counts as movement and starts the
    // stall clock.
    curl_off_t lastUp = -1;
    curl_off_t lastDown = -1;
    std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
    std::string reply;
    std::string etag;
};

// Hands curl at most the bytes that were digested, even if the stream has grown since. With 100000
// bytes left and a 65536-byte buffer, the calls give 65536, 34464 and then 0, which marks the end.
size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(size * count, transfer->remaining));
    if (want == 0) return 0;
    transfer->body->read(buffer, static_cast<std::streamsize>(want));
    const std::streamsize got = transfer->body->gcount();
    // A short read is fine, because curl asks again; only a read without any bytes means failure.
    if (got <= 0) {
        // The file shrank or broke after it was digested: sending less would be a short body.
        transfer->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    transfer->remaining -= static_cast<std::uint64_t>(got);
    return static_cast<size_t>(got);
}

size_t KeepReply(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const size_t room = kMaxReplyBytes - std::min(kMaxReplyBytes, transfer->reply.size());
    transfer->reply.append(data, std::min(bytes, room));
    // Reports every byte as taken, even those dropped beyond the limit; a smaller number would
    // make curl fail the transfer.
    return bytes;
}

// Called once per header line. The name is compared in lower case because HTTP header names ignore
// case.
size_t KeepETag(char* data, size_t size, size_t count, void* user) {
    const std::string line(data, size * count);
    static const std::string kName = "etag:";
    if (line.size() > kName.size()) {
        std::string name = line.substr(0, kName.size());
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == kName) {
            std::string value = line.substr(kName.size());
            // Strips blanks, quotes and the line end: ETag: "5B3C" gives 5B3C.
            const auto first = value.find_first_not_of(" \t\"");
            const auto last = value.find_last_not_of(" \t\r\n\"");
            static_cast<Transfer*>(user)->etag =
                first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        }
    }
    return size * count;
}

// Ends the transfer once no byte has moved either way for the stall limit.
int WatchProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    // The counts are running totals, so any difference means bytes have moved. With a limit of
    // 30000 ms and the last movement at second 5, the first call at or after second 35 stops the
    // transfer.
    if (downloaded != transfer->lastDown || uploaded != transfer->lastUp) {
        transfer->lastDown = downloaded;
        transfer->lastUp = uploaded;
        transfer->lastMove = now;
        return 0;
    }
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - transfer->lastMove).count();
    if (idle < transfer->stallLimitMs) return 0;
    transfer->stalled = true;
    // A nonzero return makes curl abort; the flag set above tells PutObject the reason.
    return 1;
}

// Adds the configured authorities to the ones curl already trusts.
CURLcode AddExtraAuthorities(CURL*, void* sslContext, void* user) {
    const auto* file = static_cast<const std::string*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    BIO* bio = BIO_new_file(file->c_str(), "r");
    if (!bio) return CURLE_SSL_CACERT_BADFILE;
    int added = 0;
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, certificate) == 1) ++added;
        // The store holds its own reference to an added certificate, so this one must be released
        // either way.
        X509_free(certificate);
    }
    // The loop ends on a failed read, which leaves an error in OpenSSL's queue. It is cleared so
    // that the TLS code does not take it for an error of its own.
    ERR_clear_error();
    BIO_free(bio);
    // A file that yields no certificate fails the connection instead of being ignored silently.
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// Used on the credentials, which become header lines: a line break in one would start another
// header.
bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

PutObjectOutcome Failure(const std::string& code, const std::string& message) {
    return PutObjectOutcome(OssError(code, message));
}

}  // namespace

OssClient::OssClient(const std::string& endpoint, const std::string& accessKeyId, const std::string& accessKeySecret,
                     const std::string& securityToken, const ClientConfiguration& configuration)
    : endpoint_(endpoint),
      access_key_id_(accessKeyId),
      access_key_secret_(accessKeySecret),
      security_token_(securityToken),
      configuration_(configuration) {}

OssClient::~OssClient() {
    // Wipes the buffer before it is freed; unlike memset, this call is not optimised away.
    OPENSSL_cleanse(&access_key_secret_[0], access_key_secret_.size());
    OPENSSL_cleanse(&security_token_[0], security_token_.size());
}

std::string OssClient::RedactCredentials(std::string text, const std::string& signature) const {
    for (const std::string* secret : {&access_key_id_, &access_key_secret_, &security_token_, &signature}) {
        // Very short values would blank out ordinary text. An empty one must be skipped: it
        // matches at every position, and the loop would insert stars without end.
        if (secret->size() < 4) continue;
        // The search resumes after the three stars just written, so the replacement is never
        // searched itself.
        for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3)) {
            text.replace(at, secret->size(), "***");
        }
    }
    return text;
}

PutObjectOutcome OssClient::PutObject(const PutObjectRequest& request) const {
    using namespace internal;
    if (!IsValidBucketName(request.Bucket())) return Failure("InvalidBucketName", "The bucket name is invalid.");
    if (!IsValidObjectKey(request.Key())) return Failure("InvalidObjectName", "The object key is invalid.");
    Endpoint endpoint;
    std::string reason;
    if (!ParseEndpoint(endpoint_, configuration_.allowHttpForLoopback, &endpoint, &reason)) {
        return Failure("InvalidEndpoint", reason);
    }
    // An empty security token is allowed; its header is then neither signed nor sent.
    if (access_key_id_.empty() || access_key_secret_.empty() || HasControlCharacter(access_key_id_) ||
        HasControlCharacter(access_key_secret_) || HasControlCharacter(security_token_)) {
        return Failure("InvalidCredentials", "The access credentials are missing or malformed.");
    }
    if (!request.Body()) return Failure("ValidateError", "The request body is missing.");
    std::iostream& body = *request.Body();
    std::string contentMd5;
    std::uint64_t length = 0;
    // Runs before signing because the digest is part of the signed text, and the length is
    // announced to the server before the body.
    if (!DigestStream(body, &contentMd5, &length, &reason)) return Failure("ValidateError", reason);

    // One string serves both the signature and the Date header; formatting the time twice could
    // give two different seconds and a signature that does not match.
    const std::string date = HttpDate(std::time(nullptr));
    std::map<std::string, std::string> ossHeaders;
    if (!security_token_.empty()) ossHeaders["x-oss-security-token"] = security_token_;
    const std::string signature =
        Signature(access_key_secret_,
                  StringToSign("PUT", contentMd5, kContentType, date, ossHeaders, request.Bucket(), request.Key()));
    if (signature.empty()) return Failure("ClientError", "The request could not be signed.");

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return Failure("ClientError", "The transport could not be set up.");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
    const std::string lines[] = {
        "Date: " + date,
        "Content-MD5: " + contentMd5,
        std::string("Content-Type: ") + kContentType,
        "Authorization: OSS " + access_key_id_ + ":" + signature,
        // No "100-continue" round trip: the endpoint reads the body straight away.
        "Expect:",
    };
    // release() empties the pointer before the append. Without it, reset() would free the list
    // whose unchanged head it had just been given.
    for (const std::string& line : lines) headers.reset(curl_slist_append(headers.release(), line.c_str()));
    if (!security_token_.empty()) {
        headers.reset(curl_slist_append(headers.release(), ("x-oss-security-token: " + security_token_).c_str()));
    }

    Transfer transfer;
    transfer.body = &body;
    transfer.remaining = length;
    transfer.stallLimitMs = configuration_.requestTimeoutMs;
    char errorText[CURL_ERROR_SIZE] = {0};
    const std::string url = ObjectUrl(endpoint, request.Bucket(), request.Key());
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Limits curl to the scheme that ParseEndpoint accepted.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, endpoint.scheme.c_str());
    // Keeps curl from collapsing "." and ".." parts of a key; the path would then no longer match
    // the signed key.
    curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);
    // An empty string turns proxies off, including those set in environment variables.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    // Keeps curl from using signals for timeouts, which is unsuitable in programs with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(length));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(handle, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, KeepReply);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, KeepETag);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, configuration_.connectTimeoutMs);
    // Curl calls the progress callback only when this is 0; without it the stall limit would have
    // no effect.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, WatchProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    if (!configuration_.extraCaFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, AddExtraAuthorities);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &configuration_.extraCaFile);
    }

    const CURLcode result = curl_easy_perform(handle);
    // An abort from a callback gives only a general curl error, so the flags are checked first to
    // report the real cause.
    if (transfer.stalled) {
        return Failure("RequestTimeout", "The request timed out: nothing moved for " +
                                             std::to_string(configuration_.requestTimeoutMs) + " ms.");
    }
    if (transfer.readFailed) return Failure("ValidateError", "The request body could not be read to its end.");
    if (result != CURLE_OK) {
        std::string message = curl_easy_strerror(result);
        if (errorText[0] != '\0') message += ": " + std::string(errorText);
        return Failure("ClientError:" + std::to_string(static_cast<int>(result)), RedactCredentials(message, signature));
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // Curl reports success for any complete HTTP exchange, so the status decides. Redirects are
    // not followed, and a 3xx reply counts as a failure.
    if (status >= 200 && status < 300) return PutObjectOutcome(PutObjectResult(transfer.etag));
    std::string code;
    std::string message;
    // The result can be ignored: whatever the reply lacks stays empty and is filled from the
    // status, such as "HttpError:503".
    ParseErrorReply(transfer.reply, &code, &message);
    if (code.empty()) code = "HttpError:" + std::to_string(status);
    if (message.empty()) message = "The storage service answered with HTTP status " + std::to_string(status) + ".";
    return Failure(RedactCredentials(code, signature), RedactCredentials(message, signature));
}

}  // namespace OSS
}  // namespace AlibabaCloud

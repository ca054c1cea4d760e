/*
 * Runs a small HTTP or HTTPS server on its own thread for the whole life of the object, so upload
 * code can be tested end to end. POSTs are answered from a table of set replies, while PUTs go
 * through a chain of checks and end up in an in-memory object map. Both kinds pass through Record
 * first, which logs the request and is also where a hold makes it wait. One mutex guards
 * everything the server's handlers share with the test, and the query methods return copies taken
 * under it.
 */
#pragma once

#include "test_tls_ca.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QString>

#include <condition_variable>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orlo_test {

// A loopback stand-in for the firmware publishing API and the object-storage endpoint. The
// storage side checks each upload as the service does: it recomputes the MD5 of the body and the
// request signature from the credentials it issued, and keeps the object only when both match.
class PublishFixture {
public:
    static constexpr const char* kKeyId = "STS.fixtureKeyId7Q2w";
    static constexpr const char* kSecret = "fixtureSecret+9xZ/Kq8";
    static constexpr const char* kToken = "fixtureTokenCAIS8vQ0Lm";
    static constexpr const char* kBucket = "orlo-firmware";
    static constexpr const char* kKey = "webcam/firmware/orlo.bin";
    static constexpr const char* kRegisterPath = "/webcam/firmware/saveNewVersion";
    static constexpr const char* kGrantPath = "/webcam/firmware/uploadFirmware";
    static constexpr const char* kSignatureMessage =
        "The request signature we calculated does not match the signature you provided.";

    struct Request {
        std::string method;
        std::string path;    // decoded
        std::string target;  // as sent
        std::string content_type;
        std::string body;
    };

    // Serves HTTPS with a certificate of `ca`, or plain HTTP without one.
    explicit PublishFixture(const TestCertificateAuthority* ca = nullptr) {
        if (ca) {
            server_ = std::make_unique<httplib::SSLServer>(ca->serverCertificate(), ca->serverKey());
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
        scheme_ = ca ? "https" : "http";
        server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Api(req, res); });
        // The first path segment is the bucket and the rest, slashes included, is the key:
        // /orlo-firmware/webcam/firmware/orlo.bin splits into orlo-firmware and
        // webcam/firmware/orlo.bin.
        server_->Put("/([^/]+)/(.+)", [this](const httplib::Request& req, httplib::Response& res) { Store(req, res); });
        // The system picks a free port here, before the thread starts, so port_ is settled by the
        // time anything reads it.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Has to come after the bind, because the default grant reply contains the port number.
        Reset();
    }

    ~PublishFixture() {
        // A handler still waiting in Record would keep the server from finishing, and the join
        // below would then never return, so the hold is lifted first.
        Release();
        server_->stop();
        thread_.join();
    }

    PublishFixture(const PublishFixture&) = delete;
    PublishFixture& operator=(const PublishFixture&) = delete;

    int port() const { return port_; }
    std::string authority() const { return "127.0.0.1:" + std::to_string(port_); }
    QString url() const { return QString::fromStdString(scheme_ + "://" + authority()); }

    // The upload-grant reply the API hands out, with the given endpoint and credentials.
    static std::string GrantReply(const std::string& endpoint, const std::string& secret = kSecret,
                                  const std::string& bucket = kBucket, const std::string& key = kKey) {
        // The values are pasted into the JSON without escaping, so they must not contain quotes or
        // backslashes. The key id and token are fixed; passing another secret makes a client sign
        // wrongly, which Store answers with SignatureDoesNotMatch.
        return std::string(R"({"code":0,"msg":"success","data":{"ossUploadInfo":{)") + R"("bucket":")" + bucket +
               R"(","key":")" + key + R"(","endpoint":")" + endpoint + R"(","access_key_id":")" + kKeyId +
               R"(","access_key_secret":")" + secret + R"(","security_token":")" + kToken + R"("}}})";
    }

    // Forgets every request and object and answers as a working service again.
    void Reset() {
        {
            // The lock covers only this block, since SetReply takes the same non-recursive mutex.
            // A hold stays in force here; only Release() lifts it.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.clear();
            authorizations_.clear();
            objects_.clear();
            echo_credentials_ = false;
        }
        SetReply(kRegisterPath, 200, R"({"code":0,"msg":"success"})");
        // The endpoint is handed out as host and port without a scheme, and it leads back to this
        // same server.
        SetReply(kGrantPath, 200, GrantReply(authority()));
    }

    void SetReply(const std::string& path, int status, const std::string& body) {
        // Replaces the earlier reply for that exact path. A path that was never set gets a 404
        // from Api.
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[path] = {status, body};
    }

    // While held, requests wait (unanswered) until Release().
    void Hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

    // Storage errors quote the request's credentials back, as a careless service might.
    void EchoCredentialsInErrors() {
        std::lock_guard<std::mutex> lock(mutex_);
        echo_credentials_ = true;
    }

    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    size_t count(const std::string& method) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const auto& r : requests_) n += r.method == method ? 1 : 0;
        return n;
    }
    std::vector<std::string> authorizations() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return authorizations_;
    }
    bool hasObject(const std::string& bucket, const std::string& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return objects_.count(bucket + "/" + key) != 0;
    }
    std::string object(const std::string& bucket, const std::string& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(bucket + "/" + key);
        // A missing object and a stored empty one both come back as an empty string; hasObject
        // tells them apart.
        return it == objects_.end() ? std::string() : it->second;
    }

    static std::string Base64(const unsigned char* data, size_t size) {
        // Base64 needs 4 characters for every 3 bytes begun, plus one for the terminating NUL that
        // EVP_EncodeBlock writes. A 16-byte MD5 gives 24 + 1 and a 20-byte SHA-1 MAC gives 28 + 1;
        // the resize then drops the NUL.
        std::string out(4 * ((size + 2) / 3) + 1, '\0');
        out.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), data, static_cast<int>(size)));
        return out;
    }

private:
    void Record(const httplib::Request& req) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Logged before the wait, so a test can see that a held request has arrived. The wait
        // gives up the mutex while it sleeps, which lets the query methods and Release() run
        // meanwhile.
        requests_.push_back({req.method, req.path, req.target, req.get_header_value("Content-Type"), req.body});
        released_.wait(lock, [this] { return !held_; });
    }

    void Api(const httplib::Request& req, httplib::Response& res) {
        Record(req);
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = replies_.find(req.path);
        if (it == replies_.end()) {
            res.status = 404;
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "application/json");
    }

    // Accepts only the HTTP form with a three-letter weekday, a comma and GMT at the end; returns
    // false without touching out otherwise.
    static bool ParseHttpDate(const std::string& text, std::time_t* out) {
        static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        char day[4] = {0}, month[4] = {0}, zone[4] = {0};
        std::tm tm{};
        if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d %3s", day, &tm.tm_mday, month, &tm.tm_year, &tm.tm_hour,
                        &tm.tm_min, &tm.tm_sec, zone) != 8 ||
            std::string(zone) != "GMT" || std::string(day).size() != 3 || text[3] != ',') {
            return false;
        }
        // The -1 survives the loop when no month name matches, which marks the date as invalid.
        // Mar, for example, becomes 2, as tm counts months from 0.
        tm.tm_mon = -1;
        for (int i = 0; i < 12; ++i) tm.tm_mon = std::string(month) == kMonths[i] ? i : tm.tm_mon;
        if (tm.tm_mon < 0) return false;
        // tm counts years from 1900, so 2024 becomes 124.
        tm.tm_year -= 1900;
        *out = timegm(&tm);
        return true;
    }

    static void Fail(httplib::Response& res, int status, const std::string& code, const std::string& message) {
        res.status = status;
        res.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>" + code + "</Code>\n  <Message>" +
                            message + "</Message>\n  <RequestId>5F1E0C2A</RequestId>\n</Error>\n",
                        "application/xml");
    }

    void Store(const httplib::Request& req, httplib::Response& res) {
        // Record has let go of the mutex when it returns, so the steps below lock it again where
        // they touch shared state.
        Record(req);
        const std::string bucket = req.matches[1];
        const std::string key = req.matches[2];
        const std::string md5 = req.get_header_value("Content-MD5");
        const std::string type = req.get_header_value("Content-Type");
        const std::string date = req.get_header_value("Date");
        const std::string token = req.get_header_value("x-oss-security-token");
        const std::string authorization = req.get_header_value("Authorization");
        {
            // Noted before any check, so the headers of refused uploads can be inspected as well.
            std::lock_guard<std::mutex> lock(mutex_);
            authorizations_.push_back(authorization);
        }
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // The header carries the Base64 of the raw 16 digest bytes, not of their hex form, and a
        // missing header fails the comparison too.
        EVP_Digest(req.body.data(), req.body.size(), digest, &size, EVP_md5(), nullptr);
        if (md5 != Base64(digest, size)) return Fail(res, 400, "InvalidDigest", "The Content-MD5 you specified is not valid.");
        std::time_t when = 0;
        // The request may be up to 900 seconds, or 15 minutes, off this machine's clock in either
        // direction.
        if (!ParseHttpDate(date, &when) || std::abs(std::difftime(when, std::time(nullptr))) > 900) {
            return Fail(res, 403, "RequestTimeTooSkewed", "The difference between the request time and the current time is too large.");
        }
        // What follows this prefix in the Authorization header is the signature, compared further
        // down.
        const std::string prefix = std::string("OSS ") + kKeyId + ":";
        if (authorization.compare(0, prefix.size(), prefix) != 0) {
            return Fail(res, 403, "InvalidAccessKeyId", "The OSS Access Key Id you provided does not exist in our records.");
        }
        if (token != kToken) return Fail(res, 403, "InvalidSecurityToken", "The security token you provided is invalid.");
        // The text to be signed: method, MD5, content type, date, the token header and the
        // resource, in this order and with these line breaks. The client must build the same
        // bytes, since one differing character changes the whole MAC. The bucket and key come from
        // the decoded path.
        const std::string canonical =
            "PUT\n" + md5 + "\n" + type + "\n" + date + "\nx-oss-security-token:" + token + "\n/" + bucket + "/" + key;
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int mac_size = 0;
        // Keyed with the fixture's own secret, whatever secret the grant reply handed out.
        HMAC(EVP_sha1(), kSecret, static_cast<int>(std::strlen(kSecret)),
             reinterpret_cast<const unsigned char*>(canonical.data()), canonical.size(), mac, &mac_size);
        if (authorization.substr(prefix.size()) != Base64(mac, mac_size)) {
            std::lock_guard<std::mutex> lock(mutex_);
            const std::string message =
                echo_credentials_ ? std::string(kSignatureMessage) + " Received " + authorization + " with token " + token
                                  : kSignatureMessage;
            // Returns with the mutex still held, which works because Fail takes no lock.
            return Fail(res, 403, "SignatureDoesNotMatch", message);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // Reached only when all checks have passed; a second upload to the same key replaces the
        // first.
        objects_[bucket + "/" + key] = req.body;
        res.set_header("ETag", "\"" + std::string(md5) + "\"");
        res.status = 200;
    }

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    int port_ = -1;
    // Guards held_, echo_credentials_ and the four containers below; scheme_ and port_ are set
    // once during construction and need no lock.
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool echo_credentials_ = false;
    std::map<std::string, std::pair<int, std::string>> replies_;
    std::vector<Request> requests_;
    std::vector<std::string> authorizations_;
    std::map<std::string, std::string> objects_;
};

}  // namespace orlo_test

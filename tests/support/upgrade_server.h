#pragma once

// A loopback stand-in for the upgrade service: answers every GET with the reply it was given
// and records what it received. Plain http unless a certificate authority is passed.

#include <httplib.h>

#include "test_tls_ca.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orlo_test {

class UpgradeServer {
public:
    struct Received {
        std::string path;
        std::multimap<std::string, std::string> params;
        std::vector<std::pair<std::string, std::string>> headers;

        std::string header(const std::string& name) const {
            for (const auto& h : headers)
                if (Lower(h.first) == Lower(name)) return h.second;
            return {};
        }
        bool has(const std::string& name) const {
            for (const auto& h : headers)
                if (Lower(h.first) == Lower(name)) return true;
            return false;
        }
        static std::string Lower(std::string s) {
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        }
    };

    // How the next requests are answered.
    struct Reply {
        Reply(int status_ = 200, std::string body_ = {}, std::string contentType_ = "application/json",
              bool chunked_ = false, bool neverFinishes_ = false, std::string location_ = {})
            : status(status_),
              body(std::move(body_)),
              contentType(std::move(contentType_)),
              chunked(chunked_),
              neverFinishes(neverFinishes_),
              location(std::move(location_)) {}

        int status;
        std::string body;
        std::string contentType;
        bool chunked;        // no Content-Length; the body goes out in small chunks
        bool neverFinishes;  // the first bytes, then silence until the server stops
        std::string location;  // a redirect target (with a 3xx status)
        std::string contentEncoding;  // a Content-Encoding header when not empty; body as given
    };

    explicit UpgradeServer(const TestCertificateAuthority* ca = nullptr) {
        if (ca)
            server_ = std::make_unique<httplib::SSLServer>(ca->serverCertificate(), ca->serverKey());
        else
            server_ = std::make_unique<httplib::Server>();
        // One request per connection, so stopping never waits for an idle keep-alive.
        server_->set_keep_alive_max_count(1);
        server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        scheme_ = ca ? "https" : "http";
    }
    ~UpgradeServer() {
        stopping_ = true;
        server_->stop();
        thread_.join();
    }
    UpgradeServer(const UpgradeServer&) = delete;
    UpgradeServer& operator=(const UpgradeServer&) = delete;

    // The service base the program is configured with.
    QString base() const { return origin() + QStringLiteral("/app/v1/common/"); }
    QString origin() const {
        return QString::fromStdString(scheme_ + "://127.0.0.1:" + std::to_string(port_));
    }

    void setReply(const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = reply;
    }
    // Requests for exactly this path get this reply instead.
    void setReplyFor(const std::string& path, const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_.erase(path);
        replies_.emplace(path, reply);
    }
    std::vector<Received> received() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    size_t count() const { return received().size(); }
    // Replies that never finish end now: their connections are closed, as a server going
    // away would, so a test decides when an answer arrives.
    void endHeldReplies() { stopping_ = true; }

    // A successful answer offering a version, in the service's layout.
    static std::string Offer(const std::string& version, const std::string& url, bool important,
                             const std::string& descriptions = R"({"en_us":{"note":"notes"}})") {
        return R"({"code":0,"data":{"appVersion":{"version":")" + version + R"(","download_url":")" + url +
               R"(","important_tag":)" + (important ? "true" : "false") + R"(,"descriptions":)" + descriptions +
               "}}}";
    }

private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Received r;
            r.path = req.path;
            r.params = {req.params.begin(), req.params.end()};
            for (const auto& h : req.headers)
                if (h.first != "REMOTE_ADDR" && h.first != "REMOTE_PORT" && h.first != "LOCAL_ADDR" &&
                    h.first != "LOCAL_PORT")
                    r.headers.push_back(h);
            received_.push_back(r);
            const auto own = replies_.find(req.path);
            reply = own != replies_.end() ? own->second : reply_;
        }
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        if (!reply.contentEncoding.empty()) res.set_header("Content-Encoding", reply.contentEncoding);
        if (reply.neverFinishes) {
            res.set_content_provider(reply.body.size() + 1000000, reply.contentType,
                                     [this, body = reply.body](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) sink.write(body.data(), body.size());
                                         while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                         return false;
                                     });
        } else if (reply.chunked) {
            res.set_chunked_content_provider(reply.contentType,
                                             [body = reply.body](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= body.size()) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const size_t n = std::min<size_t>(1024, body.size() - offset);
                                                 sink.write(body.data() + offset, n);
                                                 return true;
                                             });
        } else {
            res.set_content(reply.body, reply.contentType);
        }
    }

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::string scheme_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    Reply reply_;
    std::map<std::string, Reply> replies_;
    std::vector<Received> received_;
};

}  // namespace orlo_test

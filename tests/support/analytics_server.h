#pragma once

#include "test_tls_ca.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orlo_test {

// A loopback stand-in for the analytics service: records every request and answers it
// with what the test's responder says (200 and an empty body by default). HTTPS with the
// server certificate of a test authority when given one.
class AnalyticsServer {
public:
    struct Request {
        std::string path;
        std::string body;
        httplib::Headers headers;
    };
    struct Reply {
        Reply(int status_code = 200, std::string text = {}, std::string redirect = {})
            : status(status_code), body(std::move(text)), location(std::move(redirect)) {}
        int status;
        std::string body;
        std::string location;  // a Location header when not empty
    };
    using Responder = std::function<Reply(const Request&)>;

    AnalyticsServer() {
        BypassProxies();
        Start(0);
    }
    explicit AnalyticsServer(const TestCertificateAuthority* ca) : ca_(ca) {
        BypassProxies();
        Start(0);
    }
    ~AnalyticsServer() { Stop(); }
    AnalyticsServer(const AnalyticsServer&) = delete;
    AnalyticsServer& operator=(const AnalyticsServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return std::string(ca_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_); }

    void SetResponder(Responder responder) {
        std::lock_guard<std::mutex> lock(mutex_);
        responder_ = std::move(responder);
    }
    // While hanging, requests get no answer until the server stops.
    void SetHanging(bool hanging) {
        std::lock_guard<std::mutex> lock(mutex_);
        hanging_ = hanging;
        changed_.notify_all();
    }

    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    bool WaitForRequests(std::size_t count, int timeout_ms = 10000) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                 [&] { return requests_.size() >= count; });
    }

    // Closes the port; Restart listens on it again.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            hanging_ = false;
            changed_.notify_all();
        }
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
    }
    bool Restart() { return Start(port_); }

private:
    // Clients must reach this server directly, whatever proxy the machine is set up with.
    static void BypassProxies() {
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) unsetenv(name);
    }

    bool Start(int port) {
        if (ca_) {
            server_ = std::make_unique<httplib::SSLServer>(ca_->serverCertificate(), ca_->serverKey());
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
        server_->Post(
            ".*", [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); });
        if (port == 0) {
            port_ = server_->bind_to_any_port("127.0.0.1");
            if (port_ <= 0) return false;
        } else if (!server_->bind_to_port("127.0.0.1", port)) {
            return false;
        }
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop before the loop runs would be missed and leave the thread in accept().
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        Request seen{request.path, request.body, request.headers};
        std::unique_lock<std::mutex> lock(mutex_);
        requests_.push_back(seen);
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !hanging_; });
        const Reply reply = responder_ ? responder_(seen) : Reply{};
        response.status = reply.status;
        if (!reply.location.empty()) response.set_header("Location", reply.location);
        response.set_content(reply.body, "text/plain");
    }

    const TestCertificateAuthority* ca_ = nullptr;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Responder responder_;
    bool hanging_ = false;
    std::vector<Request> requests_;
};

}  // namespace orlo_test

#pragma once

#include <string>

namespace thinkingdata {
namespace internal {

struct PostResult {
    // HTTP status, 0 when no answer came (no connection, time-out, TLS failure).
    long status = 0;
    // The start of the answer's body, or the transport's error text.
    std::string reply;
};

// Whole-exchange limit of one post.
constexpr long kPostTimeoutMs = 3000;

// Posts the Base64 body with the two headers the service expects, blocking the caller for at
// most kPostTimeoutMs. Redirects are not followed; the certificate and host name are verified
// against the system's CAs plus those in extra_ca_file.
PostResult PostBody(const std::string& url, const std::string& body, const std::string& extra_ca_file);

}  // namespace internal
}  // namespace thinkingdata

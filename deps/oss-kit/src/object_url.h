#pragma once

#include <string>

namespace AlibabaCloud {
namespace OSS {
namespace internal {

// An endpoint as the upload grant names it: "host", "host:port" or "scheme://host[:port]".
struct Endpoint {
    std::string scheme;     // "https" or "http"
    std::string host;       // without brackets for an IPv6 address
    std::string authority;  // host (bracketed for IPv6) and ":port" when given
    bool isIpAddress = false;
    bool isLoopback = false;
};

// False with a reason when the text is no endpoint this kit will talk to (plain http only
// for a loopback host and only when allowed).
bool ParseEndpoint(const std::string& text, bool allowHttpForLoopback, Endpoint* out, std::string* reason);

// 3 to 63 characters of lowercase letters, digits and hyphens, starting and ending with a
// letter or digit: the bucket becomes a host name label.
bool IsValidBucketName(const std::string& bucket);

// 1 to 1023 bytes, not starting with a slash or backslash.
bool IsValidObjectKey(const std::string& key);

// Percent-encodes every byte of the key except unreserved characters and "/".
std::string EncodeObjectKey(const std::string& key);

// https://bucket.host[:port]/key, or path style https://host[:port]/bucket/key for an IP
// address or localhost, which have no per-bucket host names.
std::string ObjectUrl(const Endpoint& endpoint, const std::string& bucket, const std::string& key);

}  // namespace internal
}  // namespace OSS
}  // namespace AlibabaCloud

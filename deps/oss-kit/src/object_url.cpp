/*
 * Checks endpoint text, bucket names and object keys, and joins them into the request URL.
 * ParseEndpoint cuts the text into scheme, host and port, classifies the host as IP address or DNS
 * name, and then applies the https rule. ObjectUrl checks nothing itself: it inserts the bucket as
 * it stands and relies on the endpoint and bucket having passed the checks here.
 */
#include "object_url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace AlibabaCloud {
namespace OSS {
namespace internal {

namespace {

// Plain ASCII ranges, so the result does not depend on the locale as isalnum would.
bool IsLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool IsAsciiAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsValidDnsName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    // With "<=", a trailing dot leads to one more round with an empty label, which is refused. For
    // "a." the rounds see "a" and then "".
    while (start <= host.size()) {
        size_t dot = host.find('.', start);
        if (dot == std::string::npos) dot = host.size();
        const std::string label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!IsAsciiAlnum(c) && c != '-') return false;
        }
        start = dot + 1;
    }
    return true;
}

bool IsValidPort(const std::string& port) {
    if (port.empty() || port.size() > 5) return false;
    // stol throws on text without digits, so the digits are checked first; five of them at most
    // always fit a long.
    if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    const long value = std::stol(port);
    return value >= 1 && value <= 65535;
}

// Splits "[::1]:9000" into "::1" and "9000", and "host:8443" into "host" and "8443". *port stays
// empty when no port is given, but a colon with nothing after it is refused.
bool SplitAuthority(const std::string& authority, std::string* host, std::string* port, bool* ipv6) {
    *ipv6 = false;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        *host = authority.substr(1, close - 1);
        *ipv6 = true;
        const std::string rest = authority.substr(close + 1);
        if (rest.empty()) return true;
        if (rest.front() != ':') return false;
        *port = rest.substr(1);
        return IsValidPort(*port);
    }
    // An IPv6 address without brackets is split at its last colon here; the colon left in the host
    // part then fails the DNS name check.
    const size_t colon = authority.rfind(':');
    if (colon == std::string::npos) {
        *host = authority;
        return true;
    }
    *host = authority.substr(0, colon);
    *port = authority.substr(colon + 1);
    return IsValidPort(*port);
}

}  // namespace

bool ParseEndpoint(const std::string& text, bool allowHttpForLoopback, Endpoint* out, std::string* reason) {
    Endpoint endpoint;
    std::string rest = text;
    const size_t separator = rest.find("://");
    if (separator == std::string::npos) {
        endpoint.scheme = "https";
    } else {
        endpoint.scheme = Lower(rest.substr(0, separator));
        rest = rest.substr(separator + 3);
    }
    if (endpoint.scheme != "https" && endpoint.scheme != "http") {
        *reason = "The endpoint's scheme is not supported.";
        return false;
    }
    // Only one trailing slash is forgiven; a second one fails the character check below.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    // Refuses whatever could change how the URL is read: a path, query or fragment, user
    // information before "@", spaces, control characters and non-ASCII bytes. Null bytes fail too,
    // so the c_str() calls below see the whole host.
    const bool clean = std::none_of(rest.begin(), rest.end(), [](unsigned char c) {
        return c <= ' ' || c >= 0x7f || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\';
    });
    std::string port;
    bool ipv6 = false;
    if (rest.empty() || !clean || !SplitAuthority(rest, &endpoint.host, &port, &ipv6)) {
        *reason = "The endpoint is invalid.";
        return false;
    }
    unsigned char address[16];
    // A host that is no IPv4 address is not an error yet; it may still be a DNS name. A bracketed
    // host has no such second chance.
    const bool ipv4 = !ipv6 && inet_pton(AF_INET, endpoint.host.c_str(), address) == 1;
    if (ipv6 && inet_pton(AF_INET6, endpoint.host.c_str(), address) != 1) {
        *reason = "The endpoint is invalid.";
        return false;
    }
    if (!ipv4 && !ipv6 && !IsValidDnsName(endpoint.host)) {
        *reason = "The endpoint is invalid.";
        return false;
    }
    endpoint.isIpAddress = ipv4 || ipv6;
    // inet_pton stores the first number of an IPv4 address in address[0], so all of 127.x.x.x
    // counts as loopback. IPv6 loopback is recognised only in the spelling "::1".
    endpoint.isLoopback = (ipv4 && address[0] == 127) || (ipv6 && endpoint.host == "::1") ||
                          Lower(endpoint.host) == "localhost";
    endpoint.authority = (ipv6 ? "[" + endpoint.host + "]" : endpoint.host) + (port.empty() ? "" : ":" + port);
    if (endpoint.scheme == "http" && !(allowHttpForLoopback && endpoint.isLoopback)) {
        *reason = "The endpoint must use https; plain http is refused.";
        return false;
    }
    *out = endpoint;
    return true;
}

bool IsValidBucketName(const std::string& bucket) {
    // The length check also keeps front() and back() off an empty string.
    if (bucket.size() < 3 || bucket.size() > 63) return false;
    if (!IsLowerAlnum(bucket.front()) || !IsLowerAlnum(bucket.back())) return false;
    return std::all_of(bucket.begin(), bucket.end(), [](char c) { return IsLowerAlnum(c) || c == '-'; });
}

bool IsValidObjectKey(const std::string& key) {
    return !key.empty() && key.size() <= 1023 && key.front() != '/' && key.front() != '\\';
}

std::string EncodeObjectKey(const std::string& key) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, where each byte becomes three characters.
    out.reserve(key.size() * 3);
    for (unsigned char c : key) {
        if (IsAsciiAlnum(static_cast<char>(c)) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out.push_back(static_cast<char>(c));
        } else {
            // The high half of the byte goes first: a space (0x20) becomes "%20". A "%" in the key
            // becomes "%25", so the server decodes the key back to its original bytes.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

std::string ObjectUrl(const Endpoint& endpoint, const std::string& bucket, const std::string& key) {
    // Tests for "localhost" by name, since isLoopback does not cover IP addresses outside the
    // loopback range and isIpAddress does not cover names.
    const bool pathStyle = endpoint.isIpAddress || Lower(endpoint.host) == "localhost";
    if (pathStyle) return endpoint.scheme + "://" + endpoint.authority + "/" + bucket + "/" + EncodeObjectKey(key);
    return endpoint.scheme + "://" + bucket + "." + endpoint.authority + "/" + EncodeObjectKey(key);
}

}  // namespace internal
}  // namespace OSS
}  // namespace AlibabaCloud

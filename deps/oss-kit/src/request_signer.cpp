/*
 * Prepares the parts of an OSS request signature with OpenSSL. DigestStream and HttpDate produce
 * values in the form StringToSign takes for its Content-MD5 and Date lines, and the text it builds
 * is the input Signature authenticates with the secret. Failure shows as false with a reason, or
 * as an empty string. No state is kept between calls, but DigestStream moves the caller's stream
 * while it runs.
 */
#include "request_signer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <istream>
#include <memory>
#include <vector>

namespace AlibabaCloud {
namespace OSS {
namespace internal {

namespace {

// Each started group of three bytes becomes four characters, and EVP_EncodeBlock appends a NUL
// that its return value leaves out. A 16-byte MD5 thus needs 4 * 6 + 1 = 25 bytes and yields 24
// characters.
std::string Base64(const unsigned char* data, size_t size) {
    std::vector<unsigned char> out(4 * ((size + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(out.data(), data, static_cast<int>(size));
    return std::string(reinterpret_cast<const char*>(out.data()), written > 0 ? static_cast<size_t>(written) : 0);
}

}  // namespace

bool DigestStream(std::iostream& stream, std::string* md5Base64, std::uint64_t* length, std::string* reason) {
    if (!stream.good()) {
        *reason = "The request body is in a failed state.";
        return false;
    }
    const std::streampos start = stream.tellg();
    if (start == std::streampos(-1)) {
        *reason = "The request body cannot be rewound.";
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        *reason = "The MD5 digest is not available.";
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    std::uint64_t total = 0;
    // A short final read sets eofbit and failbit, which ends the loop, yet gcount still reports
    // its bytes. Reaching the end is therefore normal, and only badbit means a read error.
    while (stream) {
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = stream.gcount();
        if (got > 0) {
            EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got));
            total += static_cast<std::uint64_t>(got);
        }
    }
    if (stream.bad()) {
        *reason = "The request body could not be read.";
        return false;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    EVP_DigestFinal_ex(context.get(), digest, &digestSize);
    // seekg fails while failbit from the final read is set, so the flags are cleared first.
    stream.clear();
    stream.seekg(start);
    if (!stream.good()) {
        *reason = "The request body cannot be rewound.";
        return false;
    }
    *md5Base64 = Base64(digest, digestSize);
    *length = total;
    return true;
}

std::string HttpDate(std::time_t when) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&when, &tm);
    char text[40];
    // Time 0 has tm_wday 4, tm_mon 0 and tm_year 70, giving "Thu, 01 Jan 1970 00:00:00 GMT".
    std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday % 7], tm.tm_mday,
                  kMonths[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::string StringToSign(const std::string& verb, const std::string& contentMd5, const std::string& contentType,
                         const std::string& date, const std::map<std::string, std::string>& ossHeaders,
                         const std::string& bucket, const std::string& key) {
    // Lowercase keys make the map sort the names and merge those that differ only in case, the
    // later input entry winning: X-Oss-Meta-A=1 and x-oss-meta-a=2 leave "x-oss-meta-a:2".
    std::map<std::string, std::string> canonical;
    for (const auto& header : ossHeaders) {
        std::string name = header.first;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.compare(0, 6, "x-oss-") == 0) canonical[name] = header.second;
    }
    // An empty MD5 or type still gets its newline, so the fields keep their positions.
    std::string text = verb + "\n" + contentMd5 + "\n" + contentType + "\n" + date + "\n";
    for (const auto& header : canonical) text += header.first + ":" + header.second + "\n";
    return text + "/" + bucket + "/" + key;
}

std::string Signature(const std::string& secret, const std::string& stringToSign) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    if (!HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(stringToSign.data()), stringToSign.size(), mac, &macSize)) {
        return std::string();
    }
    return Base64(mac, macSize);
}

}  // namespace internal
}  // namespace OSS
}  // namespace AlibabaCloud

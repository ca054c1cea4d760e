#pragma once

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <map>
#include <string>

namespace AlibabaCloud {
namespace OSS {
namespace internal {

// Base64 of the MD5 of the stream from its current position to its end, and that length;
// the stream is put back where it was. False with a reason when it cannot be read or rewound.
bool DigestStream(std::iostream& stream, std::string* md5Base64, std::uint64_t* length, std::string* reason);

// RFC 1123 date in GMT with English names, whatever the process locale is.
std::string HttpDate(std::time_t when);

// VERB, Content-MD5, Content-Type and Date lines, then the "x-oss-" headers (lowercase
// names, sorted, "name:value" lines), then the resource "/bucket/key" with the key as is.
std::string StringToSign(const std::string& verb, const std::string& contentMd5, const std::string& contentType,
                         const std::string& date, const std::map<std::string, std::string>& ossHeaders,
                         const std::string& bucket, const std::string& key);

// Base64(HMAC-SHA1(secret, stringToSign)).
std::string Signature(const std::string& secret, const std::string& stringToSign);

}  // namespace internal
}  // namespace OSS
}  // namespace AlibabaCloud

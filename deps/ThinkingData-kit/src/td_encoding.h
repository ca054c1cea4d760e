#pragma once

#include <string>

namespace thinkingdata {
namespace internal {

// gzip (deflate level 9, 32 KiB window, memory level 8) of the whole text in one pass,
// then standard Base64 with padding on one line. Empty, with a log line, when zlib fails.
std::string EncodeBody(const std::string& json);

}  // namespace internal
}  // namespace thinkingdata

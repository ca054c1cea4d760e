/*
 * Packs a JSON text for the wire: Gzip compresses it in memory, then Base64 turns the binary
 * result into plain text. An empty result signals failure, since even an empty input yields a
 * non-empty gzip stream.
 */
#include "td_encoding.h"

#include "td_text.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <vector>

namespace thinkingdata {
namespace internal {

namespace {

constexpr int kGzipWindowBits = 31;  // 15 bits of window plus the gzip wrapper
constexpr int kMemoryLevel = 8;

bool Gzip(const std::string& text, std::string* compressed) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        Log("deflateInit2 failed while compressing.");
        return false;
    }
    // deflateBound gives the worst-case output size for these settings, so the single Z_FINISH
    // call below can complete without a loop that grows the buffer.
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = deflate(&stream, Z_FINISH);
    // Z_OK here would mean that output is still pending, so anything but Z_STREAM_END is an
    // incomplete stream.
    if (code != Z_STREAM_END) {
        // The message must be built before deflateEnd releases the stream's state.
        Log("Exception during zlib compression: (" + std::to_string(code) + ") " + (stream.msg ? stream.msg : ""));
        deflateEnd(&stream);
        return false;
    }
    // total_out is the real compressed length; the rest of the buffer is unused slack.
    compressed->assign(reinterpret_cast<const char*>(out.data()), stream.total_out);
    deflateEnd(&stream);
    return true;
}

std::string Base64(const std::string& bytes) {
    // Each started group of 3 bytes takes 4 characters, plus one for the NUL that EVP_EncodeBlock
    // writes: 5 bytes need 8 + 1 = 9. The returned length leaves the NUL out, so the resize below
    // trims to 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

std::string EncodeBody(const std::string& json) {
    std::string compressed;
    if (!Gzip(json, &compressed)) return std::string();
    return Base64(compressed);
}

}  // namespace internal
}  // namespace thinkingdata

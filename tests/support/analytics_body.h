#pragma once

#include <QByteArray>

#include <zlib.h>

#include <string>

namespace orlo_test {

// The gzip bytes inside a posted Base64 body; empty when it is not strict Base64.
inline std::string UnBase64(const std::string& body) {
    const QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(body), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return result ? result.decoded.toStdString() : std::string();
}

// The whole text of a gzip stream; empty when it does not inflate to its end.
inline std::string Gunzip(const std::string& bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK) return {};
    std::string out;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int code = Z_OK;
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        code = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return code == Z_STREAM_END ? out : std::string();
}

// The JSON batch inside a posted body.
inline std::string DecodeBody(const std::string& body) { return Gunzip(UnBase64(body)); }

}  // namespace orlo_test

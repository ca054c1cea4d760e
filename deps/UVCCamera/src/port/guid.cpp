/*
 * Formats a GUID as text by reversing the bytes of its first three fields; 38 characters and the
 * terminator fit the buffer.
 */
#include "port/guid.h"

#include <cstdio>

namespace port {

std::string Guid::ToString() const {
    const auto& b = bytes;
    char text[40];
    std::snprintf(text, sizeof(text), "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                  b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace port

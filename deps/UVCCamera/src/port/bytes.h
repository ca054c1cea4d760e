/*
 * Converts between integers or floats and little-endian byte buffers with shifts, so the result
 * does not depend on the host's byte order or the pointer's alignment. Signed and float fields
 * travel through the unsigned 32-bit pair. Callers must supply two or four accessible bytes.
 */
#pragma once

#include <cstdint>
#include <cstring>

namespace port {

// Little-endian fields of payloads and requests.
inline std::uint16_t GetLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before shifting, since a promoted int could not hold 0x80 << 24.
inline std::uint32_t GetLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void PutLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Signed 32-bit fields in two's complement.
inline std::int32_t GetLeInt32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetLe32(p)); }
inline void PutLeInt32(std::uint8_t* p, std::int32_t v) { PutLe32(p, static_cast<std::uint32_t>(v)); }

// IEEE-754 single-precision fields, little-endian.
inline float GetLeFloat(const std::uint8_t* p) {
    // Copying the bits keeps to the aliasing rules; 00 00 80 3F becomes 0x3F800000, or 1.0f.
    const std::uint32_t bits = GetLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
inline void PutLeFloat(std::uint8_t* p, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    PutLe32(p, bits);
}

}  // namespace port

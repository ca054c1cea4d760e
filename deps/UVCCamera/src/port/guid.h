/*
 * Holds a GUID as its raw 16 bytes, built from numeric fields or copied from a buffer, so
 * equality, ordering and text output work on one representation.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace port {

// A GUID as the 16 bytes it occupies in a request (first three fields little-endian).
struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    // Stores d1, d2 and d3 low byte first and d4 as given: d1 = 0x12345678 becomes 78 56 34 12.
    static constexpr Guid FromFields(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3,
                                     std::array<std::uint8_t, 8> d4) {
        Guid g;
        g.bytes = {static_cast<std::uint8_t>(d1), static_cast<std::uint8_t>(d1 >> 8),
                   static_cast<std::uint8_t>(d1 >> 16), static_cast<std::uint8_t>(d1 >> 24),
                   static_cast<std::uint8_t>(d2), static_cast<std::uint8_t>(d2 >> 8),
                   static_cast<std::uint8_t>(d3), static_cast<std::uint8_t>(d3 >> 8),
                   d4[0], d4[1], d4[2], d4[3], d4[4], d4[5], d4[6], d4[7]};
        return g;
    }
    // p must point to 16 readable bytes, already in request order.
    static Guid FromBytes(const std::uint8_t* p) {
        Guid g;
        for (std::size_t i = 0; i < g.bytes.size(); ++i) g.bytes[i] = p[i];
        return g;
    }
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
    std::string ToString() const;

    bool operator==(const Guid& o) const { return bytes == o.bytes; }
    bool operator!=(const Guid& o) const { return bytes != o.bytes; }
    // Orders by stored bytes, not by field value: d1 = 0x100 (00 01 00 00) sorts before d1 = 1 (01
    // 00 00 00).
    bool operator<(const Guid& o) const { return bytes < o.bytes; }
};

}  // namespace port

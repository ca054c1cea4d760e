#pragma once

// Pieces the extension-unit families of the simulated camera share.

#include <cstdint>
#include <vector>

#include "port/sim/sim_camera.h"

namespace sim {

// What the driver reports when the camera stalls a request it refuses.
constexpr HRESULT kSimRefused = HRESULT_FROM_WIN32(31);  // ERROR_GEN_FAILURE

// Byte i of what a host wrote; 0 where the write was shorter.
inline std::uint8_t ByteAt(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    return i < bytes.size() ? bytes[i] : 0;
}

// A one-byte selector kept in member of family F: reads answer it, writes
// replace it.
template <class F>
SimSelector ByteSelector(std::uint8_t F::*member) {
    return {1, [member](SimCamera& camera) { return std::vector<std::uint8_t>{camera.family<F>().*member}; },
            [member](SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
                camera.family<F>().*member = ByteAt(bytes, 0);
                return S_OK;
            }};
}

}  // namespace sim

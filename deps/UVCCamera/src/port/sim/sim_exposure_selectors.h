#pragma once

// The camera's exposure details on its extension unit: exposure compensation
// (selector 9), the tone curve (16), ISO (25) and automatic exposure (30).

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

class SimCamera;

struct SimExposureState {
    // Kept in hundredths of an EV step. Firmware after v0.2.19.4_build1 speaks
    // int16 EV x 100, older firmware one signed byte EV x 10.
    std::int16_t compensation_hundredths = 0;
    std::int16_t iso = 100;
    bool auto_exposure = true;
    // The tone curve: 256 output levels, written and read in chunks of 126.
    std::array<std::uint16_t, 256> curve = IdentityCurve();
    bool curve_flag_a = true;
    bool curve_flag_b = false;
    std::uint8_t curve_read_index = 0;       // chunk the next read returns
    int curve_next_index = -1;               // where a write that sent "more" goes on; -1: none
    std::vector<std::uint8_t> curve_chunks;  // first index of every data chunk received

    static std::array<std::uint16_t, 256> IdentityCurve() {
        std::array<std::uint16_t, 256> curve{};
        for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<std::uint16_t>(i * 1023 / 255);
        return curve;
    }
};

void InstallExposureSelectors(SimCamera& camera);

}  // namespace sim

#pragma once

// The gimbal controller behind selector 4: it takes one framed command per
// write (sync A5 D0, command, length, payload, CRC-16/MCRF4XX over the frame
// and the extra byte 0x2F), refuses a frame that fails its checks, and keeps
// the framed answer to the last command for the reads that follow.

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

class SimCamera;

struct SimGimbalState {
    // Command 0x03: the gimbal's version and the rest of its version record.
    std::uint32_t version = 10;
    std::array<std::uint8_t, 29> version_data{};
    // Command 0x30: the one byte it answers.
    std::uint8_t command30_value = 200;
    // Command 0x32: the last three bytes received (pan direction, tilt direction and
    // speed, which move the gimbal as selector 22 does); command 0x41: how often it came.
    std::array<std::uint8_t, 3> command32_payload{};
    int command41_count = 0;
    // Commands 0x04 (set a parameter) and 0x40 (query): the parameter block.
    std::int32_t param_value = 0;
    std::uint8_t param_count = 0;
    std::uint8_t param_status = 0;      // 0: accepted
    std::uint8_t param_fault_bits = 0;  // bits 0..2: a set bit reports that flag as failing
    bool param_ready = true;

    std::vector<std::uint8_t> commands;  // command byte of every accepted frame, oldest first
    int rejected_frames = 0;
    std::vector<std::uint8_t> reply;     // the answer to the last command; empty: none
};

void InstallGimbal(SimCamera& camera);

}  // namespace sim

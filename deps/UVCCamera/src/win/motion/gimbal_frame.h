#pragma once

// Frames of the gimbal command channel (selector 4): sync word, command,
// payload length, payload and a CRC-16 that ends with a fixed extra byte.

#include <cstddef>
#include <cstdint>

#include "win/extension_unit.h"

constexpr std::uint8_t kGimbalFrameSync[2] = {0xA5, 0xD0};
constexpr std::uint8_t kGimbalCrcTail = 0x2F;
// A frame (4 header bytes, payload, 2 CRC bytes) must fit the 255-byte payload.
constexpr std::size_t kGimbalMaxPayload = kExtensionUnitPayloadSize - 6;
// Offsets within a frame.
constexpr std::size_t kGimbalCommandOffset = 2, kGimbalLengthOffset = 3, kGimbalPayloadOffset = 4;

// CRC-16/MCRF4XX (reflected 0x1021, initial 0xFFFF, no final XOR) over the
// first length bytes of data, then extra fed through the same update.
std::uint16_t CalcFrameCrc16(const std::uint8_t* data, std::uint16_t length, std::uint8_t extra);

// Writes the frame of command with the given payload to the front of a
// zero-filled buffer. False (nothing written) when the payload does not fit.
bool BuildGimbalFrame(std::uint8_t command, const std::uint8_t* payload, std::size_t length,
                      ExtensionUnitPayload* frame);

/*
 * Builds the byte frames sent to the gimbal: BuildGimbalFrame lays out the bytes, and
 * CalcFrameCrc16 runs UpdateCrc over them to give the two closing bytes.
 */
#include "win/motion/gimbal_frame.h"

#include <cstring>

namespace {

std::uint16_t UpdateCrc(std::uint16_t crc, std::uint8_t byte) {
    std::uint8_t x = static_cast<std::uint8_t>((crc & 0xFF) ^ byte);
    // The cast drops bits the shift moved past bit 7: from 0xFFFF, byte 0xA5 gives x = 0x5A, then
    // 0xFA, and a CRC of 0xFD20.
    x = static_cast<std::uint8_t>(x ^ (x << 4));
    return static_cast<std::uint16_t>((crc >> 8) ^ (x << 8) ^ (x << 3) ^ (x >> 4));
}

}  // namespace

std::uint16_t CalcFrameCrc16(const std::uint8_t* data, std::uint16_t length, std::uint8_t extra) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint16_t i = 0; i < length; ++i) crc = UpdateCrc(crc, data[i]);
    return UpdateCrc(crc, extra);
}

bool BuildGimbalFrame(std::uint8_t command, const std::uint8_t* payload, std::size_t length,
                      ExtensionUnitPayload* frame) {
    if (length > kGimbalMaxPayload || (length > 0 && !payload)) return false;
    frame->fill(0);
    (*frame)[0] = kGimbalFrameSync[0];
    (*frame)[1] = kGimbalFrameSync[1];
    (*frame)[kGimbalCommandOffset] = command;
    (*frame)[kGimbalLengthOffset] = static_cast<std::uint8_t>(length);
    if (length > 0) std::memcpy(frame->data() + kGimbalPayloadOffset, payload, length);
    // The CRC covers header and payload; with 249 payload bytes it starts at index 253 and ends on
    // the last one, 254.
    const std::size_t covered = kGimbalPayloadOffset + length;
    const std::uint16_t crc = CalcFrameCrc16(frame->data(), static_cast<std::uint16_t>(covered), kGimbalCrcTail);
    (*frame)[covered] = static_cast<std::uint8_t>(crc & 0xFF);
    (*frame)[covered + 1] = static_cast<std::uint8_t>(crc >> 8);
    return true;
}

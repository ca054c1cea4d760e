// The simulated gimbal controller and its framed channel.
#include "port/sim/sim_gimbal.h"

#include <algorithm>

#include "port/bytes.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_selector_kit.h"

namespace sim {
namespace {

// Plays a controller that is spoken to in checksummed frames over one selector. A write goes to
// ReceiveFrame, which checks the frame, lets Answer act on the command and stores the framed reply
// in SimGimbalState for later reads. Speed commands additionally go through MoveAtSpeed to the
// same axis functions that the motion selectors offer. Replies are built by Frame with the
// checksum that incoming frames must pass, so both directions share one format.
constexpr std::uint32_t kGimbalSelector = 4, kChannelSize = 255;
constexpr std::uint8_t kSync0 = 0xA5, kSync1 = 0xD0, kCrcTail = 0x2F;
constexpr std::size_t kHeaderSize = 4, kCrcSize = 2;
constexpr std::uint8_t kVersion = 0x03, kCommand30 = 0x30, kCommand32 = 0x32, kCommand41 = 0x41,
                       kParamQuery = 0x40, kParamSet = 0x04;

// CRC-16/MCRF4XX bit by bit (reflected polynomial 0x8408), then the tail byte.
std::uint16_t FrameCrc(const std::uint8_t* data, std::size_t length) {
    std::uint16_t crc = 0xFFFF;
    const auto feed = [&crc](std::uint8_t byte) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : crc >> 1;
    };
    for (std::size_t i = 0; i < length; ++i) feed(data[i]);
    feed(kCrcTail);
    return crc;
}

// The checksum covers header and payload and follows them directly. A three-byte payload gives a
// 9-byte frame: length byte 3, checksum at offsets 7 and 8. The length field is one byte, so a
// payload may hold at most 255; the longest built here is the 33-byte version record.
std::vector<std::uint8_t> Frame(std::uint8_t command, const std::vector<std::uint8_t>& payload) {
    const std::size_t covered = kHeaderSize + payload.size();
    std::vector<std::uint8_t> frame(covered + kCrcSize, 0);
    frame[0] = kSync0;
    frame[1] = kSync1;
    frame[2] = command;
    frame[3] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), frame.begin() + kHeaderSize);
    port::PutLe16(&frame[covered], FrameCrc(frame.data(), covered));
    return frame;
}

// Carries out one checked command; commands it does not know, or with the
// wrong length, get no answer.
std::vector<std::uint8_t> Answer(SimGimbalState& gimbal, std::uint8_t command,
                                 const std::vector<std::uint8_t>& payload) {
    const std::size_t length = payload.size();
    const std::uint8_t faults = gimbal.param_fault_bits & 0x07;
    switch (command) {
    case kVersion: {
        if (length != 0) return {};
        std::vector<std::uint8_t> record(4);
        port::PutLe32(record.data(), gimbal.version);
        record.insert(record.end(), gimbal.version_data.begin(), gimbal.version_data.end());
        return Frame(kVersion, record);
    }
    case kCommand30:
        return length == 0 ? Frame(kCommand30, {gimbal.command30_value}) : std::vector<std::uint8_t>{};
    case kCommand32:
        // Only the payload is stored here; the movement follows in ReceiveFrame, because Answer
        // has no access to the camera.
        if (length != gimbal.command32_payload.size()) return {};
        std::copy(payload.begin(), payload.end(), gimbal.command32_payload.begin());
        return Frame(kCommand32, {0});
    case kCommand41:
        if (length != 0) return {};
        ++gimbal.command41_count;
        return Frame(kCommand41, {0});
    case kParamQuery:
        if (length != 0) return {};
        return Frame(kParamQuery, {gimbal.param_status, faults, static_cast<std::uint8_t>(gimbal.param_ready)});
    case kParamSet:
        // The payload must be one or more 32-bit values. Only the first is kept, while the count
        // covers them all: 12 bytes give a count of 3. The value is stored whatever param_status
        // says.
        if (length == 0 || length % 4 != 0) return {};
        gimbal.param_value = port::GetLeInt32(payload.data());
        gimbal.param_count = static_cast<std::uint8_t>(length / 4);
        return Frame(kParamSet, {gimbal.param_status, faults});
    default:
        return {};
    }
}

// Command 0x32 drives the gimbal as selector 22 does: pan direction, tilt
// direction (255 positive, 1 negative, 0 stop) and one speed for both.
void MoveAtSpeed(SimCamera& camera, const std::vector<std::uint8_t>& payload) {
    const auto known = [](std::uint8_t d) { return d == 0 || d == 1 || d == 255; };
    // One unknown direction stops both axes from being changed, although the command has already
    // been accepted and answered.
    if (payload.size() != 3 || !known(payload[0]) || !known(payload[1])) return;
    SimSetAxisSpeed(camera, true, payload[0], payload[2]);
    SimSetAxisSpeed(camera, false, payload[1], payload[2]);
}

HRESULT ReceiveFrame(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    SimGimbalState& gimbal = camera.family<SimGimbalState>();
    // Cleared before any check, so after a refused frame a read can't return the answer to an
    // earlier command.
    gimbal.reply.clear();
    const std::size_t length = ByteAt(bytes, 3);
    // The declared length must fit the data with its checksum: in a 255-byte write the payload can
    // be 249 bytes at most. Bytes after the checksum are ignored.
    const bool framed = bytes.size() >= kHeaderSize + length + kCrcSize && bytes[0] == kSync0 && bytes[1] == kSync1;
    // The order matters: the checksum is read at a position taken from the frame itself, which is
    // in bounds only once framed is true.
    if (!framed || port::GetLe16(&bytes[kHeaderSize + length]) != FrameCrc(bytes.data(), kHeaderSize + length)) {
        ++gimbal.rejected_frames;
        return kSimRefused;
    }
    // Recorded before the command is carried out, so unknown commands and wrong lengths are listed
    // too, though they get no reply.
    gimbal.commands.push_back(bytes[2]);
    const std::vector<std::uint8_t> payload(bytes.begin() + kHeaderSize, bytes.begin() + kHeaderSize + length);
    gimbal.reply = Answer(gimbal, bytes[2], payload);
    if (bytes[2] == kCommand32 && !gimbal.reply.empty()) MoveAtSpeed(camera, payload);
    return S_OK;
}

}  // namespace

void InstallGimbal(SimCamera& camera) {
    // Reading doesn't use up the reply; it stays until the next write. It is shorter than the
    // channel, and the extension unit fills the rest with zeros.
    camera.RegisterSelector(kGimbalSelector,
                            {kChannelSize, [](SimCamera& c) { return c.family<SimGimbalState>().reply; },
                             ReceiveFrame});
}

}  // namespace sim

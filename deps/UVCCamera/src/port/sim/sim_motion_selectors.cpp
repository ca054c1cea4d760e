// The gimbal's motion selectors.
#include "port/sim/sim_motion_selectors.h"

#include "port/bytes.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_selector_kit.h"

namespace sim {
namespace {

constexpr std::uint32_t kSpeed = 22, kCenterBias = 24, kPosition = 26;
constexpr std::uint8_t kStop = 0, kNegative = 1, kPositive = 255;

bool KnownDirection(std::uint8_t direction) {
    return direction == kStop || direction == kNegative || direction == kPositive;
}

SimSelector SpeedSelector() {
    return {4, [](SimCamera& c) {
                const SimMotionState& m = c.family<SimMotionState>();
                return std::vector<std::uint8_t>{m.pan_direction, m.pan_speed, m.tilt_direction, m.tilt_speed};
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) -> HRESULT {
                if (!KnownDirection(ByteAt(bytes, 0)) || !KnownDirection(ByteAt(bytes, 2))) return kSimRefused;
                SimMotionState& m = c.family<SimMotionState>();
                m.pan_direction = ByteAt(bytes, 0);
                m.pan_speed = ByteAt(bytes, 1);
                m.tilt_direction = ByteAt(bytes, 2);
                m.tilt_speed = ByteAt(bytes, 3);
                return S_OK;
            }};
}

SimSelector CenterBiasSelector() {
    return {4, [](SimCamera& c) {
                const SimMotionState& m = c.family<SimMotionState>();
                std::vector<std::uint8_t> bytes(4);
                port::PutLe16(&bytes[0], static_cast<std::uint16_t>(m.bias_first));
                port::PutLe16(&bytes[2], static_cast<std::uint16_t>(m.bias_second));
                return bytes;
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) -> HRESULT {
                if (bytes.size() < 4) return kSimRefused;
                SimMotionState& m = c.family<SimMotionState>();
                m.bias_first = static_cast<std::int16_t>(port::GetLe16(&bytes[0]));
                m.bias_second = static_cast<std::int16_t>(port::GetLe16(&bytes[2]));
                return S_OK;
            }};
}

SimSelector PositionSelector() {
    return {8, [](SimCamera& c) {
                const SimMotionState& m = c.family<SimMotionState>();
                std::vector<std::uint8_t> bytes(8);
                port::PutLe32(&bytes[0], static_cast<std::uint32_t>(m.pan));
                port::PutLe32(&bytes[4], static_cast<std::uint32_t>(m.tilt));
                return bytes;
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) -> HRESULT {
                if (bytes.size() < 8) return kSimRefused;
                SimMotionState& m = c.family<SimMotionState>();
                m.pan = static_cast<std::int32_t>(port::GetLe32(&bytes[0]));
                m.tilt = static_cast<std::int32_t>(port::GetLe32(&bytes[4]));
                return S_OK;
            }};
}

}  // namespace

void InstallMotionSelectors(SimCamera& camera) {
    camera.RegisterSelector(kSpeed, SpeedSelector());
    camera.RegisterSelector(kCenterBias, CenterBiasSelector());
    camera.RegisterSelector(kPosition, PositionSelector());
}

}  // namespace sim

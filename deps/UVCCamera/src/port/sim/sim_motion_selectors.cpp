// The gimbal's motion selectors.
#include "port/sim/sim_motion_selectors.h"

#include <type_traits>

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

// Two little-endian signed fields of the same width, kept in two members.
template <class T>
SimSelector PairSelector(T SimMotionState::*first, T SimMotionState::*second) {
    using Bits = std::make_unsigned_t<T>;
    constexpr std::size_t kWidth = sizeof(T);
    const auto get = [](const std::uint8_t* p) {
        Bits bits = 0;
        for (std::size_t i = 0; i < kWidth; ++i) bits = static_cast<Bits>(bits | (static_cast<Bits>(p[i]) << (8 * i)));
        return static_cast<T>(bits);
    };
    const auto put = [](std::uint8_t* p, T value) {
        for (std::size_t i = 0; i < kWidth; ++i) p[i] = static_cast<std::uint8_t>(static_cast<Bits>(value) >> (8 * i));
    };
    return {2 * kWidth,
            [first, second, put](SimCamera& c) {
                const SimMotionState& m = c.family<SimMotionState>();
                std::vector<std::uint8_t> bytes(2 * kWidth);
                put(&bytes[0], m.*first);
                put(&bytes[kWidth], m.*second);
                return bytes;
            },
            [first, second, get](SimCamera& c, const std::vector<std::uint8_t>& bytes) -> HRESULT {
                if (bytes.size() < 2 * kWidth) return kSimRefused;
                SimMotionState& m = c.family<SimMotionState>();
                m.*first = get(&bytes[0]);
                m.*second = get(&bytes[kWidth]);
                return S_OK;
            }};
}

}  // namespace

void InstallMotionSelectors(SimCamera& camera) {
    camera.RegisterSelector(kSpeed, SpeedSelector());
    camera.RegisterSelector(kCenterBias, PairSelector(&SimMotionState::bias_first, &SimMotionState::bias_second));
    camera.RegisterSelector(kPosition, PairSelector(&SimMotionState::pan, &SimMotionState::tilt));
}

}  // namespace sim

// The camera's stream readings.
#include "port/sim/sim_stream_selectors.h"

#include "port/bytes.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_selector_kit.h"

namespace sim {
namespace {

constexpr std::uint32_t kAudioDenoise = 7, kResolution = 28;

// The ten-byte answer is little-endian: width at offset 0, height at 4, frame rate at 8. The
// defaults 1920x1080 at 30 read as 80 07 00 00 38 04 00 00 1E 00.
std::vector<std::uint8_t> ReadResolution(SimCamera& camera) {
    const SimStreamState& stream = camera.family<SimStreamState>();
    std::vector<std::uint8_t> bytes(10);
    port::PutLeInt32(&bytes[0], stream.width);
    port::PutLeInt32(&bytes[4], stream.height);
    port::PutLe16(&bytes[8], static_cast<std::uint16_t>(stream.fps));
    return bytes;
}

}  // namespace

void InstallStreamSelectors(SimCamera& camera) {
    camera.RegisterSelector(kAudioDenoise, ByteSelector(&SimStreamState::audio_denoise));
    // The registered length has to match the vector ReadResolution builds.
    camera.RegisterSelector(kResolution, {10, ReadResolution, {}});
}

}  // namespace sim

// The camera's exposure selectors.
#include "port/sim/sim_exposure_selectors.h"

#include <algorithm>

#include "firmware_version.h"
#include "port/bytes.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_selector_kit.h"

namespace sim {
namespace {

// Answers reads and writes of four selectors by converting between raw little-endian bytes and the
// camera's shared SimExposureState. InstallExposureSelectors registers a byte size with a reader
// and a writer for each, and the extension unit calls them once it has checked that size.
// Compensation changes its wire format with the firmware, while the stored value keeps one unit.
// The tone curve is too long for one transfer, so WriteCurveChunk tracks a sequence of writes and
// also picks the chunk that ReadCurveChunk returns.
constexpr std::uint32_t kCompensation = 9, kCurve = 16, kIso = 25, kAutoExposure = 30;

// The camera's compensation range, in hundredths.
constexpr int kCompensationLimit = 300;

// Selector 16: first index, two header bytes, up to 126 values.
constexpr std::uint32_t kCurveChunkSize = 255;
// (255 - 3) / 2 gives 126 values a chunk, so the 256 levels take chunks starting at 0, 126 and
// 252, the last holding 4 values.
constexpr std::size_t kCurveDataOffset = 3, kCurveChunkValues = (kCurveChunkSize - kCurveDataOffset) / 2;
constexpr std::uint8_t kMoreChunks = 2;

constexpr std::uint8_t kAutoOn = 2, kAutoOff = 1;

// Whether this firmware speaks compensation in hundredths: it does after
// v0.2.19.4_build1.
bool CompensationInHundredths(const SimCameraState& state) {
    return uvc::CompareFirmwareVersions(uvc::ParseFirmwareVersion(state.info.firmware_version),
                                        uvc::ParseFirmwareVersion("v0.2.19.4_build1")) > 0;
}

std::vector<std::uint8_t> ReadCompensation(SimCamera& camera) {
    const std::int16_t value = camera.family<SimExposureState>().compensation_hundredths;
    std::vector<std::uint8_t> bytes(2, 0);
    if (CompensationInHundredths(camera.state())) {
        port::PutLe16(bytes.data(), static_cast<std::uint16_t>(value));
    } else {
        // Division drops the hundredths digit: 155 is read back as 15 and -155 as -15. The limit
        // of 300 becomes 30, which fits a signed byte. The second byte stays 0.
        bytes[0] = static_cast<std::uint8_t>(static_cast<std::int8_t>(value / 10));
    }
    return bytes;
}

HRESULT WriteCompensation(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    // The narrow signed casts restore the sign before the value widens to int: bytes 9C FF give
    // -100, and the older single byte F6 gives -10, then -100 hundredths.
    const int hundredths = CompensationInHundredths(camera.state())
                               ? static_cast<std::int16_t>(ByteAt(bytes, 0) | (ByteAt(bytes, 1) << 8))
                               : static_cast<std::int8_t>(ByteAt(bytes, 0)) * 10;
    // Out-of-range values are clamped, not refused: an old-format byte of 127 means 1270 and is
    // stored as 300.
    camera.family<SimExposureState>().compensation_hundredths =
        static_cast<std::int16_t>(std::clamp(hundredths, -kCompensationLimit, kCompensationLimit));
    return S_OK;
}

// A chunk with header 2,0 carries values and more follow; the last chunk
// carries the two flags. A header of 0,0 is the last chunk when it goes on
// where a write that sent more left off (both flags clear); otherwise it only
// selects the chunk the next read returns.
HRESULT WriteCurveChunk(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    SimExposureState& exposure = camera.family<SimExposureState>();
    const std::uint8_t index = ByteAt(bytes, 0), header_a = ByteAt(bytes, 1), header_b = ByteAt(bytes, 2);
    const bool more = header_a == kMoreChunks && header_b == 0;
    // The index is at most 255 and -1 marks no pending write, so -1 can't match an index.
    const bool continues = exposure.curve_next_index == index;
    const bool last = header_a <= 1 && header_b <= 1 && ((header_a | header_b) != 0 || continues);
    // This test must precede the data path, or a plain read selection would overwrite curve
    // values. It also abandons a pending sequence, so a later 0,0 at the old position selects
    // again.
    if (header_a == 0 && header_b == 0 && !continues) {
        exposure.curve_read_index = index;
        exposure.curve_next_index = -1;
        return S_OK;
    }
    // Headers such as 2,1 or 3,0 end here. The curve and its flags stay as they were, but the
    // pending sequence is dropped.
    if (!more && !last) {
        exposure.curve_next_index = -1;
        return kSimRefused;
    }
    // After a "more" chunk at 0 the next index is 126, so a 0,0 header there is taken as the final
    // data chunk.
    exposure.curve_next_index = more ? index + static_cast<int>(kCurveChunkValues) : -1;
    // Stops at the end of the curve: index 252 leaves 4 values, and the chunk's remaining bytes
    // are ignored. An index of at most 255 keeps the subtraction from wrapping.
    const std::size_t count = std::min<std::size_t>(kCurveChunkValues, exposure.curve.size() - index);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kCurveDataOffset + 2 * i;
        exposure.curve[index + i] = static_cast<std::uint16_t>(ByteAt(bytes, at) | (ByteAt(bytes, at + 1) << 8));
    }
    exposure.curve_chunks.push_back(index);
    if (last) {
        exposure.curve_flag_a = header_a == 1;
        exposure.curve_flag_b = header_b == 1;
    }
    return S_OK;
}

// Returns the chunk last selected by a 0,0 write; data writes don't move that position. The reply
// is full size, with zeros after the last curve value.
std::vector<std::uint8_t> ReadCurveChunk(SimCamera& camera) {
    const SimExposureState& exposure = camera.family<SimExposureState>();
    const std::size_t index = exposure.curve_read_index;
    std::vector<std::uint8_t> bytes(kCurveChunkSize, 0);
    bytes[0] = static_cast<std::uint8_t>(index);
    bytes[1] = exposure.curve_flag_a ? 1 : 0;
    bytes[2] = exposure.curve_flag_b ? 1 : 0;
    const std::size_t count = std::min<std::size_t>(kCurveChunkValues, exposure.curve.size() - index);
    for (std::size_t i = 0; i < count; ++i) {
        port::PutLe16(&bytes[kCurveDataOffset + 2 * i], exposure.curve[index + i]);
    }
    return bytes;
}

SimSelector IsoSelector() {
    return {2, [](SimCamera& c) {
                std::vector<std::uint8_t> bytes(2);
                port::PutLe16(bytes.data(), static_cast<std::uint16_t>(c.family<SimExposureState>().iso));
                return bytes;
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) {
                c.family<SimExposureState>().iso =
                    static_cast<std::int16_t>(ByteAt(bytes, 0) | (ByteAt(bytes, 1) << 8));
                return S_OK;
            }};
}

SimSelector AutoExposureSelector() {
    return {1, [](SimCamera& c) {
                return std::vector<std::uint8_t>{c.family<SimExposureState>().auto_exposure ? kAutoOn : kAutoOff};
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) -> HRESULT {
                // Checked before the state changes, so a refused value leaves the mode alone.
                const std::uint8_t value = ByteAt(bytes, 0);
                if (value != kAutoOn && value != kAutoOff) return kSimRefused;
                c.family<SimExposureState>().auto_exposure = value == kAutoOn;
                return S_OK;
            }};
}

}  // namespace

void InstallExposureSelectors(SimCamera& camera) {
    camera.RegisterSelector(kCompensation, {2, ReadCompensation, WriteCompensation});
    camera.RegisterSelector(kCurve, {kCurveChunkSize, ReadCurveChunk, WriteCurveChunk});
    camera.RegisterSelector(kIso, IsoSelector());
    camera.RegisterSelector(kAutoExposure, AutoExposureSelector());
}

}  // namespace sim

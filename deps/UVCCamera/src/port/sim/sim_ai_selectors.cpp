// The camera's AI selectors: what the firmware keeps and how it answers.
#include "port/sim/sim_ai_selectors.h"

#include <algorithm>
#include <limits>

#include "port/bytes.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_scene_view.h"
#include "port/sim/sim_selector_kit.h"

namespace sim {
namespace {

constexpr std::uint32_t kVideoMode = 2, kGesture = 5, kGestureConfig = 6, kDrawBox = 8, kRegion = 15,
                        kTrackingSpeed = 18, kComposition = 19, kPersons = 20, kTarget = 21, kExtendFunc = 27;

// Selector 2.
constexpr std::uint32_t kVideoModeSize = 52, kLegacyVideoModeSize = 46;
// The block is packed: 2 + 36 whiteboard bytes end at 38, where tilt starts, and pan, roll and the
// two zoom bytes bring it to 52. In the legacy layout 2 + 44 ends at 46, so there the whiteboard
// covers the place of tilt and pan.
constexpr std::size_t kWhiteboardOffset = 2, kWhiteboardSize = 36, kLegacyWhiteboardSize = 44;
constexpr std::size_t kTiltOffset = 38, kPanOffset = 42, kRollOffset = 46, kZoomOffset = 50;
// In tenths of a degree this is 361 degrees, one degree beyond a full turn.
constexpr std::int32_t kNotSet = 3610;
constexpr std::uint8_t kAutoComposition = 1, kTrack = 2, kWhiteboardMode = 4;

// Selectors 20 and 8: as many records as fit the 255 bytes.
constexpr std::uint32_t kListSize = 255;
// One byte holds the count, so (255 - 1) / 16 gives 15 persons.
constexpr std::size_t kPersonRecord = 16, kMaxPersons = (kListSize - 1) / kPersonRecord;
// Two bytes, type and count, come first, so (255 - 2) / 20 gives 12 boxes.
constexpr std::size_t kBoxRecord = 20, kMaxBoxes = (kListSize - 2) / kBoxRecord;
constexpr std::uint8_t kBoxTypes = 0x03, kDrawInClient = 0x02;

// Modes 0 to 2 and 4 to 6 pass; 3 and everything above 6 is refused.
bool KnownVideoMode(std::uint8_t mode) { return mode <= 2 || (mode >= 4 && mode <= 6); }

// The announced size of selector 2 decides the layout, so SetSelectorSize(2, 46) turns a camera
// into a legacy one at run time. AnnouncedSize does not lock, so the camera's mutex must be held
// here.
bool LegacyVideoMode(const SimCamera& camera) {
    return camera.AnnouncedSize(kVideoMode, kVideoModeSize) == kLegacyVideoModeSize;
}

// Builds 52 bytes in both layouts; a legacy answer leaves bytes 46 to 51 zero and carries no
// positions.
std::vector<std::uint8_t> ReadVideoMode(SimCamera& camera) {
    SimUpdateMotion(camera);
    const SimAiState& ai = camera.family<SimAiState>();
    std::vector<std::uint8_t> bytes(kVideoModeSize, 0);
    bytes[0] = ai.video_mode;
    bytes[1] = ai.mode_param;
    if (LegacyVideoMode(camera)) {
        std::copy_n(ai.whiteboard.begin(), kLegacyWhiteboardSize, bytes.begin() + kWhiteboardOffset);
        return bytes;
    }
    // Only the first 36 of the 44 stored bytes fit, because tilt begins at byte 38.
    std::copy_n(ai.whiteboard.begin(), kWhiteboardSize, bytes.begin() + kWhiteboardOffset);
    port::PutLeInt32(&bytes[kTiltOffset], ai.tilt);
    port::PutLeInt32(&bytes[kPanOffset], ai.pan);
    port::PutLeInt32(&bytes[kRollOffset], ai.roll);
    port::PutLe16(&bytes[kZoomOffset], static_cast<std::uint16_t>(ai.zoom));
    return bytes;
}

// The host sends a position block only with a preset: all zeros or a 3610
// ("not set") means the mode alone; a zoom of 0 keeps the zoom. The gimbal
// goes to the positions at its own speed.
void ApplyPositions(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    // A block too short to hold the zoom carries no usable positions, and the reads below would
    // run past its end.
    if (bytes.size() < kVideoModeSize) return;
    // The test spans all 14 bytes from tilt through zoom. Zero angles with a zoom of 150 therefore
    // still move the gimbal to 0, while zero angles with zoom 0 leave it where it is.
    if (std::all_of(bytes.begin() + kTiltOffset, bytes.begin() + kVideoModeSize, [](auto b) { return b == 0; })) {
        return;
    }
    const auto tilt = port::GetLeInt32(&bytes[kTiltOffset]);
    const auto pan = port::GetLeInt32(&bytes[kPanOffset]);
    const auto roll = port::GetLeInt32(&bytes[kRollOffset]);
    // One unset angle drops the whole block, zoom included.
    if (tilt == kNotSet || pan == kNotSet || roll == kNotSet) return;
    // Any value may arrive: widened before scaling, then held to what the gimbal can take.
    const auto arc_seconds = [](std::int32_t tenths) {
        constexpr auto kArcSecondsPerTenth = static_cast<std::int64_t>(kSimArcSecondsPerDegree / 10);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            tenths * kArcSecondsPerTenth, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
    };
    // The wire order is tilt, pan, but SimMoveTo takes pan first. Roll is handed on below in the
    // unit it arrived in, without the conversion to arc seconds.
    SimMoveTo(camera, arc_seconds(pan), arc_seconds(tilt));
    SimSetRoll(camera, roll);
    const auto zoom = static_cast<std::int16_t>(port::GetLe16(&bytes[kZoomOffset]));
    if (zoom != 0) SimSetZoom(camera, zoom);
}

// An unknown mode is refused before anything changes. Otherwise the region, the positions and the
// mode are taken in turn from the same block.
HRESULT WriteVideoMode(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t mode = ByteAt(bytes, 0);
    if (!KnownVideoMode(mode)) return kSimRefused;
    SimAiState& ai = camera.family<SimAiState>();
    const bool legacy = LegacyVideoMode(camera);
    if (mode == kWhiteboardMode) {
        // Zeros mean "no new region": the camera keeps the one it has.
        const std::size_t size = legacy ? kLegacyWhiteboardSize : kWhiteboardSize;
        // The array always has 44 bytes. In the newer layout just 36 are filled, so the last eight
        // stay zero and a new region clears them in the stored whiteboard too.
        std::array<std::uint8_t, kLegacyWhiteboardSize> region{};
        for (std::size_t i = 0; i < size; ++i) region[i] = ByteAt(bytes, kWhiteboardOffset + i);
        if (std::any_of(region.begin(), region.end(), [](auto b) { return b != 0; })) ai.whiteboard = region;
    }
    // In a legacy block, bytes 38 to 45 belong to the whiteboard and would be misread as angles.
    if (!legacy) ApplyPositions(camera, bytes);
    ai.video_mode = mode;
    if (mode != kAutoComposition && mode != kTrack) ai.tracked_figure = -1;  // tracking ends with its mode
    // Counts each accepted write, even one that repeats the current mode; refused writes are not
    // counted.
    ++ai.video_mode_writes;
    return S_OK;
}

// Byte 0 is the count and the records follow without a gap, so the third person starts at 1 + 16 *
// 2 = 33. Persons beyond the fifteenth are left out, and unused bytes stay zero.
std::vector<std::uint8_t> ReadPersons(SimCamera& camera) {
    SimRefreshPersons(camera);
    const auto& persons = camera.family<SimAiState>().persons;
    const std::size_t count = std::min(persons.size(), kMaxPersons);
    std::vector<std::uint8_t> bytes(kListSize, 0);
    bytes[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* record = &bytes[1 + kPersonRecord * i];
        port::PutLeFloat(record, persons[i].x);
        port::PutLeFloat(record + 4, persons[i].y);
        port::PutLeFloat(record + 8, persons[i].w);
        port::PutLeFloat(record + 12, persons[i].h);
    }
    return bytes;
}

// Takes a point as two little-endian floats and resolves it to a person and, where figures exist,
// to a walking figure. The list is refreshed first so that the point is tested against who is in
// view now.
HRESULT WriteTarget(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 8) return kSimRefused;
    SimRefreshPersons(camera);
    SimAiState& ai = camera.family<SimAiState>();
    const SimTrackTarget target{port::GetLeFloat(&bytes[0]), port::GetLeFloat(&bytes[4])};
    // The point is kept even when nobody stands there; tracked_person is then -1 and the write
    // still succeeds.
    ai.target = target;
    ai.tracked_person = -1;
    for (std::size_t i = 0; i < ai.persons.size(); ++i) {
        const SimPerson& p = ai.persons[i];
        // Edges count as inside, and where boxes overlap the first person in the list wins. A NaN
        // coordinate fails each comparison and so matches nobody.
        if (target.x >= p.x && target.x <= p.x + p.w && target.y >= p.y && target.y <= p.y + p.h) {
            ai.tracked_person = static_cast<int>(i);
            break;
        }
    }
    // The figure at the point, when figures walk; the persons list holds those in view in order.
    ai.tracked_figure = -1;
    if (ai.tracked_person >= 0 && !camera.family<SimFigures>().figures.empty()) {
        const auto visible = SimVisibleFigures(camera, SimCurrentView(camera));
        // The person's index is reused for the visible figures, which works only while both lists
        // have the same order. The bound check leaves -1 if fewer figures are visible than persons
        // listed.
        if (ai.tracked_person < static_cast<int>(visible.size())) ai.tracked_figure = visible[ai.tracked_person].second;
    }
    return S_OK;
}

std::vector<std::uint8_t> ReadDrawBoxes(SimCamera& camera) {
    SimRefreshPersons(camera);
    const SimAiState& ai = camera.family<SimAiState>();
    // Without the report bit the count is 0 and the records stay zero, though the type byte is
    // still returned.
    const std::size_t count = (ai.draw_box_type & kDrawInClient) ? std::min(ai.draw_boxes.size(), kMaxBoxes) : 0;
    std::vector<std::uint8_t> bytes(kListSize, 0);
    bytes[0] = ai.draw_box_type;
    bytes[1] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SimDrawBox& box = ai.draw_boxes[i];
        // The twelfth box starts at 2 + 20 * 11 = 222 and ends before byte 242, within the 255.
        std::uint8_t* record = &bytes[2 + kBoxRecord * i];
        port::PutLeFloat(record, box.x);
        port::PutLeFloat(record + 4, box.y);
        port::PutLeFloat(record + 8, box.w);
        port::PutLeFloat(record + 12, box.h);
        port::PutLe32(record + 16, box.extra);
    }
    return bytes;
}

HRESULT WriteDrawBoxType(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t type = ByteAt(bytes, 0);
    // Bits other than 0 and 1 refuse the write, so 0x03 is accepted and 0x04 is not.
    if (type & ~kBoxTypes) return kSimRefused;
    camera.family<SimAiState>().draw_box_type = type;
    return S_OK;
}

SimSelector GestureConfigSelector() {
    return {5, [](SimCamera& c) {
                const auto& config = c.family<SimAiState>().gesture_config;
                return std::vector<std::uint8_t>(config.begin(), config.end());
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) {
                auto& config = c.family<SimAiState>().gesture_config;
                for (std::size_t i = 0; i < config.size(); ++i) config[i] = ByteAt(bytes, i);
                return S_OK;
            }};
}

// The answer holds mode and parameter in bytes 0 and 1, zeros in 2 and 3, then four little-endian
// 16-bit values at 4, 6, 8 and 10. A write sets the mode alone.
SimSelector RegionSelector() {
    return {12, [](SimCamera& c) {
                const SimAiState& ai = c.family<SimAiState>();
                std::vector<std::uint8_t> bytes(12, 0);
                bytes[0] = ai.region_mode;
                bytes[1] = ai.region_param;
                for (std::size_t i = 0; i < 4; ++i) {
                    port::PutLe16(&bytes[4 + 2 * i], static_cast<std::uint16_t>(ai.region_values[i]));
                }
                return bytes;
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) {
                c.family<SimAiState>().region_mode = ByteAt(bytes, 0);
                return S_OK;
            }};
}

SimSelector ExtendFuncSelector() {
    return {2, [](SimCamera& c) {
                std::vector<std::uint8_t> bytes(2);
                port::PutLe16(bytes.data(), c.family<SimAiState>().extend_func);
                return bytes;
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) {
                // Low byte first, matching the read: 0x11 followed by 0x00 gives 0x0011.
                c.family<SimAiState>().extend_func =
                    static_cast<std::uint16_t>(ByteAt(bytes, 0) | (ByteAt(bytes, 1) << 8));
                return S_OK;
            }};
}

}  // namespace

bool SimShowGesture(SimCamera& camera, SimGesture gesture) {
    constexpr std::uint16_t kAllGestures = 1u << 4;
    constexpr std::int16_t kGestureZoom = 200;
    bool acted = false;
    camera.WithFamily<SimAiState>([&](SimAiState& ai) {
        const int bit = static_cast<int>(gesture);
        // The enum value is the bit number: Palm is 1, so its mask is 0x02, and the default 0x0E
        // enables all three. Returning here leaves acted false.
        if (!(ai.extend_func & kAllGestures) || !(ai.gestures & (1u << bit))) return;
        switch (gesture) {
        case SimGesture::Palm:
            // Either tracking mode switches to 0; any other mode, the whiteboard included,
            // switches to auto composition.
            ai.video_mode = ai.video_mode == kAutoComposition || ai.video_mode == kTrack ? 0 : kAutoComposition;
            if (ai.video_mode == 0) ai.tracked_figure = -1;
            break;
        case SimGesture::L:
            SimUpdateMotion(camera);
            // Anything above 100 goes back to 100, so a zoom of 150 returns to 1x rather than
            // going on to 200.
            SimSetZoom(camera, camera.family<SimMotionState>().zoom > 100 ? 100 : kGestureZoom);
            break;
        case SimGesture::V:
            ai.video_mode = ai.video_mode == kWhiteboardMode ? 0 : kWhiteboardMode;
            break;
        }
        acted = true;
    });
    return acted;
}

// Ties each selector number to its size, read handler and write handler. An empty handler marks a
// missing direction: persons has no write and target has no read. The handlers hold no state of
// their own but look it up in the camera they are given.
void InstallAiSelectors(SimCamera& camera) {
    camera.RegisterSelector(kVideoMode, {kVideoModeSize, ReadVideoMode, WriteVideoMode});
    camera.RegisterSelector(kGesture, ByteSelector(&SimAiState::gestures));
    camera.RegisterSelector(kGestureConfig, GestureConfigSelector());
    camera.RegisterSelector(kDrawBox, {kListSize, ReadDrawBoxes, WriteDrawBoxType});
    camera.RegisterSelector(kRegion, RegionSelector());
    camera.RegisterSelector(kTrackingSpeed, ByteSelector(&SimAiState::tracking_speed));
    camera.RegisterSelector(kComposition, ByteSelector(&SimAiState::composition_style));
    camera.RegisterSelector(kPersons, {kListSize, ReadPersons, {}});
    camera.RegisterSelector(kTarget, {8, {}, WriteTarget});
    camera.RegisterSelector(kExtendFunc, ExtendFuncSelector());
}

}  // namespace sim

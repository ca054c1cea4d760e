// Extension-unit commands for video modes, tracking, gestures and the feature
// word.
#include <algorithm>
#include <cstring>

#include "uvc_log.h"
#include "win/extension_unit_commands.h"
#include "win/uvc_camera_win.h"

namespace {

// Selector 2: the video mode and the parameters travelling with it.
constexpr std::size_t kModeOffset = 0, kModeParamOffset = 1, kWhiteboardOffset = 2;
// From offset 2 the 36-byte form ends at byte 37, just before the tilt field. The 44-byte form
// reaches byte 45 and covers the tilt and pan fields, so it cannot travel together with positions.
constexpr std::size_t kWhiteboardSize = 36, kLegacyWhiteboardSize = 44;
constexpr std::size_t kTiltOffset = 38, kPanOffset = 42, kRollOffset = 46, kZoomOffset = 50;
// The current layout ends with the two zoom bytes at 50 and 51; the legacy layout ends with its
// whiteboard data, 2 + 44 = 46.
constexpr std::uint32_t kVideoModeSize = 52, kLegacyVideoModeSize = 46;
constexpr std::size_t kMaxWhiteboardData = kExtensionUnitPayloadSize - kWhiteboardOffset;
constexpr std::int32_t kPositionNotSet = 3610;

// Selector 20: a count byte, then 16-byte person records.
constexpr std::size_t kPersonsOffset = 1, kPersonRecordSize = 16, kMaxPersons = 10;
// Selector 8: type, count, then 20-byte box records.
constexpr std::size_t kBoxTypeOffset = 0, kBoxCountOffset = 1, kBoxesOffset = 2, kBoxRecordSize = 20;
// (255 - 2) / 20 gives 12 whole boxes, which end at byte 242.
constexpr std::size_t kMaxBoxes = (kExtensionUnitPayloadSize - kBoxesOffset) / kBoxRecordSize;
// Selector 15: mode, parameter, two skipped bytes, four int16 values.
constexpr std::size_t kRegionValuesOffset = 4;
// Keys that the status and configuration reads report.
constexpr int kGestureStatusKeys = 5, kGestureConfigKeys = 5, kExtendFuncKeys = 10;

// Fills bytes 38..51 with three 32-bit fields and the 16-bit zoom. Whiteboard data longer than 36
// bytes would be overwritten, so SetVideoMode calls this only for exactly that size.
void PutPositionFields(const VideoModeInfo& info, ExtensionUnitPayload* payload) {
    port::PutLe32(&(*payload)[kTiltOffset], static_cast<std::uint32_t>(info.tilt));
    port::PutLe32(&(*payload)[kPanOffset], static_cast<std::uint32_t>(info.pan));
    port::PutLe32(&(*payload)[kRollOffset], static_cast<std::uint32_t>(info.roll));
    port::PutLe16(&(*payload)[kZoomOffset], static_cast<std::uint16_t>(info.zoom));
}

// How many records of a reply can be taken: the count the camera claims, but
// never more than the delivered bytes hold or than limit.
std::size_t RecordsWithin(const char* operation, std::size_t claimed, std::size_t delivered, std::size_t offset,
                          std::size_t record_size, std::size_t limit) {
    // The comparison keeps the unsigned subtraction from wrapping when the reply is shorter than
    // its header. With 49 bytes delivered, offset 1 and 16-byte records, 3 records are held; a
    // claim of 5 is then logged and cut to 3.
    const std::size_t held = delivered > offset ? (delivered - offset) / record_size : 0;
    if (claimed > held) {
        UVC_LOG(WARNING) << operation << ": the camera reports " << claimed << " records but delivered room for "
                     << held;
    }
    return std::min({claimed, held, limit});
}

// A bit word read-modified-written by EnableGestureWork and EnableExtendFuncWork.
struct BitWord {
    // Names the command in the log when ModifyBit refuses a bit.
    const char* operation;
    std::uint32_t selector;
    int width;  // 8: byte 0; 16: bytes 0..1, little-endian
    // Log prefixes for the word before and after the change; ReadBits does not use them.
    const char* before_text;
    const char* after_text;
};

// Shared by the command that changes a bit and the one that reports the status, so both use the
// same selector and width.
constexpr BitWord kGestureWord{"EnableGestureWork", kSelectorGesture, 8, "modify before ", "modify after "};
constexpr BitWord kExtendFuncWord{"EnableExtendFuncWork", kSelectorExtendFunc, 16, "modify before ",
                                  "modify  after "};

// Any width other than 8 is treated as 16, as in PutWord; a wider word would need both functions
// changed.
std::uint32_t GetWord(const BitWord& word, const ExtensionUnitPayload& reply) {
    return word.width == 8 ? reply[0] : port::GetLe16(reply.data());
}

// Replaces just the bytes of the word. The rest of the reply stays as it was read and goes back to
// the camera with it.
void PutWord(const BitWord& word, std::uint32_t value, ExtensionUnitPayload* reply) {
    if (word.width == 8) (*reply)[0] = static_cast<std::uint8_t>(value);
    else port::PutLe16(reply->data(), static_cast<std::uint16_t>(value));
}

bool ModifyBit(port::KsControl* ks, const BitWord& word, int bit, bool on) {
    // Checked before any transfer and before the shift below, which is undefined for a negative
    // bit. The width also keeps the mask inside the bytes that PutWord stores.
    if (bit < 0 || bit >= word.width) {
        return RefuseCommand(word.operation, "bit " + std::to_string(bit) + " outside 0.." +
                                                 std::to_string(word.width - 1));
    }
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadExtensionUnit(ks, word.selector, &reply);
    // Without the current word the other bits would be unknown, so a failed read ends the command
    // before anything is written.
    if (hr != S_OK) return SUCCEEDED(hr);
    const std::uint32_t before = GetWord(word, reply);
    UVC_LOG(INFO) << word.before_text << BitsText(before, word.width);
    const std::uint32_t mask = 1u << bit;
    // With 00000101 before, switching bit 1 on gives 00000111 and switching bit 0 off gives
    // 00000100; the other bits keep their state.
    const std::uint32_t after = on ? (before | mask) : (before & ~mask);
    UVC_LOG(INFO) << word.after_text << BitsText(after, word.width);
    PutWord(word, after, &reply);
    return SUCCEEDED(WriteExtensionUnit(ks, word.selector, reply));
}

// Reads the word and reports bits 0..keys-1; an existing key keeps its value.
bool ReadBits(port::KsControl* ks, const BitWord& word, int keys, std::map<int, bool>* status) {
    if (!status) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadExtensionUnit(ks, word.selector, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    const std::uint32_t value = GetWord(word, reply);
    UVC_LOG(INFO) << "modify after " << BitsText(value, word.width);
    // For the word 00000101 and 5 keys, keys 0 and 2 are true and 1, 3 and 4 false. insert leaves
    // existing keys alone, so a caller who wants fresh values passes an empty map.
    for (int bit = 0; bit < keys; ++bit) status->insert({bit, ((value >> bit) & 1u) != 0});
    return true;
}

}  // namespace

bool WinUVCCameraExtendController::SetVideoMode(VideoMode mode, const VideoModeInfo& info) {
    const auto& data = info.whiteboard_extenddata;
    // The data is copied to offset 2 of a 255-byte payload, so more than 253 bytes would run past
    // its end.
    if (data.size() > kMaxWhiteboardData) {
        return RefuseCommand("SetVideoMode", "whiteboard data of " + std::to_string(data.size()) +
                                                 " bytes exceeds " + std::to_string(kMaxWhiteboardData));
    }
    ExtensionUnitPayload payload{};
    payload[kModeOffset] = static_cast<std::uint8_t>(static_cast<int>(mode) & 0xFF);
    // The size of the whiteboard data selects the layout: 36 bytes means that tilt, pan, roll and
    // zoom follow it. With any other size the position fields of info are not sent.
    const bool positions_travel = data.size() == kWhiteboardSize;
    if (mode == VideoMode::Whiteboard) {
        if (data.empty()) {
            // Whiteboard mode without data sends this fixed value in the tilt field and zeros in
            // the other position fields, whatever info holds.
            port::PutLe32(&payload[kTiltOffset], static_cast<std::uint32_t>(kPositionNotSet));
        } else {
            std::memcpy(&payload[kWhiteboardOffset], data.data(), data.size());
            if (positions_travel) PutPositionFields(info, &payload);
        }
    } else if (positions_travel) {
        // Outside whiteboard mode the data itself does not travel, yet its size still decides
        // whether the positions do.
        PutPositionFields(info, &payload);
    }
    return SUCCEEDED(WriteSelector(kSelectorVideoMode, payload));
}

bool WinUVCCameraExtendController::GetVideoMode(VideoMode* mode, VideoModeInfo* info) {
    if (!mode || !info) return false;
    ExtensionUnitPayload reply{};
    ExtensionUnitTransfer transfer;
    // The transfer sizes are needed besides the payload: announced tells the layouts apart, and
    // delivered tells sent bytes from zero padding.
    const HRESULT hr = ReadSelector(kSelectorVideoMode, &reply, &transfer);
    if (hr != S_OK) return SUCCEEDED(hr);
    *mode = static_cast<VideoMode>(reply[kModeOffset]);
    info->param = reply[kModeParamOffset];
    const bool whiteboard = *mode == VideoMode::Whiteboard;
    // Even the 44-byte form ends at byte 45, well inside the reply array. Bytes the camera did not
    // deliver come out as zeros.
    const auto whiteboard_bytes = [&](std::size_t size) {
        return std::vector<std::uint8_t>(reply.begin() + kWhiteboardOffset,
                                         reply.begin() + kWhiteboardOffset + size);
    };
    // In the 46-byte layout the whiteboard data runs over the offsets of tilt and pan, so decoding
    // positions would yield garbage. They keep the values the caller had in info.
    if (transfer.announced == kLegacyVideoModeSize) {
        if (whiteboard) info->whiteboard_extenddata = whiteboard_bytes(kLegacyWhiteboardSize);
        return true;
    }
    if (whiteboard) info->whiteboard_extenddata = whiteboard_bytes(kWhiteboardSize);
    // Positions count only when the camera really sent them.
    if (transfer.announced >= kVideoModeSize && transfer.delivered >= kVideoModeSize) {
        info->tilt = static_cast<std::int32_t>(port::GetLe32(&reply[kTiltOffset]));
        info->pan = static_cast<std::int32_t>(port::GetLe32(&reply[kPanOffset]));
        info->roll = static_cast<std::int32_t>(port::GetLe32(&reply[kRollOffset]));
        info->zoom = static_cast<std::int16_t>(port::GetLe16(&reply[kZoomOffset]));
    }
    return true;
}

bool WinUVCCameraExtendController::SetCompositionStyle(int style) {
    // Only the low 8 bits of style travel, so values 0..255 arrive unchanged. The same holds for
    // the other setters built on WriteByteCommand.
    return WriteByteCommand(GetKsControlInterface().get(), kSelectorCompositionStyle, style);
}

bool WinUVCCameraExtendController::GetCompositionStyle(int* style) {
    if (!style) return false;
    // The byte is unsigned, so the result lies in 0..255; on failure the caller's value is kept.
    return ReadByteCommand(GetKsControlInterface().get(), kSelectorCompositionStyle,
                           [style](std::uint8_t value) { *style = value; });
}

bool WinUVCCameraExtendController::SetTrackingSpeed(int speed) {
    return WriteByteCommand(GetKsControlInterface().get(), kSelectorTrackingSpeed, speed);
}

bool WinUVCCameraExtendController::GetTrackingSpeed(int* speed) {
    if (!speed) return false;
    return ReadByteCommand(GetKsControlInterface().get(), kSelectorTrackingSpeed,
                           [speed](std::uint8_t value) { *speed = value; });
}

bool WinUVCCameraExtendController::GetTrackObjList(std::vector<UVCRect>* list) {
    if (!list) return false;
    ExtensionUnitPayload reply{};
    ExtensionUnitTransfer transfer;
    const HRESULT hr = ReadSelector(kSelectorTrackObjects, &reply, &transfer);
    if (hr != S_OK) return SUCCEEDED(hr);
    // Byte 0 is the claimed count. Ten records end at byte 161, so the limit also keeps the loop
    // inside the reply.
    const std::size_t count = RecordsWithin("GetTrackObjList", reply[0], transfer.delivered, kPersonsOffset,
                                            kPersonRecordSize, kMaxPersons);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* record = &reply[kPersonsOffset + kPersonRecordSize * i];
        // Four consecutive little-endian floats fill the rectangle in the order of its members.
        // Records are appended, so entries already in the list remain.
        list->push_back({port::GetLeFloat(record), port::GetLeFloat(record + 4), port::GetLeFloat(record + 8),
                         port::GetLeFloat(record + 12)});
    }
    return true;
}

bool WinUVCCameraExtendController::SetTrackTarget(const float point[2]) {
    // The parameter is really a pointer, so null is possible and the length of 2 is not enforced;
    // the caller must supply both floats.
    if (!point) return false;
    ExtensionUnitPayload payload{};
    port::PutLeFloat(&payload[0], point[0]);
    port::PutLeFloat(&payload[4], point[1]);
    return SUCCEEDED(WriteSelector(kSelectorTrackTarget, payload));
}

bool WinUVCCameraExtendController::SetDrawBoxType(int type) {
    return WriteByteCommand(GetKsControlInterface().get(), kSelectorDrawBox, type);
}

bool WinUVCCameraExtendController::GetDrawBoxInfo(int* type, std::vector<DrawBoxInfo>* boxes) {
    if (!type || !boxes) return false;
    ExtensionUnitPayload reply{};
    ExtensionUnitTransfer transfer;
    const HRESULT hr = ReadSelector(kSelectorDrawBox, &reply, &transfer);
    if (hr != S_OK) return SUCCEEDED(hr);
    *type = reply[kBoxTypeOffset];
    // The count is in byte 1 here, after the type, and the records start at byte 2. A claim of 20
    // boxes yields at most the 12 that fit a full payload.
    const std::size_t count = RecordsWithin("GetDrawBoxInfo", reply[kBoxCountOffset], transfer.delivered,
                                            kBoxesOffset, kBoxRecordSize, kMaxBoxes);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* record = &reply[kBoxesOffset + kBoxRecordSize * i];
        // The first 16 bytes are four floats like a person record; the last four are an unsigned
        // integer, not a fifth float.
        boxes->push_back({port::GetLeFloat(record), port::GetLeFloat(record + 4), port::GetLeFloat(record + 8),
                          port::GetLeFloat(record + 12), port::GetLe32(record + 16)});
    }
    return true;
}

bool WinUVCCameraExtendController::EnableGestureWork(int bit, bool on) {
    // Accepts bits 0..7. A null interface needs no check here, since ReadExtensionUnit answers it
    // with E_POINTER and the command returns false.
    return ModifyBit(GetKsControlInterface().get(), kGestureWord, bit, on);
}

bool WinUVCCameraExtendController::GetGestureStatus(std::map<int, bool>* status) {
    // Reports bits 0..4, although EnableGestureWork can change all eight.
    return ReadBits(GetKsControlInterface().get(), kGestureWord, kGestureStatusKeys, status);
}

bool WinUVCCameraExtendController::SetGestureConfig(int index, int value) {
    // Keeps the index inside the reply array; the check against the delivered size can follow only
    // after the read.
    if (index < 0 || index >= static_cast<int>(kExtensionUnitPayloadSize)) {
        return RefuseCommand("SetGestureConfig", "index " + std::to_string(index) + " outside 0.." +
                                                     std::to_string(kExtensionUnitPayloadSize - 1));
    }
    ExtensionUnitPayload reply{};
    ExtensionUnitTransfer transfer;
    // The whole block is read first because the write sends it whole: the other configuration
    // bytes must go back with their current values.
    const HRESULT hr = ReadSelector(kSelectorGestureConfig, &reply, &transfer);
    if (hr != S_OK) return SUCCEEDED(hr);
    // A byte past what the camera holds would not travel, yet the write would succeed.
    if (static_cast<std::uint32_t>(index) >= transfer.delivered) {
        UVC_LOG(ERROR) << "SetGestureConfig: index " << index << " beyond the " << transfer.delivered
                   << " bytes the camera holds";
        return false;
    }
    // The low 8 bits are stored, so 0..255 is the usable range.
    reply[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value & 0xFF);
    return SUCCEEDED(WriteSelector(kSelectorGestureConfig, reply));
}

bool WinUVCCameraExtendController::GetGestureConfig(std::map<int, int>* config) {
    if (!config) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorGestureConfig, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    // Keys 0..4 are the byte positions that SetGestureConfig takes as index. Bytes the camera did
    // not deliver report 0, and keys already in the map keep their value.
    for (int i = 0; i < kGestureConfigKeys; ++i) config->insert({i, reply[static_cast<std::size_t>(i)]});
    return true;
}

bool WinUVCCameraExtendController::EnableExtendFuncWork(int bit, bool on) {
    // Accepts bits 0..15 of a little-endian word: bit 9 has the mask 0x0200 and so changes byte 1
    // of the payload.
    return ModifyBit(GetKsControlInterface().get(), kExtendFuncWord, bit, on);
}

bool WinUVCCameraExtendController::GetExtendFuncStatus(std::map<int, bool>* status) {
    // Ten keys span both bytes of the word: bits 0..7 come from byte 0, bits 8 and 9 from byte 1.
    return ReadBits(GetKsControlInterface().get(), kExtendFuncWord, kExtendFuncKeys, status);
}

bool WinUVCCameraExtendController::EnableAllGestures(bool on) {
    // The enumerator is passed as a bit number, not as a mask, so its value must lie in 0..15.
    return EnableExtendFuncWork(static_cast<int>(ExtendFunc::AllGestures), on);
}

bool WinUVCCameraExtendController::SetRegionMode(int mode) {
    // Sends the mode alone; the parameter and the four values that GetRegionInfo reads from this
    // selector go out as zeros.
    return WriteByteCommand(GetKsControlInterface().get(), kSelectorRegion, mode);
}

bool WinUVCCameraExtendController::GetRegionInfo(int* mode, RegionInfo* info) {
    if (!mode || !info) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorRegion, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    *mode = reply[0];
    info->param = reply[1];
    for (std::size_t i = 0; i < 4; ++i) {
        // The values sit at bytes 4, 6, 8 and 10. The cast restores the sign: FF FF reads as -1,
        // not 65535.
        info->values[i] = static_cast<std::int16_t>(port::GetLe16(&reply[kRegionValuesOffset + 2 * i]));
    }
    return true;
}

/*
 * Reads and writes the camera's identity, status, texts and a numeric value through extension-unit
 * selectors. A getter reads into a zeroed block, checks the HRESULT and, for device information
 * and status, the delivered count, and only then decodes into the caller's output. A setter fills
 * a zeroed block and sends it whole. ReadSelector and WriteSelector carry these transfers, taking
 * the interface from the filter on each call; GetDeviceInfo takes it itself.
 */
#include "win/uvc_camera_win.h"

#include <cstring>

#include "uvc_log.h"

namespace {

// Device-information block: offsets and widths of its fields.
constexpr std::size_t kInfoNameOffset = 0, kInfoNameWidth = 32;
constexpr std::size_t kInfoFlagOffset = 32;
// The fields follow one another without gaps: 32 + 1 = 33, 33 + 64 = 97, 97 + 64 = 161.
constexpr std::size_t kInfoUuidOffset = 33, kInfoUuidWidth = 64;
constexpr std::size_t kInfoFirmwareOffset = 97, kInfoFirmwareWidth = 64;
constexpr std::size_t kInfoValue1Offset = 161, kInfoValue2Offset = 165, kInfoValue3Offset = 169;
// The last field is a single byte, so a full block is 170 bytes.
constexpr std::size_t kInfoSize = kInfoValue3Offset + 1;
constexpr std::size_t kStatusSize = 5;

// Text of a fixed-width field: up to the first zero byte, never past the field.
std::string TextField(const ExtensionUnitPayload& block, std::size_t offset, std::size_t width) {
    const auto* begin = reinterpret_cast<const char*>(block.data() + offset);
    // A field with no zero byte yields all width characters; a width of 0 yields an empty string.
    const void* zero = std::memchr(begin, 0, width);
    return std::string(begin, zero ? static_cast<const char*>(zero) - begin : width);
}

}  // namespace

WinUVCCameraController::WinUVCCameraController(const CaptureDeviceInfo& entry) : filter_(entry) {}

WinUVCCameraController::~WinUVCCameraController() = default;

std::shared_ptr<port::KsControl> WinUVCCameraController::GetKsControlInterface() { return filter_.KsControl(); }

WinUVCCameraExtendController::WinUVCCameraExtendController(const CaptureDeviceInfo& entry) : filter_(entry) {}

// The destructor body runs before the members are destroyed, so filter_, video_capture_ and
// audio_recorder_ still exist during ShutDownSpeedTest.
WinUVCCameraExtendController::~WinUVCCameraExtendController() { ShutDownSpeedTest(); }

std::shared_ptr<port::KsControl> WinUVCCameraExtendController::GetKsControlInterface() {
    return filter_.KsControl();
}

HRESULT WinUVCCameraExtendController::ReadSelector(std::uint32_t selector, ExtensionUnitPayload* payload,
                                                   ExtensionUnitTransfer* transfer) {
    auto ks = GetKsControlInterface();
    // E_FAIL makes a missing interface look like a failed request, so callers need no separate
    // test for it.
    if (!ks) return E_FAIL;
    return ReadExtensionUnit(ks.get(), selector, payload, transfer);
}

HRESULT WinUVCCameraExtendController::WriteSelector(std::uint32_t selector, const ExtensionUnitPayload& payload) {
    auto ks = GetKsControlInterface();
    if (!ks) return E_FAIL;
    return WriteExtensionUnit(ks.get(), selector, payload);
}

bool WinUVCCameraExtendController::GetDeviceInfo(DeviceInfo* info) {
    if (!info) return false;
    // Taken here, not through ReadSelector, which keeps a missing interface and a failed request
    // apart in the log.
    auto ks = GetKsControlInterface();
    if (!ks) {
        UVC_LOG(ERROR) << "GetKsControlInterface failed";
        return false;
    }
    ExtensionUnitPayload block{};
    ExtensionUnitTransfer transfer;
    const HRESULT hr = ReadExtensionUnit(ks.get(), kSelectorDeviceInfo, &block, &transfer);
    if (hr != S_OK) {
        UVC_LOG(ERROR) << "send commmand  failed";
        return SUCCEEDED(hr);
    }
    UVC_LOG(INFO) << "GetDeviceInfo: " << BytesToHexString(block.data(), static_cast<int>(transfer.delivered));
    // A short answer would read as empty fields (an empty uuid and version) that look like a camera's.
    if (transfer.delivered < kInfoSize) {
        UVC_LOG(ERROR) << "GetDeviceInfo: reply of " << transfer.delivered << " bytes, " << kInfoSize << " needed";
        return false;
    }
    info->name = TextField(block, kInfoNameOffset, kInfoNameWidth);
    info->flag = block[kInfoFlagOffset] != 0;
    info->uuid = TextField(block, kInfoUuidOffset, kInfoUuidWidth);
    info->firmware_version = TextField(block, kInfoFirmwareOffset, kInfoFirmwareWidth);
    info->value1 = static_cast<std::int32_t>(port::GetLe32(&block[kInfoValue1Offset]));
    info->value2 = static_cast<std::int32_t>(port::GetLe32(&block[kInfoValue2Offset]));
    info->value3 = block[kInfoValue3Offset];
    StoreFirmwareVersion(info->firmware_version);
    return true;
}

// Sends zeros to the selector GetDeviceInfo reads; the firmware version stored by that method is
// not touched here.
bool WinUVCCameraExtendController::ClearDeviceInfo() {
    return SUCCEEDED(WriteSelector(kSelectorDeviceInfo, ExtensionUnitPayload{}));
}

bool WinUVCCameraExtendController::GetDeviceStatus(DeviceStatus* status) {
    if (!status) return false;
    ExtensionUnitPayload reply{};
    ExtensionUnitTransfer transfer;
    const HRESULT hr = ReadSelector(kSelectorDeviceStatus, &reply, &transfer);
    if (hr != S_OK) return SUCCEEDED(hr);
    if (transfer.delivered < kStatusSize) {
        UVC_LOG(ERROR) << "GetDeviceStatus: reply of " << transfer.delivered << " bytes, " << kStatusSize << " needed";
        return false;
    }
    status->state0 = reply[0];
    status->state1 = reply[1];
    // These two flags are true only for exactly 1, so a 2 reads as false; the flag in
    // GetDeviceInfo accepts any non-zero byte.
    status->flag2 = reply[3] == 1;
    status->is_upgrading = reply[4] == 1;
    return true;
}

bool WinUVCCameraExtendController::ReadText(std::uint32_t selector, std::string* text) {
    if (!text) return false;
    ExtensionUnitPayload reply{};
    ExtensionUnitTransfer transfer;
    const HRESULT hr = ReadSelector(selector, &reply, &transfer);
    // Only S_OK brings text. The delivered count is the field width below: five bytes "AB", zero,
    // "CD" give "AB", and five with no zero give all five.
    if (hr != S_OK) return SUCCEEDED(hr);
    *text = TextField(reply, 0, transfer.delivered);
    return true;
}

bool WinUVCCameraExtendController::WriteText(std::uint32_t selector, const std::string& text) {
    // Text that is too long is refused, not cut. Exactly 255 bytes fit with no closing zero;
    // shorter text is ended by the zeros of the block.
    if (text.size() > kExtensionUnitPayloadSize) {
        UVC_LOG(ERROR) << "selector " << selector << ": text of " << text.size() << " bytes refused, the limit is "
                   << kExtensionUnitPayloadSize;
        return false;
    }
    ExtensionUnitPayload payload{};
    std::memcpy(payload.data(), text.data(), text.size());
    return SUCCEEDED(WriteSelector(selector, payload));
}

bool WinUVCCameraExtendController::GetSerialNumber(std::string* serial) {
    return ReadText(kSelectorSerialNumber, serial);
}

bool WinUVCCameraExtendController::SetSerialNumber(const std::string& serial) {
    return WriteText(kSelectorSerialNumber, serial);
}

bool WinUVCCameraExtendController::GetAliasName(std::string* name) { return ReadText(kSelectorAliasName, name); }

bool WinUVCCameraExtendController::SetAliasName(const std::string& name) {
    return WriteText(kSelectorAliasName, name);
}

bool WinUVCCameraExtendController::GetExtraInfo(std::string* info) { return ReadText(kSelectorExtraInfo, info); }

bool WinUVCCameraExtendController::SetExtraInfo(const std::string& info) {
    return WriteText(kSelectorExtraInfo, info);
}

bool WinUVCCameraExtendController::SendControlCommand() {
    ExtensionUnitPayload payload{};
    // The command is this one byte, with the rest of the payload zero. No reply is read, so true
    // tells only that the write succeeded.
    payload[0] = 0x80;
    return SUCCEEDED(WriteSelector(kSelectorControlCommand, payload));
}

// Sends zeros to the selector that GetDeviceValue reads as a number.
bool WinUVCCameraExtendController::ResetDeviceValue() {
    return SUCCEEDED(WriteSelector(kSelectorDeviceValue, ExtensionUnitPayload{}));
}

// The value is the first four bytes, little-endian and signed: 2C 01 00 00 gives 300.
bool WinUVCCameraExtendController::GetDeviceValue(std::int32_t* value) {
    if (!value) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorDeviceValue, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    *value = static_cast<std::int32_t>(port::GetLe32(reply.data()));
    return true;
}

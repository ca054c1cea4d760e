// Extension-unit commands for the device: its stream resolution, audio denoise and the
// USB personality (simple class, read-only storage, photo and storage modes).
#include <cstdint>

#include "uvc_log.h"
#include "win/extension_unit_commands.h"
#include "win/uvc_camera_win.h"

namespace {

// Selector 10 values.
constexpr std::uint8_t kPhotoMode = 1, kStorageMode = 2;
// Selector 17 values.
constexpr int kUsbSimpleClass = 3, kUsbMscReadOnly = 4;

}  // namespace

bool WinUVCCameraExtendController::GetCameraResolution(int* width, int* height, std::int16_t* fps) {
    if (!width || !height || !fps) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorResolution, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    *width = static_cast<std::int32_t>(port::GetLe32(&reply[0]));
    *height = static_cast<std::int32_t>(port::GetLe32(&reply[4]));
    *fps = static_cast<std::int16_t>(port::GetLe16(&reply[8]));
    return true;
}

bool WinUVCCameraExtendController::EnableAudioDenoise(bool on) {
    return WriteByteCommand(GetKsControlInterface().get(), kSelectorAudioDenoise, on ? 1 : 0);
}

bool WinUVCCameraExtendController::GetAudioDenoise(bool* on) {
    if (!on) return false;
    return ReadByteCommand(GetKsControlInterface().get(), kSelectorAudioDenoise,
                           [on](std::uint8_t value) { *on = value != 0; });
}

bool WinUVCCameraExtendController::SwitchSimpleClass() {
    return WriteByteCommand(GetKsControlInterface().get(), kSelectorUsbClass, kUsbSimpleClass);
}

bool WinUVCCameraExtendController::SwitchMscReadOnlyClass() {
    return WriteByteCommand(GetKsControlInterface().get(), kSelectorUsbClass, kUsbMscReadOnly);
}

bool WinUVCCameraExtendController::SwitchPhotoMode(bool* was_photo) {
    if (!was_photo) return false;
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadExtensionUnit(ks.get(), kSelectorPhotoStorageMode, &reply);
    if (hr != S_OK) {
        UVC_LOG(INFO) << "get cur photo mode failed";
        return SUCCEEDED(hr);
    }
    *was_photo = reply[0] == kPhotoMode;
    if (reply[0] != kPhotoMode) {
        UVC_LOG(INFO) << "set photo mode";
        reply[0] = kPhotoMode;
        // The camera may restart before it answers, so the outcome says nothing.
        WriteExtensionUnit(ks.get(), kSelectorPhotoStorageMode, reply);
    }
    return true;
}

bool WinUVCCameraExtendController::SwitchStorageMode() {
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    // The camera restarts in storage mode and may drop off the bus before it answers.
    WriteByteCommand(ks.get(), kSelectorPhotoStorageMode, kStorageMode);
    return true;
}

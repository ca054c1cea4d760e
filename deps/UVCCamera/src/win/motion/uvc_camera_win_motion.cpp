// Extension-unit commands for the gimbal: speed, position and centre bias.
#include <cstdint>

#include "uvc_log.h"
#include "win/extension_unit_commands.h"
#include "win/uvc_camera_win.h"

// Each value is cut to its low byte, so 0x12C would go out as 0x2C, and direction goes before
// speed.
bool WinUVCCameraExtendController::SetPanTiltSpeed(PanTiltSpeed pan, PanTiltSpeed tilt) {
    ExtensionUnitPayload payload{};
    payload[0] = static_cast<std::uint8_t>(pan.direction & 0xFF);
    payload[1] = static_cast<std::uint8_t>(pan.speed & 0xFF);
    payload[2] = static_cast<std::uint8_t>(tilt.direction & 0xFF);
    payload[3] = static_cast<std::uint8_t>(tilt.speed & 0xFF);
    return SUCCEEDED(WriteSelector(kSelectorPanTiltSpeed, payload));
}

bool WinUVCCameraExtendController::GetPanTiltSpeed(int pan[2], int tilt[2]) {
    if (!pan || !tilt) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorPanTiltSpeed, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    // The caller gets speed first and direction second, the reverse of their order in the payload.
    // Each comes back as 0 to 255.
    pan[0] = reply[1];
    pan[1] = reply[0];
    tilt[0] = reply[3];
    tilt[1] = reply[2];
    return true;
}

// Pan is a signed 32-bit little-endian value at byte 0, tilt another at byte 4. The cast restores
// the sign, so FF FF FF FF reads as -1.
bool WinUVCCameraExtendController::GetPanTiltPosition(int* pan, int* tilt) {
    if (!pan || !tilt) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorPanTiltPosition, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    *pan = static_cast<std::int32_t>(port::GetLe32(&reply[0]));
    *tilt = static_cast<std::int32_t>(port::GetLe32(&reply[4]));
    return true;
}

bool WinUVCCameraExtendController::SetPanTiltPosition(int pan, int tilt) {
    ExtensionUnitPayload payload{};
    // Same layout as GetPanTiltPosition reads. The unsigned cast keeps the bit pattern, so -2 goes
    // out as FE FF FF FF.
    port::PutLe32(&payload[0], static_cast<std::uint32_t>(pan));
    port::PutLe32(&payload[4], static_cast<std::uint32_t>(tilt));
    return SUCCEEDED(WriteSelector(kSelectorPanTiltPosition, payload));
}

bool WinUVCCameraExtendController::SetCenterBias(std::int16_t first, std::int16_t second) {
    ExtensionUnitPayload payload{};
    // Two 16-bit little-endian values at bytes 0 and 2; -1 goes out as FF FF.
    port::PutLe16(&payload[0], static_cast<std::uint16_t>(first));
    port::PutLe16(&payload[2], static_cast<std::uint16_t>(second));
    return SUCCEEDED(WriteSelector(kSelectorCenterBias, payload));
}

bool WinUVCCameraExtendController::GetCenterBias(std::int16_t* first, std::int16_t* second) {
    // Both pointers are checked before the camera is asked, so a null argument costs no request.
    if (!first || !second) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorCenterBias, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    *first = static_cast<std::int16_t>(port::GetLe16(&reply[0]));
    *second = static_cast<std::int16_t>(port::GetLe16(&reply[2]));
    return true;
}

#pragma once

// The camera's standard UVC controls, in the two shapes the library uses:
//
// 1. StandardControl: range, get and set of one numbered property, the way a
//    capture stack's camera-control and picture-control interfaces offer them.
//    CaptureFilter::QueryCameraControl() and QueryVideoProcAmp() hand them out.
// 2. Raw property requests through KsControl::KsProperty on the two standard
//    property sets below, for what those interfaces do not cover: relative
//    pan/tilt speed and the power-line frequency.
//
// A backend answers both from the same controls of the device.

#include <cstdint>

#include "port/guid.h"
#include "port/status.h"

namespace port {

// Property numbers of the camera-control interface and property set.
enum CameraControlProperty : std::int32_t {
    kCameraControlPan = 0,
    kCameraControlTilt = 1,
    kCameraControlRoll = 2,
    kCameraControlZoom = 3,
    kCameraControlExposure = 4,
    kCameraControlIris = 5,
    kCameraControlFocus = 6,
    // Raw property requests only (layout KsCameraControlS2 below).
    kCameraControlPanRelative = 10,
    kCameraControlTiltRelative = 11,
};

// Property numbers of the picture-control (video processing) interface and property set.
enum VideoProcAmpProperty : std::int32_t {
    kVideoProcAmpBrightness = 0,
    kVideoProcAmpContrast = 1,
    kVideoProcAmpHue = 2,
    kVideoProcAmpSaturation = 3,
    kVideoProcAmpSharpness = 4,
    kVideoProcAmpGamma = 5,
    kVideoProcAmpColorEnable = 6,
    kVideoProcAmpWhiteBalance = 7,
    kVideoProcAmpBacklightCompensation = 8,
    kVideoProcAmpGain = 9,
    // Raw property requests only: the UVC code 0 disabled, 1 50 Hz, 2 60 Hz, 3 automatic.
    kVideoProcAmpPowerLineFrequency = 13,
};

// The camera-control ids that take the "S2" layout below.
constexpr bool IsRelativeMotionProperty(std::uint32_t id) {
    return id == static_cast<std::uint32_t>(kCameraControlPanRelative) ||
           id == static_cast<std::uint32_t>(kCameraControlTiltRelative);
}

// Control flags, both as current mode and as capabilities.
constexpr std::int32_t kControlFlagsAuto = 0x1;
constexpr std::int32_t kControlFlagsManual = 0x2;
constexpr std::int32_t kControlFlagsRelative = 0x10;

// {C6E13370-30AC-11D0-A18C-00A0C9118956}
constexpr Guid kPropSetCameraControl =
    Guid::FromFields(0xC6E13370, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56});
// {C6E13360-30AC-11D0-A18C-00A0C9118956}
constexpr Guid kPropSetVideoProcAmp =
    Guid::FromFields(0xC6E13360, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56});

// Raw request layouts on the two property sets (little-endian). Every request
// starts with the 24-byte header: set (0..15), id (16..19), request flags
// (20..23: kPropertyTypeGet or kPropertyTypeSet of port.h).
//   Absolute control (ids 0..9, 13), "S" layout, data block of at least 36 bytes:
//     0..23 copy of the header, 24 Value, 28 Flags, 32 Capabilities.
//   Relative pan/tilt (ids 10, 11), "S2" layout, data block of 40 bytes:
//     0..23 copy of the header, 24 Value1, 28 Flags (0x10), 32 Capabilities (0x10), 36 Value2.
// A get answers S_OK, fills the data block and reports its length in
// bytes_returned; a set takes Value(s) and Flags from the data block.
constexpr std::uint32_t kPropertyHeaderSize = 24;
constexpr std::uint32_t kControlValueOffset = 24;
constexpr std::uint32_t kControlFlagsOffset = 28;
constexpr std::uint32_t kControlCapabilitiesOffset = 32;
constexpr std::uint32_t kControlValue2Offset = 36;
constexpr std::uint32_t kControlRequestSize = 36;
constexpr std::uint32_t kControlRequestS2Size = 40;

// The answer for a property the device does not have.
constexpr HRESULT E_PROP_ID_UNSUPPORTED = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// One of the two standard control interfaces of a bound device. Values are in
// the device's own units; callers only rely on them lying within the range.
// Status codes: S_OK; S_FALSE for a success that carries no value;
// E_PROP_ID_UNSUPPORTED for a property the device lacks; E_INVALIDARG for a
// value outside the range or flags the property does not support;
// HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED) once the device has gone.
// Outputs are written only on S_OK.
class StandardControl {
public:
    virtual ~StandardControl() = default;
    // The range, the default value and the capability flags (which of
    // automatic and manual the property supports).
    virtual HRESULT GetRange(std::int32_t property, std::int32_t* min, std::int32_t* max, std::int32_t* step,
                             std::int32_t* default_value, std::int32_t* caps_flags) = 0;
    // The current value and mode flags (kControlFlagsAuto or kControlFlagsManual).
    virtual HRESULT Get(std::int32_t property, std::int32_t* value, std::int32_t* flags) = 0;
    // Manual flags set the value; automatic flags hand the property to the
    // camera, which then ignores value.
    virtual HRESULT Set(std::int32_t property, std::int32_t value, std::int32_t flags) = 0;
};

}  // namespace port

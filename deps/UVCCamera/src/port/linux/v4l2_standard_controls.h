#pragma once

// The standard camera and picture controls of a V4L2 device, in the shape of
// the library's control interfaces (port/standard_controls.h). Each property
// maps to a V4L2 control, and its automatic mode to the paired auto control:
//
//   pan, tilt, zoom, iris   V4L2_CID_{PAN,TILT,ZOOM,IRIS}_ABSOLUTE
//   exposure                V4L2_CID_EXPOSURE_ABSOLUTE + V4L2_CID_EXPOSURE_AUTO
//   focus                   V4L2_CID_FOCUS_ABSOLUTE + V4L2_CID_FOCUS_AUTO
//   brightness … gain       V4L2_CID_BRIGHTNESS, _CONTRAST, _HUE (+ _HUE_AUTO),
//                           _SATURATION, _SHARPNESS, _GAMMA,
//                           _BACKLIGHT_COMPENSATION, _GAIN
//   white balance           V4L2_CID_WHITE_BALANCE_TEMPERATURE + V4L2_CID_AUTO_WHITE_BALANCE
//   power-line frequency    V4L2_CID_POWER_LINE_FREQUENCY (raw requests only)
//   relative pan, tilt      V4L2_CID_PAN_SPEED, V4L2_CID_TILT_SPEED (raw requests only)
//
//   roll                    the private control the camera terminal's roll is
//                           mapped to (v4l2_roll_control.h), when it is
//
// Values stay in the device's units. Without a mapped roll control, roll is
// reported unsupported.

#include <cstdint>
#include <memory>

#include "port/linux/device_io.h"
#include "port/standard_controls.h"

namespace port {
namespace v4l2 {

enum class ControlInterface { CameraControl, VideoProcAmp };

class V4l2StandardControl : public StandardControl {
public:
    // roll_cid: the V4L2 control roll is mapped to, 0 when the camera has none.
    V4l2StandardControl(std::shared_ptr<V4l2Device> device, ControlInterface interface, std::uint32_t roll_cid = 0);

    HRESULT GetRange(std::int32_t property, std::int32_t* min, std::int32_t* max, std::int32_t* step,
                     std::int32_t* default_value, std::int32_t* caps_flags) override;
    HRESULT Get(std::int32_t property, std::int32_t* value, std::int32_t* flags) override;
    HRESULT Set(std::int32_t property, std::int32_t value, std::int32_t flags) override;

private:
    std::shared_ptr<V4l2Device> device_;
    ControlInterface interface_;
    std::uint32_t roll_cid_;
};

// A raw property request on one of the two standard property sets, in the S
// layout (absolute controls, power-line frequency) or the S2 layout (relative
// pan and tilt: Value1 the direction, -1, 0 or 1, Value2 the speed; V4L2's
// signed speed is their product). Answers like the host's driver: a size
// query or a short buffer gets HRESULT_FROM_WIN32(ERROR_MORE_DATA) and the
// size.
HRESULT StandardPropertyRequest(const V4l2Device& device, ControlInterface interface, const std::uint8_t* property,
                                std::uint32_t id, std::uint32_t flags, std::uint8_t* data, std::uint32_t data_length,
                                std::uint32_t* bytes_returned, std::uint32_t roll_cid = 0);

}  // namespace v4l2
}  // namespace port

/*
 * Carries out property reads, writes and range queries as V4L2 control ioctls and translates errno
 * values into HRESULTs. V4l2StandardControl and StandardPropertyRequest are two entrances to the
 * same helpers: FindMapping picks the controls for a property, then GetRangeOf, GetOf or SetOf
 * does the work. Relative pan and tilt bypass the mapping and go through RelativeRequest. No value
 * is cached here, so each call asks the device again, and a manual write turns the automatic mode
 * off before it sets the value.
 */
#include "port/linux/v4l2_standard_controls.h"

#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "port/bytes.h"
#include "port/port.h"
#include "uvc_log.h"

namespace port {
namespace v4l2 {
namespace {

// How the paired automatic control is read and written. None means there is no such control and
// auto_cid is not used, Switch is an on/off control, and ExposureMenu is a menu in which 0 is an
// automatic mode, so it can't be treated as a switch.
enum class AutoKind { None, Switch, ExposureMenu };

// Ties one property to its value control and, where there is one, to the control that hands the
// value over to the camera.
struct ControlMapping {
    std::int32_t property;
    std::uint32_t cid;
    std::uint32_t auto_cid;
    AutoKind auto_kind;
};

// Roll is absent because its control id is known only at run time; FindMapping builds that entry
// itself.
constexpr ControlMapping kCameraControls[] = {
    {kCameraControlPan, V4L2_CID_PAN_ABSOLUTE, 0, AutoKind::None},
    {kCameraControlTilt, V4L2_CID_TILT_ABSOLUTE, 0, AutoKind::None},
    {kCameraControlZoom, V4L2_CID_ZOOM_ABSOLUTE, 0, AutoKind::None},
    {kCameraControlExposure, V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, AutoKind::ExposureMenu},
    {kCameraControlIris, V4L2_CID_IRIS_ABSOLUTE, 0, AutoKind::None},
    {kCameraControlFocus, V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, AutoKind::Switch},
};

// The power-line frequency is left out on purpose, so FindMapping does not find it and the control
// interface reports it unsupported; StandardPropertyRequest adds it.
constexpr ControlMapping kVideoProcAmpControls[] = {
    {kVideoProcAmpBrightness, V4L2_CID_BRIGHTNESS, 0, AutoKind::None},
    {kVideoProcAmpContrast, V4L2_CID_CONTRAST, 0, AutoKind::None},
    {kVideoProcAmpHue, V4L2_CID_HUE, V4L2_CID_HUE_AUTO, AutoKind::Switch},
    {kVideoProcAmpSaturation, V4L2_CID_SATURATION, 0, AutoKind::None},
    {kVideoProcAmpSharpness, V4L2_CID_SHARPNESS, 0, AutoKind::None},
    {kVideoProcAmpGamma, V4L2_CID_GAMMA, 0, AutoKind::None},
    {kVideoProcAmpWhiteBalance, V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, AutoKind::Switch},
    {kVideoProcAmpBacklightCompensation, V4L2_CID_BACKLIGHT_COMPENSATION, 0, AutoKind::None},
    {kVideoProcAmpGain, V4L2_CID_GAIN, 0, AutoKind::None},
};

// Reached by raw requests only, as with the host's interfaces.
constexpr ControlMapping kPowerLine = {kVideoProcAmpPowerLineFrequency, V4L2_CID_POWER_LINE_FREQUENCY, 0,
                                       AutoKind::None};

// roll_cid: the V4L2 control roll is mapped to, 0 when the camera has none.
std::optional<ControlMapping> FindMapping(ControlInterface interface, std::int32_t property, std::uint32_t roll_cid) {
    // The interface is checked first because each property set has its own numbering, and a number
    // is only meaningful within its set.
    if (interface == ControlInterface::CameraControl) {
        for (const auto& m : kCameraControls) {
            if (m.property == property) return m;
        }
        if (property == kCameraControlRoll && roll_cid != 0)
            return ControlMapping{kCameraControlRoll, roll_cid, 0, AutoKind::None};
        return std::nullopt;
    }
    for (const auto& m : kVideoProcAmpControls) {
        if (m.property == property) return m;
    }
    return std::nullopt;
}

// A control the device lacks answers EINVAL; a disabled one counts as missing.
int QueryControl(const V4l2Device& device, std::uint32_t cid, v4l2_queryctrl* query) {
    *query = {};
    query->id = cid;
    const int error = device.Ioctl(VIDIOC_QUERYCTRL, query);
    // Reporting a disabled control as EINVAL lets callers handle it through the same branch as a
    // control the device never had.
    if (!error && (query->flags & V4L2_CTRL_FLAG_DISABLED)) return EINVAL;
    return error;
}

int GetControl(const V4l2Device& device, std::uint32_t cid, std::int32_t* value) {
    v4l2_control control{};
    control.id = cid;
    const int error = device.Ioctl(VIDIOC_G_CTRL, &control);
    // The output is written only on success, so a caller's initial value survives a failed read.
    if (!error) *value = control.value;
    return error;
}

int SetControl(const V4l2Device& device, std::uint32_t cid, std::int32_t value) {
    v4l2_control control{};
    control.id = cid;
    control.value = value;
    return device.Ioctl(VIDIOC_S_CTRL, &control);
}

// EINVAL from a get or a query: the device has no such control.
HRESULT ReadStatus(int error) { return error == EINVAL ? E_PROP_ID_UNSUPPORTED : StatusFromErrno(error); }

// EINVAL from a set means a missing control or a refused value; a query tells which.
HRESULT WriteStatus(const V4l2Device& device, std::uint32_t cid, int error) {
    if (error != EINVAL) return StatusFromErrno(error);
    v4l2_queryctrl query;
    // QueryControl also answers EINVAL for a disabled control, so that counts as unsupported here.
    // Any other outcome of the query blames the value and gives E_INVALIDARG.
    return QueryControl(device, cid, &query) == EINVAL ? E_PROP_ID_UNSUPPORTED : E_INVALIDARG;
}

// Reports manual or automatic from the paired control. Manual is the starting answer and stands
// when the property has no paired control or the device doesn't implement it.
HRESULT GetMode(const V4l2Device& device, const ControlMapping& m, std::int32_t* flags) {
    *flags = kControlFlagsManual;
    if (m.auto_kind == AutoKind::None) return S_OK;
    std::int32_t mode = 0;
    const int error = GetControl(device, m.auto_cid, &mode);
    if (error == EINVAL) return S_OK;  // no automatic mode on this device
    if (error) return StatusFromErrno(error);
    // The exposure menu has several automatic entries, full auto being 0 and aperture priority 3,
    // so everything except manual counts as automatic. For a switch, any nonzero value does.
    const bool automatic = m.auto_kind == AutoKind::ExposureMenu ? mode != V4L2_EXPOSURE_MANUAL : mode != 0;
    if (automatic) *flags = kControlFlagsAuto;
    return S_OK;
}

// Turns the paired automatic control on or off. The mapping must have one: with AutoKind::None the
// code would fall through to the exposure branch with an auto_cid of 0.
HRESULT SwitchAuto(const V4l2Device& device, const ControlMapping& m, bool on) {
    if (m.auto_kind == AutoKind::Switch) {
        const int error = SetControl(device, m.auto_cid, on ? 1 : 0);
        return error ? WriteStatus(device, m.auto_cid, error) : S_OK;
    }
    if (!on) {
        const int error = SetControl(device, m.auto_cid, V4L2_EXPOSURE_MANUAL);
        return error ? WriteStatus(device, m.auto_cid, error) : S_OK;
    }
    // Most UVC cameras offer aperture priority as their automatic exposure.
    int error = SetControl(device, m.auto_cid, V4L2_EXPOSURE_AUTO);
    // Only EINVAL leads to the second attempt, since it can mean that the menu entry is refused;
    // other errors, such as a lost device, are reported at once.
    if (error == EINVAL) error = SetControl(device, m.auto_cid, V4L2_EXPOSURE_APERTURE_PRIORITY);
    return error ? WriteStatus(device, m.auto_cid, error) : S_OK;
}

// Reads the limits of the value control and works out which modes it supports. The outputs are
// filled only after both queries have gone through, so a failure leaves them untouched.
HRESULT GetRangeOf(const V4l2Device& device, const ControlMapping& m, std::int32_t* min, std::int32_t* max,
                   std::int32_t* step, std::int32_t* default_value, std::int32_t* caps_flags) {
    v4l2_queryctrl query;
    int error = QueryControl(device, m.cid, &query);
    if (error) return ReadStatus(error);
    std::int32_t caps = kControlFlagsManual;
    if (m.auto_kind != AutoKind::None) {
        v4l2_queryctrl automatic;
        error = QueryControl(device, m.auto_cid, &automatic);
        // Automatic mode is advertised only if the device really has the paired control. EINVAL
        // just leaves manual alone in the flags, while any other error fails the call.
        if (!error) caps |= kControlFlagsAuto;
        else if (error != EINVAL) return StatusFromErrno(error);
    }
    *min = query.minimum;
    *max = query.maximum;
    *step = query.step;
    *default_value = query.default_value;
    *caps_flags = caps;
    return S_OK;
}

// Reads value and mode into locals first, so the caller never sees a new value paired with an old
// mode when the second read fails.
HRESULT GetOf(const V4l2Device& device, const ControlMapping& m, std::int32_t* value, std::int32_t* flags) {
    std::int32_t current = 0;
    const int error = GetControl(device, m.cid, &current);
    if (error) return ReadStatus(error);
    std::int32_t mode = kControlFlagsManual;
    const HRESULT hr = GetMode(device, m, &mode);
    if (FAILED(hr)) return hr;
    *value = current;
    *flags = mode;
    return S_OK;
}

// Applies a value in manual mode or hands the control to the camera. The automatic flag is tested
// first, so it wins when both flags are set, and value is then ignored.
HRESULT SetOf(const V4l2Device& device, const ControlMapping& m, std::int32_t value, std::int32_t flags) {
    if (flags & kControlFlagsAuto) {
        if (m.auto_kind == AutoKind::None) return E_INVALIDARG;
        return SwitchAuto(device, m, true);
    }
    // A request that names neither mode is refused before anything is sent to the device.
    if (!(flags & kControlFlagsManual)) return E_INVALIDARG;
    if (m.auto_kind != AutoKind::None) {
        // A value is refused while the camera's automatic mode owns it.
        const HRESULT hr = SwitchAuto(device, m, false);
        // A device without the automatic control has nothing to turn off, so that one failure is
        // passed over and the value is still written.
        if (FAILED(hr) && hr != E_PROP_ID_UNSUPPORTED) return hr;
    }
    const int error = SetControl(device, m.cid, value);
    return error ? WriteStatus(device, m.cid, error) : S_OK;
}

// Converts between the request's direction and speed pair and V4L2's single signed speed. On a
// set, direction -1 with speed 5 writes -5, and direction 0 writes 0 whatever the speed. On a get,
// -5 comes back as direction -1 and speed 5. The caller must have checked that data holds the
// larger S2 layout.
HRESULT RelativeRequest(const V4l2Device& device, std::uint32_t cid, std::uint32_t flags, std::uint8_t* data) {
    if (flags & kPropertyTypeSet) {
        const std::int32_t direction = GetLeInt32(data + kControlValueOffset);
        const std::int32_t speed = GetLeInt32(data + kControlValue2Offset);
        const std::int32_t signed_speed = direction == 0 ? 0 : (direction < 0 ? -speed : speed);
        const int error = SetControl(device, cid, signed_speed);
        return error ? WriteStatus(device, cid, error) : S_OK;
    }
    std::int32_t signed_speed = 0;
    const int error = GetControl(device, cid, &signed_speed);
    if (error) return ReadStatus(error);
    PutLeInt32(data + kControlValueOffset, signed_speed > 0 ? 1 : signed_speed < 0 ? -1 : 0);
    PutLeInt32(data + kControlFlagsOffset, kControlFlagsRelative);
    PutLeInt32(data + kControlCapabilitiesOffset, kControlFlagsRelative);
    PutLeInt32(data + kControlValue2Offset, signed_speed < 0 ? -signed_speed : signed_speed);
    return S_OK;
}

// Serves the S layout, with data already checked for length. A get needs both GetOf and
// GetRangeOf, because the answer carries the capability flags beside the value; the limits, step
// and default are fetched along with them but have no place in this layout.
HRESULT AbsoluteRequest(const V4l2Device& device, const ControlMapping& m, std::uint32_t flags, std::uint8_t* data) {
    if (flags & kPropertyTypeSet) {
        return SetOf(device, m, GetLeInt32(data + kControlValueOffset), GetLeInt32(data + kControlFlagsOffset));
    }
    std::int32_t value = 0, mode = 0, min, max, step, default_value, caps;
    HRESULT hr = GetOf(device, m, &value, &mode);
    // The range is queried only if the value was read, so the first failure is the one returned.
    if (SUCCEEDED(hr)) hr = GetRangeOf(device, m, &min, &max, &step, &default_value, &caps);
    if (FAILED(hr)) return hr;
    PutLeInt32(data + kControlValueOffset, value);
    PutLeInt32(data + kControlFlagsOffset, mode);
    PutLeInt32(data + kControlCapabilitiesOffset, caps);
    return S_OK;
}

}  // namespace

// Shares ownership of the device, which keeps it alive as long as this object. The pointer must
// not be null, because the methods dereference it unchecked.
V4l2StandardControl::V4l2StandardControl(std::shared_ptr<V4l2Device> device, ControlInterface interface,
                                         std::uint32_t roll_cid)
    : device_(std::move(device)), interface_(interface), roll_cid_(roll_cid) {}

HRESULT V4l2StandardControl::GetRange(std::int32_t property, std::int32_t* min, std::int32_t* max,
                                      std::int32_t* step, std::int32_t* default_value, std::int32_t* caps_flags) {
    if (!min || !max || !step || !default_value || !caps_flags) return E_POINTER;
    const auto m = FindMapping(interface_, property, roll_cid_);
    // An unmapped property, including roll with a roll_cid of 0, is answered without touching the
    // device.
    return m ? GetRangeOf(*device_, *m, min, max, step, default_value, caps_flags) : E_PROP_ID_UNSUPPORTED;
}

HRESULT V4l2StandardControl::Get(std::int32_t property, std::int32_t* value, std::int32_t* flags) {
    if (!value || !flags) return E_POINTER;
    const auto m = FindMapping(interface_, property, roll_cid_);
    return m ? GetOf(*device_, *m, value, flags) : E_PROP_ID_UNSUPPORTED;
}

HRESULT V4l2StandardControl::Set(std::int32_t property, std::int32_t value, std::int32_t flags) {
    const auto m = FindMapping(interface_, property, roll_cid_);
    return m ? SetOf(*device_, *m, value, flags) : E_PROP_ID_UNSUPPORTED;
}

// Checks run in a fixed order: property, direction, then buffer size. An unknown id therefore gets
// E_PROP_ID_UNSUPPORTED even from a size query, and data is not touched until its length is known
// to suffice.
HRESULT StandardPropertyRequest(const V4l2Device& device, ControlInterface interface, const std::uint8_t* property,
                                std::uint32_t id, std::uint32_t flags, std::uint8_t* data, std::uint32_t data_length,
                                std::uint32_t* bytes_returned, std::uint32_t roll_cid) {
    const bool relative = interface == ControlInterface::CameraControl && IsRelativeMotionProperty(id);
    std::optional<ControlMapping> m;
    if (!relative) {
        // For a relative property m stays empty, which is fine because only the absolute branch
        // below dereferences it.
        m = interface == ControlInterface::VideoProcAmp && id == static_cast<std::uint32_t>(kPowerLine.property)
                ? kPowerLine
                : FindMapping(interface, static_cast<std::int32_t>(id), roll_cid);
        if (!m) return E_PROP_ID_UNSUPPORTED;
    }
    const std::uint32_t direction = flags & (kPropertyTypeGet | kPropertyTypeSet);
    // Exactly one of get and set must be present. Both together or neither is refused, which lets
    // the helpers test the set bit alone.
    if (direction != kPropertyTypeGet && direction != kPropertyTypeSet) return E_INVALIDARG;
    const std::uint32_t size = relative ? kControlRequestS2Size : kControlRequestSize;
    if (data_length < size) {
        *bytes_returned = size;
        return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
    }
    HRESULT hr;
    if (relative) {
        const std::uint32_t cid = id == static_cast<std::uint32_t>(kCameraControlPanRelative) ? V4L2_CID_PAN_SPEED
                                                                                              : V4L2_CID_TILT_SPEED;
        hr = RelativeRequest(device, cid, flags, data);
    } else {
        hr = AbsoluteRequest(device, *m, flags, data);
    }
    // The header is copied after the helper has run and only for a successful get; a set leaves
    // both data and bytes_returned as they were.
    if (hr == S_OK && direction == kPropertyTypeGet) {
        // The answer repeats the request's header; the caller may pass one buffer for both.
        std::memmove(data, property, kPropertyHeaderSize);
        *bytes_returned = size;
    }
    return hr;
}

}  // namespace v4l2
}  // namespace port

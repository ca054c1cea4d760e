// Standard controls as the camera's UVC driver answers them.
#include "port/sim/sim_standard_controls.h"

#include <algorithm>
#include <cstring>

#include "port/bytes.h"
#include "port/port.h"
#include "port/sim/sim_motion_selectors.h"

namespace sim {
namespace {

using port::kControlFlagsAuto;
using port::kControlFlagsManual;
constexpr std::int32_t kBothModes = kControlFlagsAuto | kControlFlagsManual;

// Properties the two interfaces know; the property sets also carry others.
constexpr std::int32_t kLastCameraControlProperty = port::kCameraControlFocus;
// Process refuses ids above these limits even when the table holds them. RawRequests does not
// apply them and goes by the table alone.
constexpr std::int32_t kLastVideoProcAmpProperty = port::kVideoProcAmpGain;
constexpr std::uint32_t kShutterSelector = 29;
// A range query travels as a "basic support" property request.
constexpr std::uint32_t kPropertyTypeBasicSupport = 0x200;

std::map<std::int32_t, SimControl>& TableOf(SimStandardControls& controls, SimChannel channel) {
    return channel == SimChannel::CameraControl ? controls.camera_control : controls.video_proc_amp;
}

// Points into the family's own table, so changes through it are kept. A property without an entry
// gives null, which both callers turn into an unsupported error.
SimControl* FindControl(SimStandardControls& controls, SimChannel channel, std::int32_t property) {
    auto& table = TableOf(controls, channel);
    auto it = table.find(property);
    return it == table.end() ? nullptr : &it->second;
}

// Pan, tilt, zoom and roll read and write the gimbal's motion model.
void BeforeControl(SimCamera& camera, SimChannel channel) {
    // Both request paths call this before they look at a control, so a read is answered after
    // SimUpdateMotion has run.
    if (channel == SimChannel::CameraControl) SimUpdateMotion(camera);
}

// An absolute pan or tilt is where the gimbal goes; until it is there the
// control reads where it is.
void AfterControlSet(SimCamera& camera, SimChannel channel, std::int32_t property, SimControl& control) {
    // A switch to automatic mode brings no target from the host, so nothing is moved for it.
    if (channel != SimChannel::CameraControl || !(control.flags & kControlFlagsManual)) return;
    const SimMotionState& motion = camera.family<SimMotionState>();
    // The target is saved first because the control's value is overwritten with the present
    // position. With the gimbal at 0, setting pan to 36000 leaves the control reading 0 and passes
    // 36000 to SimMoveTo, with no value for tilt.
    const std::int32_t target = control.value;
    switch (property) {
    case port::kCameraControlPan:
        control.value = motion.pan;
        SimMoveTo(camera, target, std::nullopt);
        break;
    case port::kCameraControlTilt:
        control.value = motion.tilt;
        SimMoveTo(camera, std::nullopt, target);
        break;
    // Zoom and roll, unlike pan and tilt, keep the requested value in the control at once.
    case port::kCameraControlZoom: SimSetZoom(camera, control.value); break;
    case port::kCameraControlRoll: SimSetRoll(camera, control.value); break;
    default: break;
    }
}

// Relative pan or tilt: the sign of the first value is the direction, the second the speed.
void ApplyRelative(SimCamera& camera, bool pan_axis, const SimRelativeMotion& motion) {
    // A positive value gives direction 255, a negative one 1, and zero gives 0. The speed is
    // clamped before the narrowing cast, so 300 becomes 255 and -5 becomes 0 instead of wrapping.
    const std::uint8_t direction = motion.value1 > 0 ? 255 : motion.value1 < 0 ? 1 : 0;
    SimSetAxisSpeed(camera, pan_axis, direction, static_cast<std::uint8_t>(std::clamp(motion.value2, 0, 255)));
}

// Automatic mode hands the value to the camera; manual mode takes a value in range.
HRESULT ApplySet(SimControl& control, std::int32_t value, std::int32_t flags) {
    // The automatic flag wins when both are set, and the host's value is then ignored, even one
    // out of range.
    if (flags & kControlFlagsAuto) {
        if (!(control.caps & kControlFlagsAuto)) return E_INVALIDARG;
        control.flags = kControlFlagsAuto;
        control.value = control.auto_value;
        return S_OK;
    }
    // A request with neither flag also ends here. All checks come before the assignments, so a
    // refused write leaves the control as it was.
    if (!(flags & kControlFlagsManual) || !(control.caps & kControlFlagsManual)) return E_INVALIDARG;
    // Both limits are allowed: with the exposure range, -13 is accepted and -14 is refused.
    if (value < control.min || value > control.max) return E_INVALIDARG;
    control.flags = kControlFlagsManual;
    control.value = value;
    return S_OK;
}

// Packs the values in order, 4 bytes each, little endian. GetRange and Get read them back at the
// same offsets, so the order in their answers must match the order of their reads.
std::vector<std::uint8_t> Int32s(std::initializer_list<std::int32_t> values) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    std::size_t at = 0;
    for (std::int32_t v : values) {
        port::PutLeInt32(&bytes[at], v);
        at += 4;
    }
    return bytes;
}

// The typed interface to one channel of a camera. Each call is wrapped in a request and goes
// through the camera's ProcessRequest, and the answer travels back as bytes in that request rather
// than straight into the caller's variables.
class SimStandardControlInterface : public port::StandardControl {
public:
    SimStandardControlInterface(std::shared_ptr<SimCamera> camera, std::uint64_t generation, SimChannel channel)
        : camera_(std::move(camera)), generation_(generation), channel_(channel) {}

    HRESULT GetRange(std::int32_t property, std::int32_t* min, std::int32_t* max, std::int32_t* step,
                     std::int32_t* default_value, std::int32_t* caps_flags) override {
        if (!min || !max || !step || !default_value || !caps_flags) return E_POINTER;
        SimRequest request = Request(SimOp::Range, kPropertyTypeBasicSupport, property);
        // The answer has five values, 20 bytes, in the order they are unpacked below.
        const HRESULT hr = Process(&request, [](SimControl& c, SimRequest& r) {
            r.data = Int32s({c.min, c.max, c.step, c.default_value, c.caps});
            return S_OK;
        });
        // The outputs are written only after a success with a full answer, so the caller's
        // variables stay untouched on an error or a short reply.
        if (hr == S_OK && request.data.size() == 20) {
            *min = port::GetLeInt32(&request.data[0]);
            *max = port::GetLeInt32(&request.data[4]);
            *step = port::GetLeInt32(&request.data[8]);
            *default_value = port::GetLeInt32(&request.data[12]);
            *caps_flags = port::GetLeInt32(&request.data[16]);
        }
        return hr;
    }

    HRESULT Get(std::int32_t property, std::int32_t* value, std::int32_t* flags) override {
        if (!value || !flags) return E_POINTER;
        SimRequest request = Request(SimOp::Get, port::kPropertyTypeGet, property);
        const HRESULT hr = Process(&request, [](SimControl& c, SimRequest& r) {
            r.data = Int32s({c.value, c.flags});
            return S_OK;
        });
        // As with the range, both outputs are set together or not at all: value in the first 4
        // bytes, flags in the next 4.
        if (hr == S_OK && request.data.size() == 8) {
            *value = port::GetLeInt32(&request.data[0]);
            *flags = port::GetLeInt32(&request.data[4]);
        }
        return hr;
    }

    HRESULT Set(std::int32_t property, std::int32_t value, std::int32_t flags) override {
        SimRequest request = Request(SimOp::Set, port::kPropertyTypeSet, property);
        // The request carries the payload as bytes, while the handler below works with the
        // captured value and flags.
        request.data = Int32s({value, flags});
        SimCamera& camera = *camera_;
        const SimChannel channel = channel_;
        return Process(&request, [&camera, channel, property, value, flags](SimControl& c, SimRequest&) {
            const HRESULT hr = ApplySet(c, value, flags);
            // Motion starts only once the value has passed ApplySet, so a refused value never
            // reaches the gimbal.
            if (hr == S_OK) AfterControlSet(camera, channel, property, c);
            return hr;
        });
    }

private:
    SimRequest Request(SimOp op, std::uint32_t flags, std::int32_t property) const {
        SimRequest request;
        request.channel = channel_;
        request.op = op;
        request.set = channel_ == SimChannel::CameraControl ? port::kPropSetCameraControl : port::kPropSetVideoProcAmp;
        request.id = static_cast<std::uint32_t>(property);
        request.flags = flags;
        // Five 32-bit values for a range, two for a get or set.
        request.length = op == SimOp::Range ? 20 : 8;
        return request;
    }

    // Shared path of the three calls. The lookup and the answer both run inside the handler given
    // to ProcessRequest, so the control is found and used within the same request.
    template <class Answer>
    HRESULT Process(SimRequest* request, Answer answer) {
        SimCamera& camera = *camera_;
        const SimChannel channel = channel_;
        const std::int32_t last =
            channel == SimChannel::CameraControl ? kLastCameraControlProperty : kLastVideoProcAmpProperty;
        return camera.ProcessRequest(generation_, request, [&](SimRequest& r) -> HRESULT {
            BeforeControl(camera, channel);
            const auto property = static_cast<std::int32_t>(r.id);
            // An id that turns negative in the signed cast passes the limit but has no table
            // entry, so it too ends as unsupported.
            SimControl* control = property <= last ? FindControl(camera.family<SimStandardControls>(), channel, property)
                                                   : nullptr;
            if (!control) return port::E_PROP_ID_UNSUPPORTED;
            const HRESULT hr = answer(*control, r);
            // A set returns no data to the host, so it reports 0 even though the request holds 8
            // bytes.
            r.bytes_returned = static_cast<std::uint32_t>(r.op == SimOp::Set ? 0 : r.data.size());
            return hr;
        });
    }

    // Shared ownership keeps the camera alive as long as a host holds this interface.
    std::shared_ptr<SimCamera> camera_;
    // Fixed at creation and handed to ProcessRequest with every call.
    std::uint64_t generation_;
    SimChannel channel_;
};

// Raw requests on a standard property set: the "S" layout for absolute
// controls, "S2" for relative pan and tilt.
SimPropertySetHandler RawRequests(SimChannel channel) {
    // Exactly one of motion and control is set for a known property: relative pan and tilt have
    // their own storage outside the tables, and everything else comes from the channel's table.
    return [channel](SimCamera& camera, const SimPropertyCall& call, std::uint32_t* bytes_returned) -> HRESULT {
        const SimRequest& request = call.request;
        BeforeControl(camera, channel);
        auto& controls = camera.family<SimStandardControls>();
        const bool relative = channel == SimChannel::CameraControl && port::IsRelativeMotionProperty(request.id);
        SimRelativeMotion* motion =
            relative ? (request.id == port::kCameraControlPanRelative ? &controls.pan_relative : &controls.tilt_relative)
                     : nullptr;
        SimControl* control = relative ? nullptr : FindControl(controls, channel, static_cast<std::int32_t>(request.id));
        if (!motion && !control) return port::E_PROP_ID_UNSUPPORTED;
        const std::uint32_t size = relative ? port::kControlRequestS2Size : port::kControlRequestSize;
        // A size query and a short buffer get the same answer, the needed size with
        // ERROR_MORE_DATA. Returning here also guards the fixed offsets read and written below.
        if (request.op == SimOp::SizeQuery || call.data_length < size) {
            *bytes_returned = size;
            return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
        }
        std::uint8_t* data = call.data;
        if (request.op == SimOp::Set) {
            // Relative motion has no range or mode to check. Both values are stored as sent, so a
            // later get returns them, while the clamping in ApplyRelative affects just the speed
            // passed on.
            if (motion) {
                motion->value1 = port::GetLeInt32(data + port::kControlValueOffset);
                motion->value2 = port::GetLeInt32(data + port::kControlValue2Offset);
                ApplyRelative(camera, request.id == port::kCameraControlPanRelative, *motion);
                return S_OK;
            }
            // Uses the same two steps as the typed interface, so both ways of setting a control
            // obey the same rules and start the same motion.
            const HRESULT hr = ApplySet(*control, port::GetLeInt32(data + port::kControlValueOffset),
                                        port::GetLeInt32(data + port::kControlFlagsOffset));
            if (hr == S_OK) AfterControlSet(camera, channel, static_cast<std::int32_t>(request.id), *control);
            return hr;
        }
        // The reply begins with the header of the request, followed by value, flags and
        // capabilities at their own offsets. Relative properties report the relative flag as both
        // mode and capability, and add their second value.
        std::memcpy(data, request.property.data(), port::kPropertyHeaderSize);
        const std::int32_t flags = motion ? port::kControlFlagsRelative : control->flags;
        const std::int32_t caps = motion ? port::kControlFlagsRelative : control->caps;
        port::PutLeInt32(data + port::kControlValueOffset, motion ? motion->value1 : control->value);
        port::PutLeInt32(data + port::kControlFlagsOffset, flags);
        port::PutLeInt32(data + port::kControlCapabilitiesOffset, caps);
        if (motion) port::PutLeInt32(data + port::kControlValue2Offset, motion->value2);
        *bytes_returned = size;
        return S_OK;
    };
}

// Builds a control in its starting state. One that can run automatically starts that way and shows
// auto_value, not its default: exposure has default -6 but first reads -5.
SimControl Control(std::int32_t min, std::int32_t max, std::int32_t step, std::int32_t default_value,
                   std::int32_t caps, std::int32_t auto_value = 0) {
    SimControl control;
    control.min = min;
    control.max = max;
    control.step = step;
    control.default_value = default_value;
    control.caps = caps;
    control.value = default_value;
    control.flags = (caps & kControlFlagsAuto) ? kControlFlagsAuto : kControlFlagsManual;
    control.auto_value = auto_value;
    if (control.flags == kControlFlagsAuto) control.value = auto_value;
    return control;
}

}  // namespace

SimStandardControls::SimStandardControls() {
    // Pan and tilt in arc seconds, roll in degrees, zoom 1x to 4x in hundredths,
    // exposure as a power of two of seconds.
    camera_control[port::kCameraControlPan] = Control(-468000, 468000, 3600, 0, kControlFlagsManual);
    // In degrees, tilt covers 324000 / 3600 = 90 to each side, and pan above covers 130, both in
    // steps of one degree.
    camera_control[port::kCameraControlTilt] = Control(-324000, 324000, 3600, 0, kControlFlagsManual);
    camera_control[port::kCameraControlRoll] = Control(-180, 180, 1, 0, kControlFlagsManual);
    camera_control[port::kCameraControlZoom] = Control(100, 400, 1, 100, kControlFlagsManual);
    // As powers of two, the default -6 is 1/64 s and the automatic value -5 is 1/32 s.
    camera_control[port::kCameraControlExposure] = Control(-13, -1, 1, -6, kBothModes, -5);
    camera_control[port::kCameraControlIris] = Control(0, 10, 1, 0, kBothModes, 0);
    camera_control[port::kCameraControlFocus] = Control(0, 1023, 1, 0, kBothModes, 350);
    video_proc_amp[port::kVideoProcAmpBrightness] = Control(-64, 64, 1, 0, kControlFlagsManual);
    video_proc_amp[port::kVideoProcAmpContrast] = Control(0, 100, 1, 50, kControlFlagsManual);
    video_proc_amp[port::kVideoProcAmpSaturation] = Control(0, 100, 1, 50, kControlFlagsManual);
    video_proc_amp[port::kVideoProcAmpSharpness] = Control(0, 100, 1, 50, kControlFlagsManual);
    // Starts in automatic mode, so it first reads 5000; the default of 4600 appears in the range
    // answer.
    video_proc_amp[port::kVideoProcAmpWhiteBalance] = Control(2800, 6500, 10, 4600, kBothModes, 5000);
    video_proc_amp[port::kVideoProcAmpPowerLineFrequency] = Control(0, 3, 1, 1, kControlFlagsManual);
}

// Connects raw property requests on both channels to the tables that the typed interface also
// uses, so a value set one way is read back the other.
void InstallStandardControls(SimCamera& camera) {
    camera.RegisterPropertySet(port::kPropSetCameraControl, SimChannel::CameraControl,
                               RawRequests(SimChannel::CameraControl));
    camera.RegisterPropertySet(port::kPropSetVideoProcAmp, SimChannel::VideoProcAmp,
                               RawRequests(SimChannel::VideoProcAmp));
    camera.RegisterSelector(kShutterSelector,
                            {2,
                             [](SimCamera& c) {
                                 std::vector<std::uint8_t> bytes(2);
                                 port::PutLe16(bytes.data(), c.family<SimStandardControls>().shutter);
                                 return bytes;
                             },
                             [](SimCamera& c, const std::vector<std::uint8_t>& bytes) {
                                 // Two bytes are needed for the 16-bit value; a shorter write is
                                 // refused before the shutter changes.
                                 if (bytes.size() < 2) return E_INVALIDARG;
                                 c.family<SimStandardControls>().shutter = port::GetLe16(bytes.data());
                                 return S_OK;
                             }});
}

std::shared_ptr<port::StandardControl> CreateSimStandardControl(const std::shared_ptr<SimCamera>& camera,
                                                                std::uint64_t generation, SimChannel channel) {
    bool offered = false;
    // The flag is copied out inside WithFamily, and the interface is created after that call has
    // ended. A channel the camera does not offer gives the caller null.
    camera->WithFamily<SimStandardControls>([&](SimStandardControls& controls) {
        offered = channel == SimChannel::CameraControl ? controls.camera_control_offered
                                                       : controls.video_proc_amp_offered;
    });
    if (!offered) return nullptr;
    return std::make_shared<SimStandardControlInterface>(camera, generation, channel);
}

}  // namespace sim

// Standard controls of the camera: the camera-control and picture-control
// interfaces, raw requests for relative pan/tilt and the power-line frequency,
// the capture formats, and the shutter speed on the extension unit.
#include <algorithm>
#include <array>

#include "port/bytes.h"
#include "uvc_log.h"
#include "win/uvc_camera_win.h"

namespace {

using port::kControlFlagsAuto;
using port::kControlFlagsManual;

// Shutter speeds the camera offers, as denominators of a second.
constexpr std::array<std::int32_t, 25> kShutterList = {8000, 6400, 5000, 4000, 3200, 2500, 2000, 1600, 1250,
                                                       1000, 800,  640,  500,  400,  320,  240,  200,  160,
                                                       120,  100,  80,   60,   50,   40,   30};

// The four bytes are taken as a signed number, so FF FF FF FF reads as -1. The caller must make
// sure four bytes are there.
std::int32_t Int32At(const std::uint8_t* p) { return static_cast<std::int32_t>(port::GetLe32(p)); }

// The cast to unsigned keeps the bit pattern: -1 is stored as FF FF FF FF, and Int32At gets -1
// back.
void PutInt32(std::uint8_t* p, std::int32_t value) { port::PutLe32(p, static_cast<std::uint32_t>(value)); }

// Lays the set identifier at offset 0, the id at 16 and the flags at 20, so `block` must have room
// for at least 24 bytes. Bytes beyond that are left alone, which is why callers pass zeroed
// arrays.
void PutHeader(std::uint8_t* block, const port::Guid& set, std::uint32_t id, std::uint32_t flags) {
    std::copy(set.bytes.begin(), set.bytes.end(), block);
    port::PutLe32(block + 16, id);
    port::PutLe32(block + 20, flags);
}

// Relative pan or tilt: the header, and a separate block that repeats it and
// carries Value1 and Value2. A get answers into both values on S_OK.
HRESULT RelativeMotionRequest(port::KsControl* ks, std::uint32_t id, std::uint32_t flags, std::int32_t* value1,
                              std::int32_t* value2) {
    std::array<std::uint8_t, port::kPropertyHeaderSize> header{};
    PutHeader(header.data(), port::kPropSetCameraControl, id, flags);
    std::array<std::uint8_t, port::kControlRequestS2Size> data{};
    std::copy(header.begin(), header.end(), data.begin());
    // The incoming values are written for a get as well as for a set, so callers must pass
    // initialized integers in both directions.
    PutInt32(&data[port::kControlValueOffset], *value1);
    PutInt32(&data[port::kControlFlagsOffset], port::kControlFlagsRelative);
    PutInt32(&data[port::kControlCapabilitiesOffset], port::kControlFlagsRelative);
    PutInt32(&data[port::kControlValue2Offset], *value2);
    std::uint32_t returned = 0;
    const HRESULT hr = ks->KsProperty(header.data(), static_cast<std::uint32_t>(header.size()), data.data(),
                                      static_cast<std::uint32_t>(data.size()), &returned);
    // Any status other than S_OK, even a success code, leaves the caller's values as they were.
    // The status itself is handed back for the caller to judge.
    if (hr == S_OK && (flags & port::kPropertyTypeGet)) {
        *value1 = Int32At(&data[port::kControlValueOffset]);
        *value2 = Int32At(&data[port::kControlValue2Offset]);
    }
    return hr;
}

// The power-line frequency: one 40-byte block serves as header and data.
HRESULT PowerLineRequest(port::KsControl* ks, std::uint32_t flags, std::int32_t* code) {
    std::array<std::uint8_t, port::kControlRequestS2Size> block{};
    PutHeader(block.data(), port::kPropSetVideoProcAmp, port::kVideoProcAmpPowerLineFrequency, flags);
    PutInt32(&block[port::kControlValueOffset], *code);
    PutInt32(&block[port::kControlFlagsOffset], kControlFlagsManual);
    PutInt32(&block[port::kControlCapabilitiesOffset], kControlFlagsManual);
    std::uint32_t returned = 0;
    const auto size = static_cast<std::uint32_t>(block.size());
    // The same buffer is passed as request and as data, so the answer to a get overwrites the
    // request and is picked up at the offset where the value was sent.
    const HRESULT hr = ks->KsProperty(block.data(), size, block.data(), size, &returned);
    if (hr == S_OK && (flags & port::kPropertyTypeGet)) *code = Int32At(&block[port::kControlValueOffset]);
    return hr;
}

// Automatic hands the property to the camera; manual keeps the value the
// camera holds now. The status of the set.
HRESULT SwitchMode(port::StandardControl* control, std::int32_t property, bool automatic, const char* auto_failure,
                   const char* manual_failure) {
    if (automatic) {
        // The value sent along with the automatic flag is 0; the present setting is not read in
        // this direction.
        const HRESULT hr = control->Set(property, 0, kControlFlagsAuto);
        if (hr != S_OK) UVC_LOG(ERROR) << auto_failure;
        return hr;
    }
    std::int32_t value = 0;
    std::int32_t flags = 0;
    // Set takes value and mode together, so the present value has to be read first. Without this,
    // switching to manual would also move the control: a focus of 120 goes back as 120 with the
    // manual flag.
    control->Get(property, &value, &flags);  // nothing read leaves 0
    const HRESULT hr = control->Set(property, value, kControlFlagsManual);
    if (hr != S_OK) UVC_LOG(ERROR) << manual_failure;
    return hr;
}

// Adds the format at one frame interval unless it is listed already. An
// interval of 0 (or less) has no frame rate and adds nothing.
void AddFormat(std::vector<UVCVideoFormat>* formats, std::int32_t width, std::int32_t height,
               std::int64_t interval) {
    // Also guards the division below against a zero interval.
    if (interval <= 0) return;
    UVCVideoFormat format;
    format.width = width;
    format.height = height;
    // The rate is cut to a whole number, not rounded. With 10,000,000 units per second, an
    // interval of 333333 gives 30.00003 and is stored as 30, while 333667 gives 29.97 and is
    // stored as 29.
    format.fps = static_cast<std::int32_t>(static_cast<double>(port::kIntervalUnitsPerSecond) / interval);
    // The comparison uses the truncated rate, so two slightly different intervals that end up at
    // the same whole rate count as one format. The list keeps the order in which formats were
    // first seen.
    const bool listed = std::any_of(formats->begin(), formats->end(), [&](const UVCVideoFormat& f) {
        return f.width == format.width && f.height == format.height && f.fps == format.fps;
    });
    if (!listed) formats->push_back(format);
}

// Accepts an output pin of the capture category that offers at least one video type. A query that
// fails counts as a no, so an unreadable pin is passed over and does not end the enumeration in
// GetMediaFormats.
bool IsVideoCapturePin(port::Pin& pin) {
    // Starts as Input so that a query which succeeds without writing a direction is still
    // rejected.
    port::PinDirection direction = port::PinDirection::Input;
    port::Guid category;
    std::vector<port::MediaType> types;
    if (FAILED(pin.QueryDirection(&direction)) || direction != port::PinDirection::Output) return false;
    if (FAILED(pin.GetPinCategory(&category)) || category != port::kPinCategoryCapture) return false;
    if (FAILED(pin.EnumMediaTypes(&types))) return false;
    return std::any_of(types.begin(), types.end(),
                       [](const port::MediaType& type) { return type.major_type == port::kMediaTypeVideo; });
}

// Each capability's slowest and fastest rate. False when the pin's
// configuration or one of its capabilities could not be read.
bool AddPinFormats(port::Pin& pin, std::vector<UVCVideoFormat>* formats) {
    auto config = pin.QueryStreamConfig();
    int count = 0;
    int record_size = 0;
    if (!config || FAILED(config->GetNumberOfCapabilities(&count, &record_size))) return false;
    for (int i = 0; i < count; ++i) {
        port::StreamCapability capability;
        if (FAILED(config->GetStreamCaps(i, &capability))) return false;
        // Where the bitmap header begins inside the format block depends on the format type, so it
        // is settled before any size is read.
        std::size_t header = 0;
        if (capability.type.format_type == port::kFormatVideoInfo) {
            header = port::kVideoInfoBitmapHeaderOffset;
        } else if (capability.type.format_type == port::kFormatVideoInfo2) {
            header = port::kVideoInfo2BitmapHeaderOffset;
        } else {
            // A format type with another layout is skipped; it does not make the pin count as
            // unreadable.
            continue;
        }
        const auto& block = capability.type.format;
        // Width sits 4 bytes and height 8 bytes into the bitmap header, each 4 bytes long, so 12
        // bytes of it are needed. For a header starting at 48 the block must hold at least 60
        // bytes.
        if (block.size() < header + 12) continue;  // too short to hold width and height
        const std::int32_t width = Int32At(&block[header + 4]);
        const std::int32_t height = Int32At(&block[header + 8]);
        // The longest interval is the slowest rate, so that one is added first: intervals of
        // 2000000 and 333333 give 5 and then 30, again with 10,000,000 units per second. If both
        // give the same rate, AddFormat keeps one entry.
        AddFormat(formats, width, height, capability.caps.max_frame_interval);
        AddFormat(formats, width, height, capability.caps.min_frame_interval);
    }
    return true;
}

}  // namespace

// The interface is asked for on each call and not kept here, so it follows whatever filter_ holds
// at that moment. The result may be null, and callers test it before use.
std::shared_ptr<port::StandardControl> WinUVCCameraController::CameraControl() {
    auto filter = filter_.Filter();
    return filter ? filter->QueryCameraControl() : nullptr;
}

// Works as CameraControl does, for the picture properties; callers must test for null here too.
std::shared_ptr<port::StandardControl> WinUVCCameraController::VideoProcAmp() {
    auto filter = filter_.Filter();
    return filter ? filter->QueryVideoProcAmp() : nullptr;
}

bool WinUVCCameraController::GetCameraControlRange(std::int32_t property, CameraControlInfo* info) {
    auto control = CameraControl();
    if (!control || !info) return false;
    // The copy starts from the caller's record because GetRange does not supply the current value;
    // that field has to survive the write-back below.
    CameraControlInfo range = *info;
    const HRESULT hr = control->GetRange(property, &range.min, &range.max, &range.step, &range.default_value,
                                         &range.flags);
    // Only S_OK publishes the range. Another success code still returns true, with the caller's
    // record unchanged.
    if (hr == S_OK) *info = range;
    return SUCCEEDED(hr);
}

bool WinUVCCameraController::GetCameraControlValue(std::int32_t property, std::int32_t* value) {
    auto control = CameraControl();
    if (!control || !value) return false;
    std::int32_t read = 0;
    std::int32_t flags = 0;
    const HRESULT hr = control->Get(property, &read, &flags);
    // As with the range, a success other than S_OK returns true and leaves *value alone, so
    // callers should initialize it.
    if (hr == S_OK) *value = read;
    return SUCCEEDED(hr);
}

// The value is not compared with the control's range here; the status of Set alone decides the
// result.
bool WinUVCCameraController::SetCameraControlValue(std::int32_t property, std::int32_t value, std::int32_t flags) {
    auto control = CameraControl();
    return control && SUCCEEDED(control->Set(property, value, flags));
}

bool WinUVCCameraController::GetVideoProcAmpInfo(std::int32_t property, CameraControlInfo* info) {
    auto control = VideoProcAmp();
    if (!control || !info) return false;
    // Filled in a copy: a failed read leaves the caller's record as it was.
    CameraControlInfo read = *info;
    // The flags filled in here belong to the range. They are replaced further down by the flags of
    // the current setting when that read gives S_OK.
    HRESULT hr = control->GetRange(property, &read.min, &read.max, &read.step, &read.default_value, &read.flags);
    if (hr != S_OK) return SUCCEEDED(hr);  // a success without a range fills nothing
    // A second copy takes the answer of Get, so whatever the call leaves in it reaches the result
    // only after S_OK.
    CameraControlInfo current = read;
    hr = control->Get(property, &current.value, &current.flags);
    // Failing here also drops the range that was already read: the caller gets both parts or
    // neither.
    if (FAILED(hr)) return false;
    if (hr == S_OK) {
        read.value = current.value;
        read.flags = current.flags;
    }
    *info = read;
    return true;
}

bool WinUVCCameraController::SetVideoProcAmpValue(std::int32_t property, std::int32_t value, std::int32_t flags) {
    auto control = VideoProcAmp();
    return control && SUCCEEDED(control->Set(property, value, flags));
}

bool WinUVCCameraController::GetCameraControlInfo(std::int32_t property, CameraControlInfo* info) {
    if (!info) return false;
    // Filled in a copy: a failed read leaves the caller's record as it was.
    CameraControlInfo read = *info;
    // The second read starts only if the range succeeded. The flags in the result come from the
    // range, since GetCameraControlValue discards the ones it reads; GetVideoProcAmpInfo prefers
    // those of the current setting.
    if (!GetCameraControlRange(property, &read) || !GetCameraControlValue(property, &read.value)) return false;
    *info = read;
    return true;
}

// Hands back the raw status instead of a bool, because GetAutoFocus and GetAutoExposure treat S_OK
// and other success codes differently. `flags` is not checked for null here; both callers pass a
// local variable.
HRESULT WinUVCCameraController::GetCameraControlFlags(std::int32_t property, std::int32_t* flags) {
    auto control = CameraControl();
    if (!control) return E_NOINTERFACE;
    std::int32_t value = 0;
    return control->Get(property, &value, flags);
}

// T decides how the low 16 bits are understood: a stored 65526 comes out as 65526 for uint16_t and
// as -10 for int16_t. The body lives in this source file, so using it from another one would need
// an explicit instantiation here.
template <class T>
bool WinUVCCameraController::GetVideoProcAmpValue(std::int32_t property, T* value) {
    auto control = VideoProcAmp();
    if (!control || !value) return false;
    std::int32_t read = 0;
    std::int32_t flags = 0;
    const HRESULT hr = control->Get(property, &read, &flags);
    if (FAILED(hr)) return false;
    // A success that carries no value reads as 0.
    *value = hr == S_OK ? static_cast<T>(read) : T(0);
    return true;
}

bool WinUVCCameraController::GetMediaFormats(std::vector<UVCVideoFormat>* formats) {
    if (!formats) return false;
    auto filter = filter_.Filter();
    if (!filter) return false;
    std::vector<std::shared_ptr<port::Pin>> pins;
    if (FAILED(filter->EnumPins(&pins))) return false;
    // Cleared only after the pins were enumerated, so an earlier failure leaves the caller's list
    // as it was.
    formats->clear();
    for (const auto& pin : pins) {
        // The first capture pin read to its end is the only one listed.
        if (pin && IsVideoCapturePin(*pin) && AddPinFormats(*pin, formats)) break;
    }
    // Finding no usable capture pin is not a failure: the result is true and the list may be
    // empty.
    return true;
}

bool WinUVCCameraController::SetPanTiltSpeed(ValuePair pan, ValuePair tilt) {
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    // Pan goes first, and tilt is sent only after pan returned S_OK. If tilt then fails, the
    // result is false although the pan request has already been accepted.
    HRESULT hr = RelativeMotionRequest(ks.get(), port::kCameraControlPanRelative, port::kPropertyTypeSet, &pan.first,
                                       &pan.second);
    if (hr == S_OK) {
        hr = RelativeMotionRequest(ks.get(), port::kCameraControlTiltRelative, port::kPropertyTypeSet, &tilt.first,
                                   &tilt.second);
    }
    return hr == S_OK;
}

bool WinUVCCameraController::GetPanTiltSpeed(ValuePair* pan, ValuePair* tilt) {
    if (!pan || !tilt) return false;
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    ValuePair read;
    HRESULT hr = RelativeMotionRequest(ks.get(), port::kCameraControlPanRelative, port::kPropertyTypeGet, &read.first,
                                       &read.second);
    if (hr != S_OK) return false;
    *pan = read;
    // Reset because the request also sends the incoming values; otherwise the pan answer would
    // travel in the tilt query.
    read = {};
    hr = RelativeMotionRequest(ks.get(), port::kCameraControlTiltRelative, port::kPropertyTypeGet, &read.first,
                               &read.second);
    // By now *pan holds the new reading, so after a failure at this point only *tilt is unchanged.
    if (hr != S_OK) return false;
    *tilt = read;
    return true;
}

bool WinUVCCameraController::GetPanTiltInfo(CameraControlInfo* pan, CameraControlInfo* tilt) {
    if (!pan || !tilt) return false;
    // Both axes are read before the results are combined, so a failure on pan does not keep tilt
    // from being filled. Joining the calls with && would skip the second.
    const bool pan_read = GetCameraControlInfo(port::kCameraControlPan, pan);
    const bool tilt_read = GetCameraControlInfo(port::kCameraControlTilt, tilt);
    return pan_read && tilt_read;
}

bool WinUVCCameraController::SetPanTiltPosition(std::int32_t pan, std::int32_t tilt) {
    // As in GetPanTiltInfo, the separate statements make sure tilt is attempted even when pan
    // fails.
    const bool pan_set = SetCameraControlValue(port::kCameraControlPan, pan, kControlFlagsManual);
    const bool tilt_set = SetCameraControlValue(port::kCameraControlTilt, tilt, kControlFlagsManual);
    return pan_set && tilt_set;
}

bool WinUVCCameraController::SetPowerLineFrequency(std::int32_t code) {
    auto ks = GetKsControlInterface();
    // Requires exactly S_OK; other success codes count as failure here, unlike in the setters
    // built on SetCameraControlValue.
    return ks && PowerLineRequest(ks.get(), port::kPropertyTypeSet, &code) == S_OK;
}

bool WinUVCCameraController::GetPowerLineFrequency(std::int32_t* code) {
    if (!code) return false;
    auto ks = GetKsControlInterface();
    // Zero is what the get request carries in its value field. The answer also lands here, and the
    // caller's variable is written only after S_OK.
    std::int32_t read = 0;
    if (!ks || PowerLineRequest(ks.get(), port::kPropertyTypeGet, &read) != S_OK) return false;
    *code = read;
    return true;
}

bool WinUVCCameraController::GetZoomInfo(CameraControlInfo* info) {
    return GetCameraControlInfo(port::kCameraControlZoom, info);
}

bool WinUVCCameraController::GetZoom(std::int32_t* value) {
    return GetCameraControlValue(port::kCameraControlZoom, value);
}

// No clamping takes place; the limits are available from GetZoomInfo.
bool WinUVCCameraController::SetZoom(std::int32_t value) {
    return SetCameraControlValue(port::kCameraControlZoom, value, kControlFlagsManual);
}

bool WinUVCCameraController::GetFocusInfo(CameraControlInfo* info) {
    return GetCameraControlInfo(port::kCameraControlFocus, info);
}

bool WinUVCCameraController::GetFocus(std::int32_t* value) {
    return GetCameraControlValue(port::kCameraControlFocus, value);
}

// The manual flag goes along with the value, so this also asks the camera to leave auto focus.
bool WinUVCCameraController::SetFocus(std::int32_t value) {
    return SetCameraControlValue(port::kCameraControlFocus, value, kControlFlagsManual);
}

bool WinUVCCameraController::GetAutoFocus(bool* on) {
    if (!on) return false;
    std::int32_t flags = 0;
    const HRESULT hr = GetCameraControlFlags(port::kCameraControlFocus, &flags);
    // Tests the one bit, so other flags set beside it do not matter. A success other than S_OK
    // returns true without touching *on.
    if (hr == S_OK) *on = (flags & kControlFlagsAuto) != 0;
    return SUCCEEDED(hr);
}

bool WinUVCCameraController::EnableAutoFocus(bool on) {
    // The shared pointer is held for the whole call, which keeps the interface alive while
    // SwitchMode reads and sets through the raw pointer.
    auto control = CameraControl();
    if (!control) return false;
    return SwitchMode(control.get(), port::kCameraControlFocus, on, "set auto focus failed",
                      "set manual focus failed") == S_OK;
}

bool WinUVCCameraController::GetRollInfo(CameraControlInfo* info) {
    return GetCameraControlInfo(port::kCameraControlRoll, info);
}

bool WinUVCCameraController::GetRoll(std::int32_t* value) {
    return GetCameraControlValue(port::kCameraControlRoll, value);
}

bool WinUVCCameraController::SetRoll(std::int32_t value) {
    return SetCameraControlValue(port::kCameraControlRoll, value, kControlFlagsManual);
}

bool WinUVCCameraController::IsRollSupported() {
    auto control = CameraControl();
    if (!control) return false;
    std::int32_t min = 0, max = 0, step = 0, default_value = 0, flags = 0;
    // Only the status for an unknown property means no; any other outcome, including a different
    // failure, counts as supported.
    return control->GetRange(port::kCameraControlRoll, &min, &max, &step, &default_value, &flags) !=
           port::E_PROP_ID_UNSUPPORTED;
}

bool WinUVCCameraController::GetShutterList(std::vector<std::int32_t>* shutters) {
    if (!shutters) return false;
    // Replaces whatever the caller's list held. The list is fixed and runs from 1/8000 to 1/30
    // second, so no camera is needed for it.
    shutters->assign(kShutterList.begin(), kShutterList.end());
    return true;
}

bool WinUVCCameraController::SetShutter(std::int32_t value) {
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    ExtensionUnitPayload payload{};
    // The speed is cut to 16 bits and stored low byte first: 8000 is 0x1F40 and becomes 40 1F. The
    // rest of the payload stays zero. The value is not checked against kShutterList.
    port::PutLe16(payload.data(), static_cast<std::uint16_t>(value));
    return SUCCEEDED(WriteExtensionUnit(ks.get(), kSelectorShutter, payload));
}

bool WinUVCCameraController::GetShutter(std::int32_t* value) {
    if (!value) return false;
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadExtensionUnit(ks.get(), kSelectorShutter, &reply);
    // Reads the same two bytes as unsigned, so 40 1F comes back as 8000.
    if (hr == S_OK) *value = port::GetLe16(reply.data());
    return SUCCEEDED(hr);
}

bool WinUVCCameraController::EnableAutoExposure(bool on) {
    auto control = CameraControl();
    if (!control) return false;
    // Automatic exposure covers the iris too, which is set first. A failure there is logged but
    // does not stop the exposure switch, which alone decides the result. Switching off leaves the
    // iris as it is.
    if (on && control->Set(port::kCameraControlIris, 0, kControlFlagsAuto) != S_OK) {
        UVC_LOG(ERROR) << "set auto exposure failed";
    }
    return SwitchMode(control.get(), port::kCameraControlExposure, on, "set auto exposure failed",
                      "set manual exposure failed") == S_OK;
}

bool WinUVCCameraController::GetAutoExposure(bool* on) {
    if (!on) return false;
    std::int32_t flags = 0;
    const HRESULT hr = GetCameraControlFlags(port::kCameraControlExposure, &flags);
    // Same bit test as in GetAutoFocus.
    if (hr == S_OK) *on = (flags & kControlFlagsAuto) != 0;
    return SUCCEEDED(hr);
}

bool WinUVCCameraController::GetBrightnessInfo(CameraControlInfo* info) {
    return GetVideoProcAmpInfo(port::kVideoProcAmpBrightness, info);
}

bool WinUVCCameraController::SetBrightness(std::int16_t value) {
    // Signed: -10 travels as -10.
    return SetVideoProcAmpValue(port::kVideoProcAmpBrightness, static_cast<std::int32_t>(value), kControlFlagsManual);
}

// The pointer type selects the signed conversion, matching SetBrightness.
bool WinUVCCameraController::GetBrightnessValue(std::int16_t* value) {
    return GetVideoProcAmpValue(port::kVideoProcAmpBrightness, value);
}

bool WinUVCCameraController::GetContrastInfo(CameraControlInfo* info) {
    return GetVideoProcAmpInfo(port::kVideoProcAmpContrast, info);
}

bool WinUVCCameraController::SetContrast(std::uint16_t value) {
    // Unsigned: 0xFFF6 travels as 65526.
    return SetVideoProcAmpValue(port::kVideoProcAmpContrast, static_cast<std::int32_t>(value), kControlFlagsManual);
}

// The pointer type selects the unsigned conversion, so a stored -10 would read as 65526.
bool WinUVCCameraController::GetContrastValue(std::uint16_t* value) {
    return GetVideoProcAmpValue(port::kVideoProcAmpContrast, value);
}

bool WinUVCCameraController::GetSaturationInfo(CameraControlInfo* info) {
    return GetVideoProcAmpInfo(port::kVideoProcAmpSaturation, info);
}

bool WinUVCCameraController::SetSaturation(std::uint16_t value) {
    return SetVideoProcAmpValue(port::kVideoProcAmpSaturation, static_cast<std::int32_t>(value), kControlFlagsManual);
}

bool WinUVCCameraController::GetSaturationValue(std::uint16_t* value) {
    return GetVideoProcAmpValue(port::kVideoProcAmpSaturation, value);
}

bool WinUVCCameraController::GetSharpnessInfo(CameraControlInfo* info) {
    return GetVideoProcAmpInfo(port::kVideoProcAmpSharpness, info);
}

bool WinUVCCameraController::SetSharpness(std::uint16_t value) {
    return SetVideoProcAmpValue(port::kVideoProcAmpSharpness, static_cast<std::int32_t>(value), kControlFlagsManual);
}

bool WinUVCCameraController::GetSharpnessValue(std::uint16_t* value) {
    return GetVideoProcAmpValue(port::kVideoProcAmpSharpness, value);
}

bool WinUVCCameraController::GetWhiteBalanceInfo(CameraControlInfo* info) {
    return GetVideoProcAmpInfo(port::kVideoProcAmpWhiteBalance, info);
}

// Sent as manual, so setting a value also asks the camera to give up automatic white balance.
bool WinUVCCameraController::SetWhiteBalance(std::uint16_t value) {
    return SetVideoProcAmpValue(port::kVideoProcAmpWhiteBalance, static_cast<std::int32_t>(value),
                                kControlFlagsManual);
}

bool WinUVCCameraController::GetWhiteBalanceValue(std::uint16_t* value) {
    return GetVideoProcAmpValue(port::kVideoProcAmpWhiteBalance, value);
}

bool WinUVCCameraController::EnableAutoWhiteBalance(bool on) {
    if (on) return SetVideoProcAmpValue(port::kVideoProcAmpWhiteBalance, 0, kControlFlagsAuto);
    // Manual mode should start from the present value: a reading of 4600 is sent back as 4600. It
    // stays 0 when there is no interface or the read does not give S_OK.
    std::int32_t value = 0;
    if (auto control = VideoProcAmp()) {
        std::int32_t read = 0;
        std::int32_t flags = 0;
        if (control->Get(port::kVideoProcAmpWhiteBalance, &read, &flags) == S_OK) value = read;
    }
    // Fetches the interface again and checks it for null itself, so the missing case above needs
    // no return of its own.
    return SetVideoProcAmpValue(port::kVideoProcAmpWhiteBalance, value, kControlFlagsManual);
}

bool WinUVCCameraController::GetAutoWhiteBalance(bool* on) {
    if (!on) return false;
    auto control = VideoProcAmp();
    if (!control) return false;
    // Get delivers value and flags together; the value is needed only as a place to write to.
    std::int32_t value = 0;
    std::int32_t flags = 0;
    const HRESULT hr = control->Get(port::kVideoProcAmpWhiteBalance, &value, &flags);
    // Automatic only when nothing but the automatic flag is set.
    if (hr == S_OK) *on = flags == kControlFlagsAuto;
    return SUCCEEDED(hr);
}

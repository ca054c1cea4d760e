// Extension-unit commands for exposure: EV, ISO, automatic exposure and the tone curve.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "uvc_log.h"
#include "win/extension_unit_commands.h"
#include "win/uvc_camera_win.h"

namespace {

// Firmware after this version encodes the compensation as int16 ev x 100,
// older firmware as one signed byte ev x 10.
const char kCompensationInHundredthsAfter[] = "v0.2.19.4_build1";

// Selector 16: index of the first value, two header bytes, then the values.
constexpr std::size_t kCurveIndexOffset = 0, kCurveFlagAOffset = 1, kCurveFlagBOffset = 2, kCurveDataOffset = 3;
constexpr std::size_t kCurveChunkBytes = kExtensionUnitPayloadSize - kCurveDataOffset;  // 252: 126 values
constexpr std::size_t kCurveValues = 256;
constexpr std::uint8_t kCurveMoreChunks = 2;

// Selector 30 values.
constexpr std::uint8_t kAutoExposureOn = 2, kAutoExposureOff = 1;

// Cuts toward zero and clamps to T's range instead of wrapping.
template <class T>
T TruncateClamped(float value) {
    // The range is checked before the cast because converting an out-of-range float to an integer
    // is undefined. For int8, 135.0 becomes 127 and -12.9 becomes -12. NaN would fail both
    // comparisons and reach the cast, so callers must exclude it.
    const float cut = std::trunc(value);
    if (cut <= static_cast<float>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (cut >= static_cast<float>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(cut);
}

// Two bytes per value, low byte first: 0x0102 becomes 02 01. An empty vector gives an empty
// result.
std::vector<std::uint8_t> CurveBytes(const std::vector<std::uint16_t>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 2);
    for (std::size_t i = 0; i < values.size(); ++i) port::PutLe16(&bytes[2 * i], values[i]);
    return bytes;
}

}  // namespace

bool WinUVCCameraExtendController::SetExposureCompensation(float ev) {
    // Refused here because TruncateClamped cannot clamp NaN; infinities need no such check, as
    // they end at the limits of the integer type.
    if (std::isnan(ev)) return RefuseCommand("SetExposureCompensation", "not a number");
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    // False has two meanings, older firmware or an unknown version; the empty version cache tells
    // them apart below.
    const bool hundredths = FirmwareNewerThan(kCompensationInHundredthsAfter);
    // Guessing the old encoding would send +2.46 EV for -1.0 EV.
    if (!hundredths && FirmwareVersionCache().empty()) {
        UVC_LOG(ERROR) << "SetExposureCompensation: firmware version unknown, cannot choose the encoding";
        return false;
    }
    ExtensionUnitPayload payload{};
    if (hundredths) {
        // -1.0 EV becomes -100, which travels as 9C FF.
        port::PutLe16(&payload[0], static_cast<std::uint16_t>(TruncateClamped<std::int16_t>(ev * 100.0f)));
    } else {
        // -1.0 EV becomes -10, the byte F6. With the zero behind it, the newer encoding would read
        // that as 246, hence the version check above.
        payload[0] = static_cast<std::uint8_t>(TruncateClamped<std::int8_t>(ev * 10.0f));
    }
    return SUCCEEDED(WriteExtensionUnit(ks.get(), kSelectorExposureCompensation, payload));
}

bool WinUVCCameraExtendController::GetExposureCompensation(float* ev) {
    if (!ev) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorExposureCompensation, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    // The reply does not say which encoding it uses, so the choice follows the same version test
    // as SetExposureCompensation. With an unknown version *ev stays untouched.
    const bool hundredths = FirmwareNewerThan(kCompensationInHundredthsAfter);
    if (!hundredths && FirmwareVersionCache().empty()) {
        UVC_LOG(ERROR) << "GetExposureCompensation: firmware version unknown, cannot choose the encoding";
        return false;
    }
    // Old firmware's byte is signed: 0xF6 is -1.0 EV.
    *ev = hundredths ? static_cast<std::int16_t>(port::GetLe16(&reply[0])) / 100.0f
                     : static_cast<std::int8_t>(reply[0]) / 10.0f;
    return true;
}

bool WinUVCCameraExtendController::SetIso(int iso) {
    ExtensionUnitPayload payload{};
    // The low 16 bits travel, little-endian: 400 is sent as 90 01. GetIso decodes the same two
    // bytes as signed, so 32767 is the largest value both sides treat alike.
    port::PutLe16(&payload[0], static_cast<std::uint16_t>(iso & 0xFFFF));
    return SUCCEEDED(WriteSelector(kSelectorIso, payload));
}

bool WinUVCCameraExtendController::GetIso(std::int16_t* iso) {
    if (!iso) return false;
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadSelector(kSelectorIso, &reply);
    if (hr != S_OK) return SUCCEEDED(hr);
    *iso = static_cast<std::int16_t>(port::GetLe16(&reply[0]));
    return true;
}

bool WinUVCCameraExtendController::EnableAutoExposure(bool on) {
    // The camera's values are 2 for on and 1 for off, so the bool cannot be sent as it is. A null
    // interface fails inside WriteByteCommand.
    return WriteByteCommand(GetKsControlInterface().get(), kSelectorAutoExposure,
                            on ? kAutoExposureOn : kAutoExposureOff);
}

bool WinUVCCameraExtendController::GetAutoExposure(bool* on) {
    if (!on) return false;
    // Any byte other than 2 reads as off, 0 included; *on is written only when the read succeeds.
    return ReadByteCommand(GetKsControlInterface().get(), kSelectorAutoExposure,
                           [on](std::uint8_t value) { *on = value == kAutoExposureOn; });
}

bool WinUVCCameraExtendController::SetExposureCurve(const ExposureCurveData& curve) {
    // At most 256 values keeps the first index of every chunk within its single byte: a full curve
    // uses 0, 126 and 252. Shorter curves are accepted and simply need fewer chunks.
    if (curve.values.size() > kCurveValues) {
        return RefuseCommand("SetExposureCurve", std::to_string(curve.values.size()) + " values, at most " +
                                                     std::to_string(kCurveValues));
    }
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    const std::vector<std::uint8_t> bytes = CurveBytes(curve.values);
    std::size_t remaining = bytes.size();
    // An empty curve has no chunk to carry it and counts as a failure.
    if (remaining == 0) return false;

    // One buffer for every chunk: the last chunk leaves the earlier chunk's
    // bytes behind its own data, as the camera has always received it.
    ExtensionUnitPayload payload{};
    std::size_t first_index = 0, offset = 0;
    HRESULT hr = S_OK;
    // A full curve of 512 bytes goes out as 252, 252 and 8 bytes. The first two chunks carry the
    // more-chunks marker; the last carries the caller's flags.
    while (remaining > 0) {
        payload[kCurveIndexOffset] = static_cast<std::uint8_t>(first_index & 0xFF);
        std::size_t chunk = remaining;
        // The comparison is strict so that exactly 252 remaining bytes form the last chunk.
        // Otherwise the transfer would end on a chunk that announces more, and the caller's flags
        // would never be sent.
        if (remaining > kCurveChunkBytes) {
            chunk = kCurveChunkBytes;
            payload[kCurveFlagAOffset] = kCurveMoreChunks;
            payload[kCurveFlagBOffset] = 0;
            // Counted in values while offset counts bytes, so it advances by 126 for 252 bytes.
            first_index += kCurveChunkBytes / 2;
        } else {
            payload[kCurveFlagAOffset] = curve.flag_a ? 1 : 0;
            payload[kCurveFlagBOffset] = curve.flag_b ? 1 : 0;
        }
        std::memcpy(&payload[kCurveDataOffset], bytes.data() + offset, chunk);
        offset += chunk;
        remaining -= chunk;
        hr = WriteExtensionUnit(ks.get(), kSelectorExposureCurve, payload);
        // The first status other than S_OK ends the transfer, and the remaining chunks are not
        // sent.
        if (hr != S_OK) break;
    }
    return SUCCEEDED(hr);
}

bool WinUVCCameraExtendController::GetExposureCurve(ExposureCurveData* curve) {
    if (!curve) return false;
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    // Works on a copy, padded or cut to 256 values, so that a failure halfway leaves the caller's
    // curve as it was.
    std::vector<std::uint16_t> values = curve->values;
    values.resize(kCurveValues, 0);
    std::vector<std::uint8_t> bytes = CurveBytes(values);
    bool flag_b = curve->flag_b;

    ExtensionUnitPayload buffer{};
    std::size_t position = 0, remaining = bytes.size();
    HRESULT hr = S_OK;
    // Each round writes the index of the wanted chunk and then reads it back. Byte positions 0,
    // 252 and 504 select indices 0, 126 and 252, and the last round copies 8 bytes.
    for (;;) {
        // Selects the chunk to read; the rest of the buffer is the previous reply.
        buffer[kCurveIndexOffset] = static_cast<std::uint8_t>((position / 2) & 0xFF);
        buffer[kCurveFlagAOffset] = 0;
        buffer[kCurveFlagBOffset] = 0;
        hr = WriteExtensionUnit(ks.get(), kSelectorExposureCurve, buffer);
        if (hr != S_OK) break;
        hr = ReadExtensionUnit(ks.get(), kSelectorExposureCurve, &buffer);
        if (hr != S_OK) break;
        // Overwritten in each round, so the flag of the last chunk is the one reported.
        flag_b = buffer[kCurveFlagBOffset] == 1;
        const std::size_t chunk = std::min(remaining, kCurveChunkBytes);
        std::memcpy(bytes.data() + position, &buffer[kCurveDataOffset], chunk);
        if (remaining <= kCurveChunkBytes) break;
        position += chunk;
        remaining -= chunk;
    }
    if (hr != S_OK) return SUCCEEDED(hr);
    // Decoding waits until every chunk has arrived; the caller's curve is replaced in the two
    // assignments that follow.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = port::GetLe16(&bytes[2 * i]);
    curve->values = std::move(values);
    curve->flag_b = flag_b;
    return true;
}

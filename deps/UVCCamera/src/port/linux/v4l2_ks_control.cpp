/*
 * Answers property requests by routing them on their property set: the two standard sets go to
 * StandardPropertyRequest, and a set that matches an extension unit's GUID becomes a uvcvideo
 * query. For an extension unit, the selector's size is settled before data moves, either from the
 * lengths_ cache or by asking the camera. The mutex guards that cache only and is not held during
 * device calls. Device errors are turned into HRESULT values on the way back.
 */
#include "port/linux/v4l2_ks_control.h"

#include <linux/uvcvideo.h>

#include <array>

#include "port/bytes.h"
#include "port/linux/v4l2_standard_controls.h"
#include "port/standard_controls.h"

namespace port {
namespace v4l2 {
V4l2KsControl::V4l2KsControl(std::shared_ptr<V4l2Device> device, std::vector<ExtensionUnitDescriptor> units)
    : device_(std::move(device)), units_(std::move(units)) {}

HRESULT V4l2KsControl::KsProperty(const void* property, std::uint32_t property_length, void* data,
                                  std::uint32_t data_length, std::uint32_t* bytes_returned) {
    // Cleared first so that the early returns report zero bytes. A null data pointer is accepted
    // only with length 0, the form of a size query.
    if (bytes_returned) *bytes_returned = 0;
    const auto* request = static_cast<const std::uint8_t*>(property);
    if (!request || property_length < kPropertyHeaderSize || (!data && data_length != 0)) return E_INVALIDARG;
    // The request starts with the 16-byte set GUID, followed by the id at offset 16 and the flags
    // at 20, both little-endian.
    const Guid set = Guid::FromBytes(request);
    const std::uint32_t id = GetLe32(request + 16);
    const std::uint32_t flags = GetLe32(request + 20);

    std::uint32_t returned = 0;
    // Stays the result when the set is neither a standard one nor the GUID of a known unit.
    HRESULT hr = HRESULT_FROM_WIN32(ERROR_SET_NOT_FOUND);
    if (set == kPropSetCameraControl || set == kPropSetVideoProcAmp) {
        const auto interface =
            set == kPropSetCameraControl ? ControlInterface::CameraControl : ControlInterface::VideoProcAmp;
        hr = StandardPropertyRequest(*device_, interface, request, id, flags, static_cast<std::uint8_t*>(data),
                                     data_length, &returned);
    } else if (const auto unit = UnitIdFor(units_, set)) {
        // A unit request must have the longer node form, although the unit itself is found by
        // GUID.
        if (property_length < kPropertyNodeRequestSize) return E_INVALIDARG;
        hr = ExtensionUnitRequest(*unit, id, flags, static_cast<std::uint8_t*>(data), data_length, &returned);
    }
    if (bytes_returned) *bytes_returned = returned;
    return hr;
}

HRESULT V4l2KsControl::ExtensionUnitRequest(std::uint8_t unit, std::uint32_t selector, std::uint32_t flags,
                                            std::uint8_t* data, std::uint32_t data_length,
                                            std::uint32_t* bytes_returned) {
    const std::uint32_t direction = flags & (kPropertyTypeGet | kPropertyTypeSet);
    // Exactly one of get and set must be present. With both bits, direction equals neither value
    // and the request is refused.
    if (!(flags & kPropertyTypeTopology) || (direction != kPropertyTypeGet && direction != kPropertyTypeSet)) {
        return E_INVALIDARG;
    }
    // Selectors are one byte. Without the upper limit, 0x101 would be cut to 1 and reach a
    // different control.
    if (selector == 0 || selector > 0xFF) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    const auto control = static_cast<std::uint8_t>(selector);
    const bool size_query = direction == kPropertyTypeGet && data_length == 0;

    std::uint16_t length = 0;
    HRESULT hr = SelectorLength(unit, control, size_query, &length);
    if (FAILED(hr)) return hr;
    if (size_query) {
        *bytes_returned = length;
        return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
    }
    if (direction == kPropertyTypeGet) {
        // Like the host's driver: a buffer too small for the selector gets its size.
        if (data_length < length) {
            *bytes_returned = length;
            return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
        }
        // A larger buffer is fine: only the selector's size is requested and reported.
        const int error = Query(unit, control, kUvcGetCur, length, data);
        if (error) return StatusFromErrno(error);
        *bytes_returned = length;
        return S_OK;
    }
    // uvcvideo moves exactly the selector's size; anything else is the caller's mistake.
    if (data_length != length) return E_INVALIDARG;
    const int error = Query(unit, control, kUvcSetCur, length, data);
    return error ? StatusFromErrno(error) : S_OK;
}

HRESULT V4l2KsControl::SelectorLength(std::uint8_t unit, std::uint8_t selector, bool ask, std::uint16_t* length) {
    const auto key = std::make_pair(unit, selector);
    // A size query skips the cache and refreshes it, while gets and sets reuse the stored size and
    // save a round trip to the camera.
    if (!ask) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = lengths_.find(key);
        if (it != lengths_.end()) {
            *length = it->second;
            return S_OK;
        }
    }
    std::array<std::uint8_t, 2> answer{};
    // The answer is a two-byte little-endian number: 40 00 means 64 bytes. A failed query stores
    // nothing, so the next request asks again.
    const int error = Query(unit, selector, kUvcGetLen, static_cast<std::uint16_t>(answer.size()), answer.data());
    if (error) return StatusFromErrno(error);
    *length = GetLe16(answer.data());
    // Taken again only for the store. Two threads may both ask the camera at the same time; the
    // later answer stays.
    std::lock_guard<std::mutex> lock(mutex_);
    lengths_[key] = *length;
    return S_OK;
}

int V4l2KsControl::Query(std::uint8_t unit, std::uint8_t selector, std::uint8_t query, std::uint16_t size,
                         std::uint8_t* data) {
    // Zero means success here, and callers pass any other result to StatusFromErrno. The data
    // buffer must hold at least size bytes.
    uvc_xu_control_query request{};
    request.unit = unit;
    request.selector = selector;
    request.query = query;
    request.size = size;
    request.data = data;
    return device_->Ioctl(UVCIOC_CTRL_QUERY, &request);
}

}  // namespace v4l2
}  // namespace port

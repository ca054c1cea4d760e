#pragma once

// Property requests on a V4L2 device, in the form the library sends them.
// The two standard property sets go to V4L2 controls (v4l2_standard_controls.h).
// The vendor extension unit is reached through uvcvideo's UVCIOC_CTRL_QUERY on
// the video node: the request's property set names the unit by its GUID, the
// unit id comes from the USB descriptors, and its id is the control selector.
// A size query is UVC_GET_LEN, a get UVC_GET_CUR and a set UVC_SET_CUR, each
// with exactly the size the camera announces.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "port/linux/device_io.h"
#include "port/linux/usb_descriptors.h"
#include "port/port.h"

namespace port {
namespace v4l2 {

// UVC class-specific request codes.
constexpr std::uint8_t kUvcSetCur = 0x01;
constexpr std::uint8_t kUvcGetCur = 0x81;
constexpr std::uint8_t kUvcGetLen = 0x85;

class V4l2KsControl : public KsControl {
public:
    V4l2KsControl(std::shared_ptr<V4l2Device> device, std::vector<ExtensionUnitDescriptor> units);

    HRESULT KsProperty(const void* property, std::uint32_t property_length, void* data, std::uint32_t data_length,
                       std::uint32_t* bytes_returned) override;

private:
    HRESULT ExtensionUnitRequest(std::uint8_t unit, std::uint32_t selector, std::uint32_t flags, std::uint8_t* data,
                                 std::uint32_t data_length, std::uint32_t* bytes_returned);
    // The selector's size: the one the last size query announced, else asked now.
    HRESULT SelectorLength(std::uint8_t unit, std::uint8_t selector, bool ask, std::uint16_t* length);
    int Query(std::uint8_t unit, std::uint8_t selector, std::uint8_t query, std::uint16_t size, std::uint8_t* data);

    std::shared_ptr<V4l2Device> device_;
    std::vector<ExtensionUnitDescriptor> units_;
    std::mutex mutex_;
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint16_t> lengths_;
};

}  // namespace v4l2
}  // namespace port

#pragma once

// uvcvideo knows the camera terminal's absolute roll control but gives it no
// V4L2 control. When the camera's descriptors declare it, the control is mapped
// to a private V4L2 control with UVCIOC_CTRL_MAP; otherwise roll stays
// unsupported, which is logged once per device node.

#include <cstdint>
#include <string>
#include <vector>

#include "port/linux/device_io.h"

namespace port {
namespace v4l2 {

// The private V4L2 control the roll control is mapped to (camera class).
constexpr std::uint32_t kRollControlId = 0x009a0900 + 0x0f00;

// kRollControlId once the roll control is mapped (or was already), 0 when the
// camera has none or the driver refuses the mapping. descriptors may be null
// (no USB device behind the node).
std::uint32_t MapRollControl(const V4l2Device& device, const std::vector<std::uint8_t>* descriptors,
                             int interface_number, const std::string& device_node);

}  // namespace v4l2
}  // namespace port

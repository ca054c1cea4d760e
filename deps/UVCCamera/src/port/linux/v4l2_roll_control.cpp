#include "port/linux/v4l2_roll_control.h"

#include <linux/usb/video.h>
#include <linux/uvcvideo.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "port/linux/usb_descriptors.h"
#include "uvc_log.h"

namespace port {
namespace v4l2 {
namespace {

// uvcvideo's entity GUID for the camera terminal.
constexpr std::uint8_t kCameraTerminalGuid[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

// Each node says once why it has no roll, not at every roll command.
void LogUnsupportedOnce(const std::string& device_node, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> lock(mutex);
    if (logged.insert(device_node).second) UVC_LOG(WARNING) << "roll: " << why << ", not supported: " << device_node;
}

}  // namespace

std::uint32_t MapRollControl(const V4l2Device& device, const std::vector<std::uint8_t>* descriptors,
                             int interface_number, const std::string& device_node) {
    const auto controls = descriptors ? FindCameraTerminalControls(*descriptors, interface_number) : std::nullopt;
    if (!controls || !(*controls & kCameraTerminalRollAbsolute)) {
        LogUnsupportedOnce(device_node, "the camera declares no roll control");
        return 0;
    }
    uvc_xu_control_mapping mapping{};
    mapping.id = kRollControlId;
    std::strncpy(reinterpret_cast<char*>(mapping.name), "Roll, Absolute", sizeof(mapping.name) - 1);
    std::memcpy(mapping.entity, kCameraTerminalGuid, sizeof(mapping.entity));
    mapping.selector = UVC_CT_ROLL_ABSOLUTE_CONTROL;
    mapping.size = 16;
    mapping.offset = 0;
    mapping.v4l2_type = V4L2_CTRL_TYPE_INTEGER;
    mapping.data_type = UVC_CTRL_DATA_TYPE_SIGNED;
    const int error = device.Ioctl(UVCIOC_CTRL_MAP, &mapping);
    // The mapping outlives the open node: a second bind finds it in place.
    if (error == 0 || error == EEXIST) return kRollControlId;
    LogUnsupportedOnce(device_node, std::string("the driver refused to map the roll control (") +
                                        std::strerror(error) + ")");
    return 0;
}

}  // namespace v4l2
}  // namespace port

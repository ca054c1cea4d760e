#pragma once

// The capture devices of this machine as sysfs lists them: one entry per
// /sys/class/video4linux node with index 0 (uvcvideo adds a metadata node with
// index 1 per camera), with the USB device it belongs to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace port {
namespace v4l2 {

// Where sysfs and the device nodes are; tests point these at fixture trees.
struct SysfsPaths {
    std::string sys_root = "/sys";
    std::string dev_root = "/dev";
};

struct VideoNode {
    std::string name;           // "video0"
    std::string device_node;    // "/dev/video0"
    std::string friendly_name;  // the node's name, else the USB product; empty when neither is readable
    // The device path in the form discovery parses (…vid_xxxx&pid_xxxx&mi_xx#…#…);
    // nodes outside a USB device get a path without ids.
    std::string display_name;
    bool usb = false;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    int interface_number = -1;
    std::string usb_device_dir;  // sysfs folder of the USB device, holding "descriptors"
};

// Index-0 nodes in node-number order.
std::vector<VideoNode> ListVideoNodes(const SysfsPaths& paths);

// The node whose display name is device_path, listed now.
std::optional<VideoNode> FindVideoNode(const SysfsPaths& paths, const std::string& device_path);

// A file's text without trailing white space; nullopt when unreadable.
std::optional<std::string> ReadSysfsText(const std::string& path);
std::optional<std::vector<std::uint8_t>> ReadSysfsBytes(const std::string& path);

}  // namespace v4l2
}  // namespace port

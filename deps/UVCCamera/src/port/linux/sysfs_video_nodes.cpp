/*
 * Builds the list of capture devices by reading the video4linux class folder in sysfs and
 * following each node's "device" link to the USB device above it. ListVideoNodes does the work for
 * each node: it filters by name and index, finds the device file, and lets ReadUsbParent add the
 * USB ids and the path that identifies the camera. FindVideoNode runs the same listing again and
 * picks a node by that path, so a path is valid only while the listing still produces it.
 * Unreadable attributes do not raise errors; they lead to defaults, or to a node treated as not
 * USB.
 */
#include "port/linux/sysfs_video_nodes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace port {
namespace v4l2 {
namespace {

namespace fs = std::filesystem;

// Device-interface class of capture devices, as the device paths carry it.
constexpr char kCaptureInterfaceClass[] = "{65e8773d-8f56-11d0-a3b9-00a0c9223196}";

// Accepts the text only if all of it is a number that is not negative. An absent attribute, empty
// text or trailing characters such as in "12x" give nullopt, so callers need a single test.
std::optional<long> ParseNumber(const std::optional<std::string>& text, int base) {
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, base);
    if (*end != '\0' || value < 0) return std::nullopt;
    return value;
}

// The name must begin with "video", five characters, because substr throws on a shorter one;
// ListVideoNodes checks this first. "video10" gives 10, and a bare "video" gives -1.
long NodeNumber(const std::string& name) {
    const auto number = ParseNumber(name.substr(5), 10);
    return number ? *number : -1;
}

std::string ValueOfUeventKey(const std::string& uevent, const std::string& key) {
    std::istringstream lines(uevent);
    std::string line;
    while (std::getline(lines, line)) {
        // The "=" is part of the comparison, so a longer key that merely starts with this one does
        // not match.
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return {};
}

// Fills the USB part of node from the interface folder its "device" link names.
void ReadUsbParent(const fs::path& node_dir, VideoNode* node) {
    std::error_code error;
    // The link leads to the USB interface folder, such as "1-2:1.0", and the folder above it is
    // the USB device, "1-2".
    const fs::path interface_dir = fs::canonical(node_dir / "device", error);
    if (error) return;
    const fs::path usb_dir = interface_dir.parent_path();
    const auto interface_number = ParseNumber(ReadSysfsText((interface_dir / "bInterfaceNumber").string()), 16);
    const auto vendor = ParseNumber(ReadSysfsText((usb_dir / "idVendor").string()), 16);
    const auto product = ParseNumber(ReadSysfsText((usb_dir / "idProduct").string()), 16);
    // The ids are hexadecimal text and must fit 16 bits before the casts below. Returning here,
    // before anything is written, leaves usb false, so that the caller assigns the plain "v4l2:"
    // path.
    if (!interface_number || !vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) return;

    // "1-2:1.0" is configuration 1, interface 0 of the device on bus 1, port 2.
    const std::string interface_name = interface_dir.filename().string();
    // The dot is searched from the colon on, since the port path may hold dots of its own: in
    // "1-2.3:1.0" the configuration is the "1" between the colon and the last dot.
    const auto colon = interface_name.find(':');
    const auto dot = interface_name.find('.', colon);
    const bool named = colon != std::string::npos && dot != std::string::npos;
    const std::string configuration = named ? interface_name.substr(colon + 1, dot - colon - 1) : "1";

    node->usb = true;
    node->vendor_id = static_cast<std::uint16_t>(*vendor);
    node->product_id = static_cast<std::uint16_t>(*product);
    node->interface_number = static_cast<int>(*interface_number);
    node->usb_device_dir = usb_dir.string();
    if (node->friendly_name.empty()) node->friendly_name = ReadSysfsText((usb_dir / "product").string()).value_or("");

    // Stable while the camera stays on its port: bus/port path, configuration, interface.
    char path[256];
    // Interface 0 of the device in folder "1-2" gives a path containing "mi_00#v4l2&1-2&1&0000#".
    // The port path tells two cameras of the same model apart. FindVideoNode compares this text
    // exactly, so a change of format invalidates paths kept by callers.
    std::snprintf(path, sizeof(path), "\\\\?\\usb#vid_%04x&pid_%04x&mi_%02x#v4l2&%s&%s&%04x#%s\\global",
                  node->vendor_id, node->product_id, node->interface_number, usb_dir.filename().c_str(),
                  configuration.c_str(), node->interface_number, kCaptureInterfaceClass);
    node->display_name = path;
}

}  // namespace

// Sysfs values usually end in a newline, which ParseNumber would reject, so trailing white space
// is removed. A readable but empty file gives an empty string, not nullopt.
std::optional<std::string> ReadSysfsText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

std::optional<std::vector<std::uint8_t>> ReadSysfsBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Nothing is trimmed here: in binary data a last byte such as 0x0A is content.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}

std::vector<VideoNode> ListVideoNodes(const SysfsPaths& paths) {
    std::vector<VideoNode> nodes;
    std::error_code error;
    fs::directory_iterator it(fs::path(paths.sys_root) / "class" / "video4linux", error);
    if (error) return nodes;
    // The error_code overload keeps a failing directory read from throwing. The loop then ends,
    // and the nodes gathered so far are still sorted and returned.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        const fs::path node_dir = it->path();
        VideoNode node;
        node.name = node_dir.filename().string();
        if (node.name.compare(0, 5, "video") != 0 || NodeNumber(node.name) < 0) continue;
        // Kernels without the attribute have one node per device.
        const auto index = ParseNumber(ReadSysfsText((node_dir / "index").string()), 10);
        // One camera can have several nodes, and only the one with index 0 is listed. A missing or
        // unparsable index keeps the node.
        if (index && *index != 0) continue;

        const std::string uevent = ReadSysfsText((node_dir / "uevent").string()).value_or("");
        std::string devname = ValueOfUeventKey(uevent, "DEVNAME");
        // Only a name below the device folder is taken.
        if (devname.empty() || devname[0] == '/' || devname.find("..") != std::string::npos) devname = node.name;
        node.device_node = (fs::path(paths.dev_root) / devname).string();
        node.friendly_name = ReadSysfsText((node_dir / "name").string()).value_or("");
        ReadUsbParent(node_dir, &node);
        if (!node.usb) node.display_name = "v4l2:" + node.device_node;
        nodes.push_back(std::move(node));
    }
    // Directory order is arbitrary. Comparing numbers puts "video2" before "video10", which
    // comparing names would not.
    std::sort(nodes.begin(), nodes.end(),
              [](const VideoNode& a, const VideoNode& b) { return NodeNumber(a.name) < NodeNumber(b.name); });
    return nodes;
}

std::optional<VideoNode> FindVideoNode(const SysfsPaths& paths, const std::string& device_path) {
    // The list is a temporary that belongs to this loop, so the match can be moved out of it.
    for (auto& node : ListVideoNodes(paths)) {
        if (node.display_name == device_path) return std::move(node);
    }
    return std::nullopt;
}

}  // namespace v4l2
}  // namespace port

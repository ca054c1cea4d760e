/*
 * Turns test data into what a V4L2 backend would read from a machine: files on disk and answers to
 * ioctl requests. Bytes from CameraDescriptors go into SysfsTree::AddUsbCamera, and a backend
 * finds them through the folders that paths() names. ScriptedDriver::function() stands where ioctl
 * would, and it ignores the file descriptor, so nodes in the tree and controls in the driver are
 * not tied together and a test sets up both. Extension-unit replies are used up in the order they
 * were queued, so they must be queued before the request that needs them; controls and formats
 * stay until changed. One mutex guards the driver's state.
 */
#pragma once

// Stand-ins for a Linux machine's cameras: a sysfs tree with device nodes, USB
// descriptor blobs, and a scripted uvcvideo driver behind the backend's ioctl
// seam.

#include <linux/uvcvideo.h>
#include <linux/videodev2.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "port/linux/linux_backend.h"

namespace orlo_test {

// The vendor extension unit's GUID as the camera's descriptors carry it.
inline std::vector<std::uint8_t> OrloUnitGuid() {
    return {0x2D, 0x67, 0xF1, 0xFA, 0x1B, 0xB7, 0x93, 0x47, 0x8C, 0x91, 0x7B, 0x1C, 0x9B, 0x7F, 0x95, 0xF8};
}
// Another vendor's unit, declared before it.
inline std::vector<std::uint8_t> OtherUnitGuid() {
    return {0x41, 0x76, 0x9E, 0xA2, 0x04, 0xDE, 0xE3, 0x47, 0x8B, 0x2B, 0xF4, 0x34, 0x1A, 0xFF, 0x00, 0x3B};
}

// Descriptors as sysfs shows them for a composite camera: device descriptor,
// configuration, an association, the VideoControl interface (camera terminal,
// processing unit, the given extension units, output terminal), a
// VideoStreaming interface, and an AudioControl interface whose feature unit
// has the same subtype number (6) as an extension unit.
// terminal_controls: the camera terminal's bmControls (zoom and pan/tilt; add
// 1 << 12 for absolute roll).
inline std::vector<std::uint8_t> CameraDescriptors(
    std::uint16_t vendor, std::uint16_t product,
    const std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>& units,
    std::uint32_t terminal_controls = 0x000A2A) {
    // USB stores 16-bit fields low byte first, hence the split of vendor and product. These 18
    // bytes match the length the first byte declares.
    std::vector<std::uint8_t> d = {0x12, 0x01, 0x00, 0x02, 0xEF, 0x02, 0x01, 0x40,
                                   static_cast<std::uint8_t>(vendor), static_cast<std::uint8_t>(vendor >> 8),
                                   static_cast<std::uint8_t>(product), static_cast<std::uint8_t>(product >> 8),
                                   0x00, 0x01, 0x01, 0x02, 0x03, 0x01};
    // Offset of the configuration descriptor. The total length counts from here and leaves out the
    // device descriptor before it.
    const std::size_t config = d.size();
    auto add = [&d](std::initializer_list<int> bytes) {
        for (int b : bytes) d.push_back(static_cast<std::uint8_t>(b));
    };
    add({0x09, 0x02, 0x00, 0x00, 0x04, 0x01, 0x00, 0x80, 0xFA});  // total length patched below
    add({0x08, 0x0B, 0x00, 0x02, 0x0E, 0x03, 0x00, 0x02});       // video function: interfaces 0-1
    add({0x09, 0x04, 0x00, 0x00, 0x01, 0x0E, 0x01, 0x00, 0x02}); // VideoControl, interface 0
    add({0x0D, 0x24, 0x01, 0x00, 0x01, 0x6B, 0x00, 0x80, 0x8D, 0x5B, 0x00, 0x01, 0x01});
    // The control bits go out low byte first in three bytes: the default 0x000A2A becomes 2A 0A
    // 00, and with 1 << 12 added 0x001A2A becomes 2A 1A 00. Bits above 23 are dropped.
    add({0x12, 0x24, 0x02, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
         static_cast<int>(terminal_controls & 0xFF), static_cast<int>((terminal_controls >> 8) & 0xFF),
         static_cast<int>((terminal_controls >> 16) & 0xFF)});  // camera terminal 1
    add({0x0B, 0x24, 0x05, 0x02, 0x01, 0x00, 0x00, 0x02, 0x7F, 0x15, 0x00});  // processing unit 2
    for (const auto& [id, guid] : units) {
        // The declared length 0x1B is 27: these 4 bytes, a 16-byte GUID and the 7 bytes that
        // follow. A GUID of another size would make a parser that steps by length lose its place
        // in everything after it.
        d.insert(d.end(), {0x1B, 0x24, 0x06, id});
        d.insert(d.end(), guid.begin(), guid.end());
        add({0x1E, 0x01, 0x02, 0x02, 0xFF, 0xFF, 0x00});  // 30 controls, from unit 2
    }
    add({0x09, 0x24, 0x03, 0x05, 0x01, 0x01, 0x00, 0x04, 0x00});  // output terminal
    add({0x07, 0x05, 0x83, 0x03, 0x10, 0x00, 0x06});              // interrupt endpoint
    add({0x05, 0x25, 0x03, 0x10, 0x00});
    add({0x09, 0x04, 0x01, 0x00, 0x00, 0x0E, 0x02, 0x00, 0x00});  // VideoStreaming, interface 1
    add({0x0E, 0x24, 0x01, 0x01, 0x4D, 0x00, 0x81, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00});
    add({0x09, 0x04, 0x02, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00});  // AudioControl, interface 2
    add({0x09, 0x24, 0x01, 0x00, 0x01, 0x26, 0x00, 0x01, 0x03});
    // A parser that looks at the subtype alone would take this for an extension unit; it has to
    // remember that the current interface is audio, not video control.
    add({0x09, 0x24, 0x06, 0x05, 0x01, 0x01, 0x03, 0x00, 0x00});  // feature unit 5
    const std::size_t total = d.size() - config;
    // The length can be known only once the units are in. The fixed part is 139 bytes and a unit
    // adds 27, so one unit gives 166 (A6 00) and five give 274 (12 01).
    d[config + 2] = static_cast<std::uint8_t>(total);
    d[config + 3] = static_cast<std::uint8_t>(total >> 8);
    return d;
}

// A sysfs tree and /dev folder in a temporary directory.
class SysfsTree {
public:
    // The class and dev folders exist from the start, so a tree without cameras reads as a machine
    // with none rather than as missing folders.
    SysfsTree() : root_(dir_.path().toStdString()) {
        std::filesystem::create_directories(root_ + "/sys/class/video4linux");
        std::filesystem::create_directories(root_ + "/dev");
    }

    port::v4l2::SysfsPaths paths() const { return {root_ + "/sys", root_ + "/dev"}; }
    const std::string& root() const { return root_; }

    // A USB video function at bus path port ("1-2"), interface 0, with the
    // given nodes (the first with index 0, the next its metadata node).
    void AddUsbCamera(const std::string& port, std::uint16_t vendor, std::uint16_t product, const std::string& name,
                      const std::vector<int>& nodes, const std::vector<std::uint8_t>& descriptors) {
        // Mirrors the nesting of real sysfs: the USB device folder holds the ids and descriptors,
        // its ":1.0" child is the interface, and the video nodes sit below that. A reader starting
        // at a node climbs from interface to device to learn whose camera it is.
        const std::string usb = root_ + "/sys/devices/pci0000:00/0000:00:14.0/usb1/" + port;
        const std::string interface = usb + "/" + port + ":1.0";
        Write(usb + "/idVendor", Hex4(vendor));
        Write(usb + "/idProduct", Hex4(product));
        Write(usb + "/product", name + "\n");
        // Built from an iterator range because the blob contains zero bytes, which a C string
        // would end at.
        Write(usb + "/descriptors", std::string(descriptors.begin(), descriptors.end()));
        Write(interface + "/bInterfaceNumber", "00\n");
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // The link is relative to the node's own folder: from 1-2/1-2:1.0/video4linux/video0,
            // three steps up is 1-2, and the name then leads back down to the interface 1-2:1.0.
            AddNode(interface + "/video4linux", nodes[i], static_cast<int>(i), name, "../../../" + port + ":1.0");
        }
    }

    // A capture node with no USB device behind it (a loopback device).
    void AddPlatformNode(int number, const std::string& name) {
        const std::string parent = root_ + "/sys/devices/virtual/video4linux";
        // The empty link target means no "device" entry is made, so there is no way from this node
        // to USB ids.
        AddNode(parent, number, 0, name, "");
    }

    // Takes away only the /dev entry; the sysfs entries stay, so the node is still listed but can
    // no longer be opened.
    void RemoveDeviceNode(int number) { std::filesystem::remove(root_ + "/dev/video" + std::to_string(number)); }

    // Creates missing parent folders and replaces the content of an existing file, so a test can
    // also use it to alter one attribute of a camera already added.
    static void Write(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

private:
    // Four lower-case digits, zero-padded, with a newline as in sysfs: 0x0a1b gives "0a1b\n". With
    // the terminator that is 6 of the 8 bytes.
    static std::string Hex4(std::uint16_t value) {
        char text[8];
        std::snprintf(text, sizeof(text), "%04x\n", value);
        return text;
    }

    // Creates the node's attribute folder, its link in the class folder and its /dev entry. A
    // number can be used once per tree: making a symlink that already exists throws.
    void AddNode(const std::string& parent, int number, int index, const std::string& name,
                 const std::string& device_link) {
        const std::string node = "video" + std::to_string(number);
        const std::string dir = parent + "/" + node;
        Write(dir + "/index", std::to_string(index) + "\n");
        Write(dir + "/name", name + "\n");
        Write(dir + "/uevent", "MAJOR=81\nMINOR=" + std::to_string(number) + "\nDEVNAME=" + node + "\n");
        if (!device_link.empty()) std::filesystem::create_directory_symlink(device_link, dir + "/device");
        std::filesystem::create_directory_symlink(dir, root_ + "/sys/class/video4linux/" + node);
        // An ordinary empty file, which can be opened but does not answer video ioctls itself; the
        // answers have to come from a function such as ScriptedDriver::function().
        Write(root_ + "/dev/" + node, "");
    }

    // Must stay declared before root_, which is initialised from its path. Its destructor deletes
    // the whole tree, so paths handed out are of no use after the SysfsTree is gone.
    QTemporaryDir dir_;
    std::string root_;
};

// One V4L2 control as the driver keeps it.
struct FakeControl {
    FakeControl() = default;
    // Five integers of one type in a row, so a swapped pair still compiles. Nothing here checks
    // them, but min must not exceed max, because S_CTRL passes both to std::clamp.
    FakeControl(std::int32_t min, std::int32_t max, std::int32_t step, std::int32_t default_value, std::int32_t value,
                std::vector<std::int32_t> refused = {})
        : min(min), max(max), step(step), default_value(default_value), value(value), refused(std::move(refused)) {}

    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t step = 1;
    std::int32_t default_value = 0;
    std::int32_t value = 0;
    std::vector<std::int32_t> refused;  // values S_CTRL answers EINVAL (menu items the camera lacks)
};

// One pixel format: its sizes, each with its frame intervals (numerator, denominator).
struct FakeSize {
    std::uint32_t width;
    std::uint32_t height;
    // In seconds, so {1, 30} means 30 frames per second. A stepwise size needs at least two
    // entries, since both are read without a check.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> intervals;
    bool stepwise = false;  // intervals[0] is min, intervals[1] max
};
struct FakeFormat {
    std::uint32_t pixel_format;
    std::vector<FakeSize> sizes;
};

// uvcvideo as a script: extension-unit queries are answered in order from the
// queued replies; V4L2 controls and formats come from tables; every request is
// logged ("GET_LEN 4/3 2", "S_CTRL focus_auto=0", "G_CTRL zoom").
class ScriptedDriver {
public:
    struct State {
        std::mutex mutex;
        // First in, first out. SET_CUR takes an entry just as the GET queries do, so a script
        // needs one for each write as well.
        std::deque<std::pair<int, std::vector<std::uint8_t>>> replies;  // errno, data
        std::vector<std::string> log;
        std::vector<std::vector<std::uint8_t>> written;
        std::vector<std::uint32_t> formats;
        std::vector<FakeFormat> format_tree;
        std::map<std::uint32_t, FakeControl> controls;
        // Holds one fault per request code; setting a second before the first is used replaces it.
        std::map<unsigned long, int> fail_next;  // request → errno, once
        int map_error = 0;                       // UVCIOC_CTRL_MAP's answer
        FakeControl mapped;                      // the control a mapping brings
    };

    // The next extension-unit query succeeds with these bytes.
    void Reply(std::vector<std::uint8_t> data) { Push(0, std::move(data)); }
    // The next GET_LEN announces this size.
    void ReplyLength(std::uint16_t length) {
        // Two bytes, low byte first: 300 is 0x012C and goes out as 2C 01.
        Reply({static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)});
    }
    // The next extension-unit query fails with this errno.
    void Fail(int error) { Push(error, {}); }
    // Replaces the list of pixel formats but leaves format_tree alone, so a format named only here
    // is enumerated yet answers EINVAL when asked for its sizes.
    void OfferFormats(std::vector<std::uint32_t> formats) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->formats = std::move(formats);
    }

    // Appends to both the list and the tree. Adding the same pixel format twice lists it twice,
    // but size and interval lookups find only the first.
    void AddFormat(FakeFormat format) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->formats.push_back(format.pixel_format);
        state_->format_tree.push_back(std::move(format));
    }
    void AddControl(std::uint32_t cid, FakeControl control) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->controls[cid] = std::move(control);
    }
    // The value after clamping, which can differ from the one in the log. Throws std::out_of_range
    // for a control that was never added or mapped.
    std::int32_t ControlValue(std::uint32_t cid) const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->controls.at(cid).value;
    }
    // The next request of this kind (VIDIOC_G_CTRL…) fails with error.
    void FailNext(unsigned long request, int error) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->fail_next[request] = error;
    }

    // UVCIOC_CTRL_MAP answers error (0: the mapping is made and brings control).
    void AnswerMapping(int error, FakeControl control = {}) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->map_error = error;
        state_->mapped = control;
    }

    // "GET_LEN 4/3 2": query, unit/selector, size.
    std::vector<std::string> log() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->log;
    }
    std::vector<std::vector<std::uint8_t>> written() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->written;
    }
    // Replies not yet used; zero after a test's last call shows that the script was played to its
    // end.
    std::size_t pending() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->replies.size();
    }
    // Forgets only what was recorded. Queued replies, controls, formats and pending faults remain.
    void ClearLog() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->log.clear();
        state_->written.clear();
    }

    port::v4l2::IoctlFunction function() const {
        // The function shares ownership of the state, so it still works if it outlives the driver
        // object, and both see the same script and log.
        auto state = state_;
        return [state](int, unsigned long request, void* arg) { return Answer(*state, request, arg); };
    }

private:
    void Push(int error, std::vector<std::uint8_t> data) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->replies.emplace_back(error, std::move(data));
    }

    static std::string ControlName(std::uint32_t cid) {
        static const std::map<std::uint32_t, const char*> names = {
            {V4L2_CID_PAN_ABSOLUTE, "pan"}, {V4L2_CID_TILT_ABSOLUTE, "tilt"}, {V4L2_CID_ZOOM_ABSOLUTE, "zoom"},
            {V4L2_CID_EXPOSURE_ABSOLUTE, "exposure"}, {V4L2_CID_EXPOSURE_AUTO, "exposure_auto"},
            {V4L2_CID_IRIS_ABSOLUTE, "iris"}, {V4L2_CID_FOCUS_ABSOLUTE, "focus"},
            {V4L2_CID_FOCUS_AUTO, "focus_auto"}, {V4L2_CID_BRIGHTNESS, "brightness"},
            {V4L2_CID_CONTRAST, "contrast"}, {V4L2_CID_SATURATION, "saturation"},
            {V4L2_CID_SHARPNESS, "sharpness"}, {V4L2_CID_WHITE_BALANCE_TEMPERATURE, "white_balance"},
            {V4L2_CID_AUTO_WHITE_BALANCE, "white_balance_auto"}, {V4L2_CID_POWER_LINE_FREQUENCY, "power_line"},
            {V4L2_CID_PAN_SPEED, "pan_speed"}, {V4L2_CID_TILT_SPEED, "tilt_speed"}};
        auto it = names.find(cid);
        // A control without a name here is logged by its decimal id.
        return it == names.end() ? std::to_string(cid) : it->second;
    }

    // Called with the state's mutex already held; locking it again here would deadlock. Range
    // queries return without a log line, while reads and writes are logged before the lookup, so
    // attempts on absent controls show too.
    static int AnswerControl(State& state, unsigned long request, void* arg) {
        if (request == VIDIOC_QUERYCTRL) {
            auto* query = static_cast<v4l2_queryctrl*>(arg);
            auto it = state.controls.find(query->id);
            if (it == state.controls.end()) return EINVAL;
            query->minimum = it->second.min;
            query->maximum = it->second.max;
            query->step = it->second.step;
            query->default_value = it->second.default_value;
            return 0;
        }
        auto* control = static_cast<v4l2_control*>(arg);
        auto it = state.controls.find(control->id);
        const std::string name = ControlName(control->id);
        if (request == VIDIOC_G_CTRL) {
            state.log.push_back("G_CTRL " + name);
            if (it == state.controls.end()) return EINVAL;
            control->value = it->second.value;
            return 0;
        }
        state.log.push_back("S_CTRL " + name + "=" + std::to_string(control->value));
        if (it == state.controls.end()) return EINVAL;
        const auto& refused = it->second.refused;
        // The refusal looks at the value as requested, before clamping.
        if (std::find(refused.begin(), refused.end(), control->value) != refused.end()) return EINVAL;
        // With a range of 0 to 100, a request for 150 succeeds and stores 100, while the log keeps
        // 150. The step is not applied: 7 is stored as 7 even with a step of 5.
        it->second.value = std::clamp(control->value, it->second.min, it->second.max);
        return 0;
    }

    static int AnswerFormats(State& state, unsigned long request, void* arg) {
        if (request == VIDIOC_ENUM_FMT) {
            auto* format = static_cast<v4l2_fmtdesc*>(arg);
            // Enumeration in V4L2 has no count: callers raise the index from 0 until EINVAL, which
            // the size and interval branches below follow as well.
            if (format->index >= state.formats.size()) return EINVAL;
            format->pixelformat = state.formats[format->index];
            return 0;
        }
        auto find = [&state](std::uint32_t pixel_format) -> const FakeFormat* {
            for (const auto& f : state.format_tree) {
                if (f.pixel_format == pixel_format) return &f;
            }
            return nullptr;
        };
        if (request == VIDIOC_ENUM_FRAMESIZES) {
            auto* size = static_cast<v4l2_frmsizeenum*>(arg);
            const FakeFormat* format = find(size->pixel_format);
            if (!format || size->index >= format->sizes.size()) return EINVAL;
            size->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            size->discrete.width = format->sizes[size->index].width;
            size->discrete.height = format->sizes[size->index].height;
            return 0;
        }
        auto* interval = static_cast<v4l2_frmivalenum*>(arg);
        const FakeFormat* format = find(interval->pixel_format);
        if (!format) return EINVAL;
        for (const auto& size : format->sizes) {
            if (size.width != interval->width || size.height != interval->height) continue;
            if (size.stepwise) {
                // A stepwise range is a single answer, so only index 0 exists. Min and max are
                // durations: {1, 60} as min and {1, 5} as max stand for 60 down to 5 frames per
                // second.
                if (interval->index > 0) return EINVAL;
                interval->type = V4L2_FRMIVAL_TYPE_STEPWISE;
                interval->stepwise.min = {size.intervals[0].first, size.intervals[0].second};
                interval->stepwise.max = {size.intervals[1].first, size.intervals[1].second};
                interval->stepwise.step = {1, 1};
                return 0;
            }
            if (interval->index >= size.intervals.size()) return EINVAL;
            interval->type = V4L2_FRMIVAL_TYPE_DISCRETE;
            interval->discrete = {size.intervals[interval->index].first, size.intervals[interval->index].second};
            return 0;
        }
        return EINVAL;
    }

    // Returns 0 or a positive errno value directly, rather than -1 with errno set. Holds the mutex
    // for the whole request, so requests from several threads are answered one at a time.
    static int Answer(State& state, unsigned long request, void* arg) {
        std::lock_guard<std::mutex> lock(state.mutex);
        auto fault = state.fail_next.find(request);
        if (fault != state.fail_next.end()) {
            const int error = fault->second;
            state.fail_next.erase(fault);
            return error;
        }
        if (request == VIDIOC_QUERYCTRL || request == VIDIOC_G_CTRL || request == VIDIOC_S_CTRL) {
            return AnswerControl(state, request, arg);
        }
        if (request == VIDIOC_ENUM_FMT || request == VIDIOC_ENUM_FRAMESIZES || request == VIDIOC_ENUM_FRAMEINTERVALS) {
            return AnswerFormats(state, request, arg);
        }
        if (request == UVCIOC_CTRL_MAP) {
            auto* mapping = static_cast<uvc_xu_control_mapping*>(arg);
            // The entity is a 16-byte GUID; fifteen zeros and a final 1 is the one uvcvideo uses
            // for the camera terminal.
            const bool camera_terminal = mapping->entity[15] == 1 &&
                                         std::all_of(mapping->entity, mapping->entity + 15, [](auto b) { return b == 0; });
            // Selector, size in bits and data type follow the entity: selector 15 with 16 bits and
            // type 1 on the camera terminal gives "CTRL_MAP camera/15 16 1".
            state.log.push_back("CTRL_MAP " + std::string(camera_terminal ? "camera" : "other") + "/" +
                                std::to_string(mapping->selector) + " " + std::to_string(mapping->size) + " " +
                                std::to_string(mapping->data_type));
            if (state.map_error) return state.map_error;
            // A mapping that succeeded once answers EEXIST the next time, as does one whose
            // control id was added by AddControl. A scripted error takes precedence over this.
            if (state.controls.count(mapping->id)) return EEXIST;
            state.controls[mapping->id] = state.mapped;
            return 0;
        }
        if (request != UVCIOC_CTRL_QUERY) return ENOTTY;
        auto* query = static_cast<uvc_xu_control_query*>(arg);
        // UVC request codes; a different code is logged as OTHER and answered like a read.
        const char* name = query->query == 0x85 ? "GET_LEN" : query->query == 0x81 ? "GET_CUR"
                           : query->query == 0x01 ? "SET_CUR" : "OTHER";
        state.log.push_back(std::string(name) + " " + std::to_string(query->unit) + "/" +
                            std::to_string(query->selector) + " " + std::to_string(query->size));
        if (state.replies.empty()) return EPIPE;  // unscripted: the camera stalls
        // A copy of the entry, not a reference, because the next line destroys the one in the
        // queue.
        auto [error, data] = state.replies.front();
        state.replies.pop_front();
        // A failed query leaves the caller's buffer untouched and a failed write is not recorded
        // in written.
        if (error) return error;
        if (query->query == 0x01) {
            state.written.emplace_back(query->data, query->data + query->size);
        } else {
            // The buffer is cleared first, so a short reply is padded with zeros and a long one is
            // cut: {1, 2} read with size 4 gives 1 2 0 0, with size 1 just 1.
            std::memset(query->data, 0, query->size);
            std::memcpy(query->data, data.data(), std::min<std::size_t>(data.size(), query->size));
        }
        return 0;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace orlo_test

/*
 * Builds a list of USB devices and their interfaces by reading small text files and links below
 * the sysfs root. The bus folder is listed once; each device entry with readable ids gets its
 * attributes, then its own folder is searched for interfaces. Missing optional attributes keep
 * their defaults, so a device that reports little still shows up.
 */
#include "sysfs_usb_devices.h"

#include "kit_log.h"
#include "libwdi_kit/wdi.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <unistd.h>

namespace wdi_kit {

namespace {

// A folder that cannot be opened gives an empty list, the same as an empty folder.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order, so sorting makes results repeatable. The order is by bytes:
    // "1-10" comes before "1-2".
    std::sort(names.begin(), names.end());
    return names;
}

// One sysfs attribute without its line end; empty when absent.
std::string Attribute(const std::string& folder, const char* name) {
    std::ifstream file(folder + "/" + name);
    std::string value;
    // If the file did not open, getline fails and the value stays empty.
    std::getline(file, value);
    return value;
}

// A hex attribute of exactly `digits` digits ("4255", "ff").
bool HexAttribute(const std::string& folder, const char* name, size_t digits, unsigned* value) {
    // On failure *value is left alone, which lets callers ignore the result for optional
    // attributes and keep the default of 0. The length and digit checks leave strtoul nothing to
    // reject: "ff" gives 255.
    const std::string text = Attribute(folder, name);
    if (text.size() != digits || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    *value = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

std::string DriverName(const std::string& folder) {
    char target[PATH_MAX];
    // readlink adds no terminating null, so the string is built from the returned length. An
    // interface with no bound driver has no such link and gives an empty name.
    const ssize_t n = ::readlink((folder + "/driver").c_str(), target, sizeof target - 1);
    if (n <= 0) return {};
    const std::string link(target, static_cast<size_t>(n));
    // Keeps the last path part: "../../bus/usb/drivers/usbhid" gives "usbhid". Without a slash,
    // npos + 1 wraps to 0 and the whole text is kept.
    return link.substr(link.rfind('/') + 1);
}

std::vector<SysfsUsbInterface> ReadInterfaces(const std::string& folder, const std::string& device) {
    std::vector<SysfsUsbInterface> interfaces;
    for (const std::string& name : FolderEntries(folder)) {
        // The colon matters: below a hub "1-2", the entry "1-2:1.0" is its interface, but "1-2.3"
        // is another device.
        if (name.rfind(device + ":", 0) != 0) continue;
        const std::string path = folder + "/" + name;
        SysfsUsbInterface interface;
        interface.name = name;
        // Number and class are required; an entry without them is left out. Subclass and protocol
        // may be missing and then stay 0.
        if (!HexAttribute(path, "bInterfaceNumber", 2, &interface.number) ||
            !HexAttribute(path, "bInterfaceClass", 2, &interface.klass)) {
            continue;
        }
        HexAttribute(path, "bInterfaceSubClass", 2, &interface.subclass);
        HexAttribute(path, "bInterfaceProtocol", 2, &interface.protocol);
        interface.driver = DriverName(path);
        interfaces.push_back(interface);
    }
    return interfaces;
}

}  // namespace

bool ReadSysfsUsbDevices(const std::string& sysfs_root, std::vector<SysfsUsbDevice>* devices) {
    const std::string bus = sysfs_root + "/bus/usb/devices";
    // FolderEntries cannot tell an unreadable folder from an empty one, so access is tested here.
    // Read permission lists the names, search permission reaches the entries.
    if (::access(bus.c_str(), R_OK | X_OK) != 0) {
        Log(WDI_LOG_LEVEL_WARNING, "cannot read " + bus + ": " + ErrnoText(errno));
        return false;
    }
    // Cleared only after the access test, so a false return leaves the caller's list as it was.
    devices->clear();
    for (const std::string& name : FolderEntries(bus)) {
        if (name.find(':') != std::string::npos) continue;  // an interface
        const std::string path = bus + "/" + name;
        SysfsUsbDevice device;
        device.name = name;
        if (!HexAttribute(path, "idVendor", 4, &device.vid) || !HexAttribute(path, "idProduct", 4, &device.pid)) {
            Log(WDI_LOG_LEVEL_DEBUG, "skipping " + path + ": no USB ids");
            continue;
        }
        HexAttribute(path, "bcdDevice", 4, &device.revision);
        HexAttribute(path, "bDeviceClass", 2, &device.klass);
        device.product = Attribute(path, "product");
        device.serial = Attribute(path, "serial");
        device.interfaces = ReadInterfaces(path, name);
        devices->push_back(std::move(device));
    }
    return true;
}

}  // namespace wdi_kit

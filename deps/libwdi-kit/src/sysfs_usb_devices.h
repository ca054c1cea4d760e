#pragma once

#include <string>
#include <vector>

namespace wdi_kit {

// One interface of a configured USB device as sysfs shows it.
struct SysfsUsbInterface {
    std::string name;  // "1-2:1.0"
    unsigned number = 0;
    unsigned klass = 0;
    unsigned subclass = 0;
    unsigned protocol = 0;
    std::string driver;  // bound driver's name, empty when none
};

// One USB device below <sysfs>/bus/usb/devices.
struct SysfsUsbDevice {
    std::string name;  // "1-2", "usb1"
    unsigned vid = 0;
    unsigned pid = 0;
    unsigned revision = 0;  // bcdDevice
    unsigned klass = 0;     // bDeviceClass
    std::string product;    // as the device reports it, may be empty
    std::string serial;
    std::vector<SysfsUsbInterface> interfaces;  // by name
};

// The USB devices under sysfs_root, ordered by name. Entries whose ids cannot
// be read are skipped (logged). False when the bus folder cannot be read.
bool ReadSysfsUsbDevices(const std::string& sysfs_root, std::vector<SysfsUsbDevice>* devices);

}  // namespace wdi_kit

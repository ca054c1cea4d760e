// The device list: every present USB device from sysfs, shaped as the
// installers expect (Windows-style ids, one entry per interface of a
// composite device).
#include "kit_environment.h"
#include "kit_log.h"
#include "libwdi_kit/wdi.h"
#include "sysfs_usb_devices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using wdi_kit::SysfsUsbDevice;
using wdi_kit::SysfsUsbInterface;

constexpr unsigned kHubClass = 0x09;

// A format may use fewer than three values; printf ignores the surplus, so callers pass 0 for
// those.
std::string Format(const char* format, unsigned a, unsigned b, unsigned c) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Text of blanks only gives an empty string. For " \tPad " first is 2 and the last match is 4, so
// 3 characters are kept.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Windows lists each interface of a device without a class of its own (or of
// the interface-association class) as a device of its own.
bool IsComposite(const SysfsUsbDevice& device) {
    // A device with a single interface stays one entry even when its class is 0x00.
    return device.interfaces.size() > 1 && (device.klass == 0x00 || device.klass == 0xef);
}

// Empty text becomes null, which is how an interface without a driver ends up with a null driver
// field. The copies come from malloc and are released in FreeEntry.
char* Copy(const std::string& text) { return text.empty() ? nullptr : ::strdup(text.c_str()); }

// interface may be null only when composite is false. For a device that is not composite it is the
// first interface, which then supplies the driver and the class triple.
wdi_device_info* NewEntry(const SysfsUsbDevice& device, const SysfsUsbInterface* interface, bool composite,
                          const wdi_options_create_list& options) {
    std::string description = options.trim_whitespaces ? Trimmed(device.product) : device.product;
    // Tested after trimming, so a product name made of blanks also gets the placeholder when
    // trimming is on.
    if (description.empty()) description = "Unknown USB Device";
    std::string device_id = Format("USB\\VID_%04X&PID_%04X", device.vid, device.pid, 0);
    std::string hardware_id = Format("USB\\VID_%04X&PID_%04X&REV_%04X", device.vid, device.pid, device.revision);
    std::string instance = device.name;
    if (composite) {
        // Vendor 0x1234, product 0x00AB and interface 2 named "1-4:1.2" give the device id
        // "USB\VID_1234&PID_00AB&MI_02\1-4:1.2". The interface's name replaces the device's as the
        // instance, which keeps the entries of one device apart.
        description += " (Interface " + std::to_string(interface->number) + ")";
        const std::string mi = Format("&MI_%02X", interface->number, 0, 0);
        device_id += mi;
        hardware_id += mi;
        instance = interface->name;
    }
    // Zeroed memory matters here: next must be null to end the list, and upper_filter, which is
    // not set below, must be null for FreeEntry.
    auto* entry = static_cast<wdi_device_info*>(std::calloc(1, sizeof(wdi_device_info)));
    if (entry == nullptr) return nullptr;
    entry->vid = static_cast<unsigned short>(device.vid);
    entry->pid = static_cast<unsigned short>(device.pid);
    entry->is_composite = composite;
    entry->mi = composite ? static_cast<unsigned char>(interface->number) : 0;
    entry->desc = Copy(description);
    entry->driver = interface != nullptr ? Copy(interface->driver) : nullptr;
    entry->device_id = Copy(device_id + "\\" + instance);
    entry->hardware_id = Copy(hardware_id);
    const unsigned klass = interface != nullptr ? interface->klass : device.klass;
    entry->compatible_id = interface != nullptr
                               ? Copy(Format("USB\\Class_%02X&SubClass_%02X&Prot_%02X", klass, interface->subclass,
                                             interface->protocol))
                               : Copy(Format("USB\\Class_%02X", klass, 0, 0));
    return entry;
}

void FreeEntry(wdi_device_info* entry) {
    for (const char* text : {entry->desc, entry->driver, entry->device_id, entry->hardware_id,
                             entry->compatible_id, entry->upper_filter}) {
        std::free(const_cast<char*>(text));
    }
    std::free(entry);
}

}  // namespace

extern "C" int wdi_create_list(wdi_device_info** list, wdi_options_create_list* options) {
    if (list == nullptr) return WDI_ERROR_INVALID_PARAM;
    *list = nullptr;
    // Null options mean all flags off: no hubs, only entries without a driver, descriptions
    // untrimmed.
    const wdi_options_create_list chosen = options != nullptr ? *options : wdi_options_create_list{};
    std::vector<SysfsUsbDevice> devices;
    if (!wdi_kit::ReadSysfsUsbDevices(wdi_kit::CurrentEnvironment().sysfs_root, &devices)) {
        return WDI_ERROR_NO_DEVICE;
    }

    // Points at the link to fill next, at first the caller's own pointer, so entries keep the
    // order of the devices and the first needs no special case.
    wdi_device_info** tail = list;
    // Takes over the entry. False means only that memory ran out; an entry dropped by the driver
    // filter is freed and counts as success.
    auto append = [&](wdi_device_info* entry) {
        if (entry == nullptr) return false;
        if (!chosen.list_all && entry->driver != nullptr) {
            FreeEntry(entry);
            return true;
        }
        *tail = entry;
        tail = &entry->next;
        return true;
    };
    for (const SysfsUsbDevice& device : devices) {
        if (device.klass == kHubClass && !chosen.list_hubs) continue;
        bool added = true;
        if (IsComposite(device)) {
            for (const SysfsUsbInterface& interface : device.interfaces) {
                // After a failure the short circuit keeps further entries from being built, which
                // nobody would own.
                added = added && append(NewEntry(device, &interface, true, chosen));
            }
        } else {
            const SysfsUsbInterface* first = device.interfaces.empty() ? nullptr : &device.interfaces.front();
            added = append(NewEntry(device, first, false, chosen));
        }
        if (!added) {
            // The list is null-terminated after each append, so a partial one can be destroyed
            // like a full one.
            wdi_destroy_list(*list);
            *list = nullptr;
            return WDI_ERROR_RESOURCE;
        }
    }
    // Also reached when devices exist but the hub and driver filters dropped them all.
    if (*list == nullptr) {
        wdi_kit::Log(WDI_LOG_LEVEL_INFO, "no USB device found");
        return WDI_ERROR_NO_DEVICE;
    }
    return WDI_SUCCESS;
}

// A null list is accepted. next is read first because FreeEntry releases the node that holds it.
extern "C" int wdi_destroy_list(wdi_device_info* list) {
    while (list != nullptr) {
        wdi_device_info* next = list->next;
        FreeEntry(list);
        list = next;
    }
    return WDI_SUCCESS;
}

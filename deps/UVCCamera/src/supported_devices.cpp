/*
 * Looks up a USB id pair in the model table; both must match.
 */
#include "supported_devices.h"

bool IsSupportedDevice(std::uint16_t vendor_id, std::uint16_t product_id) {
    for (const auto& device : kSupportedDevices) {
        if (device.vendor_id == vendor_id && device.product_id == product_id) return true;
    }
    return false;
}

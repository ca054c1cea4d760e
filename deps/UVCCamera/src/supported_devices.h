#pragma once

#include <cstdint>

// The camera models the library works with: one vendor id, two product ids.
struct SupportedDevice {
    std::uint16_t vendor_id;
    std::uint16_t product_id;
    const char* model_name;
};

constexpr std::uint16_t kSupportedVendorId = 0x3A4C;

constexpr SupportedDevice kSupportedDevices[] = {
    {kSupportedVendorId, 0x0101, "Zentavix Orlo"},
    {kSupportedVendorId, 0x0102, "Zentavix Orlo Pro"},
};

constexpr int kSupportedDeviceCount = static_cast<int>(sizeof(kSupportedDevices) / sizeof(kSupportedDevices[0]));

bool IsSupportedDevice(std::uint16_t vendor_id, std::uint16_t product_id);

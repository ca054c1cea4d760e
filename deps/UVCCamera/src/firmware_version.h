#pragma once

// Firmware version texts, in one place for the library's version cache, the simulated
// camera and (through uvc_camera.h) the camera model.

#include <cstdint>
#include <string>
#include <vector>

#include "uvc_camera.h"

namespace uvc {

// The five numbers of a "v%d.%d.%d.%d_build%d" text; numbers the text does not
// reach stay 0.
struct FirmwareVersionNumbers {
    std::int32_t parts[5] = {0, 0, 0, 0, 0};
};
FirmwareVersionNumbers ParseFirmwareVersion(const std::string& text);

// Number by number: negative when first is older, 0 when equal, positive when newer.
int CompareFirmwareVersions(const FirmwareVersionNumbers& first, const FirmwareVersionNumbers& second);

// The same text with its build number one higher; "_build1" is appended to a text
// without one.
std::string NextFirmwareBuild(const std::string& version);

}  // namespace uvc

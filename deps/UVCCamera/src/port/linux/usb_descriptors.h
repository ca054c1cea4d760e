#pragma once

// The parts of a USB device's descriptors the backend needs: the extension
// units and the camera terminal's controls of a video function, found in the blob sysfs offers as "descriptors"
// (the device descriptor followed by the configuration descriptors).

#include <cstdint>
#include <optional>
#include <vector>

#include "port/guid.h"

namespace port {
namespace v4l2 {

struct ExtensionUnitDescriptor {
    std::uint8_t unit_id = 0;
    Guid guid;  // guidExtensionCode, bytes as in the descriptor
};

// The extension units declared in the VideoControl interface with the given
// number, in descriptor order. A truncated or malformed blob yields the units
// found before the damage.
std::vector<ExtensionUnitDescriptor> FindExtensionUnits(const std::vector<std::uint8_t>& descriptors,
                                                        int interface_number);

// Bits of a camera terminal's bmControls.
constexpr std::uint32_t kCameraTerminalRollAbsolute = 1u << 12;

// The bmControls of the camera terminal declared in the VideoControl interface
// with the given number (up to its first four bytes), if it declares one.
std::optional<std::uint32_t> FindCameraTerminalControls(const std::vector<std::uint8_t>& descriptors,
                                                        int interface_number);

// The unit id of the extension unit with this GUID, if the list has one.
std::optional<std::uint8_t> UnitIdFor(const std::vector<ExtensionUnitDescriptor>& units, const Guid& guid);

}  // namespace v4l2
}  // namespace port

#include "port/linux/usb_descriptors.h"

namespace port {
namespace v4l2 {
namespace {

constexpr std::uint8_t kDescriptorConfiguration = 0x02;
constexpr std::uint8_t kDescriptorInterface = 0x04;
constexpr std::uint8_t kDescriptorClassInterface = 0x24;
constexpr std::uint8_t kClassVideo = 0x0E;
constexpr std::uint8_t kSubclassVideoControl = 0x01;
constexpr std::uint8_t kVideoControlExtensionUnit = 0x06;
// bLength, bDescriptorType, bDescriptorSubtype, bUnitID, guidExtensionCode (16),
// bNumControls, bNrInPins.
constexpr std::size_t kExtensionUnitMinLength = 22;
constexpr std::size_t kInterfaceLength = 9;

}  // namespace

std::vector<ExtensionUnitDescriptor> FindExtensionUnits(const std::vector<std::uint8_t>& descriptors,
                                                        int interface_number) {
    std::vector<ExtensionUnitDescriptor> units;
    bool in_video_control = false;
    std::size_t offset = 0;
    while (offset + 2 <= descriptors.size()) {
        const std::size_t length = descriptors[offset];
        // A zero length would never advance; an overlong one runs past the blob.
        if (length < 2 || offset + length > descriptors.size()) break;
        const std::uint8_t* d = &descriptors[offset];
        switch (d[1]) {
        case kDescriptorConfiguration:
            in_video_control = false;
            break;
        case kDescriptorInterface:
            in_video_control = length >= kInterfaceLength && d[2] == interface_number && d[5] == kClassVideo &&
                               d[6] == kSubclassVideoControl;
            break;
        case kDescriptorClassInterface:
            if (in_video_control && length >= kExtensionUnitMinLength && d[2] == kVideoControlExtensionUnit) {
                units.push_back({d[3], Guid::FromBytes(d + 4)});
            }
            break;
        default:
            break;
        }
        offset += length;
    }
    return units;
}

std::optional<std::uint8_t> UnitIdFor(const std::vector<ExtensionUnitDescriptor>& units, const Guid& guid) {
    for (const auto& unit : units) {
        if (unit.guid == guid) return unit.unit_id;
    }
    return std::nullopt;
}

}  // namespace v4l2
}  // namespace port

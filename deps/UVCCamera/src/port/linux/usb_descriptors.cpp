/*
 * Reads a camera's extension units and camera terminal controls out of its raw USB descriptors.
 * Both searches use WalkVideoControl, which steps from descriptor to descriptor by their length
 * bytes and passes on those inside the wanted VideoControl interface. The walk guarantees only
 * that a descriptor lies within the blob, so each visitor checks the length before it reads
 * fields. UnitIdFor then looks up a unit in the resulting list by its GUID.
 */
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
constexpr std::uint8_t kVideoControlInputTerminal = 0x02;
constexpr std::uint16_t kTerminalTypeCamera = 0x0201;
// bLength … wOcularFocalLength (15 bytes), bControlSize, bmControls.
constexpr std::size_t kCameraTerminalControlSizeOffset = 14;

// Calls visit(descriptor, length) for every class-specific descriptor of the
// VideoControl interface with the given number. A zero or overlong length ends the walk.
template <class Visit>
void WalkVideoControl(const std::vector<std::uint8_t>& descriptors, int interface_number, Visit visit) {
    // Descriptors carry no reference to their interface; they belong to the last interface
    // descriptor before them. This flag remembers whether that was the wanted one.
    bool in_video_control = false;
    std::size_t offset = 0;
    while (offset + 2 <= descriptors.size()) {
        const std::size_t length = descriptors[offset];
        // A length below 2 cannot cover the two header bytes, and zero would keep the loop in
        // place forever. What was visited before the break stays valid.
        if (length < 2 || offset + length > descriptors.size()) break;
        const std::uint8_t* d = &descriptors[offset];
        // A new configuration ends the previous interface, so its descriptors are not credited to
        // it.
        if (d[1] == kDescriptorConfiguration) {
            in_video_control = false;
        } else if (d[1] == kDescriptorInterface) {
            // The length is tested first because d[5] and d[6] are read afterwards. Another
            // interface, or one of another class, switches the flag off again.
            in_video_control = length >= kInterfaceLength && d[2] == interface_number && d[5] == kClassVideo &&
                               d[6] == kSubclassVideoControl;
        } else if (d[1] == kDescriptorClassInterface && in_video_control) {
            visit(d, length);
        }
        offset += length;
    }
}

}  // namespace

std::vector<ExtensionUnitDescriptor> FindExtensionUnits(const std::vector<std::uint8_t>& descriptors,
                                                        int interface_number) {
    std::vector<ExtensionUnitDescriptor> units;
    WalkVideoControl(descriptors, interface_number, [&units](const std::uint8_t* d, std::size_t length) {
        // The minimum length covers the GUID in bytes 4 to 19. Shorter descriptors are passed
        // over, and the walk goes on.
        if (length >= kExtensionUnitMinLength && d[2] == kVideoControlExtensionUnit)
            units.push_back({d[3], Guid::FromBytes(d + 4)});
    });
    return units;
}

std::optional<std::uint32_t> FindCameraTerminalControls(const std::vector<std::uint8_t>& descriptors,
                                                        int interface_number) {
    std::optional<std::uint32_t> controls;
    WalkVideoControl(descriptors, interface_number, [&controls](const std::uint8_t* d, std::size_t length) {
        // The first usable camera terminal wins. The length test guarantees that the size byte at
        // offset 14 exists.
        if (controls || length <= kCameraTerminalControlSizeOffset || d[2] != kVideoControlInputTerminal) return;
        // The type is little-endian: the bytes 01 02 give 0x0201.
        if ((d[4] | d[5] << 8) != kTerminalTypeCamera) return;
        const std::size_t size = d[kCameraTerminalControlSizeOffset];
        // With a size of 3 the descriptor needs at least 14 + 1 + 3 = 18 bytes; a shorter one is
        // ignored.
        if (length < kCameraTerminalControlSizeOffset + 1 + size) return;
        std::uint32_t bits = 0;
        // The first byte holds the lowest bits. The bytes 00 10 00 give 0x1000, which is bit 12,
        // the one kCameraTerminalRollAbsolute tests. Bytes beyond the fourth would not fit the
        // result and are dropped.
        for (std::size_t i = 0; i < size && i < 4; ++i)
            bits |= static_cast<std::uint32_t>(d[kCameraTerminalControlSizeOffset + 1 + i]) << (8 * i);
        controls = bits;
    });
    return controls;
}

std::optional<std::uint8_t> UnitIdFor(const std::vector<ExtensionUnitDescriptor>& units, const Guid& guid) {
    // If a GUID occurs twice, the unit declared first is used.
    for (const auto& unit : units) {
        if (unit.guid == guid) return unit.unit_id;
    }
    return std::nullopt;
}

}  // namespace v4l2
}  // namespace port

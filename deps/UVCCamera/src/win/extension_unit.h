#pragma once

// Wire form of the vendor extension unit: the property request and the two
// transfer procedures every extension-unit command is built on.

#include <array>
#include <cstdint>

#include "port/bytes.h"
#include "port/port.h"

// {FAF1672D-B71B-4793-8C91-7B1C9B7F95F8}
constexpr port::Guid kExtensionUnitSet =
    port::Guid::FromFields(0xFAF1672D, 0xB71B, 0x4793, {0x8C, 0x91, 0x7B, 0x1C, 0x9B, 0x7F, 0x95, 0xF8});
constexpr std::uint32_t kExtensionUnitNode = 1;
constexpr std::uint32_t kExtensionUnitPayloadSize = 255;
// Largest selector a camera can announce (a 16-bit length); larger announcements
// are refused rather than allocated.
constexpr std::uint32_t kExtensionUnitMaxSelectorSize = 0xFFFF;

// The camera's selectors.
enum ExtensionUnitSelector : std::uint32_t {
    kSelectorDeviceValue = 1,
    kSelectorVideoMode = 2,
    kSelectorDeviceInfo = 3,
    kSelectorGimbal = 4,
    kSelectorGesture = 5,
    kSelectorGestureConfig = 6,
    kSelectorAudioDenoise = 7,
    kSelectorDrawBox = 8,
    kSelectorExposureCompensation = 9,
    kSelectorPhotoStorageMode = 10,
    kSelectorDeviceStatus = 11,
    kSelectorSerialNumber = 12,
    kSelectorAliasName = 13,
    kSelectorControlCommand = 14,
    kSelectorRegion = 15,
    kSelectorExposureCurve = 16,
    kSelectorUsbClass = 17,
    kSelectorTrackingSpeed = 18,
    kSelectorCompositionStyle = 19,
    kSelectorTrackObjects = 20,
    kSelectorTrackTarget = 21,
    kSelectorPanTiltSpeed = 22,
    kSelectorExtraInfo = 23,
    kSelectorCenterBias = 24,
    kSelectorIso = 25,
    kSelectorPanTiltPosition = 26,
    kSelectorExtendFunc = 27,
    kSelectorResolution = 28,
    kSelectorShutter = 29,
    kSelectorAutoExposure = 30,
};

// A command's payload: zero-filled, at most 255 bytes travel.
using ExtensionUnitPayload = std::array<std::uint8_t, kExtensionUnitPayloadSize>;

// What a read moved: the size the camera announced and the bytes it delivered
// into the payload (at most 255).
struct ExtensionUnitTransfer {
    std::uint32_t announced = 0;
    std::uint32_t delivered = 0;
};

// The 32-byte request: set, id (the selector), flags, node id, reserved.
std::array<std::uint8_t, port::kPropertyNodeRequestSize> BuildExtensionUnitRequest(std::uint32_t selector,
                                                                                   std::uint32_t flags);

// Size query, then a get of the announced size. On S_OK the payload holds the
// delivered bytes followed by zeros; otherwise it is unchanged. Never returns a
// non-negative status other than S_OK: a size query that succeeds without a size
// and a transfer that ends in another success code both count as failures.
HRESULT ReadExtensionUnit(port::KsControl* ks, std::uint32_t selector, ExtensionUnitPayload* payload,
                          ExtensionUnitTransfer* transfer = nullptr);

// Size query, then a set of the announced size: the payload at the front, zeros
// behind it. The result is the status of the set.
HRESULT WriteExtensionUnit(port::KsControl* ks, std::uint32_t selector, const ExtensionUnitPayload& payload);

// The camera's USB personality switches.
#include "port/sim/sim_usb_personality.h"

#include "port/sim/sim_selector_kit.h"

namespace sim {
namespace {

constexpr std::uint32_t kPhotoStorageMode = 10, kUsbClass = 17;
constexpr std::uint8_t kVideoMode = 0, kPhotoMode = 1, kStorageMode = 2;
constexpr std::uint8_t kSimpleClass = 3, kMscReadOnly = 4;

HRESULT SwitchPhotoStorageMode(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    SimUsbPersonalityState& usb = camera.family<SimUsbPersonalityState>();
    const std::uint8_t mode = ByteAt(bytes, 0);
    // An unknown mode is refused before any state changes, so a read still returns the last
    // accepted mode.
    if (mode != kVideoMode && mode != kPhotoMode && mode != kStorageMode) return kSimRefused;
    usb.photo_storage_mode = mode;
    if (mode == kStorageMode) {
        // Clears what an earlier kMscReadOnly request may have left, since this route leads to the
        // writable storage personality. Video and photo mode are just stored and cause no restart.
        usb.storage_read_only = false;
        RestartAs(camera, Personality::MassStorage);
    }
    return S_OK;
}

HRESULT SwitchUsbClass(SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
    switch (ByteAt(bytes, 0)) {
    case kSimpleClass:
        RestartAs(camera, Personality::SimpleClass);
        return S_OK;
    case kMscReadOnly:
        // Set before the restart, so the flag already holds when the new personality takes over.
        camera.family<SimUsbPersonalityState>().storage_read_only = true;
        RestartAs(camera, Personality::MassStorage);
        return S_OK;
    default:
        return kSimRefused;
    }
}

}  // namespace

void RestartAs(SimCamera& camera, Personality personality) {
    camera.family<SimUsbPersonalityState>().restarts.push_back(personality);
    // The restart is recorded at once but the switch waits until the request is answered. The
    // callback holds a plain reference, so the camera must still exist then.
    camera.RunAfterRequest([&camera, personality] { camera.SetPersonality(personality); });
}

void InstallUsbPersonalitySelectors(SimCamera& camera) {
    const auto read_mode = [](SimCamera& c) {
        return std::vector<std::uint8_t>{c.family<SimUsbPersonalityState>().photo_storage_mode};
    };
    camera.RegisterSelector(kPhotoStorageMode, {1, read_mode, SwitchPhotoStorageMode});
    // The empty read function leaves this selector with a write handler alone.
    camera.RegisterSelector(kUsbClass, {1, {}, SwitchUsbClass});
}

}  // namespace sim

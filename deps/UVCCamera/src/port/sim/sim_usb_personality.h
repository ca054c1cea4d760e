#pragma once

// The camera's USB personality switches on its extension unit: photo and
// storage mode (selector 10) and the USB class (17: simple class, read-only
// mass storage). Leaving the UVC personality goes through RestartAs, which the
// simple-class side also uses to come back.

#include <cstdint>
#include <vector>

#include "port/sim/sim_camera.h"

namespace sim {

struct SimUsbPersonalityState {
    std::uint8_t photo_storage_mode = 0;  // selector 10: 0 video, 1 photo, 2 storage
    bool storage_read_only = false;       // the mass-storage personality is the read-only one
    std::vector<Personality> restarts;    // personalities the camera restarted as, oldest first
};

// From a request handler (camera lock held): once the current request is
// answered the camera drops off the bus and comes back as personality, a new
// USB device, so handles to the old one are gone.
void RestartAs(SimCamera& camera, Personality personality);

void InstallUsbPersonalitySelectors(SimCamera& camera);

}  // namespace sim

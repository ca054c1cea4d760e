// Every protocol family a simulated camera speaks. A new family adds its
// installer here.
#include "port/sim/sim_camera.h"
#include "port/sim/sim_protocol.h"
#include "port/sim/sim_standard_controls.h"

namespace sim {

void InstallCameraFamilies(SimCamera& camera) {
    InstallExtensionUnit(camera);
    InstallDeviceSelectors(camera);
    InstallStandardControls(camera);
}

}  // namespace sim

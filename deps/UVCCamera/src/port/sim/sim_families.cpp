// Every protocol family a simulated camera speaks. A new family adds its
// installer here.
#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_exposure_selectors.h"
#include "port/sim/sim_gimbal.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_protocol.h"
#include "port/sim/sim_simple_class.h"
#include "port/sim/sim_standard_controls.h"
#include "port/sim/sim_stream_selectors.h"
#include "port/sim/sim_usb_personality.h"

namespace sim {

// Gives one camera its full behaviour by passing it to each installer in turn. The extension
// unit's handler looks selectors up when a request arrives, so the selector installers may run
// after it, as they do here.
void InstallCameraFamilies(SimCamera& camera) {
    InstallExtensionUnit(camera);
    InstallDeviceSelectors(camera);
    InstallAiSelectors(camera);
    InstallExposureSelectors(camera);
    InstallMotionSelectors(camera);
    InstallStreamSelectors(camera);
    InstallUsbPersonalitySelectors(camera);
    InstallGimbal(camera);
    InstallSimpleClassDevice(camera);
    InstallStandardControls(camera);
}

}  // namespace sim

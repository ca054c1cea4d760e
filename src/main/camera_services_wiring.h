#pragma once

namespace Webcam {

// Hands the layers below the online services the program's previewer, camera controller,
// developer model, usage reporter, settings file and tone curve (camera/camera_services.h).
// Each service is looked up when it is first called, so wiring creates none of them.
void WireCameraServices();

}  // namespace Webcam

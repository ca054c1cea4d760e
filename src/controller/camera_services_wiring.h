#pragma once

namespace Webcam {

// Hands the camera model the program's previewer, developer model, usage reporter,
// settings file and tone curve (camera/camera_services.h). Each service is looked up
// when the model first calls it, so wiring creates none of them.
void WireCameraServices();

}  // namespace Webcam

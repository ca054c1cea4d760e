#pragma once

namespace Webcam {

// Registers the C++ types the QML screens use: module "Webcam" 1.0 with the process
// singletons, and the stand-alone modules. Call it before the first QML file loads;
// every engine of the process then reaches the same singletons.
void RegisterQmlTypes();

}  // namespace Webcam

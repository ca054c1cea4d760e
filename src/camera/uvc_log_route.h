#pragma once

namespace Webcam {

// Sends the camera library's log lines into the program's log, with the library's
// own file names, lines and levels. Called once at start-up, before any camera is used.
void RouteCameraLibraryLog();

}  // namespace Webcam

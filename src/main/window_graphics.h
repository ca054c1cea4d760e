#pragma once

#include <QSurfaceFormat>

#include <functional>

namespace Webcam {

// How the program's windows are drawn. Qt Quick aborts the whole program when it cannot
// create a window's OpenGL context, so this is settled before the first window exists.
enum class WindowGraphics {
    WantedFormat,           // OpenGL with the default surface format the program set
    PlatformDefaultFormat,  // OpenGL with the platform's own default format
    Software,               // Qt Quick's software renderer
};

// Whether an OpenGL context of this format can be created and made current.
using ContextCheck = std::function<bool(const QSurfaceFormat&)>;

// The first way that works, in the order of the enumeration; each format is checked as a
// translucent Qt Quick window asks for it.
WindowGraphics ChooseWindowGraphics(const QSurfaceFormat& wanted, const ContextCheck& check);

// Checks the platform's OpenGL with the current default surface format and, when it
// falls short, switches to the fallback and logs it once. Needs the application object;
// must run before any Qt Quick window is created. Does nothing when Qt Quick was already
// told to use the software renderer.
WindowGraphics SetUpWindowGraphics();

}  // namespace Webcam

#pragma once

#include <Qt>

#include <optional>

namespace Webcam {

// Scale-factor rounding for a primary monitor of the given width: wide monitors round,
// the others round up only from .75. Without a width the second applies.
Qt::HighDpiScaleFactorRoundingPolicy PolicyForWidth(std::optional<int> width);

// Width in pixels of the primary monitor's current mode, read from the X server before
// any Qt application exists: the RandR primary output, else the root screen. None
// without an X display.
std::optional<int> PrimaryMonitorWidth();

}  // namespace Webcam

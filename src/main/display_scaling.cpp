/*
 * Chooses how Qt rounds fractional scale factors from the primary monitor's width, which it asks
 * Xlib and RandR for directly. When RandR yields no width, the default screen's width is taken
 * instead; without a display there is none.
 */
#include "main/display_scaling.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace Webcam {

namespace {

constexpr int kRoundFromWidth = 2560;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// Width of the CRTC that drives the primary output; none when RandR names no primary
// output or it is off.
std::optional<int> PrimaryOutputWidth(Display* display, Window root) {
    int event_base = 0;
    int error_base = 0;
    // The server may lack the extension, and the RandR calls below need it.
    if (!XRRQueryExtension(display, &event_base, &error_base)) return std::nullopt;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary == None) return std::nullopt;
    // Each reply is owned by a unique_ptr, so the early returns free it, before the caller closes
    // the display.
    std::unique_ptr<XRRScreenResources, decltype(&XRRFreeScreenResources)> resources(
        XRRGetScreenResourcesCurrent(display, root), &XRRFreeScreenResources);
    if (!resources) return std::nullopt;
    std::unique_ptr<XRROutputInfo, decltype(&XRRFreeOutputInfo)> output(
        XRRGetOutputInfo(display, resources.get(), primary), &XRRFreeOutputInfo);
    if (!output || output->crtc == None) return std::nullopt;
    std::unique_ptr<XRRCrtcInfo, decltype(&XRRFreeCrtcInfo)> crtc(
        XRRGetCrtcInfo(display, resources.get(), output->crtc), &XRRFreeCrtcInfo);
    if (!crtc || crtc->width == 0) return std::nullopt;
    return static_cast<int>(crtc->width);
}

}  // namespace

Qt::HighDpiScaleFactorRoundingPolicy PolicyForWidth(std::optional<int> width) {
    // The limit is inclusive: a factor of 1.5 becomes 2 at width 2560, but 1 at 1920.
    if (width && *width >= kRoundFromWidth) return Qt::HighDpiScaleFactorRoundingPolicy::Round;
    return Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor;
}

std::optional<int> PrimaryMonitorWidth() {
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) return std::nullopt;
    const int screen = DefaultScreen(display.get());
    if (auto width = PrimaryOutputWidth(display.get(), RootWindow(display.get(), screen))) return width;
    return DisplayWidth(display.get(), screen);
}

}  // namespace Webcam

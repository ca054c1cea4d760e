/*
 * Lists the sizes of a process's visible windows by walking the direct children of the default
 * root window. A child counts when it is viewable and its _NET_WM_PID property equals the wanted
 * pid.
 */
#pragma once

// What an X display shows of a program: its viewable top-level windows.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <vector>

namespace orlo_test {

struct Size {
    int width;
    int height;
};

inline std::optional<long> WindowPid(Display* display, Window window) {
    // True means the atom is looked up but not created; 0 says that no client has named it yet.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == 0) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        !data) {
        return std::nullopt;
    }
    std::optional<long> pid;
    // Xlib hands out 32-bit format items as longs, even where a long has 64 bits.
    if (format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
    XFree(data);
    return pid;
}

// Sizes of the viewable top-level windows of the process.
inline std::vector<Size> ViewableWindowsOf(Display* display, long pid) {
    std::vector<Size> sizes;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return sizes;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        // An empty optional differs from any pid, so windows without the property are skipped too.
        if (WindowPid(display, children[i]) != pid) continue;
        sizes.push_back({attributes.width, attributes.height});
    }
    if (children) XFree(children);
    return sizes;
}

}  // namespace orlo_test

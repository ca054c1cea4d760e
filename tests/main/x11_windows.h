#pragma once

// What a test sees of a program's windows on an X display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <vector>

namespace orlo_test {

struct XWindowInfo {
    Window window;
    Window parent;
    int x;  // on the root window
    int y;
    int width;
    int height;
    bool viewable;
};

inline std::optional<long> WindowPid(Display* display, Window window) {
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
    if (format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
    XFree(data);
    return pid;
}

// Every window of the process below start, at any depth (embedded ones included).
inline void CollectWindowsOf(Display* display, Window start, long pid, std::vector<XWindowInfo>* out) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, start, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
        if (WindowPid(display, children[i]) == pid) {
            int x = 0;
            int y = 0;
            Window child = 0;
            XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
            out->push_back({children[i], start, x, y, attributes.width, attributes.height,
                            attributes.map_state == IsViewable});
        }
        CollectWindowsOf(display, children[i], pid, out);
    }
    if (children) XFree(children);
}

inline std::vector<XWindowInfo> WindowsOf(Display* display, long pid) {
    std::vector<XWindowInfo> windows;
    CollectWindowsOf(display, DefaultRootWindow(display), pid, &windows);
    return windows;
}

// The viewable top-level windows of the process.
inline std::vector<XWindowInfo> ViewableTopLevelsOf(Display* display, long pid) {
    std::vector<XWindowInfo> windows;
    for (const XWindowInfo& w : WindowsOf(display, pid))
        if (w.viewable && w.parent == DefaultRootWindow(display)) windows.push_back(w);
    return windows;
}

}  // namespace orlo_test

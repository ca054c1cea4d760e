#pragma once

// What a test sees of a program's windows on an X display.

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace orlo_test {

using DisplayHandle = std::unique_ptr<Display, int (*)(Display*)>;

// An X display (the shared one unless named), for a test that walks its window tree; null
// without one. A window (of the program or another test's) may go while the tree is
// walked, so X errors are ignored: Xlib's default handler would end the test.
inline DisplayHandle OpenSharedDisplay(const char* name = nullptr) {
    DisplayHandle display(XOpenDisplay(name), &XCloseDisplay);
    if (display) XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return display;
}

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

inline bool IsMainWindow(const XWindowInfo& w) { return w.width == 1280 && w.height == 718; }
inline bool IsToolbarWindow(const XWindowInfo& w) { return w.width == 736 && w.height == 88; }

// The program's window that sits inside another one: the icon in the tray.
inline std::optional<XWindowInfo> EmbeddedIcon(Display* display, long pid) {
    for (const XWindowInfo& w : WindowsOf(display, pid))
        if (w.viewable && w.parent != DefaultRootWindow(display) && w.width < 200 && w.height < 200) return w;
    return std::nullopt;
}

inline std::optional<XWindowInfo> TopLevel(Display* display, long pid,
                                           const std::function<bool(const XWindowInfo&)>& match) {
    for (const XWindowInfo& w : ViewableTopLevelsOf(display, pid))
        if (match(w)) return w;
    return std::nullopt;
}

inline std::optional<XWindowInfo> WaitForWindow(const std::function<std::optional<XWindowInfo>()>& find,
                                                int timeoutMs = 10000) {
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(50))
        if (auto w = find()) return w;
    return std::nullopt;
}

// The window once it has kept its place and size for a moment: a window just shown may
// still grow to its content (and a centred one move) before a click on it lands right.
inline std::optional<XWindowInfo> WaitForSettledWindow(const std::function<std::optional<XWindowInfo>()>& find,
                                                       int timeoutMs = 10000) {
    std::optional<XWindowInfo> last;
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(200)) {
        std::optional<XWindowInfo> now = find();
        if (now && last && now->x == last->x && now->y == last->y && now->width == last->width &&
            now->height == last->height)
            return now;
        last = now;
    }
    return std::nullopt;
}

inline bool WaitForGone(const std::function<std::optional<XWindowInfo>()>& find, int timeoutMs = 10000) {
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(50))
        if (!find()) return true;
    return false;
}

// A real pointer click (or several) at a root position; the pause lets the program see
// the pointer arrive first.
inline void Click(Display* display, int x, int y, unsigned int button = 1, int times = 1) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    QThread::msleep(100);
    for (int i = 0; i < times; ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XFlush(display);
}

// Whether the top-level window under the pointer is `window`.
inline bool UnderPointer(Display* display, Window window) {
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    return XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask) &&
           child == window;
}

// A click at a root position on `window`. The windows of other programs on the same display
// may come up over it at any time, also after it was raised: it is raised again until it is
// under the pointer, and the press goes in while the server is held, so that no window can
// come up between the check and the press. False when it stayed covered.
inline bool ClickOn(Display* display, Window window, int x, int y, int timeoutMs) {
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(20)) {
        XRaiseWindow(display, window);
        Click(display, x, y, 1, 0);  // the pointer rests there first, as a hand's would
        XGrabServer(display);
        const bool under = UnderPointer(display, window);
        if (under) {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        }
        XUngrabServer(display);
        XSync(display, False);
        if (under) return true;
    }
    return false;
}

// What a window manager's close button sends.
inline void CloseWindow(Display* display, Window window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Colours on screen inside the window, every second pixel: a blank window has one or two.
inline int DistinctColours(Display* display, const XWindowInfo& w) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), w.x, w.y, w.width, w.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    QSet<unsigned long> colours;
    for (int y = 0; y < w.height; y += 2)
        for (int x = 0; x < w.width; x += 2) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}

}  // namespace orlo_test

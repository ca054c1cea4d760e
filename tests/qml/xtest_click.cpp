/*
 * Sends pointer input through the XTest extension, so that it reaches windows as input from the X
 * server. Each call opens its own display connection, checks for the extension, sends its requests
 * and closes again, so no state is kept between calls.
 */
#include "xtest_click.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>

namespace orlo_test {

namespace {

bool WithXTest(const std::function<void(Display*)>& send) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const bool available = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
    if (available) {
        send(display);
        // Flushes the buffered requests and waits until the server has processed them, so they
        // have taken effect when the function returns.
        XSync(display, False);
    }
    XCloseDisplay(display);
    return available;
}

}  // namespace

bool XTestMove(int screenX, int screenY) {
    // -1 means the screen the pointer is on.
    return WithXTest([=](Display* display) { XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime); });
}

bool XTestButton(bool press) {
    return WithXTest([=](Display* display) { XTestFakeButtonEvent(display, 1, press ? True : False, CurrentTime); });
}

bool XTestClick(int screenX, int screenY) {
    return WithXTest([=](Display* display) {
        XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    });
}

bool XTestWheel(int screenX, int screenY, bool down) {
    // X reports the wheel as buttons 4 (up) and 5 (down).
    const unsigned int button = down ? 5 : 4;
    return WithXTest([=](Display* display) {
        XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    });
}

}  // namespace orlo_test

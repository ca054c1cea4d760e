#include "xtest_click.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace orlo_test {

bool XTestClick(int screenX, int screenY) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const bool available = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
    if (available) {
        XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return available;
}

}  // namespace orlo_test

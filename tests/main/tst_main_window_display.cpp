// The program on a real X display with the simulated camera: its main window comes up.
#include "../app/helper_process.h"
#include "program_env.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <optional>

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;

struct Size {
    int width;
    int height;
};

std::optional<long> WindowPid(Display* display, Window window) {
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

// Sizes of the viewable top-level windows of the process.
std::vector<Size> ViewableWindowsOf(Display* display, long pid) {
    std::vector<Size> sizes;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return sizes;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (WindowPid(display, children[i]) != pid) continue;
        sizes.push_back({attributes.width, attributes.height});
    }
    if (children) XFree(children);
    return sizes;
}

TEST(MainWindowDisplay, MainWindowAppearsAtItsSize) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), &XCloseDisplay);
    ASSERT_TRUE(display);

    ProgramEnv env;
    env.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.env().insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("switch to main_window"), 30000)) << program.Output().toStdString();

    bool found = false;
    for (QDeadlineTimer deadline(10000); !found && !deadline.hasExpired(); QThread::msleep(50)) {
        for (const Size& size : ViewableWindowsOf(display.get(), program.Pid()))
            found = found || (size.width == 1280 && size.height == 718);
    }
    EXPECT_TRUE(found) << "no viewable 1280x718 window of the program";
    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace

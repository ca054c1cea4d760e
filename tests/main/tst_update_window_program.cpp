// The program on a real X display with a loopback upgrade service that offers a newer client
// marked important: the update window shows at start, and a real click on "Remind me later"
// closes it and stores the postponement in the settings file.
#include "../app/helper_process.h"
#include "program_env.h"
#include "upgrade_server.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QSettings>
#include <QThread>

#include <memory>
#include <optional>

// X11 last: Xlib's macros (None, Bool) clash with names in the headers above.
#include "x11_windows.h"

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;
using orlo_test::UpgradeServer;

struct Geometry {
    Window window = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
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

// The viewable top-level window of the process that is `width` wide.
std::optional<Geometry> ViewableWindow(Display* display, long pid, int width) {
    std::optional<Geometry> found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width != width || WindowPid(display, children[i]) != pid) continue;
        found = Geometry{children[i], a.x, a.y, a.width, a.height};
    }
    if (children) XFree(children);
    return found;
}

std::optional<Geometry> WaitForWindow(Display* display, long pid, int width, bool viewable, int timeout_ms) {
    for (QDeadlineTimer deadline(timeout_ms); !deadline.hasExpired(); QThread::msleep(50)) {
        std::optional<Geometry> window = ViewableWindow(display, pid, width);
        if (window.has_value() == viewable) return window.has_value() ? window : Geometry{};
    }
    return std::nullopt;
}

void Click(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

TEST(UpdateWindowProgram, ImportantReleaseShowsAtStartAndLaterPostponesIt) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
    const orlo_test::DisplayHandle display = orlo_test::OpenSharedDisplay();
    ASSERT_TRUE(display);

    UpgradeServer server;
    server.setReply({200, UpgradeServer::Offer("99.0.0", "https://download.invalid/setup", true,
                                               R"({"en_us":{"note":"Faster start"}})")});
    ProgramEnv env;
    env.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.env().insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.env().insert(QStringLiteral("ORLO_UPGRADE_API_BASE"), server.base());
    env.env().remove(QStringLiteral("ORLO_UPGRADE_API_TEST_BASE"));
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("It is an important app update!"), 30000))
        << program.Output().toStdString();
    EXPECT_EQ(server.received().at(0).path, "/app/v1/common/upgrade/orlo_controller_win");

    const std::optional<orlo_test::XWindowInfo> window = orlo_test::WaitForSettledWindow(
        [&] {
            return orlo_test::TopLevel(display.get(), program.Pid(),
                                       [](const orlo_test::XWindowInfo& w) { return w.width == 450; });
        },
        10000);
    ASSERT_TRUE(window) << "no update window of the program";
    // "Remind me later": 110 x 32, 80 from the left edge, 24 above the bottom edge.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    XRaiseWindow(display.get(), window->window);
    Click(display.get(), window->x + 80 + 55, window->y + window->height - 24 - 16);
    EXPECT_TRUE(WaitForWindow(display.get(), program.Pid(), 450, false, 10000)) << "the window stayed open";

    ASSERT_TRUE(program.Terminate());
    const QSettings settings(
        env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller/startup.ini")), QSettings::IniFormat);
    const QString stored = settings.value(QStringLiteral("update/app_ignore_time")).toString();
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
}

}  // namespace

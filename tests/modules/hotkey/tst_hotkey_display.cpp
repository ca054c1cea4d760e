// The program on a private Xvfb with the simulated camera and global hotkeys on: Alt+M
// typed with XTest switches between the main window and the toolbar window.
#include "../../app/helper_process.h"
#include "../../main/program_env.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

// X11 last: Xlib's macros (None, Bool) clash with names in the headers above.
#include "../../main/x11_windows.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;

// Runs the program as a separate process on its own X server and watches it from outside over a
// second X connection. A probing grab tells when the program has registered its combination, and
// only then are keys sent, since an earlier stroke would be lost. The result is read from the
// program's output and from the size of its visible window. This flag carries the outcome of a
// probe from the X error handler, which takes no user data, back to the probing function.
bool grabRefused = false;
// Xlib's default handler would end the test process on such an error; this one records a refused
// grab and lets the test go on. Xlib ignores the return value.
int NoteRefusal(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) grabRefused = true;
    return 0;
}

// The program holds the combination once a grab of ours is refused.
bool ProgramHolds(Display* display, KeySym key, unsigned modifiers) {
    const KeyCode code = XKeysymToKeycode(display, key);
    XErrorHandler previous = XSetErrorHandler(&NoteRefusal);
    grabRefused = false;
    XGrabKey(display, code, modifiers, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    // Requests are buffered and errors come back later, so without this round trip the flag would
    // be read before the server had answered.
    XSync(display, False);
    // A grab that succeeded is given back at once, or the probe itself would keep the program from
    // getting the combination.
    if (!grabRefused) XUngrabKey(display, code, modifiers, DefaultRootWindow(display));
    // Makes the server handle the release while our handler is still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    return grabRefused;
}

// The keysym is turned into a keycode with the server's own mapping, and the sync makes each event
// reach the server before the next step.
void Key(Display* display, KeySym key, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
    XSync(display, False);
}

struct Size {
    int width;
    int height;
};

// Exactly one top-level window of the program is viewable, of this size.
bool OnlyViewable(Display* display, long pid, Size size) {
    // Two windows shown together during a switch do not count; the loop goes on until one is left
    // or 10 seconds have passed.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(20)) {
        const std::vector<orlo_test::XWindowInfo> shown = orlo_test::ViewableTopLevelsOf(display, pid);
        if (shown.size() == 1 && shown[0].width == size.width && shown[0].height == size.height) return true;
    }
    return false;
}

// Alt goes down first and up last, so that it is held for the whole stroke of M.
void AltM(Display* display) {
    Key(display, XK_Alt_L, true);
    Key(display, XK_m, true);
    Key(display, XK_m, false);
    Key(display, XK_Alt_L, false);
}

TEST(HotkeyDisplay, AltMSwitchesBetweenMainWindowAndToolbar) {
    orlo_test::XvfbServer server;
    ASSERT_TRUE(server.Start("1920x1080x24")) << "cannot start Xvfb";
    // Declared after the server, so the connection is closed before the server goes.
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.display().toLocal8Bit().constData()),
                                                         &XCloseDisplay);
    ASSERT_TRUE(display);

    ProgramEnv env;
    const QString data = env.env().value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/Zentavix/Zentavix Orlo Controller");
    // The settings file has to be complete before the program starts, as global hotkeys are
    // switched on there.
    ASSERT_TRUE(QDir().mkpath(data));
    QFile ini(data + QStringLiteral("/startup.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nenable_global_hotkey=true\n");
    ini.close();
    env.env().insert(QStringLiteral("DISPLAY"), server.display());
    env.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // At a scale of 1 the window sizes in X pixels equal the sizes compared below.
    env.env().insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("switch to main_window"), 30000)) << program.Output().toStdString();

    bool held = false;
    for (QDeadlineTimer deadline(10000); !held && !deadline.hasExpired(); QThread::msleep(20))
        held = ProgramHolds(display.get(), XK_m, Mod1Mask);
    ASSERT_TRUE(held) << "the program never registered Alt+M";

    const Size main_window{1280, 718}, toolbar{736, 88};
    // The window manager maps a window a moment after the program logs its switch.
    auto shows = [&](const Size& size) {
        for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QThread::msleep(20))
            if (OnlyViewable(display.get(), program.Pid(), size)) return true;
        return false;
    };
    EXPECT_TRUE(shows(main_window));
    AltM(display.get());
    EXPECT_TRUE(program.WaitFor(QStringLiteral("switch to toolbar"))) << program.Output().toStdString();
    EXPECT_TRUE(shows(toolbar));
    AltM(display.get());
    // The program already logged this switch at start-up, so only a second line proves the way
    // back.
    EXPECT_TRUE(program.WaitForCount(QStringLiteral("switch to main_window"), 2)) << program.Output().toStdString();
    EXPECT_TRUE(shows(main_window));

    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace

namespace {

TEST(HotkeyDisplay, WithoutAnXDisplayTheProgramRunsAndSaysSoOnce) {
    ProgramEnv env;
    env.env().remove(QStringLiteral("DISPLAY"));
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("global hotkeys are unavailable"), 30000)) << program.Output().toStdString();
    ASSERT_TRUE(program.WaitFor(QStringLiteral("switch to main_window"), 30000)) << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.ExitCode(), 0);
    // Counted after the program has ended, so a repeat at any point of its run would show.
    EXPECT_EQ(program.Count(QStringLiteral("global hotkeys are unavailable")), 1);
}

}  // namespace

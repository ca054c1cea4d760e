// The program on a real X display with a simulated camera: the main window draws its frame
// (title bar with the camera combo, the settings tabs), and real clicks on the settings
// button and then "Preferences" open the 420 x 600 preferences window, whose close button
// hides it again.
#include "../app/helper_process.h"
#include "program_env.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QSet>
#include <QSettings>
#include <QThread>

#include <memory>
#include <optional>

// X11 last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include "x11_windows.h"

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;
using orlo_test::XWindowInfo;

std::optional<XWindowInfo> ViewableWindow(Display* display, long pid, int width, int height) {
    for (const XWindowInfo& w : orlo_test::ViewableTopLevelsOf(display, pid))
        if (w.width == width && w.height == height) return w;
    return std::nullopt;
}

std::optional<XWindowInfo> WaitForWindow(Display* display, long pid, int width, int height, int timeout_ms) {
    for (QDeadlineTimer deadline(timeout_ms); !deadline.hasExpired(); QThread::msleep(50))
        if (auto window = ViewableWindow(display, pid, width, height)) return window;
    return std::nullopt;
}

bool WaitUntilGone(Display* display, long pid, int width, int height, int timeout_ms) {
    for (QDeadlineTimer deadline(timeout_ms); !deadline.hasExpired(); QThread::msleep(50))
        if (!ViewableWindow(display, pid, width, height)) return true;
    return false;
}

// The pixels of a rectangle of the window's picture, hashed.
QByteArray PixelDigest(Display* display, Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            hash.addData(reinterpret_cast<const char*>(&pixel), sizeof(pixel));
        }
    XDestroyImage(image);
    return hash.result();
}

// The number of different colours in a rectangle of the window's picture.
int ColourCount(Display* display, Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return 0;
    QSet<unsigned long> colours;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) colours.insert(XGetPixel(image, column, row));
    XDestroyImage(image);
    return colours.size();
}

TEST(MainWindowFrameProgram, SettingsButtonOpensThePreferences) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
    const orlo_test::DisplayHandle display = orlo_test::OpenSharedDisplay();
    ASSERT_TRUE(display);

    ProgramEnv env;
    env.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.env().insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.env().remove(QStringLiteral("QT_QUICK_BACKEND"));
    {
        // A returning user: no beginner guide and no consent question over the window.
        QSettings settings(env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller/startup.ini")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("enable_beginner_guide"), false);
        settings.setValue(QStringLiteral("update/cur_client_version"), QStringLiteral("v1.3.1"));
    }
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("switch to main_window"), 30000)) << program.Output().toStdString();

    const std::optional<XWindowInfo> main = WaitForWindow(display.get(), program.Pid(), 1280, 718, 10000);
    ASSERT_TRUE(main) << "no viewable 1280x718 window of the program";

    // The title strip (camera combo, buttons) and the settings column (tabs, panel) are drawn.
    int titleColours = 0;
    int columnColours = 0;
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(100)) {
        titleColours = ColourCount(display.get(), main->window, 0, 0, 1280, 36);
        columnColours = ColourCount(display.get(), main->window, 960, 36, 320, 300);
        if (titleColours > 8 && columnColours > 20) break;
    }
    EXPECT_GT(titleColours, 8) << "the title bar looks blank";
    EXPECT_GT(columnColours, 20) << "the settings column looks blank";

    // The settings button: 28 x 28, 8 px from the right edge, centred in the 36 px strip;
    // its menu opens 8 px below it, right-aligned, and "Preferences" is its first entry.
    const int buttonRight = main->x + 1280 - 8;
    const int entryY = main->y + 18 + 14 + 8 + 8 + 16;
    const auto entryArea = [&] { return PixelDigest(display.get(), main->window, 1280 - 8 - 110, entryY - main->y - 12, 100, 24); };
    const QByteArray closed = entryArea();
    ASSERT_TRUE(orlo_test::ClickOn(display.get(), main->window, buttonRight - 14, main->y + 18, 5000 * orlo_test::kSlowBuildFactor))
        << "the pointer is not over the main window";
    // The menu is drawn over the settings column: its entry's place changes, then holds still.
    QByteArray shown = closed;
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(100)) {
        const QByteArray now = entryArea();
        if (now != closed && now == shown) break;
        shown = now;
    }
    ASSERT_NE(shown, closed) << "the settings menu did not open";
    ASSERT_TRUE(orlo_test::ClickOn(display.get(), main->window, buttonRight - 60, entryY, 5000 * orlo_test::kSlowBuildFactor))
        << "the pointer is not over the main window";

    const std::optional<XWindowInfo> preferences = WaitForWindow(display.get(), program.Pid(), 420, 600, 10000);
    ASSERT_TRUE(preferences) << "no 420x600 preferences window\n" << program.Output().toStdString();
    // Its close button: 28 x 28 at the right end of the title row (12 px down, 20 px in).
    ASSERT_TRUE(orlo_test::ClickOn(display.get(), preferences->window, preferences->x + 420 - 20 - 14,
                                   preferences->y + 12 + 24, 5000 * orlo_test::kSlowBuildFactor))
        << "the pointer is not over the preferences";
    EXPECT_TRUE(WaitUntilGone(display.get(), program.Pid(), 420, 600, 10000)) << "the preferences stayed open";

    ASSERT_TRUE(program.Terminate());
}

}  // namespace

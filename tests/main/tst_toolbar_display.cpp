// The program on an X display of its own with a tray host and the simulated camera: a real
// click on the title bar's toolbar switch shows the bar at the bottom centre and hides the
// main window, the bar's show-main button brings the main window back, a close request
// leaves the program in the tray, a second start shows the main window again, and closing
// the bar, the last window shown, does not end the program.
#include "../app/helper_process.h"
#include "program_env.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QThread>

#include <functional>
#include <optional>

// X11 last: Xlib's macros (None, Bool) clash with names in the headers above.
#include "tray_host.h"
#include "x11_windows.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;
using orlo_test::TrayHost;
using orlo_test::XWindowInfo;
using orlo_test::Click;
using orlo_test::CloseWindow;
using orlo_test::DistinctColours;
using orlo_test::EmbeddedIcon;
using orlo_test::IsMainWindow;
using orlo_test::IsToolbarWindow;
using orlo_test::TopLevel;
using orlo_test::WaitForGone;
using orlo_test::WaitForWindow;

constexpr int kScreenWidth = 1280;   // the tray host's screen
constexpr int kScreenHeight = 1024;

bool IsMenu(const XWindowInfo& w) { return !IsMainWindow(w) && !IsToolbarWindow(w) && w.height > 40 && w.width < 400; }

// "Show Toolbar", the third of the tray menu's four entries.
void ShowToolbarFromTray(Display* display, long pid, const XWindowInfo& icon) {
    Click(display, icon.x + icon.width / 2, icon.y + icon.height / 2, Button3);
    auto menu = WaitForWindow([&] { return TopLevel(display, pid, IsMenu); });
    ASSERT_TRUE(menu) << "no menu";
    QThread::msleep(300);
    Click(display, menu->x + menu->width / 2, menu->y + menu->height * 5 / 8, Button1);
}

class ToolbarDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A window of the program may go while the test walks the window tree; Xlib's
        // default handler would end the test (and leave the program running).
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const QString error = host_.Start();
        if (!error.isEmpty()) GTEST_FAIL() << error.toStdString();
        env_.env().insert(QStringLiteral("DISPLAY"), host_.name());
        env_.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env_.env().insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
        env_.env().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // No beginner guide over the window the test clicks.
        QFile ini(env_.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller/startup.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nenable_beginner_guide=false\n[update]\ncur_client_version=v0.0.0\n");
    }

    TrayHost host_;
    ProgramEnv env_;
};

TEST_F(ToolbarDisplayTest, TitleBarSwitchBarTrayAndSecondStart) {
    Display* display = host_.display();
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env_.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("switch to main_window"), 30000)) << program.Output().toStdString();
    const long pid = program.Pid();
    auto shown = WaitForWindow([&] { return TopLevel(display, pid, IsMainWindow); });
    ASSERT_TRUE(shown);
    auto icon = WaitForWindow([&] { return EmbeddedIcon(display, pid); });
    ASSERT_TRUE(icon) << "the icon is not embedded in the tray";
    // Drawn: title bar, preview area and settings column.
    QDeadlineTimer drawn(10000);
    while (DistinctColours(display, *shown) < 4 && !drawn.hasExpired()) QThread::msleep(100);
    EXPECT_GE(DistinctColours(display, *shown), 4) << "the main window is blank";

    // The title bar's toolbar switch: 28 x 28, 40 px from the right edge, in the middle of
    // the 36 px bar.
    QThread::msleep(500);
    Click(display, shown->x + shown->width - 54, shown->y + 18, Button1);
    auto bar = WaitForWindow([&] { return TopLevel(display, pid, IsToolbarWindow); });
    ASSERT_TRUE(bar) << "no toolbar window";
    EXPECT_TRUE(program.WaitFor(QStringLiteral("switch to toolbar"))) << program.Output().toStdString();
    EXPECT_EQ(bar->x, (kScreenWidth - 736) / 2);
    EXPECT_EQ(bar->y, kScreenHeight - 88);
    EXPECT_TRUE(WaitForGone([&] { return TopLevel(display, pid, IsMainWindow); })) << "the main window stayed";

    // Drawn: the white bar, its separators, buttons and numbers.
    QDeadlineTimer painted(5000);
    while (DistinctColours(display, *bar) < 4 && !painted.hasExpired()) QThread::msleep(50);
    EXPECT_GE(DistinctColours(display, *bar), 4) << "the bar is blank";

    // The zoom button opens its slider above the bar, centred over the button; a second
    // press closes it.
    const auto isZoomPopup = [](const XWindowInfo& w) { return w.width == 184 && w.height == 60; };
    const int zoomX = bar->x + 10 + 50 + 28 + 8 + 76 + 8 + 14;
    Click(display, zoomX, bar->y + 44, Button1);
    auto zoomPopup = WaitForWindow([&] { return TopLevel(display, pid, isZoomPopup); });
    ASSERT_TRUE(zoomPopup) << "no zoom popup";
    EXPECT_EQ(zoomPopup->x, bar->x + 195 - 92);
    EXPECT_EQ(zoomPopup->y, bar->y - 60 - 2);
    Click(display, zoomX, bar->y + 44, Button1);
    EXPECT_TRUE(WaitForGone([&] { return TopLevel(display, pid, isZoomPopup); })) << "the popup stayed";

    // The show-main button: 20 x 20 at (6, 30) of the bar, inside the window's 10 px margin.
    const int mainWinSwitches = program.Count(QStringLiteral("switch to main_window"));
    Click(display, bar->x + 10 + 6 + 10, bar->y + 10 + 30 + 10, Button1);
    EXPECT_TRUE(program.WaitForCount(QStringLiteral("switch to main_window"), mainWinSwitches + 1))
        << program.Output().toStdString();
    auto mainWin = WaitForWindow([&] { return TopLevel(display, pid, IsMainWindow); });
    ASSERT_TRUE(mainWin) << "the main window did not come back";
    EXPECT_TRUE(WaitForGone([&] { return TopLevel(display, pid, IsToolbarWindow); })) << "the bar stayed";

    // A close request leaves the program in the tray.
    CloseWindow(display, mainWin->window);
    ASSERT_TRUE(program.WaitFor(QStringLiteral("switch to system tray"))) << program.Output().toStdString();
    EXPECT_TRUE(WaitForGone([&] { return TopLevel(display, pid, IsMainWindow); }));

    // A second start hands over and the first copy shows its window again.
    const int shows = program.Count(QStringLiteral("switch to main_window"));
    HelperProcess second(QStringLiteral(MAIN_PROGRAM), env_.env());
    ASSERT_TRUE(second.Start({}));
    ASSERT_TRUE(second.Finish(30000));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(program.WaitForCount(QStringLiteral("switch to main_window"), shows + 1, 15000))
        << program.Output().toStdString();
    mainWin = WaitForWindow([&] { return TopLevel(display, pid, IsMainWindow); });
    ASSERT_TRUE(mainWin) << "not shown again";

    // Closing the last visible window, the bar, does not end the program: the tray still
    // brings the bar back.
    ShowToolbarFromTray(display, pid, *icon);
    bar = WaitForWindow([&] { return TopLevel(display, pid, IsToolbarWindow); });
    ASSERT_TRUE(bar) << "no toolbar window";
    ASSERT_TRUE(WaitForGone([&] { return TopLevel(display, pid, IsMainWindow); }));
    CloseWindow(display, bar->window);
    EXPECT_TRUE(WaitForGone([&] { return TopLevel(display, pid, IsToolbarWindow); })) << "the bar stayed";
    QThread::msleep(500);
    ShowToolbarFromTray(display, pid, *icon);
    EXPECT_TRUE(WaitForWindow([&] { return TopLevel(display, pid, IsToolbarWindow); })) << "the program ended";

    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace

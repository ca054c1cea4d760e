// The program on an X display with a tray host (trayer) and the simulated camera: the
// icon is embedded, a real double click brings the user interface back, the menu opens on
// a right click and its "Show Toolbar" shows the toolbar window, and the notice on closing
// the main window appears in the first run only.
#include "../app/helper_process.h"
#include "program_env.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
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
using orlo_test::WaitForWindow;

class TrayDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString error = host_.Start();
        if (!error.isEmpty()) GTEST_FAIL() << error.toStdString();
        env_.env().insert(QStringLiteral("DISPLAY"), host_.name());
        env_.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env_.env().insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
        // The XEmbed tray of this display, not a notifier on some session bus.
        env_.env().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    }

    // A copy of the program whose main window is up and whose icon sits in the tray.
    std::unique_ptr<HelperProcess> StartProgram(XWindowInfo* icon) {
        auto program = std::make_unique<HelperProcess>(QStringLiteral(MAIN_PROGRAM), env_.env());
        EXPECT_TRUE(program->Start({}));
        EXPECT_TRUE(program->WaitFor(QStringLiteral("switch to main_window"), 30000))
            << program->Output().toStdString();
        Display* display = host_.display();
        const long pid = program->Pid();
        EXPECT_TRUE(WaitForWindow([&] { return TopLevel(display, pid, IsMainWindow); }));
        auto found = WaitForWindow([&] { return EmbeddedIcon(display, pid); });
        EXPECT_TRUE(found) << "the icon is not embedded in the tray";
        if (found) *icon = *found;
        return program;
    }

    TrayHost host_;
    ProgramEnv env_;
};

TEST_F(TrayDisplayTest, DoubleClickAndMenuReachTheWindows) {
    Display* display = host_.display();
    XWindowInfo icon{};
    auto program = StartProgram(&icon);
    ASSERT_FALSE(HasFailure());
    const long pid = program->Pid();
    const int iconX = icon.x + icon.width / 2;
    const int iconY = icon.y + icon.height / 2;

    const int decisions = program->Count(QStringLiteral("show UI!"));
    Click(display, iconX, iconY, Button1, 2);
    ASSERT_TRUE(program->WaitFor(QStringLiteral("double clicked"))) << program->Output().toStdString();
    EXPECT_TRUE(program->WaitForCount(QStringLiteral("show UI!"), decisions + 1));

    Click(display, iconX, iconY, Button3);
    auto menu = WaitForWindow(
        [&] { return TopLevel(display, pid, [](const XWindowInfo& w) { return !IsMainWindow(w) && w.height > 40; }); });
    ASSERT_TRUE(menu) << "no menu";
    // Wait for the menu to be painted before looking at it.
    QDeadlineTimer painted(5000);
    while (DistinctColours(display, *menu) < 3 && !painted.hasExpired()) QThread::msleep(50);
    EXPECT_GE(DistinctColours(display, *menu), 3) << "the menu is blank";

    // Four entries of one height: "Show Toolbar" is the third.
    Click(display, menu->x + menu->width / 2, menu->y + menu->height * 5 / 8, Button1);
    EXPECT_TRUE(WaitForWindow([&] { return TopLevel(display, pid, IsToolbarWindow); })) << "no toolbar window";
    EXPECT_TRUE(program->WaitFor(QStringLiteral("switch to toolbar"))) << program->Output().toStdString();
    bool mainWinHidden = false;
    for (QDeadlineTimer deadline(10000); !mainWinHidden && !deadline.hasExpired(); QThread::msleep(50))
        mainWinHidden = !TopLevel(display, pid, IsMainWindow);
    EXPECT_TRUE(mainWinHidden);

    ASSERT_TRUE(program->Terminate());
    EXPECT_EQ(program->ExitCode(), 0);
}

TEST_F(TrayDisplayTest, ClosingNoticeAppearsInTheFirstRunOnly) {
    Display* display = host_.display();
    const auto isNotice = [](const XWindowInfo& w) { return !IsMainWindow(w) && !IsToolbarWindow(w); };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        XWindowInfo icon{};
        auto program = StartProgram(&icon);
        ASSERT_FALSE(HasFailure());
        const long pid = program->Pid();
        auto mainWin = TopLevel(display, pid, IsMainWindow);
        ASSERT_TRUE(mainWin);

        CloseWindow(display, mainWin->window);
        ASSERT_TRUE(program->WaitFor(QStringLiteral("switch to system tray"))) << program->Output().toStdString();
        EXPECT_EQ(program->Count(QStringLiteral("showBalloonMsg")), 1);
        const auto notice = WaitForWindow([&] { return TopLevel(display, pid, isNotice); }, run == 0 ? 10000 : 500);
        EXPECT_EQ(notice.has_value(), run == 0);
        EXPECT_FALSE(TopLevel(display, pid, IsMainWindow));

        ASSERT_TRUE(program->Terminate());
        EXPECT_EQ(program->ExitCode(), 0);
    }
}

}  // namespace

// The program on a real X display with the simulated camera: its main window comes up.
// The display is its own: a window shown on the shared display takes the focus from what
// the tests that click there hold.
#include "../app/helper_process.h"
#include "program_env.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

#include <memory>

// X11 last: Xlib's macros (None, Bool) clash with names in the headers above.
#include "x11_windows.h"

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;

TEST(MainWindowDisplay, MainWindowAppearsAtItsSize) {
    orlo_test::XvfbServer xvfb;
    if (!xvfb.Start("1920x1080x24")) GTEST_SKIP() << "no Xvfb";
    const orlo_test::DisplayHandle display = orlo_test::OpenSharedDisplay(xvfb.display().toLocal8Bit().constData());
    ASSERT_TRUE(display);

    ProgramEnv env;
    env.UseXDisplay(xvfb.display());
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("switch to main_window"), 30000)) << program.Output().toStdString();

    bool found = false;
    for (QDeadlineTimer deadline(10000); !found && !deadline.hasExpired(); QThread::msleep(50)) {
        for (const orlo_test::XWindowInfo& size : orlo_test::ViewableTopLevelsOf(display.get(), program.Pid()))
            found = found || (size.width == 1280 && size.height == 718);
    }
    EXPECT_TRUE(found) << "no viewable 1280x718 window of the program";
    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace

// The program on a real X display with a loopback upgrade service that offers a newer client
// marked important: the update window shows at start, and a real click on "Remind me later"
// closes it and stores the postponement in the settings file.
#include "../app/helper_process.h"
#include "program_env.h"
#include "upgrade_server.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSettings>

#include <optional>

// X11 last: Xlib's macros (None, Bool) clash with names in the headers above.
#include "x11_windows.h"

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;
using orlo_test::UpgradeServer;

bool IsUpdateWindow(const orlo_test::XWindowInfo& w) { return w.width == 450; }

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

    const auto updateWindow = [&] { return orlo_test::TopLevel(display.get(), program.Pid(), IsUpdateWindow); };
    const std::optional<orlo_test::XWindowInfo> window = orlo_test::WaitForSettledWindow(updateWindow, 10000);
    ASSERT_TRUE(window) << "no update window of the program";
    // "Remind me later": 110 x 32, 80 from the left edge, 24 above the bottom edge.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    ASSERT_TRUE(orlo_test::ClickOn(display.get(), window->window, window->x + 80 + 55,
                                   window->y + window->height - 24 - 16, 5000 * orlo_test::kSlowBuildFactor))
        << "the pointer is not over the update window";
    EXPECT_TRUE(orlo_test::WaitForGone(updateWindow, 10000)) << "the window stayed open";

    ASSERT_TRUE(program.Terminate());
    const QSettings settings(
        env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller/startup.ini")), QSettings::IniFormat);
    const QString stored = settings.value(QStringLiteral("update/app_ignore_time")).toString();
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
}

}  // namespace

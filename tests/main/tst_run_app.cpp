// The program as a process: the root file, the hand-over to a running copy, the windows
// without OpenGL and the end on SIGTERM.
#include "../app/helper_process.h"
#include "program_env.h"
#include "program_log.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using orlo_test::HelperProcess;
using orlo_test::LastLogText;
using orlo_test::ProgramEnv;

TEST(RunAppProcess, RootWithoutAnObjectEndsWithMinusOne) {
    ProgramEnv env;
    const QString root = env.FilePath(QStringLiteral("broken.qml"));
    QFile file(root);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick 2.14\nItem {\n");
    file.close();

    HelperProcess program(QStringLiteral(RUN_APP_HELPER), env.env());
    ASSERT_TRUE(program.Start({root}));
    ASSERT_TRUE(program.Finish(30000)) << program.Output().toStdString();
    EXPECT_EQ(LastLogText(program), "APP EXIT! CODE: -1");
    EXPECT_EQ(program.ExitCode(), 255) << "exit(-1)";
    EXPECT_TRUE(program.Output().contains("APP START! VERSION: v1.3.1"));
}

// The root learns from main which title bar the build chose: the system frame by default.
TEST(RunAppProcess, RootIsToldWhetherTheMainWindowIsFrameless) {
    ProgramEnv env;
    const QString root = env.FilePath(QStringLiteral("frame.qml"));
    QFile file(root);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick 2.14\nItem {\n"
               "    Component.onCompleted: {\n"
               "        console.log(\"frameless main window: \" + framelessMainWindow)\n"
               "        Qt.callLater(Qt.quit)\n"
               "    }\n"
               "}\n");
    file.close();

    HelperProcess program(QStringLiteral(RUN_APP_HELPER), env.env());
    ASSERT_TRUE(program.Start({root}));
    ASSERT_TRUE(program.Finish(30000)) << program.Output().toStdString();
#ifdef ORLO_FRAMELESS_MAIN_WINDOW
    EXPECT_TRUE(program.Output().contains("frameless main window: true")) << program.Output().toStdString();
#else
    EXPECT_TRUE(program.Output().contains("frameless main window: false")) << program.Output().toStdString();
#endif
}

TEST(RunAppProcess, SecondCopyHandsOverAndTheFirstShowsItsWindow) {
    ProgramEnv env;
    HelperProcess first(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(first.Start({}));
    ASSERT_TRUE(first.WaitFor(QStringLiteral("switch to main_window"), 30000)) << first.Output().toStdString();
    EXPECT_TRUE(first.Output().contains("checked camera list size is 1"));
    EXPECT_EQ(first.Count(QStringLiteral("switch to camera: ")), 1);
    EXPECT_FALSE(first.Output().contains("switch to camera: nullptr"));
    const int decisions = first.Count(QStringLiteral("cur preview state: "));

    HelperProcess second(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(second.Start({}));
    ASSERT_TRUE(second.Finish(30000));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(second.Output().contains("secondary app instance send 'show ui ' msg to first app"))
        << second.Output().toStdString();
    EXPECT_FALSE(second.Output().contains("APP START!"));
    EXPECT_EQ(LastLogText(second), "APP EXIT! CODE: 0");

    ASSERT_TRUE(first.WaitFor(QStringLiteral("receive message: show app ui")));
    EXPECT_TRUE(first.WaitForCount(QStringLiteral("cur preview state: "), decisions + 1));
    ASSERT_TRUE(first.Terminate());
    EXPECT_EQ(first.ExitCode(), 0);
}

// The offscreen platform without an X display has no OpenGL at all: the windows are drawn
// by the software renderer instead of Qt Quick ending the program at the first window.
// Each wait lasts until its line comes or the program ends: an instrumented build on a
// busy machine takes its time, and an abort ends the wait at once.
TEST(RunAppProcess, WithoutOpenGLTheWindowIsShownAndTheProgramEndsCleanly) {
    constexpr int kWhileItRuns = -1;
    ProgramEnv env;
    env.env().remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.env().remove(QStringLiteral("DISPLAY"));
    HelperProcess first(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(first.Start({}));
    ASSERT_TRUE(first.WaitFor(QStringLiteral("switch to main_window"), kWhileItRuns)) << first.Output().toStdString();
    EXPECT_EQ(first.Count(QStringLiteral("the windows are drawn by the software renderer")), 1);
    const int decisions = first.Count(QStringLiteral("cur preview state: "));

    HelperProcess second(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(second.Start({}));
    ASSERT_TRUE(second.Finish(kWhileItRuns)) << first.Output().toStdString();
    EXPECT_EQ(second.ExitCode(), 0);
    // The message is handled in a later turn of the event loop than the shown window's
    // first frame, where the context would have failed.
    ASSERT_TRUE(first.WaitFor(QStringLiteral("receive message: show app ui"), kWhileItRuns))
        << first.Output().toStdString();
    ASSERT_TRUE(first.WaitForCount(QStringLiteral("cur preview state: "), decisions + 1, kWhileItRuns));
    ASSERT_TRUE(first.WaitForCount(QStringLiteral("switch to main_window"), 2, kWhileItRuns))
        << first.Output().toStdString();
    ASSERT_TRUE(first.WaitFor(QStringLiteral("preview state changed to : Previewing"), kWhileItRuns));
    ASSERT_TRUE(first.Terminate(kWhileItRuns)) << first.Output().toStdString();
    EXPECT_EQ(first.ExitCode(), 0);
    EXPECT_EQ(first.Count(QStringLiteral("the windows are drawn by the software renderer")), 1);
    EXPECT_FALSE(first.Output().contains(QStringLiteral("Failed to create OpenGL context")));
}

// The first camera discovery of eight cameras is still under way when the signal comes.
TEST(RunAppProcess, SigtermWhileCamerasAreDiscoveredEndsCleanly) {
    ProgramEnv env(QStringLiteral("8"));
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("APP START!"), 30000)) << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(30000)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(LastLogText(program), "APP EXIT! CODE: 0") << program.Output().toStdString();
}

}  // namespace

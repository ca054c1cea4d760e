// A first start with an empty settings folder and the simulated camera, on a real X
// display: until the preview runs (the consent question and the beginner guide included)
// the program logs nothing at warning or error level, apart from the failed requests to an
// upgrade service that cannot be reached and the reads of the new camera's preset and
// curve files, which do not exist yet.
#include "../app/helper_process.h"
#include "program_env.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;

TEST(QuietStartProgram, FirstStartLogsNoWarningUntilThePreviewRuns) {
    // A display of its own: on the shared one, another copy of the program holds the
    // global hotkeys, which is rightly a warning.
    orlo_test::XvfbServer xvfb;
    if (!xvfb.Start("1920x1080x24")) GTEST_SKIP() << "no Xvfb";
    ProgramEnv env;
    env.env().insert(QStringLiteral("DISPLAY"), xvfb.display());
    // Nothing in the settings folder: the consent question and the beginner guide come up.
    ASSERT_TRUE(QFile::remove(env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller/startup.ini"))));
    env.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.env().insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("preview state changed to : Previewing"), 60000))
        << program.Output().toStdString();
    ASSERT_TRUE(program.WaitFor(QStringLiteral("add event data: show_about_collection_window"), 30000))
        << "no consent question";
    ASSERT_TRUE(program.WaitFor(QStringLiteral("guide item \"deskview\""), 30000)) << "no beginner guide";

    const QRegularExpression level(QStringLiteral(R"(^\[[^\]]+\]\s+\d+\s+\d+\s+([WE])\s+(\S+):)"));
    // A camera seen for the first time has no preset or curve file: its reads fail, at Error.
    const QRegularExpression firstUse(
        QStringLiteral(R"( E json_helper\.cpp:\d{4}:  (open ptz file  failed! |open curve file failed!)$)"));
    QStringList loud;
    for (const QString& line : program.Output().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = level.match(line);
        if (!match.hasMatch()) continue;
        // The upgrade service of the build's placeholder address cannot be reached.
        if (match.captured(2).startsWith(QLatin1String("network_manager.cpp"))) continue;
        if (firstUse.match(line).hasMatch()) continue;
        loud << line;
    }
    EXPECT_TRUE(loud.isEmpty()) << loud.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(program.Terminate());
}

}  // namespace

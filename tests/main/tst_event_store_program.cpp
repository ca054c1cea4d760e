// The program with its event store in the way: a large damaged store that the first window
// does not wait for, an exit that comes while the store is checked or carried, and something
// other than a file where the pending-events file should be. The store's work is held at a
// chosen point by the store gate, through SQLite's own hooks (see store_gate.h).
#include "../app/helper_process.h"
#include "../modules/ThinkingData/store_tampering.h"
#include "program_env.h"
#include "program_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using orlo_test::HelperProcess;
using orlo_test::LastLogText;
using orlo_test::ProgramEnv;

// How long a copy of the program may take to show its window or end on a busy machine.
constexpr int kProgramMs = 60000;
const QString kFirstFrame = QStringLiteral("first window frame drawn");

QString EventFolder(const ProgramEnv& env) {
    return env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller/event"));
}

// A damaged store with two full batches of readable rows and some more, in the program's place.
orlo_test::DamagedStore PlaceDamagedStore(const ProgramEnv& env) {
    QDir().mkpath(EventFolder(env));
    return orlo_test::DamagedStore::Make(EventFolder(env) + QStringLiteral("/event.db"), 2 * 5000 + 700);
}

std::vector<std::string> Rows(const std::vector<std::string>& bodies) {
    std::vector<std::string> rows;
    for (const std::string& body : bodies)
        if (body.rfind("row-", 0) == 0) rows.push_back(body);
    return rows;
}

// The line that ends a carry of the given number of rows.
QString CarryDone(std::size_t rows) {
    return QStringLiteral("starting a new one with the %1 events that could still be read").arg(rows);
}

// A start without a gate finishes what an earlier one left, and every readable row is in the
// store once, in order, among the events of the sessions (which a store used unchecked at
// the exit may hold too).
void ExpectEveryReadableRowOnce(ProgramEnv& env, const orlo_test::DamagedStore& damaged) {
    env.env().remove(QStringLiteral("ORLO_TEST_STORE_GATE"));
    HelperProcess program(QStringLiteral(RUN_APP_HELPER), env.env());
    ASSERT_TRUE(program.Start({QStringLiteral(FIRST_WINDOW_ROOT)}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("events that could still be read"), kProgramMs))
        << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(kProgramMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    const std::vector<std::string> rows = Rows(orlo_test::BodiesIn(EventFolder(env) + QStringLiteral("/event.db")));
    EXPECT_TRUE(rows == damaged.readable) << rows.size() << " rows of " << damaged.readable.size();
    EXPECT_TRUE(QDir(EventFolder(env)).entryList({QStringLiteral("event.db.carrying-*")}).isEmpty());
}

// The store's set-up is held at its open until the window has drawn; only then does the
// check find the damage and the carry run.
TEST(EventStoreProgram, FirstWindowDoesNotWaitForADamagedStore) {
    ProgramEnv env;
    const orlo_test::DamagedStore damaged = PlaceDamagedStore(env);
    ASSERT_FALSE(damaged.lost.empty());
    env.env().insert(QStringLiteral("ORLO_TEST_STORE_GATE"), QStringLiteral("open:hold"));
    HelperProcess program(QStringLiteral(RUN_APP_HELPER), env.env());
    ASSERT_TRUE(program.Start({QStringLiteral(FIRST_WINDOW_ROOT)}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("store gate: holding at open"), kProgramMs))
        << program.Output().toStdString();
    ASSERT_TRUE(program.WaitFor(kFirstFrame, kProgramMs)) << program.Output().toStdString();
    EXPECT_FALSE(program.Output().contains(QStringLiteral("event store damaged")));

    program.Command("go");
    ASSERT_TRUE(program.WaitFor(CarryDone(damaged.readable.size()), kProgramMs)) << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(kProgramMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(LastLogText(program), "APP EXIT! CODE: 0");
    const std::vector<std::string> rows = Rows(orlo_test::BodiesIn(EventFolder(env) + QStringLiteral("/event.db")));
    EXPECT_TRUE(rows == damaged.readable) << rows.size() << " rows of " << damaged.readable.size();
}

// SIGTERM while the store is being checked or its rows carried: the exit cuts the work short
// instead of waiting for it (the program's last line comes while the check or the carry is
// unfinished), and the next start finishes it.
TEST(EventStoreProgram, SigtermWhileTheStoreIsCheckedOrCarriedEndsTheProgram) {
    const struct {
        const char* gate;
        const char* cutShort;   // the line that tells the work was cut short
        const char* notDone;    // the line the finished work would have written
        const char* leftAside;  // what the store's folder keeps for the next start
    } cases[] = {
        {"check:hold", "stopped for the exit; left to the next start", "event store damaged", nullptr},
        {"carry-committed:hold:1", "stopped for the exit after 5000 events", "starting a new one with the",
         "event.db.carrying-*[0-9]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gate);
        ProgramEnv env;
        const orlo_test::DamagedStore damaged = PlaceDamagedStore(env);
        env.env().insert(QStringLiteral("ORLO_TEST_STORE_GATE"), QLatin1String(c.gate));
        HelperProcess program(QStringLiteral(RUN_APP_HELPER), env.env());
        ASSERT_TRUE(program.Start({QStringLiteral(FIRST_WINDOW_ROOT)}));
        ASSERT_TRUE(program.WaitFor(QStringLiteral("store gate: holding at"), kProgramMs))
            << program.Output().toStdString();
        ASSERT_TRUE(program.WaitFor(kFirstFrame, kProgramMs)) << program.Output().toStdString();
        ASSERT_EQ(::kill(pid_t(program.Pid()), SIGTERM), 0);
        // The exit has asked the handler to stop before the held work goes on.
        ASSERT_TRUE(program.WaitFor(QStringLiteral("waiting for event_handler finish"), kProgramMs))
            << program.Output().toStdString();
        program.Command("go");
        ASSERT_TRUE(program.Finish(kProgramMs)) << program.Output().toStdString();
        EXPECT_EQ(program.ExitCode(), 0);
        EXPECT_EQ(LastLogText(program), "APP EXIT! CODE: 0");
        EXPECT_TRUE(program.Output().contains(QStringLiteral("event_handler finished")));
        EXPECT_TRUE(program.Output().contains(QLatin1String(c.cutShort))) << program.Output().toStdString();
        EXPECT_FALSE(program.Output().contains(QLatin1String(c.notDone))) << program.Output().toStdString();
        if (c.leftAside) {
            EXPECT_EQ(QDir(EventFolder(env)).entryList({QLatin1String(c.leftAside)}).size(), 1);
        }
        ExpectEveryReadableRowOnce(env, damaged);
    }
}

// A FIFO, a directory or a link to a device where the pending-events file should be: the
// start goes on to its window, the thing is set aside unread, and the exit is clean.
TEST(EventStoreProgram, PendingFileOfAnotherKindDoesNotHoldTheStart) {
    const struct {
        const char* name;
        std::function<bool(const QByteArray&)> make;
    } cases[] = {
        {"FIFO", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }},
        {"directory", [](const QByteArray& path) { return ::mkdir(path.constData(), 0700) == 0; }},
        {"link to a device", [](const QByteArray& path) { return ::symlink("/dev/zero", path.constData()) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramEnv env;
        QDir().mkpath(EventFolder(env));
        const QString pending = EventFolder(env) + QStringLiteral("/event.db.pending");
        ASSERT_TRUE(c.make(QFile::encodeName(pending)));
        HelperProcess program(QStringLiteral(RUN_APP_HELPER), env.env());
        ASSERT_TRUE(program.Start({QStringLiteral(FIRST_WINDOW_ROOT)}));
        ASSERT_TRUE(program.WaitFor(kFirstFrame, kProgramMs)) << program.Output().toStdString();
        ASSERT_TRUE(program.WaitFor(QStringLiteral("pending events file %1 is ").arg(pending), kProgramMs))
            << program.Output().toStdString();
        ASSERT_TRUE(program.Terminate(kProgramMs)) << program.Output().toStdString();
        EXPECT_EQ(program.ExitCode(), 0);
        EXPECT_EQ(LastLogText(program), "APP EXIT! CODE: 0");
        EXPECT_TRUE(program.Output().contains(QStringLiteral("set aside as %1.corrupt-").arg(pending)));
    }
}

}  // namespace

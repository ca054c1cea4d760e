/*
 * Exercises the crash reporting client and its settings database with real files and processes in
 * a temporary folder. In place of a crash handler the client starts a small shell script that
 * appends its arguments to runs.txt, and the tests read that file back to see how often and with
 * what command line it ran. Messages logged by the kit are gathered in the fixture. Tests that go
 * through several cases delete runs.txt first, since the script only ever appends.
 */
#include <crashpad_kit/crash_report_database.h>
#include <crashpad_kit/crashpad_client.h>
#include <crashpad_kit/kit_log.h>

#include "file_tree.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>

#include <unistd.h>

using crashpad::CrashpadClient;
using crashpad::CrashReportDatabase;

namespace {

class CrashpadKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler refers to this fixture, so TearDown must remove it before the fixture goes.
        // The lock allows for messages that arrive on another thread.
        crashpad::SetLogHandler([this](const std::string& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            messages_ += message + "\n";
        });
    }
    void TearDown() override { crashpad::SetLogHandler(nullptr); }

    std::string Messages() {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // A handler script that appends its command line, one argument a line, then a
    // separator, and ends with `exitCode`.
    std::string Handler(int exitCode) const {
        const QString path = dir_.filePath("handler");
        // The shell's printf repeats its format for each argument, so every one gets its own line
        // and the final "---" marks the end of a run. The file is opened for appending, so
        // restarts add to it.
        orlo_test::WriteFiles(dir_.path(), {{"handler", QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" --- >> \"") +
                                                            dir_.filePath("runs.txt").toUtf8() + "\"\nexit " +
                                                            QByteArray::number(exitCode) + "\n"}});
        // Without the execute permission the script could not be started.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path.toStdString();
    }

    // The command lines of the handler runs so far, waiting until there are `atLeast`.
    QList<QStringList> Runs(int atLeast) const {
        QList<QStringList> runs;
        QDeadlineTimer deadline(10000);
        // Reads the whole file anew on each pass and counts only runs closed by their separator,
        // so a half-written one waits for the next pass. It reads at least once, so atLeast 0
        // returns the present state without waiting. After ten seconds it returns what there is,
        // and the caller's check of the size fails.
        do {
            runs.clear();
            QStringList current;
            const QString text = QString::fromUtf8(orlo_test::ReadFile(dir_.filePath("runs.txt")));
            for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
                if (line == "---") {
                    runs.append(current);
                    current.clear();
                } else {
                    current.append(line);
                }
            }
            if (runs.size() >= atLeast) break;
            QThread::msleep(5);
        } while (!deadline.hasExpired());
        return runs;
    }

    QTemporaryDir dir_;
    std::mutex mutex_;
    std::string messages_;
};

TEST_F(CrashpadKitTest, DatabaseKeepsItsUploadSwitch) {
    const std::string db = Path("db/nested");
    {
        auto database = CrashReportDatabase::Initialize(db);
        ASSERT_TRUE(database);
        ASSERT_TRUE(database->GetSettings());
        // Set to the opposite of the expected answer, here and below, so a call that leaves it
        // untouched fails the test.
        bool uploads = true;
        ASSERT_TRUE(database->GetSettings()->GetUploadsEnabled(&uploads));
        EXPECT_FALSE(uploads);
        EXPECT_TRUE(database->GetSettings()->SetUploadsEnabled(true));
    }
    auto reopened = CrashReportDatabase::Initialize(db);
    bool uploads = false;
    ASSERT_TRUE(reopened && reopened->GetSettings()->GetUploadsEnabled(&uploads));
    EXPECT_TRUE(uploads);
}

// An empty or cut-short settings file (a full disk, a crash mid-write) is
// rebuilt instead of turning the database off for good.
TEST_F(CrashpadKitTest, DamagedSettingsFileIsRebuilt) {
    // The file is empty, cut within the key, or cut just before the value. In each case the
    // database must open, take the new setting and leave a complete file with no other file beside
    // it.
    for (const char* text : {"", "uploads_enab", "uploads_enabled="}) {
        SCOPED_TRACE(text);
        orlo_test::WriteFiles(dir_.filePath("db"), {{"settings", text}});
        auto database = CrashReportDatabase::Initialize(Path("db"));
        ASSERT_TRUE(database);
        ASSERT_TRUE(database->GetSettings());
        EXPECT_TRUE(database->GetSettings()->SetUploadsEnabled(true));
        bool uploads = false;
        EXPECT_TRUE(database->GetSettings()->GetUploadsEnabled(&uploads));
        EXPECT_TRUE(uploads);
        EXPECT_EQ(orlo_test::ReadFile(dir_.filePath("db/settings")), "uploads_enabled=1\n");
        EXPECT_EQ(QDir(dir_.filePath("db")).entryList(QDir::Files), QStringList{"settings"}) << "temporary copy left";
    }
}

TEST_F(CrashpadKitTest, DatabaseUnderARegularFileFails) {
    // A folder cannot be made below a regular file, whatever rights the process has, so the
    // failure does not depend on the user.
    orlo_test::WriteFiles(dir_.path(), {{"file", "x"}});
    EXPECT_FALSE(CrashReportDatabase::Initialize(Path("file/db")));
    EXPECT_NE(Messages().find("cannot create report database"), std::string::npos) << Messages();
}

TEST_F(CrashpadKitTest, HandlerGetsItsCommandLine) {
    for (bool asynchronous : {false, true}) {
        QFile::remove(dir_.filePath("runs.txt"));
        CrashpadClient client;
        const std::string handler = Handler(0);
        // The two flags are restartable and asynchronous. The order of arguments is part of the
        // check: the annotations are given as b, a and expected as a, b, and the extra argument
        // "--no-rate-limit" comes last.
        EXPECT_TRUE(client.StartHandler(handler, "/db", "/metrics", "https://reports.invalid/up",
                                        {{"b", "two words"}, {"a", "1"}}, {"--no-rate-limit"}, false, asynchronous,
                                        {"/tmp/extra.log"}));
        EXPECT_TRUE(client.WaitForHandlerStart(CrashpadClient::kInfiniteWait));
        const QList<QStringList> runs = Runs(1);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0], (QStringList{"--database=/db", "--metrics-dir=/metrics", "--url=https://reports.invalid/up",
                                        QString("--monitor-pid=%1").arg(getpid()), "--annotation=a=1",
                                        "--annotation=b=two words", "--attachment=/tmp/extra.log",
                                        "--no-rate-limit"}))
            << "asynchronous " << asynchronous;
    }
}

TEST_F(CrashpadKitTest, MissingHandlerStartsNothing) {
    CrashpadClient client;
    // Even an asynchronous start reports a missing file at once, and a later wait fails instead of
    // blocking.
    EXPECT_FALSE(client.StartHandler(Path("absent"), "/db", "/db", "u", {}, {}, true, true));
    EXPECT_FALSE(client.WaitForHandlerStart(CrashpadClient::kInfiniteWait));
    EXPECT_EQ(client.handler_pid(), 0);
    EXPECT_NE(Messages().find("crash handler not found: " + Path("absent")), std::string::npos);
}

TEST_F(CrashpadKitTest, WaitWithoutStartAndSecondStartAreRefused) {
    CrashpadClient client;
    EXPECT_FALSE(client.WaitForHandlerStart(10));
    EXPECT_TRUE(client.StartHandler(Handler(0), "/db", "/db", "u", {}, {}, false, false));
    // A client takes one handler only. The refusal does not disturb the first one: the wait still
    // succeeds and one run is recorded.
    EXPECT_FALSE(client.StartHandler(Handler(0), "/db", "/db", "u", {}, {}, false, false));
    EXPECT_TRUE(client.WaitForHandlerStart(0));
    EXPECT_EQ(Runs(1).size(), 1);
}

TEST_F(CrashpadKitTest, RestartableHandlerIsStartedAgainAfterAbnormalEnds) {
    // {exit code, restartable, expected runs}
    const struct {
        int exitCode;
        bool restartable;
        // Only an abnormal end of a restartable handler is followed by new starts, up to the
        // limit: the first run plus kMaxRestarts. Exit code 0 or a handler that is not restartable
        // gives a single run.
        int runs;
    } cases[] = {{1, true, 1 + CrashpadClient::kMaxRestarts}, {1, false, 1}, {0, true, 1}};
    for (const auto& c : cases) {
        QFile::remove(dir_.filePath("runs.txt"));
        // A new client for each case, since one that has started a handler refuses another.
        auto* client = new CrashpadClient();
        ASSERT_TRUE(client->StartHandler(Handler(c.exitCode), "/db", "/db", "u", {}, {}, c.restartable, true));
        ASSERT_TRUE(client->WaitForHandlerStart(5000));
        EXPECT_EQ(Runs(c.runs).size(), c.runs) << c.exitCode << " " << c.restartable;
        // Supervision ends once no restart is due.
        QDeadlineTimer deadline(10000);
        while (client->handler_pid() != 0 && !deadline.hasExpired()) QThread::msleep(5);
        EXPECT_EQ(client->handler_pid(), 0);
        // Counted again after the supervision has ended, without waiting, to show that no run came
        // on top of the expected number.
        EXPECT_EQ(Runs(0).size(), c.runs);
        delete client;
    }
}

}  // namespace

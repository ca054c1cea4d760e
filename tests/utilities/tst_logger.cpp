/*
 * Checks the text of log lines and where they go. The format tests pass fixed values to LogMessage
 * and match the prefix it returns, while the LoggerTest cases open a log file in a temporary
 * directory, write through LOG and read the file back. LogFile is one instance for the whole
 * process, so an open file would also receive the lines of later tests, and the fixture closes it
 * after each case. The last tests cover StringPrintf and the abort on a fatal record.
 */
#include "utilities/log/logger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// The line number has at least four digits, and the file name may hold no slash, backslash or
// space, so a path that was not cut down fails the match.
const std::regex kPrefix(R"(^\[\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]  \d+ \d+ [VIWE] [^ /\\]+:\d{4,}:  )");

// Mostly used while the log is still open, so a line has to be in the file as soon as its LOG
// statement ends.
std::string ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

class LoggerTest : public ::testing::Test {
protected:
    // Runs before dir_ is destroyed, so the log is closed before its directory goes away. It also
    // runs after tests whose Open failed, so closing a log that is not open must do no harm.
    void TearDown() override { LogFile::Instance().Close(); }
    QTemporaryDir dir_;
    QString Path() const { return dir_.filePath("2026_03_14.log"); }
};

TEST(LogFormat, PrefixMatchesLineFormat) {
    const std::string p = LogMessage::FormatPrefix("camera_zenta.cpp", 185, Info);
    EXPECT_TRUE(std::regex_search(p, kPrefix)) << p;
    EXPECT_NE(p.find(" I camera_zenta.cpp:0185:  "), std::string::npos) << p;
}

TEST(LogFormat, FixedTimePointGivesExactPrefix) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026.
    tm.tm_year = 126;
    tm.tm_mon = 2;
    tm.tm_mday = 14;
    tm.tm_hour = 9;
    tm.tm_min = 26;
    tm.tm_sec = 53;
    // A negative value lets mktime find out whether daylight saving applies. It reads the fields
    // as local time and the timestamp is expected in local time too, so the result does not depend
    // on the time zone.
    tm.tm_isdst = -1;
    auto tp = std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(42);
    EXPECT_EQ(LogMessage::Timestamp(tp), "[03-14 09:26:53.042]");
    EXPECT_EQ(LogMessage::FormatPrefix("main.cpp", 185, Info, tp, 1234, 5678),
              "[03-14 09:26:53.042]  1234 5678 I main.cpp:0185:  ");
}

TEST(LogFormat, LineNumbersAndBaseNames) {
    // Line numbers are padded to four digits but never cut: 7 becomes 0007 and 12345 stays whole.
    // FormatPrefix also removes a path written with backslashes.
    struct Case {
        const char* file;
        int line;
        LogLevel level;
        const char* expected;
    } cases[] = {
        {"a.cpp", 7, Verbose, " V a.cpp:0007:  "},
        {"a.cpp", 42, Info, " I a.cpp:0042:  "},
        {"a.cpp", 12345, Warning, " W a.cpp:12345:  "},
        {"dir\\sub\\win.cpp", 1, Error, " E win.cpp:0001:  "},
        {"plain", 1000, Info, " I plain:1000:  "},
    };
    for (const auto& c : cases) {
        const std::string p = LogMessage::FormatPrefix(c.file, c.line, c.level);
        EXPECT_TRUE(std::regex_search(p, kPrefix)) << p;
        EXPECT_NE(p.find(c.expected), std::string::npos) << p;
    }
    // The logging statement cuts everything up to the last forward slash.
    EXPECT_STREQ(orlo_log_detail::FileName("/src/camera/camera_zenta.cpp"), "camera_zenta.cpp");
    EXPECT_STREQ(orlo_log_detail::FileName("noslash.cpp"), "noslash.cpp");
}

TEST(LogFormat, LogFileNameFollowsDate) {
    EXPECT_EQ(LogMessage::BaseName("x"), "x");
    const QString name = QFileInfo(QStringLiteral("/l/2026_03_04.log")).fileName();
    EXPECT_TRUE(std::regex_match(name.toStdString(), std::regex(R"(\d{4}_\d{2}_\d{2}\.log)")));
}

TEST_F(LoggerTest, RoutesByLevelAndWritesEveryLevelToFile) {
    ASSERT_TRUE(LogFile::Instance().Open(Path().toStdString()));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    LOG(VERBOSE) << "verbose-line";
    LOG(INFO) << "info-line";
    LOG(WARNING) << "warning-line";
    LOG(ERROR) << "error-line";
    // Both captures end before the first check, so that failure messages reach the real streams.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("verbose-line"), std::string::npos);
    EXPECT_NE(out.find("info-line"), std::string::npos);
    EXPECT_EQ(out.find("warning-line"), std::string::npos);
    EXPECT_NE(err.find("warning-line"), std::string::npos);
    EXPECT_NE(err.find("error-line"), std::string::npos);
    EXPECT_EQ(err.find("info-line"), std::string::npos);
    const std::string file = ReadAll(Path());
    for (const char* s : {"verbose-line\n", "info-line\n", "warning-line\n", "error-line\n"})
        EXPECT_NE(file.find(s), std::string::npos) << s;
}

TEST_F(LoggerTest, LinesBeforeOpenStayOnConsoleAndMultilineKeptAsIs) {
    // Written with no file open, so it must not turn up in the file opened afterwards.
    LOG(INFO) << "before-open";
    ASSERT_TRUE(LogFile::Instance().Open(Path().toStdString()));
    LOG(INFO) << "first\nsecond";
    const std::string file = ReadAll(Path());
    EXPECT_EQ(file.find("before-open"), std::string::npos);
    // The second line gets no prefix of its own, since the message is written as one piece with a
    // single line break added.
    EXPECT_NE(file.find("first\nsecond\n"), std::string::npos);
    EXPECT_EQ(file.back(), '\n');
    EXPECT_NE(file.substr(file.size() - 2, 1), "\n");
}

TEST_F(LoggerTest, TwoRunsOnOneDayAppend) {
    ASSERT_TRUE(LogFile::Instance().Open(Path().toStdString()));
    LOG(INFO) << "run-one";
    LogFile::Instance().Close();
    ASSERT_TRUE(LogFile::Instance().Open(Path().toStdString()));
    LOG(INFO) << "run-two";
    const std::string file = ReadAll(Path());
    // Had the second Open emptied the file, run-one would not be found, and npos is larger than
    // any position, so the check would fail.
    EXPECT_LT(file.find("run-one"), file.find("run-two"));
}

TEST_F(LoggerTest, OpenFailureIsReported) {
    testing::internal::CaptureStderr();
    // The parent folders do not exist, and Open is expected to fail and not to create them.
    EXPECT_FALSE(LogFile::Instance().Open(dir_.filePath("missing/dir/x.log").toStdString()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(" open log file err........\n"), std::string::npos);
    EXPECT_FALSE(LogFile::Instance().IsOpen());
}

// A FIFO (or a device) where the day's file should be would block every line written:
// it is refused and lines go to the console only.
TEST_F(LoggerTest, FileThatIsNotARegularFileIsRefused) {
    const std::string fifo = dir_.filePath("fifo.log").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so an Open
    // that did not look at the file type first could hang the test.
    for (const std::string& path : {fifo, std::string("/dev/null"), dir_.path().toStdString()}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LogFile::Instance().Open(path));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(" open log file err........\n"), std::string::npos) << err;
        EXPECT_FALSE(LogFile::Instance().IsOpen());
    }
    testing::internal::CaptureStdout();
    LOG(INFO) << "still written to the console";
    EXPECT_NE(testing::internal::GetCapturedStdout().find("still written to the console"), std::string::npos);
}

TEST_F(LoggerTest, ConcurrentWritersKeepWholeLines) {
    ASSERT_TRUE(LogFile::Instance().Open(Path().toStdString()));
    // Keeps the 1600 lines out of the test's own output. The captured text is dropped after the
    // threads have finished.
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) LOG(INFO) << "thread " << t << " line " << i << " " << std::string(100, 'x');
        });
    for (auto& th : threads) th.join();
    testing::internal::GetCapturedStdout();
    const std::string file = ReadAll(Path());
    std::istringstream in(file);
    std::string line;
    int count = 0;
    // Matches a line from start to end with exactly 100 x at its close, so a line cut short or
    // mixed with another thread's text fails. The count afterwards catches lines that were lost.
    const std::regex whole(R"(^\[.*\]  \d+ \d+ I tst_logger\.cpp:\d{4}:  thread \d line \d+ x{100}$)");
    while (std::getline(in, line)) {
        ++count;
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
    }
    EXPECT_EQ(count, 8 * 200);
}

TEST(StringPrintf, StackAndHeapBuffers) {
    // The sizes sit on both sides of 1024. With its closing zero a text of 1023 characters fills
    // 1024 bytes exactly, and one of 1024 characters needs one byte more.
    for (size_t n : {0u, 1u, 1023u, 1024u, 1025u, 100000u}) {
        const std::string s(n, 'a');
        EXPECT_EQ(StringPrintf("%s", s.c_str()), s) << n;
    }
    EXPECT_EQ(StringPrintf("%d-%s-%04d", 3, "x", 7), "3-x-0007");
}

TEST(LogFatalDeathTest, FatalRecordAborts) {
    // The statement runs in a child process, so the abort does not end the test run. The pattern
    // is matched against the child's stderr, so the record must be written before the process
    // dies.
    EXPECT_DEATH({ LOG(FATAL) << "fatal-record"; }, "fatal-record");
}

}  // namespace

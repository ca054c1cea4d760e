/*
 * Checks how crash reporting is set up at program start. Facts about a made-up machine and the
 * application settings are turned into annotations, and StartCrashHandler then opens the report
 * database, logs the annotations and launches the handler with them on its command line. A small
 * shell script plays the handler and writes down its arguments, which the tests read back once the
 * file appears. Log text is captured to tell the outcomes apart: handler started, handler not
 * found, or database not created, the last of which ends the start early.
 */
#include "utilities/helper/crash_handler.h"

#include "log_capture.h"
#include "machine_fixture.h"
#include "modules/ThinkingData/system.h"
#include "settings/app_settings.h"
#include "utilities/helper/helper.h"

#include <crashpad_kit/crash_report_database.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>

using Webcam::AppSettings;
using Webcam::CrashHandlerOptions;
using Webcam::SystemTool;
namespace machine = orlo_test::machine;

namespace {

// Points every path of the options into a temporary folder. No handler exists at handlerPath until
// a test calls InstallHandler(), so a missing handler is the default state.
class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The number is the count of graphics adapters; with two, the gpu annotation lists an
        // Intel and an Nvidia one.
        machine::Write(machineRoot(), 2);
        settings_ = std::make_unique<AppSettings>(dir_.path() + "/settings");
        settings_->setCurLanguage("de");
        options_.databaseDir = dir_.path() + "/crashes";
        options_.handlerPath = dir_.path() + "/bin/crashpad_handler";
        options_.uploadUrl = "https://crash-report.invalid/crash/webcam/report";
        // More generous than the default of 2000 ms, which leaves a slow machine time to start the
        // script.
        options_.waitTimeout = std::chrono::milliseconds(5000);
    }

    QString machineRoot() const { return dir_.path() + "/machine"; }
    QString argsFile() const { return dir_.path() + "/bin/args.txt"; }

    // A handler that records its command line beside itself and ends.
    void InstallHandler() const {
        // The arguments are written to args.tmp and then renamed, so args.txt appears complete and
        // a reader polling for it cannot catch half a list. Each argument takes one line.
        orlo_test::WriteFiles(dir_.path(), {{"bin/crashpad_handler",
                                             "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                                             "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n"}});
        // The script has to be executable before it can be launched.
        QFile::setPermissions(options_.handlerPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The handler is a separate process that may write its file after StartCrashHandler has
    // returned, so this polls every 5 ms for up to 10 seconds, then splits the file back into one
    // entry per argument.
    QStringList HandlerArguments() const {
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(argsFile()) && !deadline.hasExpired()) QThread::msleep(5);
        return QString::fromUtf8(orlo_test::ReadFile(argsFile())).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir_;
    std::unique_ptr<AppSettings> settings_;
    CrashHandlerOptions options_;
};

TEST(CrashRam, RoundedToHundredthsOfGB) {
    // MiB are divided by 1024, rounded to two decimals and printed with six. 16263 / 1024 =
    // 15.8818 becomes "15.880000", and 1023 / 1024 = 0.9990 rounds up to "1.000000".
    const struct {
        float mib;
        const char* gb;
    } cases[] = {
        {16263, "15.880000"}, {0, "0.000000"},    {1024, "1.000000"},  {1023, "1.000000"},
        {1000, "0.980000"},   {2047, "2.000000"}, {8191, "8.000000"},  {7982, "7.790000"},
        {65536, "64.000000"}, {1034.5f, "1.010000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Webcam::FormatRamGB(c.mib), c.gb) << c.mib;
}

TEST_F(CrashHandlerTest, AnnotationsDescribeTheInstallation) {
    const SystemTool facts(machineRoot());
    orlo_test::LogCapture log;
    const Webcam::CrashAnnotations annotations = Webcam::BuildCrashAnnotations(*settings_, Webcam::CrashFactsOf(facts));
    const std::string hostId = Webcam::Helper::GetHostId().toStdString();
    // Compared as a whole, so an extra key fails as surely as a missing one. Both adapters appear
    // under gpu but only the Intel one under driver. app_locale is the language chosen in the
    // settings, sys_locale that of the system.
    const Webcam::CrashAnnotations expected = {
        {"app_locale", "de"},
        {"app_version", "v1.3.1"},
        {"build_number", "1"},
        {"cpu", machine::kCpuName},
        {"driver", std::string(machine::kIntel) + ", driver version: i915 6.1.0-18-amd64"},
        {"gpu", std::string(machine::kIntel) + ", " + machine::kNvidia},
        {"os", machine::kOsName},
        {"os_version", machine::kOsVersion},
        {"production", "v1.3.1"},
        {"ram", Webcam::FormatRamGB(facts.getRAMSize())},
        {"sys_locale", QLocale::languageToString(QLocale::system().language()).toStdString()},
        {"uuid", hostId},
    };
    EXPECT_EQ(annotations, expected);
    EXPECT_TRUE(log.contains(QString::fromStdString("account_id: " + hostId)));
}

TEST_F(CrashHandlerTest, WithoutAdaptersGpuIsEmptyAndDriverAbsent) {
    QTemporaryDir bare;
    machine::Write(bare.path(), 0);
    const Webcam::CrashAnnotations annotations =
        Webcam::BuildCrashAnnotations(*settings_, Webcam::CrashFactsOf(SystemTool(bare.path())));
    ASSERT_EQ(annotations.count("gpu"), 1u);
    EXPECT_EQ(annotations.at("gpu"), "");
    EXPECT_EQ(annotations.count("driver"), 0u);
    // The gpu key stays with an empty value while the driver key is left out, which makes 11 of
    // the usual 12.
    EXPECT_EQ(annotations.size(), 11u);
}

TEST_F(CrashHandlerTest, StartsHandlerWithDatabaseUrlAndAnnotations) {
    InstallHandler();
    // Uploads go on whatever the usage-data choice says.
    settings_->setEnableReportData(false);
    orlo_test::LogCapture log;
    EXPECT_TRUE(Webcam::StartCrashHandler(options_, *settings_, Webcam::CrashFactsOf(SystemTool(machineRoot()))));
    // The number is the outcome of the wait: 1 when the handler started, 0 when it did not.
    EXPECT_TRUE(log.contains("Wait for crash handler start: 1"));

    const QStringList args = HandlerArguments();
    const QString db = options_.databaseDir;
    EXPECT_TRUE(args.contains("--database=" + db)) << args.join(' ').toStdString();
    // Metrics share the folder of the database.
    EXPECT_TRUE(args.contains("--metrics-dir=" + db));
    EXPECT_TRUE(args.contains("--url=https://crash-report.invalid/crash/webcam/report"));
    EXPECT_TRUE(args.contains("--annotation=app_version=v1.3.1"));
    EXPECT_TRUE(args.contains("--annotation=app_locale=de"));
    EXPECT_EQ(args.last(), "--no-rate-limit");

    // Opened anew from the same folder, so the upload flag read below is the one the start stored
    // there. It begins as false here, so true can only come from the database.
    auto database = crashpad::CrashReportDatabase::Initialize(db.toStdString());
    ASSERT_TRUE(database && database->GetSettings());
    bool uploads = false;
    ASSERT_TRUE(database->GetSettings()->GetUploadsEnabled(&uploads));
    EXPECT_TRUE(uploads);

    // The annotations are logged once each, in key order.
    const QString text = log.text();
    const char* const order[] = {"app_locale: ", "app_version: ", "build_number: ", "cpu: ",
                                 "driver: ",     "gpu: ",         "os: ",           "os_version: ",
                                 "production: ", "ram: ",         "sys_locale: ",   "uuid: "};
    // indexOf gives -1 for a missing text, which is not greater than this start value, so an
    // absent key fails just like one out of order. The two blanks and the colon keep "os" from
    // matching "os_version".
    int last = -1;
    for (const char* key : order) {
        const int at = text.indexOf(QString("  ") + key);
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

TEST_F(CrashHandlerTest, MissingHandlerIsLoggedAndStartupGoesOn) {
    orlo_test::LogCapture log;
    EXPECT_FALSE(Webcam::StartCrashHandler(options_, *settings_, Webcam::CrashFactsOf(SystemTool(machineRoot()))));
    EXPECT_TRUE(log.contains("crash handler not found: " + options_.handlerPath)) << log.text().toStdString();
    // No handler installed is a normal set-up on Linux: not a warning.
    EXPECT_TRUE(log.contains(" I crash_handler.cpp")) << log.text().toStdString();
    EXPECT_FALSE(log.contains(" W crash_handler.cpp")) << log.text().toStdString();
    EXPECT_TRUE(log.contains("Wait for crash handler start: 0"));
    // The annotations reach the log even though there is no handler to receive them.
    EXPECT_TRUE(log.contains("app_version: v1.3.1"));
}

TEST_F(CrashHandlerTest, DatabaseThatCannotBeCreatedStartsNothing) {
    // With a working handler in place, the database is the only thing that can prevent the start.
    InstallHandler();
    orlo_test::WriteFiles(dir_.path(), {{"occupied", "a file, not a folder"}});
    // A folder cannot be created below a plain file, so opening the database fails for any user.
    options_.databaseDir = dir_.path() + "/occupied/crashes";
    orlo_test::LogCapture log;
    EXPECT_FALSE(Webcam::StartCrashHandler(options_, *settings_, Webcam::CrashFactsOf(SystemTool(machineRoot()))));
    EXPECT_TRUE(log.contains("Failed to initialize crash report database."));
    // The start gives up before the annotations are logged, unlike the case of the missing
    // handler, which still logs them and the result of the wait.
    EXPECT_FALSE(log.contains("app_version: "));
    EXPECT_FALSE(log.contains("Wait for crash handler start"));
    EXPECT_FALSE(QFileInfo::exists(argsFile()));
}

TEST(CrashHandlerDefaults, InstallationPaths) {
    const CrashHandlerOptions options = CrashHandlerOptions::Defaults();
    EXPECT_EQ(options.databaseDir, Webcam::Helper::GetAppLocalDataDir() + "/crashes");
    EXPECT_EQ(options.handlerPath, QCoreApplication::applicationDirPath() + "/crashpad_handler");
    EXPECT_TRUE(options.uploadUrl.endsWith("/crash/webcam/report"));
    // Guards the joint between base address and path, where a base ending in a slash would leave
    // two.
    EXPECT_FALSE(options.uploadUrl.contains("//crash/"));
    EXPECT_EQ(options.waitTimeout, std::chrono::milliseconds(2000));
}

}  // namespace

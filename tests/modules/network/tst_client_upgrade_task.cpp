// The client-update check: version comparison, the answer's effects, the postponement of the
// important-update window, the daily 09:00 schedule and the pages opened in the browser.
#include "modules/network/client_upgrade_task.h"

#include "log_capture.h"
#include "modules/develop/develop_model.h"
#include "modules/network/network_manager.h"
#include "settings/app_settings.h"
#include "settings/config_values.h"
#include "upgrade_server.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

using orlo_test::UpgradeServer;
using orlo_test::WaitUntil;
using Webcam::AppSettings;
using Webcam::ClientUpgradeTask;
using Webcam::UpgradeInfo;

// Stored times in this format carry whole seconds only, so a time parsed with it has zero
// milliseconds and can be used for comparisons at an exact second.
const QString kTimeFormat = QStringLiteral("yyyyMMdd-hhmmss");

// Stands in for the browser: records what the program asks it to open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // QDesktopServices finds the handler by its method name, so `open` has to stay a slot of a
    // Q_OBJECT class. Handlers are set per scheme, and an address of another scheme never reaches
    // this recorder.
    UrlRecorder() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    // The handlers belong to the whole process, not to one test; giving both schemes back keeps
    // later tests from depending on a recorder that has gone.
    ~UrlRecorder() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// An answer that reached the program: `ok` is set here, while a default UpgradeInfo plays the
// failed check. The version is passed on exactly as given, so a test can try odd spellings.
UpgradeInfo Offer(const QString& version, bool important = false, const QString& notes = QString()) {
    UpgradeInfo info;
    info.ok = true;
    info.version = version;
    info.important = important;
    info.downloadUrl = QStringLiteral("https://download.invalid/setup");
    info.notes = notes;
    return info;
}

class ClientUpgradeTaskTest : public ::testing::Test {
protected:
    // The default answer offers 1.0.0, which ends a check as NoNew; tests that need another
    // outcome replace the reply before they start the check.
    void SetUp() override {
        qputenv("ORLO_UPGRADE_API_BASE", server_.base().toUtf8());
        Webcam::Develop::Instance()->setUseTestServer(false);
        server_.setReply({200, UpgradeServer::Offer("1.0.0", "https://a.invalid/", false)});
    }
    // A task whose clock reads now_.
    std::unique_ptr<ClientUpgradeTask> MakeTask() {
        // The clock is read through the fixture at each call, so a test moves time for a task that
        // already exists by assigning now_. The task must therefore not outlive the fixture.
        auto task = std::make_unique<ClientUpgradeTask>([this] { return now_; });
        // Shortens the pause between an answer and FoundNew, which the tests wait out.
        task->SetFoundNewDelay(10);
        return task;
    }

    UpgradeServer server_;
    QDateTime now_ = QDateTime::currentDateTime();
};

TEST(IsNewVersionTest, VersionTable) {
    const struct {
        const char* remote;
        const char* current;
        bool newer;
    } cases[] = {
        {"1.3.2", "v1.3.1", true},         {"v1.3.1_build2", "v1.3.1", true}, {"1.3.1.0", "v1.3.1", true},
        {"1.3.1", "v1.3.1", false},        {"V1.3.1", "v1.3.1", false},       {"1.2.9", "v1.3.1", false},
        {"", "v1.3.1", false},             {"2", "v1.3.1", true},             {"1.10.0", "v1.9.9", true},
        {"1.3", "v1.3.1", false},          {"1.x.0", "v1.0.1", false},        {"1..4", "v1.0.1", true},
        {"v1.3.1_build10", "v1.3.1_build9", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClientUpgradeTask::IsNewVersion(QString::fromUtf8(c.remote), QString::fromUtf8(c.current)),
                  c.newer)
            << c.remote << " vs " << c.current;
}

TEST_F(ClientUpgradeTaskTest, AnswersSetStateVersionAndNotes) {
    auto task = MakeTask();
    QSignalSpy versionSpy(task.get(), &ClientUpgradeTask::updateVersionChanged);
    task->setState(ClientUpgradeTask::Checking);
    // A failed answer leads to None rather than NoNew, since nothing was learned about the
    // version.
    task->CheckNewCallBack(UpgradeInfo());
    EXPECT_EQ(task->state(), ClientUpgradeTask::None);

    task->setState(ClientUpgradeTask::Checking);
    // Offering the running version itself is the boundary case: it is not newer, and no version
    // change may be signalled.
    task->CheckNewCallBack(Offer(AppSettings::Instance()->getVersion()));
    EXPECT_EQ(task->state(), ClientUpgradeTask::NoNew);
    EXPECT_EQ(versionSpy.count(), 0);

    const struct {
        const char* published;
        const char* shown;
    } versions[] = {{"99.4.0", "v99.4.0"}, {"V99.4.0", "V99.4.0"}, {" 99.4 .1", "v99.4.1"}};
    // A missing v is put in front, an existing V keeps its case and spaces are dropped, so " 99.4
    // .1" is shown as "v99.4.1". Empty lines of the notes vanish: "a\n\nb\n" gives two entries.
    for (const auto& v : versions) {
        task->setState(ClientUpgradeTask::Checking);
        task->CheckNewCallBack(Offer(QString::fromUtf8(v.published), false, QStringLiteral("a\n\nb\n")));
        EXPECT_EQ(task->updateVersion(), QString::fromUtf8(v.shown));
        EXPECT_EQ(task->updateNotes(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(task->downloadUrl(), QStringLiteral("https://download.invalid/setup"));
        // Still Checking until the pause after the answer has passed.
        EXPECT_EQ(task->state(), ClientUpgradeTask::Checking);
        EXPECT_TRUE(WaitUntil([&] { return task->state() == ClientUpgradeTask::FoundNew; }));
    }
    // One signal for each of the three offers; the failed answer and the equal version before them
    // added none.
    EXPECT_EQ(versionSpy.count(), 3);
}

TEST_F(ClientUpgradeTaskTest, ImportantWindowWaitsADayAfterRemindMeLater) {
    auto task = MakeTask();
    QSignalSpy importantSpy(task.get(), &ClientUpgradeTask::importantUpdateChanged);
    QSignalSpy notesSpy(task.get(), &ClientUpgradeTask::updateNotesChanged);
    orlo_test::LogCapture log;

    AppSettings::Instance()->setAppIgnoreUpdateTime();
    // The stored time is read back instead of taken from now_, so the offsets below count from the
    // very second that was saved.
    const QDateTime postponed = QDateTime::fromString(AppSettings::Instance()->GetAppIgnoreTime(), kTimeFormat);
    ASSERT_TRUE(postponed.isValid());
    // The day ends inclusively: after 86,399 seconds the window stays shut, after 86,400 it opens.
    const struct {
        qint64 secondsAfterPostponing;
        bool opens;
    } cases[] = {{0, false}, {23 * 3600, false}, {24 * 3600 - 1, false}, {24 * 3600, true}, {30 * 3600, true}};
    for (const auto& c : cases) {
        importantSpy.clear();
        notesSpy.clear();
        now_ = postponed.addSecs(c.secondsAfterPostponing);
        task->CheckNewCallBack(Offer(QStringLiteral("99.0.0"), true));
        EXPECT_EQ(importantSpy.count(), c.opens ? 1 : 0) << c.secondsAfterPostponing;
        EXPECT_EQ(notesSpy.count(), c.opens ? 1 : 0) << c.secondsAfterPostponing;
        // Postponing holds back only the signals; the offer is still marked important.
        EXPECT_TRUE(task->importantUpdate());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("It is an important app update!")));

    // Not important: never a window.
    importantSpy.clear();
    // now_ still stands 30 hours after the postponement, when an important offer would open the
    // window, so only the flag can keep it shut here.
    task->CheckNewCallBack(Offer(QStringLiteral("99.0.0"), false));
    EXPECT_EQ(importantSpy.count(), 0);
    EXPECT_FALSE(task->importantUpdate());
}

TEST(DailyScheduleTest, NextNineOClock) {
    const QDate day(2026, 3, 10);
    // Exactly 09:00 already counts as past and gives a full day, never 0, while one millisecond
    // earlier gives 1.
    const struct {
        QTime at;
        qint64 expectedMs;
    } cases[] = {
        {QTime(8, 0), 3600 * 1000LL},
        {QTime(10, 0), 23 * 3600 * 1000LL},
        {QTime(9, 0), 24 * 3600 * 1000LL},
        {QTime(8, 59, 59, 999), 1},
        {QTime(0, 0), 9 * 3600 * 1000LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClientUpgradeTask::MsUntilNextDailyCheck(QDateTime(day, c.at)), c.expectedMs)
            << c.at.toString().toStdString();
}

TEST_F(ClientUpgradeTaskTest, CheckArmsTheDailyTimerAndTheDailyCheckRearmsIt) {
    now_ = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
    auto task = MakeTask();
    task->checkNewVersion();
    EXPECT_TRUE(task->dailyTimer().isActive());
    EXPECT_EQ(task->dailyTimer().interval(), 3600 * 1000);
    // A coarse timer, Qt's default, may be off by 5 %, which is three minutes on an interval of
    // one hour.
    EXPECT_EQ(task->dailyTimer().timerType(), Qt::PreciseTimer);
    ASSERT_TRUE(WaitUntil([&] { return task->state() == ClientUpgradeTask::NoNew; }));
    EXPECT_EQ(server_.count(), 1u);

    // The timer wakes a few milliseconds early: the check runs and the next one is tomorrow's.
    now_ = QDateTime(QDate(2026, 3, 10), QTime(8, 59, 59, 995));
    // Fires the timer by hand, and the direct call has run the check by the time it returns. The
    // state is NoNew here, in which checkNewVersion() does nothing, so the daily check must not be
    // stopped by that state.
    QMetaObject::invokeMethod(const_cast<QTimer*>(&task->dailyTimer()), "timeout", Qt::DirectConnection);
    EXPECT_EQ(task->state(), ClientUpgradeTask::Checking);
    EXPECT_TRUE(task->dailyTimer().isActive());
    // Five milliseconds remain until 09:00. Arming for those 5 ms would check twice in one
    // morning, so the interval runs to tomorrow's 09:00: 86,400,000 + 5.
    EXPECT_EQ(task->dailyTimer().interval(), 24 * 3600 * 1000 + 5);
    ASSERT_TRUE(WaitUntil([&] { return task->state() == ClientUpgradeTask::NoNew; }));
    EXPECT_EQ(server_.count(), 2u);

    // Started at 10:00: the first daily check is tomorrow at 09:00.
    now_ = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
    auto late = MakeTask();
    late->checkNewVersion();
    EXPECT_EQ(late->dailyTimer().interval(), 23 * 3600 * 1000);
}

// Hostile notes from the service reach the window only cut to size: it never lays out
// thousands of lines or one line of a whole answer's length.
TEST_F(ClientUpgradeTaskTest, LongNotesAreCutBeforeTheWindowSeesThem) {
    // The doubled backslash puts the two characters \n into the JSON text, where a raw line break
    // is not allowed; parsing turns them into real breaks.
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "line " + std::to_string(i) + "\\n";
    const std::string longLine(400000, 'x');
    const struct {
        const char* name;
        std::string note;
        int shown;
    } cases[] = {{"10,000 lines", lines, Webcam::kMaxNoteLines + 1}, {"one long line", longLine, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The notes travel through the service's answer rather than CheckNewCallBack(), so parsing
        // and cutting are both exercised.
        server_.setReply({200, UpgradeServer::Offer("99.0.0", "https://a.invalid/", true,
                                                    R"({"en_us":{"note":")" + c.note + R"("}})")});
        auto task = MakeTask();
        task->checkNewVersion();
        ASSERT_TRUE(WaitUntil([&] { return task->state() == ClientUpgradeTask::FoundNew; }, 10000));
        EXPECT_EQ(task->updateNotes().size(), c.shown);
        for (const QString& line : task->updateNotes())
            EXPECT_LE(line.size(), Webcam::kMaxNoteLineChars + 1);
    }
}

TEST_F(ClientUpgradeTaskTest, CheckButtonByState) {
    UrlRecorder browser;
    auto task = MakeTask();
    // NoNew and Checking: nothing is sent or opened.
    for (auto state : {ClientUpgradeTask::NoNew, ClientUpgradeTask::Checking}) {
        task->setState(state);
        task->checkNewVersion();
        EXPECT_EQ(task->state(), state);
    }
    // Lets queued work run first, so that a request or page opened late would still be counted.
    orlo_test::ProcessEvents();
    EXPECT_EQ(server_.count(), 0u);
    EXPECT_TRUE(browser.opened.isEmpty());

    // FoundNew: the download page opens, the check is not repeated.
    task->setState(ClientUpgradeTask::Checking);
    task->CheckNewCallBack(Offer(QStringLiteral("99.0.0")));
    ASSERT_TRUE(WaitUntil([&] { return task->state() == ClientUpgradeTask::FoundNew; }));
    orlo_test::LogCapture log;
    task->checkNewVersion();
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("https://download.invalid/setup")));
    EXPECT_TRUE(log.contains(QStringLiteral("ready to open: https://download.invalid/setup")));
    EXPECT_TRUE(log.contains(QStringLiteral("open url successful")));
    // Called directly, it opens the same page again without a check. The server count stays 0
    // because the offer was handed in through the callback.
    task->downloadClient();
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(server_.count(), 0u);

    task->onPrivacyPolicyBtnClick();
    ASSERT_EQ(browser.opened.size(), 3);
    EXPECT_EQ(browser.opened[2], QUrl(Webcam::ConfigValues::PrivacyPolicyUrl()));
}

TEST_F(ClientUpgradeTaskTest, DownloadPageThatIsNoWebAddressIsNotOpened) {
    UrlRecorder browser;
    auto task = MakeTask();
    UpgradeInfo info = Offer(QStringLiteral("99.0.0"));
    info.downloadUrl = QStringLiteral("file:///usr/bin/xterm");
    task->CheckNewCallBack(info);
    orlo_test::LogCapture log;
    // There is no wait for FoundNew: the address is stored as soon as the answer is handled.
    task->downloadClient();
    EXPECT_TRUE(browser.opened.isEmpty());
    // The recorder takes only http and https, so this log line is what shows that the file address
    // was refused.
    EXPECT_TRUE(log.contains(QStringLiteral("open url failed!")));
}

TEST_F(ClientUpgradeTaskTest, FailedCheckReturnsToNoneAndCanBeRepeated) {
    server_.setReply({500, "oops", "text/plain"});
    auto task = MakeTask();
    task->checkNewVersion();
    // Checking is set before the call returns, ahead of any answer.
    EXPECT_EQ(task->state(), ClientUpgradeTask::Checking);
    ASSERT_TRUE(WaitUntil([&] { return task->state() == ClientUpgradeTask::None; }));
    server_.setReply({200, UpgradeServer::Offer("99.1.0", "https://a.invalid/", false)});
    // Works because the failure led to None; from NoNew or Checking this call would send nothing,
    // and the count of two below would not be reached.
    task->checkNewVersion();
    ASSERT_TRUE(WaitUntil([&] { return task->state() == ClientUpgradeTask::FoundNew; }));
    EXPECT_EQ(task->updateVersion(), QStringLiteral("v99.1.0"));
    EXPECT_EQ(server_.count(), 2u);
}

}  // namespace

#include "tst_client_upgrade_task.moc"

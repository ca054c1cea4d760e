// The tray icon without a tray host (offscreen): its menu, the double click against the
// previewer and the controller over the simulated camera, Quit with and without a
// recording, the once-only notice and the re-translation of the menu.
#include "modules/systemtray/system_tray_icon.h"

#include "log_capture.h"
#include "previewer_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

// Q_INIT_RESOURCE declares a function at the place it is used, so it does not work inside a
// namespace. This helper therefore stands at file scope, ahead of the unnamed namespace.
static void LoadTranslations() { Q_INIT_RESOURCE(orlo_translations); }

namespace {

using Webcam::CameraPreviewer;
using Webcam::CameraPreviewerTestPeer;
using Webcam::SystemTrayIcon;
using orlo_test::ProcessEvents;

// The texts come in menu order, so a position in this list is also the index the tests hand to
// actions().at(); index 3 is Quit.
QStringList MenuTexts(const SystemTrayIcon& icon) {
    QStringList texts;
    for (const QAction* action : icon.menu()->actions()) texts << action->text();
    return texts;
}

class SystemTrayIconTest : public orlo_test::PreviewerTest {
protected:
    // The recording flag is set through a static call and does not go away with icon_. It is
    // cleared here, where gtest comes even after a failed ASSERT, because left on it would change
    // what Quit does in the next test.
    void TearDown() override {
        CameraPreviewerTestPeer::SetRecording(false);
        PreviewerTest::TearDown();
    }

    // Found by object name among the children of the controller singleton. The tests dereference
    // the result at once, so the name must match the one the controller gives its timer.
    QTimer* showUITimer() const {
        return Webcam::CameraController::Instance()->findChild<QTimer*>(QStringLiteral("showUITimer"));
    }

    SystemTrayIcon icon_;
};

TEST_F(SystemTrayIconTest, EachMenuEntryEmitsItsSignal) {
    EXPECT_EQ(MenuTexts(icon_), QStringList({"Preferences", "Show Main Window", "Show Toolbar", "Quit"}));
    EXPECT_EQ(icon_.contextMenu(), icon_.menu());
    EXPECT_EQ(icon_.toolTip(), Webcam::AppSettings::Instance()->appName());
    CameraPreviewerTestPeer::SetRecording(true);  // so Quit only asks

    // Ties a menu position to the signal its entry must emit.
    struct Row {
        int action;
        void (SystemTrayIcon::*signal)();
    };
    const Row rows[] = {{0, &SystemTrayIcon::showSettingsChanged},
                        {1, &SystemTrayIcon::showMainWindowChanged},
                        {2, &SystemTrayIcon::showToolbarChanged},
                        {3, &SystemTrayIcon::quitAppToggled}};
    // Each pass watches all four signals with new spies and triggers one entry. For action 2 the
    // counts must be 0, 0, 1, 0, so an entry wired to the wrong signal fails twice: once for the
    // signal that is missing and once for the one that came instead.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const Row& other : rows) spies.push_back(std::make_unique<QSignalSpy>(&icon_, other.signal));
        icon_.menu()->actions().at(row.action)->trigger();
        for (size_t i = 0; i < spies.size(); ++i) EXPECT_EQ(spies[i]->count(), rows[i].action == row.action ? 1 : 0);
    }
    // The six properties read true whatever happened.
    for (const char* name : {"showSettings", "showHotkey", "showMainWindow", "showToolbar", "showAbout", "showHelp"})
        EXPECT_TRUE(icon_.property(name).toBool()) << name;
}

TEST_F(SystemTrayIconTest, EntriesWithoutMenuEmitTheirSignals) {
    QSignalSpy hotkey(&icon_, &SystemTrayIcon::showHotkeyChanged);
    QSignalSpy about(&icon_, &SystemTrayIcon::showAboutChanged);
    QSignalSpy help(&icon_, &SystemTrayIcon::showHelpChanged);
    // The menu has no entry for these three, so the slots are called directly.
    icon_.onHotkeyToggled();
    icon_.onAboutToggled();
    icon_.onHelpToggled();
    // The sum covers the help signal: 3 in total with one hotkey and one about leaves exactly one
    // help.
    EXPECT_EQ(hotkey.count() + about.count() + help.count(), 3);
    EXPECT_EQ(hotkey.count(), 1);
    EXPECT_EQ(about.count(), 1);
}

// A double click brings the UI back in every state; only a closed preview is restarted.
TEST_F(SystemTrayIconTest, DoubleClickRestartsOnlyAClosedPreview) {
    NewCamera();
    Webcam::TestSurface surface;
    previewer_->setVideoSurface(&surface);
    // A running preview is the starting point; the loop then closes it before it forces a state.
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return previewer_->state() == CameraPreviewer::Previewing; }));

    const struct {
        CameraPreviewer::PreviewState state;
        bool restarts;
    } rows[] = {{CameraPreviewer::PreviewNull, false},
                {CameraPreviewer::PreviewClosed, true},
                {CameraPreviewer::PreviewOccupied, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        // The order matters: close, wait until no run is left, then force the row's state. With a
        // run still winding down, the forced state could be overwritten before the double click
        // reads it.
        previewer_->closePreview();
        ASSERT_TRUE(orlo_test::WaitUntil([&] { return !Peer::HasRun(*previewer_); }));
        previewer_->setState(row.state);
        ProcessEvents();
        // Stopped here so that an active timer further down can only come from the double click.
        // The log capture also begins after the set-up, which keeps the first start of the preview
        // out of it.
        showUITimer()->stop();
        orlo_test::LogCapture log;
        const auto started = [&] { return log.contains(QStringLiteral("previewer start")); };

        emit icon_.activated(QSystemTrayIcon::DoubleClick);

        EXPECT_TRUE(showUITimer()->isActive());
        // An expected restart gets up to 5 seconds. Where none is expected the wait runs out after
        // 100 ms and returns false, which equals row.restarts.
        EXPECT_EQ(orlo_test::WaitUntil(started, row.restarts ? 5000 : 100), row.restarts);
        const QString text = log.text();
        // 2 is the value of QSystemTrayIcon::DoubleClick.
        EXPECT_TRUE(text.contains(QStringLiteral("SystemTrayIcon::onActivated: 2")));
        EXPECT_TRUE(text.contains(QStringLiteral("double clicked")));
        EXPECT_TRUE(text.contains(QStringLiteral("cur preview state: %1").arg(static_cast<int>(row.state))));
        // The UI comes back once the decision runs; "show UI" is the controller's word for it.
        EXPECT_LT(text.indexOf(QStringLiteral("cur preview state")), text.indexOf(QStringLiteral("StartShowUITimer")));
    }
    showUITimer()->stop();
    // The surface is a local of this test, so it is detached and the run waited out before it goes
    // out of scope.
    previewer_->setVideoSurface(nullptr);
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return !Peer::HasRun(*previewer_); }, 5000));
}

TEST_F(SystemTrayIconTest, OtherClicksDoNothingMore) {
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Context}) {
        showUITimer()->stop();
        orlo_test::LogCapture log;
        // A direct emit runs the connected slot before it returns, so the timer can be checked
        // without waiting. The click is still logged with its reason; just the reaction is
        // missing.
        emit icon_.activated(reason);
        EXPECT_FALSE(showUITimer()->isActive());
        EXPECT_TRUE(log.contains(QStringLiteral("SystemTrayIcon::onActivated: %1").arg(static_cast<int>(reason))));
        EXPECT_FALSE(log.contains(QStringLiteral("double clicked")));
    }
}

TEST_F(SystemTrayIconTest, QuitDuringARecordingOnlyAsks) {
    CameraPreviewerTestPeer::SetRecording(true);
    icon_.show();
    QSignalSpy asked(&icon_, &SystemTrayIcon::quitAppToggled);
    orlo_test::LogCapture log;
    bool loopRanOn = false;
    QEventLoop loop;
    // The trigger is queued so that it runs inside loop.exec(). Quitting the application would end
    // this nested loop too, before the 20 ms timer fires, and loopRanOn would stay false.
    QTimer::singleShot(0, &loop, [&] {
        icon_.menu()->actions().at(3)->trigger();
        // Reached only when the trigger left the event loop running.
        QTimer::singleShot(20, &loop, [&] {
            loopRanOn = true;
            loop.quit();
        });
    });
    loop.exec();
    EXPECT_TRUE(loopRanOn);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(icon_.isVisible());
    EXPECT_TRUE(log.contains(QStringLiteral("Quit toggled! APP is closing!")));
}

TEST_F(SystemTrayIconTest, QuitWithoutARecordingHidesTheIconAndEndsTheEventLoop) {
    icon_.show();
    QSignalSpy asked(&icon_, &SystemTrayIcon::quitAppToggled);
    // Queued because a quit requested before exec() has started has no effect.
    QTimer::singleShot(0, &icon_, [this] { icon_.menu()->actions().at(3)->trigger(); });
    // A guard, so a quit that never comes fails instead of hanging.
    bool guardFired = false;
    // Declared after guardFired, which its handler writes by reference, so the timer is destroyed
    // first.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    // The exit code tells the two ways out apart: 0 from Quit, 1 from the guard.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(guardFired);
    EXPECT_FALSE(icon_.isVisible());
    EXPECT_EQ(asked.count(), 0);
}

// Without a tray the notice could not be seen: the setting waits for a run that has one.
TEST_F(SystemTrayIconTest, NoticeIsKeptWhenThereIsNoTray) {
    // With a tray present the notice could be shown and the setting used up, so the test stops
    // here instead of checking the wrong case.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    auto* settings = Webcam::AppSettings::Instance();
    ASSERT_TRUE(settings->GetTrayNotificationEnabled());
    orlo_test::LogCapture log;
    icon_.showBalloonMsg();
    icon_.showBalloonMsg();
    // Two log entries show that both calls got in, so the setting was left alone twice and not
    // just skipped over.
    EXPECT_EQ(log.text().count(QStringLiteral("showBalloonMsg")), 2);
    EXPECT_TRUE(settings->GetTrayNotificationEnabled());
}

TEST_F(SystemTrayIconTest, TranslateChangesTheMenuNotTheToolTip) {
    // The translation resource has to be registered before the language is switched.
    LoadTranslations();
    const QString toolTip = icon_.toolTip();
    Webcam::AppSettings::Instance()->setCurLanguage(QStringLiteral("de"));
    EXPECT_EQ(MenuTexts(icon_).at(0), QStringLiteral("Preferences"));  // until translate()
    icon_.translate();
    EXPECT_EQ(MenuTexts(icon_), QStringList({QStringLiteral("Einstellungen"), QStringLiteral("Hauptfenster anzeigen"),
                                             QStringLiteral("Werkzeugleiste anzeigen"), QStringLiteral("Beenden")}));
    EXPECT_EQ(icon_.toolTip(), toolTip);
    // The language lives in the settings singleton and outlasts icon_; other tests here compare
    // the menu with its English texts.
    Webcam::AppSettings::Instance()->setCurLanguage(QStringLiteral("English"));
}

}  // namespace

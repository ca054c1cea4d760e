// The previewer over the simulated camera: preview states and their usage reports, the
// render runs that surfaces, the user and restarts start and stop, and the format poll.
#include "previewer_test_support.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using orlo_test::LogCapture;
using orlo_test::WaitUntil;
using Webcam::AppSettings;
using Webcam::CameraController;
using Webcam::CameraPreviewer;
using Webcam::TestSurface;

// The one selector that the camera-silent case below makes fail; requests with other selectors
// still succeed there.
constexpr std::uint32_t kAudioDenoise = 7;

class CameraPreviewerTest : public orlo_test::PreviewerTest {
protected:
    // A run on the current camera, previewing.
    void StartPreviewing(TestSurface* surface) {
        // The surface is what starts the run. Previewing is reached later, as the run gets going,
        // so the state is waited for instead of read once. A timeout is recorded as a failure, but
        // the calling test goes on.
        previewer_->setVideoSurface(surface);
        EXPECT_TRUE(WaitUntil([&] { return previewer_->state() == CameraPreviewer::Previewing; }));
    }

    // Counts the starts logged since the capture was made. A test that wants only the later runs
    // must therefore create its LogCapture after StartPreviewing, or the first run counts too.
    static int Runs(const LogCapture& log) { return log.text().count("previewer start"); }
};

TEST_F(CameraPreviewerTest, OneObjectStartingNullAndLandscape) {
    EXPECT_EQ(previewer_, CameraPreviewer::Instance());
    EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewNull);
    EXPECT_FALSE(previewer_->isVerticalResolution());
    EXPECT_FALSE(previewer_->onRecording());
    EXPECT_EQ(previewer_->selectedAudioDevice(), "None");
    EXPECT_EQ(previewer_->property("state").value<CameraPreviewer::PreviewState>(), CameraPreviewer::PreviewNull);
}

TEST_F(CameraPreviewerTest, TimersWaitTwoSecondsAndStartIdle) {
    // A separate object shows the timers as constructed, whatever other tests did to the shared
    // one. They are looked up by object name, so renaming one gives null here and stops the test
    // at the ASSERT.
    auto previewer = Peer::Create();
    QTimer* poll = previewer->findChild<QTimer*>("formatPollTimer");
    QTimer* preview_on = previewer->findChild<QTimer*>("previewOnTimer");
    ASSERT_TRUE(poll && preview_on);
    EXPECT_EQ(poll->interval(), 2000);
    EXPECT_FALSE(poll->isSingleShot());
    EXPECT_EQ(preview_on->interval(), 2000);
    EXPECT_TRUE(preview_on->isSingleShot());
    EXPECT_FALSE(poll->isActive() || preview_on->isActive());
}

TEST_F(CameraPreviewerTest, TranslateTakesTheInstalledCatalogue) {
    QTemporaryDir folder;
    AppSettings settings(folder.path());
    // The translators live as long as this object, which lets the test take the German catalogue
    // away in the middle.
    auto owner = std::make_unique<QObject>();
    settings.InstallTranslators("de", owner.get());
    // texts() hands out strings stored by the last translate(), not looked up on each call. That
    // is why the German text below survives the removal of the catalogue and only the second
    // translate() brings the English back.
    previewer_->translate();
    EXPECT_EQ(CameraPreviewer::texts().recordingFailed, QString::fromUtf8("Aufnahme fehlgeschlagen!"));
    EXPECT_EQ(CameraPreviewer::texts().screenshotSaved, QString::fromUtf8("Screenshot gespeichert unter "));
    EXPECT_EQ(CameraPreviewer::noAudioDeviceName(), "None") << "translated once, at start";

    owner.reset();  // removes the translators
    EXPECT_EQ(CameraPreviewer::texts().recordingFailed, QString::fromUtf8("Aufnahme fehlgeschlagen!"))
        << "kept until the next translate";
    previewer_->translate();
    EXPECT_EQ(CameraPreviewer::texts().recordingFailed, "Recording failed!");
    EXPECT_EQ(CameraPreviewer::texts().videoSaved, "Video has been saved to ");
}

TEST_F(CameraPreviewerTest, CloseAndResetWithoutARunOnlyLog) {
    LogCapture log;
    previewer_->closePreview();
    previewer_->resetPreviewer();
    EXPECT_TRUE(log.contains("closePreview: 0"));
    // Spelled with a space, this is a different message from the one just found. Its absence shows
    // that closing stopped at the first log line because there was no run to end.
    EXPECT_FALSE(log.contains("close Preview"));
    EXPECT_TRUE(log.contains("reset previewer"));
    EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewNull);
}

TEST_F(CameraPreviewerTest, PreviewOffCarriesWhyThePreviewClosed) {
    enum class Setup { ClosedByUser, NoCamera, CameraSilent, CameraAnswers, NoExtensionUnit };
    struct Case {
        Setup setup;
        const char* reason;
    };
    const Case cases[] = {
        {Setup::ClosedByUser, "main_window_clicked"}, {Setup::NoCamera, "camera_disconnected"},
        {Setup::CameraSilent, "camera_disconnected"}, {Setup::CameraAnswers, "others"},
        {Setup::NoExtensionUnit, "others"},
    };
    // The cases share one previewer and one controller, so each starts by resetting the first and
    // taking the camera from the second. Without that, NoCamera would still find the camera of an
    // earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Peer::Reset(*previewer_);
        CameraController::Instance()->setCamera(nullptr);
        std::shared_ptr<sim::SimCamera> device;
        if (c.setup == Setup::NoExtensionUnit) {
            auto camera = std::make_shared<Webcam::CameraZenta>("not-listed");
            cameras_.push_back(camera);
            CameraController::Instance()->setCamera(camera);
        } else if (c.setup != Setup::NoCamera) {
            NewCamera({}, true, &device);
        }
        // One failed request for this selector is enough for the close to be reported as a
        // disconnected camera, though the camera object is still set in the controller.
        if (c.setup == Setup::CameraSilent) device->FailNext(1, E_FAIL, sim::SimMatch::Selector(kAudioDenoise));
        // Nothing is running yet, so this is called for the mark it leaves. The mark has to
        // outlast the change to Previewing below and take precedence over the camera's own answer,
        // which would give "others".
        if (c.setup == Setup::ClosedByUser) previewer_->closePreviewByUser();
        previewer_->setState(CameraPreviewer::Previewing);
        Webcam::DataReporter::Instance()->ClearPostedReports();
        // Entering Previewing starts the two-second timer behind the ":on" report. Stopping it and
        // clearing the list leaves the close as the only source of reports, so the exact
        // comparisons below hold on a slow machine as well.
        Peer::PreviewOnTimer(*previewer_)->stop();

        previewer_->setState(CameraPreviewer::PreviewClosed);
        EXPECT_EQ(PreviewReports(), QStringList{QString(c.reason) + ":off"});
        previewer_->setState(CameraPreviewer::PreviewClosed);
        // Closed to closed is no change, and occupied to closed does not leave a preview, so
        // neither may add a second "off".
        previewer_->setState(CameraPreviewer::PreviewOccupied);
        previewer_->setState(CameraPreviewer::PreviewClosed);
        EXPECT_EQ(PreviewReports().size(), 1) << "only Previewing to PreviewClosed reports";
    }
}

TEST_F(CameraPreviewerTest, PreviewOnFollowsEvenAfterAQuickClose) {
    NewCamera();
    QSignalSpy states(previewer_, &CameraPreviewer::stateChanged);
    LogCapture log;
    previewer_->setState(CameraPreviewer::Previewing);
    previewer_->setState(CameraPreviewer::PreviewClosed);
    // The close reports at once, while "on" waits for its single-shot timer, and closing does not
    // cancel that timer. Hence the order off, then on, about two seconds later, with nothing
    // before the colon in the "on" report.
    EXPECT_EQ(PreviewReports(), QStringList{"others:off"});
    ASSERT_TRUE(WaitUntil([&] { return PreviewReports().size() == 2; }));
    EXPECT_EQ(PreviewReports(), (QStringList{"others:off", ":on"}));
    EXPECT_EQ(states.count(), 2);
    EXPECT_TRUE(log.contains("preview state changed to : Previewing"));
    EXPECT_TRUE(log.contains("preview state changed to : PreviewClosed"));

    // While a format switch is under way every change is ignored.
    Peer::SetFormatSwitching(*previewer_, true);
    previewer_->setState(CameraPreviewer::PreviewNull);
    EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewClosed);
    EXPECT_EQ(states.count(), 2);
}

TEST_F(CameraPreviewerTest, RenderThreadNotificationsArriveOnTheGuiThread) {
    std::shared_ptr<sim::SimCamera> device;
    NewCamera({}, true, &device);
    // Set before connecting, so it is not recorded itself. It also makes the run's first step to
    // PreviewNull a real change; starting from PreviewNull, that step would emit nothing and the
    // wait for two signals would time out.
    previewer_->setState(CameraPreviewer::PreviewClosed);
    QObject context;
    std::vector<QThread*> threads;
    // A direct connection runs the lambda in whichever thread emits the signal. A queued one would
    // move it to the thread of context and hide an emission from the render thread.
    QObject::connect(previewer_, &CameraPreviewer::stateChanged, &context,
                     [&] { threads.push_back(QThread::currentThread()); }, Qt::DirectConnection);
    // Holding the stream keeps the camera busy, so the run settles in PreviewOccupied. The
    // variable has to live to the end of the test, as letting go would allow the run to open the
    // camera.
    port::VideoInput held = HoldStream(*device);
    TestSurface surface;
    previewer_->setVideoSurface(&surface);
    ASSERT_TRUE(WaitUntil([&] { return threads.size() == 2; }));  // null at the start, then occupied
    previewer_->closePreview();
    ASSERT_TRUE(WaitUntil([&] { return !Peer::HasRun(*previewer_); }));
    // The end of the run and the delivery of its last notification are separate steps. Handling
    // pending events brings in the closing state, and would also show an unwanted fourth signal.
    orlo_test::ProcessEvents();

    EXPECT_EQ(threads.size(), 3u) << "closed once the run has ended";
    EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewClosed);
    for (QThread* thread : threads) EXPECT_EQ(thread, QThread::currentThread());
}

TEST_F(CameraPreviewerTest, TwoRestartsDuringARunStartOneNewRun) {
    NewCamera();
    TestSurface surface;
    StartPreviewing(&surface);
    // Created once the first run is previewing, so the single start expected below is that of the
    // new run.
    LogCapture log;
    previewer_->ReStartPreview();
    previewer_->ReStartPreview();
    ASSERT_TRUE(WaitUntil([&] { return Runs(log) == 1 && log.contains("OPEN DEVICE finished"); }));
    // Leaves time for a wrong second restart to show itself, since the wait above ends as soon as
    // the first one has opened the camera.
    QTest::qWait(20);
    EXPECT_EQ(Runs(log), 1);
    EXPECT_TRUE(Peer::HasRun(*previewer_));
    // Both calls log that they wait for the thread, but they wait for the same one. So there are
    // two waiting lines, one finished line and one new start.
    EXPECT_EQ(log.text().count("-------------wait thread stop"), 2);
    EXPECT_EQ(log.text().count("-----------------thread finished"), 1);
}

TEST_F(CameraPreviewerTest, ClosedByUserStaysClosedOnEveryAutomaticPath) {
    auto camera = NewCamera();
    TestSurface surface;
    StartPreviewing(&surface);
    previewer_->closePreviewByUser();
    ASSERT_TRUE(WaitUntil([&] { return !Peer::HasRun(*previewer_); }));
    EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewClosed);
    // Only the "off" reports are compared, because an ":on" may or may not have arrived, depending
    // on whether two seconds passed before the close.
    EXPECT_EQ(PreviewReports().filter(":off"), QStringList{"main_window_clicked:off"});

    LogCapture log;
    previewer_->startPreview();                   // tray double click
    // This stays the current surface, so openPreviewByUser() below previews on it and it must
    // outlive that run.
    TestSurface other;
    previewer_->setVideoSurface(&other);           // another preview area
    NewCamera();                                   // camera change
    CameraController::Instance()->setCamera(camera);
    previewer_->resetPreviewer();                  // camera settings reset
    previewer_->setCurFormatIndex(2);              // a format switch
    orlo_test::ProcessEvents();
    EXPECT_EQ(Runs(log), 0);
    EXPECT_FALSE(Peer::HasRun(*previewer_));
    // One refusal for each attempt: startPreview, the other surface, the new camera, the old
    // camera set again, the reset and the format switch make six. A path added above changes this
    // number.
    EXPECT_EQ(log.text().count("preveiw is closed by user, shouldn`t open preview!"), 6);
    // setState ignores every change while the switching flag is set. If the refused switch left it
    // set, the preview opened below would never be seen as Previewing.
    EXPECT_FALSE(Peer::FormatSwitching(*previewer_)) << "a refused switch must not mute later states";

    // Lifts the user's mark and starts the run by itself, with no further call for surface or
    // camera.
    previewer_->openPreviewByUser();
    ASSERT_TRUE(WaitUntil([&] { return Runs(log) == 1 && previewer_->state() == CameraPreviewer::Previewing; }));
}

TEST_F(CameraPreviewerTest, SurfaceHandOver) {
    std::shared_ptr<sim::SimCamera> device;
    NewCamera({}, true, &device);
    TestSurface surface;
    StartPreviewing(&surface);
    {
        LogCapture log;
        // Setting the surface already in use must be no change: the running preview goes on, with
        // no stop sent to the surface or asked of the run.
        previewer_->setVideoSurface(&surface);
        EXPECT_TRUE(log.contains("setVideoSurface, preview_state: 3"));
        EXPECT_FALSE(log.contains("5555"));
        EXPECT_EQ(surface.stops, 0);
        EXPECT_FALSE(Peer::StopRequested(*previewer_));
    }

    // Taken away while another program holds the camera (the window went to the tray):
    // the run stops retrying, so nothing takes the camera once its holder lets go.
    Peer::Reset(*previewer_);
    // Counted afresh, so that a stop caused by the reset cannot be taken for the one expected when
    // the surface is removed.
    surface.stops = 0;
    // Taken only after the reset has ended the first run, which had the camera open itself.
    port::VideoInput held = HoldStream(*device);
    previewer_->setVideoSurface(&surface);
    ASSERT_TRUE(WaitUntil([&] { return previewer_->state() == CameraPreviewer::PreviewOccupied; }));
    {
        LogCapture log;
        previewer_->setVideoSurface(nullptr);
        EXPECT_TRUE(log.contains("5555, 1, 0"));
        EXPECT_EQ(surface.stops, 1);
        // The request is made within setVideoSurface(nullptr), before any waiting. The run ends
        // later, when its thread notices.
        EXPECT_TRUE(Peer::StopRequested(*previewer_));
        ASSERT_TRUE(WaitUntil([&] { return !Peer::HasRun(*previewer_); }));
        // The camera is released only after the run has ended. Handling events then gives a
        // leftover retry or restart its chance to open the camera, which the checks below would
        // catch.
        held = {};
        orlo_test::ProcessEvents();
        EXPECT_FALSE(Peer::HasRun(*previewer_));
        EXPECT_FALSE(device->State().status.preview_running) << "opened with nothing showing it";
        EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewClosed);
    }

    // The window back: the camera opens at the first try.
    LogCapture log;
    previewer_->setVideoSurface(&surface);
    ASSERT_TRUE(WaitUntil([&] { return previewer_->state() == CameraPreviewer::Previewing; }));
    EXPECT_FALSE(log.contains("Trying to open device"));
}

TEST_F(CameraPreviewerTest, ADeletedSurfaceCountsAsNone) {
    auto surface = std::make_unique<TestSurface>();
    previewer_->setVideoSurface(surface.get());  // no camera: nothing starts
    // The previewer does not own the surface and is not told of its deletion here, yet it must
    // answer null afterwards and not keep the old pointer.
    surface.reset();
    EXPECT_EQ(previewer_->videoSurface(), nullptr);
    NewCamera();
    LogCapture log;
    previewer_->startPreview();
    // With the surface already gone, null replaces null, so the stop path that logs "5555" must
    // not be entered.
    previewer_->setVideoSurface(nullptr);
    EXPECT_FALSE(log.contains("restart render"));
    EXPECT_FALSE(log.contains("5555"));
    EXPECT_FALSE(Peer::HasRun(*previewer_));
}

TEST_F(CameraPreviewerTest, DestroyingAPreviewerJoinsItsRun) {
    std::shared_ptr<sim::SimCamera> device;
    NewCamera({}, true, &device);
    {
        auto previewer = Peer::Create();
        // A generous limit, so that a slow machine does not make the destructor give up before the
        // run has closed the camera.
        Peer::SetDestroyWait(*previewer, 60000);
        Peer::Rebuild(*previewer, nullptr, Webcam::Format1280x720);
        TestSurface surface;
        previewer->setVideoSurface(&surface);
        ASSERT_TRUE(WaitUntil([&] { return previewer->state() == CameraPreviewer::Previewing; }));
        // Destroyed by hand while the surface still exists. At the end of the block the surface,
        // declared later, would go first and the run would be stopped by its loss instead.
        previewer.reset();
        // Read directly after the destructor with no waiting, so it passes only if the destructor
        // itself waited for the run.
        EXPECT_FALSE(device->State().status.preview_running) << "the run closed the camera before the object went";
    }
}

TEST_F(CameraPreviewerTest, FormatPollFollowsTheCameraWhileNoPreviewRuns) {
    std::shared_ptr<sim::SimCamera> device;
    NewCamera({}, true, &device);
    QSignalSpy detected(previewer_, qOverload<std::shared_ptr<Webcam::PreviewFormat>, Webcam::FormatType, bool>(
                                        &CameraPreviewer::newPreviewFormatDetected));
    QTimer* timer = Peer::PollTimer(*previewer_);
    previewer_->setState(CameraPreviewer::PreviewClosed);
    EXPECT_TRUE(timer->isActive());

    LogCapture log;
    // Polls are called directly, which avoids waiting two seconds for each tick of the timer.
    Peer::Poll(*previewer_);  // 1920x1080: what was assumed
    // A camera without a stream size answers 0x0. The poll logs it but must not take it for a new
    // format.
    StreamSize(*device, 0, 0);
    Peer::Poll(*previewer_);
    EXPECT_TRUE(log.contains("0, 0, 30"));
    EXPECT_EQ(detected.count(), 0);

    StreamSize(*device, 2560, 1440);
    Peer::Poll(*previewer_);
    // The second poll sees the size already announced, so it must stay silent; the count of one
    // below covers both calls.
    Peer::Poll(*previewer_);
    ASSERT_EQ(detected.count(), 1);
    EXPECT_TRUE(detected.at(0).at(2).toBool());
    EXPECT_EQ(previewer_->GetCurFormatName(), "2560x1440");
    EXPECT_TRUE(log.contains("restart render"));

    // A preview in between: the next poll compares against 1920x1080 again.
    StreamSize(*device, 1920, 1080);
    previewer_->setState(CameraPreviewer::Previewing);
    EXPECT_FALSE(timer->isActive());
    previewer_->setState(CameraPreviewer::PreviewClosed);
    Peer::Poll(*previewer_);
    EXPECT_EQ(detected.count(), 1);
    // The comparison value and the current format are kept apart: 1920x1080 equals the former
    // again, so nothing is announced and the name remains that of the last detected format.
    EXPECT_EQ(previewer_->GetCurFormatName(), "2560x1440");

    StreamSize(*device, 1080, 1920);
    Peer::Poll(*previewer_);
    EXPECT_TRUE(previewer_->isVerticalResolution());

    // Tray mode leaves the timer as it is, stopped or running.
    CameraController::Instance()->setCurUIMode(CameraController::SystemTray);
    previewer_->setState(CameraPreviewer::Previewing);
    // With the main window, leaving Previewing would start polling. In tray mode the stopped timer
    // has to stay stopped.
    previewer_->setState(CameraPreviewer::PreviewOccupied);
    EXPECT_FALSE(timer->isActive());
    CameraController::Instance()->setCurUIMode(CameraController::MainWindow);
    // Back with the main window, closing starts the timer, so that the change to PreviewNull in
    // tray mode can show that a running one is left alone.
    previewer_->setState(CameraPreviewer::PreviewClosed);
    CameraController::Instance()->setCurUIMode(CameraController::SystemTray);
    previewer_->setState(CameraPreviewer::PreviewNull);
    EXPECT_TRUE(timer->isActive());
}

}  // namespace

// The camera model's AI modes over the simulated camera: the tracking workflow, the mode
// toggles, mode changes with their reports and failure signals, and the boxes over the preview.
#include "camera/camera_zenta.h"

#include "camera/camera_monitor.h"
#include "camera/camera_previewer.h"
#include "camera/camera_timing.h"
#include "controller/camera_controller.h"
#include "fast_camera_timing.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/sim/sim_ai_selectors.h"
#include "posted_reports.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace Webcam {

// Feeds the camera what its monitor worker would report, and reads the state behind it.
class CameraZentaTestPeer {
public:
    // Calls the camera's handler directly, so the list has been dealt with by the time this
    // returns, with no worker thread or event loop involved.
    static void Persons(CameraZenta& camera, std::vector<UVCRect> persons) { camera.OnTrackObjects(persons); }
    static void Boxes(CameraZenta& camera, std::vector<DrawBoxInfo> boxes) { camera.OnDrawBoxes(boxes); }
    // Reports that come through the worker's own signals.
    static void WhiteboardData(CameraZenta& camera, std::vector<std::uint8_t> data) {
        // Emitted on the worker object rather than calling the camera, so the signal's connections
        // are exercised as well. The event loop pass after it lets a queued delivery land before
        // the helper returns, and tests can check the result on the next line.
        emit camera.Monitor()->enterWhiteboardMode(std::move(data));
        QCoreApplication::processEvents();
    }
    static void WhiteboardFailed(CameraZenta& camera) {
        emit camera.Monitor()->enterWhiteBoardFailed();
        QCoreApplication::processEvents();
    }
    static void DeskViewFailed(CameraZenta& camera) {
        emit camera.Monitor()->enterDeskViewFailed();
        QCoreApplication::processEvents();
    }
    static void PollStopped(CameraZenta& camera) {
        emit camera.Monitor()->checkTrackObjTimerStopped();
        QCoreApplication::processEvents();
    }
    // Overload with one argument: it reads back a copy of the stored data, while the two-argument
    // one above feeds new data in.
    static std::vector<std::uint8_t> WhiteboardData(const CameraZenta& camera) { return camera.whiteboardData_; }
    // Runs one retry tick by hand. Tests use it to spend an exact number of tries without waiting
    // for the timer.
    static void Tick(CameraZenta& camera) { camera.handleVideoModeChangeEvent(); }
};

}  // namespace Webcam

namespace {

using orlo_test::LogCapture;
using sim::SimMatch;
using sim::SimOp;
using Webcam::CameraController;
using Webcam::CameraPreviewer;
using Webcam::CameraZenta;
using Webcam::CameraZentaTestPeer;
using Webcam::DataReporter;

// Selectors by which the tests pick requests out of a device's journal and choose which request is
// to fail.
constexpr std::uint32_t kVideoMode = 2, kDeviceStatus = 11, kMscReadOnly = 17, kTarget = 21;

// Each test starts with a settled controller, reporting on and the previewer in PreviewClosed, and
// makes its cameras through NewCamera(). Controller, previewer, reporter and settings are
// process-wide instances, so whatever a test changes in them has to be put back or set afresh for
// the next one.
class CameraModesTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        // Several tests compare the posted report lines, so reporting is switched on here instead
        // of relying on the setting's current value.
        Webcam::AppSettings::Instance()->setEnableReportData(true);
        // PreviewClosed is enough for a tracking click to go ahead on a streaming camera. With
        // PreviewNull the click would keep waiting, as the retry test below shows.
        CameraPreviewer::Instance()->setState(CameraPreviewer::PreviewClosed);
    }

    void TearDown() override {
        CameraPreviewer::Instance()->setState(CameraPreviewer::PreviewNull);
        Webcam::ResetCameraTiming();
        // The controller lets go of the current camera before cameras_ is cleared, so that it
        // doesn't go on pointing to a camera the test has finished with.
        CameraController::Instance()->setCamera(nullptr);
        DataReporter::Instance()->ClearPostedReports();
        cameras_.clear();
        // Runs what was queued while the cameras went away, before the base class takes down the
        // simulation under them.
        QCoreApplication::processEvents();
        SimCameraTest::TearDown();
    }

    // An initialised camera, current, streaming, with a short retry interval.
    std::shared_ptr<CameraZenta> NewCamera(std::shared_ptr<sim::SimCamera>* device_out = nullptr) {
        auto device = AddCamera();
        // A mode click acts only while the camera streams. Tests of the waiting path turn this off
        // again with Stream().
        device->UpdateState([](sim::SimCameraState& state) { state.status.streaming = true; });
        auto camera = std::make_shared<CameraZenta>(device->device_path());
        camera->Init();
        // The timer is found by its object name, so renaming it in the camera breaks this lookup
        // and the ones in the tests. At 1 ms the retries pass quickly once the event loop runs.
        camera->findChild<QTimer*>("modeRetryTimer")->setInterval(1);
        // Only the first camera of a test becomes the current one; later ones, such as those made
        // in the table loops, leave it in place.
        if (!CameraController::Instance()->camera()) CameraController::Instance()->setCamera(camera);
        DataReporter::Instance()->ClearPostedReports();
        // Drops the requests made while starting up, so that the journal a test reads begins with
        // its own actions. The reports are cleared just above for the same reason.
        device->ClearJournal();
        if (device_out) *device_out = device;
        cameras_.push_back(camera);
        return camera;
    }

    static void Stream(sim::SimCamera& device, bool on) {
        device.UpdateState([on](sim::SimCameraState& state) { state.status.streaming = on; });
    }

    static int SimMode(sim::SimCamera& device) {
        // Stays -1, which is no mode, unless the callback runs and reads the real one.
        int mode = -1;
        device.WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) { mode = ai.video_mode; });
        return mode;
    }

    // The mode the camera is in, known to both sides, as the video-mode poll would leave it.
    static void PutInMode(CameraZenta& camera, sim::SimCamera& device, VideoMode mode) {
        // The simulated state is changed directly, not by a request, and before the model is told.
        // Were only the model told, a later video-mode read would bring the old mode back.
        device.WithFamily<sim::SimAiState>([mode](sim::SimAiState& ai) { ai.video_mode = static_cast<std::uint8_t>(mode); });
        camera.CameraVideoModeChanged(mode, false);
        device.ClearJournal();
    }

    static std::vector<int> ModeWrites(sim::SimCamera& device) {
        std::vector<int> modes;
        for (const auto& request : device.Requests(SimMatch::Selector(kVideoMode, SimOp::Set))) {
            // The first data byte of a mode request is the mode. Requests come in the order they
            // were made, so a way through normal shows as {0, 5}. Refused requests are in the
            // journal too: the selection guard test counts two although both fail.
            modes.push_back(request.data.at(0));
        }
        return modes;
    }

    static QStringList Reports() { return orlo_test::PostedReportLines(); }

    static UVCRect Person(float x, float y, float w, float h) { return UVCRect{x, y, w, h}; }

    // Keeps each camera alive until TearDown, also those made inside a loop whose local pointer
    // has gone.
    std::vector<std::shared_ptr<CameraZenta>> cameras_;
};

// ---------------------------------------------------------------------------------------
// Tracking workflow

TEST_F(CameraModesTest, TrackingClickMovesBetweenTheWorkflowStates) {
    // The state to bring the camera into before the click under test. The fields after it in each
    // row are what must hold after that click: the two workflow flags, the mode, the modes written
    // and a piece of the log.
    enum Start { Off, Searching, Selecting, InAutoComposition, InTrack, InWhiteboard, StatusUnreadable };
    const struct {
        const char* name;
        Start start;
        bool searching;
        bool selecting;
        int mode;
        std::vector<int> writes;
        const char* log;
    } kCases[] = {
        {"off", Off, true, false, 0, {}, "ready auto track"},
        {"searching", Searching, true, false, 0, {}, "ready auto track"},
        {"selecting", Selecting, false, false, 0, {}, "exit track mode"},
        {"auto composition", InAutoComposition, false, false, 0, {0}, "exit track mode"},
        {"track", InTrack, true, false, 0, {0}, "ready auto track"},
        {"whiteboard", InWhiteboard, true, false, 0, {0}, "exit from video mode: 4, then enter tracking mode"},
        {"status unreadable", StatusUnreadable, false, false, 0, {}, "uvc transmission failed! Ready to exit track mode"},
    };
    // From track or whiteboard the click writes normal (0) and then searches for persons again.
    // From auto composition it writes 0 and stops there. While selecting it only ends the
    // selection, with no write.
    for (const auto& c : kCases) {
        registry().Reset();
        std::shared_ptr<sim::SimCamera> device;
        auto camera = NewCamera(&device);
        switch (c.start) {
            case Searching: camera->autoTrackClicked(CameraZenta::App); break;
            case Selecting:
                camera->autoTrackClicked(CameraZenta::App);
                // Two persons are needed to reach the selecting state, since a single one is
                // chosen without asking.
                CameraZentaTestPeer::Persons(*camera, {Person(0.1f, 0.1f, 0.2f, 0.5f), Person(0.6f, 0.1f, 0.2f, 0.5f)});
                ASSERT_TRUE(camera->selectingPerson());
                break;
            case InAutoComposition: PutInMode(*camera, *device, VideoMode::AutoComposition); break;
            case InTrack: PutInMode(*camera, *device, VideoMode::Track); break;
            case InWhiteboard: PutInMode(*camera, *device, VideoMode::Whiteboard); break;
            case StatusUnreadable:
                camera->autoTrackClicked(CameraZenta::App);
                // Armed after the first click, so that the failing status read belongs to the
                // click under test, which then ends the search the first one began.
                device->FailNext(1, E_FAIL, SimMatch::Selector(kDeviceStatus, SimOp::Get));
                break;
            case Off: break;
        }
        // Forgets the requests made on the way to the start state; c.writes lists only those of
        // the click below.
        device->ClearJournal();
        LogCapture log;
        camera->autoTrackClicked(CameraZenta::App);
        EXPECT_EQ(camera->gettingTrackObjs(), c.searching) << c.name;
        EXPECT_EQ(camera->selectingPerson(), c.selecting) << c.name;
        EXPECT_EQ(camera->videoMode(), c.mode) << c.name;
        EXPECT_EQ(ModeWrites(*device), c.writes) << c.name;
        EXPECT_TRUE(log.contains(c.log)) << c.name;
        EXPECT_FALSE(camera->findChild<QTimer*>("modeRetryTimer")->isActive()) << c.name;
        if (c.start != StatusUnreadable) {
            // A click that finds the stream makes the first of the ten tries at once, so 10 - 1 =
            // 9 are left and the timer isn't needed.
            EXPECT_TRUE(log.contains("remaining times: 9")) << c.name;
        }
    }
}

// Goes through the real worker thread, where the other persons tests hand the list to the camera
// through the peer.
TEST_F(CameraModesTest, WorkerPollsThePersonsUntilTheCameraTracks) {
    Webcam::CameraTiming timing = orlo_test::FastCameraTiming();
    // A short poll makes the worker's first mode read come soon. The timing is set before
    // NewCamera(), so the camera starts with it.
    timing.videoModePollMs = 10;
    Webcam::SetCameraTiming(timing);
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    device->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
        ai.persons = {{0.1f, 0.2f, 0.2f, 0.4f}, {0.5f, 0.1f, 0.3f, 0.6f}};
    });
    // The worker takes requests once its thread runs: its first mode poll shows that.
    QElapsedTimer waited;
    waited.start();
    // Sleeping is enough here, because the worker writes to the journal from its own thread.
    // NewCamera() cleared the journal, so a read found now was made after that. The loop gives up
    // after five seconds.
    while (device->Requests(SimMatch::Selector(kVideoMode, SimOp::Get)).empty() && waited.elapsed() < 5000) {
        QThread::msleep(5);
    }
    camera->autoTrackClicked(CameraZenta::App);
    ASSERT_TRUE(camera->gettingTrackObjs());
    waited.restart();
    while (!camera->selectingPerson() && waited.elapsed() < 5000) {
        // This wait has to run events, unlike the one above: the worker's list reaches the camera
        // through this thread's event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(camera->selectingPerson()) << "the worker's 100 ms poll reached the camera";
    EXPECT_EQ(camera->rects().size(), 2);

    // The user picks; once the camera tracks, the poll ends and its end empties the list.
    camera->selectRect(0.65f, 0.4f);
    EXPECT_TRUE(camera->autoTrackingMode());
    waited.restart();
    // Tracking holds as soon as selectRect() returns, but the list is emptied only when the worker
    // reports the end of its poll, hence another wait with events.
    while (!camera->rects().isEmpty() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(camera->rects().isEmpty());
    sim::SimAiState ai;
    device->WithFamily<sim::SimAiState>([&](sim::SimAiState& state) { ai = state; });
    // Index 1 is the second person. Its centre is 0.5 + 0.3 / 2 = 0.65 across and 0.1 + 0.6 / 2 =
    // 0.4 down, exactly the point picked above.
    EXPECT_EQ(ai.tracked_person, 1);
    EXPECT_EQ(ai.video_mode, 1);
}

TEST_F(CameraModesTest, ClickWhileTheStreamIsOffRetriesTenTimesThenStopsSilently) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    Stream(*device, false);
    auto* timer = camera->findChild<QTimer*>("modeRetryTimer");
    LogCapture log;
    camera->autoTrackClicked(CameraZenta::App);
    ASSERT_TRUE(timer->isActive());
    // No events run during these three ticks, so the timer can't add any of its own. They use up
    // tries 9, 8 and 7.
    for (int i = 0; i < 3; ++i) CameraZentaTestPeer::Tick(*camera);
    camera->autoTrackClicked(CameraZenta::App);  // during the wait: the count goes on
    timer->setInterval(0);
    // With interval 0 the timer fires whenever the loop comes round. The limit of 100 passes keeps
    // a timer that never stops from hanging the test.
    for (int i = 0; i < 100 && timer->isActive(); ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(timer->isActive());
    const QString text = log.text();
    // Three ticks by hand and seven from the timer, counting down from 9 to 0. Had the second
    // click started the count again, there would be more than ten lines.
    EXPECT_EQ(text.count("remaining times: "), 10);
    EXPECT_TRUE(text.contains("remaining times: 0"));
    EXPECT_EQ(text.count("preview is closed! Waiting for opening..."), 12);  // two clicks, ten ticks
    EXPECT_FALSE(text.contains("handleVideoModeChangeEvent finished"));
    EXPECT_FALSE(camera->gettingTrackObjs());
    EXPECT_TRUE(ModeWrites(*device).empty());
}

TEST_F(CameraModesTest, RetryFindsTheStreamAndTheStatusFailureOnlySpendsATick) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    Stream(*device, false);
    camera->autoTrackClicked(CameraZenta::App);
    LogCapture log;
    // Only the next status read fails. That tick is lost, but the request stays pending and later
    // ticks go on with it.
    device->FailNext(1, E_FAIL, SimMatch::Selector(kDeviceStatus, SimOp::Get));
    CameraZentaTestPeer::Tick(*camera);
    EXPECT_TRUE(log.contains("uvc transmission failed!"));
    Stream(*device, true);
    // The stream is back now, so the preview state alone holds this tick up.
    CameraPreviewer::Instance()->setState(CameraPreviewer::PreviewNull);
    CameraZentaTestPeer::Tick(*camera);
    EXPECT_FALSE(camera->gettingTrackObjs()) << "no preview yet";
    CameraPreviewer::Instance()->setState(CameraPreviewer::PreviewClosed);
    CameraZentaTestPeer::Tick(*camera);
    EXPECT_TRUE(camera->gettingTrackObjs());
    // Three ticks have been spent: the failed status read left 9, the missing preview 8, and the
    // one that went through 7.
    EXPECT_TRUE(log.contains("remaining times: 7"));
    EXPECT_TRUE(log.contains("handleVideoModeChangeEvent finished"));
    EXPECT_FALSE(camera->findChild<QTimer*>("modeRetryTimer")->isActive());
}

TEST_F(CameraModesTest, PersonsListChoosesOneOrAsksTheUser) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    // Matters for the end of the test: while previewing, the poll for persons stops as soon as the
    // pick has set tracking. The next test covers the case without a preview.
    CameraPreviewer::Instance()->setState(CameraPreviewer::Previewing);
    camera->autoTrackClicked(CameraZenta::App);
    QSignalSpy rects(camera.get(), &CameraZenta::rectsChanged);
    QSignalSpy selecting(camera.get(), &CameraZenta::selectingPersonChanged);

    // Two persons: the user picks.
    CameraZentaTestPeer::Persons(*camera, {Person(0.1f, 0.2f, 0.2f, 0.4f), Person(0.5f, 0.1f, 0.3f, 0.6f)});
    EXPECT_TRUE(camera->selectingPerson());
    ASSERT_EQ(camera->rects().size(), 2);
    EXPECT_FLOAT_EQ(camera->rects().at(1)->x(), 0.5f);
    // Matches reads and writes alike: nothing about a target has gone to the camera before the
    // user picks.
    EXPECT_TRUE(device->Requests(SimMatch::Selector(kTarget)).empty());

    // One person while selecting is not chosen for the user; none leaves the list empty.
    CameraZentaTestPeer::Persons(*camera, {Person(0.1f, 0.2f, 0.2f, 0.4f)});
    EXPECT_TRUE(camera->selectingPerson());
    EXPECT_EQ(camera->rects().size(), 1);
    CameraZentaTestPeer::Persons(*camera, {});
    EXPECT_TRUE(camera->rects().isEmpty());
    // Selecting was switched on by the first list and stayed on through the next two, so there was
    // a single change to signal.
    EXPECT_EQ(selecting.count(), 1);

    // The user's pick: the point goes to the camera, which tracks.
    camera->selectRect(0.65f, 0.4f);
    EXPECT_FALSE(camera->selectingPerson());
    EXPECT_EQ(camera->videoMode(), 1);
    EXPECT_FALSE(camera->gettingTrackObjs()) << "previewing: the poll stops";
    // One signal for each of the lists of two, one and no persons; the pick itself adds none.
    EXPECT_EQ(rects.count(), 3);

    // In tracking mode a persons report is ignored.
    CameraZentaTestPeer::Persons(*camera, {Person(0.1f, 0.2f, 0.2f, 0.4f)});
    EXPECT_TRUE(camera->rects().isEmpty());
    // The report's persons are dropped, yet the signal goes out once more with the list still
    // empty.
    EXPECT_EQ(rects.count(), 4);
}

TEST_F(CameraModesTest, SinglePersonIsChosenAtItsCentre) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    camera->autoTrackClicked(CameraZenta::App);
    // Refused here, so the camera stays out of tracking and the poll's state shows.
    device->FailNext(1, E_FAIL, SimMatch::Selector(kVideoMode, SimOp::Set));
    CameraZentaTestPeer::Persons(*camera, {Person(0.2f, 0.1f, 0.4f, 0.6f)});
    // The target is sent before the mode is asked for, so it arrives even though the mode request
    // is refused.
    EXPECT_EQ(device->Requests(SimMatch::Selector(kTarget, SimOp::Set)).size(), 1u);
    sim::SimAiState ai;
    device->WithFamily<sim::SimAiState>([&](sim::SimAiState& state) { ai = state; });
    ASSERT_TRUE(ai.target.has_value());
    // The centre of the box: 0.2 + 0.4 / 2 = 0.4 across and 0.1 + 0.6 / 2 = 0.4 down.
    EXPECT_FLOAT_EQ(ai.target->x, 0.4f);
    EXPECT_FLOAT_EQ(ai.target->y, 0.4f);
    EXPECT_EQ(camera->rects().size(), 1);
    EXPECT_FALSE(camera->selectingPerson());
    EXPECT_TRUE(camera->gettingTrackObjs()) << "not previewing: the poll goes on until the camera reports tracking";

    // The camera reports tracking: the poll stops, and its end clears the list.
    camera->CameraVideoModeChanged(VideoMode::Track, true);
    EXPECT_FALSE(camera->gettingTrackObjs());
    CameraZentaTestPeer::PollStopped(*camera);
    EXPECT_TRUE(camera->rects().isEmpty());
}

TEST_F(CameraModesTest, SelectionGuardNeedsMoreThan500Milliseconds) {
    // The clock is shared with the timing's function, which holds its own reference. Moving *now
    // moves the camera's time, so the limit can be hit to the millisecond.
    auto now = std::make_shared<qint64>(1700000000000);
    Webcam::CameraTiming timing = orlo_test::FastCameraTiming();
    timing.now = [now] { return *now; };
    Webcam::SetCameraTiming(timing);
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    camera->autoTrackClicked(CameraZenta::App);
    // The camera refuses the mode each time, so tracking stays requested.
    device->FailNext(3, E_FAIL, SimMatch::Selector(kVideoMode, SimOp::Set));
    LogCapture log;
    camera->selectRect(0.5f, 0.5f);  // t = 0: requested
    *now += 500;
    camera->selectRect(0.5f, 0.5f);  // exactly 500 ms: not requested
    *now += 1;
    camera->selectRect(0.5f, 0.5f);  // 501 ms: requested
    *now += 100;
    camera->selectRect(0.5f, 0.5f);  // 100 ms after that: not requested
    // All four picks send their point; the guard holds back only the mode request. It measures
    // from the last request, not the last pick: the third pick comes 1 ms after the second but 501
    // ms after the first, and so is let through. The fourth, 100 ms after that request, is not.
    EXPECT_EQ(device->Requests(SimMatch::Selector(kTarget, SimOp::Set)).size(), 4u);
    EXPECT_EQ(device->Requests(SimMatch::Selector(kVideoMode, SimOp::Set)).size(), 2u);
    EXPECT_EQ(log.text().count("failed to set video mode: 1"), 2);
    EXPECT_EQ(camera->videoMode(), 0);
}

TEST_F(CameraModesTest, SelectRectInTrackingOrRefusedOnlyEndsTheSelection) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    camera->autoTrackClicked(CameraZenta::App);
    CameraZentaTestPeer::Persons(*camera, {Person(0.1f, 0.2f, 0.2f, 0.4f), Person(0.5f, 0.1f, 0.3f, 0.6f)});
    device->FailNext(1, E_FAIL, SimMatch::Selector(kTarget, SimOp::Set));
    LogCapture log;
    camera->selectRect(0.2f, 0.4f);
    EXPECT_TRUE(log.contains("cur video mode: 0, failed to select obj"));
    EXPECT_FALSE(camera->selectingPerson());
    // Tracking is asked for only once the camera has taken the target, so a refused target means
    // no mode request.
    EXPECT_TRUE(ModeWrites(*device).empty());

    PutInMode(*camera, *device, VideoMode::AutoComposition);
    camera->selectRect(0.2f, 0.4f);
    // In auto composition the pick sends nothing at all, not even the point. PutInMode() emptied
    // the journal just before.
    EXPECT_TRUE(device->Journal().empty());
}

TEST_F(CameraModesTest, TwoCamerasKeepTheirOwnTrackingState) {
    std::shared_ptr<sim::SimCamera> first, second;
    auto a = NewCamera(&first);
    auto b = NewCamera(&second);
    Stream(*first, false);
    Stream(*second, false);
    // A minute between ticks keeps the timers out of this test, so that only the ticks made by
    // hand count.
    a->findChild<QTimer*>("modeRetryTimer")->setInterval(60000);
    b->findChild<QTimer*>("modeRetryTimer")->setInterval(60000);
    a->autoTrackClicked(CameraZenta::App);
    for (int i = 0; i < 3; ++i) CameraZentaTestPeer::Tick(*a);
    b->autoTrackClicked(CameraZenta::App);
    LogCapture log;
    CameraZentaTestPeer::Tick(*a);
    // Camera a had spent three tries, leaving 7, and this tick makes it 6. A count shared by both
    // cameras would have been affected by b's click.
    EXPECT_TRUE(log.contains("remaining times: 6")) << "the other camera's click left this count alone";

    // Each camera's selection guard is its own.
    Stream(*first, true);
    Stream(*second, true);
    a->autoTrackClicked(CameraZenta::App);
    b->autoTrackClicked(CameraZenta::App);
    a->selectRect(0.5f, 0.5f);
    // Follows a's pick at once, well inside the 500 ms guard. With a guard shared by both cameras,
    // the second mode request would be held back.
    b->selectRect(0.5f, 0.5f);
    EXPECT_EQ(a->videoMode(), 1);
    EXPECT_EQ(b->videoMode(), 1);
    EXPECT_EQ(ModeWrites(*first), std::vector<int>{1});
    EXPECT_EQ(ModeWrites(*second), std::vector<int>{1});
}

TEST_F(CameraModesTest, StopSelectingKeepsTheMode) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    camera->autoTrackClicked(CameraZenta::App);
    CameraZentaTestPeer::Persons(*camera, {Person(0.1f, 0.2f, 0.2f, 0.4f), Person(0.5f, 0.1f, 0.3f, 0.6f)});
    // Ends the selection and the search for persons together, without touching the camera's mode.
    camera->stopSelecting();
    EXPECT_FALSE(camera->selectingPerson());
    EXPECT_FALSE(camera->gettingTrackObjs());
    EXPECT_TRUE(ModeWrites(*device).empty());
}

// ---------------------------------------------------------------------------------------
// Mode changes

TEST_F(CameraModesTest, ModeChangeSignalsInOrderAndReportsWhoStartedIt) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    QStringList order;
    // Listed in the order in which the camera must send them. The recorder below notes each name
    // as it comes, so both a missing signal and a changed order fail the comparison.
    const std::vector<std::pair<void (CameraZenta::*)(), QString>> kSignals = {
        {&CameraZenta::videoModeChanged, "videoModeChanged"},
        {&CameraZenta::whiteBoardModeChanged, "whiteBoardModeChanged"},
        {&CameraZenta::autoTrackingModeChanged, "autoTrackingModeChanged"},
        {&CameraZenta::overheadShotModeChanged, "overheadShotModeChanged"},
        {&CameraZenta::deskViewModeChanged, "deskViewModeChanged"},
        {&CameraZenta::enablePanTiltChanged, "enablePanTiltChanged"},
        {&CameraZenta::enableZoomChanged, "enableZoomChanged"},
    };
    for (const auto& [signal, name] : kSignals) {
        // A structured binding can't be captured by a lambda before C++20, so the name is copied
        // into an ordinary variable first.
        const QString text = name;
        QObject::connect(camera.get(), signal, camera.get(), [&order, text] { order << text; });
    }
    camera->whiteBoardClicked(CameraZenta::App);
    // One mode change sends all seven, also for modes that were neither left nor entered, such as
    // overhead and desk view here.
    EXPECT_EQ(order, (QStringList{"videoModeChanged", "whiteBoardModeChanged", "autoTrackingModeChanged",
                                  "overheadShotModeChanged", "deskViewModeChanged", "enablePanTiltChanged",
                                  "enableZoomChanged"}));
    EXPECT_TRUE(camera->whiteBoardMode());
    EXPECT_FALSE(camera->enablePanTilt());
    EXPECT_FALSE(camera->enableZoom());

    // The same mode from the poll changes nothing; another one by the camera itself is Unknow.
    order.clear();
    camera->CameraVideoModeChanged(VideoMode::Whiteboard, true);
    EXPECT_TRUE(order.isEmpty());
    camera->CameraVideoModeChanged(VideoMode::Normal, true);
    // A hotkey toggle is reported by the hotkey manager, not here.
    camera->overheadShotClicked(CameraZenta::Hotkey);
    EXPECT_TRUE(camera->overheadShotMode());
    camera->overheadShotClicked(CameraZenta::App);
    // The arguments are who started the change, the old mode and the new one: 1 for a click in the
    // app, 0 for the camera itself. The hotkey's change from 0 to 5 is absent, but the app's click
    // back from 5 to 0 is there.
    EXPECT_EQ(Reports(), (QStringList{"ReportSwitchModeEvent(1,0,4)", "ReportSwitchModeEvent(0,4,0)",
                                      "ReportSwitchModeEvent(1,5,0)"}));
    // The return to normal between 4 and 5 was reported by the camera, so it isn't among the
    // writes.
    EXPECT_EQ(ModeWrites(*device), (std::vector<int>{4, 5, 0}));
}

TEST_F(CameraModesTest, TogglesLeaveTrackingFirstAndReturnToNormalInTheirOwnMode) {
    // From auto composition or track a toggle first writes normal, then its own mode: track to
    // desk view gives {0, 6}. From overhead it goes straight over with {6}, and in its own mode it
    // returns to normal with {0}.
    const struct {
        VideoMode start;
        void (CameraZenta::*toggle)(CameraZenta::TriggerType);
        std::vector<int> writes;
        int mode;
    } kCases[] = {
        {VideoMode::Normal, &CameraZenta::whiteBoardClicked, {4}, 4},
        {VideoMode::Whiteboard, &CameraZenta::whiteBoardClicked, {0}, 0},
        {VideoMode::AutoComposition, &CameraZenta::overheadShotClicked, {0, 5}, 5},
        {VideoMode::Track, &CameraZenta::deskViewClicked, {0, 6}, 6},
        {VideoMode::DeskView, &CameraZenta::deskViewClicked, {0}, 0},
        {VideoMode::Overhead, &CameraZenta::deskViewClicked, {6}, 6},
    };
    for (const auto& c : kCases) {
        registry().Reset();
        std::shared_ptr<sim::SimCamera> device;
        auto camera = NewCamera(&device);
        PutInMode(*camera, *device, c.start);
        // Removes what reaching the start mode may have posted, so that the check below sees only
        // the toggle's reports.
        DataReporter::Instance()->ClearPostedReports();
        (camera.get()->*c.toggle)(CameraZenta::Hotkey);
        EXPECT_EQ(ModeWrites(*device), c.writes) << static_cast<int>(c.start);
        EXPECT_EQ(camera->videoMode(), c.mode) << static_cast<int>(c.start);
        // Checks the simulated camera's own state as well, since the model and the camera must
        // agree after the last write.
        EXPECT_EQ(SimMode(*device), c.mode);
        EXPECT_TRUE(Reports().isEmpty()) << "hotkey changes, the way out of tracking included";
    }
}

TEST_F(CameraModesTest, RefusedOrUnchangedModeSendsNothingFurther) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    // The camera is already in normal mode, so the request ends in the model without reaching the
    // device.
    camera->setVideoModeToCamera(VideoMode::Normal);
    EXPECT_TRUE(ModeWrites(*device).empty());
    device->FailNext(1, E_FAIL, SimMatch::Selector(kVideoMode, SimOp::Set));
    LogCapture log;
    camera->whiteBoardClicked(CameraZenta::App);
    EXPECT_TRUE(log.contains("failed to set video mode: 4"));
    // The model takes over the new mode only after the camera has accepted it, so a refusal leaves
    // the mode as it was, with no report.
    EXPECT_EQ(camera->videoMode(), 0);
    EXPECT_TRUE(Reports().isEmpty());
}

TEST_F(CameraModesTest, FailureSignalOncePerEntryUnlessIgnored) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    QSignalSpy failed(camera.get(), &CameraZenta::enterVideoModeFailed);
    CameraZentaTestPeer::WhiteboardFailed(*camera);
    EXPECT_EQ(failed.count(), 0) << "not entered";

    camera->whiteBoardClicked(CameraZenta::App);
    CameraZentaTestPeer::WhiteboardFailed(*camera);
    CameraZentaTestPeer::WhiteboardFailed(*camera);
    // Leaves whiteboard, so the next click enters desk view as a fresh entry that may signal a
    // failure of its own.
    camera->whiteBoardClicked(CameraZenta::App);
    camera->deskViewClicked(CameraZenta::App);
    CameraZentaTestPeer::DeskViewFailed(*camera);
    // The camera is in desk view now, so a late whiteboard failure is dropped like the one before
    // any entry.
    CameraZentaTestPeer::WhiteboardFailed(*camera);
    ASSERT_EQ(failed.count(), 2);
    // The signal's argument tells the modes apart: 1 for whiteboard, 2 for desk view.
    EXPECT_EQ(failed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(failed.at(1).at(0).toInt(), 2);

    // "Don't tell me again".
    Webcam::AppSettings::Instance()->setIgnoreWhiteboardError();
    Webcam::AppSettings::Instance()->setIgnoreDeskViewError();
    // The camera is still in desk view, so this click leaves it and the next one enters
    // whiteboard. Below, the same pair of clicks goes the other way. Both failures therefore
    // follow a fresh entry, and only the ignore settings can keep them quiet.
    camera->deskViewClicked(CameraZenta::App);
    camera->whiteBoardClicked(CameraZenta::App);
    CameraZentaTestPeer::WhiteboardFailed(*camera);
    camera->whiteBoardClicked(CameraZenta::App);
    camera->deskViewClicked(CameraZenta::App);
    CameraZentaTestPeer::DeskViewFailed(*camera);
    EXPECT_EQ(failed.count(), 2);
}

TEST_F(CameraModesTest, LeavingWhiteboardDropsItsData) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    // Before any report the data is 36 zero bytes. Leaving the mode makes it empty instead, so the
    // two states can be told apart.
    EXPECT_EQ(CameraZentaTestPeer::WhiteboardData(*camera), std::vector<std::uint8_t>(36, 0));
    camera->whiteBoardClicked(CameraZenta::App);
    CameraZentaTestPeer::WhiteboardData(*camera, std::vector<std::uint8_t>(36, 7));
    EXPECT_EQ(CameraZentaTestPeer::WhiteboardData(*camera), std::vector<std::uint8_t>(36, 7));
    camera->whiteBoardClicked(CameraZenta::App);
    EXPECT_TRUE(CameraZentaTestPeer::WhiteboardData(*camera).empty());
}

TEST_F(CameraModesTest, SelectedPresetStaysOnlyInItsMode) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    auto* presets = camera->ptzPosition();
    Webcam::PtzInfo board;
    board.name = "Board";
    // The mode the preset belongs to, 4 for whiteboard. The selection survives a change into this
    // mode and is dropped, as -1, on a change into another.
    board.video_mode = 4;
    board.valid = board.visible = true;
    presets->SetPosition(0, board);
    presets->setCurItem(0);
    camera->CameraVideoModeChanged(VideoMode::Whiteboard, false);
    EXPECT_EQ(presets->curItem(), 0) << "the preset's own mode";
    camera->CameraVideoModeChanged(VideoMode::Overhead, false);
    EXPECT_EQ(presets->curItem(), -1);

    // Toggles and tracking clicks deselect even when the mode would keep it.
    camera->CameraVideoModeChanged(VideoMode::Normal, false);
    presets->setCurItem(0);
    // The click leads into the preset's own mode, which by itself would keep the selection, so it
    // must be the click that clears it.
    camera->whiteBoardClicked(CameraZenta::App);
    EXPECT_TRUE(camera->whiteBoardMode());
    EXPECT_EQ(presets->curItem(), -1);
    presets->setCurItem(0);
    // Without a stream the click below can only wait, and the mode stays whiteboard. The preset is
    // deselected all the same: this happens at the click and not when the mode changes.
    Stream(*device, false);
    camera->autoTrackClicked(CameraZenta::App);
    EXPECT_TRUE(camera->whiteBoardMode());
    EXPECT_EQ(presets->curItem(), -1);
}

// ---------------------------------------------------------------------------------------
// Boxes and storage mode

TEST_F(CameraModesTest, DrawBoxesFollowThePollAndGoWhenSwitchedOff) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    QSignalSpy changed(camera.get(), &CameraZenta::drawRectsChanged);
    camera->setDrawRectsEnabled(true);
    CameraZentaTestPeer::Boxes(*camera, {DrawBoxInfo{0.1f, 0.2f, 0.3f, 0.4f, 9}, DrawBoxInfo{0.5f, 0.5f, 0.1f, 0.1f, 0}});
    // A copy of the list, but holding the same pointers, as QML would have after reading the
    // property.
    const QList<Webcam::DetectedRect*> held = camera->drawRects();
    ASSERT_EQ(held.size(), 2);
    EXPECT_FLOAT_EQ(held.at(0)->h(), 0.4f);
    camera->setDrawRectsEnabled(false);
    EXPECT_TRUE(camera->drawRects().isEmpty());
    // One signal for the boxes arriving and one for their removal; switching the boxes on while
    // there are none sends nothing.
    EXPECT_EQ(changed.count(), 2);
    // A list QML got before stays readable until the event loop comes round.
    EXPECT_FLOAT_EQ(held.at(1)->x(), 0.5f);
    QPointer<Webcam::DetectedRect> watched(held.at(0));
    // Carries out the pending deleteLater() calls directly, because the test has no running event
    // loop to return to. The QPointer turns null once its object is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(CameraModesTest, ReadOnlyStorageSwitchIsLogged) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    LogCapture log;
    camera->enterReadOnlyStorageMode();
    const auto writes = device->Requests(SimMatch::Selector(kMscReadOnly, SimOp::Set));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data.at(0), 4);
    EXPECT_TRUE(log.contains("switch msc read only class successfully!"));

    std::shared_ptr<sim::SimCamera> other;
    // A second camera gives the refusal a fresh device, while the same log capture goes on. The
    // two outcomes have different messages, so the earlier success can't satisfy the last check.
    auto second = NewCamera(&other);
    other->FailNext(1, E_FAIL, SimMatch::Selector(kMscReadOnly, SimOp::Set));
    second->enterReadOnlyStorageMode();
    EXPECT_TRUE(log.contains("failed to switch msc read only class"));
}

}  // namespace

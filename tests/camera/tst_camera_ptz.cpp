// The camera's monitor worker and its pan, tilt, zoom and roll control, end to end over the
// simulated camera: requests travel through the worker's thread to the device.
#include "camera/camera_monitor.h"
#include "camera/camera_monitor_owner.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "fast_camera_timing.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/bytes.h"
#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_standard_controls.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "win/extension_unit.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace Webcam {

// Reaches the worker and the state that other work drives.
class CameraZentaTestPeer {
public:
    // The pointer carries no ownership. It is null once the model has let go of its worker, so a
    // test that needs the worker after a stop has to fetch it beforehand.
    static CameraMonitor* Monitor(CameraZenta& camera) { return camera.Monitor().get(); }
    static QThread* MonitorThread(CameraZenta& camera) {
        // The lock is needed because a stop may replace or drop the owner from another thread, as
        // the test with the refresher thread does.
        std::lock_guard<std::mutex> lock(camera.monitorMutex_);
        return camera.monitorOwner_ ? camera.monitorOwner_->thread() : nullptr;
    }
    static void SetVideoMode(CameraZenta& camera, VideoMode mode) { camera.videoMode_ = static_cast<int>(mode); }
    static void SetAiZoom(CameraZenta& camera, bool on) { camera.aiZoomChecked_ = on; }
    static void SetMirror(CameraZenta& camera, bool on) { camera.mirrorChecked_ = on; }
    static const CameraControlInfo& ZoomInfo(CameraZenta& camera) { return camera.zoomInfo_; }
    // These times are static and would otherwise carry over from one test's camera to the next,
    // where a stale time could throttle the first motion.
    static void ForgetMotionTimes() {
        CameraZenta::lastDirectMove_ = std::numeric_limits<qint64>::min();
        CameraZenta::lastDirectZoom_ = 0;
        CameraZenta::lastDragMove_ = 0;
    }
};

}  // namespace Webcam

namespace {

using orlo_test::LogCapture;
using orlo_test::WaitUntil;
using sim::SimMatch;
using sim::SimOp;
using Webcam::CameraController;
using Webcam::CameraMonitor;
using Webcam::CameraZenta;
using Webcam::CameraZentaTestPeer;
using Webcam::DataReporter;

constexpr std::uint32_t kVideoModeSelector = 2, kSpeedSelector = 22, kBiasSelector = 24, kPositionSelector = 26;

// Time as the motion throttles see it. It moves only when a test adds to it, so a window such as
// 100 ms is crossed by arithmetic and not by waiting. It is atomic because the clock is installed
// for the worker's thread as well as for this one.
std::atomic<qint64> fakeNow{1'000'000};


// Settles what is in flight: a few rounds of the GUI thread's events with short pauses.
void Settle(int ms = 60) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Runs for the whole time and has no condition to end it early. That makes it the tool for
    // showing that something does not happen, while WaitUntil is for things that must.
    while (elapsed.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// The speed records the gimbal received, as ((pan speed, pan direction), (tilt speed, tilt direction)).
using Speeds = std::pair<std::pair<int, int>, std::pair<int, int>>;

// Turns the journal's speed requests into comparable pairs, in the order the device received them.
// The bytes hold direction before speed for each axis and the pairs hold speed first, so the bytes
// 255, 8, 1, 4 become ((8, 255), (4, 1)).
std::vector<Speeds> SentSpeeds(const sim::SimCamera& device) {
    std::vector<Speeds> sent;
    for (const auto& request : device.Requests(SimMatch::Selector(kSpeedSelector, SimOp::Set))) {
        // Refused requests are left out, so the result counts what the gimbal accepted. Tests that
        // count attempts, retries included, ask the device for its requests directly.
        if (request.status < 0 || request.data.size() < 4) continue;
        sent.push_back({{request.data[1], request.data[0]}, {request.data[3], request.data[2]}});
    }
    return sent;
}

// Collects the values written to the standard zoom control, in the camera's units and in order.
// Unlike SentSpeeds it does not look at the status, so a refused write would be listed too.
std::vector<std::int32_t> ZoomWrites(const sim::SimCamera& device) {
    std::vector<std::int32_t> values;
    for (const auto& request : device.Journal()) {
        if (request.channel != sim::SimChannel::CameraControl || request.op != SimOp::Set ||
            request.id != port::kCameraControlZoom)
            continue;
        // The value is a little-endian 32-bit integer: the bytes FA 00 00 00 read as 250. A
        // payload too short to hold one shows up as -1, so it fails a comparison and is not
        // silently dropped.
        values.push_back(request.data.size() >= 4 ? static_cast<std::int32_t>(port::GetLe32(request.data.data())) : -1);
    }
    return values;
}

class CameraPtzTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        CameraController::Instance();
        // This is the fixture's own copy. A test changes it before StartCamera, which installs it
        // again; a change made afterwards does not reach the running camera.
        timing_ = orlo_test::FastCameraTiming();
        // The video-mode poll reports the camera's zoom; tests that want it shorten it.
        timing_.videoModePollMs = 3'600'000;
        timing_.now = [] { return fakeNow.load(); };
        // Pauses are recorded and not waited for, so retries take no real time and their number
        // and length can be checked. The lock is there because the pauses are taken on the
        // worker's thread while the test reads the list.
        timing_.sleep = [this](int ms) {
            std::lock_guard<std::mutex> lock(sleepMutex_);
            sleeps_.push_back(ms);
        };
        Webcam::SetCameraTiming(timing_);
        CameraZentaTestPeer::ForgetMotionTimes();
        // Starts each test far beyond any throttle window left by the one before, since the fake
        // time is never set back.
        fakeNow += 1'000'000;
    }

    void TearDown() override {
        // The controller lets go of the camera first, so that its shared reference does not keep
        // the camera alive past the reset on the next line.
        CameraController::Instance()->setCamera(nullptr);
        camera_.reset();
        // Lets events already queued for this thread run while the fixture still exists.
        Settle(5);
        DataReporter::Instance()->ClearPostedReports();
        // The installed sleep function captures this fixture, so it has to be replaced before the
        // fixture is destroyed.
        Webcam::ResetCameraTiming();
        SimCameraTest::TearDown();
    }

    // An initialised camera whose worker has read its zoom range; the journal starts empty.
    CameraZenta& StartCamera(const std::function<void(sim::SimCamera&)>& prepare = {}) {
        Webcam::SetCameraTiming(timing_);
        device_ = AddCamera();
        if (prepare) prepare(*device_);
        camera_ = std::make_shared<CameraZenta>(device_->device_path());
        camera_->Init();
        // Waits for a second read of the range, because a single one is not taken as proof that
        // the worker has made its own.
        EXPECT_TRUE(WaitUntil([&] {
            return device_->Requests({sim::SimChannel::CameraControl, SimOp::Range, port::kCameraControlZoom}).size() >= 2;
        })) << "the worker reads its zoom range";
        // The worker's start-up reads go on after its range (the zoom's value): an empty
        // call queued behind them returns once they are all in the journal.
        QMetaObject::invokeMethod(&Monitor(), [] {}, Qt::BlockingQueuedConnection);
        // Picks out the model's 100 ms timers by their interval and shortens them to 5 ms, so
        // deferred moves and zooms arrive quickly. The throttle windows are not shortened by this,
        // as they are measured with the fake time.
        for (auto* timer : camera_->findChildren<QTimer*>()) {
            if (timer->interval() == 100) timer->setInterval(5);
        }
        device_->ClearJournal();
        return *camera_;
    }

    // Needs a running worker: the pointer is dereferenced without a check and is null after a
    // stop.
    CameraMonitor& Monitor() { return *CameraZentaTestPeer::Monitor(*camera_); }

    // Changes the simulated device and not the model. The tests call it from StartCamera's
    // callback, so that the range is in place before the model and the worker read it.
    void SetZoomRange(sim::SimCamera& device, std::int32_t min, std::int32_t max, std::int32_t value) {
        device.WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& controls) {
            auto& zoom = controls.camera_control[port::kCameraControlZoom];
            zoom.min = min;
            zoom.max = max;
            zoom.value = value;
        });
    }

    // Returns a copy taken under the lock, so the caller can compare it while the worker goes on
    // adding pauses.
    std::vector<int> Sleeps() {
        std::lock_guard<std::mutex> lock(sleepMutex_);
        return sleeps_;
    }

    Webcam::CameraTiming timing_;
    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<CameraZenta> camera_;
    std::mutex sleepMutex_;
    std::vector<int> sleeps_;
};

// ---------------------------------------------------------------------------------------
// Worker

TEST(CameraMonitorSpeed, SpeedAndDirectionPerAxisValue) {
    // The listed speeds fit one plus nine times the magnitude, fraction dropped and capped at 255:
    // 0.8 gives 8.2 and so 8, 3.0 gives 28, and 40.0 would give 361 and is held at 255. Direction
    // is 255 for positive, 1 for negative and 0 at rest. Rest has speed 1, not 0, and not-a-number
    // counts as rest.
    const struct {
        double value;
        int speed;
        int direction;
    } kCases[] = {
        {0.8, 8, 255}, {-0.4, 4, 1}, {0.0, 1, 0},   {1.0, 10, 255},   {-1.0, 10, 1},
        {3.0, 28, 255}, {28.2, 254, 255}, {40.0, 255, 255}, {-1e12, 255, 1}, {std::nan(""), 1, 0},
    };
    for (const auto& c : kCases) {
        const PanTiltSpeed record = CameraMonitor::SpeedRecord(c.value);
        EXPECT_EQ(record.speed, c.speed) << c.value;
        EXPECT_EQ(record.direction, c.direction) << c.value;
    }
}

TEST_F(CameraPtzTest, MotionReachesTheGimbalAsSpeedRecords) {
    StartCamera();
    // Calls the worker directly, so the model's throttle plays no part and each of the three
    // requests has to arrive, in order.
    Monitor().MovePanTilt(0.8, -0.4);
    Monitor().MovePanTilt(0, 0);
    Monitor().AddPanTilt(100.0, -3.0);  // past the byte range: clamped, not wrapped
    ASSERT_TRUE(WaitUntil([&] { return SentSpeeds(*device_).size() == 3; }));
    const std::vector<Speeds> expected = {
        {{8, 255}, {4, 1}}, {{1, 0}, {1, 0}}, {{255, 255}, {28, 1}}};
    EXPECT_EQ(SentSpeeds(*device_), expected);
}

TEST_F(CameraPtzTest, CommandsRetryFiveTimesWithAPauseBetween) {
    timing_.commandRetryPauseMs = 50;
    StartCamera();
    LogCapture log;
    // Four refusals leave the fifth and last attempt to succeed. A limit of four attempts would
    // lose the command here.
    device_->FailNext(4, E_FAIL, SimMatch::Selector(kSpeedSelector, SimOp::Set));
    Monitor().MovePanTilt(0.4, 0);
    ASSERT_TRUE(WaitUntil([&] { return log.contains("set pan speed : 4"); }));
    EXPECT_EQ(device_->Requests(SimMatch::Selector(kSpeedSelector, SimOp::Set)).size(), 5u);
    // Five attempts have four gaps between them, so there are four pauses of 50 ms and none after
    // the success.
    EXPECT_EQ(Sleeps(), std::vector<int>(4, 50));
    EXPECT_FALSE(log.contains("failed to set pan or tilt relative"));

    // Five failures: the command is dropped with its failure text.
    device_->ClearJournal();
    // One refusal more than in the first half uses up all the attempts. The count of five below
    // also shows that no sixth is made.
    device_->FailNext(5, E_FAIL, SimMatch::Selector(kPositionSelector, SimOp::Set));
    Monitor().SetPanTilt(10, 20);
    ASSERT_TRUE(WaitUntil([&] { return log.contains("failed to set pan tilt"); }));
    EXPECT_EQ(device_->Requests(SimMatch::Selector(kPositionSelector, SimOp::Set)).size(), 5u);
}

TEST_F(CameraPtzTest, VideoModePollReportsModeDataAndZoom) {
    timing_.videoModePollMs = 5;
    // 255 is "no news" from the first poll on: a poll before the test looks reports nothing.
    CameraZenta& camera = StartCamera(
        [](sim::SimCamera& device) { device.WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.video_mode = 255; }); });
    CameraMonitor& monitor = Monitor();
    std::atomic<int> modes{0}, whiteboardFailures{0}, deskFailures{0};
    // These plain vectors need no lock. The connections name the camera as context and it lives on
    // this thread, so the worker's signals are queued and the lambdas run here while events are
    // processed.
    std::vector<double> zooms;
    std::vector<std::vector<uint8_t>> modeData, whiteboardData;
    QObject::connect(&monitor, &CameraMonitor::gotVideoMode, &camera, [&](VideoMode, std::vector<uint8_t> data) {
        ++modes;
        modeData.push_back(data);
    });
    QObject::connect(&monitor, &CameraMonitor::zoomChangedFromCamera, &camera, [&](double x) { zooms.push_back(x); });
    QObject::connect(&monitor, &CameraMonitor::enterWhiteboardMode, &camera,
                     [&](std::vector<uint8_t> data) { whiteboardData.push_back(data); });
    QObject::connect(&monitor, &CameraMonitor::enterWhiteBoardFailed, &camera, [&] { ++whiteboardFailures; });
    QObject::connect(&monitor, &CameraMonitor::enterDeskViewFailed, &camera, [&] { ++deskFailures; });

    // Several polls, nothing reported.
    ASSERT_TRUE(WaitUntil([&] { return device_->Requests(SimMatch::Selector(kVideoModeSelector, SimOp::Get)).size() >= 3; }));
    Settle(20);
    EXPECT_EQ(modes, 0);
    EXPECT_TRUE(zooms.empty());

    // Camera zoom to model zoom: (zoom - 100) / 300, not clamped.
    const struct {
        std::int16_t camera;
        double model;
    } kZooms[] = {{100, 0.0}, {400, 1.0}, {250, 0.5}, {50, -50.0 / 300.0}};
    for (const auto& c : kZooms) {
        // Forgets the previous case, so the wait below can end only on a value reported after this
        // point.
        zooms.clear();
        device_->WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) {
            ai.video_mode = 0;
            ai.zoom = c.camera;
        });
        ASSERT_TRUE(WaitUntil([&] { return !zooms.empty() && zooms.back() == c.model; })) << c.camera;
    }

    // Whiteboard entered: both signals carry its bytes; other states carry none.
    device_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
        ai.video_mode = 4;
        ai.mode_param = 2;
        ai.whiteboard.fill(7);
    });
    ASSERT_TRUE(WaitUntil([&] { return !whiteboardData.empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return !modeData.empty() && !modeData.back().empty(); }));
    EXPECT_EQ(modeData.back(), whiteboardData.back());
    EXPECT_EQ(whiteboardData.back().front(), 7);

    // Param 17 fails desk view only in desk view; param 3 fails the whiteboard.
    device_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
        ai.video_mode = 5;
        ai.mode_param = 17;
    });
    // A fixed wait, as the point is that no failure arrives. At a 5 ms poll, 40 ms leaves room for
    // several reports with param 17 in mode 5.
    Settle(40);
    EXPECT_EQ(deskFailures, 0);
    EXPECT_TRUE(modeData.back().empty());
    // Only the mode changes and param 17 stays, so the failure that follows must come from the two
    // together.
    device_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.video_mode = 6; });
    ASSERT_TRUE(WaitUntil([&] { return deskFailures > 0; }));
    // The mode is still 6 here, so the whiteboard failure depends on the param alone and not on
    // being in mode 4.
    device_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.mode_param = 3; });
    ASSERT_TRUE(WaitUntil([&] { return whiteboardFailures > 0; }));
}

TEST_F(CameraPtzTest, ModelFollowsTheCamerasZoomAndReportsItAsAGesture) {
    timing_.videoModePollMs = 5;
    CameraZenta& camera = StartCamera([](sim::SimCamera& device) {
        device.WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.zoom = 100; });
    });
    CameraController::Instance()->setCamera(camera_);
    auto* report = camera.findChild<QTimer*>("zoomReportTimer");
    // Pushes the report's timer an hour away, so it stays armed and its properties can be read
    // before it fires.
    report->setInterval(3'600'000);
    device_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.zoom = 250; });
    ASSERT_TRUE(WaitUntil([&] { return camera.zoom() == 0.5; }));
    EXPECT_EQ(CameraZentaTestPeer::ZoomInfo(camera).value, 250);
    EXPECT_TRUE(report->isActive());
    EXPECT_EQ(report->property("reason").toString(), "gesture");
    // The start value is in the camera's units, 100, and not in the model's, where the same zoom
    // would be 0.
    EXPECT_EQ(report->property("start_value").toDouble(), 100.0);
}

TEST_F(CameraPtzTest, RequestsAfterTheStopAreIgnored) {
    CameraZenta& camera = StartCamera();
    // Taken before the stop, because the model no longer hands out its worker once the teardown
    // has run.
    CameraMonitor& monitor = Monitor();
    std::atomic<int> stopped{0};
    // There is no context object, so the lambda runs directly where the signal is emitted. That is
    // why the count can be checked right after the stop, before any event is processed.
    QObject::connect(&camera, &CameraZenta::monitorTimersStopped, [&] { ++stopped; });
    camera.StopMonitor(true);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(monitor.stopped());
    // Only what reaches the camera from here on counts.
    device_->ClearJournal();

    LogCapture log;
    monitor.MovePanTilt(0.8, 0.8);
    monitor.AddPanTilt(1, 1);
    monitor.SetZoom(0.5);
    monitor.SetPanTilt(1, 1);
    monitor.SetRoll(90);
    monitor.ResetPtz();
    monitor.SetCheckTrack(true);
    // Seven requests were made, yet the text appears once: the log is not filled by a caller that
    // keeps sending after the stop.
    EXPECT_EQ(log.text().count("stopped! return"), 1);
    // Processing events here also runs the queued teardown, so the worker reference taken above is
    // not used from this point on.
    Settle(40);
    EXPECT_TRUE(device_->Journal().empty());
    // The teardown ran on this thread: the model holds no worker now.
    EXPECT_EQ(CameraZentaTestPeer::Monitor(camera), nullptr);
    // A move on a model without a worker is logged and dropped; no pointer is followed.
    camera.movePanTilt(0.5, 0);
    EXPECT_TRUE(log.contains("NULLPTR!!!"));
}

TEST_F(CameraPtzTest, StopWaitsForTheThreadAndReturnsAtOnceWithoutAWorker) {
    timing_.stopPauseMs = 30;
    // Really sleeps, in place of the recording version, so the stop has a true 30 ms pause to sit
    // through.
    timing_.sleep = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    CameraZenta& camera = StartCamera();
    // The guarded pointer turns null when the thread object is destroyed, which lets the test see
    // that it was freed and not merely finished.
    QPointer<QThread> thread = CameraZentaTestPeer::MonitorThread(camera);
    ASSERT_TRUE(thread);

    LogCapture log;
    std::atomic<bool> returned{false};
    // The stop is called from a thread other than the GUI's, while this one goes on processing
    // events in the wait below.
    std::thread refresher([&] {
        camera.StopMonitor(false);
        returned = true;
    });
    // The GUI thread keeps running meanwhile; the stop does not depend on it.
    ASSERT_TRUE(WaitUntil([&] { return returned.load(); }));
    refresher.join();
    const QString text = log.text();
    EXPECT_LT(text.indexOf("stop all timer finished!"), text.indexOf("finish waiting for thread finished!"));
    EXPECT_LT(text.indexOf("delete camera monitor finished! 1, 1"), text.indexOf("monitor released 1, 1, 0"));
    EXPECT_EQ(CameraZentaTestPeer::Monitor(camera), nullptr);
    EXPECT_TRUE(thread.isNull()) << "the finished thread object is freed";

    // No worker: both kinds of stop return at once, the announcing one still announces.
    int announced = 0;
    // Connected only after the first stop, so the count covers the two idle ones. Of these only
    // the call with true announces, and it does so before returning.
    QObject::connect(&camera, &CameraZenta::monitorTimersStopped, [&] { ++announced; });
    LogCapture idle;
    camera.StopMonitor(false);
    camera.StopMonitor(true);
    EXPECT_FALSE(idle.contains("finish waiting for thread finished!")) << "nothing to wait for";
    EXPECT_EQ(announced, 1);
}

TEST_F(CameraPtzTest, StopsOnTheGuiThreadAndReinitialisationNeverDeadlockOrLeak) {
    CameraZenta& camera = StartCamera();
    // Announcing stop, then a waiting one before the queued teardown ran.
    camera.StopMonitor(true);
    camera.StopMonitor(false);
    // No events have been processed since the two stops, so the waiting one must have removed the
    // thread itself, without help from the queued teardown.
    EXPECT_EQ(CameraZentaTestPeer::MonitorThread(camera), nullptr);
    Settle(10);

    // Each re-initialisation replaces the worker and frees the old thread.
    camera.StartMonitor();
    for (int i = 0; i < 3; ++i) {
        QPointer<QThread> old = CameraZentaTestPeer::MonitorThread(camera);
        ASSERT_TRUE(old);
        camera.Init();
        // Checked with no event processing in between: Init returns only after the old thread has
        // ended and its object is gone.
        EXPECT_TRUE(old.isNull());
        EXPECT_NE(CameraZentaTestPeer::Monitor(camera), nullptr);
    }
}

TEST_F(CameraPtzTest, SwitchesStartAndStopThePersonAndBoxPolls) {
    timing_.trackObjectPollMs = 5;
    timing_.drawBoxPollMs = 5;
    CameraZenta& camera = StartCamera();
    CameraMonitor& monitor = Monitor();
    std::atomic<int> persons{0}, boxes{0}, cleared{0};
    QObject::connect(&monitor, &CameraMonitor::gotRect, &camera, [&](std::vector<UVCRect>) { ++persons; });
    QObject::connect(&monitor, &CameraMonitor::gotDrawRects, &camera, [&](std::vector<DrawBoxInfo>) { ++boxes; });
    // Every persons report also re-announces the list, so count the poll's end itself.
    QObject::connect(&monitor, &CameraMonitor::checkTrackObjTimerStopped, &camera, [&] { ++cleared; });

    // Switching off a poll that never ran still tells the model to clear its persons.
    monitor.SetCheckTrack(false);
    ASSERT_TRUE(WaitUntil([&] { return cleared == 1; }));

    monitor.SetCheckTrack(true);
    monitor.SetCheckDrawRects(true);
    ASSERT_TRUE(WaitUntil([&] { return persons >= 2 && boxes >= 2; }));
    monitor.SetCheckTrack(false);
    monitor.SetCheckDrawRects(false);
    ASSERT_TRUE(WaitUntil([&] { return cleared == 2; }));
    // Reports that were already queued when the polls stopped are delivered here, before the
    // counts are taken. Otherwise they would look like polls made after the stop.
    Settle(10);
    const int personsAfter = persons, boxesAfter = boxes;
    // Covers eight poll periods of 5 ms, so a poll still running would change the counts.
    Settle(40);
    EXPECT_EQ(persons, personsAfter);
    EXPECT_EQ(boxes, boxesAfter);
}

TEST_F(CameraPtzTest, RequestsMadeBeforeTheWorkerRunsAreKept) {
    timing_.trackObjectPollMs = 5;
    // StartCamera normally does this. Here the worker is built by hand, because StartCamera would
    // return with its thread already running.
    Webcam::SetCameraTiming(timing_);
    device_ = AddCamera();
    // The worker keeps pointers to these two objects, so they are declared before the thread and
    // outlive it: the wait at the end finishes before they are destroyed.
    uvc::UVCCameraController controller(EntryFor(*device_));
    uvc::UVCCameraExtendController extension(EntryFor(*device_));
    QThread thread;
    auto* monitor = new CameraMonitor(&controller, &extension);
    // The move has to come before the thread starts. Calls queued for the worker then stay with
    // that thread until its event loop runs.
    monitor->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, monitor, &CameraMonitor::Init);
    // Frees the worker as its thread ends. It has no parent and the test never deletes it.
    QObject::connect(&thread, &QThread::finished, monitor, &QObject::deleteLater);

    // Both arrive before the thread (and so Init) has run.
    monitor->SetCheckTrack(true);
    monitor->MovePanTilt(0.5, 0);
    thread.start();
    // An expectation and not an assertion, so that a failure still reaches the quit and wait
    // below. Destroying a running QThread would abort the whole test program.
    EXPECT_TRUE(WaitUntil([&] {
        return device_->Requests(SimMatch::Selector(::kSelectorTrackObjects, SimOp::Get)).size() >= 2 &&
               !device_->Requests(SimMatch::Selector(kSpeedSelector, SimOp::Set)).empty();
    }));
    thread.quit();
    thread.wait();
}

TEST_F(CameraPtzTest, OlderFirmwareGetsThePresetModeThenItsZoom) {
    timing_.videoModePollMs = 5;
    timing_.presetStepMs = 5;
    StartCamera([](sim::SimCamera& device) {
        orlo_test::SetFirmware(device, "v0.2.10.0_build1");
    });
    VideoModeInfo info = CameraMonitor::EmptyModeInfo();
    info.zoom = 250;
    Monitor().SetPresetPosition(VideoMode::Overhead, info);
    // Polls run from the start, so the zoom write could come as early as the first one after the
    // mode is sent. The settling that follows gives a repeated write time to show up.
    ASSERT_TRUE(WaitUntil([&] { return !ZoomWrites(*device_).empty(); }));
    Settle(40);
    EXPECT_EQ(ZoomWrites(*device_), std::vector<std::int32_t>{250}) << "once, after the camera is in the mode";
    // Each step sends the mode again until a poll finds the camera in it (on a busy
    // machine two steps may run before a poll); the zoom follows that poll.
    const auto modeSets = device_->Requests(SimMatch::Selector(kVideoModeSelector, SimOp::Set));
    const auto modeReads = device_->Requests(SimMatch::Selector(kVideoModeSelector, SimOp::Get));
    const auto zoomSets = device_->Requests({sim::SimChannel::CameraControl, SimOp::Set, port::kCameraControlZoom});
    ASSERT_FALSE(modeSets.empty());
    ASSERT_EQ(zoomSets.size(), 1u);
    // Looks for a mode read whose sequence number lies after the last mode write and before the
    // zoom write. Such a read is what lets the zoom follow the mode and not race it.
    EXPECT_TRUE(std::any_of(modeReads.begin(), modeReads.end(), [&](const sim::SimRequest& read) {
        return read.sequence > modeSets.back().sequence && read.sequence < zoomSets[0].sequence;
    }));

    // Newer firmware takes everything with the mode: no zoom command.
    orlo_test::SetFirmware(*device_, "v1.3.1.5_build14");
    device_->ClearJournal();
    // Passes the same info with zoom 250 as before, so the absence of a zoom write comes from the
    // firmware version and not from missing data.
    Monitor().SetPresetPosition(VideoMode::Normal, info);
    ASSERT_TRUE(WaitUntil([&] { return !device_->Requests(SimMatch::Selector(3, SimOp::Get)).empty(); }));
    Settle(40);
    EXPECT_EQ(device_->Requests(SimMatch::Selector(kVideoModeSelector, SimOp::Set)).size(), 1u);
    EXPECT_TRUE(ZoomWrites(*device_).empty());
}

// ---------------------------------------------------------------------------------------
// Model

TEST_F(CameraPtzTest, ThrottleCollapsesABurstIntoOneDeferredMoveWithTheNewestValues) {
    CameraZenta& camera = StartCamera();
    // The first move of a run takes the deferred path.
    camera.movePanTilt(0.3, 0);
    fakeNow += 40;
    camera.movePanTilt(0.9, 0.2);
    fakeNow += 40;
    camera.movePanTilt(0.3, -0.9);
    ASSERT_TRUE(WaitUntil([&] { return !SentSpeeds(*device_).empty(); }));
    // Leaves time for a second move, which would mean that the burst had not been collapsed into
    // one.
    Settle(30);
    // Only the third call's values arrive. The model does not pass them on as they are: 0.3
    // reaches the gimbal as speed 4 and -0.9 as speed 8, where the worker's own formula would give
    // 3 and 9.
    EXPECT_EQ(SentSpeeds(*device_), (std::vector<Speeds>{{{4, 255}, {8, 1}}}));

    // Past the window a move goes straight through and drops a pending one.
    fakeNow += 200;
    camera.movePanTilt(0.5, 0);
    fakeNow += 10;
    camera.movePanTilt(0, 0);  // start and stop within the window: only the stop follows
    ASSERT_TRUE(WaitUntil([&] { return SentSpeeds(*device_).size() == 3; }));
    EXPECT_EQ(SentSpeeds(*device_)[1], (Speeds{{4, 255}, {1, 0}}));
    EXPECT_EQ(SentSpeeds(*device_)[2], (Speeds{{1, 0}, {1, 0}}));
}

TEST_F(CameraPtzTest, NudgeMovesOnceThenStops) {
    CameraZenta& camera = StartCamera();
    camera.addPanTilt(0, 0.4);
    ASSERT_TRUE(WaitUntil([&] { return !SentSpeeds(*device_).empty(); }));
    EXPECT_EQ(SentSpeeds(*device_)[0], (Speeds{{1, 0}, {4, 255}})) << "the nudge itself";
    // The second record is the stop that the model sends by itself after a nudge that went
    // through.
    ASSERT_TRUE(WaitUntil([&] { return SentSpeeds(*device_).size() == 2; }));
    EXPECT_EQ(SentSpeeds(*device_)[1], (Speeds{{1, 0}, {1, 0}}));

    // A refused nudge is not retried and starts no stop.
    device_->ClearJournal();
    // Only one attempt is made to fail, so a retry would succeed and appear as a second request.
    // Plain moves, by contrast, are tried up to five times.
    device_->FailNext(1, E_FAIL, SimMatch::Selector(kSpeedSelector, SimOp::Set));
    LogCapture log;
    camera.addPanTilt(0.4, 0);
    ASSERT_TRUE(WaitUntil([&] { return log.contains("failed to add pan tilt"); }));
    Settle(40);
    EXPECT_EQ(device_->Requests(SimMatch::Selector(kSpeedSelector, SimOp::Set)).size(), 1u);
}

TEST_F(CameraPtzTest, NudgeAndModeResetsSendNothingFromTheGuiThread) {
    CameraZenta& camera = StartCamera();
    CameraController::Instance()->setCamera(camera_);
    struct Seen {
        std::mutex mutex;
        std::vector<QThread*> threads;
    };
    // Shared with the observer by value, so the record stays valid for a request still being
    // observed on the worker's thread.
    auto seen = std::make_shared<Seen>();
    device_->SetRequestObserver([seen](const sim::SimRequest& request) {
        // Only extension unit traffic is checked here; the standard controls, such as the zoom,
        // are not part of this claim.
        if (request.channel != sim::SimChannel::ExtensionUnit) return;
        std::lock_guard<std::mutex> lock(seen->mutex);
        seen->threads.push_back(QThread::currentThread());
    });

    camera.addPanTilt(0.4, 0);
    ASSERT_TRUE(WaitUntil([&] { return SentSpeeds(*device_).size() == 2; }));
    const struct {
        VideoMode mode;
        std::uint32_t selector;
    } kResets[] = {{VideoMode::AutoComposition, kBiasSelector}, {VideoMode::DeskView, kVideoModeSelector}};
    for (const auto& r : kResets) {
        // Sets the model's idea of the mode without sending anything, so the observed requests
        // come from the reset alone.
        CameraZentaTestPeer::SetVideoMode(camera, r.mode);
        camera.resetPTZ();
        ASSERT_TRUE(WaitUntil([&] { return !device_->Requests(SimMatch::Selector(r.selector, SimOp::Set)).empty(); }))
            << static_cast<int>(r.mode);
    }
    Settle(20);
    device_->SetRequestObserver(nullptr);

    std::lock_guard<std::mutex> lock(seen->mutex);
    // Nudge and stop, the bias, the mode read and write.
    EXPECT_GE(seen->threads.size(), 5u);
    for (QThread* thread : seen->threads) EXPECT_NE(thread, QThread::currentThread());
}

TEST_F(CameraPtzTest, DragPassesOneMotionPer100MsAndSlowsDownWhenDropped) {
    CameraZenta& camera = StartCamera();
    // By the fake time the four drags come at 0, 50, 110 and 210 ms. The second is too early and
    // the third repeats the motion, so only the first and the last send a record.
    camera.dragMovePanTilt(2, 1);
    fakeNow += 50;
    camera.dragMovePanTilt(3, 3);  // within 100 ms: ignored
    fakeNow += 60;
    camera.dragMovePanTilt(2, 1);  // the same motion again: nothing sent
    fakeNow += 100;
    camera.dragMovePanTilt(4, 3);
    // Both axes are moving, so the drop steps down from (4, 3) through (2, 2), (1, 1) and (0, 0)
    // and then sends the stop. With the two drags that makes six records.
    camera.dragDropTransition();
    ASSERT_TRUE(WaitUntil([&] { return SentSpeeds(*device_).size() == 6; }));
    const std::vector<Speeds> expected = {
        {{19, 255}, {10, 255}},  // (2, 1)
        {{37, 255}, {28, 255}},  // (4, 3)
        {{19, 255}, {19, 255}},  // (2, 2)
        {{10, 255}, {10, 255}},  // (1, 1)
        {{1, 0}, {1, 0}},        // (0, 0)
        {{1, 0}, {1, 0}},        // the stop
    };
    EXPECT_EQ(SentSpeeds(*device_), expected);

    // A straight drag stops at once; mirror turns the pan around; zero motion is never throttled.
    device_->ClearJournal();
    CameraZentaTestPeer::SetMirror(camera, true);
    fakeNow += 200;
    camera.dragMovePanTilt(3, 0);
    // No time has passed since the drag before it, yet it is sent, since a halt must not be lost
    // to the throttle. The (3, 0) after it is ordinary motion within the window and is ignored.
    camera.dragMovePanTilt(0, 0);
    camera.dragMovePanTilt(3, 0);
    fakeNow += 200;
    // Extreme input stays within the record: 1e300 is held at speed 255 and not-a-number becomes a
    // tilt at rest. With one axis still, the drop that follows sends just the stop.
    camera.dragMovePanTilt(1e300, std::nan(""));
    camera.dragDropTransition();
    ASSERT_TRUE(WaitUntil([&] { return SentSpeeds(*device_).size() == 4; }));
    const std::vector<Speeds> mirrored = {
        {{28, 1}, {1, 0}}, {{1, 0}, {1, 0}}, {{255, 1}, {1, 0}}, {{1, 0}, {1, 0}}};
    EXPECT_EQ(SentSpeeds(*device_), mirrored);
}

TEST_F(CameraPtzTest, ZoomGoesToTheCameraInTheModelsUnitsAndIsThrottled) {
    // The start value 300 in 100..500 is (300 - 100) / 400 = 0.5 in the model's units.
    CameraZenta& camera = StartCamera([&](sim::SimCamera& device) { SetZoomRange(device, 100, 500, 300); });
    EXPECT_DOUBLE_EQ(camera.zoom(), 0.5);
    int changes = 0;
    QObject::connect(&camera, &CameraZenta::zoomChanged, [&] { ++changes; });

    // A new maximum keeps the model's zoom and recomputes the camera's value: 100 + 0.5 * 300 =
    // 250. Setting the same maximum again changes nothing and emits nothing.
    camera.SetMaxZoom(400);
    EXPECT_EQ(CameraZentaTestPeer::ZoomInfo(camera).value, 250);
    EXPECT_EQ(CameraZentaTestPeer::ZoomInfo(camera).max, 400);
    EXPECT_DOUBLE_EQ(camera.zoom(), 0.5);
    EXPECT_EQ(changes, 1);
    camera.SetMaxZoom(400);
    EXPECT_EQ(changes, 1);

    // The worker read 100..500, yet the camera gets the model's 400 for zoom 1.
    camera.setZoom(1.0);
    EXPECT_EQ(CameraZentaTestPeer::ZoomInfo(camera).value, 400);
    fakeNow += 30;
    // Within the window, so this zoom is held back. The 0.5 set 30 ms later replaces it, and the
    // 160 it stands for is never written.
    camera.setZoom(0.2);
    fakeNow += 30;
    camera.setZoom(0.5);
    ASSERT_TRUE(WaitUntil([&] { return ZoomWrites(*device_).size() == 2; }));
    Settle(30);
    EXPECT_EQ(ZoomWrites(*device_), (std::vector<std::int32_t>{400, 250}));
    EXPECT_DOUBLE_EQ(camera.zoom(), 0.5);

    // An empty range keeps the zoom at its minimum instead of dividing by it.
    camera.SetMaxZoom(100);
    camera.SetMaxZoom(300);
    EXPECT_EQ(CameraZentaTestPeer::ZoomInfo(camera).value, 100);
}

TEST_F(CameraPtzTest, ZoomStepsClampAndArmOneReport) {
    // The start value 394 is (394 - 100) / 300 = 0.98, close enough to the end for one step of
    // 0.05 to pass it.
    CameraZenta& camera = StartCamera([&](sim::SimCamera& device) { SetZoomRange(device, 100, 400, 394); });
    auto* report = camera.findChild<QTimer*>("zoomReportTimer");
    report->setInterval(3'600'000);

    LogCapture log;
    // Setting the zoom it already has is logged and ignored, and arms no report. This differs from
    // a step at the end of the range, tested below.
    camera.setZoom(camera.zoom());
    EXPECT_TRUE(log.contains(", needn`t change"));
    EXPECT_FALSE(report->isActive());

    camera.addZoom(0.05);  // 0.98 + 0.05 stops at 1
    EXPECT_DOUBLE_EQ(camera.zoom(), 1.0);
    EXPECT_TRUE(report->isActive());
    EXPECT_EQ(report->property("reason").toString(), "app");
    EXPECT_EQ(report->property("start_value").toInt(), 394);

    // At the end nothing changes, but a report with equal ends is armed.
    report->stop();
    // Moves past the zoom throttle, so the next step is judged on its own.
    fakeNow += 500;
    camera.addZoom(0.05);
    EXPECT_TRUE(report->isActive());
    EXPECT_EQ(report->property("start_value").toInt(), 400);
    report->stop();
    fakeNow += 500;
    // 1.0 - 2.0 would be -1, so the lower end is clamped as well.
    camera.reduceZoom(2.0);
    EXPECT_DOUBLE_EQ(camera.zoom(), 0.0);
}

TEST_F(CameraPtzTest, ResetGoesWhereTheModeWantsIt) {
    // Each row names the selector that must receive the reset and whether a separate zoom write to
    // the minimum goes with it. AI zoom suppresses that write, and the two modes reset through the
    // mode selector do not use it either.
    const struct {
        VideoMode mode;
        bool aiZoom;
        std::uint32_t selector;
        bool zoomsOut;
    } kCases[] = {
        {VideoMode::Normal, false, kPositionSelector, true},
        {VideoMode::AutoComposition, false, kBiasSelector, true},
        {VideoMode::Track, false, kBiasSelector, true},
        {VideoMode::AutoComposition, true, kBiasSelector, false},
        {VideoMode::Overhead, false, kVideoModeSelector, false},
        {VideoMode::DeskView, false, kVideoModeSelector, false},
    };
    for (const auto& c : kCases) {
        // Each case gets a fresh simulated device, so requests and state from the previous mode
        // cannot satisfy its waits.
        registry().Reset();
        CameraZenta& camera = StartCamera([&](sim::SimCamera& device) { SetZoomRange(device, 100, 400, 250); });
        CameraController::Instance()->setCamera(camera_);
        DataReporter::Instance()->ClearPostedReports();
        CameraZentaTestPeer::SetVideoMode(camera, c.mode);
        CameraZentaTestPeer::SetAiZoom(camera, c.aiZoom);
        // Selects a preset, so that the change to -1, which marks the end of the reset, can be
        // seen.
        camera.ptzPosition()->setCurItem(0);
        device_->ClearJournal();

        camera.resetPTZ();
        const int label = static_cast<int>(c.mode);
        ASSERT_TRUE(WaitUntil([&] { return !device_->Requests(SimMatch::Selector(c.selector, SimOp::Set)).empty(); }))
            << label;
        // The worker's answer finishes the reset on this thread.
        ASSERT_TRUE(WaitUntil([&] { return camera.ptzPosition()->curItem() == -1; })) << label;
        if (c.zoomsOut) {
            // Requires exactly one write, of the minimum 100; a second one would also break the
            // equality.
            ASSERT_TRUE(WaitUntil([&] { return ZoomWrites(*device_) == std::vector<std::int32_t>{100}; }));
        }
        Settle(20);
        if (!c.zoomsOut) {
            EXPECT_TRUE(ZoomWrites(*device_).empty()) << label;
        }
        // The start value 250 in 100..400 is 0.5. The mode poll is an hour away, so where no zoom
        // write is made the model stays at 0.5 even if the camera's own zoom went to 100.
        EXPECT_EQ(camera.zoom(), c.zoomsOut ? 0.0 : 0.5) << label;
        EXPECT_EQ(camera.ptzPosition()->curItem(), -1) << label;
        const auto posted = DataReporter::Instance()->PostedReports();
        EXPECT_EQ(std::count_if(posted.begin(), posted.end(),
                                [](const auto& r) { return r.operation == "ReportResetPTZEvent"; }),
                  1)
            << label;
        if (c.selector == kVideoModeSelector) {
            // This is the simulated camera's clock and not fakeNow. The gimbal needs time to
            // travel, and the update below computes where it is by then.
            clock().Advance(std::chrono::seconds(2));  // the gimbal's travel
            device_->WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) {
                sim::SimUpdateMotion(*device_);
                EXPECT_EQ(ai.pan, -802);
                EXPECT_EQ(ai.tilt, 0);
                EXPECT_EQ(ai.zoom, 100);
                EXPECT_EQ(ai.video_mode, label);
            });
        }
        camera_.reset();
    }
}

TEST_F(CameraPtzTest, FailedDeskViewResetChangesAndReportsNothing) {
    CameraZenta& camera = StartCamera();
    CameraController::Instance()->setCamera(camera_);
    DataReporter::Instance()->ClearPostedReports();
    CameraZentaTestPeer::SetVideoMode(camera, VideoMode::DeskView);
    camera.ptzPosition()->setCurItem(2);
    // This reset reads the current mode before it writes it back, so refusing the read stops it
    // before anything is sent.
    device_->FailNext(1, E_FAIL, SimMatch::Selector(kVideoModeSelector, SimOp::Get));
    LogCapture log;
    camera.resetPTZ();
    ASSERT_TRUE(WaitUntil([&] { return log.contains("failed to get video mode"); }));
    Settle(20);
    EXPECT_FALSE(log.contains("reset ptz of deskview"));
    EXPECT_TRUE(device_->Requests(SimMatch::Selector(kVideoModeSelector, SimOp::Set)).empty());
    // The preset selection is cleared only when a reset succeeds, so the item chosen above must
    // still be there, and no report may have been posted.
    EXPECT_EQ(camera.ptzPosition()->curItem(), 2);
    EXPECT_TRUE(DataReporter::Instance()->PostedReports().empty());

    // A refused write stops there too.
    device_->FailNext(1, E_FAIL, SimMatch::Selector(kVideoModeSelector, SimOp::Set));
    camera.resetPTZ();
    ASSERT_TRUE(WaitUntil([&] { return log.contains("failed to set video mode: 6"); }));
    Settle(20);
    EXPECT_TRUE(log.contains("reset ptz of deskview"));
    EXPECT_EQ(camera.ptzPosition()->curItem(), 2);
    EXPECT_TRUE(DataReporter::Instance()->PostedReports().empty());
}

}  // namespace

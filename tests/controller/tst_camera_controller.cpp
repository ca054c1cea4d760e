// The camera controller with the simulated camera: hot-plug through the device filter,
// the current camera, the window mode and the show-UI decision on a QML root that holds
// the windows the controller looks for.
#include "controller/camera_controller.h"

#include "camera/camera_previewer.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "fast_camera_timing.h"
#include "log_capture.h"
#include "main/device_filter.h"
#include "main/run_app.h"
#include "modules/ThinkingData/data_reporter.h"
#include "modules/network/firmware_upgrade_task.h"
#include "port/sim/sim_standard_controls.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Webcam::CameraController;
using Webcam::CameraPreviewer;
using Webcam::CameraZenta;
using Webcam::PreviewFormat;
using Webcam::DataReporter;
using orlo_test::ProcessEvents;
using orlo_test::WaitUntil;

// Refresh delay in milliseconds that SetUp puts on the controller's timer. Cameras added in a row
// without running events fall within one delay, so tests that plug two at once wait for a single
// published list.
constexpr int kRefreshMs = 20;

// The object names are what the controller and Window() search for. "bar" is a window nested in
// the plain item "toolbar", so the toolbar has two names that can each be missing. A QML Window is
// hidden until it is told to show, so neither is up after loading.
const char kRoot[] = R"(
import QtQuick 2.14
import QtQuick.Window 2.14
Item {
    Window { objectName: "mainWin"; width: 320; height: 200 }
    Item {
        objectName: "toolbar"
        Window { objectName: "bar"; width: 160; height: 40 }
    }
}
)";

// One engine per process: the controller keeps the first one it is given.
QQmlApplicationEngine* g_engine = nullptr;

// Built by the first caller and then shared by the later tests of the process, so a test that
// renames or shows something in the tree has to put it back or set its own starting state. The QML
// is loaded before the hand-over, so the controller gets an engine that already has its root
// object.
QQmlApplicationEngine& Engine() {
    if (!g_engine) {
        g_engine = new QQmlApplicationEngine();
        g_engine->loadData(kRoot);
        CameraController::Instance()->SetEngine(g_engine);
    }
    return *g_engine;
}

// After the last test, while the application still runs, the controller lets go of the
// engine as the program does at exit, and the engine goes: its script heap is freed only
// by its destructor.
class EngineEnvironment : public ::testing::Environment {
public:
    // Without an engine there is nothing to let go of, which is the case when the chosen tests
    // opened no window. Otherwise Shutdown has to come before the delete, because the controller
    // holds a pointer to this engine.
    void TearDown() override {
        if (!g_engine) return;
        CameraController::Instance()->Shutdown();
        delete g_engine;
        g_engine = nullptr;
    }
};
::testing::Environment* const kEngineEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// The search goes through the whole tree, which is how "bar" is found below "toolbar". An unknown
// name gives null, and Shows() uses the result unchecked, so a renamed object must have its name
// back before Shows() is called.
QQuickWindow* Window(const char* name) {
    return Engine().rootObjects().first()->findChild<QQuickWindow*>(QString::fromLatin1(name));
}

// Joins a simulated camera library, a device filter and the process-wide controller. The
// controller outlives each test, so SetUp brings it to a known state and TearDown leaves it
// without a camera.
class CameraControllerTest : public orlo_test::SimCameraTest {
protected:
    // The base class goes first, then the short timings, so they are in force before the
    // controller is settled and before the filter can report a camera. The intervals are set on
    // each run because some tests lengthen them.
    void SetUp() override {
        SimCameraTest::SetUp();
        Webcam::SetCameraTiming(orlo_test::FastCameraTiming());
        Webcam::AppSettings::Instance()->setEnableReportData(true);
        controller_ = orlo_test::SettledController();
        refreshTimer()->setInterval(kRefreshMs);
        showUITimer()->setInterval(1);
        filter_ = std::make_unique<DeviceFilter>();
        // The library notifies on its own thread. The queued connection carries the change to the
        // controller's thread, so nothing happens until that thread runs its event loop, which is
        // why WaitIdle processes events first.
        QObject::connect(filter_.get(), &DeviceFilter::deviceChanged, controller_, &CameraController::onDeviceChanged,
                         Qt::QueuedConnection);
        published_ = 0;
        // The filter is the context object, so the counting ends when the filter is destroyed.
        // Lists published during TearDown are no longer counted.
        QObject::connect(controller_, &CameraController::cameraListChanged, filter_.get(), [this] { ++published_; });
        // The reporter is shared by the whole process. Clearing it here lets a test count its
        // reports from zero.
        DataReporter::Instance()->ClearPostedReports();
    }

    // The order matters. Without the filter no new change can arrive, then a running refresh is
    // waited for, and only then is the current camera dropped. The timings and the simulated
    // library go last, when the controller no longer works with them.
    void TearDown() override {
        filter_.reset();
        WaitIdle();
        controller_->setCamera(nullptr);
        ProcessEvents();
        Webcam::ResetCameraTiming();
        SimCameraTest::TearDown();
    }

    // The timers are children of the controller and are found by object name. A changed name gives
    // null here, and SetUp would already dereference it.
    QTimer* refreshTimer() const { return controller_->findChild<QTimer*>("refreshTimer"); }
    QTimer* showUITimer() const { return controller_->findChild<QTimer*>("showUITimer"); }

    // Waits until the device changes so far are refreshed and published.
    bool WaitIdle(int published = 0) {
        // Delivers the queued device changes so that they can start the timer. Without this, a
        // wait for zero lists could succeed before the controller has heard of the change.
        ProcessEvents();
        // The wanted number counts all lists since SetUp, not since the last wait: a test that
        // waited for 1 asks for 2 after the next change. The other two conditions rule out a
        // refresh under way and a change still sitting in the delay.
        return WaitUntil(
            [&] { return published_ >= published && !controller_->IsRefreshing() && !refreshTimer()->isActive(); },
            5000);
    }

    int Published() const { return published_; }

    CameraController* controller_ = nullptr;
    std::unique_ptr<DeviceFilter> filter_;
    int published_ = 0;
};

// Plugs the cameras one after the other, so there are two refreshes. The second must reuse the
// first camera's object yet initialise it and check its firmware again.
TEST_F(CameraControllerTest, PluggingASecondCameraKeepsTheFirstAndChecksBoth) {
    orlo_test::LogCapture log;
    auto first = AddCamera();
    ASSERT_TRUE(WaitIdle(1));
    ASSERT_EQ(controller_->cameraList().size(), 1);
    CameraZenta* firstObject = controller_->cameraList().first();
    EXPECT_EQ(controller_->camera(), firstObject);
    EXPECT_FALSE(firstObject->GetUuid().isEmpty()) << "initialised";
    EXPECT_TRUE(log.contains("switch to camera: " + firstObject->GetUuid()));

    // Each check ends in a failure here (the service's address names no host); counted once answered.
    const auto answered = [&] {
        // A camera without an upgrade task counts as answered, so this only holds the test back
        // while a check is in the Checking state. It reads the list afresh on each call and
        // therefore covers the second camera as well.
        for (CameraZenta* camera : controller_->cameraList())
            if (camera->upgradeTask() && camera->upgradeTask()->state() == Webcam::FirmwareUpgradeTask::Checking)
                return false;
        return true;
    };
    ASSERT_TRUE(WaitUntil(answered, 10000));
    // Emptied after the first check has ended, so whatever the journal holds later was sent
    // because of the second refresh.
    first->ClearJournal();
    // The log also holds the first camera's failed check from the first refresh. The difference at
    // the end is then 2: one for the kept camera and one for the new one.
    const int checksBefore = log.text().count("failed to check new");
    AddCamera();
    ASSERT_TRUE(WaitIdle(2));
    ASSERT_TRUE(WaitUntil(answered, 10000));
    ASSERT_EQ(controller_->cameraList().size(), 2);
    EXPECT_EQ(controller_->cameraList().at(0), firstObject) << "a known camera keeps its object";
    EXPECT_EQ(controller_->camera(), firstObject);
    EXPECT_FALSE(first->Journal().empty()) << "the kept camera is initialised again";
    EXPECT_FALSE(controller_->cameraList().at(1)->GetUuid().isEmpty());
    EXPECT_NE(controller_->cameraList().at(1)->GetUuid(), firstObject->GetUuid());
    EXPECT_EQ(log.text().count("failed to check new") - checksBefore, 2) << "each camera gets a firmware check";
    // Counted over the whole test: one object for each camera. A third would mean that the second
    // refresh had built the known camera anew.
    EXPECT_EQ(log.text().count("create new cameraInst: "), 2);
}

// Both cameras are plugged before events run, so they arrive in the first list. Each unplugging
// then adds one, which gives the waits for 1, 2 and 3.
TEST_F(CameraControllerTest, UnpluggingTheCurrentCameraSelectsTheNextThenNone) {
    orlo_test::LogCapture log;
    auto first = AddCamera();
    auto second = AddCamera();
    ASSERT_TRUE(WaitIdle(1));
    ASSERT_EQ(controller_->cameraList().size(), 2);
    CameraZenta* secondObject = controller_->cameraList().at(1);
    const QString secondUuid = secondObject->GetUuid();

    first->Unplug();
    ASSERT_TRUE(WaitIdle(2));
    ASSERT_EQ(controller_->cameraList().size(), 1);
    EXPECT_EQ(controller_->camera(), secondObject);
    EXPECT_TRUE(log.contains("switch to camera: " + secondUuid));

    second->Unplug();
    ASSERT_TRUE(WaitIdle(3));
    EXPECT_TRUE(controller_->cameraList().isEmpty());
    EXPECT_EQ(controller_->camera(), nullptr);
    EXPECT_TRUE(log.contains("switch to camera: nullptr"));
    EXPECT_TRUE(log.contains("detect no camera!"));
}

// The camera stays plugged in but reports that it is being upgraded. The refresh has to drop it
// from the list, move the selection to the other camera and destroy its object on the test's own
// thread, which is the GUI thread here.
TEST_F(CameraControllerTest, CameraBeingFlashedIsLeftOutAndReleasedOnTheGuiThread) {
    orlo_test::LogCapture log;
    auto first = AddCamera();
    AddCamera();
    ASSERT_TRUE(WaitIdle(1));
    CameraZenta* flashed = controller_->cameraList().at(0);
    CameraZenta* other = controller_->cameraList().at(1);
    ASSERT_EQ(controller_->camera(), flashed);
    QThread* destroyedOn = nullptr;
    // A lambda connected without a context object runs directly in the thread that emits the
    // signal, so this records the thread that destroys the camera.
    QObject::connect(flashed, &QObject::destroyed, [&] { destroyedOn = QThread::currentThread(); });

    first->UpdateState([](sim::SimCameraState& state) { state.status.upgrading = true; });
    // Changing the state of a plugged camera is no hot-plug event, so the refresh is asked for by
    // hand.
    controller_->onDeviceChanged();
    ASSERT_TRUE(WaitIdle(2));
    ASSERT_EQ(controller_->cameraList().size(), 1);
    EXPECT_EQ(controller_->cameraList().first(), other);
    EXPECT_EQ(controller_->camera(), other);
    EXPECT_TRUE(log.contains("camera is upgrading, remove~"));
    // The object may go later than the list without it is published, so its end is waited for
    // separately.
    ASSERT_TRUE(WaitUntil([&] { return destroyedOn != nullptr; }));
    EXPECT_EQ(destroyedOn, QThread::currentThread());
}

TEST_F(CameraControllerTest, IndexSelectsACameraOrNone) {
    orlo_test::LogCapture log;
    AddCamera();
    AddCamera();
    ASSERT_TRUE(WaitIdle(1));
    CameraZenta* second = controller_->cameraList().at(1);

    controller_->setCurCameraIndex(1);
    EXPECT_EQ(controller_->camera(), second);
    // The first selection has posted reports of its own. Clearing them leaves just what the
    // repeated selection posts: one connection event, although no switch is logged.
    DataReporter::Instance()->ClearPostedReports();
    const int switches = log.text().count("switch to camera: ");
    controller_->setCurCameraIndex(1);
    EXPECT_EQ(log.text().count("switch to camera: "), switches) << "selecting it again switches nothing";
    ASSERT_EQ(DataReporter::Instance()->PostedReports().size(), 1u);
    EXPECT_EQ(DataReporter::Instance()->PostedReports()[0].operation, "ReportCameraConnectionEvent");

    // With two cameras the valid indexes are 0 and 1, so these are the nearest values outside on
    // either side. Index 1 is selected again before each, so the null camera comes from the bad
    // index and not from the pass before.
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        controller_->setCurCameraIndex(1);
        controller_->setCurCameraIndex(index);
        EXPECT_EQ(controller_->camera(), nullptr);
    }
}

// A device change whose delay ends while a refresh still initialises cameras is refreshed
// after that one is published.
TEST_F(CameraControllerTest, ChangeDuringARefreshIsNotLost) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> held{false};
    QThread* gui = QThread::currentThread();
    // Longer than the usual delay, so that the two waits below can see the timer first running and
    // then expired.
    refreshTimer()->setInterval(100);
    auto first = AddCamera();
    // Stops the refresh inside its first request. The exchange returns the old value, so the first
    // request off the GUI thread gets past it and waits, and later ones return at once. Requests
    // on the GUI thread must not wait, since that thread is the one that sets the release flag.
    first->SetRequestObserver([&](const sim::SimRequest&) {
        if (QThread::currentThread() == gui || held.exchange(true)) return;
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [&] { return release; });
    });
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));
    ASSERT_TRUE(controller_->IsRefreshing());

    AddCamera();
    ASSERT_TRUE(WaitUntil([&] { return refreshTimer()->isActive(); }));
    // The second change's delay has now run out while the first refresh is still held. This is the
    // moment at which the change could get lost.
    ASSERT_TRUE(WaitUntil([&] { return !refreshTimer()->isActive(); }));
    {
        // The flag is set under the mutex the waiting thread checks it with, so the wake-up cannot
        // slip in between its check and its wait.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    // One list comes from the held refresh and one from the change that had to wait for it.
    ASSERT_TRUE(WaitIdle(2));
    EXPECT_EQ(controller_->cameraList().size(), 2);
    // The observer refers to local variables of this test, so it is taken off before they go out
    // of scope.
    first->SetRequestObserver({});
}

TEST_F(CameraControllerTest, ChangesCloserThanTheDelayGiveOneRefresh) {
    orlo_test::LogCapture log;
    refreshTimer()->setInterval(200);
    AddCamera();
    ASSERT_TRUE(WaitUntil([&] { return refreshTimer()->isActive(); }));
    // Half of the 200 ms delay. The second camera is thus plugged while the timer of the first is
    // still running, and both end up in the one refresh that the log shows.
    QThread::msleep(100);
    AddCamera();
    ASSERT_TRUE(WaitIdle(1));
    EXPECT_EQ(log.text().count("checked camera list size is"), 1);
    EXPECT_EQ(controller_->cameraList().size(), 2);
}

// The library tells its listeners on a thread of its own; filters that come and go
// meanwhile are never reached after their end.
TEST_F(CameraControllerTest, FiltersComingAndGoingWhileTheLibraryNotifies) {
    // After the first camera is listed there is nothing left to compare. The test passes when
    // filters can be built and destroyed during notifications without the process failing.
    auto device = AddCamera();
    ASSERT_TRUE(WaitIdle(1));
    filter_.reset();  // no refreshes of a camera in flux
    std::atomic<bool> stop{false};
    std::atomic<int> toggles{0};
    std::thread plugging([&] {
        // Unplugs and replugs without pause, so that notifications are under way at nearly any
        // moment. The counter tells the main loop how many rounds there have been.
        while (!stop) {
            device->Unplug();
            device->Replug();
            ++toggles;
        }
    });
    // Filters live across many notifications, and end while more are under way.
    for (int i = 0; i < 200 || toggles < 400; ++i) {
        // Lives for one pass of the loop. The loop goes on until there have been at least 200
        // filters and at least 400 plugging rounds, so neither a slow nor a fast plugging thread
        // cuts the overlap short.
        DeviceFilter filter;
        QCoreApplication::processEvents();
    }
    stop = true;
    plugging.join();
    ProcessEvents();
}

// ---- window mode ----

class CameraControllerWindowTest : public CameraControllerTest {
protected:
    // The windows must exist before a test shows one. The preview starts in an answered state, so
    // a decision falls on the first tick unless the test sets another state.
    void SetUp() override {
        CameraControllerTest::SetUp();
        Engine();
        SetPreview(CameraPreviewer::Previewing);
    }
    void TearDown() override {
        // Stopped first, so that no tick brings up a window while the preview state is reset and
        // the cameras go.
        showUITimer()->stop();
        SetPreview(CameraPreviewer::PreviewNull);
        CameraControllerTest::TearDown();
    }

    static void SetPreview(CameraPreviewer::PreviewState state) { CameraPreviewer::Instance()->setState(state); }
    // The timer stops once a window has been chosen. An idle timer also counts as decided, so
    // StartShowUITimer, or the event that leads to it, has to come before this.
    bool WaitDecision() {
        return WaitUntil([&] { return !showUITimer()->isActive(); });
    }
    // Asks for the mode and for exactly one visible window. It fits MainWindow and Toolbar only:
    // for SystemTray it would demand a visible toolbar.
    static bool Shows(CameraController::UIMode mode) {
        const bool main = mode == CameraController::MainWindow;
        return CameraController::Instance()->curUIMode() == mode && Window("mainWin")->isVisible() == main &&
               Window("bar")->isVisible() == !main;
    }
};

TEST_F(CameraControllerWindowTest, ShowUIWaitsForThePreviewState) {
    // The ticks are how often the timer fires before a window is chosen. A state that already
    // gives an answer needs one. PreviewNull gives none, so ten ticks pass and the eleventh
    // settles for the main window.
    const struct {
        CameraPreviewer::PreviewState state;
        CameraController::UIMode shown;
        int ticks;
    } cases[] = {
        {CameraPreviewer::PreviewOccupied, CameraController::Toolbar, 1},
        {CameraPreviewer::Previewing, CameraController::MainWindow, 1},
        {CameraPreviewer::PreviewClosed, CameraController::MainWindow, 1},
        {CameraPreviewer::PreviewNull, CameraController::MainWindow, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Starts each case with the toolbar up and the mode set to SystemTray, so the expected
        // mode can only come from the decision.
        controller_->ShowToolbar();
        controller_->setCurUIMode(CameraController::SystemTray);
        orlo_test::LogCapture log;
        SetPreview(c.state);
        controller_->StartShowUITimer();
        ASSERT_TRUE(WaitDecision());
        EXPECT_TRUE(Shows(c.shown));
        EXPECT_EQ(log.text().count("show UI! kRepeatShowUITimes = "), c.ticks);
        EXPECT_TRUE(log.contains(QString("cur preview state: %1").arg(c.state)));
    }
}

// The window comes up on the preview's first answer, not on the next tick of the timer;
// once decided, later state changes show nothing.
TEST_F(CameraControllerWindowTest, PreviewStateChangeShowsTheWindowAtOnce) {
    auto* previewer = CameraPreviewer::Instance();
    // Wired here for the length of this test. Both ends live as long as the process, so the
    // connection would carry on into later tests if it were not cut at the end.
    const QMetaObject::Connection wired = QObject::connect(previewer, &CameraPreviewer::stateChanged, controller_,
                                                           &CameraController::onPreviewStateChanged);
    const struct {
        CameraPreviewer::PreviewState state;
        CameraController::UIMode shown;
    } cases[] = {
        {CameraPreviewer::Previewing, CameraController::MainWindow},
        {CameraPreviewer::PreviewOccupied, CameraController::Toolbar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        controller_->ShowToolbar();
        controller_->setCurUIMode(CameraController::SystemTray);
        // The timer has to start without an answer, so that the state set afterwards is a real
        // change and the only thing that can decide.
        SetPreview(CameraPreviewer::PreviewNull);
        // An hour, so no tick can come during the test and a window that shows up owes nothing to
        // the timer.
        showUITimer()->setInterval(3600 * 1000);
        controller_->StartShowUITimer();
        orlo_test::LogCapture log;
        SetPreview(c.state);
        ASSERT_TRUE(WaitDecision());
        EXPECT_TRUE(Shows(c.shown));
        // The value 9 belongs to the first evaluation after a start, and it appears once: the
        // state change decided alone.
        EXPECT_EQ(log.text().count("show UI! kRepeatShowUITimes = 9"), 1);
        EXPECT_TRUE(log.contains(QString("cur preview state: %1").arg(c.state)));

        controller_->setCurUIMode(CameraController::SystemTray);
        // While a decision is pending this state brings up the main window, as the test above
        // shows. Here the decision is already taken, so the mode has to stay at SystemTray.
        SetPreview(CameraPreviewer::PreviewClosed);
        ProcessEvents();
        EXPECT_EQ(log.text().count("show UI! kRepeatShowUITimes = "), 1) << "decided once";
        EXPECT_EQ(controller_->curUIMode(), CameraController::SystemTray);
    }
    QObject::disconnect(wired);
    showUITimer()->setInterval(1);
}

TEST_F(CameraControllerWindowTest, WindowsSwitchByNameAndAMissingOneLeavesTheMode) {
    // The pending mark travels as the third argument of the next mode report and is used up by it:
    // true in the first report, false in the second.
    DataReporter::Instance()->SetOpenAppPending(true);
    orlo_test::LogCapture log;
    controller_->ShowToolbar();
    EXPECT_TRUE(Shows(CameraController::Toolbar));
    EXPECT_TRUE(log.contains("closePreview: ")) << "the toolbar frees the camera";
    controller_->SwitchUIMode();
    EXPECT_TRUE(Shows(CameraController::MainWindow));
    controller_->SwitchUIMode();
    EXPECT_TRUE(Shows(CameraController::Toolbar));
    const auto reports = DataReporter::Instance()->PostedReports();
    ASSERT_EQ(reports.size(), 3u);
    // The arguments are the old mode, the new mode and the pending mark. The three switches above
    // give three reports.
    EXPECT_EQ(reports[0].arguments, (QVariantList{CameraController::MainWindow, CameraController::Toolbar, true}));
    EXPECT_EQ(reports[1].arguments, (QVariantList{CameraController::Toolbar, CameraController::MainWindow, false}));

    QObject* root = Engine().rootObjects().first();
    // Hides one object at a time by renaming it. Showing the main window and switching modes each
    // fail with one logged line, hence 2, and the mode stays at Toolbar, where the switches above
    // left it.
    for (const char* name : {"mainWin", "toolbar", "bar"}) {
        SCOPED_TRACE(name);
        QObject* object = root->findChild<QObject*>(name);
        object->setObjectName("renamed");
        orlo_test::LogCapture missing;
        controller_->ShowMainWindow();
        controller_->SwitchUIMode();
        EXPECT_EQ(controller_->curUIMode(), CameraController::Toolbar);
        EXPECT_EQ(missing.text().count("NULLPTR!!!"), 2);
        // The engine is shared, so the name is restored before the next object is tried and before
        // other tests look for it.
        object->setObjectName(name);
    }
}

// The toolbar is up when the last camera goes. The controller has to remember that while it shows
// the main window, and return to the toolbar with the next camera.
TEST_F(CameraControllerWindowTest, LastCameraLeavingTheToolbarComesBackToIt) {
    auto first = AddCamera();
    ASSERT_TRUE(WaitIdle(1));
    controller_->ShowToolbar();
    ASSERT_TRUE(Shows(CameraController::Toolbar));

    first->Unplug();
    ASSERT_TRUE(WaitIdle(2));
    ASSERT_TRUE(WaitDecision());
    EXPECT_EQ(controller_->camera(), nullptr);
    EXPECT_TRUE(Shows(CameraController::MainWindow)) << "without a camera the main window comes up";

    AddCamera();
    ASSERT_TRUE(WaitIdle(3));
    ASSERT_NE(controller_->camera(), nullptr);
    EXPECT_TRUE(Shows(CameraController::Toolbar)) << "the next camera brings the toolbar back";
}

// A later copy's message after the start-up decision has been taken still brings a window up.
TEST_F(CameraControllerWindowTest, HandOverAfterAnEarlyDecisionStillShows) {
    controller_->StartShowUITimer();
    ASSERT_TRUE(WaitDecision());
    ASSERT_TRUE(Shows(CameraController::MainWindow));
    controller_->setCurUIMode(CameraController::SystemTray);
    // Hidden by hand, so that the final check cannot be met by the window that the first decision
    // left open.
    Window("mainWin")->hide();
    SetPreview(CameraPreviewer::PreviewNull);

    orlo_test::LogCapture log;
    // An empty message asks for nothing: the timer stays idle and the mode does not change. Only
    // the "show app ui" text below starts a new decision.
    Webcam::HandleInstanceMessage(QString(), nullptr);
    ProcessEvents();
    EXPECT_FALSE(showUITimer()->isActive());
    EXPECT_EQ(controller_->curUIMode(), CameraController::SystemTray);

    Webcam::HandleInstanceMessage("show app ui", nullptr);
    ProcessEvents();
    EXPECT_TRUE(log.contains("receive message: show app ui"));
    ASSERT_TRUE(WaitDecision());
    EXPECT_TRUE(Shows(CameraController::MainWindow));
}

TEST_F(CameraControllerWindowTest, NonUltraHdFormatLimitsTheZoom) {
    orlo_test::LogCapture log;
    controller_->onResolutionChanged();
    EXPECT_TRUE(log.contains("NULLPTR!!!")) << "no camera";

    auto device = AddCamera();
    // Raised to 800 before the refresh initialises the camera, so that the controller meets a
    // range above the 400 it allows below 4K.
    device->WithFamily<sim::SimStandardControls>(
        [](sim::SimStandardControls& controls) { controls.camera_control[port::kCameraControlZoom].max = 800; });
    ASSERT_TRUE(WaitIdle(1));
    QSignalSpy zoom(controller_->camera(), &CameraZenta::zoomChanged);
    auto* previewer = CameraPreviewer::Instance();
    const std::vector<PreviewFormat*> formats = previewer->supportFormat();
    const auto uhd = std::find_if(formats.begin(), formats.end(),
                                  [](PreviewFormat* f) { return f->width() == 3840 && f->height() == 2160; });
    ASSERT_NE(uhd, formats.end());
    // Kept to put the previewer back, since it is shared by the process. Going back to this format
    // is also the step that triggers the limit.
    const int chosen = previewer->curFormatIndex();
    // The position in the format list is the index the previewer expects, so the distance from its
    // start is passed on.
    previewer->setCurFormatIndex(static_cast<int>(uhd - formats.begin()));
    controller_->onResolutionChanged();
    EXPECT_EQ(zoom.count(), 0) << "4K keeps the camera's whole zoom range";
    previewer->setCurFormatIndex(chosen);
    controller_->onResolutionChanged();
    EXPECT_EQ(zoom.count(), 1) << "the maximum becomes 400";
    // With the maximum at 400 already, a further call has nothing to change and sends no second
    // signal.
    controller_->onResolutionChanged();
    EXPECT_EQ(zoom.count(), 1) << "already 400";
}

}  // namespace

namespace {

// Kept last: after Shutdown this process's controller refreshes and shows nothing more.
TEST_F(CameraControllerTest, ShutdownWaitsForARunningRefreshAndPublishesNothingAfter) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> held{false};
    QThread* gui = QThread::currentThread();
    auto first = AddCamera();
    first->SetRequestObserver([&](const sim::SimRequest&) {
        if (QThread::currentThread() == gui || held.exchange(true)) return;
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [&] { return release; });
    });
    // From here on the refresh is certain to be in the middle of a request when Shutdown is
    // called.
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));

    // Shutdown blocks the test's thread until the refresh ends, so another thread has to release
    // it. The 50 ms give Shutdown time to start waiting first.
    std::thread releaser([&] {
        QThread::msleep(50);
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        released.notify_all();
    });
    controller_->Shutdown();
    releaser.join();
    EXPECT_FALSE(controller_->IsRefreshing());
    first->SetRequestObserver({});

    // A new camera, a reported change and a request for a window: none may start a timer any more.
    AddCamera();
    controller_->onDeviceChanged();
    controller_->StartShowUITimer();
    EXPECT_FALSE(refreshTimer()->isActive());
    EXPECT_FALSE(showUITimer()->isActive());
    // Delivers whatever the held refresh may have queued for the GUI thread. Only after that does
    // a count of zero prove that nothing was published.
    ProcessEvents();
    EXPECT_EQ(Published(), 0) << "the refresh that was under way is never published";
    EXPECT_TRUE(controller_->cameraList().isEmpty());
}

}  // namespace

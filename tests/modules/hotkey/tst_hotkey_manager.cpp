// The hotkey manager through the real camera controller and simulated cameras: the
// dispatch table, its gate, key edits and the hold and release paths, with the usage
// reports it leaves.
#include "modules/hotkey/hotkey_manager.h"

#include "camera/camera_monitor.h"
#include "camera/camera_previewer.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "camera_previewer_test_peer.h"
#include "controller/camera_controller.h"
#include "fake_keyboard_backend.h"
#include "fast_camera_timing.h"
#include "log_capture.h"
#include "main/device_filter.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/sim/sim_ai_selectors.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>

namespace Webcam {

// Feeds hotkey ids and key texts straight into the manager's trigger, hold and release slots and
// checks what comes out on the camera, the windows, the usage reports and the fake keyboard's
// journal. Each test builds a new manager, whose keyboard comes from a factory that must be set
// first. Settings, controller, previewer and reporter are singletons, so the fixture sets the
// state the tests rely on before each one and cleans up afterwards. Camera changes and key
// registrations happen asynchronously, so tests wait for a value or an idle keyboard before they
// compare.
class CameraZentaTestPeer {
public:
    static std::shared_ptr<CameraMonitor> Monitor(CameraZenta& camera) { return camera.Monitor(); }
};

}  // namespace Webcam

namespace {

using Webcam::AppSettings;
using Webcam::CameraController;
using Webcam::CameraPreviewer;
using Webcam::CameraZenta;
using Webcam::DataReporter;
using Webcam::Hotkey;
using Webcam::HotkeyManager;
using orlo_test::FakeKeyboard;
using orlo_test::ProcessEvents;
using orlo_test::WaitUntil;

// Gives the controller a main window and a toolbar window to switch between. Neither sets visible,
// so both start hidden.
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

// One engine per process: the controller keeps the first one it is given. It goes when the
// tests are over, so what the QML holds is not left behind.
QQmlApplicationEngine* windowsEngine = nullptr;

// GoogleTest calls this TearDown once, after the last test. If no test asked for the windows the
// pointer is null and the delete does nothing.
class WindowsEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete windowsEngine;
        windowsEngine = nullptr;
    }
};
// Initialising a global registers the environment before the tests run. GoogleTest takes ownership
// of the object, so it is not deleted here.
const auto* const kWindowsEnvironment = ::testing::AddGlobalTestEnvironment(new WindowsEnvironment);

// The first call builds the engine and hands it to the controller; later calls return at once, so
// the controller never holds an engine that has been replaced.
void UseWindows() {
    if (windowsEngine) return;
    windowsEngine = new QQmlApplicationEngine();
    windowsEngine->loadData(kRoot);
    CameraController::Instance()->SetEngine(windowsEngine);
}

// The hotkey reports posted so far, as (key, name).
std::vector<std::pair<QString, QString>> HotkeyReports() {
    std::vector<std::pair<QString, QString>> reports;
    for (const auto& report : DataReporter::Instance()->PostedReports()) {
        // The reporter collects other operations too; of a hotkey report the first argument is the
        // key text and the second the name.
        if (report.operation == "ReportHotkeyEvent")
            reports.emplace_back(report.arguments.at(0).toString(), report.arguments.at(1).toString());
    }
    return reports;
}

// Sets up a foreground application without global hotkeys, so hotkeys act through the active
// window alone. Tests of the gate change one of these two settings.
class HotkeyManagerTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        // Set before a camera is created, so that the cameras of the test work with the short
        // times.
        Webcam::SetCameraTiming(orlo_test::FastCameraTiming());
        orlo_test::SettledController();
        UseWindows();
        keyboard_ = std::make_shared<FakeKeyboard>();
        // The lambda shares ownership of the keyboard, so a test that destroys the manager and
        // makes another gets a new backend on the same keyboard and journal.
        Webcam::KeyboardBackend::SetFactory(
            [keyboard = keyboard_] { return std::make_unique<orlo_test::FakeKeyboardBackend>(keyboard); });
        settings()->setEnableReportData(true);
        settings()->setEnableGlobalHotkey(false);
        settings()->SetApplicationActive(true);
        CameraPreviewer::Instance()->setState(CameraPreviewer::PreviewClosed);
        manager_ = std::make_unique<HotkeyManager>();
        // Making the manager registers all its hotkeys. Waiting for that and throwing the journal
        // away leaves each test with its own entries only.
        ASSERT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
        keyboard_->TakeJournal();
    }

    void TearDown() override {
        // The manager goes first, while the camera and controller it acts on are still there.
        manager_.reset();
        Webcam::KeyboardBackend::SetFactory(nullptr);
        Webcam::CameraPreviewerTestPeer::SetVertical(false);
        CameraPreviewer::Instance()->setState(CameraPreviewer::PreviewNull);
        // The controller and cameras_ both hold the camera, so both let go of it before the events
        // left over are processed.
        CameraController::Instance()->setCamera(nullptr);
        DataReporter::Instance()->ClearPostedReports();
        cameras_.clear();
        ProcessEvents();
        Webcam::ResetCameraTiming();
        SimCameraTest::TearDown();
    }

    static AppSettings* settings() { return AppSettings::Instance(); }

    // An initialised, streaming camera made current.
    std::shared_ptr<CameraZenta> NewCamera(std::shared_ptr<sim::SimCamera>* device_out = nullptr) {
        auto device = AddCamera();
        // The device is streaming before Init() runs, so the camera finds it in that state from
        // the beginning.
        device->UpdateState([](sim::SimCameraState& state) { state.status.streaming = true; });
        auto camera = std::make_shared<CameraZenta>(device->device_path());
        camera->Init();
        CameraController::Instance()->setCamera(camera);
        // Keeps the camera alive when a test makes another camera, or none, the current one.
        cameras_.push_back(camera);
        if (device_out) *device_out = device;
        return camera;
    }

    // The mode the camera is in, known to both sides.
    static void PutInMode(CameraZenta& camera, sim::SimCamera& device, VideoMode mode) {
        // The mode is written to the simulated device and then reported to the camera object. With
        // only one of them changed, the two would disagree about the current mode.
        device.WithFamily<sim::SimAiState>([mode](sim::SimAiState& ai) { ai.video_mode = static_cast<std::uint8_t>(mode); });
        camera.CameraVideoModeChanged(mode, false);
    }

    std::shared_ptr<FakeKeyboard> keyboard_;
    std::unique_ptr<HotkeyManager> manager_;
    std::vector<std::shared_ptr<CameraZenta>> cameras_;
};

// The camera takes a zoom step through its worker; the next step starts from the value
// it reports.
bool ZoomReaches(const CameraZenta& camera, double zoom) {
    // The tolerance is a sixth of a 0.03 zoom step, so a missed or doubled step cannot pass as the
    // expected value.
    return WaitUntil([&] { return std::fabs(camera.zoom() - zoom) < 0.005; });
}

// ---------------------------------------------------------------------------------------
// Dispatch table

enum class Outcome { Acted, Refused, NoCamera };

// One column of the dispatch table: whether a camera is current, its mode, and whether the preview
// is upright.
struct Situation {
    const char* name;
    bool camera;
    VideoMode mode;
    bool vertical;
};

// The vertical case uses Normal mode, so a refusal there comes from the orientation alone.
constexpr Situation kSituations[] = {
    {"no camera", false, VideoMode::Normal, false},
    {"whiteboard", true, VideoMode::Whiteboard, false},
    {"overhead", true, VideoMode::Overhead, false},
    {"vertical preview", true, VideoMode::Normal, true},
};

// The report name is also the label shown when a row fails.
struct Row {
    const char* report;
    Outcome outcome[4];  // in the order of kSituations
};

// One-letter names keep the table readable as a grid.
constexpr Outcome A = Outcome::Acted, R = Outcome::Refused, N = Outcome::NoCamera;

// The row number is the hotkey id, so the order must follow Hotkey::Type. Whiteboard, {N, A, R,
// A}, needs a camera, acts in whiteboard mode, is refused in overhead mode and acts with a
// vertical preview. Deskview is refused in all three camera situations, zoom and presets act in
// all three, and the device and UI rows need no camera.
const Row kRows[Hotkey::kCount] = {
    {"Tracking", {N, R, R, A}},          {"Whiteboard", {N, A, R, A}},        {"Overhead", {N, R, A, A}},
    {"Deskview", {N, R, R, R}},          {"Gimbal Up", {N, R, R, A}},         {"Gimbal Down", {N, R, R, A}},
    {"Gimbal Left", {N, R, R, A}},       {"Gimbal Right", {N, R, R, A}},      {"Gimbal Reset", {N, R, A, A}},
    {"Zoom In", {N, A, A, A}},           {"Zoom Out", {N, A, A, A}},          {"Preset Position 1", {N, A, A, A}},
    {"Preset Position 2", {N, A, A, A}}, {"Preset Position 3", {N, A, A, A}}, {"Preset Position 4", {N, A, A, A}},
    {"Preset Position 5", {N, A, A, A}}, {"Preset Position 6", {N, A, A, A}}, {"Device 1", {A, A, A, A}},
    {"Device 2", {A, A, A, A}},          {"Device 3", {A, A, A, A}},          {"Switch UI Mode", {A, A, A, A}},
};

TEST_F(HotkeyManagerTest, DispatchTableInEverySituation) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    const std::vector<Hotkey*> group = manager_->hotkeyGroup();
    ASSERT_EQ(manager_->hotkeySize(), Hotkey::kCount);
    for (int s = 0; s < 4; ++s) {
        const Situation& situation = kSituations[s];
        for (int id = 0; id < Hotkey::kCount; ++id) {
            SCOPED_TRACE(std::string(situation.name) + " / " + kRows[id].report);
            // Set again for every row, because the device rows change the current camera.
            CameraController::Instance()->setCamera(situation.camera ? camera : nullptr);
            // The mode rows switch the camera's mode when they act, so the next row must not
            // inherit what the last one left.
            PutInMode(*camera, *device, situation.mode);
            Webcam::CameraPreviewerTestPeer::SetVertical(situation.vertical);
            DataReporter::Instance()->ClearPostedReports();
            // A new capture for each row, so a message from an earlier row cannot satisfy or spoil
            // the checks.
            orlo_test::LogCapture log;

            manager_->onHotkeyTriggered(id);

            const Outcome outcome = kRows[id].outcome[s];
            // The log tells the two failures apart: a refusal logs a failed assertion, while a
            // missing camera logs the null pointer message and no assertion.
            EXPECT_EQ(log.contains("assert failed!"), outcome == Outcome::Refused);
            if (outcome == Outcome::NoCamera) {
                EXPECT_TRUE(log.contains("NULLPTR!!!"));
            }
            // Only a hotkey that acted leaves a report, exactly one, with the key text it has now.
            const auto expected = outcome == Outcome::Acted
                                      ? std::vector<std::pair<QString, QString>>{{group[id]->key(), kRows[id].report}}
                                      : std::vector<std::pair<QString, QString>>{};
            EXPECT_EQ(HotkeyReports(), expected);
        }
    }
}

// What the rows do, seen on the camera, the controller and the windows.
TEST_F(HotkeyManagerTest, RowsActOnTheCameraTheControllerAndTheWindows) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = NewCamera(&device);
    PutInMode(*camera, *device, VideoMode::Normal);

    manager_->onHotkeyTriggered(Hotkey::Whiteboard);
    EXPECT_TRUE(camera->whiteBoardMode());
    manager_->onHotkeyTriggered(Hotkey::Whiteboard);
    EXPECT_FALSE(camera->whiteBoardMode()) << "toggled off in its own mode";
    manager_->onHotkeyTriggered(Hotkey::Overhead);
    EXPECT_TRUE(camera->overheadShotMode());
    {
        orlo_test::LogCapture log;
        // The dispatch table refuses this hotkey in whiteboard mode, so overhead mode is the
        // special case worth seeing on its own.
        manager_->onHotkeyTriggered(Hotkey::GimbalReset);
        EXPECT_TRUE(log.contains("reset ptz clicked")) << "works in overhead mode";
    }
    // Leaves overhead mode, so the zoom steps are tried in the plain situation.
    PutInMode(*camera, *device, VideoMode::Normal);
    const double zoom = camera->zoom();
    manager_->onHotkeyTriggered(Hotkey::ZoomIn);
    EXPECT_TRUE(ZoomReaches(*camera, zoom + 0.03));
    manager_->onHotkeyTriggered(Hotkey::ZoomOut);
    EXPECT_TRUE(ZoomReaches(*camera, zoom));

    // Without enough cameras the device rows select none, and still report.
    DataReporter::Instance()->ClearPostedReports();
    // Only one camera exists, so there is no third to select and the current camera becomes null.
    manager_->onHotkeyTriggered(Hotkey::Device3);
    EXPECT_EQ(CameraController::Instance()->camera(), nullptr);
    EXPECT_EQ(HotkeyReports(), (std::vector<std::pair<QString, QString>>{{"Ctrl + Alt + 3", "Device 3"}}));

    // Fixes the starting window, so the two switches have a known first and second result.
    CameraController::Instance()->ShowMainWindow();
    manager_->onHotkeyTriggered(Hotkey::UiModeSwitch);
    EXPECT_EQ(CameraController::Instance()->curUIMode(), CameraController::Toolbar);
    manager_->onHotkeyTriggered(Hotkey::UiModeSwitch);
    EXPECT_EQ(CameraController::Instance()->curUIMode(), CameraController::MainWindow);
}

// In the background without global hotkeys nothing acts, through any of the three paths.
TEST_F(HotkeyManagerTest, GateHoldsInAllThreeSlots) {
    auto camera = NewCamera();
    const double zoom = camera->zoom();
    // The spy watches the monitor's move signal, where a gimbal command ends up even if the
    // camera's visible state does not change.
    QSignalSpy moves(Webcam::CameraZentaTestPeer::Monitor(*camera).get(), &Webcam::CameraMonitor::toMovePanTilt);
    DataReporter::Instance()->ClearPostedReports();

    settings()->SetApplicationActive(false);
    manager_->onHotkeyTriggered(Hotkey::ZoomIn);
    manager_->onHotkeyPressAndHovered("Alt + +");
    manager_->onHotkeyReleased("Alt + Up");
    // Lets anything queued arrive first, or the unchanged zoom could merely mean that the step had
    // not come through yet.
    ProcessEvents();
    EXPECT_DOUBLE_EQ(camera->zoom(), zoom);
    EXPECT_TRUE(HotkeyReports().empty());

    // The application stays in the background, so it is this setting alone that opens the gate.
    settings()->setEnableGlobalHotkey(true);
    manager_->onHotkeyTriggered(Hotkey::ZoomIn);
    EXPECT_TRUE(ZoomReaches(*camera, zoom + 0.03));
    manager_->onHotkeyPressAndHovered("Alt + +");
    // One step from the trigger and one from the held key, 0.03 each.
    EXPECT_TRUE(ZoomReaches(*camera, zoom + 0.06));
    manager_->onHotkeyReleased("Alt + Up");
    // One report for three slot calls: holding and releasing a key do not report.
    EXPECT_EQ(HotkeyReports().size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !moves.isEmpty(); }));
    // Releasing the Up key sends a stop, a move with both speeds zero.
    EXPECT_EQ(moves.last(), (QVariantList{0.0, 0.0}));
}

TEST_F(HotkeyManagerTest, HeldZoomStepsOnEveryRepeatAndReleaseDoesNothing) {
    auto camera = NewCamera();
    const double zoom = camera->zoom();
    DataReporter::Instance()->ClearPostedReports();
    manager_->onHotkeyTriggered(Hotkey::ZoomIn);
    // Each step is awaited before the next one is sent. Two steps sent together could both start
    // from the same reported zoom and add up to one.
    ASSERT_TRUE(ZoomReaches(*camera, zoom + 0.03));
    manager_->onHotkeyPressAndHovered("Alt + +");
    ASSERT_TRUE(ZoomReaches(*camera, zoom + 0.06));
    manager_->onHotkeyPressAndHovered("Alt + +");
    ASSERT_TRUE(ZoomReaches(*camera, zoom + 0.09));
    manager_->onHotkeyReleased("Alt + +");
    EXPECT_EQ(HotkeyReports().size(), 1u) << "only the trigger reports";
    manager_->onHotkeyPressAndHovered("Alt + -");
    // From 0.09 above the start, one step down gives 0.06.
    ASSERT_TRUE(ZoomReaches(*camera, zoom + 0.06));
    // Held keys of other hotkeys do not zoom.
    manager_->onHotkeyPressAndHovered("Alt + T");
    manager_->onHotkeyPressAndHovered("Alt + -");
    // A single step below 0.06. Had the held T also zoomed, the value would not settle here.
    EXPECT_TRUE(ZoomReaches(*camera, zoom + 0.03));
}

// Releasing the arrow with Alt still down stops the gimbal; so does releasing Alt first,
// which reports "" and then the bare "Up".
TEST_F(HotkeyManagerTest, GimbalStopsOnItsKeyOrAModifierRelease) {
    auto camera = NewCamera();
    QSignalSpy moves(Webcam::CameraZentaTestPeer::Monitor(*camera).get(), &Webcam::CameraMonitor::toMovePanTilt);
    const QVariantList up{0.0, 0.4}, stop{0.0, 0.0};  // 0.5 is the slower speed band, 0.4
    // Compares the latest move rather than a number of moves, so repeated commands do not matter.
    const auto last_move_is = [&](const QVariantList& move) {
        return WaitUntil([&] { return !moves.isEmpty() && moves.last() == move; });
    };
    const struct {
        const char* name;
        std::vector<QString> releases;
    } cases[] = {
        {"arrow first", {"Alt + Up"}},
        {"Alt first", {"", "Up"}},
        {"Ctrl of a Ctrl + Alt key first", {"Ctrl + "}},
    };
    // For each order of release, the first text alone has to stop the gimbal; the others are then
    // sent as a keyboard would send them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager_->onHotkeyTriggered(Hotkey::GimbalUp);
        ASSERT_TRUE(last_move_is(up));
        manager_->onHotkeyReleased(c.releases.front());
        ASSERT_TRUE(last_move_is(stop));
        for (std::size_t i = 1; i < c.releases.size(); ++i) manager_->onHotkeyReleased(c.releases[i]);
    }

    // Another key's release leaves the movement running.
    manager_->onHotkeyTriggered(Hotkey::GimbalLeft);
    // The first value is the horizontal speed and the second the vertical one: left is {0.4, 0.0}
    // where up was {0.0, 0.4}.
    ASSERT_TRUE(last_move_is(QVariantList{0.4, 0.0}));
    manager_->onHotkeyReleased("Alt + T");
    manager_->onHotkeyReleased("Alt + Left");
    ASSERT_TRUE(last_move_is(stop));
}

// ---------------------------------------------------------------------------------------
// Key edits

TEST_F(HotkeyManagerTest, ValidityOfKeyTexts) {
    // A key is invalid when another hotkey holds it: "Alt + W" belongs to index 1, so index 3 may
    // not take it but index 1 may keep it. The same goes for "Ctrl + Alt + 1" with 17 and 20. The
    // lower-case "alt + w" passes for index 9, so the comparison is case-sensitive.
    const struct {
        int index;
        const char* key;
        bool valid;
    } cases[] = {
        {3, "Alt + W", false},  {1, "Alt + W", true},  {0, "Alt + Q", true}, {20, "Ctrl + Alt + 1", false},
        {17, "Ctrl + Alt + 1", true}, {5, "", true}, {9, "alt + w", true},
    };
    for (const auto& c : cases) EXPECT_EQ(manager_->hotkeyValid(c.index, c.key), c.valid) << c.index << c.key;

    // An empty key matches nothing: any number of keys can be cleared.
    manager_->updateHotKey(9, "");
    EXPECT_TRUE(manager_->hotkeyValid(10, ""));
    manager_->updateHotKey(10, "");
    EXPECT_EQ(settings()->GetHotKeyZoomIn(), "");
    EXPECT_EQ(settings()->GetHotKeyZoomOut(), "");
    EXPECT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    // Clearing a key drops its registration and makes no new one, so there is no grab entry.
    EXPECT_EQ(keyboard_->TakeJournal(), (std::vector<std::string>{"ungrab 9", "ungrab 10"}));
}

TEST_F(HotkeyManagerTest, UpdateStoresAndReregistersOneHotkey) {
    auto camera = NewCamera();
    manager_->updateHotKey(5, "Ctrl + Alt + Down");
    EXPECT_EQ(manager_->hotkeyGroup()[5]->key(), "Ctrl + Alt + Down");
    EXPECT_EQ(settings()->GetHotKeyGimbalDown(), "Ctrl + Alt + Down");
    EXPECT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    // The old registration goes before the new one is made, and no other hotkey is touched. The
    // first number of an entry is the hotkey id.
    EXPECT_EQ(keyboard_->TakeJournal(), (std::vector<std::string>{"ungrab 5", "grab 5 16387 40"}));

    // A cleared key no longer matches an empty release text.
    manager_->updateHotKey(4, "");
    DataReporter::Instance()->ClearPostedReports();
    manager_->onHotkeyTriggered(Hotkey::GimbalUp);
    // The trigger works by id, so a hotkey with a cleared key still acts when called directly and
    // reports an empty key text.
    EXPECT_EQ(HotkeyReports(), (std::vector<std::pair<QString, QString>>{{"", "Gimbal Up"}}));
}

TEST_F(HotkeyManagerTest, OutOfRangeUpdateChangesNothing) {
    // The ids run from 0 to 20, so these are the nearest values outside on either side.
    for (int index : {-1, 21}) {
        orlo_test::LogCapture log;
        manager_->updateHotKey(index, "Alt + Q");
        EXPECT_TRUE(log.contains("assert failed!")) << index;
    }
    // "Alt + Q" is held by no hotkey beforehand, so finding it anywhere would mean that the bad
    // index had reached a stored key.
    for (int id = 0; id < Hotkey::kCount; ++id) EXPECT_NE(settings()->GetHotKey(id), "Alt + Q");
    EXPECT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    // Nothing was dropped or registered anew either.
    EXPECT_TRUE(keyboard_->TakeJournal().empty());
}

TEST_F(HotkeyManagerTest, WorkingStateFollowsTheApplicationOnlyWithoutGlobalHotkeys) {
    settings()->SetApplicationActive(false);
    EXPECT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    // One entry for each of the 21 hotkeys.
    EXPECT_EQ(keyboard_->TakeJournal().size(), 21u) << "every hotkey dropped";
    settings()->SetApplicationActive(true);
    EXPECT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    // Coming back to the foreground registers them again from id 0 upwards.
    EXPECT_EQ(keyboard_->TakeJournal().front(), "grab 0 16385 84");

    settings()->setEnableGlobalHotkey(true);
    settings()->SetApplicationActive(false);
    settings()->SetApplicationActive(true);
    EXPECT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    // With global hotkeys on, neither the setting itself nor the trip to the background and back
    // touches a registration.
    EXPECT_TRUE(keyboard_->TakeJournal().empty());
}

TEST_F(HotkeyManagerTest, StoredKeysAndTheListReachQml) {
    // The old manager goes before the stored key changes, so the new text can reach the new
    // manager only through the settings it reads when it is made.
    manager_.reset();
    settings()->SetHotKey(Hotkey::Overhead, "Shift + Alt + O");
    manager_ = std::make_unique<HotkeyManager>();
    ASSERT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("manager", manager_.get());
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.14\nQtObject { property var keys: [manager.hotkeyGroup[2].key, "
                      "manager.hotkeyGroup[20].id, manager.hotkeyGroup.length] }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    // Index 20 holding id 20 shows that the list QML sees is in id order.
    EXPECT_EQ(object->property("keys").toList(), (QVariantList{"Shift + Alt + O", 20, 21}));

    // The QML object goes before the manager whose hotkeys it has read.
    object.reset();

    // Destroying the manager ends its monitor after the registrations are dropped.
    keyboard_->TakeJournal();
    manager_.reset();
    // Checked without a wait: the keyboard has to be closed by the time the manager's destructor
    // returns.
    EXPECT_TRUE(keyboard_->Closed());
    const auto journal = keyboard_->TakeJournal();
    ASSERT_FALSE(journal.empty());
    // The event stream is switched off before the first hotkey is dropped, and the last id closes
    // the journal.
    EXPECT_EQ(journal.front(), "stream off");
    EXPECT_EQ(journal.back(), "ungrab 20");
}

}  // namespace

// The monitor worker's lifetime against camera-list refreshes on another thread: a call on
// the model's thread keeps its worker alive while a refresh stops or replaces it, the worker
// is freed on the model's thread once the call let go, and refreshes never overlap.
#include "camera/camera_monitor.h"
#include "camera/camera_previewer.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "fast_camera_timing.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/sim/sim_standard_controls.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Webcam {

class CameraZentaTestPeer {
public:
    static CameraMonitor* Monitor(CameraZenta& camera) { return camera.Monitor().get(); }
    static void SetVideoMode(CameraZenta& camera, VideoMode mode) { camera.videoMode_ = static_cast<int>(mode); }
};

}  // namespace Webcam

namespace {

using orlo_test::LogCapture;
using sim::SimMatch;
using sim::SimOp;
using Webcam::CameraController;
using Webcam::CameraMonitor;
using Webcam::CameraPreviewer;
using Webcam::CameraZenta;
using Webcam::CameraZentaTestPeer;

constexpr std::uint32_t kTargetSelector = 21;
constexpr int kLeaveOverheadDelayMs = 500;
const char kOlderFirmware[] = "v0.2.20.4_build0";

class CameraMonitorOwnerTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        CameraController::Instance();
        timing_ = orlo_test::FastCameraTiming();
        timing_.videoModePollMs = 3'600'000;
        timing_.sleep = [this](int ms) {
            if (onSleep_ && QThread::currentThread() == gui_) onSleep_(ms);
        };
        Webcam::SetCameraTiming(timing_);
    }

    void TearDown() override {
        CameraPreviewer::Instance()->setState(CameraPreviewer::PreviewNull);
        camera_.reset();
        orlo_test::ProcessEvents();
        Webcam::DataReporter::Instance()->ClearPostedReports();
        Webcam::ResetCameraTiming();
        SimCameraTest::TearDown();
    }

    // An initialised camera whose worker runs.
    CameraZenta& StartCamera(const std::string& firmware = {}) {
        device_ = AddCamera();
        if (!firmware.empty())
            orlo_test::SetFirmware(*device_, firmware);
        camera_ = std::make_shared<CameraZenta>(device_->device_path());
        camera_->Init();
        EXPECT_NE(CameraZentaTestPeer::Monitor(*camera_), nullptr);
        return *camera_;
    }

    // Runs fn on a thread of its own, as the camera-list refresh does, and waits for it.
    static void OnRefreshThread(const std::function<void()>& fn) {
        std::thread refresh(fn);
        refresh.join();
    }

    QThread* const gui_ = QThread::currentThread();
    Webcam::CameraTiming timing_;
    std::function<void(int)> onSleep_;
    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<CameraZenta> camera_;
};

TEST_F(CameraMonitorOwnerTest, SelectRectKeepsItsWorkerWhileARefreshReplacesIt) {
    CameraZenta& camera = StartCamera();
    // Previewing, so the selection goes on to switch off the person poll on its worker.
    CameraPreviewer::Instance()->setState(CameraPreviewer::Previewing);
    QPointer<CameraMonitor> old = CameraZentaTestPeer::Monitor(camera);

    bool deletedDuringCall = true;
    device_->SetRequestObserver([&](const sim::SimRequest& request) {
        if (!SimMatch::Selector(kTargetSelector, SimOp::Set).Matches(request) || QThread::currentThread() != gui_)
            return;
        // A refresh initialises the camera again while the target is on its way.
        OnRefreshThread([&] { camera.Init(); });
        deletedDuringCall = old.isNull();
    });
    camera.selectRect(0.5f, 0.5f);
    device_->SetRequestObserver({});

    EXPECT_FALSE(deletedDuringCall) << "the refresh freed the worker under the selection";
    // No event ran since: the selection let go of the worker here, on the model's thread.
    EXPECT_TRUE(old.isNull());
    CameraMonitor* current = CameraZentaTestPeer::Monitor(camera);
    EXPECT_NE(current, nullptr);
    EXPECT_FALSE(current->stopped()) << "the refresh started a new worker";
}

TEST_F(CameraMonitorOwnerTest, OlderFirmwareRecallKeepsItsWorkerAcrossItsWaitForTheCamera) {
    CameraZenta& camera = StartCamera(kOlderFirmware);
    Webcam::PtzInfo preset;
    preset.valid = true;
    preset.visible = true;
    preset.video_mode = static_cast<int>(VideoMode::Normal);
    preset.pan = 1;
    preset.tilt = 2;
    camera.ptzPosition()->SetPosition(0, preset);
    // Leaving overhead for a normal preset waits for the camera before moving the gimbal.
    CameraZentaTestPeer::SetVideoMode(camera, VideoMode::Overhead);
    QPointer<CameraMonitor> old = CameraZentaTestPeer::Monitor(camera);

    bool waited = false;
    bool deletedDuringCall = true;
    onSleep_ = [&](int ms) {
        if (ms != kLeaveOverheadDelayMs) return;
        waited = true;
        // The refresh's stop ends the worker's thread while the recall waits.
        OnRefreshThread([&] { camera.StopMonitor(false); });
        deletedDuringCall = old.isNull();
    };
    LogCapture log;
    camera.usePTZ(0);
    onSleep_ = nullptr;

    ASSERT_TRUE(waited);
    EXPECT_FALSE(deletedDuringCall) << "the stop freed the worker under the recall";
    EXPECT_TRUE(log.contains("end usePTZ, index: 0"));
    EXPECT_TRUE(old.isNull()) << "freed as the recall let go of it, on the model's thread";
    EXPECT_EQ(CameraZentaTestPeer::Monitor(camera), nullptr);
}

TEST_F(CameraMonitorOwnerTest, StartMonitorEndsTheWorkerItReplaces) {
    CameraZenta& camera = StartCamera();
    QPointer<CameraMonitor> first = CameraZentaTestPeer::Monitor(camera);
    camera.StartMonitor();
    EXPECT_TRUE(first.isNull()) << "the first worker was left running";
    CameraMonitor* second = CameraZentaTestPeer::Monitor(camera);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->stopped());
}

// Two refreshes that find the same new camera: the second waits for the first and then
// initialises it again, so exactly one worker runs afterwards.
TEST_F(CameraMonitorOwnerTest, OverlappingInitsRunOneAfterTheOther) {
    device_ = AddCamera();
    camera_ = std::make_shared<CameraZenta>(device_->device_path());

    struct {
        std::mutex mutex;
        std::condition_variable changed;
        int inside = 0;  // refreshes between their first request and the end of their Init
        int most = 0;
        bool held = false;
    } overlap;
    static thread_local bool refreshing = false;
    static thread_local bool counted = false;
    device_->SetRequestObserver([&](const sim::SimRequest&) {
        if (!refreshing || counted) return;
        std::unique_lock<std::mutex> lock(overlap.mutex);
        counted = true;
        overlap.most = std::max(overlap.most, ++overlap.inside);
        overlap.changed.notify_all();
        // The first refresh holds still for a moment, giving the other every chance to overlap.
        if (!std::exchange(overlap.held, true))
            overlap.changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return overlap.inside > 1; });
    });
    auto refresh = [&] {
        refreshing = true;
        counted = false;
        camera_->Init();
        std::lock_guard<std::mutex> lock(overlap.mutex);
        if (counted) --overlap.inside;
    };

    LogCapture log;
    std::thread first(refresh);
    std::thread second(refresh);
    first.join();
    second.join();
    device_->SetRequestObserver({});
    orlo_test::ProcessEvents();

    EXPECT_EQ(overlap.most, 1) << "two initialisations of one camera ran at once";
    const QString text = log.text();
    EXPECT_EQ(text.count("start camera monitor") - text.count("~~~~~~~~~~~~~~~~~~~~~~~CameraMonitor"), 1)
        << "one worker runs; a replaced one is stopped and freed";
    EXPECT_TRUE(camera_->inited());
}

}  // namespace

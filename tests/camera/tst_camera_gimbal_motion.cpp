// The camera model over the simulated camera's motion model: what the user sets
// stays set through the monitor's polls, motion moves the gimbal by the speed
// table, and a preset brings the gimbal back.
#include "camera/camera_previewer.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "fast_camera_timing.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_scene_view.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "uvc_camera.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono_literals;
using orlo_test::WaitUntil;
using sim::SimMatch;
using sim::SimOp;
using Webcam::CameraController;
using Webcam::CameraZenta;

constexpr std::uint32_t kVideoModeSelector = 2, kSpeedSelector = 22;
constexpr int kPollMs = 20;

class CameraGimbalMotionTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        CameraController::Instance();
        auto timing = orlo_test::FastCameraTiming();
        timing.videoModePollMs = kPollMs;
        Webcam::SetCameraTiming(timing);
        device_ = AddCamera();
        camera_ = std::make_shared<CameraZenta>(device_->device_path());
        camera_->Init();
        ASSERT_TRUE(WaitUntil([&] { return VideoModeReads() >= 1; })) << "the monitor polls the video mode";
        CameraController::Instance()->setCamera(camera_);
    }

    void TearDown() override {
        Webcam::CameraPreviewer::Instance()->setState(Webcam::CameraPreviewer::PreviewNull);
        CameraController::Instance()->setCamera(nullptr);
        camera_.reset();
        QCoreApplication::processEvents();
        Webcam::DataReporter::Instance()->ClearPostedReports();
        Webcam::ResetCameraTiming();
        SimCameraTest::TearDown();
    }

    std::size_t VideoModeReads() const {
        return device_->Requests(SimMatch::Selector(kVideoModeSelector, SimOp::Get)).size();
    }
    std::size_t SpeedWrites() const { return device_->Requests(SimMatch::Selector(kSpeedSelector, SimOp::Set)).size(); }

    // Waits until the monitor has polled the camera count more times.
    bool Polls(std::size_t count) {
        const std::size_t until = VideoModeReads() + count;
        return WaitUntil([&] { return VideoModeReads() >= until; });
    }

    // Where the gimbal points, as the camera answers a position read (arc seconds).
    std::pair<int, int> Position() {
        uvc::UVCCameraExtendController extension(EntryFor(*device_));
        int pan = 0, tilt = 0;
        EXPECT_TRUE(extension.GetPanTiltPosition(&pan, &tilt));
        return {pan, tilt};
    }

    // Moves at the given pad value for the given simulated time, then stops.
    void Move(double pan, double tilt, std::chrono::milliseconds duration) {
        const std::size_t before = SpeedWrites();
        camera_->movePanTilt(pan, tilt);
        ASSERT_TRUE(WaitUntil([&] { return SpeedWrites() > before; })) << "the motion reaches the gimbal";
        clock().Advance(duration);
        const std::size_t moving = SpeedWrites();
        camera_->movePanTilt(0, 0);
        ASSERT_TRUE(WaitUntil([&] { return SpeedWrites() > moving; })) << "the stop reaches the gimbal";
    }

    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<CameraZenta> camera_;
};

TEST_F(CameraGimbalMotionTest, ZoomStaysWhereItWasPutThroughThePolls) {
    camera_->setZoom(0.2);  // 160 in the camera's 100..400
    ASSERT_TRUE(Polls(3));
    EXPECT_DOUBLE_EQ(camera_->zoom(), 0.2);
    const auto reply = device_->Requests(SimMatch::Selector(kVideoModeSelector, SimOp::Get)).back().data;
    ASSERT_GE(reply.size(), 52u);
    EXPECT_EQ(reply[50] | (reply[51] << 8), 160) << "the video-mode reply carries the zoom that was set";
}

TEST_F(CameraGimbalMotionTest, PanRightMovesByTheSpeedTableAndAPresetBringsItBack) {
    // Right on the pad is -0.5 (the camera's pan grows to the left), speed 4 on the gimbal.
    Move(-0.5, 0, 2s);
    const auto [pan, tilt] = Position();
    const double expected = -sim::SimDegreesPerSecond(4) * 2 * sim::kSimArcSecondsPerDegree;
    const double one_poll = sim::SimDegreesPerSecond(4) * sim::kSimArcSecondsPerDegree;  // a 1000 ms poll
    EXPECT_NEAR(pan, expected, one_poll);
    EXPECT_EQ(tilt, 0);

    camera_->savePTZ(0);
    ASSERT_TRUE(camera_->ptzPosition()->At(0).valid);
    Move(0.9, 0.9, 1500ms);
    EXPECT_GT(std::abs(Position().first - pan), 3600 * 20) << "the gimbal moved away";

    camera_->usePTZ(0);
    clock().Advance(5s);  // the gimbal's travel back
    const auto [back_pan, back_tilt] = Position();
    // The preset keeps tenths of a degree.
    EXPECT_NEAR(back_pan, pan, 360);
    EXPECT_NEAR(back_tilt, tilt, 360);
}

TEST_F(CameraGimbalMotionTest, GesturesChangeWhatTheModelShows) {
    ASSERT_TRUE(sim::SimShowGesture(*device_, sim::SimGesture::L));
    ASSERT_TRUE(WaitUntil([&] { return camera_->zoom() > 0.3; })) << "the poll brings the camera's own zoom";
    EXPECT_NEAR(camera_->zoom(), 1.0 / 3, 1e-9);  // 200 in 100..400

    ASSERT_TRUE(sim::SimShowGesture(*device_, sim::SimGesture::Palm));
    ASSERT_TRUE(WaitUntil([&] { return camera_->videoMode() == 1; })) << "palm starts tracking";
    ASSERT_TRUE(sim::SimShowGesture(*device_, sim::SimGesture::Palm));
    ASSERT_TRUE(WaitUntil([&] { return camera_->videoMode() == 0; })) << "and ends it";

    // A gesture switched off does nothing.
    device_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.gestures &= ~(1u << 3); });
    EXPECT_FALSE(sim::SimShowGesture(*device_, sim::SimGesture::V));
}

TEST_F(CameraGimbalMotionTest, TrackingKeepsTheWalkingFigureInTheMiddle) {
    device_->WithFamily<sim::SimFigures>([](sim::SimFigures& scene) {
        sim::SimFigure walker;
        walker.start_pan = 0;
        walker.speed = 6;  // to the right, 30 degrees in the five seconds
        walker.min_pan = -60;
        walker.max_pan = 80;
        scene.figures = {walker};
    });
    device_->UpdateState([](sim::SimCameraState& state) { state.status.streaming = true; });
    Webcam::CameraPreviewer::Instance()->setState(Webcam::CameraPreviewer::Previewing);

    // The model finds the one person, hands its centre to the camera and asks it to track.
    camera_->autoTrackClicked(CameraZenta::App);
    sim::SimAiState ai;
    ASSERT_TRUE(WaitUntil([&] {
        device_->WithFamily<sim::SimAiState>([&](sim::SimAiState& state) { ai = state; });
        return ai.video_mode == 1 && ai.tracked_figure == 0;
    })) << "mode " << int(ai.video_mode) << ", figure " << ai.tracked_figure;

    uvc::UVCCameraExtendController extension(EntryFor(*device_));
    for (int step = 1; step <= 50; ++step) {
        clock().Advance(100ms);
        std::vector<UVCRect> persons;
        ASSERT_TRUE(extension.GetTrackObjList(&persons));
        ASSERT_EQ(persons.size(), 1u) << "at " << step * 100 << " ms";
        const float centre = persons[0].x + persons[0].w / 2;
        EXPECT_GT(centre, 1.0f / 3) << "at " << step * 100 << " ms";
        EXPECT_LT(centre, 2.0f / 3) << "at " << step * 100 << " ms";
    }
    EXPECT_LT(Position().first, -25 * 3600) << "the gimbal turned right with the figure";
}

}  // namespace

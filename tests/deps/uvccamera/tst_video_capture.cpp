// The frame grabber against the simulated camera's generated stream.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>

#include "port/sim/sim_media.h"
#include "extension_command_fixture.h"
#include "win/device/video_capture.h"

namespace {

using namespace std::chrono_literals;

// Collects what a frame callback received.
struct Frames {
    std::mutex mutex;
    std::vector<double> times;
    std::vector<std::size_t> sizes;
    std::vector<std::uint8_t> first_bytes;

    FrameCallback Callback() {
        return [this](const FrameSample& sample) {
            std::lock_guard<std::mutex> lock(mutex);
            times.push_back(sample.sample_time);
            sizes.push_back(sample.size);
            first_bytes.push_back(sample.size ? sample.data[0] : 0);
        };
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return times.size();
    }
};

class FrameGrabberTest : public orlo_test::ExtensionCommandTest {
protected:
    bool Streaming() {
        DeviceStatus status;
        EXPECT_TRUE(controller_->GetDeviceStatus(&status));
        return status.flag2;
    }
    // Selector 28: what the camera streams now.
    std::tuple<int, int, int> Resolution() {
        int width = 0, height = 0;
        std::int16_t fps = 0;
        EXPECT_TRUE(controller_->GetCameraResolution(&width, &height, &fps));
        return {width, height, fps};
    }
};

TEST_F(FrameGrabberTest, DeliversRawFramesPacedByTheFrameRate) {
    Frames frames;
    ASSERT_TRUE(controller_->StartFrameCapture(frames.Callback()));
    EXPECT_TRUE(Streaming());
    clock().Advance(100ms);
    ASSERT_EQ(frames.count(), 3u);  // 30 per second, the third due at 99.99 ms
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames.sizes[i], 1920u * 1080u * 3u / 2u);  // NV12
        EXPECT_DOUBLE_EQ(frames.times[i], i * 0.0333333);
    }
    EXPECT_EQ(frames.first_bytes[1], 4);  // the picture moves between frames
    EXPECT_EQ(Resolution(), std::make_tuple(1920, 1080, 30));
    EXPECT_TRUE(controller_->StopFrameCapture());
}

TEST_F(FrameGrabberTest, AStoppedGrabberDeliversNothingMore) {
    Frames frames;
    ASSERT_TRUE(controller_->StartFrameCapture(frames.Callback()));
    clock().Advance(50ms);
    ASSERT_EQ(frames.count(), 1u);
    EXPECT_TRUE(controller_->StopFrameCapture());
    EXPECT_FALSE(Streaming());
    clock().Advance(1s);
    EXPECT_EQ(frames.count(), 1u);
    EXPECT_TRUE(controller_->StopFrameCapture());  // the graph is still there to stop

    // Nor after the controller is gone while streaming.
    ASSERT_TRUE(controller_->StartFrameCapture(frames.Callback()));
    controller_.reset();
    clock().Advance(1s);
    EXPECT_EQ(frames.count(), 1u);
}

TEST_F(FrameGrabberTest, ASecondStartReplacesTheCallback) {
    Frames first, second;
    ASSERT_TRUE(controller_->StartFrameCapture(first.Callback()));
    clock().Advance(100ms);
    ASSERT_TRUE(controller_->StartFrameCapture(second.Callback()));
    clock().Advance(100ms);
    EXPECT_EQ(first.count(), 3u);
    EXPECT_EQ(second.count(), 3u);
    EXPECT_DOUBLE_EQ(second.times[0], 0);  // a new stream
}

TEST_F(FrameGrabberTest, StartAndStopFailures) {
    // Stop before any start.
    EXPECT_FALSE(controller_->StopFrameCapture());

    // The friendly name matches, the display name does not: nothing is bound.
    CaptureDeviceInfo entry = EntryFor(*camera_);
    entry.display_name += "x";
    uvc::UVCCameraExtendController other(entry);
    Frames frames;
    EXPECT_FALSE(other.StartFrameCapture(frames.Callback()));
    clock().Advance(1s);
    EXPECT_EQ(frames.count(), 0u);

    // The device leaves while streaming: its stream ends; stopping still works.
    ASSERT_TRUE(controller_->StartFrameCapture(frames.Callback()));
    clock().Advance(40ms);
    camera_->Unplug();
    clock().Advance(1s);
    EXPECT_EQ(frames.count(), 1u);
    EXPECT_TRUE(controller_->StopFrameCapture());
    EXPECT_FALSE(controller_->StartFrameCapture(frames.Callback()));
}

TEST_F(FrameGrabberTest, CompressedFormatsArriveAsTheyAre) {
    camera_->WithFamily<sim::SimMediaState>([](sim::SimMediaState& media) { media.stream_capability = 2; });
    Frames frames;
    ASSERT_TRUE(controller_->StartFrameCapture(frames.Callback()));
    clock().Advance(20ms);  // MJPG 1920x1080 at 60
    ASSERT_EQ(frames.count(), 1u);
    EXPECT_EQ(frames.first_bytes[0], 0xFF);
    EXPECT_LT(frames.sizes[0], 100u);
    EXPECT_EQ(Resolution(), std::make_tuple(1920, 1080, 60));
}

// On real time the frames arrive on the clock's thread while the test stops.
TEST_F(FrameGrabberTest, StopWaitsForACallbackInProgress) {
    registry().Reset(sim::SimClock::Mode::RealTime);
    auto camera = AddCamera();
    uvc::UVCCameraExtendController controller(EntryFor(*camera));
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    ASSERT_TRUE(controller.StartFrameCapture([&](const FrameSample&) {
        inside = true;
        std::this_thread::sleep_for(20ms);
        ++calls;
        inside = false;
    }));
    while (calls == 0) std::this_thread::sleep_for(1ms);
    while (!inside) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(controller.StopFrameCapture());
    EXPECT_FALSE(inside);
    const int stopped_at = calls;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(calls, stopped_at);
}

}  // namespace

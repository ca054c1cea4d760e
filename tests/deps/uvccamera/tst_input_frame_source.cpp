// The real backend's frame grabber stream, which reads a video input through
// FFmpeg, fed here by a simulated camera's MJPEG stream.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "port/linux/input_frame_source.h"
#include "sim_camera_fixture.h"

namespace {

using namespace std::chrono_literals;

struct Samples {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<double> times;
    std::vector<std::vector<std::uint8_t>> heads;

    port::SampleSink Sink() {
        return [this](const port::MediaSample& sample) {
            std::lock_guard<std::mutex> lock(mutex);
            times.push_back(sample.sample_time);
            heads.emplace_back(sample.data, sample.data + std::min<std::size_t>(sample.size, 2));
            arrived.notify_all();
        };
    }
    std::size_t WaitFor(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait_for(lock, 5s, [&] { return times.size() >= n; });
        return times.size();
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return times.size();
    }
};

class InputFrameSourceTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        camera_ = AddCamera();
        source_ = std::make_unique<port::InputFrameSource>([this](port::VideoInput* input) {
            ++opened_;
            return port::GetVideoInput(camera_->device_path(), {160, 120, 30}, input);
        });
    }

    std::shared_ptr<sim::SimCamera> camera_;
    std::unique_ptr<port::InputFrameSource> source_;
    int opened_ = 0;
};

TEST_F(InputFrameSourceTest, DeliversTheStreamUntilStopped) {
    Samples samples;
    ASSERT_EQ(source_->Run(samples.Sink()), S_OK);
    ASSERT_GE(samples.WaitFor(3), 3u);
    ASSERT_EQ(source_->Stop(), S_OK);
    const std::size_t delivered = samples.count();
    {
        std::lock_guard<std::mutex> lock(samples.mutex);
        EXPECT_EQ(samples.heads[0], (std::vector<std::uint8_t>{0xFF, 0xD8}));  // whole JPEGs, unconverted
        EXPECT_DOUBLE_EQ(samples.times[0], 0.0);
        // Capture times on the stream's 30 fps slots, rising; a writer starved by a busy
        // machine skips slots, as a camera drops the pictures nobody took.
        for (std::size_t i = 1; i < 3; ++i) {
            const double slots = samples.times[i] * 30;
            EXPECT_NEAR(slots, std::round(slots), 1e-6) << i;
            EXPECT_GT(samples.times[i], samples.times[i - 1]) << i;
        }
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(samples.count(), delivered);  // nothing after Stop returned
    EXPECT_EQ(source_->Stop(), S_OK);

    // The stream was handed back, so it starts again.
    Samples again;
    ASSERT_EQ(source_->Run(again.Sink()), S_OK);
    EXPECT_GE(again.WaitFor(1), 1u);
    EXPECT_EQ(opened_, 2);
    source_->Stop();  // before the samples go
}

TEST_F(InputFrameSourceTest, ABusyOrVanishedCameraStartsNothing) {
    camera_->UpdateState([](sim::SimCameraState& state) { state.status.streaming = true; });  // another program
    Samples samples;
    EXPECT_EQ(source_->Run(samples.Sink()), HRESULT_FROM_WIN32(ERROR_BUSY));
    camera_->UpdateState([](sim::SimCameraState& state) { state.status.streaming = false; });

    ASSERT_EQ(source_->Run(samples.Sink()), S_OK);
    ASSERT_GE(samples.WaitFor(1), 1u);
    camera_->Unplug();
    std::this_thread::sleep_for(200ms);
    const std::size_t delivered = samples.count();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(samples.count(), delivered);
    EXPECT_EQ(source_->Stop(), S_OK);
    EXPECT_EQ(source_->Run(samples.Sink()), HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(source_->Run(nullptr), E_POINTER);
    source_->Stop();
}

}  // namespace

// A simple-class device that stops answering, or answers without ever getting
// anywhere: every operation ends in a failure within its time limit (virtual
// time), never in a hang.
#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <future>
#include <optional>

#include "log_capture.h"
#include "simple_class_fixture.h"

namespace {

using namespace std::chrono_literals;
using sim::SimChannel;
using sim::SimOp;

class WedgedDeviceTest : public orlo_test::SimpleClassTest {
protected:
    void Wedge() {
        Device([](sim::SimSimpleClassDevice& device) { device.control_wedged = true; });
    }

    // Runs a speed test to its end; the final rate, or nothing when no end came.
    std::optional<std::int32_t> SpeedTestResult(int seconds) {
        std::promise<std::int32_t> final_rate;
        auto done = final_rate.get_future();
        if (!controller_->StartUSBSpeedTest(seconds, [&final_rate](std::int32_t rate, bool finished) {
                if (finished) final_rate.set_value(rate);
            }))
            return std::nullopt;
        if (done.wait_for(20s) != std::future_status::ready) return std::nullopt;
        return done.get();
    }
};

TEST_F(WedgedDeviceTest, UnansweredVendorRequestsEndPhotoSpeedTestAndUploadInFailure) {
    orlo_test::LogCapture log;
    controller_->EnableSimpleClass(true);
    Wedge();
    auto start = clock().Now();
    EXPECT_TRUE(controller_->TakePhoto(Path("p.jpg"), "").jpg_path.empty());
    EXPECT_LE(clock().Now() - start, 2s + 5s);  // the session's opening wait, one request
    EXPECT_TRUE(log.contains("failed to take photo err:LIBUSB_ERROR_TIMEOUT")) << log.text().toStdString();

    start = clock().Now();
    EXPECT_FALSE(controller_->StartUSBSpeedTest(2, nullptr));
    EXPECT_LE(clock().Now() - start, 5s);
    EXPECT_TRUE(Usb(SimChannel::UsbBulk).empty());
    controller_->EnableSimpleClass(false);

    // The upload: the camera switches and opens, then its request goes unanswered.
    const std::string image = WriteImage("firmware.bin", 1024);
    std::vector<FirmwareUpgradeStatus> reports;
    EXPECT_FALSE(controller_->FirmwareUpgrade(
        image, [&reports](std::int32_t, FirmwareUpgradeStatus status) { reports.push_back(status); }));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), FirmwareUpgradeStatus::UpgradeFailed);
    EXPECT_TRUE(log.contains("set upload status failed, error:LIBUSB_ERROR_TIMEOUT")) << log.text().toStdString();
}

// Answers that never get anywhere: a photo that is never taken, a file whose
// size is never announced, reads that keep delivering nothing.
TEST_F(WedgedDeviceTest, PollsAndEmptyReadsAreBounded) {
    orlo_test::LogCapture log;
    controller_->EnableSimpleClass(true);
    Device([](sim::SimSimpleClassDevice& device) { device.photo_capture_after = INT_MAX; });
    auto start = clock().Now();
    EXPECT_TRUE(controller_->TakePhoto(Path("p.jpg"), "").jpg_path.empty());
    EXPECT_LE(clock().Now() - start, 2s + 31s);
    EXPECT_TRUE(log.contains("the camera did not get there after 300 polls")) << log.text().toStdString();

    Device([](sim::SimSimpleClassDevice& device) {
        device.session = {};
        device.photo_capture_after = 1;
        device.download_ready_after = INT_MAX;
    });
    start = clock().Now();
    EXPECT_EQ(controller_->DownLoadLogFile(Path("")), 0);  // each file fails on its own
    EXPECT_LE(clock().Now() - start, 3 * 31s);
    EXPECT_EQ(log.text().count("camera announced no file size after 100 polls"), 3);

    Device([](sim::SimSimpleClassDevice& device) {
        device.session = {};
        device.download_ready_after = 1;
        device.empty_reads = true;
    });
    EXPECT_TRUE(controller_->TakePhoto(Path("p.jpg"), "").jpg_path.empty());
    EXPECT_TRUE(log.contains("camera sends no data, 0 of ")) << log.text().toStdString();
}

// A status read that reports success with part of its block is a failure: the
// rest of the block would be what the host sent, taken for the camera's answer.
TEST_F(WedgedDeviceTest, ShortStatusAnswerIsAFailure) {
    orlo_test::LogCapture log;
    controller_->EnableSimpleClass(true);
    Device([](sim::SimSimpleClassDevice& device) { device.status_bytes = 4; });
    EXPECT_TRUE(controller_->TakePhoto(Path("p.jpg"), "").jpg_path.empty());
    EXPECT_TRUE(log.contains("failed to take photo err:LIBUSB_ERROR_IO")) << log.text().toStdString();
    Device([](sim::SimSimpleClassDevice& device) { device.session = {}; });
    EXPECT_EQ(controller_->DownLoadLogFile(Path("")), 0);
    EXPECT_EQ(log.text().count("get download status failed, error:LIBUSB_ERROR_IO"), 3);
}

TEST_F(WedgedDeviceTest, SpeedTestStreamWithoutDataEnds) {
    orlo_test::LogCapture log;
    Device([](sim::SimSimpleClassDevice& device) { device.empty_reads = true; });
    EXPECT_EQ(SpeedTestResult(60), std::optional<std::int32_t>(0));
    EXPECT_TRUE(log.contains("ERROR: the camera sends no data")) << log.text().toStdString();
}

// A callback that destroys the controller mid-test: the controller ends the
// session itself and the worker touches nothing of it afterwards.
TEST_F(WedgedDeviceTest, ControllerDestroyedFromItsOwnCallbackEndsTheSession) {
    std::promise<void> destroyed;
    int calls = 0;
    ASSERT_TRUE(controller_->StartUSBSpeedTest(10000, [&](std::int32_t, bool finished) {
        ++calls;
        if (calls == 2 && !finished) {
            controller_.reset();
            destroyed.set_value();
        }
    }));
    ASSERT_EQ(destroyed.get_future().wait_for(20s), std::future_status::ready);
    std::this_thread::sleep_for(20ms);  // the worker returns from the callback meanwhile
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(usb().OpenHandles(), 0);
    EXPECT_EQ(usb().LiveContexts(), 0);
    const auto stops = Usb(SimChannel::UsbControl, SimOp::Set, 1);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[1].data, std::vector<std::uint8_t>{0});
    EXPECT_EQ(Usb(SimChannel::UsbControl, SimOp::Set, 2).size(), 1u);
}

}  // namespace

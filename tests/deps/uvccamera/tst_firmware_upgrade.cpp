// The firmware upload end to end against the simulated camera: the switch to
// the simple class, the open attempts, the upload block and pieces, the
// camera's own image check and the search for the restarted camera.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>

#include "log_capture.h"
#include "port/bytes.h"
#include "simple_class_fixture.h"

namespace {

using namespace std::chrono_literals;
using orlo_test::SimpleClassTest;
using sim::SimChannel;
using sim::SimOp;
using Status = FirmwareUpgradeStatus;

// One call of the progress callback. The equality lets a test compare a complete sequence of
// reports at once, which also catches extra, missing or swapped ones.
struct Report {
    std::int32_t progress;
    Status status;
    bool operator==(const Report& other) const { return progress == other.progress && status == other.status; }
};

// googletest finds this operator when a comparison fails and prints the pairs in readable form
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Report& report) {
    return os << "(" << report.progress << ", " << static_cast<int>(report.status) << ")";
}

// Builds an expected sequence from its start, a number of repeated (100, Reconnecting) reports and
// the final one. The start usually ends with a Reconnecting of its own, so a count of 2 stands for
// three such reports in a row.
std::vector<Report> Reports(std::initializer_list<Report> head, int reconnecting, Report last) {
    std::vector<Report> reports(head);
    reports.insert(reports.end(), reconnecting, {100, Status::Reconnecting});
    reports.push_back(last);
    return reports;
}

class FirmwareUpgradeTest : public SimpleClassTest {
protected:
    // A re-enumerated camera needs a new controller, as the program makes one.
    void Reconnect() { controller_ = std::make_unique<uvc::UVCCameraExtendController>(EntryFor(*camera_)); }

    // Runs the upload, recording every report with its virtual time.
    bool Upgrade(const std::string& image, std::function<void(const Report&)> during = nullptr) {
        // The callback runs inside FirmwareUpgrade on the virtual clock, so all reports are there
        // when the call returns, and "during" can change the camera or the USB side in the middle
        // of an upload.
        return controller_->FirmwareUpgrade(image, [this, during](std::int32_t progress, Status status) {
            reports_.push_back({progress, status});
            times_.push_back(clock().Now());
            // The argument refers to an element of reports_, so "during" must not add to that
            // vector. A nested upload has to record its reports elsewhere.
            if (during) during(reports_.back());
        });
    }

    // Gives the first report with this status, or the number of reports when there is none, so an
    // absent status fails a comparison with a real index.
    std::size_t IndexOf(Status status) const {
        for (std::size_t i = 0; i < reports_.size(); ++i) {
            if (reports_[i].status == status) return i;
        }
        return reports_.size();
    }

    // reports_ and times_ grow together, one entry per callback, and Upgrade clears neither. Tests
    // that run several uploads empty reports_ alone, so after the first upload times_ must be read
    // from its end.
    std::vector<Report> reports_;
    std::vector<port::Clock::Duration> times_;
};

TEST_F(FirmwareUpgradeTest, GoodUploadReportsEveryStepAndFindsTheCameraWithItsNewVersion) {
    auto other = AddCamera();  // another uuid, listed before and after: never taken for ours
    // The size is two pieces of 524288 bytes and one byte more. This forces a third piece that is
    // nearly all padding, and the progress in whole percent is 33, 66 and 100.
    const std::string image = WriteImage("firmware.bin", 1048577);
    orlo_test::LogCapture log;

    ASSERT_TRUE(Upgrade(image));

    // The camera restarts 12 s after the return command: passes at 5 s and 10 s miss it.
    EXPECT_EQ(reports_, Reports({{0, Status::Prepare},
                                 {0, Status::Uploading},
                                 {33, Status::Uploading},
                                 {66, Status::Uploading},
                                 {100, Status::Uploading},
                                 {100, Status::Upgrading},
                                 {100, Status::Reconnecting}},
                                2, {100, Status::UpgradeSuccess}));
    EXPECT_EQ(camera_->State().info.firmware_version, "v1.3.1.5_build15");
    EXPECT_EQ(other->State().info.firmware_version, "v1.3.1.5_build14");
    EXPECT_EQ(ListDevices().size(), 2u);
    Device([&](sim::SimSimpleClassDevice& device) {
        // The camera received three full pieces but accepted exactly the bytes of the file: the
        // size in the upload block tells it where the padding begins.
        EXPECT_EQ(device.accepted_image, ReadFile(image));
        EXPECT_EQ(device.upload_pieces, 3);
        EXPECT_EQ(device.return_commands, 1);
    });

    // The upload block: size, state 1 and the fixed camera path, on interface 0.
    const auto commands = Usb(SimChannel::UsbControl, SimOp::Set, 4);
    ASSERT_EQ(commands.size(), 1u);
    // The eight setup bytes of a USB control transfer: 0x41 is a vendor request to an interface,
    // host to device, followed by request 1, value 4, index 0 for the interface and the length
    // 137, each 16-bit field low byte first.
    const std::vector<std::uint8_t> setup = {0x41, 0x01, 0x04, 0x00, 0x00, 0x00, 137, 0x00};
    EXPECT_EQ(commands[0].property, setup);
    // The size fills the first four bytes, low byte first: 1048577 is 0x00100001 and gives 01 00
    // 10 00. The state is at byte 8, the path starts at 9, and the rest of the 137 bytes stays
    // zero.
    std::vector<std::uint8_t> block(137, 0);
    port::PutLe32(block.data(), 1048577);
    block[8] = 1;
    const std::string camera_path = "a:\\ZentavixWebCamFW.bin";
    std::copy(camera_path.begin(), camera_path.end(), block.begin() + 9);
    EXPECT_EQ(commands[0].data, block);
    // Whole padded pieces on 0x01, a second after the block; the state read a second after the last.
    const auto pieces = Usb(SimChannel::UsbBulk, SimOp::Set, 0x01);
    ASSERT_EQ(pieces.size(), 3u);
    for (const auto& piece : pieces) EXPECT_EQ(piece.length, 524288u);
    EXPECT_EQ(pieces[0].time - commands[0].time, 1s);
    const auto state = Usb(SimChannel::UsbControl, SimOp::Get, 4);
    ASSERT_EQ(state.size(), 1u);
    // The answer has the state at the same byte 8 where the upload block had 1. It is read once,
    // after the last piece.
    EXPECT_EQ(state[0].data[8], 2);
    EXPECT_GE(state[0].time - pieces[2].time, 1s);

    // One open attempt 5 s after the switch; everything closed again.
    EXPECT_EQ(usb().OpenAttempts().size(), 1u);
    EXPECT_EQ(usb().OpenAttempts()[0], 5s);
    EXPECT_EQ(usb().OpenHandles(), 0);
    EXPECT_EQ(usb().LiveContexts(), 0);
    EXPECT_TRUE(log.contains("being fireware upgrade! file_path: " + QString::fromStdString(image)));
    EXPECT_TRUE(log.contains("switch to simple class mode successfully"));
    EXPECT_TRUE(log.contains("Switch to UVC mode is ok"));
}

TEST_F(FirmwareUpgradeTest, PiecesAndProgressFollowTheImageSize) {
    // The sizes sit around the piece boundary. An exact multiple must not cause an extra empty
    // piece, one byte more costs a whole piece with 3 * 524288 - 1048577 = 524287 bytes of
    // padding, and a small file still takes one full piece.
    struct Case {
        std::size_t size;
        std::vector<std::int32_t> progress;
        std::size_t zero_tail;
    } cases[] = {
        {1048576, {50, 100}, 0},
        {1048577, {33, 66, 100}, 524287},
        {1000, {100}, 523288},
    };
    for (const auto& c : cases) {
        reports_.clear();
        camera_->ClearJournal();
        // The previous round ended with the camera restarted, so the controller made for the old
        // connection cannot be used for the next upload.
        Reconnect();
        const std::string image = WriteImage("image" + std::to_string(c.size), c.size);
        ASSERT_TRUE(Upgrade(image)) << c.size;
        std::vector<std::int32_t> uploading;
        for (const auto& report : reports_) {
            if (report.status == Status::Uploading) uploading.push_back(report.progress);
        }
        uploading.erase(uploading.begin());  // the (0, Uploading) of the opened device
        EXPECT_EQ(uploading, c.progress) << c.size;
        const auto pieces = Usb(SimChannel::UsbBulk, SimOp::Set, 0x01);
        EXPECT_EQ(pieces.size(), c.progress.size()) << c.size;
        EXPECT_EQ(pieces.size() * 524288 - c.size, c.zero_tail) << c.size;
    }
    // Each successful upload raises the build number by one, so three rounds lead from build14 to
    // build17.
    EXPECT_EQ(camera_->State().info.firmware_version, "v1.3.1.5_build17");
}

TEST_F(FirmwareUpgradeTest, CameraThatDoesNotComeBackChangedEndsInFailure) {
    using Outcome = sim::SimSimpleClassDevice::Outcome;
    // Three ways for the search to end without success. The last two share an outcome and differ
    // in the status flag, which the test raises itself; the log must give a different reason for
    // each.
    const struct {
        Outcome outcome;
        bool stays_in_update_mode;
        const char* why;
    } cases[] = {
        {Outcome::NeverReturns, false, " did not come back"},
        {Outcome::SameVersion, false, " came back with the same firmware"},
        {Outcome::SameVersion, true, " is still in update mode with firmware"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = c.outcome;
        reports_.clear();
        Device([&](sim::SimSimpleClassDevice& device) { device.outcome = outcome; });
        orlo_test::LogCapture log;
        const auto start = clock().Now();
        // The flag is raised at each Reconnecting report, while the search is running. A camera
        // that is listed again but still in update mode must not count as returned.
        EXPECT_FALSE(Upgrade(WriteImage("firmware.bin", 4096), [&](const Report& report) {
            if (c.stays_in_update_mode && report.status == Status::Reconnecting)
                camera_->UpdateState([](sim::SimCameraState& state) { state.status.upgrading = true; });
        }));
        const QString why = QString::fromStdString("upgrade failed: camera " + camera_->State().info.uuid + c.why);
        EXPECT_TRUE(log.contains(why)) << log.text().toStdString();
        // Lowered again before the next round, because the camera's state outlasts the upload.
        camera_->UpdateState([](sim::SimCameraState& state) { state.status.upgrading = false; });
        EXPECT_EQ(reports_, Reports({{0, Status::Prepare},
                                     {0, Status::Uploading},
                                     {100, Status::Uploading},
                                     {100, Status::Upgrading},
                                     {100, Status::Reconnecting}},
                                    60, {100, Status::UpgradeFailed}));
        EXPECT_GE(clock().Now() - start, 5s + 2s + 300s);  // open, transfer pauses, 60 passes
        EXPECT_EQ(usb().OpenHandles(), 0);
        EXPECT_EQ(usb().LiveContexts(), 0);
        EXPECT_EQ(camera_->State().info.firmware_version, "v1.3.1.5_build14");
        // The camera that never came back is plugged in again by hand.
        camera_->SetPersonality(sim::Personality::Uvc);
        camera_->Replug();
        Reconnect();
    }
}

TEST_F(FirmwareUpgradeTest, DriverIsAskedForBeforeTheSixthOpenAttempt) {
    // Without the driver each open attempt fails. The callback puts it in place at the
    // InstallDriver report, and because the upload waits for the callback to return, the very next
    // attempt already finds it.
    usb().SetDriverInstalled(false);
    std::size_t attempts_when_asked = 0;
    const bool ok = Upgrade(WriteImage("firmware.bin", 4096), [&](const Report& report) {
        if (report.status != Status::InstallDriver) return;
        attempts_when_asked = usb().OpenAttempts().size();
        usb().SetDriverInstalled(true);  // the installer ran inside the callback
    });
    EXPECT_TRUE(ok);
    // Five failures come first, and the request for the driver falls between the fifth and the
    // sixth attempt. The upload then goes on as usual and does not start over with another
    // Prepare.
    EXPECT_EQ(attempts_when_asked, 5u);
    EXPECT_EQ(usb().OpenAttempts().size(), 6u);
    ASSERT_GE(reports_.size(), 3u);
    EXPECT_EQ(reports_[1], (Report{0, Status::InstallDriver}));
    EXPECT_EQ(reports_[2], (Report{0, Status::Uploading}));
    EXPECT_EQ(reports_.back(), (Report{100, Status::UpgradeSuccess}));
}

TEST_F(FirmwareUpgradeTest, DeviceThatNeverOpensFailsAfterTwelveAttempts) {
    usb().SetDriverInstalled(false);
    orlo_test::LogCapture log;
    EXPECT_FALSE(Upgrade(WriteImage("firmware.bin", 4096)));
    // The driver is requested once, although seven more attempts fail after it.
    EXPECT_EQ(reports_, (std::vector<Report>{
                            {0, Status::Prepare}, {0, Status::InstallDriver}, {0, Status::UpgradeFailed}}));
    EXPECT_EQ(times_[1], 25s);  // five attempts of 5 s
    // Twelve attempts of 5 s each make 60 s. The installation gets no waiting time of its own on
    // this clock.
    EXPECT_EQ(times_[2], 60s);
    EXPECT_EQ(usb().OpenAttempts().size(), 12u);
    EXPECT_EQ(usb().LiveContexts(), 0);
    EXPECT_TRUE(log.contains("failed open device 16981:4660"));
    EXPECT_TRUE(log.contains("begin install driver"));
    // libusb's own complaint reaches the log through the bridge.
    EXPECT_TRUE(log.contains("]: libusb_open failed: LIBUSB_ERROR_ACCESS"));
    // The device was never opened, so no upload block can have been sent.
    EXPECT_TRUE(Usb(SimChannel::UsbControl).empty());
}

TEST_F(FirmwareUpgradeTest, ImageWithABadTrailerIsRejectedByTheCamera) {
    // The last argument spoils the trailer of the image. 600000 bytes need two pieces, and both
    // are transferred in full before the camera refuses, so the failure comes at progress 100 and
    // without an Upgrading report.
    EXPECT_FALSE(Upgrade(WriteImage("firmware.bin", 600000, false)));
    EXPECT_EQ(reports_, (std::vector<Report>{{0, Status::Prepare},
                                             {0, Status::Uploading},
                                             {50, Status::Uploading},
                                             {100, Status::Uploading},
                                             {100, Status::UpgradeFailed}}));
    Device([&](sim::SimSimpleClassDevice& device) {
        EXPECT_EQ(device.rejected_images, 1);
        EXPECT_TRUE(device.accepted_image.empty());
        EXPECT_EQ(device.return_commands, 0);  // left in the simple class
    });
    EXPECT_EQ(camera_->personality(), sim::Personality::SimpleClass);
    // In the simple class the camera is missing from the normal device list, so the program does
    // not see it even though it is still connected.
    EXPECT_TRUE(ListDevices().empty());
    EXPECT_EQ(camera_->State().info.firmware_version, "v1.3.1.5_build14");

    // A later upload still finds the device there and flashes it: its switch request
    // fails, and without the uuid read before the search cannot tell the camera.
    Reconnect();
    reports_.clear();
    // The result is false although the image was accepted and the build number rises to 15. A
    // false result therefore means that success was not confirmed, and not that the camera is
    // unchanged.
    EXPECT_FALSE(Upgrade(WriteImage("fixed.bin", 600000)));
    // Prepare, then Uploading at 0, 50 and 100, puts Upgrading at index 4: this upload got past
    // the image check that stopped the one before.
    EXPECT_EQ(IndexOf(Status::Upgrading), 4u);
    EXPECT_EQ(reports_.back(), (Report{100, Status::UpgradeFailed}));
    EXPECT_EQ(camera_->State().info.firmware_version, "v1.3.1.5_build15");
}

TEST_F(FirmwareUpgradeTest, StalledBulkTransferTimesOut) {
    // The endpoint stalls either from the start or after the first of three pieces. The failure
    // report repeats the last progress reached, 0 or 33.
    struct Case {
        int stall_after_pieces;
        std::int32_t progress;
    } cases[] = {{0, 0}, {1, 33}};
    for (const auto& c : cases) {
        reports_.clear();
        int pieces = 0;
        camera_->SetRequestObserver([&](const sim::SimRequest& request) {
            // The channel is tested first, so pieces counts bulk requests alone. A case with 0 can
            // never match here, since the count is already 1 at the first comparison; that is why
            // it is stalled separately below.
            if (request.channel != SimChannel::UsbBulk || ++pieces != c.stall_after_pieces) return;
            Device([](sim::SimSimpleClassDevice& device) { device.stalled_endpoints.insert(0x01); });
        });
        if (c.stall_after_pieces == 0) {
            Device([](sim::SimSimpleClassDevice& device) { device.stalled_endpoints.insert(0x01); });
        }
        orlo_test::LogCapture log;
        EXPECT_FALSE(Upgrade(WriteImage("firmware.bin", 1048577)));
        ASSERT_GE(reports_.size(), 2u);
        EXPECT_EQ(reports_.back(), (Report{c.progress, Status::UpgradeFailed}));
        // The last two reports are the last progress made and the failure, so their distance is
        // the time spent waiting for the stalled transfer.
        EXPECT_GE(times_.back() - times_[times_.size() - 2], 30s);  // the bound of one transfer
        EXPECT_TRUE(log.contains("ERROR: read error:LIBUSB_ERROR_TIMEOUT"));
        EXPECT_EQ(usb().OpenHandles(), 0);
        EXPECT_EQ(usb().LiveContexts(), 0);
        // The observer holds references to pieces and to the current case, both of which end with
        // this round. It has to be removed before they do.
        camera_->SetRequestObserver(nullptr);
        Device([](sim::SimSimpleClassDevice& device) { device.stalled_endpoints.clear(); });
        Reconnect();
    }
}

TEST_F(FirmwareUpgradeTest, BadImagesFailBeforeTheCameraIsTouched) {
    const std::string sparse = Path("huge.bin");
    {
        std::ofstream(sparse, std::ios::binary).put('x');
        // The file is 4 GiB and one byte. Cut down to 32 bits, the width of the size in the upload
        // block, its length would be 1 and would pass for a tiny valid image, so the check must
        // use the full length.
        ASSERT_EQ(::truncate(sparse.c_str(), (1LL << 32) + 1), 0);  // sparse: no disk space used
    }
    const std::string folder = Path("folder");
    QDir().mkpath(QString::fromStdString(folder));
    // A missing file, an empty one, one that is too large and a folder all end in the same report.
    // Prepare still comes first, but the file is examined before the switch to the simple class,
    // which leaves the camera in normal use.
    for (const std::string& image :
         {Path("missing.bin"), WriteFile("empty.bin", {}), sparse, folder}) {
        reports_.clear();
        orlo_test::LogCapture log;
        EXPECT_FALSE(Upgrade(image)) << image;
        EXPECT_EQ(reports_, (std::vector<Report>{{0, Status::Prepare}, {0, Status::OpenFileFailed}})) << image;
        EXPECT_TRUE(camera_->Journal().empty()) << image;
        EXPECT_TRUE(usb().OpenAttempts().empty()) << image;
    }
    EXPECT_EQ(camera_->personality(), sim::Personality::Uvc);
}

TEST_F(FirmwareUpgradeTest, EmptyCallbackDoesNothing) {
    // Without a callback the upload is refused outright with false, even for a good image, and the
    // camera gets no request.
    EXPECT_FALSE(controller_->FirmwareUpgrade(WriteImage("firmware.bin", 4096), nullptr));
    EXPECT_TRUE(camera_->Journal().empty());
    EXPECT_EQ(camera_->personality(), sim::Personality::Uvc);
}

TEST_F(FirmwareUpgradeTest, SecondUploadThroughTheSameControllerIsRefusedWhileOneRuns) {
    const std::string image = WriteImage("firmware.bin", 4096);
    std::vector<Report> second;
    // Starts as true, so the check for false below also proves that the nested call was really
    // made.
    bool second_result = true;
    EXPECT_TRUE(Upgrade(image, [&](const Report& report) {
        // With a single piece, (100, Uploading) is reported once, so the second upload is tried
        // once, from inside the callback of the first and through the same controller. It must
        // return at once: waiting for the first upload to finish would block forever.
        if (report.status != Status::Uploading || report.progress != 100) return;
        second_result = controller_->FirmwareUpgrade(
            image, [&](std::int32_t progress, Status status) { second.push_back({progress, status}); });
    }));
    EXPECT_FALSE(second_result);
    // The second caller gets its own Prepare and then UpgradeFailed, while the first goes on to
    // success. The single upload block in the journal confirms that the refused call sent nothing
    // of its own.
    EXPECT_EQ(second, (std::vector<Report>{{0, Status::Prepare}, {0, Status::UpgradeFailed}}));
    EXPECT_EQ(reports_.back(), (Report{100, Status::UpgradeSuccess}));
    EXPECT_EQ(Usb(SimChannel::UsbControl, SimOp::Set, 4).size(), 1u);
}

}  // namespace

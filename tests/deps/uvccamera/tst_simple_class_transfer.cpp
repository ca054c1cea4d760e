// File downloads, photos, the factory log files and the USB speed test over
// the simulated camera's simple-class device.
#include <gtest/gtest.h>

#include <QDir>

#include <condition_variable>
#include <future>

#include "log_capture.h"
#include "simple_class_fixture.h"

namespace {

using namespace std::chrono_literals;
using orlo_test::SimpleClassTest;
using sim::SimChannel;
using sim::SimOp;

// The two paths differ only in their extension. The photo tests expect both files to be fetched
// from one photo when the camera reports the .jpg path.
const std::string kJpg = "A:\\DCIM\\IMG0001.jpg";
const std::string kRaw = "A:\\DCIM\\IMG0001.raw";

// DownloadFileFromCamera works on a session opened by hand.
class DownloadTest : public orlo_test::SimpleClassSessionTest {
protected:
    // Puts the bytes straight into the simulated device, replacing what the path held before. The
    // loops below can therefore reuse a path without cleaning up first.
    void Store(const std::string& camera_path, const std::vector<std::uint8_t>& bytes) {
        Device([&](sim::SimSimpleClassDevice& device) { device.storage[camera_path] = bytes; });
    }
};

// Sizes around the 4 MiB read buffer show how a download is cut into bulk reads. 4194305 bytes are
// one full buffer plus one byte and take two reads, while exactly 4194304 bytes take one, with no
// empty read to mark the end.
TEST_F(DownloadTest, WritesExactlyTheAnnouncedSize) {
    struct Case {
        std::size_t size;
        std::size_t transfers;
    } cases[] = {{10, 1}, {4194305, 2}, {4194304, 1}};
    for (const auto& c : cases) {
        camera_->ClearJournal();
        const std::string camera_path = "A:\\DATA\\file" + std::to_string(c.size) + ".bin";
        const auto content = Pattern(c.size, 7);
        Store(camera_path, content);
        // The local name is the same for each size. The last file is one byte shorter than the one
        // before it, so the comparison would also catch a leftover tail from an existing file that
        // was not truncated.
        const std::string local = Path("file.bin");
        ASSERT_EQ(DownloadFileFromCamera(handle_.get(), camera_path, local), 0) << c.size;
        EXPECT_EQ(ReadFile(local), content) << c.size;
        const auto reads = Usb(SimChannel::UsbBulk, SimOp::Get, 0x82);
        ASSERT_EQ(reads.size(), c.transfers) << c.size;
        // The length asked for is the full buffer even when the file has 10 bytes. The announced
        // size decides how much is kept, not the length of the read.
        EXPECT_EQ(reads[0].length, 4194304u);
        // A 10-byte file still arrives as a multiple of 512 bytes, so the padding has to be cut
        // before writing. The content check above fails if it reaches the local file.
        EXPECT_EQ(reads.back().bytes_returned % 512, 0u) << "the camera sends whole packets";

        // The request: state 1 and the path without terminator; the camera is polled every 300 ms.
        const auto requests = Usb(SimChannel::UsbControl, SimOp::Set, 5);
        // A normal download sends one set request. The closing empty block belongs to the end
        // state tested further down.
        ASSERT_EQ(requests.size(), 1u);
        // The layout is eight zero bytes, the state at offset 8 and the path from offset 9. That
        // leaves 225 - 9 = 216 bytes for the path, which is where the length limit in the next
        // test comes from.
        std::vector<std::uint8_t> block(225, 0);
        block[8] = 1;
        std::copy(camera_path.begin(), camera_path.end(), block.begin() + 9);
        EXPECT_EQ(requests[0].data, block);
        const auto polls = Usb(SimChannel::UsbControl, SimOp::Get, 5);
        ASSERT_EQ(polls.size(), 3u);  // not ready, ready, finished
        EXPECT_EQ(polls[1].time - polls[0].time, 300ms);
    }
}

TEST_F(DownloadTest, RefusalsAndFailuresAreReportedWithTheirCodes) {
    // Exactly fills the path field of the request block. Adding the "q" below makes 217 bytes,
    // which must be refused before anything is sent.
    const std::string longest(216, 'p');
    Store("A:\\ok.txt", Pattern(100));
    Store(longest, Pattern(5));
    Device([](sim::SimSimpleClassDevice& device) {
        // The file exists but cannot be read, so it takes a different path from a missing one.
        // Both return -1 and differ just in the log text.
        device.storage["A:\\locked.txt"] = {1, 2, 3};
        device.unreadable.insert("A:\\locked.txt");
    });
    struct Case {
        const char* name;
        std::string camera_path;
        std::string local;
        // Armed right before the download and empty for cases that need no injected failure. A
        // failing control request gives -1 and a failing bulk read gives -3, so callers can tell
        // the stages apart.
        std::function<void()> fault;
        int result;
        const char* log;
        // Whether the camera sees any traffic. It is false where the call gives up beforehand: a
        // local file that cannot be opened (-2) and a path over the limit are both found before
        // the first request.
        bool sends;
    } cases[] = {
        {"missing", "A:\\none.txt", Path("a"), nullptr, -1, "failed to download file", true},
        {"unreadable", "A:\\locked.txt", Path("b"), nullptr, -1, "failed to read file", true},
        {"local file", "A:\\ok.txt", Path("no/such/folder/c"), nullptr, -2, "out file open failed, error:", false},
        {"path too long", longest + "q", Path("d"), nullptr, -1, "longer than 216 bytes refused", false},
        {"longest path", longest, Path("e"), nullptr, 0, "", true},
        {"request", "A:\\ok.txt", Path("f"),
         [this] { camera_->FailNext(1, port::kUsbErrorPipe, {SimChannel::UsbControl, SimOp::Set, 5}); }, -1,
         "set download status failed, error:LIBUSB_ERROR_PIPE", true},
        {"status", "A:\\ok.txt", Path("g"),
         [this] { camera_->FailNext(1, port::kUsbErrorIo, {SimChannel::UsbControl, SimOp::Get, 5}); }, -1,
         "get download status failed, error:LIBUSB_ERROR_IO", true},
        {"bulk", "A:\\ok.txt", Path("h"),
         [this] { camera_->FailNext(1, port::kUsbErrorOverflow, {SimChannel::UsbBulk, {}, {}}); }, -3,
         "set download status failed, error:LIBUSB_ERROR_OVERFLOW", true},
    };
    for (const auto& c : cases) {
        camera_->ClearJournal();
        if (c.fault) c.fault();
        orlo_test::LogCapture log;
        EXPECT_EQ(DownloadFileFromCamera(handle_.get(), c.camera_path, c.local), c.result) << c.name;
        EXPECT_TRUE(log.contains(c.log)) << c.name << "\n" << log.text().toStdString();
        // Requests that were made to fail are journaled too, which is why the "request" case
        // expects a non-empty journal.
        EXPECT_EQ(!camera_->Journal().empty(), c.sends) << c.name;
        // Drops a fault that the call did not use up, so it cannot hit the next case.
        camera_->ClearFaults();
        // A new request replaces whatever the failed one left behind.
        Device([](sim::SimSimpleClassDevice& device) { device.session = {}; });
    }
}

// The end state is what the camera reports when the transfer is over. The download counts as
// successful for 0, 2 and 5 alike, but 5 needs one more set request to close it.
TEST_F(DownloadTest, UnusualEndStateIsAnsweredWithAnEmptyBlock) {
    Store("A:\\ok.txt", Pattern(100));
    for (std::uint8_t end_state : {0, 2, 5}) {
        camera_->ClearJournal();
        Device([&](sim::SimSimpleClassDevice& device) { device.download_end_state = end_state; });
        EXPECT_EQ(DownloadFileFromCamera(handle_.get(), "A:\\ok.txt", Path("ok.txt")), 0);
        const auto commands = Usb(SimChannel::UsbControl, SimOp::Set, 5);
        ASSERT_EQ(commands.size(), end_state == 5 ? 2u : 1u) << int(end_state);
        // The closing block has the size of the request block with state 0 and no path, so it does
        // not start another download.
        if (end_state == 5) {
            EXPECT_EQ(commands[1].data, std::vector<std::uint8_t>(225, 0));
        }
    }
}

// Starts each test with the simple-class session already open. The base SetUp has to run first
// because it provides the controller and camera used here, and a failed ASSERT in SetUp keeps the
// test body from running.
class PhotoTest : public SimpleClassTest {
protected:
    void SetUp() override {
        SimpleClassTest::SetUp();
        controller_->EnableSimpleClass(true);
        ASSERT_EQ(camera_->personality(), sim::Personality::SimpleClass);
    }

    // Returns a copy, so the bytes can be compared after the access to the device has ended.
    std::vector<std::uint8_t> Stored(const std::string& camera_path) {
        std::vector<std::uint8_t> bytes;
        Device([&](sim::SimSimpleClassDevice& device) { bytes = device.storage[camera_path]; });
        return bytes;
    }
};

// One TakePhoto call switches the mode, captures, then downloads the picture and its raw twin over
// the open session. The returned paths are the local ones that were passed in.
TEST_F(PhotoTest, PhotoAndItsRawTwinAreDownloaded) {
    const PhotoFiles files = controller_->TakePhoto(Path("photo.jpg"), Path("photo.raw"));
    EXPECT_EQ(files.jpg_path, Path("photo.jpg"));
    EXPECT_EQ(files.raw_path, Path("photo.raw"));
    EXPECT_EQ(ReadFile(files.jpg_path), Stored(kJpg));
    EXPECT_EQ(ReadFile(files.raw_path), Stored(kRaw));
    // One byte more than the 4 MiB read buffer, so the raw file also covers a download that needs
    // a second bulk read.
    EXPECT_EQ(ReadFile(files.raw_path).size(), 4194305u);
    Device([](sim::SimSimpleClassDevice& device) {
        EXPECT_EQ(device.photos_taken, 1);
        EXPECT_EQ(device.downloads, (std::vector<std::string>{kJpg, kRaw}));
    });
    // Photo mode first, then the capture with the mode byte as the camera answered it.
    const auto commands = Usb(SimChannel::UsbControl, SimOp::Set, 6);
    ASSERT_EQ(commands.size(), 2u);
    // Byte 0 is 1 in both commands. Byte 1 tells them apart: 0 for the mode switch, 0x80 for the
    // capture.
    EXPECT_EQ(commands[0].data[0], 1);
    EXPECT_EQ(commands[0].data[1], 0);
    EXPECT_EQ(commands[1].data[0], 1);
    EXPECT_EQ(commands[1].data[1], 0x80);
    EXPECT_EQ(usb().OpenHandles(), 1);  // the session stays open
    EXPECT_EQ(camera_->personality(), sim::Personality::SimpleClass);
}

// An empty local path means that file is not wanted. The download list shows what was requested
// from the camera, which can be more than what the result reports: when the raw file fails, the
// picture has been requested too, yet both returned paths are empty.
TEST_F(PhotoTest, LocalPathsAndTheCamerasPathDecideWhatIsFetched) {
    struct Case {
        const char* name;
        std::string photo_path;
        std::string jpg, raw;
        std::string unreadable;
        bool want_jpg, want_raw;
        std::vector<std::string> downloads;
    } cases[] = {
        {"no raw twin", "A:\\DCIM\\IMG0002.JPG", Path("1.jpg"), Path("1.raw"), "", true, false,
         {"A:\\DCIM\\IMG0002.JPG"}},
        {"nothing to fetch", kJpg, "", "", "", false, false, {}},
        {"raw only", kJpg, "", Path("3.raw"), "", false, true, {kRaw}},
        {"raw fails", kJpg, Path("4.jpg"), Path("4.raw"), kRaw, false, false, {kJpg, kRaw}},
    };
    // The device's photo counter runs on through the cases, so the expected count does too. A
    // photo is taken even when neither file is wanted.
    int taken = 0;
    for (const auto& c : cases) {
        Device([&](sim::SimSimpleClassDevice& device) {
            device.photo_path = c.photo_path;
            // The settings of the previous case would otherwise carry over, because the same
            // device serves all cases.
            device.unreadable = {};
            if (!c.unreadable.empty()) device.unreadable.insert(c.unreadable);
            device.downloads.clear();
        });
        const PhotoFiles files = controller_->TakePhoto(c.jpg, c.raw);
        EXPECT_EQ(files.jpg_path, c.want_jpg ? c.jpg : "") << c.name;
        EXPECT_EQ(files.raw_path, c.want_raw ? c.raw : "") << c.name;
        Device([&](sim::SimSimpleClassDevice& device) {
            EXPECT_EQ(device.photos_taken, ++taken) << c.name;
            EXPECT_EQ(device.downloads, c.downloads) << c.name;
        });
    }
}

// The open is retried until the attempts run out: 20 attempts over 40 s of simulated time, which
// is 2 s for each. The clock is virtual, so the test itself does not wait that long.
TEST_F(PhotoTest, CameraOutsideTheSimpleClassIsNotFound) {
    camera_->SetPersonality(sim::Personality::Uvc);
    orlo_test::LogCapture log;
    const auto start = clock().Now();
    const PhotoFiles files = controller_->TakePhoto(Path("p.jpg"), Path("p.raw"));
    EXPECT_TRUE(files.jpg_path.empty());
    EXPECT_TRUE(files.raw_path.empty());
    EXPECT_EQ(usb().OpenAttempts().size(), 20u);
    EXPECT_EQ(clock().Now() - start, 40s);
    EXPECT_TRUE(log.contains("failed open device 16981:4660"));
    // Checked after the time and the attempts have been measured, so that whatever this call does
    // cannot change those numbers.
    EXPECT_EQ(controller_->DownLoadLogFile(Path("")), -1);
}

TEST_F(PhotoTest, LogFilesLandInTheFolderAndTheSessionEndsOnRequest) {
    const std::string folder = Path("logs");
    // The folder is made beforehand because a local file cannot be opened in a missing folder, as
    // the -2 case of the download test shows.
    QDir().mkpath(QString::fromStdString(folder));
    EXPECT_EQ(controller_->DownLoadLogFile(folder), 0);
    for (const char* name : {"COMMON", "STAT", "FOCUS"}) {
        const auto bytes = ReadFile(folder + "/" + name + ".txt");
        // Two empty files would also compare equal, so content is required first.
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, Stored(std::string("A:\\AFLOG\\factory\\") + name + ".txt")) << name;
    }
    EXPECT_EQ(usb().OpenHandles(), 1);
    EXPECT_EQ(usb().LiveContexts(), 1);

    // Ending the session sends control request 2 and releases the handle and the context. The
    // second call below finds no session, so the count of that request stays at one.
    controller_->EnableSimpleClass(false);
    EXPECT_EQ(usb().OpenHandles(), 0);
    EXPECT_EQ(usb().LiveContexts(), 0);
    EXPECT_EQ(Usb(SimChannel::UsbControl, SimOp::Set, 2).size(), 1u);
    clock().Advance(5s);  // the camera restarts as a UVC camera
    EXPECT_EQ(ListDevices().size(), 1u);
    controller_->EnableSimpleClass(false);
    EXPECT_EQ(Usb(SimChannel::UsbControl, SimOp::Set, 2).size(), 1u);
}

// Runs on the base fixture, where no session has been opened. Ending it must then be a no-op on
// the wire and leave the camera a UVC camera.
TEST_F(SimpleClassTest, EndingASessionThatNeverOpenedSendsNothing) {
    controller_->EnableSimpleClass(false);
    EXPECT_TRUE(camera_->Journal().empty());
    EXPECT_EQ(camera_->personality(), sim::Personality::Uvc);
}

// Speed tests run their worker on its own thread; the test waits in real time
// for the final report while the worker runs on virtual time.
class SpeedTest : public SimpleClassTest {
protected:
    // Builds the callback that the worker calls. The hook runs with mutex_ held, after the new
    // rate is stored, and gets the number of reports so far, starting at 1. It must not lock
    // mutex_ or call WaitForFinal, since the mutex is not recursive and the worker would block
    // itself.
    SpeedTestCallback Recorder() {
        return [this](std::int32_t rate, bool finished) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (finished) {
                final_rate_ = rate;
            } else {
                progress_.push_back(rate);
                if (during_) during_(progress_.size());
            }
            changed_.notify_all();
        };
    }

    // Returns false if no final report comes within 20 s of real time. The predicate also covers a
    // report that arrived before the wait began, when its notification had no listener.
    bool WaitForFinal() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 20s, [this] { return final_rate_.has_value(); });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::int32_t> progress_;
    // Empty until the final report. A plain number could not tell "not finished" from a finished
    // test with rate 0, which the silent stream produces.
    std::optional<std::int32_t> final_rate_;
    std::function<void(std::size_t)> during_;
};

TEST_F(SpeedTest, MeasuresTheStreamAndReturnsTheCameraToUvc) {
    orlo_test::LogCapture log;
    bool photo_refused = false;
    // Both flags start at the value that fails the test, so a hook that did not run is noticed as
    // well.
    bool restarted = true;
    during_ = [&](std::size_t calls) {
        if (calls != 1) return;
        // While a test runs, a second start, a photo and a log download must all be refused at
        // once. The calls come from the worker's own callback, so none of them may wait for the
        // worker.
        restarted = controller_->StartUSBSpeedTest(2, nullptr);
        photo_refused = controller_->TakePhoto(Path("x.jpg"), "").jpg_path.empty() &&
                        controller_->DownLoadLogFile(Path("")) == -1;
    };
    ASSERT_TRUE(controller_->StartUSBSpeedTest(2, Recorder()));
    ASSERT_TRUE(WaitForFinal());
    EXPECT_FALSE(restarted);
    EXPECT_TRUE(photo_refused);
    EXPECT_TRUE(log.contains("Please call StopUSBSpeedTest"));
    EXPECT_TRUE(log.contains("TakePhoto: the USB speed test is using the device"));

    // 40 MB/s on the camera's side, 512 KiB at a time for two seconds.
    ASSERT_GT(progress_.size(), 100u);
    // Two seconds at 40,000,000 bytes per second are about 152 reads of 524,288 bytes, well above
    // the 100 required. The tolerance of 400,000 is one percent.
    for (std::int32_t rate : progress_) EXPECT_NEAR(rate, 40000000, 400000);
    EXPECT_NEAR(*final_rate_, 40000000, 400000);
    int rate = 0;
    // Stopping after the test has ended by itself still succeeds and hands out the final rate.
    EXPECT_TRUE(controller_->StopUSBSpeedTest(&rate));
    EXPECT_EQ(rate, *final_rate_);

    const auto starts = Usb(SimChannel::UsbControl, SimOp::Set, 1);
    ASSERT_EQ(starts.size(), 2u);
    // Request 1 carries 1 to start the stream and 0 to stop it. Request 2 then ends the
    // simple-class session, as EnableSimpleClass(false) does in the photo tests.
    EXPECT_EQ(starts[0].data, std::vector<std::uint8_t>{1});
    EXPECT_EQ(starts[1].data, std::vector<std::uint8_t>{0});
    EXPECT_EQ(Usb(SimChannel::UsbControl, SimOp::Set, 2).size(), 1u);
    EXPECT_EQ(usb().OpenHandles(), 0);
    EXPECT_EQ(usb().LiveContexts(), 0);
    EXPECT_EQ(ListDevices().size(), 1u);  // back within the 5 s the worker waits
}

TEST_F(SpeedTest, StopEndsTheTestAfterTheCurrentRead) {
    during_ = [this](std::size_t calls) {
        int rate = 0;
        // This runs on the worker thread inside the callback. Stop may just ask for the end here,
        // because waiting for the worker would block the thread that has to finish.
        if (calls == 3) controller_->StopUSBSpeedTest(&rate);
    };
    ASSERT_TRUE(controller_->StartUSBSpeedTest(10000, Recorder()));
    ASSERT_TRUE(WaitForFinal());
    // The third read was already reported when the stop came. Three reports and three reads mean
    // that no further read was started.
    EXPECT_EQ(progress_.size(), 3u);
    EXPECT_EQ(Usb(SimChannel::UsbBulk, SimOp::Get, 0x82).size(), 3u);
}

// The read comes before the check of the elapsed time, so even a duration of 0 reads once. That
// read yields no progress report, just the final one.
TEST_F(SpeedTest, ZeroDurationEndsAfterTheFirstRead) {
    ASSERT_TRUE(controller_->StartUSBSpeedTest(0, Recorder()));
    ASSERT_TRUE(WaitForFinal());
    EXPECT_TRUE(progress_.empty());
    EXPECT_EQ(Usb(SimChannel::UsbBulk, SimOp::Get, 0x82).size(), 1u);
}

TEST_F(SpeedTest, SilentStreamTimesOutAndEndsTheTest) {
    // The camera switches but sends nothing: the read gives up after its time-out.
    Device([](sim::SimSimpleClassDevice& device) { device.stalled_endpoints.insert(0x82); });
    orlo_test::LogCapture log;
    const auto start = clock().Now();
    ASSERT_TRUE(controller_->StartUSBSpeedTest(60, Recorder()));
    ASSERT_TRUE(WaitForFinal());
    EXPECT_TRUE(progress_.empty());
    EXPECT_EQ(*final_rate_, 0);
    // The 30 s are a lower bound, as other waits of the worker may add to them. The requested 60 s
    // are longer, so it is the failed read that ends the test, with a rate of 0.
    EXPECT_GE(clock().Now() - start, 30s);
    EXPECT_TRUE(log.contains("ERROR: read error: LIBUSB_ERROR_TIMEOUT"));
}

TEST_F(SpeedTest, FailedStartCommandLeavesNoWorker) {
    camera_->FailNext(1, port::kUsbErrorPipe, {SimChannel::UsbControl, SimOp::Set, 1});
    orlo_test::LogCapture log;
    // The start command is sent within this call, so its failure can be returned to the caller
    // directly. Without a worker there is no bulk traffic.
    EXPECT_FALSE(controller_->StartUSBSpeedTest(2, Recorder()));
    EXPECT_TRUE(log.contains("send the command that start usb_speed_test is failed, errinfo LIBUSB_ERROR_PIPE"));
    EXPECT_TRUE(Usb(SimChannel::UsbBulk).empty());
}

TEST_F(SpeedTest, ControllerDestroyedDuringATestWaitsForItsWorker) {
    std::promise<void> running;
    during_ = [&running](std::size_t calls) {
        // A promise can be set just once. The count only grows, so it equals 2 a single time.
        if (calls == 2) running.set_value();
    };
    ASSERT_TRUE(controller_->StartUSBSpeedTest(10000, Recorder()));
    ASSERT_EQ(running.get_future().wait_for(20s), std::future_status::ready);
    // The destructor has to end the test and wait for the worker. The duration of 10000 s will not
    // end it, and the worker's callback uses members of this fixture and the local promise.
    controller_.reset();
    std::size_t calls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls = progress_.size();
        EXPECT_TRUE(final_rate_.has_value());
    }
    EXPECT_EQ(usb().OpenHandles(), 0);
    EXPECT_EQ(usb().LiveContexts(), 0);
    // Real time, giving a worker that outlived the controller a chance to report again. The count
    // must not have moved afterwards.
    std::this_thread::sleep_for(20ms);
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(progress_.size(), calls);
}

}  // namespace

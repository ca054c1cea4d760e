// The recording muxer fed with generated compressed packets, read back with
// FFmpeg; disk faults come from a file-size limit and a stalled FIFO.
#include "camera/camera_recorder.h"
#include "uvc_camera.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <thread>

#include "file_size_limit.h"
#include "log_capture.h"
#include "packet_fixture.h"
#include "wait_until.h"

namespace {

using orlo_test::FileSizeLimit;
using orlo_test::PacketFixture;
using orlo_test::ReadBack;
using Webcam::WinCameraRecorder;

// Gives the words the tests compare event lists with. A value outside the enum becomes "?", which
// matches no expected event.
const char* StatusName(RecoderStatus status) {
    switch (status) {
        case RecordIdle: return "Idle";
        case RecordStarting: return "Starting";
        case RecordRunning: return "Running";
        case RecordFinished: return "Finished";
        case RecordFailed: return "Failed";
    }
    return "?";
}

// Linux lists one directory per thread of the process here, so comparing two readings shows
// whether a thread was left running.
int ThreadCount() { return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// Whether the process still holds path open.
bool IsOpen(const QString& path) {
    // The links under /proc/self/fd hold resolved paths, so a temporary directory reached through
    // a symbolic link would not match without this. The file must still exist, as a missing one
    // resolves to an empty string.
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        if (fd.symLinkTarget() == target) return true;
    }
    return false;
}

// Gives each test its own directory, log and recorder. A test usually calls Start, hands over
// packets, calls StopAndWait and then reads the file back with FFmpeg, while the connected lambdas
// collect the recorder's signals for comparison.
class CameraRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        log_ = std::make_unique<orlo_test::LogCapture>();
        recorder_ = std::make_unique<WinCameraRecorder>();
        Attach();
    }
    void TearDown() override {
        // The recorder goes first because its signals run lambdas that use mutex_ and the event
        // lists. Those members are declared after recorder_, so without this they would be
        // destroyed before it. The log goes second, to catch the recorder's last lines.
        recorder_.reset();
        log_.reset();
    }

    void Attach() {
        WinCameraRecorder* r = recorder_.get();
        // No receiver object is given, so the lambda runs directly in whichever thread emits the
        // signal. That is why Add takes the lock.
        QObject::connect(r, &WinCameraRecorder::updateRecorderState, [this](RecoderStatus status) {
            Add(StatusName(status));
        });
        QObject::connect(r, &WinCameraRecorder::recoderError, [this](RecoderError error) {
            Add(error == RecordWriteError ? "WriteError" : error == RecordStartError ? "StartError" : "NoError");
        });
        // Emitted for each packet written, possibly outside the test's thread, so the list needs
        // the lock.
        QObject::connect(r, &WinCameraRecorder::updateRecordTimeImp, [this](qlonglong ms) {
            std::lock_guard<std::mutex> lock(mutex_);
            written_ms_.push_back(ms);
        });
        // Filled without the lock because this signal arrives in the test's own thread; times of
        // written packets show up only after events are processed.
        QObject::connect(r, &WinCameraRecorder::updateRecordTime, [this](qlonglong ms) { shown_ms_.push_back(ms); });
    }
    void Add(const char* event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    // Returns a copy made under the lock, so a test can compare it while the recorder is still
    // adding events.
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::vector<qlonglong> written() {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_ms_;
    }
    int Count(const std::string& event) {
        const auto all = events();
        return static_cast<int>(std::count(all.begin(), all.end(), event));
    }
    // Needed between recordings within one test, since the same recorder and lists serve all of
    // its cases.
    void ClearEvents() {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.clear();
        written_ms_.clear();
        shown_ms_.clear();
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // The path is set before StartRecord opens the file, and setting the status here is what puts
    // "Starting" at the head of each event list. Returns 0 on success. format_rate only counts
    // when the stream has no rate of its own.
    int Start(const PacketFixture& fixture, const QString& path, int format_rate = 0) {
        recorder_->SetFilePath(path);
        recorder_->SetStatus(RecordStarting);
        Webcam::RecordParams params;
        params.inStream = fixture.stream();
        params.frameRate = format_rate;
        return recorder_->StartRecord(params);
    }
    // The range excludes its end: from 2 to 15 sends 13 packets.
    void Feed(const PacketFixture& fixture, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i));
        }
    }
    // Stops and waits for the stop thread's sequence to end.
    void StopAndWait() {
        // Counted before the stop is requested, because the log may already hold this line from an
        // earlier recording in the same test. StopRecord can return before the file is closed, so
        // reading the file back must wait for the new line.
        const int before = log_->text().count(QStringLiteral("end stop Record"));
        recorder_->StopRecord();
        ASSERT_TRUE(orlo_test::WaitUntil(
            [&] { return log_->text().count(QStringLiteral("end stop Record")) > before; }, 10000));
    }
    bool WaitForEvent(const std::string& event) {
        return orlo_test::WaitUntil([&] { return Count(event) > 0; }, 10000);
    }

    // Declared first and so destroyed last, after everything that may still have a file open in
    // it.
    QTemporaryDir dir_;
    std::unique_ptr<orlo_test::LogCapture> log_;
    std::unique_ptr<WinCameraRecorder> recorder_;
    // Guards events_ and written_ms_, which the recorder's threads may fill.
    std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<qlonglong> written_ms_;
    std::vector<qlonglong> shown_ms_;  // GUI thread only
};

TEST_F(CameraRecorderTest, TheFileHoldsTheCamerasPacketsUnchanged) {
    PacketFixture::Options options;
    options.time_base = {1, 1000};  // a camera clock in milliseconds, starting late
    PacketFixture fixture(options);
    const QString path = Path("20240102-030405.avi");
    ASSERT_EQ(Start(fixture, path), 0);
    EXPECT_EQ(recorder_->GetStatus(), RecordRunning);
    EXPECT_EQ(recorder_->GetFilePath(), path);
    ASSERT_EQ(shown_ms_, std::vector<qlonglong>{0}) << "the elapsed time starts at 0";
    for (std::size_t i = 0; i < fixture.size(); ++i) {
        // Gives 5000, 5033, 5067 and so on: 30 pictures a second, rounded to whole milliseconds.
        // The file must still begin at 0.
        const std::int64_t ms = 5000 + av_rescale(static_cast<std::int64_t>(i), 1000, 30);
        recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i, ms, ms));
    }
    StopAndWait();
    EXPECT_EQ(recorder_->GetStatus(), RecordFinished);
    EXPECT_EQ(events(), (std::vector<std::string>{"Starting", "Running", "Finished"}));
    // Times of written packets are queued to this thread and reach shown_ms_ only once its events
    // run.
    orlo_test::ProcessEvents();
    ASSERT_EQ(shown_ms_.size(), fixture.size() + 1) << "every written packet's time reaches this thread";
    // The last of 30 pictures has index 29, and 29 * 1000 / 30 rounds to 967.
    EXPECT_EQ(shown_ms_.back(), 967);
    // Apart from the 0 sent at the start, both signals carry the same times in the same order.
    EXPECT_EQ(written(), std::vector<qlonglong>(shown_ms_.begin() + 1, shown_ms_.end()));

    const ReadBack file = ReadBack::Of(path.toStdString());
    ASSERT_EQ(file.status, 0);
    EXPECT_EQ(file.streams, 1);
    EXPECT_EQ(file.codec, AV_CODEC_ID_MJPEG);
    EXPECT_EQ(file.codec_tag, MKTAG('M', 'J', 'P', 'G'));
    EXPECT_EQ(file.time_base.num, 1);
    // The file counts in frame intervals of 1/30 s and not in the camera's milliseconds.
    EXPECT_EQ(file.time_base.den, 30);
    ASSERT_EQ(file.packets.size(), fixture.size());
    EXPECT_EQ(file.packets[0].pts, 0);
    EXPECT_EQ(file.packets[0].dts, 0);
    for (std::size_t i = 0; i < file.packets.size(); ++i) {
        const AVPacket& sent = fixture.packet(i);
        // Comparing the bytes shows that the packets are copied into the container and not encoded
        // again.
        EXPECT_EQ(file.packets[i].data, std::vector<std::uint8_t>(sent.data, sent.data + sent.size)) << i;
        if (i > 0) EXPECT_GT(file.packets[i].dts, file.packets[i - 1].dts) << i;
    }
    EXPECT_FALSE(IsOpen(path));
}

TEST_F(CameraRecorderTest, TimeBaseComesFromTheStreamsRate) {
    // The sources are tried in order: the average rate, then r_frame_rate, then the format's rate,
    // then 30. In the second case 60 wins although r_frame_rate says 30.
    struct Case {
        AVRational avg;
        AVRational r;
        int format_rate;
        int expected_den;
    } cases[] = {
        {{30, 1}, {0, 0}, 0, 30},
        {{60, 1}, {30, 1}, 0, 60},
        {{0, 0}, {30, 1}, 0, 30},  // the simulated camera's pipe
        {{0, 0}, {0, 0}, 25, 25},  // the chosen format's rate
        {{0, 0}, {0, 0}, 0, 30},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        PacketFixture::Options options;
        options.pictures = 3;
        options.avg_frame_rate = c.avg;
        options.r_frame_rate = c.r;
        // With the packets' clock matching the expected rate, three pictures fill three
        // neighbouring slots. Pictures 1/30 s apart in a file of 60 a second would leave every
        // other slot to be filled with a repeat, and the count of 3 would not hold.
        options.time_base = {1, c.expected_den};  // one picture each frame interval
        PacketFixture fixture(options);
        const QString path = Path(("rate" + std::to_string(n++) + ".avi").c_str());
        ASSERT_EQ(Start(fixture, path, c.format_rate), 0);
        Feed(fixture, 0, 3);
        StopAndWait();
        const ReadBack file = ReadBack::Of(path.toStdString());
        EXPECT_EQ(file.time_base.num, 1);
        EXPECT_EQ(file.time_base.den, c.expected_den);
        EXPECT_EQ(file.packets.size(), 3u);
        // The bound is a time span, so its packet count grows with the rate: at 60 a second it is
        // twice that at 30.
        EXPECT_EQ(recorder_->QueueLimit(), static_cast<std::size_t>(WinCameraRecorder::kQueueSeconds * c.expected_den));
    }
}

// Without sound the file starts with the first picture; each picture goes
// into the slot (one per frame interval) nearest to its capture time: a gap is
// filled with the picture before it, a second picture for a slot is left out.
TEST_F(CameraRecorderTest, PicturesArePlacedByTheirCaptureTime) {
    // A slot is the time since the first picture times 30 / 1000, rounded. In the jitter case 45
    // ms gives 1.35, slot 1, and 60 ms gives 1.8, slot 2. In "earlier than the last" 167 ms gives
    // slot 5, so picture 0 is repeated in slots 1 to 4; 100 ms would be slot 3, already filled, so
    // that picture is dropped.
    struct Case {
        const char* name;
        std::vector<std::int64_t> captured_ms;
        std::vector<std::size_t> shown;  // picture in each slot
        std::int64_t repeated;
        std::int64_t dropped;
    } cases[] = {
        {"a camera clock starting late", {5000, 5033, 5067}, {0, 1, 2}, 0, 0},
        {"jitter within half an interval", {0, 45, 60, 100}, {0, 1, 2, 3}, 0, 0},
        {"equal times", {0, 33, 33}, {0, 1}, 0, 1},
        {"earlier than the last", {0, 167, 100}, {0, 0, 0, 0, 0, 1}, 4, 1},
        {"a gap of a second", {0, 33, 1033}, {}, 29, 0},
    };
    // The second's gap: picture 1 from slot 1 to slot 30, picture 2 in slot 31.
    cases[4].shown.assign(32, 1);
    cases[4].shown.front() = 0;
    cases[4].shown.back() = 2;
    PacketFixture::Options options;
    options.time_base = {1, 1000};
    PacketFixture fixture(options);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEvents();
        // Limits the log check to this recording, as one log collects all cases.
        const int log_start = log_->text().size();
        const QString path = Path(("placed" + std::to_string(n++) + ".avi").c_str());
        ASSERT_EQ(Start(fixture, path), 0);
        for (std::size_t i = 0; i < c.captured_ms.size(); ++i) {
            recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i, c.captured_ms[i], c.captured_ms[i]));
        }
        StopAndWait();
        // The counters cover one recording; they start again with the next one and do not add up
        // over the cases.
        EXPECT_EQ(recorder_->PicturesRepeated(), c.repeated);
        EXPECT_EQ(recorder_->PicturesDropped(), c.dropped);
        EXPECT_TRUE(log_->text().mid(log_start).contains(
            QStringLiteral("%1 repeated, %2 dropped").arg(c.repeated).arg(c.dropped)));
        const ReadBack file = ReadBack::Of(path.toStdString());
        ASSERT_EQ(file.packets.size(), c.shown.size());
        for (std::size_t slot = 0; slot < c.shown.size(); ++slot) {
            const AVPacket& sent = fixture.packet(c.shown[slot]);
            EXPECT_EQ(file.packets[slot].data, std::vector<std::uint8_t>(sent.data, sent.data + sent.size)) << slot;
            EXPECT_EQ(file.packets[slot].pts, static_cast<std::int64_t>(slot));
        }
        // A time is reported for each slot written, repeats included, so the gap case yields 32
        // times for three pictures.
        std::vector<qlonglong> slots_ms;
        for (std::size_t slot = 0; slot < c.shown.size(); ++slot) slots_ms.push_back(av_rescale(slot, 1000, 30));
        EXPECT_EQ(written(), slots_ms);
        EXPECT_EQ(events(), (std::vector<std::string>{"Starting", "Running", "Finished"}));
    }
}

// Capture times from a clock that was reset do not fill the file with
// repeats: a picture stamped far ahead of the capture clock, or far behind
// the last one, takes the next slot. A long gap of times that have passed is
// a stall, filled with the picture before it.
TEST_F(CameraRecorderTest, AClockJumpPlacesThePictureInTheNextSlot) {
    PacketFixture::Options options;
    options.time_base = {1, 1000};
    PacketFixture fixture(options);
    // The division turns the clock's nanoseconds into the milliseconds of the fixture's time base.
    // Real clock time is needed because a picture is judged against the present moment.
    const std::int64_t now_ms = uvc::CaptureClockNow() / 1000000;
    // In the first case the jump ahead takes slot 2, the picture 33 ms after it follows normally
    // in slot 3, and the return takes slot 4: two jumps, five packets. In the stall, -67 is 6033
    // ms after the first picture, slot 181, so slots 2 to 180 hold 179 repeats; with the four
    // pictures that makes 183 packets.
    struct Case {
        const char* name;
        std::vector<std::int64_t> captured_ms;  // from now
        int jumps;
        std::size_t packets;
        std::int64_t repeated;
    } cases[] = {
        {"an hour ahead, then back", {-100, -67, 3600000, 3600033, -90}, 2, 5, 0},
        {"a 6 s stall", {-6100, -6067, -67, -33}, 0, 183, 179},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int log_start = log_->text().size();
        const QString path = Path(("jump" + std::to_string(n++) + ".avi").c_str());
        ASSERT_EQ(Start(fixture, path), 0);
        for (std::size_t i = 0; i < c.captured_ms.size(); ++i) {
            const std::int64_t ms = now_ms + c.captured_ms[i];
            // The last argument stays 0 for each packet, yet the slots come out right, so
            // placement rests on the capture time before it.
            recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i, ms, 0));
        }
        StopAndWait();
        EXPECT_EQ(log_->text().mid(log_start).count(QStringLiteral("picture capture time jumped by")), c.jumps)
            << log_->text().mid(log_start).toStdString();
        EXPECT_EQ(ReadBack::Of(path.toStdString()).packets.size(), c.packets);
        EXPECT_EQ(recorder_->PicturesRepeated(), c.repeated);
    }
}

TEST_F(CameraRecorderTest, AFailedStartReportsAndStartsNothing) {
    // A regular file where a directory is expected makes opening the path fail with "Not a
    // directory", whatever rights the user running the test has.
    QFile blocker(Path("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PacketFixture mjpeg(PacketFixture::Options{});
    PacketFixture::Options raw_options;
    raw_options.codec = AV_CODEC_ID_RAWVIDEO;
    PacketFixture raw(raw_options);
    struct Case {
        const char* name;
        const PacketFixture& fixture;
        QString path;
        const char* log;
    } cases[] = {
        {"path under a regular file", mjpeg, Path("plain/clip.avi"), "ffmpeg error:  Not a directory, ret: "},
        {"no container for the name", mjpeg, Path("clip.unknown"), "failed to open file:"},
        {"uncompressed stream", raw, Path("raw.avi"), "uncompressed video is not recorded"},
    };
    // Taken once the recorder exists, so threads it may own from the beginning are not mistaken
    // for ones left by a failed start.
    const int threads = ThreadCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEvents();
        const int log_start = log_->text().size();
        EXPECT_NE(Start(c.fixture, c.path), 0);
        const QString log = log_->text().mid(log_start);
        // The status changes before the error is signalled, so a listener to recoderError already
        // finds the recorder in RecordFailed.
        EXPECT_EQ(events(), (std::vector<std::string>{"Starting", "Failed", "StartError"}));
        EXPECT_EQ(recorder_->GetStatus(), RecordFailed);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.log))) << log;
        EXPECT_TRUE(log.contains(QStringLiteral(" V camera_recorder.cpp"))) << log;
        EXPECT_EQ(ThreadCount(), threads) << "no thread started";
        EXPECT_FALSE(QFile::exists(c.path));
        recorder_->WriteVideoPacket(mjpeg.time_base(), mjpeg.Copy(0));  // dropped
    }
    // The next start works.
    ClearEvents();
    // The same recorder is used, which shows that a failed start leaves no state that blocks a
    // later one.
    ASSERT_EQ(Start(mjpeg, Path("after.avi")), 0);
    Feed(mjpeg, 0, 2);
    StopAndWait();
    EXPECT_EQ(events(), (std::vector<std::string>{"Starting", "Running", "Finished"}));
    EXPECT_EQ(ReadBack::Of(Path("after.avi").toStdString()).packets.size(), 2u);
}

TEST_F(CameraRecorderTest, AFullDiskFailsTheRecordingAndTheFileIsClosed) {
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("full.avi");
    {
        // Allows 65536 bytes per file, less than the fixture's packets need; a write beyond that
        // fails with EFBIG, much as a full disk fails a write. The limit applies to the whole
        // process, so it is kept to this block.
        FileSizeLimit limit(64 * 1024);
        ASSERT_EQ(Start(fixture, path), 0);
        Feed(fixture, 0, fixture.size());
        ASSERT_TRUE(WaitForEvent("WriteError"));
        // Stopping happens with the limit still in force, so closing the file meets the same fault
        // and must not report "Finished".
        StopAndWait();
    }
    const auto all = events();
    // Guards the two indexed checks below; the first two events are "Starting" and "Running".
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[2], "Failed");
    EXPECT_EQ(all[3], "WriteError");
    EXPECT_EQ(Count("Finished"), 0);
    EXPECT_EQ(Count("WriteError"), 1) << "every later failed write is only logged";
    EXPECT_EQ(Count("Failed"), 1);
    EXPECT_EQ(recorder_->GetStatus(), RecordFailed);
    EXPECT_FALSE(IsOpen(path));
    // Together with the single WriteError event this shows that later packets are still tried and
    // logged, but reported only once.
    EXPECT_GT(log_->text().count(QStringLiteral("failed to write packet to file")), 1);
    EXPECT_TRUE(log_->contains(QStringLiteral("failed to write packet to file, ret: -27desc:File too large")))
        << log_->text();
}

TEST_F(CameraRecorderTest, AFileWhoseEndCannotBeWrittenIsNotSaved) {
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("trailer.avi");
    ASSERT_EQ(Start(fixture, path), 0);
    Feed(fixture, 0, fixture.size());
    // Makes sure no packet is left to fail, so that the error can only come from finishing the
    // file.
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return written().size() == fixture.size(); }));
    ASSERT_GT(QFileInfo(path).size(), 100000) << "the muxer writes in large blocks";
    {
        // Every packet went to the muxer; what it still buffers and the index
        // at the end no longer fit.
        FileSizeLimit limit(static_cast<rlim_t>(QFileInfo(path).size()));
        StopAndWait();
    }
    // "Finished" is missing because success is reported only after the end of the file has been
    // written.
    EXPECT_EQ(events(), (std::vector<std::string>{"Starting", "Running", "Failed", "WriteError"}));
    EXPECT_EQ(recorder_->GetStatus(), RecordFailed);
    EXPECT_FALSE(IsOpen(path));
    EXPECT_TRUE(log_->contains(QStringLiteral("failed to write the end of the record file"))) << log_->text();
}

TEST_F(CameraRecorderTest, StopTwiceAndPacketsAfterTheStop) {
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("twice.avi");
    ASSERT_EQ(Start(fixture, path), 0);
    Feed(fixture, 0, 5);
    recorder_->StopRecord();
    recorder_->StopRecord();  // waits for the first stop, then runs its own
    // Each stop reports its own "Finished", so two events mean both sequences have ended and the
    // file can be read.
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return Count("Finished") == 2; }));
    // Packets that arrive after the stop add no event and do not reach the file, which keeps its
    // five.
    Feed(fixture, 5, 10);
    EXPECT_EQ(events(), (std::vector<std::string>{"Starting", "Running", "Finished", "Finished"}));
    EXPECT_EQ(ReadBack::Of(path.toStdString()).packets.size(), 5u);
}

TEST_F(CameraRecorderTest, DestroyingARunningRecorderClosesTheFile) {
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("quit.avi");
    ASSERT_EQ(Start(fixture, path), 0);
    Feed(fixture, 0, 12);
    // No StopRecord comes before this, so the destructor has to stop the recording itself. The
    // checks below do not wait, which means it returns only after the queue is written and the
    // file closed.
    recorder_.reset();
    EXPECT_TRUE(log_->contains(QStringLiteral("end stop Record")));
    EXPECT_FALSE(IsOpen(path));
    const ReadBack file = ReadBack::Of(path.toStdString());
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.packets.size(), 12u) << "everything queued reaches the file";
}

TEST_F(CameraRecorderTest, AStreamWithInterPicturesStartsAtAKeyPacket) {
    PacketFixture::Options options;
    options.codec = AV_CODEC_ID_MPEG4;
    options.gop = 5;
    options.pictures = 15;
    PacketFixture fixture(options);
    // Checks the fixture itself: with a key picture every 5, packet 2 depends on earlier ones and
    // packet 5 does not.
    ASSERT_FALSE(fixture.packet(2).flags & AV_PKT_FLAG_KEY);
    ASSERT_TRUE(fixture.packet(5).flags & AV_PKT_FLAG_KEY);
    const QString path = Path("inter.avi");
    ASSERT_EQ(Start(fixture, path), 0);
    // Packets 2 to 4 cannot be decoded without picture 0, which was not sent, so they are left
    // out. Of the 13 packets sent, the 10 from packet 5 onwards remain.
    Feed(fixture, 2, 15);
    StopAndWait();
    const ReadBack file = ReadBack::Of(path.toStdString());
    ASSERT_EQ(file.packets.size(), 10u);
    const AVPacket& key = fixture.packet(5);
    EXPECT_EQ(file.packets[0].data, std::vector<std::uint8_t>(key.data, key.data + key.size));
    EXPECT_TRUE(file.packets[0].key);
    // Time is counted from the first packet kept, not from the first one received.
    EXPECT_EQ(file.packets[0].pts, 0);
}

// A writer stuck on a disk that does not take data: the queue stops at its
// bound and the recording fails once, instead of memory growing.
TEST_F(CameraRecorderTest, AStalledWriterHitsTheQueueBound) {
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("stall.avi");
    ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    // The reading end is opened first because opening a FIFO for writing waits for a reader.
    // O_NONBLOCK lets this open return without a writer. Nothing is read for now, so the
    // recorder's writes block once the pipe is full.
    const int reader = open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(Start(fixture, path), 0);
    const std::size_t limit = recorder_->QueueLimit();
    ASSERT_EQ(limit, static_cast<std::size_t>(WinCameraRecorder::kQueueSeconds * 30));
    // Twice the bound, so the queue still overflows although the writer takes some packets out
    // before it blocks.
    for (std::size_t i = 0; i < limit * 2; ++i) recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i));
    EXPECT_EQ(events(), (std::vector<std::string>{"Starting", "Running", "Failed", "WriteError"}));
    // The queue reached its bound but never went past it.
    EXPECT_EQ(recorder_->PeakQueueLength(), limit);
    EXPECT_TRUE(log_->contains(QStringLiteral("packet queue full")));

    // The disk comes back: what was queued is written, then the file closes.
    std::thread drain([reader] {
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(reader, buffer, sizeof(buffer));
            // Zero means the recorder has closed its end, which is what ends this thread.
            if (n == 0) return;
            if (n < 0) {
                // The descriptor does not block, so an empty pipe gives an error here; polling
                // waits up to 10 ms for data instead of spinning.
                pollfd fd{reader, POLLIN, 0};
                poll(&fd, 1, 10);
            }
        }
    });
    // Needs the drain thread already running, since the stop waits for a writer that is blocked on
    // the full pipe. The join can then finish because the file has been closed. The reader is
    // closed last, as a write to a pipe without a reader would raise SIGPIPE.
    StopAndWait();
    drain.join();
    close(reader);
    EXPECT_EQ(Count("WriteError"), 1) << "reported once";
    // Writing out the queue afterwards does not turn the failure into "Finished", since packets
    // were lost when it was full.
    EXPECT_EQ(recorder_->GetStatus(), RecordFailed);
}

}  // namespace

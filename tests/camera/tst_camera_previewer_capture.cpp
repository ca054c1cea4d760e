// Screenshots over the simulated camera's real stream: the request, the picture taken
// from the raw or decoded path, the JPEG file, its signal, toast and usage event.
#include "previewer_test_support.h"

#include "camera/screenshot_writer.h"
#include "log_capture.h"
#include "utilities/helper/toast_notifier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cmath>
#include <optional>

namespace {

using orlo_test::LogCapture;
using orlo_test::ProcessEvents;
using orlo_test::WaitUntil;
using Webcam::CameraPreviewer;
using Webcam::DataReporter;
using Webcam::ScreenshotWriter;

// An upper limit for each wait, not a delay; a wait ends as soon as its condition holds.
constexpr int kWaitMs = 8000;
// Both chroma values lie away from the neutral 128, on opposite sides, so swapped chroma planes or
// a wrong range change the colour visibly.
const std::array<std::uint8_t, 3> kYuv = {150, 100, 160};

// Rounds to the nearest integer before limiting to 0..255, so 194.864 becomes 195.
int Clamp(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// BT.601 in full or studio range.
QColor ExpectedRgb(const std::array<std::uint8_t, 3>& yuv, bool full_range) {
    const double cb = yuv[1] - 128.0;
    const double cr = yuv[2] - 128.0;
    if (full_range) {
        // For kYuv, cb is -28 and cr is 32. Red is 150 + 1.402 * 32 = 194.9, green about 136.8 and
        // blue about 100.4.
        const double y = yuv[0];
        return QColor(Clamp(y + 1.402 * cr), Clamp(y - 0.344136 * cb - 0.714136 * cr), Clamp(y + 1.772 * cb));
    }
    // Studio range puts black at 16 and stretches the rest: 1.164 * (150 - 16) = 156.0. Red then
    // becomes about 207, 12 above the full-range value, so the tolerance of 4 in the test still
    // tells the ranges apart.
    const double y = 1.164 * (yuv[0] - 16.0);
    return QColor(Clamp(y + 1.596 * cr), Clamp(y - 0.392 * cb - 0.813 * cr), Clamp(y + 2.017 * cb));
}

struct CaptureEvent {
    int size = -1;
    bool success = false;
    int count = 0;
};

// Size and success come from the last capture event, while count covers them all. With no event
// the size stays -1, which differs from the 0 of a failed shot.
CaptureEvent CaptureEvents() {
    CaptureEvent event;
    for (const auto& report : DataReporter::Instance()->PostedReports()) {
        // The list also holds other usage reports, such as those on preview states, whose
        // arguments mean something else.
        if (report.operation != "ReportCaptureEvent") continue;
        ++event.count;
        event.size = report.arguments.at(0).toInt();
        event.success = report.arguments.at(1).toBool();
    }
    return event;
}

QStringList Shots(const QString& folder) {
    return QDir(folder).entryList({"*.JPG"}, QDir::Files, QDir::Name);
}

class CaptureTest : public orlo_test::PreviewerTest {
protected:
    void SetUp() override {
        PreviewerTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        Webcam::AppSettings::Instance()->setCapturePath(folder_.path());
        NewCamera({}, true, &device_);
    }

    // The order matters: writes finish first, then the notifications they queued are handled, and
    // only then does the base class tear down. The temporary folder goes later still, with the
    // fixture, so no writer loses it midway.
    void TearDown() override {
        CameraPreviewer::WaitForSnapshotWrites();
        ProcessEvents();
        PreviewerTest::TearDown();
    }

    void Preview(const std::string& raw_format) {
        // The stream is set up before the surface starts the run, so even the first picture has
        // the wanted format and colour.
        Video(*device_, [&](sim::SimVideoSetup& video) {
            video.raw_format = raw_format;
            video.solid_yuv = kYuv;
        });
        Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
        previewer_->setVideoSurface(&surface_);
        // Waits for a picture to be shown, not just for the state, so that a capture has a live
        // stream to draw from. A count left from an earlier preview would end this wait at once,
        // hence callers that preview again clear it first.
        ASSERT_TRUE(WaitUntil([&] { return surface_.presents >= 1; }, kWaitMs));
        ASSERT_EQ(previewer_->state(), CameraPreviewer::Previewing);
    }

    // One capture to its end: the signal's value, or nullopt when none came.
    std::optional<bool> Capture(int requests = 1) {
        // Connected before the requests, so that a quick result is not missed.
        QSignalSpy finished(previewer_, &CameraPreviewer::captureFinished);
        for (int i = 0; i < requests; ++i) previewer_->capturePic();
        if (!WaitUntil([&] { return finished.count() > 0; }, kWaitMs)) return std::nullopt;
        // Pictures after the shot must not take another.
        const int target = surface_.presents + 3;
        // The result is ignored on purpose: if the stream stalls, the signals received so far are
        // still judged. With 5 pictures shown, this waits for the eighth.
        WaitUntil([&] { return surface_.presents >= target; }, kWaitMs);
        CameraPreviewer::WaitForSnapshotWrites();
        ProcessEvents();
        // More than one signal also gives nullopt, so a doubled capture fails the caller's
        // comparison just as a missing one does.
        return finished.count() == 1 ? std::optional<bool>(finished.at(0).at(0).toBool()) : std::nullopt;
    }

    QTemporaryDir folder_;
    std::shared_ptr<sim::SimCamera> device_;
    Webcam::TestSurface surface_;
};

// Both paths: one file for two requests, named by the second, its colour within a few
// levels, the folder in the toast and the size in the unit of the path.
TEST_F(CaptureTest, TwoRequestsSaveOnePictureOfTheStreamsColour) {
    struct Case {
        const char* raw_format;
        bool full_range;
        int divisor;
    };
    // The divisor is the unit of the reported size: a file of 50000 bytes is reported as 48 with
    // 1024 and as 50 with 1000.
    const Case cases[] = {{"", true, 1024}, {"nv12", false, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw_format);
        Peer::Reset(*previewer_);
        surface_.presents = 0;
        DataReporter::Instance()->ClearPostedReports();
        // A picture left from the first case would make two files, and one saved in the same
        // second would push the new name to a "-2" suffix that the pattern below rejects.
        for (const QString& name : Shots(folder_.path())) QFile::remove(folder_.filePath(name));
        Preview(c.raw_format);
        QSignalSpy toast(Webcam::ToastNotifier::Instance(), &Webcam::ToastNotifier::toastDescChanged);
        EXPECT_EQ(Capture(2), std::optional<bool>(true));

        const QStringList shots = Shots(folder_.path());
        ASSERT_EQ(shots.size(), 1);
        EXPECT_TRUE(QRegularExpression("^\\d{8}-\\d{6}\\.JPG$").match(shots[0]).hasMatch()) << shots[0].toStdString();
        const QString path = folder_.filePath(shots[0]);
        QImage image(path, "JPG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(1280, 720));
        const QColor want = ExpectedRgb(kYuv, c.full_range);
        // Two opposite corners and the centre: a wrong row length or plane offset shows up towards
        // the last pixel even when the first is right.
        for (const QPoint& at : {QPoint(0, 0), QPoint(640, 360), QPoint(1279, 719)}) {
            const QColor got = image.pixelColor(at);
            EXPECT_LE(std::abs(got.red() - want.red()), 4) << at.x();
            EXPECT_LE(std::abs(got.green() - want.green()), 4) << at.x();
            EXPECT_LE(std::abs(got.blue() - want.blue()), 4) << at.x();
        }
        ASSERT_EQ(toast.count(), 1);
        EXPECT_EQ(Webcam::ToastNotifier::Instance()->toastDesc(),
                  CameraPreviewer::texts().screenshotSaved + " " + folder_.path());
        const CaptureEvent event = CaptureEvents();
        EXPECT_EQ(event.count, 1);
        EXPECT_TRUE(event.success);
        EXPECT_EQ(event.size, static_cast<int>(QFileInfo(path).size() / c.divisor));
    }
}

TEST_F(CaptureTest, NotPreviewingOnlyLogs) {
    LogCapture log;
    QSignalSpy finished(previewer_, &CameraPreviewer::captureFinished);
    previewer_->capturePic();
    ProcessEvents();
    EXPECT_TRUE(log.contains("camera is not previewing now, cannot capture"));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(CaptureEvents().count, 0);
    Preview("");
    EXPECT_TRUE(Shots(folder_.path()).isEmpty()) << "a refused request is not kept for later";
}

// A capture folder that is gone falls back to the pictures folder, made when missing; a
// pictures folder that cannot be made fails the shot and leaves nothing behind.
TEST_F(CaptureTest, AMissingFolderFallsBackToPicturesAndAnUnwritableOneFails) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_FALSE(pictures.isEmpty());
    // Removed first, so the shot succeeds only if the fallback also creates the folder.
    QDir(pictures).removeRecursively();
    Webcam::AppSettings::Instance()->setCapturePath(folder_.filePath("gone"));
    Preview("");
    EXPECT_EQ(Capture(), std::optional<bool>(true));
    EXPECT_EQ(Shots(pictures).size(), 1);
    EXPECT_EQ(Webcam::ToastNotifier::Instance()->toastDesc(), CameraPreviewer::texts().screenshotSaved + " " + pictures);

    ASSERT_TRUE(QDir(pictures).removeRecursively());
    // A plain file in the folder's place makes creating the folder fail whatever rights the test
    // runs with, which removing write permission would not ensure.
    QFile blocker(pictures);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DataReporter::Instance()->ClearPostedReports();
    EXPECT_EQ(Capture(), std::optional<bool>(false));
    EXPECT_EQ(Webcam::ToastNotifier::Instance()->toastDesc(), CameraPreviewer::texts().screenshotFailed);
    const CaptureEvent event = CaptureEvents();
    EXPECT_EQ(event.count, 1);
    EXPECT_EQ(event.size, 0);
    EXPECT_FALSE(event.success);
    // Clears the way for later tests that need to create the pictures folder.
    QFile::remove(pictures);
}

// A write cut short by the file-size limit leaves neither the file nor a partial one.
TEST_F(CaptureTest, AFailedWriteLeavesNoFile) {
    Preview("");
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error that the writer can handle.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one keeps its value, so the old limit can be
    // restored without special rights.
    rlimit small = old_limit;
    small.rlim_cur = 1000;  // well short of a 1280x720 picture, even a flat one
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the restore, because limit and signal handling
    // apply to the whole process, including what the test framework writes.
    const auto result = Capture();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, std::optional<bool>(false));
    // Lists every file, hidden ones too, since a partial file need not end in .JPG and Shots()
    // would miss it.
    EXPECT_TRUE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(CaptureEvents().success);
}

TEST(ScreenshotWriterTest, ShotsOfOneSecondGetNumberedNames) {
    QTemporaryDir dir;
    QImage image(64, 48, QImage::Format_BGR888);
    image.fill(Qt::darkCyan);
    // A fixed time makes all three saves compete for one name. The first gets it plain and the
    // numbering begins at 2.
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        const auto result = ScreenshotWriter::Save(image, dir.path(), time);
        ASSERT_TRUE(result.saved);
        EXPECT_EQ(result.size, QFileInfo(result.path).size());
        names << QFileInfo(result.path).fileName();
    }
    EXPECT_EQ(names, QStringList({"20260304-050607.JPG", "20260304-050607-2.JPG", "20260304-050607-3.JPG"}));
}

TEST(ScreenshotWriterTest, AShortPacketIsNotConverted) {
    // NV12 takes one and a half bytes per pixel: 64 * 48 * 3 / 2 = 4608. The packet starts one
    // byte short, at 4607, and the push_back below brings it to exactly enough.
    std::vector<std::uint8_t> packet(64 * 48 * 3 / 2 - 1, 128);
    Webcam::SnapshotPlanes planes;
    EXPECT_FALSE(ScreenshotWriter::PackedPlanes(Webcam::PictureLayout::NV12, 64, 48, false, packet.data(),
                                                static_cast<std::int64_t>(packet.size()), &planes));
    packet.push_back(128);
    // The planes are filled again from packet.data(), as push_back may have moved the buffer.
    ASSERT_TRUE(ScreenshotWriter::PackedPlanes(Webcam::PictureLayout::NV12, 64, 48, false, packet.data(),
                                               static_cast<std::int64_t>(packet.size()), &planes));
    EXPECT_EQ(ScreenshotWriter::Convert(planes).size(), QSize(64, 48));
}

}  // namespace

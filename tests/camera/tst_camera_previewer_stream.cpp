// The render runs over the simulated camera's real stream and real FFmpeg: opening with
// its retries, the decode loop, what reaches the surface, and the frame delivery rules.
#include "previewer_test_support.h"

#include "log_capture.h"
#include "modules/develop/develop_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using orlo_test::LogCapture;
using orlo_test::WaitUntil;
using Webcam::CameraPreviewer;
using Webcam::PictureLayout;
using Webcam::TestSurface;

// Ceiling in milliseconds for waits on the real stream, where opening, retries and decoding all
// take time. Waits that name no limit use WaitUntil's default.
constexpr int kStreamWaitMs = 8000;

// Fixture for runs that open the simulated camera. A test creates the camera, sets up its stream
// through device_, then hands surface_ to the previewer, which starts the run. The checks
// afterwards read what the surface recorded, the captured log and the previewer's state.
class PreviewStreamTest : public orlo_test::PreviewerTest {
protected:
    // The current camera, previewing on surface_ at the given size.
    void Preview(int width = 1280, int height = 720) {
        // A size with a type of its own is passed as that type with a null format. For any other
        // size the format is built from the numbers and passed with FormatOther.
        const Webcam::FormatType type = Webcam::GetFormatType(width, height);
        if (type != Webcam::FormatOther) {
            Peer::Rebuild(*previewer_, nullptr, type);
        } else {
            Peer::Rebuild(*previewer_, CameraPreviewer::MakePreviewFormat(width, height), Webcam::FormatOther);
        }
        // Setting the surface is what starts the run, so the format has to be in place by now.
        previewer_->setVideoSurface(&surface_);
        // A failed ASSERT in a helper returns from the helper alone: the failure is recorded, but
        // the calling test carries on with its next line.
        ASSERT_TRUE(WaitForPresents(1));
    }

    // Counts from the presents at the moment of the call, so pictures shown earlier do not satisfy
    // it: with 4 presents so far, WaitForPresents(3) waits for the 7th. A black picture counts as
    // a present too.
    bool WaitForPresents(int more) {
        const int target = surface_.presents + more;
        return WaitUntil([&] { return surface_.presents >= target; }, kStreamWaitMs);
    }

    // Covers a run that gives up by itself as well as one that was stopped. It says nothing of the
    // reason, so tests check the state or the log next.
    bool WaitForEnd() { return WaitUntil([&] { return !Peer::HasRun(*previewer_); }, kStreamWaitMs); }

    // Counts the line logged at the start of a run. The LogCapture must exist before the run
    // begins, or that start is missed.
    static int Runs(const LogCapture& log) { return log.text().count("previewer start"); }

    // Pixel formats in the order the surface was started with them. A black picture shows up here
    // as Format_RGB32, even if later pictures have replaced it.
    std::vector<QVideoFrame::PixelFormat> StartedFormats() const {
        std::vector<QVideoFrame::PixelFormat> formats;
        for (const auto& format : surface_.starts) formats.push_back(format.pixelFormat());
        return formats;
    }

    // Filled by NewCamera. Tests use it to change the stream, inject faults or unplug while the
    // previewer is running.
    std::shared_ptr<sim::SimCamera> device_;
    TestSurface surface_;
};

TEST_F(PreviewStreamTest, ABusyCameraIsOccupiedUntilItsHolderLetsGo) {
    NewCamera({}, true, &device_);
    // Takes the camera's stream as another user would, and keeps it for as long as this object
    // holds the input.
    port::VideoInput held = HoldStream(*device_);
    Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
    previewer_->setVideoSurface(&surface_);
    ASSERT_TRUE(WaitUntil([&] { return previewer_->state() == CameraPreviewer::PreviewOccupied; }));
    EXPECT_EQ(surface_.presents, 0);

    // Assigning an empty input releases the stream. The test does not call the previewer again, so
    // the pictures that follow come from its own retries.
    held = {};
    ASSERT_TRUE(WaitForPresents(3));
    EXPECT_EQ(previewer_->state(), CameraPreviewer::Previewing);
    EXPECT_EQ(surface_.LastSize(), QSize(1280, 720));
    ASSERT_FALSE(surface_.starts.empty());
    // The decoder delivers 4:2:2 (yuvj422p, checked below), so this format shows that the picture
    // was converted to 4:2:0 on its way to the surface.
    EXPECT_EQ(surface_.starts.back().pixelFormat(), QVideoFrame::Format_YUV420P);
    EXPECT_EQ(surface_.starts.back().yCbCrColorSpace(), QVideoSurfaceFormat::YCbCr_JPEG) << "JPEGs are full range";
    EXPECT_EQ(previewer_->renderStats().decoderPixelFormat, "yuvj422p");
}

TEST_F(PreviewStreamTest, UnpluggingClosesWithABlackPicture) {
    NewCamera({}, true, &device_);
    Preview();
    // The "on" report has to be in before the unplug, otherwise the exact list of reports compared
    // below would depend on timing.
    ASSERT_TRUE(WaitUntil([&] { return PreviewReports() == QStringList{":on"}; }));
    device_->Unplug();
    ASSERT_TRUE(WaitForEnd());
    // The end of the run is seen before events it queued for this thread are handled. They are
    // delivered here, ahead of the checks on state and reports.
    orlo_test::ProcessEvents();

    EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewClosed);
    EXPECT_EQ(PreviewReports(), (QStringList{":on", "camera_disconnected:off"}));
    // The closing picture is RGB32 at 1920x1080, although the preview ran at 1280x720.
    EXPECT_EQ(surface_.last.pixelFormat(), QVideoFrame::Format_RGB32);
    EXPECT_EQ(surface_.LastSize(), QSize(1920, 1080));
    // Opaque black in every pixel (B, G, R, alpha in memory).
    const auto black = surface_.Plane(0, 1920 * 4, 1080);
    // The size is checked first, because an empty plane would skip the loop and pass as black. The
    // loop then stops at the first wrong byte; index 3 of each group of four is alpha and must be
    // 0xFF.
    bool opaque_black = black.size() == 1920u * 4 * 1080;
    for (std::size_t i = 0; opaque_black && i < black.size(); ++i) opaque_black = black[i] == (i % 4 == 3 ? 0xFF : 0);
    EXPECT_TRUE(opaque_black);
}

TEST_F(PreviewStreamTest, ASizeRefusedByAFreeCameraFallsBackTo1080p30) {
    NewCamera({}, true, &device_);
    // The camera refuses this one size while nobody holds its stream, so the failed open cannot be
    // put down to another user.
    Video(*device_, [](sim::SimVideoSetup& video) { video.refused_sizes = {{1280, 720}}; });
    LogCapture log;
    Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
    previewer_->setVideoSurface(&surface_);
    // Waits for the pixel format, not for a number of presents: a black RGB32 picture would count
    // as a present, while YUV420P has to come from a decoded one.
    ASSERT_TRUE(WaitUntil([&] { return surface_.last.pixelFormat() == QVideoFrame::Format_YUV420P; }, kStreamWaitMs));
    EXPECT_TRUE(log.contains("cannot open stream when it isn't occupied, something wrong !!!"));
    EXPECT_TRUE(log.contains("reset previewer"));
    EXPECT_EQ(previewer_->GetCurFormatName(), "1920x1080");
    EXPECT_EQ(surface_.LastSize(), QSize(1920, 1080));
}

// Two failures with opposite outcomes. When opening fails and the status cannot be read, the run
// ends and keeps its format; when the camera itself cannot be reached, the previewer starts run
// after run until it is closed.
TEST_F(PreviewStreamTest, AnUnreadableStatusEndsTheRunAndAMissingCameraRestartsIt) {
    constexpr std::uint32_t kDeviceStatus = 11;
    NewCamera({}, true, &device_);
    Video(*device_, [](sim::SimVideoSetup& video) { video.refused_sizes = {{1280, 720}}; });
    // The same refused size as in the fallback test, but now the status reads fail as well. The
    // count is set high so that repeated reads within the run keep failing.
    device_->FailNext(1000, E_FAIL, sim::SimMatch::Selector(kDeviceStatus, sim::SimOp::Get));
    {
        LogCapture log;
        Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
        previewer_->setVideoSurface(&surface_);
        ASSERT_TRUE(WaitForEnd());
        orlo_test::ProcessEvents();
        EXPECT_TRUE(log.contains("failed to get camera status"));
        EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewClosed);
        EXPECT_EQ(previewer_->GetCurFormatName(), "1280x720") << "no reset to 1080p";
        EXPECT_EQ(Runs(log), 1);
    }
    // Drops what is left of the 1000 failures before the second half.
    device_->ClearFaults();
    Peer::Reset(*previewer_);

    // A camera the library cannot reach: each pass asks for a new run until one is stopped.
    auto unreachable = std::make_shared<Webcam::CameraZenta>("not-listed");
    cameras_.push_back(unreachable);
    Webcam::CameraController::Instance()->setCamera(unreachable);
    LogCapture log;
    previewer_->setVideoSurface(&surface_);
    // Restarts go on by themselves, so the test waits for at least two; an exact count could
    // already be passed when it is looked at.
    ASSERT_TRUE(WaitUntil([&] { return Runs(log) >= 2; }, kStreamWaitMs));
    EXPECT_TRUE(log.contains("uvc is nullptr, restart previewer thread!"));
    // Closing is what breaks the chain of restarts, and the run must then end even though no
    // camera was ever reached.
    previewer_->closePreview();
    ASSERT_TRUE(WaitForEnd());
}

TEST_F(PreviewStreamTest, AStopEndsARunBlockedInTheDevice) {
    NewCamera({}, true, &device_);
    // Blocked while opening: the camera sends nothing at all.
    Video(*device_, [](sim::SimVideoSetup& video) { video.paused = true; });
    LogCapture log;
    Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
    previewer_->setVideoSurface(&surface_);
    // The log line shows that the run has got as far as opening. The short wait after it lets the
    // thread enter the call that blocks, so that the stop meets it there and not before.
    ASSERT_TRUE(WaitUntil([&] { return log.contains("----------start open"); }));
    QTest::qWait(50);
    previewer_->closePreview();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(surface_.presents, 1) << "only the black picture";

    // Blocked while reading: the camera stalls mid-stream.
    Video(*device_, [](sim::SimVideoSetup& video) { video.paused = false; });
    previewer_->startPreview();
    // Counted from the presents so far, so the black picture of the first stop does not stand in
    // for a streamed one.
    ASSERT_TRUE(WaitForPresents(2));
    Video(*device_, [](sim::SimVideoSetup& video) { video.paused = true; });
    QTest::qWait(50);
    previewer_->closePreview();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewClosed);
}

TEST_F(PreviewStreamTest, ACompressedSizeChangeRestartsTheSurfaceOnce) {
    NewCamera({}, true, &device_);
    // The camera starts at 1280x720 and switches to 640x480 after five frames, without being asked
    // to.
    Video(*device_, [](sim::SimVideoSetup& video) {
        video.resize_after_frames = 5;
        video.resize_width = 640;
        video.resize_height = 480;
    });
    LogCapture log;
    Preview();
    ASSERT_TRUE(WaitUntil([&] { return surface_.LastSize() == QSize(640, 480); }, kStreamWaitMs));
    // More pictures at the new size give a repeated surface start the chance to show up before the
    // starts are counted.
    ASSERT_TRUE(WaitForPresents(3));

    ASSERT_EQ(surface_.starts.size(), 2u) << "once for each size";
    EXPECT_EQ(surface_.starts[1].frameSize(), QSize(640, 480));
    EXPECT_TRUE(log.contains("stream resolution changed! init_w: 1280, init_h: 720, actual_w: 640, actual_h: 480"));
    EXPECT_TRUE(FormatNames(*previewer_).contains("640x480"));
    EXPECT_EQ(Runs(log), 1) << "the run goes on";
}

TEST_F(PreviewStreamTest, ARawPacketSizeChangeTakesTheCamerasSize) {
    NewCamera({}, true, &device_);
    // The same size change as above, but in uncompressed nv12, where no decoder is there to report
    // the new size.
    Video(*device_, [](sim::SimVideoSetup& video) {
        video.raw_format = "nv12";
        video.resize_after_frames = 5;
        video.resize_width = 640;
        video.resize_height = 480;
    });
    LogCapture log;
    Preview();
    EXPECT_EQ(surface_.last.pixelFormat(), QVideoFrame::Format_NV12);
    ASSERT_TRUE(WaitUntil([&] { return surface_.LastSize() == QSize(640, 480); }, kStreamWaitMs));
    EXPECT_TRUE(log.contains("change play resolution width to : 640"));
    EXPECT_EQ(previewer_->renderStats().decoderPixelFormat, "") << "raw pictures are not decoded";
}

TEST_F(PreviewStreamTest, RawAndCompressedRunsAlternate) {
    NewCamera({}, true, &device_);
    // Raw, compressed, raw: this order covers the switch in both directions, so anything one kind
    // of run leaves behind would disturb the next.
    const bool raw_runs[] = {true, false, true};
    for (bool raw : raw_runs) {
        SCOPED_TRACE(raw ? "raw" : "compressed");
        Video(*device_, [raw](sim::SimVideoSetup& video) { video.raw_format = raw ? "nv12" : ""; });
        // The first pass has no run yet and starts one through Preview. Later passes find one
        // going and restart it, so that the stream is opened again with the new layout.
        if (Peer::HasRun(*previewer_)) {
            previewer_->ReStartPreview();
            ASSERT_TRUE(WaitUntil([&] {
                // Neighbouring passes expect different pixel formats, so a last picture left from
                // the previous run cannot end this wait early.
                return surface_.last.pixelFormat() == (raw ? QVideoFrame::Format_NV12 : QVideoFrame::Format_YUV420P);
            }, kStreamWaitMs));
        } else {
            Preview();
        }
        ASSERT_TRUE(WaitForPresents(2));
        EXPECT_EQ(surface_.last.pixelFormat(), raw ? QVideoFrame::Format_NV12 : QVideoFrame::Format_YUV420P);
    }
}

TEST_F(PreviewStreamTest, AFormatSwitchShowsNoBlackPicture) {
    NewCamera({}, true, &device_);
    Preview();
    previewer_->setCurFormatIndex(1);  // 1920x1080
    ASSERT_TRUE(WaitUntil([&] { return surface_.LastSize() == QSize(1920, 1080); }, kStreamWaitMs));
    const auto formats = StartedFormats();
    // Looks through the whole history of surface starts, since a short black picture would be gone
    // from surface_.last by now.
    EXPECT_EQ(std::count(formats.begin(), formats.end(), QVideoFrame::Format_RGB32), 0);
    EXPECT_EQ(previewer_->state(), CameraPreviewer::Previewing);
}

// A flat 4:2:2 full-range picture arrives as I420 with its values, at an even and at an
// odd chroma width (whose rows a 4-byte alignment would pad).
TEST_F(PreviewStreamTest, ASolidPictureKeepsItsValuesAndPlanes) {
    const std::array<std::uint8_t, 3> yuv = {200, 60, 180};
    const QSize sizes[] = {{1280, 720}, {322, 240}};
    NewCamera({}, true, &device_);
    Video(*device_, [&](sim::SimVideoSetup& video) { video.solid_yuv = yuv; });
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        // Ends the previous size's preview before the present count is cleared for the next one.
        Peer::Reset(*previewer_);
        surface_.presents = 0;
        Preview(size.width(), size.height());
        ASSERT_TRUE(WaitForPresents(1));
        ASSERT_EQ(surface_.LastSize(), size);
        EXPECT_EQ(surface_.starts.back().yCbCrColorSpace(), QVideoSurfaceFormat::YCbCr_JPEG);
        // Half the width, rounded up: 322 gives (322 + 1) / 2 = 161 bytes a row. Rows padded to a
        // multiple of 4 would take 164 and shift the bytes from the second row on.
        const int chroma_width = (size.width() + 1) / 2;
        const std::vector<std::uint8_t> planes[] = {surface_.Plane(0, size.width(), size.height()),
                                                     surface_.Plane(1, chroma_width, size.height() / 2),
                                                     surface_.Plane(2, chroma_width, size.height() / 2)};
        for (int plane = 0; plane < 3; ++plane) {
            // The minimum and maximum below are dereferenced, which an empty plane does not allow.
            ASSERT_FALSE(planes[plane].empty());
            const auto [low, high] = std::minmax_element(planes[plane].begin(), planes[plane].end());
            // With both the lowest and the highest byte within 2 of the value, the whole plane is:
            // luma 200 may range from 198 to 202. The margin allows for JPEG rounding.
            EXPECT_LE(std::abs(*low - yuv[plane]), 2) << "plane " << plane;
            EXPECT_LE(std::abs(*high - yuv[plane]), 2) << "plane " << plane;
        }
    }
}

// The reader may be only one packet ahead, so the corrupt packet is the newest waiting
// however busy the machine: it is decoded, refused and skipped, and the run goes on.
TEST_F(PreviewStreamTest, ACorruptPacketIsSkipped) {
    const QString skipped = QStringLiteral("skipped a packet the decoder cannot read");
    NewCamera({}, true, &device_);
    Video(*device_, [](sim::SimVideoSetup& video) { video.corrupt_frame = 3; });
    // Set before Preview, so the limit already holds when the reader fetches its first packets.
    Peer::SetPacketsAhead(*previewer_, 1);
    LogCapture log;
    Preview();
    ASSERT_TRUE(WaitUntil([&] { return log.contains(skipped); }, kStreamWaitMs));
    // Counts from after the skip was logged, which proves that the decoder still works once it has
    // refused a packet.
    ASSERT_TRUE(WaitForPresents(3)) << "pictures after the corrupt one are shown";
    EXPECT_EQ(log.text().count(skipped), 1);
    EXPECT_EQ(Runs(log), 1);
    EXPECT_FALSE(log.contains("wait thread stop")) << "no restart asked for";
    EXPECT_EQ(previewer_->state(), CameraPreviewer::Previewing);
}

// Raw yuyv422 is converted to NV12 and shown. Raw rgb24 ends the run with a log line and no second
// attempt.
TEST_F(PreviewStreamTest, RawLayoutsAreShownConvertedOrRefused) {
    struct Case {
        const char* format;
        bool shown;
    };
    const Case cases[] = {{"yuyv422", true}, {"rgb24", false}};
    NewCamera({}, true, &device_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Peer::Reset(*previewer_);
        surface_.presents = 0;
        Video(*device_, [&](sim::SimVideoSetup& video) {
            video.raw_format = c.format;
            video.solid_yuv = std::array<std::uint8_t, 3>{200, 60, 180};
        });
        LogCapture log;
        Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
        previewer_->setVideoSurface(&surface_);
        if (c.shown) {
            ASSERT_TRUE(WaitForPresents(2));
            EXPECT_EQ(surface_.last.pixelFormat(), QVideoFrame::Format_NV12);
            ASSERT_EQ(surface_.LastSize(), QSize(1280, 720));
            const auto luma = surface_.Plane(0, 1280, 720);
            // NV12 keeps Cb and Cr interleaved in one plane: 640 pairs make a row of 1280 bytes,
            // and there are 360 rows for 720 lines of picture.
            const auto chroma = surface_.Plane(1, 1280, 360);
            // Exact values, with no margin as in the JPEG test, because raw pictures go through no
            // lossy compression.
            EXPECT_EQ(std::count(luma.begin(), luma.end(), 200), 1280 * 720);
            // 640 * 360 = 230400 is half of the plane's bytes. Together with the two bytes checked
            // below, this tells NV12 from a layout with Cr first.
            EXPECT_EQ(std::count(chroma.begin(), chroma.end(), 60), 640 * 360) << "Cb in the even bytes";
            EXPECT_EQ(chroma[0], 60);
            EXPECT_EQ(chroma[1], 180);
            continue;
        }
        ASSERT_TRUE(WaitForEnd());
        EXPECT_TRUE(log.contains(QString("unsupported raw pixel format: ") + c.format));
        EXPECT_EQ(previewer_->state(), CameraPreviewer::PreviewClosed);
        EXPECT_EQ(Runs(log), 1) << "no retry of a layout that cannot be shown";
    }
}

// The decode loop starts the recording at the next packet, copies the compressed packets
// into it, and a size change of the stream stops it.
TEST_F(PreviewStreamTest, ARecordingTakesThePacketsUntilTheSizeChanges) {
    NewCamera({}, true, &device_);
    Video(*device_, [](sim::SimVideoSetup& video) {
        // Leaves enough pictures of the first size for the recording to get going before the
        // change, and sets the upper bound checked at the end.
        video.resize_after_frames = 45;
        video.resize_width = 640;
        video.resize_height = 480;
    });
    Preview();
    auto* recorder = previewer_->findChild<Webcam::WinCameraRecorder*>();
    ASSERT_TRUE(recorder);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.avi"));
    recorder->SetFilePath(path);
    // A request only: the decode loop picks it up and moves the status on to RecordRunning itself.
    recorder->SetStatus(RecordStarting);
    ASSERT_TRUE(WaitUntil([&] { return recorder->GetStatus() == RecordRunning; }, kStreamWaitMs));
    // The test never asks for a stop, so reaching RecordFinished is the work of the size change.
    ASSERT_TRUE(WaitUntil([&] { return recorder->GetStatus() == RecordFinished; }, kStreamWaitMs));
    // The end of the recording must not end the preview, which goes on at the new size.
    EXPECT_TRUE(WaitUntil([&] { return surface_.LastSize() == QSize(640, 480); }, kStreamWaitMs));

    // Every picture in the file decoded: all of the first size.
    AVFormatContext* file = nullptr;
    ASSERT_EQ(avformat_open_input(&file, path.toLocal8Bit().constData(), nullptr, nullptr), 0);
    // No stream parameters are copied into the decoder: a JPEG carries its own dimensions, so the
    // size read back is that of the picture and not the one in the file's header.
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_MJPEG));
    ASSERT_EQ(avcodec_open2(decoder, nullptr, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int jpegs = 0;
    std::vector<std::string> other_sizes;
    while (av_read_frame(file, packet) >= 0) {
        // 0xFF 0xD8 is the marker that opens a JPEG. Packets without it, empty ones included, are
        // neither counted nor decoded.
        if (packet->size >= 2 && packet->data[0] == 0xFF && packet->data[1] == 0xD8) {
            ++jpegs;
            if (avcodec_send_packet(decoder, packet) == 0 && avcodec_receive_frame(decoder, frame) == 0) {
                if (frame->width != 1280 || frame->height != 720)
                    other_sizes.push_back(std::to_string(jpegs) + ": " + std::to_string(frame->width) + "x" +
                                          std::to_string(frame->height));
                av_frame_unref(frame);
            }
        }
        // av_read_frame hands out a new reference with each packet, which has to be released
        // before the next read.
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&file);
    EXPECT_GT(jpegs, 0);
    EXPECT_TRUE(other_sizes.empty()) << "nothing after the size change; pictures " << ::testing::PrintToString(other_sizes);
    // Pictures the recorder repeated into gaps in the capture times are not the camera's.
    EXPECT_LE(jpegs - recorder->PicturesRepeated(), 45);
}

// Frame delivery driven directly, on a clock the test moves.
class FrameDeliveryTest : public orlo_test::PreviewerTest {
protected:
    // The base SetUp comes first because previewer_ is used below. Just the clock is replaced in
    // the timing and the other settings stay. The lambda reads a member of this fixture, so it
    // must not be called once the fixture is gone.
    void SetUp() override {
        PreviewerTest::SetUp();
        Webcam::CameraTiming timing = Webcam::GetCameraTiming();
        timing.now = [this] { return now_ms_.load(); };
        Webcam::SetCameraTiming(timing);
        // The window belongs to no single previewer (the call takes none), so pictures counted by
        // an earlier test would otherwise carry over.
        Peer::ResetFrameRateWindow();
        Peer::Rebuild(*previewer_, nullptr, Webcam::Format1920x1080);
    }

    // 12 bytes are exactly one 4x2 I420 picture: 8 of luma, then 2 for each chroma plane. One
    // value fills them all, so a picture can be recognised by any of its bytes.
    void Picture(std::uint8_t value = 0) { Peer::UpdateFrame(*previewer_, 4, 2, std::vector<std::uint8_t>(12, value)); }

    // Publishes a measured rate of count pictures.
    void MeasureRate(int count) {
        Peer::ResetFrameRateWindow();
        Picture();  // closes the empty window at once
        // For a count of 30 this loop delivers 29 pictures at one clock value, and the one after
        // the clock has moved makes 30.
        for (int i = 1; i < count; ++i) Picture();
        // Just over one second, so that the next picture finds the window expired.
        now_ms_ += 1001;
        Picture();  // the count'th picture of the new window closes it
    }

    // Atomic because the previewer reads the clock on whichever thread delivers a picture, while
    // the test moves it from its own.
    std::atomic<std::int64_t> now_ms_{1000000};
};

TEST_F(FrameDeliveryTest, FrameRateCountsTheLastWindow) {
    Webcam::Develop* develop = Webcam::CameraController::Instance()->develop();
    ASSERT_TRUE(develop);
    develop->setShowFPS(true);
    LogCapture log;
    Picture();
    EXPECT_EQ(previewer_->realFrameRate(), 1) << "the first picture closes the empty window";
    for (int i = 1; i <= 62; ++i) {
        // Computed from the start and not added up, so rounding does not accumulate: 33, 66, 100
        // ms and so on. The 62nd picture is at 2066 ms, long enough for two windows of a second to
        // close.
        now_ms_ = 1000000 + i * 1000 / 30;
        Picture();
    }
    // Picture 30 falls on exactly 1000 ms and picture 31 on 1033, so either count is right,
    // depending on which of them closes the window.
    EXPECT_TRUE(previewer_->realFrameRate() == 30 || previewer_->realFrameRate() == 31) << previewer_->realFrameRate();
    EXPECT_TRUE(log.contains(QString("current frame rate is : %1").arg(previewer_->realFrameRate())));
    develop->setShowFPS(false);
}

TEST_F(FrameDeliveryTest, HdrIsOffAt4KAndAroundSixtyFps) {
    struct Case {
        Webcam::FormatType format;
        int rate;
        bool hdr;
    };
    // The pairs 54/55 and 65/66 pin down both ends of the range without HDR, 55 to 65 inclusive.
    // The last case has a rate that allows HDR at 1080p, so there the size alone turns it off.
    const Case cases[] = {
        {Webcam::Format1920x1080, 30, true}, {Webcam::Format1920x1080, 60, false},
        {Webcam::Format1920x1080, 55, false}, {Webcam::Format1920x1080, 65, false},
        {Webcam::Format1920x1080, 54, true}, {Webcam::Format1920x1080, 66, true},
        {Webcam::Format3840x2160, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        Peer::Rebuild(*previewer_, nullptr, c.format);
        MeasureRate(c.rate);
        // Checks the measured rate before relying on it; a wrong rate would make the HDR result
        // below meaningless.
        ASSERT_EQ(previewer_->realFrameRate(), c.rate);
        EXPECT_EQ(previewer_->enableHDR(), c.hdr);
    }
}

TEST_F(FrameDeliveryTest, PicturesWithoutASurfaceAreCountedNotShown) {
    QSignalSpy frames(previewer_, &CameraPreviewer::updateVideoData);
    // The counters are compared as differences, so the test does not depend on them starting at
    // zero.
    const auto before = previewer_->renderStats().framesDelivered;
    Picture();
    Picture();
    EXPECT_EQ(frames.count(), 2);
    EXPECT_EQ(previewer_->renderStats().framesDelivered - before, 2);
    // The first picture closed the empty window with a count of 1. The clock has not moved since,
    // so the second is still waiting in an open window.
    EXPECT_EQ(previewer_->realFrameRate(), 1);
}

TEST_F(FrameDeliveryTest, AShortPictureIsZeroFilledAndALongOneCut) {
    TestSurface surface;
    previewer_->setVideoSurface(&surface);  // no camera: no run starts
    // Five bytes for a picture of twelve: they fill five of the eight luma bytes, and the rest of
    // luma and both chroma planes must read 0 instead of whatever the memory held.
    Peer::UpdateFrame(*previewer_, 4, 2, std::vector<std::uint8_t>(5, 0xFF));
    EXPECT_EQ(surface.Plane(0, 4, 2), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
    EXPECT_EQ(surface.Plane(1, 2, 1), (std::vector<std::uint8_t>{0, 0}));

    LogCapture log;
    Peer::UpdateFrame(*previewer_, 4, 2, std::vector<std::uint8_t>(40, 7));
    EXPECT_TRUE(log.contains("size error! w: 4, h: 2, mapped_size: 12, pkt_size: 40"));
    // The third plane is the last 2 of the 12 bytes, so finding 7 there shows that the picture was
    // filled to its end and the other 28 bytes were dropped.
    EXPECT_EQ(surface.Plane(2, 2, 1), (std::vector<std::uint8_t>{7, 7}));
}

// A GUI thread that does not keep up gets the newest two pictures, not a growing queue.
TEST_F(FrameDeliveryTest, AStalledGuiThreadGetsTheNewestTwoPictures) {
    TestSurface surface;
    previewer_->setVideoSurface(&surface);
    const auto before = previewer_->renderStats().framesDropped;
    // Pictures delivered from a second thread have to be queued for this one. In the test above
    // they came from this thread and could be checked at once.
    std::thread render([this] {
        for (std::uint8_t value = 1; value <= 5; ++value) Picture(value);
    });
    // Joining before events are processed is the stall: all five pictures arrive while this thread
    // handles none.
    render.join();
    orlo_test::ProcessEvents();
    // Of the values 1 to 5, the oldest three are dropped. Pictures 4 and 5 are presented in that
    // order, which leaves 5 on the surface.
    EXPECT_EQ(previewer_->renderStats().framesDropped - before, 3);
    EXPECT_EQ(surface.presents, 2);
    EXPECT_EQ(surface.Plane(0, 4, 1), (std::vector<std::uint8_t>{5, 5, 5, 5}));
}

}  // namespace

// What the preview shows over the simulated camera's real stream: the newest picture
// after the decode loop fell behind (while a recording still gets every packet), a
// stream decoded at the size of its area (screenshots still at full size), and the
// picture item of the software scene graph.
#include "previewer_test_support.h"

#include "camera/picture_buffer.h"
#include "camera/preview_picture_item.h"
#include "camera/screenshot_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <cmath>
#include <limits>

namespace {

using orlo_test::ProcessEvents;
using orlo_test::WaitUntil;
using Webcam::CameraPreviewer;

constexpr int kWaitMs = 10000;

std::int64_t SteadyUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Keeps when each picture was presented and when its packet was read.
class TimedSurface : public Webcam::TestSurface {
public:
    bool present(const QVideoFrame& frame) override {
        std::lock_guard<std::mutex> lock(mutex);
        shown.push_back({SteadyUs(), frame.startTime()});
        return TestSurface::present(frame);
    }
    struct Shown {
        std::int64_t presented_us;
        std::int64_t read_us;
    };
    std::mutex mutex;
    std::vector<Shown> shown;
};

// Decodes every picture of an MJPEG file in order and hands each to seen.
void ForEachPicture(const std::string& path, int lowres, const std::function<void(const AVFrame*)>& seen) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return;
    const AVCodec* codec = avcodec_find_decoder(input->streams[0]->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, input->streams[0]->codecpar);
    decoder->lowres = lowres;
    avcodec_open2(decoder, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(input, packet) >= 0) {
        if (avcodec_send_packet(decoder, packet) >= 0 && avcodec_receive_frame(decoder, frame) == 0) {
            seen(frame);
            av_frame_unref(frame);
        }
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
}

// The pictures of an MJPEG file, each decoded at full size and made into an image as a
// screenshot is.
std::vector<QImage> DecodeAll(const std::string& path, int lowres = 0) {
    std::vector<QImage> images;
    ForEachPicture(path, lowres, [&images](const AVFrame* frame) {
        Webcam::PictureBuffer buffer;
        buffer.Allocate(Webcam::PictureLayout::I420, frame->width, frame->height);
        Webcam::ConvertedPicture picture = buffer.ConvertFrom(frame);
        Webcam::SnapshotPlanes planes;
        planes.layout = Webcam::PictureLayout::I420;
        planes.width = frame->width;
        planes.height = frame->height;
        planes.full_range = buffer.full_range();
        for (int i = 0; i < 3; ++i) {
            planes.data[i] = picture.data[i];
            planes.stride[i] = picture.stride[i];
        }
        images.push_back(Webcam::ScreenshotWriter::Convert(planes).convertToFormat(QImage::Format_RGB32));
    });
    return images;
}

// Mean difference per colour channel of two pictures of one size, on a grid of samples.
double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
    double sum = 0;
    long samples = 0;
    for (int y = 0; y < a.height(); y += 3) {
        for (int x = 0; x < a.width(); x += 3) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            samples += 3;
        }
    }
    return sum / samples;
}

// What the scene graph draws for the item.
QImage Grab(QQuickItem* item) {
    QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage();
    if (!grab) return {};
    bool ready = false;
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, [&] { ready = true; });
    if (!WaitUntil([&] { return ready; }, kWaitMs)) return {};
    return grab->image().convertToFormat(QImage::Format_RGB32);
}

class PreviewDisplayTest : public orlo_test::PreviewerTest {
protected:
    void SetUp() override {
        PreviewerTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        Webcam::AppSettings::Instance()->setCapturePath(folder_.path());
        Webcam::AppSettings::Instance()->setRecordingPath(folder_.path());
        Peer::ResetRecording(*previewer_);
        NewCamera({}, true, &device_);
    }
    void TearDown() override {
        previewer_->setDisplaySize(0, 0);
        CameraPreviewer::WaitForSnapshotWrites();
        PreviewerTest::TearDown();
    }
    void Preview(QAbstractVideoSurface* surface) {
        Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
        previewer_->setVideoSurface(surface);
        ASSERT_TRUE(WaitUntil([&] { return previewer_->state() == CameraPreviewer::Previewing; }, kWaitMs));
    }
    void EndPreview() {
        previewer_->setVideoSurface(nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !Peer::HasRun(*previewer_); }, kWaitMs));
    }

    QTemporaryDir folder_;
    std::shared_ptr<sim::SimCamera> device_;
};

// A second's backlog: the first picture after the stall is one of the newest packets, not
// the oldest waiting, and the recording got every packet read meanwhile.
TEST_F(PreviewDisplayTest, AfterAStallTheNewestPictureIsShownAndEveryPacketRecorded) {
    TimedSurface surface;
    Preview(&surface);
    ASSERT_TRUE(WaitUntil([&] { return surface.presents >= 3; }, kWaitMs));
    previewer_->record();
    ASSERT_TRUE(WaitUntil([&] { return previewer_->onRecording(); }, kWaitMs));
    auto unrecorded = [&] {
        const CameraPreviewer::RenderStats stats = previewer_->renderStats();
        return stats.framesRead - stats.packetsToRecorder;
    };
    ASSERT_TRUE(WaitUntil([&] { return previewer_->renderStats().packetsToRecorder >= 3; }, kWaitMs));
    const std::int64_t unrecorded_before = unrecorded();
    const std::int64_t skipped_before = previewer_->renderStats().framesSkipped;

    previewer_->InjectDecodeStall(1000);
    ASSERT_TRUE(WaitUntil([&] { return previewer_->renderStats().stallEndedUs > 0; }, kWaitMs));
    const std::int64_t stall_end = previewer_->renderStats().stallEndedUs;
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(surface.mutex);
        return !surface.shown.empty() && surface.shown.back().presented_us > stall_end;
    }, kWaitMs));
    TimedSurface::Shown first_after{};
    {
        std::lock_guard<std::mutex> lock(surface.mutex);
        for (const auto& shown : surface.shown) {
            if (shown.presented_us > stall_end) {
                first_after = shown;
                break;
            }
        }
    }
    // Replaying the backlog would show a packet read about a second before the end.
    EXPECT_GT(first_after.read_us, stall_end - 500 * 1000)
        << "shown picture read " << (stall_end - first_after.read_us) / 1000 << " ms before the stall ended";
    EXPECT_GE(previewer_->renderStats().framesSkipped - skipped_before, 10) << "the backlog was not decoded";
    const std::int64_t unrecorded_after = unrecorded();
    EXPECT_LE(std::abs(unrecorded_after - unrecorded_before), 1) << "packets read but not handed to the recording";
    previewer_->record();
    ASSERT_TRUE(WaitUntil([&] { return !previewer_->onRecording(); }, kWaitMs));
    EndPreview();
}

// An area half the stream's size: the decoder halves the picture, a screenshot is still
// the full picture of one of the camera's packets.
TEST_F(PreviewDisplayTest, ASmallAreaDecodesSmallAndAScreenshotIsFullSize) {
    const std::string sent = folder_.filePath("sent.nut").toStdString();
    Video(*device_, [&](sim::SimVideoSetup& video) { video.record_to = sent; });
    previewer_->setDisplaySize(640, 360);
    Webcam::TestSurface surface;
    Preview(&surface);
    ASSERT_TRUE(WaitUntil([&] { return surface.presents >= 2; }, kWaitMs));
    EXPECT_EQ(surface.LastSize(), QSize(640, 360));
    EXPECT_EQ(previewer_->renderStats().decodeLowres, 1);

    QSignalSpy finished(previewer_, &CameraPreviewer::captureFinished);
    previewer_->capturePic();
    ASSERT_TRUE(WaitUntil([&] { return finished.count() > 0; }, kWaitMs));
    CameraPreviewer::WaitForSnapshotWrites();
    EndPreview();
    const QStringList shots = QDir(folder_.path()).entryList({"*.JPG"}, QDir::Files);
    ASSERT_EQ(shots.size(), 1);
    const QImage shot = QImage(folder_.filePath(shots[0])).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(1280, 720));

    // The best match among the camera's packets decoded at full size is close (JPEG's
    // loss); the same packet decoded small and enlarged is further off.
    const std::vector<QImage> full = DecodeAll(sent);
    const std::vector<QImage> small = DecodeAll(sent, 1);
    ASSERT_FALSE(full.empty());
    ASSERT_EQ(full.size(), small.size());
    double best = std::numeric_limits<double>::infinity();
    std::size_t best_index = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const double difference = MeanDifference(shot, full[i]);
        if (difference < best) {
            best = difference;
            best_index = i;
        }
    }
    EXPECT_LT(best, 2.5);
    const QImage enlarged = small[best_index].scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(MeanDifference(shot, enlarged), best);
}

// A presented frame (RGB32 or I420) as the picture a user sees.
QImage ImageOf(const QVideoFrame& presented) {
    QVideoFrame frame(presented);
    if (!frame.map(QAbstractVideoBuffer::ReadOnly)) return {};
    if (frame.pixelFormat() == QVideoFrame::Format_RGB32) {
        const QImage image =
            QImage(frame.bits(), frame.width(), frame.height(), frame.bytesPerLine(), QImage::Format_RGB32).copy();
        frame.unmap();
        return image;
    }
    if (frame.pixelFormat() != QVideoFrame::Format_YUV420P) {
        frame.unmap();
        return {};
    }
    Webcam::SnapshotPlanes planes;
    planes.layout = Webcam::PictureLayout::I420;
    planes.width = frame.width();
    planes.height = frame.height();
    planes.full_range = true;  // the camera's JPEGs
    for (int i = 0; i < 3; ++i) {
        planes.data[i] = frame.bits(i);
        planes.stride[i] = frame.bytesPerLine(i);
    }
    const QImage image = Webcam::ScreenshotWriter::Convert(planes).convertToFormat(QImage::Format_RGB32);
    frame.unmap();
    return image;
}

// The area changes size while the preview runs: each picture handed over has the size
// the area shows, the aspect kept, and is the camera's picture scaled down (an area as
// large as the stream gets it unscaled).
TEST_F(PreviewDisplayTest, PicturesFollowTheAreaSizeWithTheirAspectAndContent) {
    const std::string sent = folder_.filePath("sent.nut").toStdString();
    Video(*device_, [&](sim::SimVideoSetup& video) { video.record_to = sent; });
    struct Case {
        QSize area;
        QSize shown;
    };
    const Case cases[] = {
        {{500, 400}, {500, 281}},    // width-bound, height rounded
        {{300, 600}, {300, 169}},    // tall area: small decode still fits
        {{1000, 360}, {640, 360}},   // height-bound
        {{1920, 1080}, {1280, 720}}, // larger than the stream: unscaled
        {{1280, 720}, {1280, 720}},
    };
    Webcam::TestSurface surface;
    Preview(&surface);
    std::vector<QImage> shown;
    for (const Case& c : cases) {
        previewer_->setDisplaySize(c.area.width(), c.area.height());
        ASSERT_TRUE(WaitUntil([&] { return surface.presents > 0 && surface.LastSize() == c.shown; }, kWaitMs))
            << "area " << c.area.width() << "x" << c.area.height() << " shows "
            << surface.LastSize().width() << "x" << surface.LastSize().height();
        EXPECT_EQ(surface.starts.back().frameSize(), c.shown);
        EXPECT_EQ(previewer_->renderStats().shownSize, c.shown);
        shown.push_back(ImageOf(surface.last));
        ASSERT_FALSE(shown.back().isNull());
    }
    EndPreview();

    const std::vector<QImage> full = DecodeAll(sent);
    ASSERT_FALSE(full.empty());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        double best = std::numeric_limits<double>::infinity();
        for (const QImage& picture : full) {
            const QImage expected = picture.scaled(shown[i].size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            best = std::min(best, MeanDifference(shown[i], expected));
        }
        EXPECT_LT(best, 4.0) << "area " << cases[i].area.width() << "x" << cases[i].area.height();
    }
}

// Keeps a hash of the luma plane of each camera picture presented.
class HashingSurface : public Webcam::TestSurface {
public:
    bool present(const QVideoFrame& frame) override {
        QVideoFrame mapped(frame);
        if (frame.pixelFormat() == QVideoFrame::Format_YUV420P && mapped.map(QAbstractVideoBuffer::ReadOnly)) {
            hashes.push_back(LumaHash(mapped.bits(0), mapped.bytesPerLine(0), frame.width(), frame.height()));
            mapped.unmap();
        }
        return TestSurface::present(frame);
    }
    static std::size_t LumaHash(const std::uint8_t* data, int stride, int width, int height) {
        std::string bytes;
        for (int row = 0; row < height; ++row) bytes.append(reinterpret_cast<const char*>(data + row * stride), width);
        return std::hash<std::string>()(bytes);
    }
    std::vector<std::size_t> hashes;
};

// The luma hash of each picture of an MJPEG file, in order.
std::vector<std::size_t> LumaHashes(const std::string& path) {
    std::vector<std::size_t> hashes;
    ForEachPicture(path, 0, [&hashes](const AVFrame* frame) {
        hashes.push_back(HashingSurface::LumaHash(frame->data[0], frame->linesize[0], frame->width, frame->height));
    });
    return hashes;
}

// Two decoders taking turns: every picture shown is one the camera sent, later than the
// one before it.
TEST_F(PreviewDisplayTest, TwoDecodersKeepTheCamerasOrder) {
    const std::string sent = folder_.filePath("sent.nut").toStdString();
    Video(*device_, [&](sim::SimVideoSetup& video) { video.record_to = sent; });
    Peer::SetParallelDecodeFrom(*previewer_, 0);
    HashingSurface surface;
    Preview(&surface);
    ASSERT_TRUE(WaitUntil([&] { return surface.hashes.size() >= 40; }, kWaitMs));
    EXPECT_EQ(previewer_->renderStats().decodeThreads, 2);
    EndPreview();
    Peer::SetParallelDecodeFrom(*previewer_, CameraPreviewer::kParallelDecodeMinPixels);

    const std::vector<std::size_t> camera = LumaHashes(sent);
    ASSERT_GE(camera.size(), surface.hashes.size());
    // The pattern repeats, so each picture is looked for after the one shown before it.
    auto next = camera.begin();
    for (std::size_t shown = 0; shown < surface.hashes.size(); ++shown) {
        const auto found = std::find(next, camera.end(), surface.hashes[shown]);
        ASSERT_NE(found, camera.end()) << "picture " << shown << " was not sent after picture " << shown - 1;
        next = found + 1;
    }
}

// The software scene graph draws no YUV: the item takes RGB pictures and they move.
TEST_F(PreviewDisplayTest, TheSoftwareSceneGraphShowsAMovingPicture) {
    QQuickWindow window;
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    window.resize(320, 180);
    auto* item = new Webcam::PreviewPictureItem(window.contentItem());
    item->setSize(QSizeF(320, 180));
    window.show();
    Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
    item->setSource(previewer_);
    EXPECT_EQ(previewer_->videoSurface(), item->videoSurface());
    ASSERT_TRUE(WaitUntil([&] { return previewer_->state() == CameraPreviewer::Previewing; }, kWaitMs));
    ASSERT_TRUE(WaitUntil([&] { return item->pictureSize() == QSize(1280, 720); }, kWaitMs));
    EXPECT_EQ(item->contentRect(), QRectF(0, 0, 320, 180));

    const QImage first = Grab(item);
    ASSERT_FALSE(first.isNull());
    QImage second;
    ASSERT_TRUE(WaitUntil([&] {
        second = Grab(item);
        return !second.isNull() && second != first;
    }, kWaitMs)) << "the picture does not change";
    // Not black: the pattern's colours are drawn.
    long lit = 0;
    for (int y = 0; y < second.height(); y += 4) {
        for (int x = 0; x < second.width(); x += 4) lit += qGray(second.pixel(x, y)) > 40;
    }
    EXPECT_GT(lit, (second.width() / 4) * (second.height() / 4) / 4);

    delete item;  // hands the surface back
    EXPECT_EQ(previewer_->videoSurface(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !Peer::HasRun(*previewer_); }, kWaitMs));
}

}  // namespace

// Frame delivery: pictures of the render thread wrapped into video frames, the measured
// frame rate and the HDR rule, and the hand-off to the surface on the GUI thread.
#include "camera/camera_previewer.h"

#include "camera/camera_services.h"
#include "camera/camera_timing.h"
#include "camera/planar_video_buffer.h"
#include "utilities/log/logger.h"

#include <QVideoSurfaceFormat>

#include <libyuv/convert_argb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Webcam {

namespace {

constexpr std::int64_t kFrameRateWindowMs = 1000;
constexpr int kBlackWidth = 1920;
constexpr int kBlackHeight = 1080;
// Frame metadata: the picture's values use the full 0..255 range (JPEG).
const QString kFullRangeKey = QStringLiteral("fullRange");

// The frame-rate window: pictures counted and when the window started (0: close at the next picture).
std::atomic<std::int64_t> g_frame_count{0};
std::atomic<std::int64_t> g_frame_window_start_ms{0};

QVideoFrame::PixelFormat FramePixelFormat(PictureLayout layout) {
    switch (layout) {
        case PictureLayout::NV12: return QVideoFrame::Format_NV12;
        case PictureLayout::RGB32: return QVideoFrame::Format_RGB32;
        case PictureLayout::I420: break;
    }
    return QVideoFrame::Format_YUV420P;
}

}  // namespace

void CameraPreviewer::ResetFrameRateWindow(bool clear_count) {
    if (clear_count) g_frame_count = 0;
    g_frame_window_start_ms = 0;
}

CameraPreviewer::RenderStats CameraPreviewer::renderStats() const {
    RenderStats stats;
    stats.framesRead = frames_read_;
    stats.framesDelivered = frames_delivered_;
    stats.framesDropped = frames_dropped_;
    stats.framesSkipped = frames_skipped_;
    stats.packetsToRecorder = packets_to_recorder_;
    stats.stallEndedUs = stall_ended_us_;
    stats.decodeLowres = decode_lowres_;
    stats.shownSize = QSize(shown_width_, shown_height_);
    stats.decodeThreads = decode_threads_;
    std::lock_guard<std::mutex> lock(decoder_format_mutex_);
    stats.decoderPixelFormat = decoder_pixel_format_;
    return stats;
}

void CameraPreviewer::UpdateFrame(int width, int height, int length, const std::uint8_t* data) {
    if (!data) {
        LOG(VERBOSE) << "data is null";
        return;
    }
    if (surface_wants_rgb_) {
        const PlaneLayout planes = LayoutOf(picture_layout_, width, height);
        if (length < planes.size) {
            LOG(VERBOSE) << "size error! w: " << width << ", h: " << height << ", pkt_size: " << length;
            return;
        }
        const std::uint8_t* data_planes[3] = {};
        for (int i = 0; i < planes.planes; ++i) data_planes[i] = data + planes.offset[i];
        if (auto frame = RgbFrame(width, height, data_planes, planes.stride)) PublishFrame(std::move(frame));
        return;
    }
    auto frame = std::make_shared<QVideoFrame>(new PlanarVideoBuffer(picture_layout_, width, height),
                                               QSize(width, height), FramePixelFormat(picture_layout_));
    if (!frame->map(QAbstractVideoBuffer::WriteOnly)) return;
    const int mapped = frame->mappedBytes();
    int copied = std::max(length, 0);
    if (mapped < length) {
        LOG(VERBOSE) << "size error! w: " << width << ", h: " << height << ", mapped_size: " << mapped
                     << ", pkt_size: " << length;
        copied = mapped;
    }
    std::memcpy(frame->bits(), data, static_cast<std::size_t>(copied));
    // A short picture shows black where its bytes end.
    std::memset(frame->bits() + copied, 0, static_cast<std::size_t>(mapped - copied));
    frame->unmap();
    PublishFrame(std::move(frame));
}

// A converted picture: the frame carries its planes where they are, no copy.
void CameraPreviewer::UpdateFrame(int width, int height, ConvertedPicture picture) {
    // A drawn area gets its picture ready to draw: one RGB texture at the size it shows
    // costs a software renderer far less per pixel than three YUV planes and a matrix.
    if (surface_wants_rgb_ || (surface_takes_rgb_ && display_width_ > 0 && display_height_ > 0)) {
        const std::uint8_t* planes[3] = {picture.data[0], picture.data[1], picture.data[2]};
        if (auto frame = RgbFrame(width, height, planes, picture.stride)) PublishFrame(std::move(frame));
        return;
    }
    PublishFrame(std::make_shared<QVideoFrame>(new PlanarVideoBuffer(std::move(picture)), QSize(width, height),
                                               FramePixelFormat(picture_layout_)));
}

void CameraPreviewer::LearnSurfaceFormats(QAbstractVideoSurface* surface) {
    const auto formats =
        surface ? surface->supportedPixelFormats(QAbstractVideoBuffer::NoHandle) : QList<QVideoFrame::PixelFormat>();
    const bool takes_yuv = formats.contains(QVideoFrame::Format_YUV420P) && formats.contains(QVideoFrame::Format_NV12);
    surface_wants_rgb_ = surface && !takes_yuv;
    surface_takes_rgb_ = formats.contains(QVideoFrame::Format_RGB32);
}

// One pass from the picture's YUV to the RGB the surface draws, into a reused block.
std::shared_ptr<QVideoFrame> CameraPreviewer::RgbFrame(int width, int height, const std::uint8_t* const data[3],
                                                       const int stride[3]) {
    const PlaneLayout rgb = LayoutOf(PictureLayout::RGB32, width, height);
    if (!rgb_pool_ || rgb_pool_->size() != rgb.size) rgb_pool_ = std::make_shared<PictureBlockPool>(rgb.size);
    std::shared_ptr<std::uint8_t> block = rgb_pool_->Acquire();
    if (!block) return nullptr;
    std::uint8_t* out = block.get();
    int converted = -1;
    switch (picture_layout_) {
        case PictureLayout::I420:
            converted = picture_full_range_
                            ? libyuv::J420ToARGB(data[0], stride[0], data[1], stride[1], data[2], stride[2], out,
                                                 rgb.stride[0], width, height)
                            : libyuv::I420ToARGB(data[0], stride[0], data[1], stride[1], data[2], stride[2], out,
                                                 rgb.stride[0], width, height);
            break;
        case PictureLayout::NV12:
            converted = libyuv::NV12ToARGBMatrix(data[0], stride[0], data[1], stride[1], out, rgb.stride[0],
                                                 picture_full_range_ ? &libyuv::kYuvJPEGConstants
                                                                     : &libyuv::kYuvI601Constants,
                                                 width, height);
            break;
        case PictureLayout::RGB32: break;
    }
    if (converted != 0) return nullptr;
    return std::make_shared<QVideoFrame>(new PlanarVideoBuffer(PictureLayout::RGB32, width, height, std::move(block)),
                                         QSize(width, height), QVideoFrame::Format_RGB32);
}

void CameraPreviewer::PublishFrame(std::shared_ptr<QVideoFrame> frame) {
    frame->setStartTime(picture_read_us_);
    frame->setMetaData(kFullRangeKey, picture_full_range_);
    CountFrameRate();
    UpdateHdr();
    ++frames_delivered_;
    DeliverFrame(std::move(frame));
}

// The value is the count of the last window of a little over a second, not scaled to it.
void CameraPreviewer::CountFrameRate() {
    const std::int64_t now = GetCameraTiming().now();
    ++g_frame_count;
    if (now - g_frame_window_start_ms <= kFrameRateWindowMs) return;
    const double rate = static_cast<double>(g_frame_count.exchange(0));
    g_frame_window_start_ms = now;
    real_frame_rate_ = rate;
    RunOnGuiThread([this] { emit realFrameRateChanged(); });
    if (Services().developer->showFPS()) LOG(VERBOSE) << "current frame rate is : " << rate;
}

// The camera's HDR is off at 4K and at about 60 frames per second.
void CameraPreviewer::UpdateHdr() {
    QString name;
    {
        std::lock_guard<std::mutex> lock(format_mutex_);
        if (!ValidIndexLocked(format_index_)) return;
        name = formats_[format_index_]->name();
    }
    const double rate = real_frame_rate_;
    const bool enable = !(name == QLatin1String("3840x2160") || (rate >= 55 && rate <= 65));
    if (enable_hdr_.exchange(enable) == enable) return;
    RunOnGuiThread([this] { emit enableHDRChanged(); });
}

// At most kMaxFramesInFlight frames wait for the GUI thread; a stalled GUI thread loses
// the oldest waiting frame rather than piling up pictures.
void CameraPreviewer::DeliverFrame(std::shared_ptr<QVideoFrame> frame) {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(frames_mutex_);
        if (static_cast<int>(frames_waiting_.size()) >= kMaxFramesInFlight) {
            frames_waiting_.pop_front();
            ++frames_dropped_;
        }
        frames_waiting_.push_back(frame);
        post = static_cast<int>(frames_waiting_.size()) > frames_posted_;
        if (post) ++frames_posted_;
    }
    if (post) emit updateVideoData(std::move(frame));
}

// Black in place of the last picture once a run has ended.
void CameraPreviewer::DeliverBlackPicture() {
    auto frame = std::make_shared<QVideoFrame>(new PlanarVideoBuffer(PictureLayout::RGB32, kBlackWidth, kBlackHeight),
                                               QSize(kBlackWidth, kBlackHeight), QVideoFrame::Format_RGB32);
    if (!frame->map(QAbstractVideoBuffer::WriteOnly)) return;
    // Opaque: the area fills nothing under a shown picture.
    auto* pixels = reinterpret_cast<std::uint32_t*>(frame->bits());
    std::fill(pixels, pixels + frame->mappedBytes() / 4, 0xFF000000u);
    frame->unmap();
    DeliverFrame(std::move(frame));
}

// Each queued call shows the oldest waiting frame, which is the one it carries unless a
// newer frame replaced it.
void CameraPreviewer::onUpdateVideoData(std::shared_ptr<QVideoFrame> frame) {
    {
        std::lock_guard<std::mutex> lock(frames_mutex_);
        if (frames_posted_ > 0 && !frames_waiting_.empty()) {
            --frames_posted_;
            frame = frames_waiting_.front();
            frames_waiting_.pop_front();
        }
    }
    if (!video_surface_ || !frame) return;
    const QSize size = frame->size();
    const bool full_range = frame->metaData(kFullRangeKey).toBool();
    const int format = frame->pixelFormat();
    if (size.width() == last_frame_width_ && size.height() == last_frame_height_ && format == last_frame_format_ &&
        full_range == last_frame_full_range_) {
        video_surface_->present(*frame);
        return;
    }
    last_frame_width_ = size.width();
    last_frame_height_ = size.height();
    last_frame_format_ = format;
    last_frame_full_range_ = full_range;
    video_surface_->stop();
    QVideoSurfaceFormat wanted(size, frame->pixelFormat(), QAbstractVideoBuffer::NoHandle);
    if (format != QVideoFrame::Format_RGB32) {
        wanted.setYCbCrColorSpace(full_range ? QVideoSurfaceFormat::YCbCr_JPEG : QVideoSurfaceFormat::YCbCr_BT601);
    }
    video_surface_->start(video_surface_->nearestFormat(wanted));
    video_surface_->present(*frame);
}

}  // namespace Webcam

/*
 * Turns decoder frames and YUYV packets into pictures whose bytes live in pooled blocks. Allocate
 * fixes the layout and size and starts a pool; each conversion then acquires a block, fills it and
 * returns a ConvertedPicture that holds it. ConvertFrom has three routes: swscale for anything but
 * planar 8-bit YUV, plane scaling when the sizes differ, and otherwise the frame's own luma with
 * resampled chroma. When the last holder lets go, the block's deleter returns it to the pool, or
 * deletes it if the pool is gone, so pictures may outlive the buffer.
 */
#include "camera/picture_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

namespace Webcam {

namespace {

// Planar 8-bit YUV whose luma plane an I420 picture can use as it is.
bool IsPlanarYuv8(int format) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    if (!descriptor || descriptor->nb_components != 3) return false;
    if (!(descriptor->flags & AV_PIX_FMT_FLAG_PLANAR) || (descriptor->flags & AV_PIX_FMT_FLAG_RGB)) return false;
    for (int component = 0; component < 3; ++component) {
        // The plane test turns away NV12, whose U and V share plane 1; the depth test turns away
        // 10-bit formats.
        if (descriptor->comp[component].depth != 8 || descriptor->comp[component].plane != component) return false;
    }
    return true;
}

// The YUVJ formats mean full range by themselves, whatever color_range says. For the others an
// unspecified range counts as limited.
bool IsFullRange(const AVFrame* frame) {
    switch (frame->format) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ411P: return true;
        default: return frame->color_range == AVCOL_RANGE_JPEG;
    }
}

}  // namespace

// Chroma sides round up so that odd sizes keep their last column and row. I420 at 5x3 has 15 luma
// bytes and two 3x2 chroma planes, giving offsets 0, 15 and 21 and a size of 27; NV12 needs the
// same 27 bytes with a chroma stride of 6.
PlaneLayout LayoutOf(PictureLayout layout, int width, int height) {
    PlaneLayout planes;
    const int luma = width * height;
    const int chroma_width = (width + 1) / 2;
    const int chroma = chroma_width * ((height + 1) / 2);
    switch (layout) {
        case PictureLayout::I420:
            planes.planes = 3;
            planes.stride[0] = width;
            planes.stride[1] = planes.stride[2] = chroma_width;
            planes.offset[1] = luma;
            planes.offset[2] = luma + chroma;
            planes.size = luma + 2 * chroma;
            break;
        case PictureLayout::NV12:
            planes.planes = 2;
            planes.stride[0] = width;
            planes.stride[1] = 2 * chroma_width;
            planes.offset[1] = luma;
            planes.size = luma + 2 * chroma;
            break;
        case PictureLayout::RGB32:
            planes.planes = 1;
            planes.stride[0] = 4 * width;
            planes.size = 4 * luma;
            break;
    }
    return planes;
}

ShownSize FitInto(int width, int height, int area_width, int area_height) {
    ShownSize shown{width, height};
    if (width <= 0 || height <= 0 || area_width <= 0 || area_height <= 0) return shown;
    if (width <= area_width && height <= area_height) return shown;
    // Whichever side fills the area sets the scale; the other is rounded to the nearest pixel.
    if (static_cast<std::int64_t>(area_width) * height <= static_cast<std::int64_t>(area_height) * width) {
        shown.width = area_width;
        // Doubling and adding the divisor's half rounds to nearest: 1920x1080 in 500x500 gives
        // 1081920 / 3840, so 281 rows. The 64-bit product keeps large sizes from overflowing.
        shown.height = static_cast<int>((static_cast<std::int64_t>(height) * area_width * 2 + width) / (2 * width));
    } else {
        shown.height = area_height;
        shown.width = static_cast<int>((static_cast<std::int64_t>(width) * area_height * 2 + height) / (2 * height));
    }
    // Extreme shapes can round to nothing: 1000x1 in 100x100 computes a height of 0, which becomes
    // 1.
    shown.width = std::max(shown.width, 1);
    shown.height = std::max(shown.height, 1);
    return shown;
}

std::shared_ptr<std::uint8_t> PictureBlockPool::Acquire() {
    std::unique_ptr<std::uint8_t[]> block;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!free_.empty()) {
            block = std::move(free_.back());
            free_.pop_back();
        }
    }
    // Allocating after the lock is released keeps other threads from waiting on the allocator.
    if (!block) block.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size_)]);
    if (!block) return nullptr;
    // A weak reference lets the pool die while blocks are still out. It needs the pool to be owned
    // by a shared_ptr, as Allocate sets it up; otherwise it would be empty and no block would be
    // reused.
    std::weak_ptr<PictureBlockPool> pool = weak_from_this();
    return std::shared_ptr<std::uint8_t>(block.release(), [pool](std::uint8_t* bytes) {
        if (auto owner = pool.lock()) {
            owner->Return(bytes);
        } else {
            delete[] bytes;
        }
    });
}

// Runs on whichever thread drops the last reference, hence the lock.
void PictureBlockPool::Return(std::uint8_t* block) {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.emplace_back(block);
}

PictureBuffer::~PictureBuffer() {
    Free();
    sws_freeContext(sws_);
}

int PictureBuffer::Allocate(PictureLayout layout, int width, int height) {
    // Freeing first means that a failed call leaves the buffer empty, not at its old size.
    Free();
    // Also catches negative sides, which become huge as unsigned, and sizes whose byte counts
    // would not fit the int arithmetic in LayoutOf.
    const int valid = av_image_check_size(static_cast<unsigned>(width), static_cast<unsigned>(height), 0, nullptr);
    if (valid < 0) return valid;
    const PlaneLayout planes = LayoutOf(layout, width, height);
    auto pool = std::make_shared<PictureBlockPool>(planes.size);
    // The temporary dies at once and its deleter puts the block on the free list, so a shortage
    // shows here and the first conversion need not allocate.
    if (!pool->Acquire()) return AVERROR(ENOMEM);  // the first block waits in the pool
    pool_ = std::move(pool);
    kind_ = layout;
    layout_ = planes;
    width_ = width;
    height_ = height;
    return 0;
}

// Blocks held by pictures stay valid and delete themselves later, so one of the old size can't
// reach a new pool. The swscale context is kept for the next size.
void PictureBuffer::Free() {
    pool_.reset();
    layout_ = {};
    width_ = height_ = 0;
}

ConvertedPicture PictureBuffer::Packed(std::shared_ptr<std::uint8_t> block) const {
    ConvertedPicture picture;
    picture.planes = layout_.planes;
    picture.size = layout_.size;
    for (int plane = 0; plane < layout_.planes; ++plane) {
        picture.data[plane] = block.get() + layout_.offset[plane];
        picture.stride[plane] = layout_.stride[plane];
    }
    picture.block = std::move(block);
    return picture;
}

ConvertedPicture PictureBuffer::ConvertFrom(const AVFrame* frame) {
    // Either side being smaller is enough to refuse, since that side would have to be scaled up.
    if (empty() || kind_ != PictureLayout::I420 || frame->width < width_ || frame->height < height_) return {};
    ConvertedPicture picture = Packed(pool_->Acquire());
    if (!picture) return {};
    full_range_ = IsFullRange(frame);
    if (!IsPlanarYuv8(frame->format)) {
        return ConvertWithSwscale(frame, picture.block.get()) ? picture : ConvertedPicture{};
    }
    if (frame->width != width_ || frame->height != height_) return ScalePlanes(frame, std::move(picture));
    // The luma plane stays where the decoder put it; only the chroma is resampled.
    AVFrame* reference = av_frame_clone(frame);
    // The clone holds a reference to the frame's buffers, so the luma outlives the caller's frame.
    if (!reference) return {};
    picture.decoded.reset(reference, [](AVFrame* decoded) { av_frame_free(&decoded); });
    // From here the planes are not contiguous, and the luma stride may include the decoder's
    // padding. Readers must go by data and stride; size still counts the packed picture.
    picture.data[0] = reference->data[0];
    picture.stride[0] = reference->linesize[0];
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    const int source_width = AV_CEIL_RSHIFT(width_, descriptor->log2_chroma_w);
    const int source_height = AV_CEIL_RSHIFT(height_, descriptor->log2_chroma_h);
    const int chroma_width = (width_ + 1) / 2;
    const int chroma_height = (height_ + 1) / 2;
    // A 4:4:4 frame of 1280x720 has its chroma reduced from 1280x720 to 640x360; for 4:2:0 the
    // sizes already match.
    for (int plane = 1; plane < 3; ++plane) {
        libyuv::ScalePlane(frame->data[plane], frame->linesize[plane], source_width, source_height, picture.data[plane],
                           picture.stride[plane], chroma_width, chroma_height, libyuv::kFilterBilinear);
    }
    return picture;
}

// Each plane scaled once from the decoder's picture into the block.
ConvertedPicture PictureBuffer::ScalePlanes(const AVFrame* frame, ConvertedPicture picture) const {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    const int chroma_width = (width_ + 1) / 2;
    const int chroma_height = (height_ + 1) / 2;
    for (int plane = 0; plane < 3; ++plane) {
        // Luma is never subsampled, so only chroma uses the shifts. A 4:2:2 frame of 1920x1080
        // going to 960x540 has its chroma scaled from 960x1080 to 480x270.
        const int shift_w = plane == 0 ? 0 : descriptor->log2_chroma_w;
        const int shift_h = plane == 0 ? 0 : descriptor->log2_chroma_h;
        libyuv::ScalePlane(frame->data[plane], frame->linesize[plane], AV_CEIL_RSHIFT(frame->width, shift_w),
                           AV_CEIL_RSHIFT(frame->height, shift_h), picture.data[plane], picture.stride[plane],
                           plane == 0 ? width_ : chroma_width, plane == 0 ? height_ : chroma_height,
                           libyuv::kFilterBilinear);
    }
    return picture;
}

bool PictureBuffer::ConvertWithSwscale(const AVFrame* frame, std::uint8_t* block) {
    const auto format = static_cast<AVPixelFormat>(frame->format);
    // Reuses the context while the parameters match and otherwise frees it and makes another, so
    // the result must replace sws_ even when it is null.
    sws_ = sws_getCachedContext(sws_, frame->width, frame->height, format, width_, height_, AV_PIX_FMT_YUV420P,
                                SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return false;
    // swscale writes limited range unless told otherwise; keep the picture's own range.
    int* inverse_table = nullptr;
    int* table = nullptr;
    int source_range = 0, target_range = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(sws_, &inverse_table, &source_range, &table, &target_range, &brightness, &contrast,
                                 &saturation) >= 0) {
        sws_setColorspaceDetails(sws_, inverse_table, source_range, table, source_range, brightness, contrast,
                                 saturation);
        // Replaces the value ConvertFrom took from the frame with the range swscale really works
        // in. If the query fails, the earlier value stands.
        full_range_ = source_range != 0;
    }
    std::uint8_t* planes[4] = {Plane(block, 0), Plane(block, 1), Plane(block, 2), nullptr};
    int strides[4] = {layout_.stride[0], layout_.stride[1], layout_.stride[2], 0};
    // swscale returns the number of rows written, so anything short of the full height is a
    // failure.
    return sws_scale(sws_, frame->data, frame->linesize, 0, frame->height, planes, strides) == height_;
}

ConvertedPicture PictureBuffer::ConvertYuyv(const std::uint8_t* packet, int size) {
    if (empty() || kind_ != PictureLayout::NV12) return {};
    std::shared_ptr<std::uint8_t> block = pool_->Acquire();
    if (!block) return {};
    const int row_bytes = 2 * width_;
    // Division drops a partial row: at width 640 a packet of 614000 bytes holds 479 whole rows,
    // and evening that out below leaves 478.
    int rows = row_bytes > 0 ? size / row_bytes : 0;
    if (rows > height_) rows = height_;
    rows &= ~1;  // whole chroma rows only
    // The block may hold an earlier picture, so it is blacked out first: luma 0 with chroma at the
    // neutral 128. Rows the packet lacks then show no old pixels.
    std::memset(block.get(), 0, static_cast<std::size_t>(layout_.offset[1]));
    std::memset(Plane(block.get(), 1), 128, static_cast<std::size_t>(layout_.size - layout_.offset[1]));
    if (rows > 0) {
        libyuv::YUY2ToNV12(packet, row_bytes, Plane(block.get(), 0), layout_.stride[0], Plane(block.get(), 1),
                           layout_.stride[1], width_, rows);
    }
    full_range_ = false;
    return Packed(std::move(block));
}

}  // namespace Webcam

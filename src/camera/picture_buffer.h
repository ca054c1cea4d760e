#pragma once

// The decoder's picture buffer: blocks of one picture each, its planes packed tightly
// (no row padding) so that a frame can describe them with real strides. A decoded
// picture becomes I420 in the one pass that copies it out of the decoder: planar YUV
// keeps the decoder's luma plane in place (referenced, not copied) and has its chroma
// resampled with libyuv into the block; other layouts go through swscale; camera YUYV
// becomes NV12. A buffer smaller than the decoded picture scales it in that same pass.
// Blocks come back for reuse once their frame is gone, so a run allocates only a few,
// and again only on a size change.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

struct SwsContext;

namespace Webcam {

enum class PictureLayout { I420, NV12, RGB32 };

// Where the planes of one picture lie in a tightly packed block.
struct PlaneLayout {
    int planes = 0;
    int offset[3] = {};
    int stride[3] = {};
    int size = 0;  // bytes of the whole picture
};
PlaneLayout LayoutOf(PictureLayout layout, int width, int height);

// The size a picture of width x height is drawn at in an area of area_width x
// area_height, its aspect kept: the picture's own size when the area is as large or has
// no size.
struct ShownSize {
    int width = 0;
    int height = 0;
};
ShownSize FitInto(int width, int height, int area_width, int area_height);

// One picture ready for a video frame: where its planes are and what keeps them alive.
struct ConvertedPicture {
    std::shared_ptr<std::uint8_t> block;  // the buffer's block
    std::shared_ptr<AVFrame> decoded;     // the decoder's picture whose luma plane is used in place
    int planes = 0;
    std::uint8_t* data[3] = {};
    int stride[3] = {};
    int size = 0;  // bytes of the picture when packed tightly
    explicit operator bool() const { return block != nullptr; }
};

// Blocks of one size, handed out again once their last holder lets go.
class PictureBlockPool : public std::enable_shared_from_this<PictureBlockPool> {
public:
    explicit PictureBlockPool(int size) : size_(size) {}
    // Uninitialised bytes; null when the memory cannot be had.
    std::shared_ptr<std::uint8_t> Acquire();
    int size() const { return size_; }

private:
    void Return(std::uint8_t* block);

    const int size_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::uint8_t[]>> free_;
};

class PictureBuffer {
public:
    PictureBuffer() = default;
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;
    ~PictureBuffer();

    // 0, or FFmpeg's error for a size no picture can have or memory that cannot be had.
    int Allocate(PictureLayout layout, int width, int height);
    void Free();
    bool empty() const { return pool_ == nullptr; }

    // The decoded picture as I420 of the buffer's size, scaled down when the buffer is
    // smaller (never up); empty when it cannot be converted or no block can be had.
    ConvertedPicture ConvertFrom(const AVFrame* frame);
    // A YUYV camera packet as NV12; missing rows stay black.
    ConvertedPicture ConvertYuyv(const std::uint8_t* packet, int size);

    int size() const { return layout_.size; }
    int width() const { return width_; }
    int height() const { return height_; }
    PictureLayout layout() const { return kind_; }
    // Whether the luma and chroma values of the last picture use the full 0..255 range.
    bool full_range() const { return full_range_; }

private:
    bool ConvertWithSwscale(const AVFrame* frame, std::uint8_t* block);
    ConvertedPicture ScalePlanes(const AVFrame* frame, ConvertedPicture picture) const;
    // The block's planes, as packed.
    ConvertedPicture Packed(std::shared_ptr<std::uint8_t> block) const;
    std::uint8_t* Plane(std::uint8_t* block, int index) const { return block + layout_.offset[index]; }

    std::shared_ptr<PictureBlockPool> pool_;
    PictureLayout kind_ = PictureLayout::I420;
    PlaneLayout layout_;
    int width_ = 0;
    int height_ = 0;
    bool full_range_ = false;
    SwsContext* sws_ = nullptr;
};

}  // namespace Webcam

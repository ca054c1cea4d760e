#pragma once

// The decoder's picture buffer: one picture in one block, its planes packed tightly
// (no row padding) so that a frame can describe them with real strides. Decoded
// pictures are converted into it in the same pass that copies them: planar 4:2:2 and
// 4:4:4 with libyuv, other layouts with swscale; camera YUYV becomes NV12.

#include <cstdint>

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

class PictureBuffer {
public:
    PictureBuffer() = default;
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;
    ~PictureBuffer();

    // 0, or FFmpeg's error for a size no picture can have or memory that cannot be had.
    int Allocate(PictureLayout layout, int width, int height);
    void Free();
    bool empty() const { return data_ == nullptr; }

    // The decoded picture as I420, in the buffer's size; false when it cannot be converted.
    bool ConvertFrom(const AVFrame* frame);
    // A YUYV camera packet as NV12; missing rows stay black.
    void ConvertYuyv(const std::uint8_t* packet, int size);

    const std::uint8_t* data() const { return data_; }
    int size() const { return layout_.size; }
    int width() const { return width_; }
    int height() const { return height_; }
    PictureLayout layout() const { return kind_; }
    // Whether the luma and chroma values use the full 0..255 range (JPEG pictures).
    bool full_range() const { return full_range_; }

private:
    bool ConvertWithSwscale(const AVFrame* frame);
    std::uint8_t* Plane(int index) { return data_ + layout_.offset[index]; }

    std::uint8_t* data_ = nullptr;
    PictureLayout kind_ = PictureLayout::I420;
    PlaneLayout layout_;
    int width_ = 0;
    int height_ = 0;
    bool full_range_ = false;
    SwsContext* sws_ = nullptr;
};

}  // namespace Webcam

#include "camera/planar_video_buffer.h"

#include <new>

namespace Webcam {

PlanarVideoBuffer::PlanarVideoBuffer(PictureLayout layout, int width, int height, std::shared_ptr<std::uint8_t> block)
    : QAbstractPlanarVideoBuffer(NoHandle), layout_(LayoutOf(layout, width, height)), block_(std::move(block)) {
    if (!block_ && layout_.size > 0) {
        block_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(layout_.size)],
                     std::default_delete<std::uint8_t[]>());
    }
}

int PlanarVideoBuffer::map(MapMode mode, int* numBytes, int bytesPerLine[4], uchar* data[4]) {
    if (mode == NotMapped || map_mode_ != NotMapped || !block_) return 0;
    map_mode_ = mode;
    if (numBytes) *numBytes = layout_.size;
    for (int plane = 0; plane < layout_.planes; ++plane) {
        bytesPerLine[plane] = layout_.stride[plane];
        data[plane] = block_.get() + layout_.offset[plane];
    }
    return layout_.planes;
}

}  // namespace Webcam

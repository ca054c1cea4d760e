/*
 * Presents one picture's planes to Qt through map. Both constructors fill the same
 * ConvertedPicture, which keeps the memory alive as long as this buffer; map only hands out its
 * pointers and strides, without copying.
 */
#include "camera/planar_video_buffer.h"

#include <new>

namespace Webcam {

PlanarVideoBuffer::PlanarVideoBuffer(PictureLayout layout, int width, int height, std::shared_ptr<std::uint8_t> block)
    : QAbstractPlanarVideoBuffer(NoHandle) {
    const PlaneLayout planes = LayoutOf(layout, width, height);
    if (!block && planes.size > 0) {
        // The array deleter is needed because a shared_ptr to a single byte would otherwise use
        // plain delete. A failed allocation leaves the picture empty, so size and map give 0.
        block.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(planes.size)],
                    std::default_delete<std::uint8_t[]>());
    }
    if (!block) return;
    picture_.planes = planes.planes;
    picture_.size = planes.size;
    for (int plane = 0; plane < planes.planes; ++plane) {
        picture_.data[plane] = block.get() + planes.offset[plane];
        picture_.stride[plane] = planes.stride[plane];
    }
    picture_.block = std::move(block);
}

PlanarVideoBuffer::PlanarVideoBuffer(ConvertedPicture picture)
    : QAbstractPlanarVideoBuffer(NoHandle), picture_(std::move(picture)) {}

int PlanarVideoBuffer::map(MapMode mode, int* numBytes, int bytesPerLine[4], uchar* data[4]) {
    // One mapping at a time: a second map fails until unmap.
    if (mode == NotMapped || map_mode_ != NotMapped || !picture_.block) return 0;
    map_mode_ = mode;
    if (numBytes) *numBytes = picture_.size;
    for (int plane = 0; plane < picture_.planes; ++plane) {
        bytesPerLine[plane] = picture_.stride[plane];
        data[plane] = picture_.data[plane];
    }
    return picture_.planes;
}

}  // namespace Webcam

#include "camera/planar_video_buffer.h"

namespace Webcam {

PlanarVideoBuffer::PlanarVideoBuffer(PictureLayout layout, int width, int height)
    : QAbstractPlanarVideoBuffer(NoHandle),
      layout_(LayoutOf(layout, width, height)),
      bytes_(static_cast<std::size_t>(layout_.size), 0) {}

int PlanarVideoBuffer::map(MapMode mode, int* numBytes, int bytesPerLine[4], uchar* data[4]) {
    if (mode == NotMapped || map_mode_ != NotMapped || bytes_.empty()) return 0;
    map_mode_ = mode;
    if (numBytes) *numBytes = size();
    for (int plane = 0; plane < layout_.planes; ++plane) {
        bytesPerLine[plane] = layout_.stride[plane];
        data[plane] = bytes_.data() + layout_.offset[plane];
    }
    return layout_.planes;
}

}  // namespace Webcam

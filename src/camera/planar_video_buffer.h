#pragma once

// The memory of one preview frame: a picture's planes packed tightly, described to Qt
// with their real strides (Qt's own guess, width over aligned rows, skews the chroma
// planes of odd widths).

#include "camera/picture_buffer.h"

#include <QAbstractPlanarVideoBuffer>

#include <cstdint>
#include <vector>

namespace Webcam {

class PlanarVideoBuffer : public QAbstractPlanarVideoBuffer {
public:
    // Zero-filled bytes for one picture of this layout and size.
    PlanarVideoBuffer(PictureLayout layout, int width, int height);

    MapMode mapMode() const override { return map_mode_; }
    int map(MapMode mode, int* numBytes, int bytesPerLine[4], uchar* data[4]) override;
    void unmap() override { map_mode_ = NotMapped; }

    int size() const { return static_cast<int>(bytes_.size()); }

private:
    PlaneLayout layout_;
    std::vector<std::uint8_t> bytes_;
    MapMode map_mode_ = NotMapped;
};

}  // namespace Webcam

#pragma once

// The memory of one preview frame: a picture's planes packed tightly, described to Qt
// with their real strides (Qt's own guess, width over aligned rows, skews the chroma
// planes of odd widths).

#include "camera/picture_buffer.h"

#include <QAbstractPlanarVideoBuffer>

#include <cstdint>
#include <memory>

namespace Webcam {

class PlanarVideoBuffer : public QAbstractPlanarVideoBuffer {
public:
    // Carries block, which holds one picture of this layout and size; without a block
    // it takes a new one whose bytes the caller fills.
    PlanarVideoBuffer(PictureLayout layout, int width, int height, std::shared_ptr<std::uint8_t> block = nullptr);
    // Carries a converted picture's planes where they are.
    explicit PlanarVideoBuffer(ConvertedPicture picture);

    MapMode mapMode() const override { return map_mode_; }
    int map(MapMode mode, int* numBytes, int bytesPerLine[4], uchar* data[4]) override;
    void unmap() override { map_mode_ = NotMapped; }

    int size() const { return picture_.block ? picture_.size : 0; }

private:
    ConvertedPicture picture_;
    MapMode map_mode_ = NotMapped;
};

}  // namespace Webcam

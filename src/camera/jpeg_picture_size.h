#pragma once

#include <cstddef>
#include <cstdint>

namespace Webcam {

// The picture size a JPEG (an MJPEG packet) declares in its frame header, read without
// decoding. False when the data holds no such header before the scan, or is cut short.
bool JpegPictureSize(const std::uint8_t* data, std::size_t size, int* width, int* height);

// Whether a JPEG runs whole to its end marker (EOI), through every segment and scan; what
// follows the end (padding) does not matter. False for a picture cut short, as the last one
// of a recording that was killed is.
bool JpegPictureComplete(const std::uint8_t* data, std::size_t size);

}  // namespace Webcam

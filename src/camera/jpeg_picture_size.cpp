#include "camera/jpeg_picture_size.h"

namespace Webcam {

namespace {

bool IsFrameHeader(std::uint8_t marker) {
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length.
bool HasNoLength(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

int Word(const std::uint8_t* at) { return (at[0] << 8) | at[1]; }

}  // namespace

bool JpegPictureSize(const std::uint8_t* data, std::size_t size, int* width, int* height) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    std::size_t at = 2;
    for (;;) {
        if (at + 2 > size || data[at] != 0xFF) return false;
        std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        if (HasNoLength(marker)) continue;
        if (marker == 0xDA || marker == 0xD9) return false;  // the scan, or the end, before any frame header
        if (at + 2 > size) return false;
        const std::size_t length = static_cast<std::size_t>(Word(data + at));
        if (length < 2 || at + length > size) return false;
        if (IsFrameHeader(marker)) {
            // Length, precision, then the number of lines and of samples per line.
            if (length < 7) return false;
            const int lines = Word(data + at + 3);
            const int samples = Word(data + at + 5);
            // No lines given here means they come after the first scan (DNL): unknown yet.
            if (lines == 0 || samples == 0) return false;
            *height = lines;
            *width = samples;
            return true;
        }
        at += length;
    }
}

}  // namespace Webcam

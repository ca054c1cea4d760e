#include "camera/jpeg_picture_size.h"

namespace Webcam {

namespace {

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;

bool IsFrameHeader(std::uint8_t marker) {
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsRestart(std::uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Markers that stand alone, without a length: TEM, the restarts, SOI and EOI.
bool HasNoLength(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= kEndOfImage); }

int Word(const std::uint8_t* at) { return (at[0] << 8) | at[1]; }

bool StartsJpeg(const std::uint8_t* data, std::size_t size) {
    return data && size >= 4 && data[0] == 0xFF && data[1] == 0xD8;
}

// One marker and, when it has a length, the segment's payload (after the length field).
struct Segment {
    std::uint8_t marker = 0;
    std::size_t payload = 0;
    std::size_t length = 0;  // the length field's value, itself included; 0 for a lone marker
};

// Reads the marker at *at (after any fill bytes) and moves *at past it and its segment.
// False when the data is cut short or holds no marker there.
bool NextSegment(const std::uint8_t* data, std::size_t size, std::size_t* at, Segment* segment) {
    for (;;) {
        if (*at + 2 > size || data[*at] != 0xFF) return false;
        segment->marker = data[*at + 1];
        if (segment->marker != 0xFF) break;
        ++*at;  // fill byte before a marker
    }
    *at += 2;
    segment->length = 0;
    if (HasNoLength(segment->marker)) return true;
    if (*at + 2 > size) return false;
    const std::size_t length = static_cast<std::size_t>(Word(data + *at));
    if (length < 2 || *at + length > size) return false;
    segment->payload = *at + 2;
    segment->length = length;
    *at += length;
    return true;
}

// Moves *at over a scan's coded data to the marker that ends it: stuffed bytes (FF 00) and
// restarts belong to the scan. False when the data ends first.
bool SkipScan(const std::uint8_t* data, std::size_t size, std::size_t* at) {
    for (std::size_t i = *at; i + 1 < size; ++i) {
        if (data[i] != 0xFF) continue;
        std::size_t next = i + 1;
        while (next < size && data[next] == 0xFF) ++next;
        if (next == size) return false;
        if (data[next] == 0x00 || IsRestart(data[next])) {
            i = next;
            continue;
        }
        *at = i;
        return true;
    }
    return false;
}

}  // namespace

bool JpegPictureSize(const std::uint8_t* data, std::size_t size, int* width, int* height) {
    if (!StartsJpeg(data, size)) return false;
    std::size_t at = 2;
    Segment segment;
    while (NextSegment(data, size, &at, &segment)) {
        // The scan, or the end, before any frame header.
        if (segment.marker == kStartOfScan || segment.marker == kEndOfImage) return false;
        if (!IsFrameHeader(segment.marker)) continue;
        // Length, precision, then the number of lines and of samples per line.
        if (segment.length < 7) return false;
        const int lines = Word(data + segment.payload + 1);
        const int samples = Word(data + segment.payload + 3);
        // No lines given here means they come after the first scan (DNL): unknown yet.
        if (lines == 0 || samples == 0) return false;
        *height = lines;
        *width = samples;
        return true;
    }
    return false;
}

bool JpegPictureComplete(const std::uint8_t* data, std::size_t size) {
    if (!StartsJpeg(data, size)) return false;
    std::size_t at = 2;
    Segment segment;
    while (NextSegment(data, size, &at, &segment)) {
        if (segment.marker == kEndOfImage) return true;
        if (segment.marker == kStartOfScan && !SkipScan(data, size, &at)) return false;
    }
    return false;
}

}  // namespace Webcam

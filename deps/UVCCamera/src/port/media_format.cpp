/*
 * Builds the binary format blocks and capability records that describe a video stream. BuildFormat
 * writes both header versions, which differ in where the bitmap header starts, and
 * MakeVideoCapability picks the version, fills it and adds the frame interval limits.
 */
#include "port/media_format.h"

#include "port/bytes.h"

namespace port {
namespace {

// Header before the bitmap header: source and target rectangles (16 bytes each),
// bit rate, bit error rate, average time per frame (64 bits at 40); the second version adds
// interlace, copy-protection, aspect-ratio and control fields and a reserved word.
std::vector<std::uint8_t> BuildFormat(std::size_t header_offset, std::int32_t width, std::int32_t height,
                                      std::uint16_t bit_count, std::uint32_t compression,
                                      std::int64_t avg_time_per_frame) {
    // The block starts zeroed, so every field not written below reads as 0.
    std::vector<std::uint8_t> block(header_offset + kBitmapHeaderSize, 0);
    const std::uint32_t abs_height = static_cast<std::uint32_t>(height < 0 ? -height : height);
    // Dividing last keeps 12-bit formats exact: 640x480 NV12 gives 3686400 / 8 = 460800 bytes. The
    // sign of the height is dropped for the size only.
    const std::uint32_t image_size = static_cast<std::uint32_t>(width) * abs_height * bit_count / 8;
    // Rectangles stay empty (the whole picture); bit rates are not known.
    PutLe32(&block[40], static_cast<std::uint32_t>(avg_time_per_frame));
    // The 64-bit time is stored little-endian as two halves, low one first; 166666 puts everything
    // in the low half and 0 here.
    PutLe32(&block[44], static_cast<std::uint32_t>(static_cast<std::uint64_t>(avg_time_per_frame) >> 32));
    // Only the second version has aspect fields. In the first, offset 56 already lies inside the
    // bitmap header, where this would overwrite the dimensions.
    if (header_offset == kVideoInfo2BitmapHeaderOffset) {
        PutLe32(&block[56], 16);  // picture aspect ratio 16:9
        PutLe32(&block[60], 9);
    }
    std::uint8_t* bitmap = &block[header_offset];
    PutLe32(bitmap, static_cast<std::uint32_t>(kBitmapHeaderSize));
    PutLe32(bitmap + 4, static_cast<std::uint32_t>(width));
    // The height keeps its sign, since a negative one marks a top-down image in a bitmap header.
    PutLe32(bitmap + 8, static_cast<std::uint32_t>(height));
    PutLe16(bitmap + 12, 1);  // planes
    PutLe16(bitmap + 14, bit_count);
    PutLe32(bitmap + 16, compression);
    PutLe32(bitmap + 20, image_size);
    return block;
}

}  // namespace

std::vector<std::uint8_t> BuildVideoInfoFormat(std::int32_t width, std::int32_t height, std::uint16_t bit_count,
                                               std::uint32_t compression, std::int64_t avg_time_per_frame) {
    return BuildFormat(kVideoInfoBitmapHeaderOffset, width, height, bit_count, compression, avg_time_per_frame);
}

std::vector<std::uint8_t> BuildVideoInfo2Format(std::int32_t width, std::int32_t height, std::uint16_t bit_count,
                                                std::uint32_t compression, std::int64_t avg_time_per_frame) {
    return BuildFormat(kVideoInfo2BitmapHeaderOffset, width, height, bit_count, compression, avg_time_per_frame);
}

// Every code other than NV12 and YUY2 counts as 24 bits, compressed ones included, so a 1920x1080
// MJPEG format states an image size of 6220800 bytes.
std::uint16_t BitCountOf(std::uint32_t fourcc) {
    if (fourcc == kFourCcNv12) return 12;
    if (fourcc == kFourCcYuy2) return 16;
    return 24;
}

StreamCapability MakeVideoCapability(const Guid& format_type, std::uint32_t fourcc, std::int32_t width,
                                     std::int32_t height, std::int64_t min_interval, std::int64_t max_interval) {
    StreamCapability capability;
    capability.type.major_type = kMediaTypeVideo;
    capability.type.subtype = SubtypeFromFourCc(fourcc);
    capability.type.format_type = format_type;
    // Any format type other than the second version gets the first layout, while format_type
    // itself is stored as given.
    const auto build = format_type == kFormatVideoInfo2 ? BuildVideoInfo2Format : BuildVideoInfoFormat;
    // The shortest interval becomes the average time per frame, so the format describes the
    // highest rate; it is 0 when the caller knows no interval.
    capability.type.format = build(width, height, BitCountOf(fourcc), fourcc, min_interval);
    capability.caps.min_frame_interval = min_interval;
    capability.caps.max_frame_interval = max_interval;
    return capability;
}

}  // namespace port

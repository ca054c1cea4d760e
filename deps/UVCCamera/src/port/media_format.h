#pragma once

// Capture formats of a device, shaped like the pins of a capture filter:
// CaptureFilter::EnumPins() lists the pins; a capture pin tells its direction
// and category, enumerates its media types and offers a stream configuration
// whose capabilities pair a media type with the frame intervals it allows.
// Media types carry their format block in its wire layout (video info header
// or its second version); the builders below write those layouts so a backend
// only has to know width, height, pixel format and intervals.

#include <cstdint>
#include <memory>
#include <vector>

#include "port/guid.h"
#include "port/status.h"

namespace port {

// {73646976-0000-0010-8000-00AA00389B71}
constexpr Guid kMediaTypeVideo =
    Guid::FromFields(0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
// {73647561-0000-0010-8000-00AA00389B71}
constexpr Guid kMediaTypeAudio =
    Guid::FromFields(0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
// Subtypes are the pixel format's four-character code in the first field.
constexpr Guid SubtypeFromFourCc(std::uint32_t fourcc) {
    return Guid::FromFields(fourcc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
}
constexpr std::uint32_t FourCc(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24);
}
constexpr std::uint32_t kFourCcMjpg = FourCc('M', 'J', 'P', 'G');
constexpr std::uint32_t kFourCcNv12 = FourCc('N', 'V', '1', '2');
constexpr std::uint32_t kFourCcYuy2 = FourCc('Y', 'U', 'Y', '2');

// {05589F80-C356-11CE-BF01-00AA0055595A}
constexpr Guid kFormatVideoInfo =
    Guid::FromFields(0x05589F80, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A});
// {F72A76A0-EB0A-11D0-ACE4-0000C0CC16BA}
constexpr Guid kFormatVideoInfo2 =
    Guid::FromFields(0xF72A76A0, 0xEB0A, 0x11D0, {0xAC, 0xE4, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA});
// {05589F81-C356-11CE-BF01-00AA0055595A}
constexpr Guid kFormatWaveFormatEx =
    Guid::FromFields(0x05589F81, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A});

// {FB6C4281-0353-11D1-905F-0000C0CC16BA}
constexpr Guid kPinCategoryCapture =
    Guid::FromFields(0xFB6C4281, 0x0353, 0x11D1, {0x90, 0x5F, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA});
// {FB6C428A-0353-11D1-905F-0000C0CC16BA}
constexpr Guid kPinCategoryStill =
    Guid::FromFields(0xFB6C428A, 0x0353, 0x11D1, {0x90, 0x5F, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA});

// Where the bitmap header (size, width, height, …) starts in the two format blocks.
constexpr std::size_t kVideoInfoBitmapHeaderOffset = 48;
constexpr std::size_t kVideoInfo2BitmapHeaderOffset = 72;
constexpr std::size_t kBitmapHeaderSize = 40;

// Frame intervals are in units of 100 ns (333333 = 30 frames per second).
constexpr std::int64_t kIntervalUnitsPerSecond = 10000000;

struct MediaType {
    Guid major_type;
    Guid subtype;
    Guid format_type;
    std::vector<std::uint8_t> format;  // the format block in the layout format_type names
};

struct VideoStreamConfigCaps {
    std::int64_t min_frame_interval = 0;  // fastest rate
    std::int64_t max_frame_interval = 0;  // slowest rate
};

// One capability of a stream configuration.
struct StreamCapability {
    MediaType type;
    VideoStreamConfigCaps caps;
};

enum class PinDirection { Input, Output };

// A pin's stream configuration. Status codes: S_OK; E_INVALIDARG for an index
// outside 0..count-1; HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED) once the
// device has gone. Outputs are written only on S_OK.
class StreamConfig {
public:
    virtual ~StreamConfig() = default;
    // The number of capabilities and the size of one capability record.
    virtual HRESULT GetNumberOfCapabilities(int* count, int* record_size) = 0;
    virtual HRESULT GetStreamCaps(int index, StreamCapability* capability) = 0;
};

class Pin {
public:
    virtual ~Pin() = default;
    virtual HRESULT QueryDirection(PinDirection* direction) = 0;
    // The pin's category (kPinCategoryCapture, kPinCategoryStill…);
    // E_NOINTERFACE when the pin offers no property set to ask.
    virtual HRESULT GetPinCategory(Guid* category) = 0;
    // The media types the pin offers, in its order; a failing status when it
    // cannot enumerate them.
    virtual HRESULT EnumMediaTypes(std::vector<MediaType>* types) = 0;
    // Null when the pin has no stream configuration.
    virtual std::shared_ptr<StreamConfig> QueryStreamConfig() = 0;
};

// Size of the record GetNumberOfCapabilities reports for video.
constexpr int kVideoStreamConfigCapsSize = 128;

// A video format block. compression is a four-character code (0 for RGB).
std::vector<std::uint8_t> BuildVideoInfoFormat(std::int32_t width, std::int32_t height, std::uint16_t bit_count,
                                               std::uint32_t compression, std::int64_t avg_time_per_frame);
std::vector<std::uint8_t> BuildVideoInfo2Format(std::int32_t width, std::int32_t height, std::uint16_t bit_count,
                                                std::uint32_t compression, std::int64_t avg_time_per_frame);
// A video capability of the given pixel format, size and frame intervals, with a
// format block of the given type (kFormatVideoInfo or kFormatVideoInfo2).
StreamCapability MakeVideoCapability(const Guid& format_type, std::uint32_t fourcc, std::int32_t width,
                                     std::int32_t height, std::int64_t min_interval, std::int64_t max_interval);

// Bits per pixel of the pixel formats the builders know (MJPG counts as 24).
std::uint16_t BitCountOf(std::uint32_t fourcc);

}  // namespace port

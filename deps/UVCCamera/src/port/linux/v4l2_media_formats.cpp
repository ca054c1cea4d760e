/*
 * Walks a device's pixel formats, the frame sizes of each format and the intervals of each size,
 * and turns every format and size pair into one StreamCapability. EnumerateCaptureCapabilities
 * runs the nested loops, IntervalsOf supplies the interval range, and MakeVideoCapability builds
 * the entry. EnumV4l2Pins hands the finished list to a V4l2CapturePin, which answers from its own
 * copy and issues no further ioctls. The first failing request, other than the EINVAL that ends a
 * list, abandons the whole enumeration.
 */
#include "port/linux/v4l2_media_formats.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace port {
namespace v4l2 {
namespace {

// V4L2 names packed 4:2:2 YUYV; capture stacks call it YUY2.
std::uint32_t FourCcOf(std::uint32_t pixel_format) {
    // Other codes pass through unchanged. The translation matters to BitCountOf, which knows 16
    // bits per pixel under the YUY2 code and would count YUYV as 24.
    return pixel_format == V4L2_PIX_FMT_YUYV ? kFourCcYuy2 : pixel_format;
}

// A frame interval as a fraction of a second, in 100 ns units; 0 when it has no
// value. Rounded down, so a rate computed from it and truncated (1/60 s gives
// 166666, 60.0002 per second) is never one frame short.
std::int64_t IntervalUnits(const v4l2_fract& interval) {
    // A zero denominator would divide by zero below, and a zero numerator would give an interval
    // of no length; both become 0, which IntervalsOf skips.
    if (interval.denominator == 0 || interval.numerator == 0) return 0;
    return static_cast<std::int64_t>(interval.numerator) * kIntervalUnitsPerSecond / interval.denominator;
}

// Ends an enumeration: EINVAL past the last entry is its normal end.
bool EnumerationEnded(int error, HRESULT* status) {
    if (!error) return false;
    // On EINVAL status keeps the caller's value, so it has to hold a success code before the loop
    // starts.
    if (error != EINVAL) *status = StatusFromErrno(error);
    return true;
}

// Folds the intervals of one format and size into a shortest and a longest one. Entries of 1/30,
// 1/60 and 1/15 s become 333333, 166666 and 666666, so fastest is 166666 and slowest 666666. Both
// stay 0 when the device lists no usable interval, which still counts as success.
HRESULT IntervalsOf(const V4l2Device& device, std::uint32_t pixel_format, std::uint32_t width, std::uint32_t height,
                    std::int64_t* fastest, std::int64_t* slowest) {
    HRESULT status = S_OK;
    *fastest = 0;
    *slowest = 0;
    for (std::uint32_t index = 0;; ++index) {
        v4l2_frmivalenum interval{};
        interval.index = index;
        interval.pixel_format = pixel_format;
        interval.width = width;
        interval.height = height;
        if (EnumerationEnded(device.Ioctl(VIDIOC_ENUM_FRAMEINTERVALS, &interval), &status)) break;
        std::int64_t low, high;
        if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
            low = high = IntervalUnits(interval.discrete);
        } else {
            low = IntervalUnits(interval.stepwise.min);
            high = IntervalUnits(interval.stepwise.max);
        }
        // Here 0 means nothing found yet, so the first positive interval is taken whatever its
        // size; without that test no interval would ever be below the initial 0.
        if (low > 0 && (*fastest == 0 || low < *fastest)) *fastest = low;
        if (high > *slowest) *slowest = high;
        // A stepwise or continuous answer covers the whole range in a single entry, so there is no
        // next index to ask for.
        if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
    }
    return status;
}

// Serves capabilities by index from a private copy, so it stays usable after the pin that created
// it is gone.
class V4l2StreamConfig : public StreamConfig {
public:
    explicit V4l2StreamConfig(std::vector<StreamCapability> capabilities) : capabilities_(std::move(capabilities)) {}

    HRESULT GetNumberOfCapabilities(int* count, int* record_size) override {
        if (!count || !record_size) return E_POINTER;
        *count = static_cast<int>(capabilities_.size());
        *record_size = kVideoStreamConfigCapsSize;
        return S_OK;
    }
    HRESULT GetStreamCaps(int index, StreamCapability* capability) override {
        if (!capability) return E_POINTER;
        if (index < 0 || index >= static_cast<int>(capabilities_.size())) return E_INVALIDARG;
        *capability = capabilities_[static_cast<std::size_t>(index)];
        return S_OK;
    }

private:
    std::vector<StreamCapability> capabilities_;
};

class V4l2CapturePin : public Pin {
public:
    explicit V4l2CapturePin(std::vector<StreamCapability> capabilities) : capabilities_(std::move(capabilities)) {}

    HRESULT QueryDirection(PinDirection* direction) override {
        if (!direction) return E_POINTER;
        *direction = PinDirection::Output;
        return S_OK;
    }
    HRESULT GetPinCategory(Guid* category) override {
        if (!category) return E_POINTER;
        *category = kPinCategoryCapture;
        return S_OK;
    }
    HRESULT EnumMediaTypes(std::vector<MediaType>* types) override {
        if (!types) return E_POINTER;
        types->clear();
        // Types keep the order of the capabilities, so position i here matches index i in
        // GetStreamCaps.
        for (const auto& capability : capabilities_) types->push_back(capability.type);
        return S_OK;
    }
    std::shared_ptr<StreamConfig> QueryStreamConfig() override {
        return std::make_shared<V4l2StreamConfig>(capabilities_);
    }

private:
    std::vector<StreamCapability> capabilities_;
};

}  // namespace

HRESULT EnumerateCaptureCapabilities(const V4l2Device& device, std::vector<StreamCapability>* capabilities) {
    if (!capabilities) return E_POINTER;
    capabilities->clear();
    HRESULT status = S_OK;
    for (std::uint32_t format_index = 0;; ++format_index) {
        v4l2_fmtdesc format{};
        format.index = format_index;
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (EnumerationEnded(device.Ioctl(VIDIOC_ENUM_FMT, &format), &status)) break;
        for (std::uint32_t size_index = 0;; ++size_index) {
            v4l2_frmsizeenum size{};
            size.index = size_index;
            size.pixel_format = format.pixelformat;
            if (EnumerationEnded(device.Ioctl(VIDIOC_ENUM_FRAMESIZES, &size), &status)) break;
            // Stepwise sizes are offered at their largest.
            const std::uint32_t width = size.type == V4L2_FRMSIZE_TYPE_DISCRETE ? size.discrete.width
                                                                                : size.stepwise.max_width;
            const std::uint32_t height = size.type == V4L2_FRMSIZE_TYPE_DISCRETE ? size.discrete.height
                                                                                 : size.stepwise.max_height;
            std::int64_t fastest = 0, slowest = 0;
            // The intervals are asked for with the driver's own pixel format code; the FourCcOf
            // translation is applied only to the capability stored below.
            status = IntervalsOf(device, format.pixelformat, width, height, &fastest, &slowest);
            if (FAILED(status)) break;
            capabilities->push_back(MakeVideoCapability(kFormatVideoInfo, FourCcOf(format.pixelformat),
                                                        static_cast<std::int32_t>(width),
                                                        static_cast<std::int32_t>(height), fastest, slowest));
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
        }
        // The break above leaves only the size loop; this one carries a failure out of the format
        // loop as well.
        if (FAILED(status)) break;
    }
    // Entries gathered before the failure are dropped, so a caller never gets a partial list.
    if (FAILED(status)) capabilities->clear();
    return status;
}

HRESULT EnumV4l2Pins(std::shared_ptr<V4l2Device> device, std::vector<std::shared_ptr<Pin>>* pins) {
    if (!pins) return E_POINTER;
    std::vector<StreamCapability> capabilities;
    const HRESULT hr = EnumerateCaptureCapabilities(*device, &capabilities);
    // The pins vector is cleared only after this point, so on failure it keeps what it held. A
    // device without formats still gets its pin, with an empty capability list.
    if (FAILED(hr)) return hr;
    pins->clear();
    pins->push_back(std::make_shared<V4l2CapturePin>(std::move(capabilities)));
    return S_OK;
}

}  // namespace v4l2
}  // namespace port

// The capture pin's stream: generated frames paced on the simulated clock.
#include <cstdlib>
#include <mutex>

#include "port/bytes.h"
#include "port/port.h"
#include "port/sim/sim_media.h"
#include "port/sim/sim_paced.h"
#include "port/sim/sim_registry.h"
#include "port/sim/sim_stream_selectors.h"

namespace sim {
namespace {

// Produces a paced video stream by generating one frame per clock step and handing it to the
// caller's sink. Run copies the chosen format out of the camera's media state, notes the start
// time and schedules the first step; each step delivers a frame and schedules its successor.
// Source and steps share a StreamCore, whose mutex guards the running flag, the counters and the
// frame buffer. Stop clears the flag, and a step that finds the device gone ends the stream
// itself.
struct StreamFormat {
    std::uint32_t fourcc = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int64_t interval = 0;  // 100 ns units
};

// Takes the first output pin of the capture category and looks no further, even if its selected
// capability is unusable. False then makes Run fail.
bool ReadStreamFormat(SimCamera& camera, StreamFormat* format) {
    bool found = false;
    camera.WithFamily<SimMediaState>([&](SimMediaState& media) {
        for (const auto& pin : media.pins) {
            if (pin.direction != port::PinDirection::Output || pin.category != port::kPinCategoryCapture) continue;
            if (media.stream_capability >= pin.capabilities.size()) return;
            const port::StreamCapability& capability = pin.capabilities[media.stream_capability];
            const std::size_t header = capability.type.format_type == port::kFormatVideoInfo2
                                           ? port::kVideoInfo2BitmapHeaderOffset
                                           : port::kVideoInfoBitmapHeaderOffset;
            // Width and height lie 4 and 8 bytes into the bitmap header, so 12 bytes must be
            // present. The interval must be positive because Run later divides by it.
            if (capability.type.format.size() < header + 12 || capability.caps.min_frame_interval <= 0) return;
            format->fourcc = port::GetLe32(capability.type.subtype.bytes.data());
            format->width = port::GetLeInt32(&capability.type.format[header + 4]);
            // A bitmap header may give a negative height for top-down rows; the frame needs the
            // row count.
            format->height = std::abs(port::GetLeInt32(&capability.type.format[header + 8]));
            format->interval = capability.caps.min_frame_interval;
            found = format->width > 0 && format->height > 0;
            return;
        }
    });
    return found;
}

// NV12: a gradient that moves four steps a frame over grey chroma. Other
// formats get a small marker image holding the frame number.
void FillFrame(const StreamFormat& format, std::uint64_t index, std::vector<std::uint8_t>* frame) {
    if (format.fourcc != port::kFourCcNv12) {
        *frame = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x0A, 'O', 'R', 'L', 'O', 0, 0, 0, 0, 0xFF, 0xD9};
        // The number goes over the four zero bytes at offsets 10 to 13, cut to 32 bits.
        port::PutLe32(&(*frame)[10], static_cast<std::uint32_t>(index));
        return;
    }
    const std::size_t width = static_cast<std::size_t>(format.width);
    const std::size_t height = static_cast<std::size_t>(format.height);
    // Chroma has half as many rows as luma, rounded up for odd heights. 1920x1080 needs 2,073,600
    // + 1,036,800 = 3,110,400 bytes.
    frame->resize(width * height + width * ((height + 1) / 2));
    std::uint8_t* luma = frame->data();
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t shift = y + 4 * static_cast<std::size_t>(index);
        // The cast wraps at 256: x 10, y 20 in frame 3 gives 42. At four steps a frame the picture
        // repeats after 64 frames.
        for (std::size_t x = 0; x < width; ++x) luma[y * width + x] = static_cast<std::uint8_t>(x + shift);
    }
    std::fill(frame->begin() + static_cast<std::ptrdiff_t>(width * height), frame->end(), 128);
}

struct StreamCore {
    std::mutex mutex;
    std::shared_ptr<SimCamera> camera;
    std::uint64_t generation = 0;
    port::SampleSink sink;
    bool running = false;
    std::uint64_t run = 0;  // tells a stale clock event from the current stream's
    std::uint64_t frame = 0;
    port::Clock::Duration start{0};
    StreamFormat format;
    std::vector<std::uint8_t> buffer;
};

// One interval unit is 100 ns, so 333333 becomes 33,333,300 ns.
port::Clock::Duration IntervalOf(const StreamFormat& format) {
    return std::chrono::nanoseconds(format.interval * 100);
}

void SetStreaming(SimCamera& camera, bool streaming) {
    camera.UpdateState([streaming](SimCameraState& state) { state.status.grabber_running = streaming; });
}

// Delivers the next frame when it falls due and schedules the one after. With
// the core's lock held.
void ScheduleFrame(const std::shared_ptr<StreamCore>& core) {
    // Counted from the start, not from the previous frame, so a late step doesn't push back those
    // after it. At 333333 units, frame 2 is due 99.9999 ms after the start.
    const port::Clock::Duration due =
        core->start + IntervalOf(core->format) * static_cast<std::int64_t>(core->frame + 1);
    // The step uses the core without locking it, so it relies on ScheduleStep to hold the mutex.
    // It gets the core as an argument and never touches the SimFrameSource.
    ScheduleStep(core, due - SimRegistry::Instance().clock().Now(), [](const std::shared_ptr<StreamCore>& c) {
        if (!c->camera->Reachable(c->generation)) {
            c->running = false;  // the device left: its stream ends
            SetStreaming(*c->camera, false);
            return;
        }
        FillFrame(c->format, c->frame, &c->buffer);
        port::MediaSample sample;
        sample.sample_time = std::chrono::duration<double>(IntervalOf(c->format) * c->frame).count();
        // The sample points into the core's buffer, which the next frame overwrites; a sink that
        // keeps the picture must copy it.
        sample.data = c->buffer.data();
        sample.size = c->buffer.size();
        c->sink(sample);
        // Must come before rescheduling, since the next due time is computed from this counter.
        ++c->frame;
        ScheduleFrame(c);
    });
}

class SimFrameSource : public port::FrameSource {
public:
    SimFrameSource(std::shared_ptr<SimCamera> camera, std::uint64_t generation) : core_(std::make_shared<StreamCore>()) {
        core_->camera = std::move(camera);
        core_->generation = generation;
    }
    ~SimFrameSource() override { Stop(); }

    HRESULT Run(port::SampleSink sink) override {
        // Called before the lock is taken, because Stop locks the same non-recursive mutex. It
        // also means that a Run that fails below leaves the source stopped.
        Stop();
        std::lock_guard<std::mutex> lock(core_->mutex);
        if (!core_->camera->Reachable(core_->generation)) return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
        if (!sink || !ReadStreamFormat(*core_->camera, &core_->format)) return E_FAIL;
        core_->sink = std::move(sink);
        core_->running = true;
        // Raised before the first step is scheduled, so that steps left over from an earlier Run
        // carry an older number.
        ++core_->run;
        core_->frame = 0;
        core_->start = SimRegistry::Instance().clock().Now();
        SetStreaming(*core_->camera, true);
        const StreamFormat& format = core_->format;
        core_->camera->WithFamily<SimStreamState>([&format](SimStreamState& stream) {
            stream.width = format.width;
            stream.height = format.height;
            // Integer division: 10,000,000 / 333333 gives 30 and 10,000,000 / 166666 gives 60.
            stream.fps = static_cast<std::int16_t>(port::kIntervalUnitsPerSecond / format.interval);
        });
        ScheduleFrame(core_);
        return S_OK;
    }

    HRESULT Stop() override {
        std::lock_guard<std::mutex> lock(core_->mutex);
        // The device status is cleared only by a source that was running, so a repeated Stop, or
        // the destructor after it, doesn't touch it again.
        if (core_->running) {
            core_->running = false;
            SetStreaming(*core_->camera, false);
        }
        return S_OK;
    }

private:
    std::shared_ptr<StreamCore> core_;
};

}  // namespace

// The format isn't read here but in Run, so changes to the media state before Run still count.
std::shared_ptr<port::FrameSource> CreateSimFrameSource(const std::shared_ptr<SimCamera>& camera,
                                                        std::uint64_t generation) {
    return std::make_shared<SimFrameSource>(camera, generation);
}

}  // namespace sim

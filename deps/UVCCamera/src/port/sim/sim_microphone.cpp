// The cameras' microphones: a tone paced on the simulated clock.
#include "port/sim/sim_microphone.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "port/bytes.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_paced.h"
#include "port/sim/sim_registry.h"
#include "port/sim/sim_sync_markers.h"

namespace sim {
namespace {

using Duration = port::Clock::Duration;
// The frame arithmetic below treats Duration::count() as nanoseconds, so it depends on the clock's
// tick being one nanosecond.
constexpr std::int64_t kNanosPerSecond = 1000000000;

// Pairs a camera with a copy of its microphone settings taken at listing time; later changes to
// the camera's own settings do not reach the copy.
struct Listed {
    std::shared_ptr<SimCamera> camera;
    SimMicrophone microphone;
};

// Built afresh by both ListDevices and Open, so an index means a place in the list of that moment:
// adding or removing a camera in between can shift it.
std::vector<Listed> ListMicrophones() {
    std::vector<Listed> listed;
    for (auto& camera : SimRegistry::Instance().Cameras()) {
        if (!camera->IsVideoDevice()) continue;
        SimMicrophone microphone;
        camera->WithFamily<SimMicrophone>([&](SimMicrophone& m) { microphone = m; });
        if (!microphone.present) continue;
        if (microphone.name.empty()) microphone.name = "Microphone (" + camera->identity().friendly_name + ")";
        listed.push_back({camera, microphone});
    }
    return listed;
}

// Time in [from, to) outside every stall.
Duration ActiveTime(Duration from, Duration to, const std::vector<SimMicrophoneStall>& stalls) {
    Duration active = to - from;
    for (const auto& stall : stalls) {
        // Clips the stall to the asked span. For 0 to 100 ms with a stall from 40 to 70 ms, 70 ms
        // remain. Each stall is subtracted by itself, so they are expected not to overlap.
        const Duration begin = std::max(from, stall.start);
        const Duration end = std::min(to, stall.start + stall.length);
        if (end > begin) active -= end - begin;
    }
    return active;
}

// Clock time at which the microphone has captured for `active` since origin:
// the stalls (sorted by start) up to there are added.
Duration ClockTimeOf(Duration origin, Duration active, const std::vector<SimMicrophoneStall>& stalls) {
    // Example: origin 0, active 50 ms and a stall from 40 to 70 ms give t = 50, then 80 ms. The
    // order matters because adding one stall can push t past the start of the next. A sample
    // falling exactly on a stall's start is placed after it.
    Duration t = origin + active;
    for (const auto& stall : stalls) {
        // A stall already under way at the origin counts only with what is left of it.
        const Duration begin = std::max(stall.start, origin);
        const Duration end = stall.start + stall.length;
        if (end > begin && begin <= t) t += end - begin;
    }
    return t;
}

// With sync markers: silence but for the beeps.
std::int16_t SimSyncSample(const SimMicrophone& microphone, std::uint32_t rate, std::uint64_t n, Duration at) {
    if (!SimInSyncBeep(at)) return 0;
    // Only the pitch changes in the copy, so beeps keep the microphone's amplitude. The phase
    // still comes from n, which counts on through the silence.
    SimMicrophone beep = microphone;
    beep.tone_hz = SimSyncBeepHz(SimSyncCode(at));
    return SimToneSample(beep, rate, n);
}

// State shared by a stream and its scheduled clock events. The events hold it weakly, so one that
// fires after the stream is gone finds nothing to do. ScheduleStep relies on mutex, running and
// run.
struct CaptureCore {
    std::mutex mutex;
    std::shared_ptr<SimCamera> camera;
    std::uint64_t generation = 0;
    port::WaveFormat format;
    port::AudioSink sink;
    bool running = false;
    bool lost = false;
    std::uint64_t run = 0;  // tells a stale clock event from the current capture's
    Duration origin{0};     // the start of the capture
    Duration position{0};   // captured up to here
    Duration active{0};     // capturing time so far, stalls left out
    std::uint64_t frames = 0;
    std::vector<std::uint8_t> buffer;
    // Bytes written to the buffer so far; zero means that the next frame opens a new buffer and
    // sets its time stamp.
    std::size_t filled = 0;
    Duration buffer_captured{0};  // clock time of the buffer's first sample
};

// Captures the samples due by now, handing on every buffer that fills. With
// the core's lock held.
void CaptureUntil(CaptureCore& core, Duration now) {
    if (core.lost) return;
    SimMicrophone microphone;
    bool present = core.camera->Reachable(core.generation);
    core.camera->WithFamily<SimMicrophone>([&](SimMicrophone& m) { microphone = m; });
    bool markers = false;
    core.camera->WithFamily<SimSyncMarkers>([&](SimSyncMarkers& m) { markers = m.enabled; });
    // Losing the camera or microphone drops the samples due since the last call, and the loss
    // sticks until the next Start.
    if (!present || !microphone.present) {
        core.lost = true;
        return;
    }
    std::sort(microphone.stalls.begin(), microphone.stalls.end(),
              [](const SimMicrophoneStall& a, const SimMicrophoneStall& b) { return a.start < b.start; });
    // Nothing new is due, as when a stop falls on the same clock time as the last fill.
    if (now <= core.position) return;
    core.active += ActiveTime(core.position, now, microphone.stalls);
    core.position = now;
    const std::uint32_t rate = core.format.samples_per_sec;
    // Computed from the whole active time rather than per call, so fractions of a frame are not
    // lost between calls. At 16000 Hz, 10 ms of active time make 160 frames; a frame is due only
    // once its full period has passed.
    const auto due = static_cast<std::uint64_t>(core.active.count() * static_cast<std::int64_t>(rate) / kNanosPerSecond);
    for (; core.frames < due; ++core.frames) {
        // Clock time of a sample: its place among the captured ones, after the stalls before it.
        const bool stamp = core.filled == 0;
        // The time is worked out only for a buffer's first frame or when markers need it;
        // otherwise the zero goes unused.
        const Duration at =
            markers || stamp
                ? ClockTimeOf(core.origin, Duration(static_cast<std::int64_t>(core.frames) * kNanosPerSecond / rate),
                              microphone.stalls)
                : Duration(0);
        if (stamp) core.buffer_captured = at;
        const std::int16_t sample =
            markers ? SimSyncSample(microphone, rate, core.frames, at) : SimToneSample(microphone, rate, core.frames);
        // Every channel gets the same sample, two bytes each, which matches the block_align that
        // Accepts demands.
        for (int channel = 0; channel < core.format.channels; ++channel) {
            port::PutLe16(&core.buffer[core.filled], static_cast<std::uint16_t>(sample));
            core.filled += 2;
        }
        // Equality is enough because Start takes only whole frames per buffer. The sink runs with
        // the core's lock held, so it must not call Start or Stop on this stream, and it must copy
        // what it keeps because the buffer is reused.
        if (core.filled == core.buffer.size()) {
            core.sink(core.buffer.data(), core.filled, core.buffer_captured.count());
            core.filled = 0;
        }
    }
}

// Wakes up when the current buffer would be full, captures what is due and
// goes on. With the core's lock held.
void ScheduleFill(const std::shared_ptr<CaptureCore>& core) {
    const std::int64_t missing_frames =
        static_cast<std::int64_t>((core->buffer.size() - core->filled) / core->format.block_align);
    const std::int64_t rate = core->format.samples_per_sec;
    // Rounded up so that the last frame is really due on waking. One frame at 48000 Hz takes
    // 20833.3 ns: after 20833 ns none would be due, after 20834 ns one is. If a stall falls into
    // the wait, the buffer is still short and the next step waits for the rest.
    const Duration delay{(missing_frames * kNanosPerSecond + rate - 1) / rate};
    ScheduleStep(core, delay, [](const std::shared_ptr<CaptureCore>& c) {
        CaptureUntil(*c, SimRegistry::Instance().clock().Now());
        if (!c->lost) ScheduleFill(c);
    });
}

class SimCaptureStream : public port::AudioCaptureStream {
public:
    SimCaptureStream(std::shared_ptr<SimCamera> camera, const port::WaveFormat& format, port::AudioSink sink)
        : core_(std::make_shared<CaptureCore>()) {
        // Read before the pointer is moved away on the next line. Reachable later gets this number
        // to tell whether the camera is still the one that was opened.
        core_->generation = camera->generation();
        core_->camera = std::move(camera);
        core_->format = format;
        core_->sink = std::move(sink);
    }
    // May still deliver a last partial buffer, so whatever the sink uses must outlive the stream.
    ~SimCaptureStream() override { Stop(); }

    bool Start(std::size_t buffer_bytes) override {
        std::lock_guard<std::mutex> lock(core_->mutex);
        CaptureCore& core = *core_;
        if (!core.sink || core.running || buffer_bytes == 0 || buffer_bytes % core.format.block_align != 0) {
            return false;
        }
        if (!core.camera->Reachable(core.generation)) return false;
        core.running = true;
        core.lost = false;
        // Must come before ScheduleFill, which remembers the number; events left from an earlier
        // capture then no longer match and do nothing.
        ++core.run;
        core.position = SimRegistry::Instance().clock().Now();
        core.origin = core.position;
        core.active = Duration::zero();
        core.frames = 0;
        core.buffer.assign(buffer_bytes, 0);
        core.filled = 0;
        ScheduleFill(core_);
        return true;
    }

    void Stop() override {
        std::function<void()> on_stop;
        core_->camera->WithFamily<SimMicrophone>([&](SimMicrophone& m) { on_stop = m.on_stop; });
        // Called before the lock is taken, so buffers can go on filling while a slow stop is under
        // way.
        if (on_stop && Running()) on_stop();
        std::lock_guard<std::mutex> lock(core_->mutex);
        CaptureCore& core = *core_;
        // Checked again under the lock, since another stop may have finished during on_stop.
        if (!core.running) return;
        // Delivers buffers that became full by now; the remainder follows unless the camera was
        // lost.
        CaptureUntil(core, SimRegistry::Instance().clock().Now());
        if (!core.lost && core.filled > 0) core.sink(core.buffer.data(), core.filled, core.buffer_captured.count());
        core.filled = 0;
        core.running = false;
    }

private:
    bool Running() {
        std::lock_guard<std::mutex> lock(core_->mutex);
        return core_->running;
    }

    std::shared_ptr<CaptureCore> core_;
};

// Fewer channels than the microphone has are accepted, such as mono from a stereo one, but the
// sample rate must be listed exactly.
bool Accepts(const SimMicrophone& microphone, const port::WaveFormat& format) {
    const auto& rates = microphone.sample_rates;
    return format.format_tag == port::kWaveFormatPcm && format.bits_per_sample == 16 && format.channels >= 1 &&
           format.channels <= microphone.channels && format.block_align == format.channels * 2 &&
           std::find(rates.begin(), rates.end(), format.samples_per_sec) != rates.end();
}

}  // namespace

std::int16_t SimToneSample(const SimMicrophone& microphone, std::uint32_t sample_rate, std::uint64_t n) {
    constexpr double kTwoPi = 6.283185307179586;
    // Taken from n instead of being accumulated, so a sample does not depend on buffer sizes. For
    // 1000 Hz at 16000 samples per second, n = 4 is a quarter turn and gives the full amplitude.
    const double phase = kTwoPi * microphone.tone_hz * static_cast<double>(n) / sample_rate;
    return static_cast<std::int16_t>(std::lround(microphone.amplitude * std::sin(phase)));
}

std::vector<port::AudioInputDevice> SimAudioCaptureBackend::ListDevices() {
    std::vector<port::AudioInputDevice> devices;
    for (const auto& listed : ListMicrophones()) devices.push_back({listed.microphone.name, listed.microphone.channels});
    return devices;
}

std::unique_ptr<port::AudioCaptureStream> SimAudioCaptureBackend::Open(int index, const port::WaveFormat& format,
                                                                       port::AudioSink sink) {
    const auto listed = ListMicrophones();
    if (index < 0 || static_cast<std::size_t>(index) >= listed.size()) return nullptr;
    const Listed& device = listed[static_cast<std::size_t>(index)];
    // An unknown index or an unsupported format gives null; capturing itself begins only with
    // Start.
    if (!Accepts(device.microphone, format)) return nullptr;
    return std::make_unique<SimCaptureStream>(device.camera, format, std::move(sink));
}

std::shared_ptr<port::AudioCaptureBackend> SimBackend::GetAudioCapture() {
    static const auto microphones = std::make_shared<SimAudioCaptureBackend>();
    return microphones;
}

}  // namespace sim

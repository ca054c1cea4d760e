/*
 * Finds ALSA capture devices and streams 16-bit PCM from one of them to a sink on a dedicated
 * thread. Open picks a device by its position in a freshly built list, has OpenPcm configure the
 * handle and gives it to an AlsaCaptureStream, which owns it from then on. Start launches
 * CaptureLoop, which fills one buffer at a time, stamps it with its capture time and passes it on;
 * Stop ends the loop and can be followed by another Start. The sink runs on the capture thread, so
 * it must not call Stop or destroy the stream, since both join that thread.
 */
#include "port/alsa/alsa_audio_capture.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <time.h>

#include "uvc_log.h"

namespace port {
namespace {

// How long the capture thread waits for data before it looks at the stop flag.
constexpr int kWaitMilliseconds = 50;
// Ring of the device: enough to ride out a slow sink.
constexpr unsigned kBufferMicroseconds = 500000;
constexpr unsigned kPeriodMicroseconds = 20000;

int ChannelsOf(const std::string& pcm_name) {
    snd_pcm_t* pcm = nullptr;
    // Non-blocking, so a device in use elsewhere fails at once instead of holding up the listing;
    // it is then reported with one channel.
    if (snd_pcm_open(&pcm, pcm_name.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) return 1;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    unsigned max = 1;
    if (snd_pcm_hw_params_any(pcm, params) >= 0) snd_pcm_hw_params_get_channels_max(params, &max);
    snd_pcm_close(pcm);
    // More than two channels are reported as two, the most FormatSupported accepts; an
    // eight-channel interface lists as 2.
    return static_cast<int>(std::clamp(max, 1u, 2u));
}

// Every capture device of one card.
void AddCardDevices(int card, bool with_channels, std::vector<AlsaPcmDevice>* devices) {
    const std::string ctl_name = "hw:" + std::to_string(card);
    snd_ctl_t* ctl = nullptr;
    if (snd_ctl_open(&ctl, ctl_name.c_str(), 0) < 0) return;
    snd_ctl_card_info_t* card_info = nullptr;
    snd_ctl_card_info_alloca(&card_info);
    std::string card_name = ctl_name;
    if (snd_ctl_card_info(ctl, card_info) >= 0) card_name = snd_ctl_card_info_get_name(card_info);
    snd_pcm_info_t* pcm_info = nullptr;
    snd_pcm_info_alloca(&pcm_info);
    // Starting from -1 asks for the card's first device; ALSA sets device back to -1 after the
    // last one, which ends the loop.
    for (int device = -1; snd_ctl_pcm_next_device(ctl, &device) >= 0 && device >= 0;) {
        snd_pcm_info_set_device(pcm_info, static_cast<unsigned>(device));
        snd_pcm_info_set_subdevice(pcm_info, 0);
        snd_pcm_info_set_stream(pcm_info, SND_PCM_STREAM_CAPTURE);
        if (snd_ctl_pcm_info(ctl, pcm_info) < 0) continue;  // playback only
        const std::string address = std::to_string(card) + "," + std::to_string(device);
        AlsaPcmDevice entry;
        entry.name = card_name + ": " + snd_pcm_info_get_name(pcm_info);
        entry.pcm = "plughw:" + address;
        // Asks the raw "hw" device, because "plughw" converts channels and would not show what the
        // hardware itself offers.
        if (with_channels) entry.channels = ChannelsOf("hw:" + address);
        devices->push_back(std::move(entry));
    }
    snd_ctl_close(ctl);
}

bool FormatSupported(const WaveFormat& format) {
    return format.format_tag == kWaveFormatPcm && format.bits_per_sample == 16 && format.channels >= 1 &&
           format.channels <= 2 && format.samples_per_sec > 0;
}

// Opens pcm_name with the format; null when the device refuses it.
snd_pcm_t* OpenPcm(const std::string& pcm_name, const WaveFormat& format, bool probe) {
    snd_pcm_t* pcm = nullptr;
    // SND_PCM_NONBLOCK also governs later reads: snd_pcm_readi answers -EAGAIN instead of waiting,
    // which CaptureLoop relies on. For a probe, this flag and the resample setting below both turn
    // rate conversion off.
    const int mode = SND_PCM_NONBLOCK | (probe ? SND_PCM_NO_AUTO_RESAMPLE : 0);
    if (snd_pcm_open(&pcm, pcm_name.c_str(), SND_PCM_STREAM_CAPTURE, mode) < 0) return nullptr;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    unsigned buffer_time = kBufferMicroseconds;
    unsigned period_time = kPeriodMicroseconds;
    // snd_pcm_hw_params_any must come first, as it fills params with everything the device can do;
    // each later call narrows that set. The rate is requested exactly, so an unsupported one fails
    // here and is not rounded.
    const bool ok = snd_pcm_hw_params_any(pcm, params) >= 0 &&
                    snd_pcm_hw_params_set_rate_resample(pcm, params, probe ? 0 : 1) >= 0 &&
                    snd_pcm_hw_params_set_access(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
                    snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_S16_LE) >= 0 &&
                    snd_pcm_hw_params_set_channels(pcm, params, format.channels) >= 0 &&
                    snd_pcm_hw_params_set_rate(pcm, params, format.samples_per_sec, 0) >= 0;
    if (ok) {
        // Sizes are wishes; the device's nearest values do as well.
        snd_pcm_hw_params_set_buffer_time_near(pcm, params, &buffer_time, nullptr);
        snd_pcm_hw_params_set_period_time_near(pcm, params, &period_time, nullptr);
    }
    // Only this call applies the chosen parameters to the device. On failure the handle is closed
    // here, so the caller gets either an open handle it owns or null.
    if (!ok || snd_pcm_hw_params(pcm, params) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

class AlsaCaptureStream : public AudioCaptureStream {
public:
    AlsaCaptureStream(snd_pcm_t* pcm, const WaveFormat& format, AudioSink sink)
        : pcm_(pcm), frame_bytes_(format.block_align), rate_(format.samples_per_sec), sink_(std::move(sink)) {}
    ~AlsaCaptureStream() override {
        // The capture thread uses pcm_, so it has to be joined before the handle is closed.
        Stop();
        snd_pcm_close(pcm_);
    }

    bool Start(std::size_t buffer_bytes) override {
        std::lock_guard<std::mutex> lock(control_mutex_);
        // A stream opened as a probe has no sink and can't start. After a lost device the ended
        // thread is still joinable, so Stop must be called before a new Start. Buffers must hold
        // whole frames: with 4-byte stereo frames 1920 bytes pass and 1922 are refused.
        if (!sink_ || thread_.joinable() || buffer_bytes == 0 || buffer_bytes % frame_bytes_ != 0) return false;
        // Stop leaves the PCM dropped, so it must be prepared again before a restart.
        if (snd_pcm_prepare(pcm_) < 0 || snd_pcm_start(pcm_) < 0) return false;
        // Cleared before the thread exists; otherwise a restarted loop would see the previous stop
        // request and end at once.
        stop_ = false;
        thread_ = std::thread([this, buffer_bytes] { CaptureLoop(buffer_bytes); });
        return true;
    }

    void Stop() override {
        std::lock_guard<std::mutex> lock(control_mutex_);
        if (!thread_.joinable()) return;
        stop_ = true;
        // Joining first keeps the loop from reading a PCM that is being dropped. The loop may
        // still deliver a last partial buffer during the join, but the sink is not called after
        // Stop returns.
        thread_.join();
        snd_pcm_drop(pcm_);
    }

private:
    // Overruns and suspends are recovered; anything else means the device is lost.
    bool Recover(long error) {
        if (error == -EPIPE || error == -ESTRPIPE) {
            // After an overrun snd_pcm_recover only prepares the PCM; without the explicit start
            // no more data would arrive. The last argument keeps ALSA from printing its own
            // message.
            return snd_pcm_recover(pcm_, static_cast<int>(error), 1) >= 0 && snd_pcm_start(pcm_) >= 0;
        }
        UVC_LOG(WARNING) << "audio capture ended: " << snd_strerror(static_cast<int>(error));
        return false;
    }

    // When the first of frames just read was captured, on the monotonic clock
    // that also stamps the camera's video buffers: now, less what was read and
    // what still waits in the device.
    std::int64_t CaptureTimeOf(snd_pcm_sframes_t frames) {
        snd_pcm_sframes_t waiting = 0;
        // If the delay is unknown, the stamp assumes nothing is waiting and may come out slightly
        // late.
        if (snd_pcm_delay(pcm_, &waiting) < 0 || waiting < 0) waiting = 0;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t now_ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
        // At 48000 Hz, 480 frames read with 960 still waiting place the first sample 1440 frames,
        // or 30 ms, before now. Multiplying before dividing keeps the nanoseconds.
        return now_ns - (static_cast<std::int64_t>(waiting) + frames) * 1000000000 / std::max<std::uint32_t>(rate_, 1);
    }

    void CaptureLoop(std::size_t buffer_bytes) {
        std::vector<std::uint8_t> buffer(buffer_bytes);
        std::size_t filled = 0;
        std::int64_t captured_ns = 0;
        while (!stop_) {
            const int ready = snd_pcm_wait(pcm_, kWaitMilliseconds);
            // A timeout only leads back to the stop check, so a silent device delays Stop by about
            // one wait period.
            if (ready == 0) continue;
            if (ready < 0) {
                if (Recover(ready)) continue;
                return;  // lost: nothing more is delivered
            }
            // Limits the read to the free part of the buffer. It is never zero, because filled
            // returns to 0 as soon as the buffer is full.
            const auto room = static_cast<snd_pcm_uframes_t>((buffer_bytes - filled) / frame_bytes_);
            const snd_pcm_sframes_t frames = snd_pcm_readi(pcm_, buffer.data() + filled, room);
            if (frames == -EAGAIN) continue;
            if (frames < 0) {
                if (Recover(frames)) continue;
                return;
            }
            // Only the read that begins a buffer sets the stamp; later reads that top it up must
            // not move it.
            if (filled == 0 && frames > 0) captured_ns = CaptureTimeOf(frames);
            filled += static_cast<std::size_t>(frames) * frame_bytes_;
            if (filled == buffer_bytes) {
                sink_(buffer.data(), filled, captured_ns);
                filled = 0;
            }
        }
        // Reached only through a stop request: the last delivery can be shorter than buffer_bytes,
        // so a sink must go by the size it is given.
        if (filled > 0) sink_(buffer.data(), filled, captured_ns);
    }

    snd_pcm_t* const pcm_;
    const std::size_t frame_bytes_;
    const std::uint32_t rate_;
    const AudioSink sink_;
    // Serialises Start and Stop. The capture thread never takes it, so Stop can hold it while
    // joining.
    std::mutex control_mutex_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace

AlsaAudioCaptureBackend::AlsaAudioCaptureBackend(std::vector<AlsaPcmDevice> extra_devices)
    : extra_devices_(std::move(extra_devices)) {}

std::vector<AlsaPcmDevice> AlsaAudioCaptureBackend::Devices(bool with_channels) const {
    std::vector<AlsaPcmDevice> devices;
    // Cards come first and the extra devices last, so indices can shift when a card is plugged in
    // or removed.
    for (int card = -1; snd_card_next(&card) >= 0 && card >= 0;) AddCardDevices(card, with_channels, &devices);
    devices.insert(devices.end(), extra_devices_.begin(), extra_devices_.end());
    return devices;
}

std::vector<AudioInputDevice> AlsaAudioCaptureBackend::ListDevices() {
    std::vector<AudioInputDevice> list;
    for (const auto& device : Devices(true)) list.push_back({device.name, device.channels});
    return list;
}

std::unique_ptr<AudioCaptureStream> AlsaAudioCaptureBackend::Open(int index, const WaveFormat& format,
                                                                  AudioSink sink) {
    const auto devices = Devices(false);
    // Skipping the channel query changes neither order nor number of entries, so an index from
    // ListDevices fits this list while the devices stay the same.
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size() || !FormatSupported(format)) return nullptr;
    const AlsaPcmDevice& device = devices[static_cast<std::size_t>(index)];
    // Must be read before sink is moved into the stream below.
    const bool probe = !sink;
    snd_pcm_t* pcm = OpenPcm(device.pcm, format, probe);
    if (!pcm) return nullptr;
    return std::make_unique<AlsaCaptureStream>(pcm, format, std::move(sink));
}

}  // namespace port

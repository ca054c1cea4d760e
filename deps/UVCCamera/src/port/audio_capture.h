#pragma once

// Microphones, shaped like a wave-input interface: the input devices by index
// with their names, opening one with a PCM format (which doubles as a probe of
// that format), and a capture that hands each filled buffer to a sink on a
// capture thread. Backend::GetAudioCapture() gives the process's backend: ALSA
// for real devices (port/alsa), the simulated cameras' microphones (port/sim).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace port {

constexpr std::uint16_t kWaveFormatPcm = 1;

// The fields of a wave format record; only PCM is captured.
struct WaveFormat {
    std::uint16_t format_tag = kWaveFormatPcm;
    std::uint16_t channels = 0;
    std::uint32_t samples_per_sec = 0;
    std::uint32_t avg_bytes_per_sec = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits_per_sample = 0;
    std::uint16_t extra_size = 0;
};

struct AudioInputDevice {
    std::string name;  // product name, UTF-8
    int channels = 1;  // channels the device offers (1 or 2)
};

// Receives one buffer: the bytes captured into it, interleaved 16-bit
// little-endian samples. The data is valid only during the call.
using AudioSink = std::function<void(const std::uint8_t* data, std::size_t bytes)>;

// An open input device; destroying it stops the capture and closes the device.
class AudioCaptureStream {
public:
    virtual ~AudioCaptureStream() = default;
    // Starts capturing into buffers of buffer_bytes (a whole number of sample
    // frames); each filled buffer goes to the sink on the capture thread. False
    // when the device is gone, the stream is running or was opened for a probe.
    virtual bool Start(std::size_t buffer_bytes) = 0;
    // Stops capturing. The partly filled buffer, when it holds any bytes, goes
    // to the sink as the last call; once Stop returns the sink is never called
    // again. A device that went away delivers nothing more. Start may follow.
    // Must not be called from the sink.
    virtual void Stop() = 0;
};

class AudioCaptureBackend {
public:
    virtual ~AudioCaptureBackend() = default;
    // The input devices present now; a device's index is its position.
    virtual std::vector<AudioInputDevice> ListDevices() = 0;
    // Opens device index for PCM in the given format. Null when the index is
    // not listed, the device is gone or busy, or it does not take the format
    // (channels, rate and 16 bits per sample). With a null sink the device is
    // opened only to probe the format and cannot be started.
    virtual std::unique_ptr<AudioCaptureStream> Open(int index, const WaveFormat& format, AudioSink sink) = 0;
};

// A PCM format record (average rate and block alignment derived).
WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t sample_rate, std::uint16_t bits_per_sample);

}  // namespace port

/*
 * Builds complete PCM format records from channel count, rate and sample width, and supplies a
 * shared ALSA capture backend.
 */
#include "port/audio_capture.h"

#include "port/alsa/alsa_audio_capture.h"
#include "port/port.h"

namespace port {

WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t sample_rate, std::uint16_t bits_per_sample) {
    WaveFormat format;
    format.format_tag = kWaveFormatPcm;
    format.channels = channels;
    format.samples_per_sec = sample_rate;
    // 48000 Hz stereo at 16 bits gives 192000 bytes per second and a block_align of 4, the size of
    // one frame.
    format.avg_bytes_per_sec = sample_rate * channels * bits_per_sample / 8;
    format.block_align = static_cast<std::uint16_t>(channels * bits_per_sample / 8);
    format.bits_per_sample = bits_per_sample;
    format.extra_size = 0;
    return format;
}

std::shared_ptr<AudioCaptureBackend> Backend::GetAudioCapture() {
    static const auto alsa = std::make_shared<AlsaAudioCaptureBackend>();
    return alsa;
}

}  // namespace port

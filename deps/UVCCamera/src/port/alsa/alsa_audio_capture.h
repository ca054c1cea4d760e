#pragma once

#include <string>
#include <vector>

#include "port/audio_capture.h"

namespace port {

// A capture device by its ALSA name.
struct AlsaPcmDevice {
    std::string name;  // as listed
    std::string pcm;   // ALSA device name for capture ("plughw:1,0", "null"…)
    int channels = 1;
};

// Microphones through ALSA: every capture device of every sound card, named
// "<card name>: <device name>", then the extra devices given at construction
// (plugins such as "null", which no card lists). A capture opens the card's
// "plughw" device, so any rate and channel count works; a probe (null sink)
// refuses rates the hardware would need resampling for.
class AlsaAudioCaptureBackend : public AudioCaptureBackend {
public:
    explicit AlsaAudioCaptureBackend(std::vector<AlsaPcmDevice> extra_devices = {});

    std::vector<AudioInputDevice> ListDevices() override;
    std::unique_ptr<AudioCaptureStream> Open(int index, const WaveFormat& format, AudioSink sink) override;

private:
    // with_channels: open each card device to learn its channel count (only a listing needs it).
    std::vector<AlsaPcmDevice> Devices(bool with_channels) const;

    std::vector<AlsaPcmDevice> extra_devices_;
};

}  // namespace port

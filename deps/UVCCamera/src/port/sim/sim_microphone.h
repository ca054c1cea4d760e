#pragma once

// The camera's microphone. Every present camera in its UVC personality lists
// one input device, in the registry's order, named "Microphone (<friendly
// name>)" unless named otherwise. It captures a sine tone paced on the
// simulated clock: buffers fill at the format's rate and reach the sink on the
// thread that runs the clock's events (the thread moving virtual time, or the
// clock's worker in real time); the partly filled buffer goes out at the stop
// on the stopping thread. Scripted faults: stalls (time passes, no samples)
// and unplugging the camera (nothing more is delivered). Tests change it with
// camera->WithFamily<sim::SimMicrophone>(…).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "port/audio_capture.h"
#include "port/clock.h"

namespace sim {

// No samples are captured from start to start + length on the simulated clock.
struct SimMicrophoneStall {
    port::Clock::Duration start{0};
    port::Clock::Duration length{0};
};

struct SimMicrophone {
    bool present = true;
    std::string name;  // empty: "Microphone (<friendly name>)"
    int channels = 1;
    std::vector<std::uint32_t> sample_rates = {16000, 32000, 48000};
    double tone_hz = 440;
    std::int16_t amplitude = 8000;
    std::vector<SimMicrophoneStall> stalls;
    // Called on the stopping thread before a running capture stops: a slow
    // driver, for tests that act while a stop is under way.
    std::function<void()> on_stop;
};

// The microphones of the simulated cameras.
class SimAudioCaptureBackend : public port::AudioCaptureBackend {
public:
    std::vector<port::AudioInputDevice> ListDevices() override;
    std::unique_ptr<port::AudioCaptureStream> Open(int index, const port::WaveFormat& format,
                                                   port::AudioSink sink) override;
};

// Sample n of the tone at the given rate, as the microphone captures it.
std::int16_t SimToneSample(const SimMicrophone& microphone, std::uint32_t sample_rate, std::uint64_t n);

}  // namespace sim

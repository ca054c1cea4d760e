#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "uvc_camera.h"

namespace Webcam {

// One microphone as listed: copied by value between the microphone object, the
// previewer and the recorder.
struct AudioDeviceInfo {
    std::string name;
    int deviceId = -1;
    int sampleRate = 16000;
    int channels = 0;
};

// Fills a PCM format record and logs what it holds.
void InitWaveFormat(uvc::WaveFormat* format, int channels, int sample_rate, int bits_per_sample);

// The process's one way to the microphones: lists them with a rate each accepts
// and captures 16-bit PCM from one, handing every filled buffer to a sink on the
// capture thread.
class CameraAudio {
public:
    // Samples are interleaved when the device has two channels; count is the
    // number of 16-bit values, valid only during the call; capture_ns is when
    // the first of them was captured, on the clock of the video packets' timestamps.
    using Sink = std::function<void(const short* samples, unsigned long count, std::int64_t capture_ns)>;

    static CameraAudio* Instance();

    // Appends every input device present now.
    void GetAudioInputDevices(std::vector<AudioDeviceInfo>* devices);
    // Opens the last device named exactly device.name and starts capturing.
    bool StartAudioCapture(AudioDeviceInfo device, Sink sink);
    // Once it returns the sink is not called again.
    bool StopAudioCapture();

    CameraAudio(const CameraAudio&) = delete;
    CameraAudio& operator=(const CameraAudio&) = delete;

private:
    // The device being captured, so a listing reuses its rate instead of
    // opening it again while it is busy.
    struct Capture {
        int index = -1;
        std::string name;
        int sampleRate = 0;
    };

    CameraAudio() = default;
    ~CameraAudio();

    // The port's sink: one buffer from the capture thread.
    void WaveInProc(const std::uint8_t* data, std::size_t bytes, std::int64_t capture_ns);
    void RecordPCMData(const short* data, unsigned long count, std::int64_t capture_ns);
    int ProbeSampleRate(uvc::AudioCaptureBackend& microphones, int index, int channels) const;
    void StopLocked();

    std::mutex mutex_;  // the stream and the capture record, from the callers' threads
    std::atomic<bool> running_{false};
    std::atomic<bool> first_buffer_logged_{false};
    std::unique_ptr<uvc::AudioCaptureStream> stream_;
    Capture capture_;
    int buffer_size_ = 0;
    Sink sink_;
};

}  // namespace Webcam

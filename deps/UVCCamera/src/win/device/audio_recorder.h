#pragma once

// Records the camera's microphone into a file of raw PCM samples (mono, 48000
// Hz, 16 bits, no header) through the port's microphones (port/audio_capture.h).
// The camera's microphone is the first input device whose name contains
// "Zentavix". Buffers of one second reach the file on the capture thread; the
// first buffer handed back after a stop request, which may be partly filled,
// is the last one written.

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "port/audio_capture.h"

class AudioRecordWindows {
public:
    static constexpr std::uint16_t kChannels = 1;
    static constexpr std::uint32_t kSampleRate = 48000;
    static constexpr std::uint16_t kBitsPerSample = 16;
    static constexpr std::size_t kBufferBytes = 96000;

    AudioRecordWindows() = default;
    // Stops a running recording and closes the device.
    virtual ~AudioRecordWindows();
    AudioRecordWindows(const AudioRecordWindows&) = delete;
    AudioRecordWindows& operator=(const AudioRecordWindows&) = delete;

    // Opens the camera's microphone; false (logged) when there is none, it
    // refuses the format, or a device is already open (one recording at a time).
    bool OpenAudioDevice();
    static void InitWaveFormat(port::WaveFormat* format, std::uint16_t channels, std::uint32_t sample_rate,
                               std::uint16_t bits_per_sample);
    // Always true; a file that cannot be created leaves the recording running
    // without writing.
    bool StartRecord(const std::string& path);
    // False without an open device.
    bool StopRecord();
    bool CloseAudioDevice();

private:
    // One buffer handed back by the device, on its capture thread.
    void WaveInProc(const std::uint8_t* data, std::size_t bytes);

    std::mutex mutex_;  // open, start, stop and close from callers' threads
    std::unique_ptr<port::AudioCaptureStream> device_;
    std::atomic<bool> stop_requested_{false};
    std::atomic<bool> recording_{false};
    std::string path_;
    std::atomic<bool> writing_{false};
    std::FILE* file_ = nullptr;
};

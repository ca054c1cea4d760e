/*
 * Writes microphone buffers to a file as they arrive. OpenAudioDevice registers WaveInProc with
 * the chosen device, StartRecord opens the file and starts the stream, and StopRecord stops the
 * stream before it closes the file. The callers' methods take turns on mutex_, while WaveInProc
 * runs on the capture thread without it and goes by the atomic flags.
 */
#include "win/device/audio_recorder.h"

#include "port/port.h"
#include "uvc_log.h"

namespace {

constexpr const char* kMicrophoneBrand = "Zentavix";

}  // namespace

AudioRecordWindows::~AudioRecordWindows() {
    StopRecord();
    CloseAudioDevice();
}

void AudioRecordWindows::InitWaveFormat(port::WaveFormat* format, std::uint16_t channels, std::uint32_t sample_rate,
                                        std::uint16_t bits_per_sample) {
    *format = port::MakePcmFormat(channels, sample_rate, bits_per_sample);
    UVC_LOG(INFO) << "Sample Param ";
    UVC_LOG(INFO) << "Channel: " << channels;
    UVC_LOG(INFO) << "Sample rate: " << sample_rate << "Hz";
    UVC_LOG(INFO) << "Sample size: " << bits_per_sample;
}

bool AudioRecordWindows::OpenAudioDevice() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_) {
        UVC_LOG(WARNING) << "audio device already open, a recording is running";
        return false;
    }
    auto microphones = port::GetBackend()->GetAudioCapture();
    // A backend without audio capture is treated like an empty device list.
    const auto devices = microphones ? microphones->ListDevices() : std::vector<port::AudioInputDevice>();
    if (devices.empty()) {
        UVC_LOG(ERROR) << "can not find audio_in device ";
        return false;
    }
    int chosen = -1;
    for (std::size_t i = 0; i < devices.size() && chosen < 0; ++i) {
        if (devices[i].name.find(kMicrophoneBrand) != std::string::npos) chosen = static_cast<int>(i);
    }
    if (chosen < 0) {
        UVC_LOG(ERROR) << "can not find audio_in current device,device name: ";
        return false;
    }
    port::WaveFormat format;
    InitWaveFormat(&format, kChannels, kSampleRate, kBitsPerSample);
    // The callback holds a bare this, so the stream must not outlive the object; the destructor
    // stops and closes it first.
    device_ = microphones->Open(chosen, format,
                                [this](const std::uint8_t* data, std::size_t bytes, std::int64_t) { WaveInProc(data, bytes); });
    if (!device_) {
        UVC_LOG(ERROR) << "open device failed";
        return false;
    }
    return true;
}

bool AudioRecordWindows::StartRecord(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) std::fclose(file_);
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    // The flags are set before the device starts, so that the first buffer already finds them.
    writing_ = file_ != nullptr;
    stop_requested_ = false;
    recording_ = true;
    // 48000 samples x 2 bytes x 1 channel make the 96000 bytes of one second.
    if (device_) device_->Start(kBufferBytes);
    return true;
}

// Must not take mutex_: StopRecord holds it while Stop hands back the last buffer.
void AudioRecordWindows::WaveInProc(const std::uint8_t* data, std::size_t bytes) {
    if (recording_ && writing_ && std::fwrite(data, 1, bytes, file_) != bytes) {
        UVC_LOG(ERROR) << "write pcm file failed: " << path_;
        writing_ = false;  // what was written stays; nothing further is lost half-way
    }
    // Checked after the write, so the buffer that meets the request is still saved.
    if (stop_requested_) recording_ = false;
}

bool AudioRecordWindows::StopRecord() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_requested_ = true;
    if (!device_) return false;
    // Hands back the partly filled buffer; no buffer arrives after this.
    device_->Stop();
    // fclose flushes, so a full disk may show only here.
    if (file_ && std::fclose(file_) != 0) UVC_LOG(ERROR) << "write pcm file failed: " << path_;
    file_ = nullptr;
    writing_ = false;
    recording_ = false;
    path_.clear();
    return true;
}

bool AudioRecordWindows::CloseAudioDevice() {
    std::lock_guard<std::mutex> lock(mutex_);
    device_.reset();
    return true;
}

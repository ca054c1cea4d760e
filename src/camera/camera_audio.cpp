#include "camera/camera_audio.h"

#include "uvc_camera.h"
#include "utilities/log/logger.h"

namespace Webcam {
namespace {

// Tried in this order; the first one a device opens with is listed.
constexpr int kProbeRates[] = {44100, 48000, 32000, 24000, 22050, 88200, 96000,
                               192000, 16000, 12000, 11025, 9600, 8000};
constexpr int kFallbackRate = 16000;
constexpr int kBitsPerSample = 16;
// 1536 sample frames of 16 bits per channel: one AC-3 frame.
constexpr int kBufferBytesPerChannel = 3072;

std::vector<uvc::AudioInputDevice> ListPortDevices(uvc::AudioCaptureBackend* microphones) {
    return microphones ? microphones->ListDevices() : std::vector<uvc::AudioInputDevice>();
}

}  // namespace

void InitWaveFormat(uvc::WaveFormat* format, int channels, int sample_rate, int bits_per_sample) {
    *format = uvc::MakePcmFormat(static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(sample_rate),
                                  static_cast<std::uint16_t>(bits_per_sample));
    LOG(INFO) << "Sample Param ";
    LOG(INFO) << "Channel: " << channels;
    LOG(INFO) << "Sample rate: " << sample_rate << "Hz";
    LOG(INFO) << "Sample size: " << bits_per_sample;
}

CameraAudio* CameraAudio::Instance() {
    static CameraAudio instance;
    return &instance;
}

CameraAudio::~CameraAudio() { StopAudioCapture(); }

int CameraAudio::ProbeSampleRate(uvc::AudioCaptureBackend& microphones, int index, int channels) const {
    for (const int rate : kProbeRates) {
        uvc::WaveFormat format;
        InitWaveFormat(&format, channels, rate, kBitsPerSample);
        if (microphones.Open(index, format, nullptr)) return rate;
    }
    return kFallbackRate;
}

void CameraAudio::GetAudioInputDevices(std::vector<AudioDeviceInfo>* devices) {
    const auto microphones = uvc::GetAudioCapture();
    const auto listed = ListPortDevices(microphones.get());
    if (listed.empty()) {
        LOG(ERROR) << "can not find audio device";
        return;
    }
    Capture capture;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        capture = capture_;
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        AudioDeviceInfo info;
        info.name = listed[i].name;
        info.deviceId = static_cast<int>(i);
        info.channels = listed[i].channels;
        // A device being captured is busy: opening it again would fail and
        // list a rate it may not take.
        const bool capturing = capture.index == info.deviceId && capture.name == info.name;
        info.sampleRate = capturing ? capture.sampleRate : ProbeSampleRate(*microphones, info.deviceId, info.channels);
        devices->push_back(info);
    }
}

bool CameraAudio::StartAudioCapture(AudioDeviceInfo device, Sink sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    StopLocked();
    const auto microphones = uvc::GetAudioCapture();
    const auto listed = ListPortDevices(microphones.get());
    if (listed.empty()) {
        LOG(ERROR) << "can not find audio device";
        return false;
    }
    // Names are not unique; the last one with this name is the one used.
    int index = -1;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i].name == device.name) index = static_cast<int>(i);
    }
    if (index < 0) {
        LOG(WARNING) << "can not find audio_in current device,device name: " << device.name;
        return false;
    }
    uvc::WaveFormat format;
    InitWaveFormat(&format, device.channels, device.sampleRate, kBitsPerSample);
    auto stream = microphones->Open(index, format,
                                    [this](const std::uint8_t* data, std::size_t bytes, std::int64_t capture_ns) {
                                        WaveInProc(data, bytes, capture_ns);
                                    });
    if (!stream) {
        LOG(ERROR) << "open device failed";
        return false;
    }
    buffer_size_ = device.channels * kBufferBytesPerChannel;
    sink_ = std::move(sink);
    first_buffer_logged_ = false;
    running_ = true;
    if (buffer_size_ <= 0 || !stream->Start(static_cast<std::size_t>(buffer_size_))) {
        LOG(ERROR) << "start audio capture failed";
        running_ = false;
        stream.reset();
        sink_ = nullptr;
        buffer_size_ = 0;
        return false;
    }
    stream_ = std::move(stream);
    capture_ = {index, device.name, device.sampleRate};
    LOG(INFO) << "open audio capture device successfully" << device.name;
    return true;
}

bool CameraAudio::StopAudioCapture() {
    std::lock_guard<std::mutex> lock(mutex_);
    StopLocked();
    return true;
}

void CameraAudio::StopLocked() {
    running_ = false;
    if (stream_) {
        // Returns once a buffer being handed to the sink is done; what the
        // device still holds comes back while running_ is clear and is dropped.
        stream_->Stop();
        stream_.reset();
        capture_ = Capture();
        buffer_size_ = 0;
    }
    sink_ = nullptr;
}

void CameraAudio::WaveInProc(const std::uint8_t* data, std::size_t bytes, std::int64_t capture_ns) {
    if (!running_) return;
    // The count captured, not the buffer's length: a short buffer holds no
    // stale samples from an earlier round.
    RecordPCMData(reinterpret_cast<const short*>(data), static_cast<unsigned long>(bytes / 2), capture_ns);
}

void CameraAudio::RecordPCMData(const short* data, unsigned long count, std::int64_t capture_ns) {
    if (!running_) return;
    if (!first_buffer_logged_.exchange(true)) LOG(INFO) << "get audo sample";
    if (sink_) sink_(data, count, capture_ns);
}

}  // namespace Webcam

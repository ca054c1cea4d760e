#pragma once

// Plain types of the camera library shared by its callers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One entry of the device list. Two entries denote the same device when both
// strings are equal; index is never used to find a device.
struct CaptureDeviceInfo {
    std::string friendly_name;  // UTF-8
    std::string display_name;   // the device path, UTF-8
    std::int32_t index = 0;     // position among the supported devices of one listing

    bool SameDevice(const CaptureDeviceInfo& other) const {
        return friendly_name == other.friendly_name && display_name == other.display_name;
    }
};

// Selector 3: the device-information block.
struct DeviceInfo {
    std::string uuid;
    std::string name;
    std::string firmware_version;  // "v%d.%d.%d.%d_build%d"
    bool flag = false;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::uint8_t value3 = 0;
};

// Selector 11: the status block.
struct DeviceStatus {
    std::uint8_t state0 = 0;
    std::uint8_t state1 = 0;
    bool flag2 = false;         // the video stream is running
    bool is_upgrading = false;  // the camera is flashing firmware
};

// Range and state of one standard control.
struct CameraControlInfo {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t step = 0;
    std::int32_t default_value = 0;
    std::int32_t value = 0;
    std::int32_t flags = 0;  // 1 automatic, 2 manual
};

struct UVCVideoFormat {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t fps = 0;
};

// Scoped so the short names stay out of the global namespace; any byte the
// camera reports can be held.
enum class VideoMode : int {
    Normal = 0,
    AutoComposition = 1,
    Track = 2,
    Whiteboard = 4,
    Overhead = 5,
    DeskView = 6,
};

// Parameters travelling with a video mode; 3610 in tilt, pan or roll means "not set".
struct VideoModeInfo {
    std::int32_t param = 0;
    std::vector<std::uint8_t> whiteboard_extenddata;
    std::int32_t tilt = 0;
    std::int32_t pan = 0;
    std::int32_t roll = 0;
    std::int16_t zoom = 0;
};

// A person the camera sees.
struct UVCRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

struct DrawBoxInfo {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    std::uint32_t extra = 0;
};

enum class DrawBoxType : int { DrawInCamera = 1, DrawInClient = 2 };

// Bit numbers in the gesture byte.
enum class GestureType : int { Palm = 1, L = 2, V = 3 };

// Bit numbers in the 16-bit extend-function word.
enum class ExtendFunc : int {
    AiZoom = 0,
    Hdr = 2,
    Mirror = 3,
    AllGestures = 4,
    VerticalMode = 5,
    StartupParams = 6,
    SingleTapTracking = 7,
    AutoTracking = 8,
    SmartAdjustment = 9,
};

struct RegionInfo {
    std::int32_t param = 0;
    std::int16_t values[4] = {0, 0, 0, 0};
};

// The tone curve: 256 values of 0..1023 when complete.
struct ExposureCurveData {
    std::vector<std::uint16_t> values;
    bool flag_a = false;
    bool flag_b = false;
};

// Speed record of one gimbal axis.
struct PanTiltSpeed {
    std::int32_t speed = 0;
    std::int32_t direction = 0;  // 255 positive, 1 negative, 0 stop
};

#pragma pack(push, 1)
// The gimbal's version reply (33 bytes).
struct PTZVersionInfo {
    std::uint32_t version = 0;
    std::uint8_t data[29] = {};
};
#pragma pack(pop)
static_assert(sizeof(PTZVersionInfo) == 33, "PTZVersionInfo is a 33-byte wire record");

// Local paths of the files a photo downloaded; empty when not downloaded.
struct PhotoFiles {
    std::string jpg_path;
    std::string raw_path;
};

enum class FirmwareUpgradeStatus : int {
    OpenFileFailed = -2,
    UpgradeFailed = -1,
    Prepare = 0,
    Uploading = 1,
    Upgrading = 2,
    Reconnecting = 3,
    UpgradeSuccess = 4,
    NeedReconnect = 5,
    InstallDriver = 6,
};

// Progress of a firmware upload: progress 0..100 and the status.
using FirmwareUpgradeCallback = std::function<void(std::int32_t progress, FirmwareUpgradeStatus status)>;

// Progress of the USB speed test: bytes per second and whether the test ended.
using SpeedTestCallback = std::function<void(std::int32_t rate, bool finished)>;

// One sample handed to the frame grabber's callback.
struct FrameSample {
    double sample_time = 0;  // seconds
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};
using FrameCallback = std::function<void(const FrameSample& sample)>;

namespace uvc {

// Severity of one of the library's log lines.
enum class LogSeverity : int { Verbose = 0, Info = 1, Warning = 2, Error = 3 };

// The picture the caller wants; 0 leaves a value to the device.
struct VideoFormatRequest {
    int width = 0;
    int height = 0;
    int fps = 0;
};

// How FFmpeg opens a camera's video: the input format, the URL and the demuxer options.
struct VideoInput {
    std::string format;  // FFmpeg input format: "v4l2" for cameras, "mjpeg" for a generated stream
    std::string url;     // "/dev/video0", "pipe:17"
    std::vector<std::pair<std::string, std::string>> options;  // demuxer options, in order
    // Open with AVFMT_FLAG_NONBLOCK: av_read_frame answers EAGAIN while no frame
    // is ready, so the reader can notice a stop request.
    bool nonblocking = false;
    // Keeps a generated stream running; hold it until the input is closed.
    std::shared_ptr<void> source;
};

enum class VideoInputResult {
    Ok,
    NotConnected,  // no such device is listed now
    Busy,          // a simulated camera's stream is in use
    Failed,        // the device cannot be opened
};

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
// little-endian samples, and when its first sample was captured, in
// nanoseconds on the clock that stamps the camera's video packets (the
// monotonic clock for real devices, the simulated clock for simulated
// cameras). The data is valid only during the call.
using AudioSink = std::function<void(const std::uint8_t* data, std::size_t bytes, std::int64_t capture_ns)>;

}  // namespace uvc

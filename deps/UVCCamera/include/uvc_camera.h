#pragma once

// The camera library's public face: the device list and, per listed camera, one
// facade for the standard controls and one for the extension unit. Copies of a
// facade share one implementation object. Constructing a facade never touches
// the device; the device is looked up by the first operation.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "uvc_camera_def.h"

class UVCCameraControllerImp;
class UVCCameraExtendControllerImp;

namespace uvc {

// Appends one entry per connected supported camera to list (pass an empty list).
// 0 or more on success, negative on failure.
std::int32_t GetCaptureDeviceList(std::vector<CaptureDeviceInfo>* list);

// Calls listener whenever the device list changes (a camera plugged in or out, or
// re-enumerating in another USB mode), on whichever thread noticed the change,
// until the returned token is released. The listener may still be running while
// the token is released.
std::shared_ptr<void> WatchDeviceChanges(std::function<void()> listener);

// How FFmpeg opens the video of the listed camera with this device path (an
// entry's display_name); the previewer and the frame grabber open exactly this.
// Keep input->source until the input is closed.
VideoInputResult GetVideoInput(const std::string& device_path, const VideoFormatRequest& format, VideoInput* input);

// "1920x1080", as FFmpeg's video_size option takes it.
std::string VideoSizeText(int width, int height);

// The USB vendor and product ids a listed camera's device path names, which tell its model.
// False (outputs untouched) when the path names none.
bool GetUsbIds(const std::string& device_path, std::uint16_t* vendor_id, std::uint16_t* product_id);

// An open microphone; destroying it stops the capture and closes the device.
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

// Microphones, shaped like a wave-input interface: the input devices by index
// with their names, and opening one with a PCM format (which doubles as a probe
// of that format).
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

// The microphones of the library's backend: ALSA for real devices, the
// simulated cameras' microphones otherwise.
std::shared_ptr<AudioCaptureBackend> GetAudioCapture();

// Now, in nanoseconds on the clock that stamps the camera's video packets and
// the microphone's buffers (see AudioSink).
std::int64_t CaptureClockNow();

// A PCM format record (average rate and block alignment derived).
WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t sample_rate, std::uint16_t bits_per_sample);

// The fields of a firmware version text for comparing: the letter v (either case)
// dropped, "_build" opening the last field, split at the dots ("v1.1.3.5_build14"
// gives 1, 1, 3, 5, 14). Fields are texts: the caller decides what a field that is
// no number means.
std::vector<std::string> FirmwareVersionFields(const std::string& text);

// Receives the library's log lines: the severity, the name of the source file
// and the line that wrote it, and the text. Called on the logging thread.
using LogHandler = std::function<void(LogSeverity severity, const char* file, int line, const std::string& text)>;
// Routes the library's log lines to handler; without one they go to stderr.
void SetLogHandler(LogHandler handler);

class UVCCameraController {
public:
    using ValuePair = std::pair<std::int32_t, std::int32_t>;

    explicit UVCCameraController(const CaptureDeviceInfo& entry);

    bool GetMediaFormats(std::vector<UVCVideoFormat>* formats);
    bool SetPanTiltSpeed(ValuePair pan, ValuePair tilt);
    bool GetPanTiltSpeed(ValuePair* pan, ValuePair* tilt);
    bool GetPanTiltInfo(CameraControlInfo* pan, CameraControlInfo* tilt);
    bool SetPanTiltPosition(std::int32_t pan, std::int32_t tilt);
    bool SetPowerLineFrequency(std::int32_t code);
    bool GetPowerLineFrequency(std::int32_t* code);
    bool GetZoomInfo(CameraControlInfo* info);
    bool GetZoom(std::int32_t* value);
    bool SetZoom(std::int32_t value);
    bool GetFocusInfo(CameraControlInfo* info);
    bool GetFocus(std::int32_t* value);
    bool SetFocus(std::int32_t value);
    bool GetAutoFocus(bool* on);
    bool EnableAutoFocus(bool on);
    bool GetRollInfo(CameraControlInfo* info);
    bool GetRoll(std::int32_t* value);
    bool SetRoll(std::int32_t value);
    // False when the camera has no roll control (its roll commands fail at once).
    bool IsRollSupported();
    bool GetShutterList(std::vector<std::int32_t>* shutters);
    bool SetShutter(std::int32_t value);
    bool GetShutter(std::int32_t* value);
    bool EnableAutoExposure(bool on);
    bool GetAutoExposure(bool* on);
    bool GetBrightnessInfo(CameraControlInfo* info);
    bool SetBrightness(std::int16_t value);
    bool GetBrightnessValue(std::int16_t* value);
    bool GetContrastInfo(CameraControlInfo* info);
    bool SetContrast(std::uint16_t value);
    bool GetContrastValue(std::uint16_t* value);
    bool GetSaturationInfo(CameraControlInfo* info);
    bool SetSaturation(std::uint16_t value);
    bool GetSaturationValue(std::uint16_t* value);
    bool GetSharpnessInfo(CameraControlInfo* info);
    bool SetSharpness(std::uint16_t value);
    bool GetSharpnessValue(std::uint16_t* value);
    bool GetWhiteBalanceInfo(CameraControlInfo* info);
    bool SetWhiteBalance(std::uint16_t value);
    bool GetWhiteBalanceValue(std::uint16_t* value);
    bool EnableAutoWhiteBalance(bool on);
    bool GetAutoWhiteBalance(bool* on);

private:
    std::shared_ptr<UVCCameraControllerImp> imp_;
};

class UVCCameraExtendController {
public:
    explicit UVCCameraExtendController(const CaptureDeviceInfo& entry);

    bool GetDeviceInfo(DeviceInfo* info);
    bool SendControlCommand();
    bool SwitchSimpleClass();
    bool SwitchMscReadOnlyClass();
    bool SetVideoMode(VideoMode mode, const VideoModeInfo& info);
    bool GetVideoMode(VideoMode* mode, VideoModeInfo* info);
    bool SetCompositionStyle(int style);
    bool GetCompositionStyle(int* style);
    bool SetTrackingSpeed(int speed);
    bool GetTrackingSpeed(int* speed);
    bool EnableAudioDenoise(bool on);
    bool GetAudioDenoise(bool* on);
    bool EnableAllGestures(bool on);
    bool EnableGestureWork(int bit, bool on);
    bool GetGestureStatus(std::map<int, bool>* status);
    bool SetGestureConfig(int index, int value);
    bool GetGestureConfig(std::map<int, int>* config);
    bool SetTrackTarget(const float point[2]);
    bool GetTrackObjList(std::vector<UVCRect>* list);
    bool SetExposureCompensation(float ev);
    bool GetExposureCompensation(float* ev);
    bool SetPanTiltSpeed(PanTiltSpeed pan, PanTiltSpeed tilt);
    bool GetPanTiltSpeed(int pan[2], int tilt[2]);
    bool GetPanTiltPosition(int* pan, int* tilt);
    bool SetPanTiltPosition(int pan, int tilt);
    bool SetIso(int iso);
    bool GetIso(std::int16_t* iso);
    bool SetCenterBias(std::int16_t first, std::int16_t second);
    bool GetCenterBias(std::int16_t* first, std::int16_t* second);
    bool EnableExtendFuncWork(int bit, bool on);
    bool GetExtendFuncStatus(std::map<int, bool>* status);
    bool GetPTZVersionInfo(PTZVersionInfo* info);
    bool GetCameraResolution(int* width, int* height, std::int16_t* fps);
    bool EnableAutoExposure(bool on);
    bool GetAutoExposure(bool* on);
    bool SetDrawBoxType(int type);
    bool GetDrawBoxInfo(int* type, std::vector<DrawBoxInfo>* boxes);
    bool SetExposureCurve(const ExposureCurveData& curve);
    bool GetExposureCurve(ExposureCurveData* curve);
    bool EnableVerticalMode(bool on);
    PhotoFiles TakePhoto(const std::string& jpg_path, const std::string& raw_path);
    int DownLoadLogFile(const std::string& folder);
    bool GetDeviceStatus(DeviceStatus* status);
    bool GetAliasName(std::string* name);
    bool SetAliasName(const std::string& name);
    bool GetSerialNumber(std::string* serial);
    bool SetSerialNumber(const std::string& serial);
    bool StartFrameCapture(FrameCallback callback);
    bool StopFrameCapture();
    bool ExchangeGimbalParam(bool* ok, std::uint8_t flags[3], bool* valid, std::uint8_t n, std::int32_t value);
    bool SendGimbalCommand41();
    bool SetExtraInfo(const std::string& info);
    bool GetExtraInfo(std::string* info);
    bool SwitchPhotoMode(bool* was_photo);
    bool SwitchStorageMode();
    bool EjectDisk(const std::string& volume);
    bool StartAudioRecord(const std::string& path);
    bool StopAudioRecord();
    bool ResetDeviceValue();
    bool GetDeviceValue(std::int32_t* value);
    bool SendGimbalCommand32(const std::uint8_t payload[3]);
    bool SendGimbalCommand30();
    bool QueryGimbalCommand30(int* value);
    bool StartUSBSpeedTest(int duration_seconds, SpeedTestCallback callback);
    bool StopUSBSpeedTest(int* rate);
    bool SetRegionMode(int mode);
    bool GetRegionInfo(int* mode, RegionInfo* info);
    bool ClearDeviceInfo();
    void EnableSimpleClass(bool on);

    bool FirmwareUpgrade(const std::string& image_path, FirmwareUpgradeCallback callback);

private:
    std::shared_ptr<UVCCameraExtendControllerImp> imp_;
};

}  // namespace uvc

#pragma once

// The implementation hierarchy behind the two facades. Operations keep the
// order in which the facades and every implementation declare them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "firmware_version.h"
#include "uvc_camera_def.h"

namespace port {
class UsbContext;
class UsbDeviceHandle;
}  // namespace port

// Standard controls. Every operation is a synchronous device request that
// reports success and writes its outputs only on success.
class UVCCameraControllerImp {
public:
    using ValuePair = std::pair<std::int32_t, std::int32_t>;

    virtual ~UVCCameraControllerImp() = default;

    virtual bool GetMediaFormats(std::vector<UVCVideoFormat>* formats) = 0;
    virtual bool SetPanTiltSpeed(ValuePair pan, ValuePair tilt) = 0;
    virtual bool GetPanTiltSpeed(ValuePair* pan, ValuePair* tilt) = 0;
    virtual bool GetPanTiltInfo(CameraControlInfo* pan, CameraControlInfo* tilt) = 0;
    virtual bool SetPanTiltPosition(std::int32_t pan, std::int32_t tilt) = 0;
    virtual bool SetPowerLineFrequency(std::int32_t code) = 0;
    virtual bool GetPowerLineFrequency(std::int32_t* code) = 0;
    virtual bool GetZoomInfo(CameraControlInfo* info) = 0;
    virtual bool GetZoom(std::int32_t* value) = 0;
    virtual bool SetZoom(std::int32_t value) = 0;
    virtual bool GetFocusInfo(CameraControlInfo* info) = 0;
    virtual bool GetFocus(std::int32_t* value) = 0;
    virtual bool SetFocus(std::int32_t value) = 0;
    virtual bool GetAutoFocus(bool* on) = 0;
    virtual bool EnableAutoFocus(bool on) = 0;
    virtual bool GetRollInfo(CameraControlInfo* info) = 0;
    virtual bool GetRoll(std::int32_t* value) = 0;
    virtual bool SetRoll(std::int32_t value) = 0;
    // False when the camera has no roll control: roll commands then fail at once
    // and are not worth repeating.
    virtual bool IsRollSupported() = 0;
    virtual bool GetShutterList(std::vector<std::int32_t>* shutters) = 0;
    virtual bool SetShutter(std::int32_t value) = 0;
    virtual bool GetShutter(std::int32_t* value) = 0;
    virtual bool EnableAutoExposure(bool on) = 0;
    virtual bool GetAutoExposure(bool* on) = 0;
    virtual bool GetBrightnessInfo(CameraControlInfo* info) = 0;
    virtual bool SetBrightness(std::int16_t value) = 0;
    virtual bool GetBrightnessValue(std::int16_t* value) = 0;
    virtual bool GetContrastInfo(CameraControlInfo* info) = 0;
    virtual bool SetContrast(std::uint16_t value) = 0;
    virtual bool GetContrastValue(std::uint16_t* value) = 0;
    virtual bool GetSaturationInfo(CameraControlInfo* info) = 0;
    virtual bool SetSaturation(std::uint16_t value) = 0;
    virtual bool GetSaturationValue(std::uint16_t* value) = 0;
    virtual bool GetSharpnessInfo(CameraControlInfo* info) = 0;
    virtual bool SetSharpness(std::uint16_t value) = 0;
    virtual bool GetSharpnessValue(std::uint16_t* value) = 0;
    virtual bool GetWhiteBalanceInfo(CameraControlInfo* info) = 0;
    virtual bool SetWhiteBalance(std::uint16_t value) = 0;
    virtual bool GetWhiteBalanceValue(std::uint16_t* value) = 0;
    virtual bool EnableAutoWhiteBalance(bool on) = 0;
    virtual bool GetAutoWhiteBalance(bool* on) = 0;
};

// The vendor extension unit, the USB mode switches and the firmware upload.
class UVCCameraExtendControllerImp {
public:
    UVCCameraExtendControllerImp();
    // Stops a running USB speed test and waits for its worker.
    virtual ~UVCCameraExtendControllerImp();

    virtual bool GetDeviceInfo(DeviceInfo* info) = 0;
    virtual bool SendControlCommand() = 0;
    virtual bool SwitchSimpleClass() = 0;
    virtual bool SwitchMscReadOnlyClass() = 0;
    virtual bool SetVideoMode(VideoMode mode, const VideoModeInfo& info) = 0;
    virtual bool GetVideoMode(VideoMode* mode, VideoModeInfo* info) = 0;
    virtual bool SetCompositionStyle(int style) = 0;
    virtual bool GetCompositionStyle(int* style) = 0;
    virtual bool SetTrackingSpeed(int speed) = 0;
    virtual bool GetTrackingSpeed(int* speed) = 0;
    virtual bool EnableAudioDenoise(bool on) = 0;
    virtual bool GetAudioDenoise(bool* on) = 0;
    virtual bool EnableAllGestures(bool on) = 0;
    virtual bool EnableGestureWork(int bit, bool on) = 0;
    virtual bool GetGestureStatus(std::map<int, bool>* status) = 0;
    virtual bool SetGestureConfig(int index, int value) = 0;
    virtual bool GetGestureConfig(std::map<int, int>* config) = 0;
    virtual bool SetTrackTarget(const float point[2]) = 0;
    virtual bool GetTrackObjList(std::vector<UVCRect>* list) = 0;
    virtual bool SetExposureCompensation(float ev) = 0;
    virtual bool GetExposureCompensation(float* ev) = 0;
    virtual bool SetPanTiltSpeed(PanTiltSpeed pan, PanTiltSpeed tilt) = 0;
    virtual bool GetPanTiltSpeed(int pan[2], int tilt[2]) = 0;
    virtual bool GetPanTiltPosition(int* pan, int* tilt) = 0;
    virtual bool SetPanTiltPosition(int pan, int tilt) = 0;
    virtual bool SetIso(int iso) = 0;
    virtual bool GetIso(std::int16_t* iso) = 0;
    virtual bool SetCenterBias(std::int16_t first, std::int16_t second) = 0;
    virtual bool GetCenterBias(std::int16_t* first, std::int16_t* second) = 0;
    virtual bool EnableExtendFuncWork(int bit, bool on) = 0;
    virtual bool GetExtendFuncStatus(std::map<int, bool>* status) = 0;
    virtual bool GetPTZVersionInfo(PTZVersionInfo* info) = 0;
    virtual bool GetCameraResolution(int* width, int* height, std::int16_t* fps) = 0;
    virtual bool EnableAutoExposure(bool on) = 0;
    virtual bool GetAutoExposure(bool* on) = 0;
    virtual bool SetDrawBoxType(int type) = 0;
    virtual bool GetDrawBoxInfo(int* type, std::vector<DrawBoxInfo>* boxes) = 0;
    virtual bool SetExposureCurve(const ExposureCurveData& curve) = 0;
    virtual bool GetExposureCurve(ExposureCurveData* curve) = 0;
    virtual bool EnableVerticalMode(bool on);
    virtual PhotoFiles TakePhoto(const std::string& jpg_path, const std::string& raw_path);
    virtual int DownLoadLogFile(const std::string& folder);
    virtual bool GetDeviceStatus(DeviceStatus* status) = 0;
    virtual bool GetAliasName(std::string* name) = 0;
    virtual bool SetAliasName(const std::string& name) = 0;
    virtual bool GetSerialNumber(std::string* serial) = 0;
    virtual bool SetSerialNumber(const std::string& serial) = 0;
    virtual bool StartFrameCapture(FrameCallback callback) = 0;
    virtual bool StopFrameCapture() = 0;
    virtual bool ExchangeGimbalParam(bool* ok, std::uint8_t flags[3], bool* valid, std::uint8_t n,
                                     std::int32_t value) = 0;
    virtual bool SendGimbalCommand41() = 0;
    virtual bool SetExtraInfo(const std::string& info) = 0;
    virtual bool GetExtraInfo(std::string* info) = 0;
    virtual bool SwitchPhotoMode(bool* was_photo) = 0;
    virtual bool SwitchStorageMode() = 0;
    virtual bool EjectDisk(const std::string& volume) = 0;
    virtual bool StartAudioRecord(const std::string& path) = 0;
    virtual bool StopAudioRecord() = 0;
    virtual bool ResetDeviceValue() = 0;
    virtual bool GetDeviceValue(std::int32_t* value) = 0;
    virtual bool SendGimbalCommand32(const std::uint8_t payload[3]) = 0;
    virtual bool SendGimbalCommand30() = 0;
    virtual bool QueryGimbalCommand30(int* value) = 0;
    virtual bool StartUSBSpeedTest(int duration_seconds, SpeedTestCallback callback);
    virtual bool StopUSBSpeedTest(int* rate);
    virtual bool SetRegionMode(int mode) = 0;
    virtual bool GetRegionInfo(int* mode, RegionInfo* info) = 0;
    virtual bool ClearDeviceInfo() = 0;
    virtual void EnableSimpleClass(bool on);

    // Uploads a firmware image over the simple-class USB device; true only when
    // the camera came back with a different firmware version. One upload at a
    // time per controller; a second one meanwhile fails at once.
    bool FirmwareUpgrade(const std::string& image_path, FirmwareUpgradeCallback callback);

    // Whether the camera's firmware is strictly newer than version (both in the
    // form "v%d.%d.%d.%d_build%d"). Reads the device information while no
    // version is cached.
    bool FirmwareNewerThan(const std::string& version);

protected:
    // Ends a running speed test and waits for its worker. Derived controllers call
    // it first in their destructors, so the worker never outlives their members.
    void ShutDownSpeedTest();

    // The version of the last successful device-information read; empty before.
    std::string FirmwareVersionCache() const;
    void StoreFirmwareVersion(const std::string& version);

private:
    // The simple-class device for photos, log files and the speed test: the
    // session's handle, opened on first use in up to attempts tries, wait apart,
    // logging note before each (caller holds usb_session_mutex_). Null when the
    // device cannot be had (logged).
    port::UsbDeviceHandle* OpenSimpleClassSession(int attempts, std::chrono::seconds wait, const char* note);
    // Refuses photo and log transfers while the speed test's worker owns the session.
    bool SessionFreeFor(const char* operation) const;
    // The worker keeps its own copy of the callback and the orphan flag: a
    // callback that destroys the controller must leave it something to read.
    void SpeedTestWorker(const SpeedTestCallback& callback, const std::shared_ptr<std::atomic<bool>>& orphaned);
    // Stops the camera's stream and hands it back to UVC; false (logged) when the
    // stop command fails, which keeps the session.
    bool EndSpeedTestSession();
    bool OnSpeedTestWorker() const;
    // Ends the speed test's worker and waits for it (caller holds
    // speed_test_mutex_ and is not the worker).
    void StopSpeedTestWorker();

    FirmwareUpgradeCallback progress_callback_;
    std::atomic<bool> upload_running_{false};

    std::mutex usb_session_mutex_;
    std::unique_ptr<port::UsbContext> usb_context_;
    std::unique_ptr<port::UsbDeviceHandle> usb_handle_;

    std::mutex speed_test_mutex_;
    std::thread speed_test_thread_;
    std::atomic<std::thread::id> speed_test_worker_id_{};
    std::atomic<bool> speed_test_worker_busy_{false};
    std::atomic<bool> speed_test_stopped_{true};
    std::atomic<std::int32_t> speed_test_rate_{0};
    std::shared_ptr<std::atomic<bool>> speed_test_orphaned_;
    std::int32_t speed_test_duration_ = 10000;

    mutable std::mutex firmware_version_mutex_;
    std::string firmware_version_cache_;

    SpeedTestCallback speed_test_callback_;
};

// Fetches one file from the camera's storage over an open simple-class
// session: 0 done; -1 a request failed or the camera refused the file; -2 the
// local file could not be written; -3 a bulk transfer failed.
int DownloadFileFromCamera(port::UsbDeviceHandle* handle, const std::string& camera_path,
                           const std::string& local_path);

// Receives libusb's own log messages and writes them to the program's log.
void libusbLog(const void* context, int level, const char* message);

// Hex dump for log lines: two lower-case digits and a blank per byte.
std::string BytesToHexString(const std::uint8_t* data, int length);

// A new zero-terminated UTF-8 copy of a wide text; free it with delete[].
// Null for a null text.
char* WideToUtf8(const wchar_t* text);

// The firmware-version reader (firmware_version.h) under its library-wide names.
using uvc::FirmwareVersionNumbers;
using uvc::ParseFirmwareVersion;


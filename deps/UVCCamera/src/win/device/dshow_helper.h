#pragma once

// Device discovery over the port's video-input enumeration.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "port/port.h"
#include "uvc_camera_def.h"

// Longest device path that is parsed; real paths are far shorter.
constexpr std::size_t kMaxDevicePathLength = 512;

// Appends one entry per connected supported camera, indices counted from 0 in
// enumeration order. E_FAIL when the video-input category is empty; the failing
// status when the enumeration cannot be created (logged).
HRESULT GetCaptureDeviceList(std::vector<CaptureDeviceInfo>* list);

// Reads the USB vendor and product ids out of a device path of a video function
// of a composite device (…VID_xxxx&PID_xxxx&MI_xx#a&b&c&d#…). Writes the
// outputs only when the path has that shape.
void GetVidPidFromDevicePath(const std::string& path, std::uint16_t* vendor_id, std::uint16_t* product_id);

// Binds the capture filter of a listed device again, matching both names byte
// for byte. S_OK found; S_FALSE not found; E_POINTER for a null out parameter;
// E_FAIL when the category is empty; the enumeration's failing status otherwise.
HRESULT FindCaptureDevice(const CaptureDeviceInfo& entry, std::shared_ptr<port::CaptureFilter>* filter);

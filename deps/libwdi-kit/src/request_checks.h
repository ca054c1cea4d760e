#pragma once

struct wdi_device_info;

namespace wdi_kit {

// The checks prepare and install share: a device, a safe folder path, a plain
// INF file name and a safe description. WDI_SUCCESS or WDI_ERROR_INVALID_PARAM
// (logged).
int CheckDriverRequest(const wdi_device_info* device, const char* path, const char* inf_name);

}  // namespace wdi_kit

/*
 * Runs the argument checks in a fixed order and stops at the first failure, which is logged and
 * returned as an invalid parameter. The text rules themselves come from the safe text helpers.
 */
#include "request_checks.h"

#include "kit_log.h"
#include "libwdi_kit/safe_text.h"
#include "libwdi_kit/wdi.h"

namespace wdi_kit {

namespace {

int Refuse(const char* what) {
    Log(WDI_LOG_LEVEL_ERROR, what);
    return WDI_ERROR_INVALID_PARAM;
}

}  // namespace

int CheckDriverRequest(const wdi_device_info* device, const char* path, const char* inf_name) {
    if (device == nullptr) return Refuse("no device given");
    if (!IsSafePath(path)) return Refuse("the driver folder is empty, too long or holds control characters");
    if (!IsPlainFileName(inf_name)) {
        return Refuse("the INF name must be a plain file name without quotes, backslashes or control characters");
    }
    // A null description is allowed, but an empty one is refused, since IsSafeName needs at least
    // one byte.
    if (device->desc != nullptr && !IsSafeName(device->desc)) {
        return Refuse("the device description must be printable, without quotes or backslashes");
    }
    return WDI_SUCCESS;
}

}  // namespace wdi_kit

// Prepare: the rules file for the device, written into the driver folder.
#include "file_store.h"
#include "kit_log.h"
#include "libwdi_kit/safe_text.h"
#include "libwdi_kit/wdi.h"
#include "request_checks.h"
#include "udev_rule.h"

namespace {

using wdi_kit::Log;

// Logs the reason and hands back the code, so each refusal below is a single return statement.
int NotSupported(const std::string& why) {
    Log(WDI_LOG_LEVEL_ERROR, why);
    return WDI_ERROR_NOT_SUPPORTED;
}

// Only what becomes a plain access rule is accepted; the rest would silently
// install something other than what was asked for.
int CheckPrepareOptions(const wdi_options_prepare_driver& options) {
    // The range check comes first, so the comparisons below deal only with known driver types. A
    // type out of range is a bad parameter, while a known type without a counterpart is "not
    // supported".
    if (options.driver_type < 0 || options.driver_type >= WDI_NB_DRIVERS) {
        Log(WDI_LOG_LEVEL_ERROR, "unknown driver type " + std::to_string(options.driver_type));
        return WDI_ERROR_INVALID_PARAM;
    }
    if (options.driver_type == WDI_CDC) {
        return NotSupported("the usbser driver type has no Linux counterpart: the kernel's cdc_acm driver serves such devices");
    }
    if (options.driver_type == WDI_USER) {
        return NotSupported("custom drivers have no Linux counterpart: only WinUSB, libusb-win32 and libusbK map to a udev rule");
    }
    if (options.use_wcid_driver) return NotSupported("WCID drivers have no Linux counterpart");
    if (options.external_inf) return NotSupported("external INF files have no Linux counterpart");
    // A null manufacturer is fine and leaves its comment line out. A given one must pass, because
    // it is copied into a comment line of the rules file, where a line break would start a new
    // rule.
    if (options.vendor_name != nullptr && !wdi_kit::IsSafeName(options.vendor_name)) {
        Log(WDI_LOG_LEVEL_ERROR, "the manufacturer name must be printable, without quotes or backslashes");
        return WDI_ERROR_INVALID_PARAM;
    }
    return WDI_SUCCESS;
}

}  // namespace

extern "C" int wdi_prepare_driver(wdi_device_info* device_info, const char* path, const char* inf_name,
                                  wdi_options_prepare_driver* options) {
    // Must come first: it rules out the null device, path and INF name that the code below uses
    // unchecked.
    int result = wdi_kit::CheckDriverRequest(device_info, path, inf_name);
    if (result != WDI_SUCCESS) return result;
    // Value-initialised, so without caller options the WCID and external INF flags are off and the
    // manufacturer is null.
    wdi_options_prepare_driver defaults{};
    defaults.driver_type = WDI_WINUSB;
    const wdi_options_prepare_driver& chosen = options != nullptr ? *options : defaults;
    result = CheckPrepareOptions(chosen);
    if (result != WDI_SUCCESS) return result;

    // Folders are made only after all checks have passed, so a refused request leaves nothing on
    // disk.
    result = wdi_kit::MakeFolders(path);
    if (result != WDI_SUCCESS) return result;
    const std::string text = wdi_kit::RulesFileText(device_info->vid, device_info->pid, device_info->desc,
                                                    chosen.vendor_name, chosen.driver_type);
    // The INF name passed as a plain file name, so the result stays inside the folder: "Foo.inf"
    // becomes "Foo.rules".
    return wdi_kit::WriteFileAtomically(path, wdi_kit::RulesStem(inf_name) + ".rules", text);
}

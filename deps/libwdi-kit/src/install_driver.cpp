// Install: the prepared rules file goes into the udev rules folder, then udev
// reloads its rules and replays the device's "add" event so the new access
// applies without replugging.
#include "command_runner.h"
#include "file_store.h"
#include "kit_environment.h"
#include "kit_log.h"
#include "libwdi_kit/wdi.h"
#include "request_checks.h"
#include "udev_rule.h"

namespace {

using wdi_kit::Log;

// Bounds what is read into memory before the text is checked.
constexpr size_t kMaxRulesFileBytes = 64 * 1024;

// The file may have been changed or replaced since it was prepared, so its text must pass
// IsPreparedRulesText for this very device before it is used. On that failure text still holds the
// rejected content, so callers must go by the result.
int ReadPreparedRules(const wdi_device_info& device, const std::string& source, std::string* text) {
    int result = wdi_kit::ReadSmallFile(source, kMaxRulesFileBytes, text);
    if (result != WDI_SUCCESS) return result;
    if (!wdi_kit::IsPreparedRulesText(*text, device.vid, device.pid)) {
        Log(WDI_LOG_LEVEL_ERROR, source + " is not the prepared rule for " + wdi_kit::HexId(device.vid) + ":" +
                                     wdi_kit::HexId(device.pid));
        return WDI_ERROR_INF_SYNTAX;
    }
    return WDI_SUCCESS;
}

// The order matters: trigger replays the event against the rules udev has loaded, so without the
// reload first the new rule would not take part. The match is by vendor and product id, so it
// reaches every connected device of that model.
int ApplyRules(const std::string& udevadm, const wdi_device_info& device, uint32_t settle_ms) {
    int result = wdi_kit::RunCommand({udevadm, "control", "--reload-rules"});
    if (result != WDI_SUCCESS) return result;
    result = wdi_kit::RunCommand({udevadm, "trigger", "--action=add", "--subsystem-match=usb",
                                  "--attr-match=idVendor=" + wdi_kit::HexId(device.vid),
                                  "--attr-match=idProduct=" + wdi_kit::HexId(device.pid)});
    // trigger only queues events and returns; with 0 the caller gets the result without knowing
    // that the rule has been applied yet.
    if (result != WDI_SUCCESS || settle_ms == 0) return result;
    // Rounded up in 64 bits: near UINT32_MAX the sum would wrap to a zero timeout.
    const uint64_t seconds = (static_cast<uint64_t>(settle_ms) + 999) / 1000;
    // settle takes whole seconds: 1 ms becomes 1, 1000 ms stays 1 and 1500 ms becomes 2.
    return wdi_kit::RunCommand({udevadm, "settle", "--timeout=" + std::to_string(seconds)});
}

}  // namespace

extern "C" int wdi_install_driver(wdi_device_info* device_info, const char* path, const char* inf_name,
                                  wdi_options_install_driver* options) {
    // Has to come first, as the pointers are dereferenced and the strings go into file paths
    // below.
    int result = wdi_kit::CheckDriverRequest(device_info, path, inf_name);
    if (result != WDI_SUCCESS) return result;
    if (options != nullptr && options->install_filter_driver) {
        Log(WDI_LOG_LEVEL_ERROR, "filter drivers have no Linux counterpart: the udev rule alone gives access");
        return WDI_ERROR_NOT_SUPPORTED;
    }

    const std::string stem = wdi_kit::RulesStem(inf_name);
    std::string text;
    // The text checked here is the same string that is written below. Copying the file by path
    // instead would let it change between check and install.
    result = ReadPreparedRules(*device_info, std::string(path) + "/" + stem + ".rules", &text);
    if (result != WDI_SUCCESS) return result;

    const wdi_kit::KitEnvironment environment = wdi_kit::CurrentEnvironment();
    // The rules folder is not created here, so a missing one gives WDI_ERROR_NOT_FOUND. Installing
    // the same stem again replaces the earlier file.
    result = wdi_kit::WriteFileAtomically(environment.udev_rules_dir, "70-" + stem + ".rules", text);
    if (result != WDI_SUCCESS) return result;
    Log(WDI_LOG_LEVEL_INFO, "installed " + environment.udev_rules_dir + "/70-" + stem + ".rules");
    // If udev reports an error here, the rules file stays installed and the call still returns
    // that error. Null options mean no wait for udev.
    return ApplyRules(environment.udevadm, *device_info, options != nullptr ? options->pending_install_timeout : 0);
}

// Neither argument is looked at, so null is accepted for both.
extern "C" int wdi_install_trusted_certificate(const char* cert_name, wdi_options_install_cert* options) {
    Log(WDI_LOG_LEVEL_ERROR, "certificates have no Linux counterpart: udev rules are not signed");
    return WDI_ERROR_NOT_SUPPORTED;
}

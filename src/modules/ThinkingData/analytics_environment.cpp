/*
 * Collects the program's version, system, paths and host id into one ClientEnvironment and hands
 * it to the analytics kit.
 */
#include "analytics_environment.h"

#include "modules/ThinkingData/system.h"
#include "settings/app_settings.h"
#include "settings/config_values.h"
#include "utilities/helper/helper.h"
#include "utilities/log/logger.h"

#include <thinkingdata/client_environment.h>

namespace Webcam {

void ConnectAnalyticsKit() {
    // Set first, so that whatever the kit logs from here on reaches the program's log.
    thinkingdata::SetLogHandler([](const std::string& message) { LOG(VERBOSE) << message; });
    thinkingdata::ClientEnvironment environment;
    environment.app_version = AppSettings::Instance()->getVersion().toStdString();
    environment.os = SystemTool::OSName();
    environment.os_version = SystemTool::OSVersion();
    // Passed as a function: the host id is looked up when the kit calls it, not here.
    environment.device_id = [] { return Helper::GetHostId().toStdString(); };
    environment.tag_folder = (Helper::GetAppLocalDataDir() + QStringLiteral("/event")).toStdString();
    environment.extra_ca_file = ConfigValues::ExtraCaFile().toStdString();
    thinkingdata::SetClientEnvironment(std::move(environment));
}

}  // namespace Webcam

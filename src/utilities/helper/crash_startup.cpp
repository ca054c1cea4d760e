// Start-up's side of crash reporting: this machine's facts, read here and handed over
// as values.
#include "utilities/helper/crash_handler.h"
#include "utilities/helper/helper.h"

#include "modules/ThinkingData/system.h"
#include "settings/app_settings.h"

namespace Webcam {

CrashSystemFacts CrashFactsOf(const SystemTool& machine) {
    CrashSystemFacts facts;
    facts.cpuName = machine.getCPUName();
    for (const SystemTool::GraphicsCard& card : machine.getGraphicsCards()) facts.graphicsCardNames.push_back(card.second);
    facts.gpuDriverVersions = machine.getGPUDriverVersion();
    facts.ramMiB = machine.getRAMSize();
    facts.osVersion = machine.getOSVersion();
    facts.osName = machine.getOSName();
    return facts;
}

void Helper::InstallCrashHandler() {
    StartCrashHandler(CrashHandlerOptions::Defaults(), *AppSettings::Instance(), CrashFactsOf(SystemTool::Machine()));
}

}  // namespace Webcam

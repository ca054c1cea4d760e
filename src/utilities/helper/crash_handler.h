#pragma once

#include <QString>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace Webcam {

class AppSettings;
class SystemTool;

// Where and how the crash handler is started; Defaults() describes this installation.
struct CrashHandlerOptions {
    QString databaseDir;
    QString handlerPath;
    QString uploadUrl;
    // Start-up waits at most this long for the handler.
    std::chrono::milliseconds waitTimeout{2000};

    static CrashHandlerOptions Defaults();
};

using CrashAnnotations = std::map<std::string, std::string>;

// The system facts a crash report carries, read once at start-up.
struct CrashSystemFacts {
    std::string cpuName;
    std::vector<std::string> graphicsCardNames;
    std::vector<std::string> gpuDriverVersions;
    float ramMiB = 0;
    std::string osVersion;
    std::string osName;
};

// The facts of a machine as a crash report needs them.
CrashSystemFacts CrashFactsOf(const SystemTool& machine);

// The description of this installation that goes with every crash report.
CrashAnnotations BuildCrashAnnotations(const AppSettings& settings, const CrashSystemFacts& facts);

// Memory size as GB with two decimals, printed with "%f": 16263 MiB gives "15.880000".
std::string FormatRamGB(float mib);

// Prepares the report database and starts the handler; true when the handler runs.
bool StartCrashHandler(const CrashHandlerOptions& options, const AppSettings& settings, const CrashSystemFacts& facts);

}  // namespace Webcam

/*
 * Starts the crash-report handler with a description of this installation attached.
 * StartCrashHandler gathers the annotations from the settings and the machine facts, routes the
 * kit's messages to the program's log, opens the report database, then launches the handler and
 * waits for it. The log routing goes in before the client and database are used, so that their
 * messages are caught.
 */
#include "crash_handler.h"

#include "helper.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"

#include <crashpad_kit/crash_report_database.h>
#include <crashpad_kit/crashpad_client.h>
#include <crashpad_kit/kit_log.h>

#include <QCoreApplication>
#include <QLocale>

#include <memory>
#include <vector>

#ifndef ORLO_CRASH_REPORT_ENDPOINT
#error "ORLO_CRASH_REPORT_ENDPOINT must name the crash-report service"
#endif

namespace Webcam {

namespace {
const char kHandlerName[] = "crashpad_handler";
const char kUploadPath[] = "/crash/webcam/report";
const char kBuildNumber[] = "1";
const char kNoRateLimit[] = "--no-rate-limit";
}  // namespace

// Needs a living QCoreApplication, since applicationDirPath() is empty without one; the handler is
// looked for beside the program's own executable.
CrashHandlerOptions CrashHandlerOptions::Defaults() {
    CrashHandlerOptions options;
    options.databaseDir = Helper::GetAppLocalDataDir() + QStringLiteral("/crashes");
    options.handlerPath = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kHandlerName);
    // The upload path begins with a slash, so every trailing slash of the base is cut first to
    // keep a single one at the join.
    QString endpoint = QStringLiteral(ORLO_CRASH_REPORT_ENDPOINT);
    while (endpoint.endsWith(QLatin1Char('/'))) endpoint.chop(1);
    options.uploadUrl = endpoint + QLatin1String(kUploadPath);
    return options;
}

// The first cast drops any fraction of a MiB, and t is then thousandths of a GB; adding 5 before
// the integer division by 10 rounds to hundredths. For 16263 MiB, t is 15881, which becomes 1588
// and then 15.88.
std::string FormatRamGB(float mib) {
    const long long t = static_cast<long long>(static_cast<long long>(mib) / 1024.0 * 1000);
    return StringPrintf("%f", static_cast<double>((t + 5) / 10) / 100);
}

CrashAnnotations BuildCrashAnnotations(const AppSettings& settings, const CrashSystemFacts& facts) {
    CrashAnnotations annotations;
    const std::string version = settings.getVersion().toStdString();
    annotations["app_version"] = version;
    annotations["build_number"] = kBuildNumber;
    annotations["production"] = version;
    const QString hostId = Helper::GetHostId();
    annotations["uuid"] = hostId.toStdString();
    LOG(INFO) << "account_id: " << hostId;

    annotations["cpu"] = facts.cpuName;
    // Each name is added with ", " after it and the last two characters are cut again; with no
    // cards the guard keeps resize from wrapping below zero, and "gpu" is still sent, empty.
    std::string gpu;
    for (const std::string& card : facts.graphicsCardNames) gpu += card + ", ";
    if (!gpu.empty()) gpu.resize(gpu.size() - 2);
    annotations["gpu"] = gpu;
    // front() on an empty list is undefined, so without a driver version the key is left out.
    if (!facts.gpuDriverVersions.empty()) annotations["driver"] = facts.gpuDriverVersions.front();
    annotations["ram"] = FormatRamGB(facts.ramMiB);
    annotations["app_locale"] = settings.curLanguage().toStdString();
    annotations["sys_locale"] = QLocale::languageToString(QLocale::system().language()).toStdString();
    annotations["os_version"] = facts.osVersion;
    annotations["os"] = facts.osName;
    return annotations;
}

bool StartCrashHandler(const CrashHandlerOptions& options, const AppSettings& settings, const CrashSystemFacts& facts) {
    const CrashAnnotations annotations = BuildCrashAnnotations(settings, facts);
    // The handler is optional on Linux: when none is installed, the Info line below says it
    // did not start. The kit's other diagnostics are warnings.
    crashpad::SetLogHandler([](const std::string& message) {
        if (message.rfind("crash handler not found", 0) == 0)
            LOG(INFO) << message;
        else
            LOG(WARNING) << message;
    });

    // Lives as long as the process, like the handler it starts, and is freed at exit;
    // a later start replaces it.
    static std::unique_ptr<crashpad::CrashpadClient> current;
    // The new client is built before the assignment destroys the previous one, so an earlier
    // client is gone even if the database then fails to open.
    current = std::make_unique<crashpad::CrashpadClient>();
    crashpad::CrashpadClient* client = current.get();
    const std::string database = options.databaseDir.toStdString();
    std::unique_ptr<crashpad::CrashReportDatabase> db = crashpad::CrashReportDatabase::Initialize(database);
    crashpad::Settings* dbSettings = db ? db->GetSettings() : nullptr;
    // Covers both a database that did not open and one without settings; no handler is launched in
    // either case.
    if (!dbSettings) {
        LOG(VERBOSE) << "Failed to initialize crash report database.";
        return false;
    }
    for (const auto& [key, value] : annotations) LOG(INFO) << key << ": " << value;
    dbSettings->SetUploadsEnabled(true);
    client->StartHandler(options.handlerPath.toStdString(), database, database, options.uploadUrl.toStdString(),
                         annotations, {kNoRateLimit}, true, true);
    // The outcome returned is that of this wait, not of the launch call; the timeout is passed as
    // a count of milliseconds.
    const bool started = client->WaitForHandlerStart(static_cast<unsigned int>(options.waitTimeout.count()));
    LOG(INFO) << "Wait for crash handler start: " << (started ? 1 : 0);
    return started;
}

}  // namespace Webcam

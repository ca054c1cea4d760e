#include "crashpad_kit/crash_report_database.h"

#include "internal_log.h"

#include <filesystem>
#include <fstream>

namespace crashpad {

namespace {
constexpr const char kUploadsKey[] = "uploads_enabled=";
constexpr const char kSettingsFile[] = "settings";
constexpr const char kReportsFolder[] = "reports";

bool WriteSettings(const std::string& file, bool uploads) {
    std::ofstream out(file, std::ios::trunc);
    out << kUploadsKey << (uploads ? 1 : 0) << '\n';
    out.close();
    return !out.fail();
}
}  // namespace

Settings::Settings(std::string file) : file_(std::move(file)) {}

bool Settings::SetUploadsEnabled(bool enabled) {
    if (WriteSettings(file_, enabled)) return true;
    internal::Log("cannot write database settings: " + file_);
    return false;
}

bool Settings::GetUploadsEnabled(bool* enabled) const {
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kUploadsKey, 0) == 0) {
            *enabled = line.substr(sizeof(kUploadsKey) - 1) == "1";
            return true;
        }
    }
    return false;
}

CrashReportDatabase::CrashReportDatabase(const std::string& path)
    : settings_(std::make_unique<Settings>((std::filesystem::path(path) / kSettingsFile).string())) {}

std::unique_ptr<CrashReportDatabase> CrashReportDatabase::Initialize(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path reports = fs::path(path) / kReportsFolder;
    fs::create_directories(reports, ec);
    if (!fs::is_directory(reports, ec)) {
        internal::Log("cannot create report database: " + path);
        return nullptr;
    }
    const fs::path settings = fs::path(path) / kSettingsFile;
    // New databases start with uploads off until the program asks for them.
    if (!fs::exists(settings, ec) && !WriteSettings(settings.string(), false)) {
        internal::Log("cannot create database settings: " + settings.string());
        return nullptr;
    }
    return std::unique_ptr<CrashReportDatabase>(new CrashReportDatabase(path));
}

Settings* CrashReportDatabase::GetSettings() {
    bool enabled = false;
    return settings_->GetUploadsEnabled(&enabled) ? settings_.get() : nullptr;
}

}  // namespace crashpad

#include "crashpad_kit/crash_report_database.h"

#include "internal_log.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace crashpad {

namespace {
constexpr const char kUploadsKey[] = "uploads_enabled=";
constexpr const char kSettingsFile[] = "settings";
constexpr const char kReportsFolder[] = "reports";

// Written beside the file, flushed to disk and renamed over it: a full disk or a
// crash mid-write leaves the previous settings whole.
bool WriteSettings(const std::string& file, bool uploads) {
    std::string temp = file + ".XXXXXX";  // unique, so two processes never share one
    const std::string text = std::string(kUploadsKey) + (uploads ? "1" : "0") + "\n";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(temp.c_str(), file.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

bool ReadUploadsEnabled(const std::string& file, bool* enabled) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kUploadsKey, 0) == 0) {
            const std::string value = line.substr(sizeof(kUploadsKey) - 1);
            if (value != "0" && value != "1") return false;
            *enabled = value == "1";
            return true;
        }
    }
    return false;
}
}  // namespace

Settings::Settings(std::string file) : file_(std::move(file)) {}

bool Settings::SetUploadsEnabled(bool enabled) {
    if (WriteSettings(file_, enabled)) return true;
    internal::Log("cannot write database settings: " + file_);
    return false;
}

bool Settings::GetUploadsEnabled(bool* enabled) const { return ReadUploadsEnabled(file_, enabled); }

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
    // New databases start with uploads off until the program asks for them; a
    // truncated or empty file is rebuilt the same way instead of disabling the database.
    bool enabled = false;
    if (!ReadUploadsEnabled(settings.string(), &enabled)) {
        if (fs::exists(settings, ec)) internal::Log("rebuilding unreadable database settings: " + settings.string());
        if (!WriteSettings(settings.string(), false)) {
            internal::Log("cannot create database settings: " + settings.string());
            return nullptr;
        }
    }
    return std::unique_ptr<CrashReportDatabase>(new CrashReportDatabase(path));
}

Settings* CrashReportDatabase::GetSettings() {
    bool enabled = false;
    return settings_->GetUploadsEnabled(&enabled) ? settings_.get() : nullptr;
}

}  // namespace crashpad

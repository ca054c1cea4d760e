#pragma once

#include <memory>
#include <string>

namespace crashpad {

// Persistent options of a report database.
class Settings {
public:
    explicit Settings(std::string file);
    // Whether finished reports may be sent to the upload address without asking.
    bool SetUploadsEnabled(bool enabled);
    bool GetUploadsEnabled(bool* enabled) const;

private:
    std::string file_;
};

// The folder in which crash reports wait for upload.
class CrashReportDatabase {
public:
    // Opens or creates the database in `path`; null when the folder cannot be prepared.
    static std::unique_ptr<CrashReportDatabase> Initialize(const std::string& path);
    // Owned by the database; null when its settings cannot be read.
    Settings* GetSettings();

private:
    explicit CrashReportDatabase(const std::string& path);
    std::unique_ptr<Settings> settings_;
};

}  // namespace crashpad

/*
 * Declares the logging interface: the LOG macros, the message they build and the sink it goes to.
 * LOG(severity) creates a temporary LogMessage and yields its stream, so text is added with <<.
 * When the full statement ends, the temporary's destructor passes the line to LogFile.
 */
#pragma once

#include <chrono>
#include <cstdarg>
#include <mutex>
#include <sstream>
#include <string>

// Declared only, so including this header does not pull in the Qt ones.
class QString;
class QByteArray;

// The values matter: LogFile::Write compares them by order, and LevelLetter uses them as array
// indexes.
enum LogLevel { Verbose = 0, Info = 1, Warning = 2, Error = 3 };

// One log line under construction; it writes itself when the statement ends.
class LogMessage {
public:
    LogMessage(const char* file, int line, LogLevel level);
    LogMessage(const char* file, int line, LogLevel level, bool fatal);
    ~LogMessage();
    // A copy would write the same line again from its own destructor.
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    std::ostream& stream() { return stream_; }
    LogLevel level() const { return level_; }
    std::string text() const { return stream_.str(); }

    static std::string FormatPrefix(const char* file, int line, LogLevel level);
    // Takes time, process and thread as arguments, so the result does not depend on the moment or
    // the caller's thread.
    static std::string FormatPrefix(const char* file, int line, LogLevel level,
                                    std::chrono::system_clock::time_point now,
                                    unsigned long pid, unsigned long tid);
    static std::string BaseName(const std::string& path);
    static std::string Timestamp();
    static std::string Timestamp(std::chrono::system_clock::time_point now);
    static const char* LevelLetter(LogLevel level);

private:
    std::ostringstream stream_;
    bool fatal_ = false;
    LogLevel level_;
};

class LogFile {
public:
    static LogFile& Instance();
    // True when the file is open for appending afterwards.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen();
    void Write(const LogMessage& record);

private:
    LogFile() = default;
    ~LogFile();
    // Null while no file is open; guarded by mutex_, which also keeps console lines from different
    // threads apart.
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
};

// The attribute lets the compiler check the arguments from the second on against the format.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void StringAppendV(std::string* dst, const char* format, va_list ap);

std::ostream& operator<<(std::ostream& os, const QString& text);
std::ostream& operator<<(std::ostream& os, const QByteArray& text);

namespace orlo_log_detail {
// Walks the path once, moving last behind each slash: for "/a/b.cpp" it goes from the start to
// "a/b.cpp" and then "b.cpp". A path without a slash comes back whole.
constexpr const char* PastLastSlash(const char* path, const char* last) {
    return *path == '\0' ? last : (*path == '/' ? PastLastSlash(path + 1, path + 1) : PastLastSlash(path + 1, last));
}
constexpr const char* FileName(const char* path) { return PastLastSlash(path, path); }
}  // namespace orlo_log_detail

#define ORLO_LOG_LEVEL_VERBOSE ::LogLevel::Verbose
#define ORLO_LOG_LEVEL_INFO ::LogLevel::Info
#define ORLO_LOG_LEVEL_WARNING ::LogLevel::Warning
#define ORLO_LOG_LEVEL_ERROR ::LogLevel::Error

// LOG(INFO) << "text"; LOG(FATAL) writes an Error line and aborts.
#define LOG(severity) LOG_##severity
// The temporary lives until the end of the full expression, so everything chained with << is in
// the stream before it is written.
#define LOG_VERBOSE LogMessage(orlo_log_detail::FileName(__FILE__), __LINE__, ::LogLevel::Verbose).stream()
#define LOG_INFO LogMessage(orlo_log_detail::FileName(__FILE__), __LINE__, ::LogLevel::Info).stream()
#define LOG_WARNING LogMessage(orlo_log_detail::FileName(__FILE__), __LINE__, ::LogLevel::Warning).stream()
#define LOG_ERROR LogMessage(orlo_log_detail::FileName(__FILE__), __LINE__, ::LogLevel::Error).stream()
#define LOG_FATAL LogMessage(orlo_log_detail::FileName(__FILE__), __LINE__, ::LogLevel::Error, true).stream()

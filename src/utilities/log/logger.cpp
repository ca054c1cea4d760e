/*
 * Builds log lines and writes them to the console and, once one is open, to a file. A LogMessage
 * puts its prefix into its stream, the caller appends the text, and the destructor hands the
 * finished line to the LogFile singleton, which writes it under a mutex. StringPrintf formats the
 * prefix parts through StringAppendV. Until Open succeeds, lines go to the console alone.
 */
#include "logger.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
const char* const kLevelLetters[4] = {"V", "I", "W", "E"};
// Write drops records below this level; Verbose is the lowest, so every named level passes.
constexpr LogLevel kMinLevel = Verbose;
}  // namespace

LogMessage::LogMessage(const char* file, int line, LogLevel level) : LogMessage(file, line, level, false) {}

LogMessage::LogMessage(const char* file, int line, LogLevel level, bool fatal) : fatal_(fatal), level_(level) {
    stream_ << FormatPrefix(file, line, level);
}

LogMessage::~LogMessage() {
    stream_ << '\n';
    // Written before the abort, since std::abort runs no static destructors and the line would be
    // lost.
    LogFile::Instance().Write(*this);
    if (fatal_) std::abort();
}

const char* LogMessage::LevelLetter(LogLevel level) {
    int i = static_cast<int>(level);
    // A value cast from outside 0 to 3 would otherwise index past the four letters.
    return (i >= 0 && i < 4) ? kLevelLetters[i] : "?";
}

std::string LogMessage::BaseName(const std::string& path) {
    // Cuts at backslashes only; the LOG macros have already cut forward slashes through
    // orlo_log_detail::FileName.
    auto pos = path.find_last_of('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string LogMessage::Timestamp(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    std::time_t secs = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // The remainder keeps the sign of a time before the epoch: -1 becomes 999, so the field stays
    // within 0 to 999.
    if (ms < 0) ms += 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[64];
    std::strftime(buf, sizeof(buf), "%m-%d %T", &tm);
    return StringPrintf("[%s.%03d]", buf, static_cast<int>(ms));
}

std::string LogMessage::Timestamp() { return Timestamp(std::chrono::system_clock::now()); }

std::string LogMessage::FormatPrefix(const char* file, int line, LogLevel level,
                                     std::chrono::system_clock::time_point now, unsigned long pid,
                                     unsigned long tid) {
    std::string position = StringPrintf("%s:%04d", BaseName(file ? file : "").c_str(), line);
    return StringPrintf("%s  %lu %lu %s %s:  ", Timestamp(now).c_str(), pid, tid, LevelLetter(level),
                        position.c_str());
}

std::string LogMessage::FormatPrefix(const char* file, int line, LogLevel level) {
    return FormatPrefix(file, line, level, std::chrono::system_clock::now(),
                        static_cast<unsigned long>(getpid()), static_cast<unsigned long>(gettid()));
}

LogFile& LogFile::Instance() {
    static LogFile sink;
    return sink;
}

LogFile::~LogFile() { Close(); }

namespace {

// Opens path for reading and appending like fopen's "a+", but only a regular file: a FIFO
// or a device in its place would block every line the program writes.
std::FILE* OpenRegularFile(const std::string& path) {
    // O_NONBLOCK keeps the open itself from waiting on a FIFO or device; it is cleared once the
    // file proves regular.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Asks about the descriptor, not the path, so the file checked is the file that was opened.
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "log file %s is not a regular file\n", path.c_str());
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "a+");
    // A successful fdopen takes over the descriptor, and fclose then closes it; only after a
    // failure is it still ours to close.
    if (!f) ::close(fd);
    return f;
}

}  // namespace

bool LogFile::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The new file is opened before the old one is closed, so a failed Open leaves the current log
    // in use.
    std::FILE* f = OpenRegularFile(path);
    if (!f) {
        std::fputs(" open log file err........\n", stderr);
        return false;
    }
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

void LogFile::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool LogFile::IsOpen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return file_ != nullptr;
}

void LogFile::Write(const LogMessage& record) {
    if (record.level() < kMinLevel) return;
    // Copied before locking, so other threads wait only for the output itself.
    const std::string text = record.text();
    std::lock_guard<std::mutex> lock(mutex_);
    if (record.level() >= Warning) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    if (file_) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
    }
}

void StringAppendV(std::string* dst, const char* format, va_list ap) {
    char stack_buf[1024];
    // vsnprintf uses up its va_list, so each pass works on a fresh copy and ap stays usable for
    // the next one.
    va_list copy;
    va_copy(copy, ap);
    int result = std::vsnprintf(stack_buf, sizeof(stack_buf), format, copy);
    va_end(copy);
    if (result >= 0 && result < static_cast<int>(sizeof(stack_buf))) {
        dst->append(stack_buf, static_cast<size_t>(result));
        return;
    }
    // A negative result gives no length, so a second pass only measures; if that fails too, dst
    // stays unchanged.
    if (result < 0) {
        va_copy(copy, ap);
        result = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (result < 0) return;
    }
    // One more for the terminating zero: a text of 2000 characters misses the 1024-byte buffer and
    // gets 2001 bytes here.
    const size_t size = static_cast<size_t>(result) + 1;
    std::unique_ptr<char[]> heap(new char[size]);
    va_copy(copy, ap);
    result = std::vsnprintf(heap.get(), size, format, copy);
    va_end(copy);
    if (result >= 0 && static_cast<size_t>(result) < size) dst->append(heap.get(), static_cast<size_t>(result));
}

std::string StringPrintf(const char* format, ...) {
    std::string out;
    va_list ap;
    va_start(ap, format);
    StringAppendV(&out, format, ap);
    va_end(ap);
    return out;
}

// Passes a C string, so output stops at the first zero byte; the QByteArray overload writes by
// size and keeps such bytes.
std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toLocal8Bit().constData(); }

std::ostream& operator<<(std::ostream& os, const QByteArray& text) {
    return os.write(text.constData(), text.size());
}

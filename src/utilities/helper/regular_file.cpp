/*
 * Reads a whole file into memory, but only if it is a regular file within a size limit.
 * ReadRegularFile opens the path, checks kind and size on the open descriptor, then reads to the
 * end; each way out sets its own outcome, with the errno text where a system call failed.
 * Descriptor closes the file on every return.
 */
#include "utilities/helper/regular_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Webcam {

namespace {

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice, perhaps after its number had been reused.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Must run before any other call that can change errno.
QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

QString FileKind(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISDIR(mode)) return QStringLiteral("a directory");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("of another kind");
}

RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes, bool followLinks) {
    RegularFileRead result;
    // Non-blocking, so that a FIFO without a writer does not hold the open; the kind is then
    // checked on what was opened, not on the name. No terminal becomes ours.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const Descriptor file(::open(QFile::encodeName(path).constData(), flags));
    if (file.get() < 0) {
        // With O_NOFOLLOW, ELOOP marks a link as the last path component; when links are followed
        // it means too many of them, an ordinary open failure.
        result.outcome = !followLinks && errno == ELOOP ? RegularFileRead::Outcome::Link
                                                        : RegularFileRead::Outcome::CannotOpen;
        result.error = ErrnoText();
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result.outcome = RegularFileRead::Outcome::CannotRead;
        result.error = ErrnoText();
        return result;
    }
    result.mode = info.st_mode;
    if (!S_ISREG(info.st_mode)) {
        result.outcome = RegularFileRead::Outcome::NotRegular;
        return result;
    }
    if (info.st_size > maxBytes) {
        result.outcome = RegularFileRead::Outcome::TooLarge;
        return result;
    }
    // One byte more than its size tells a file that grew since from one that did not.
    QByteArray& all = result.data;
    all.resize(int(info.st_size) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == all.size()) {
            if (all.size() > maxBytes) {
                all.clear();
                result.outcome = RegularFileRead::Outcome::TooLarge;
                return result;
            }
            // Doubling stops at one byte over the limit, and filling that byte proves the file too
            // large. With a limit of 1000 and a first size of 100, the buffer grows 101, 202, 404,
            // 808, 1001.
            all.resize(int(std::min<qint64>(maxBytes + 1, qint64(all.size()) * 2)));
        }
        const ssize_t got = ::read(file.get(), all.data() + total, std::size_t(all.size() - total));
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            all.clear();
            result.outcome = RegularFileRead::Outcome::CannotRead;
            result.error = ErrnoText();
            return result;
        }
        if (got == 0) break;
        total += got;
    }
    // Cuts off the unused end of the buffer, including the spare byte.
    all.truncate(int(total));
    result.outcome = RegularFileRead::Outcome::Read;
    return result;
}

}  // namespace Webcam

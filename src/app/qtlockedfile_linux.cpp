// flock(2) backs the lock: unlike fcntl locks it is tied to the open file
// description, so closing another descriptor of the same file in this process
// does not drop it, and the kernel releases it when the holder dies.
#include "qtlockedfile.h"

#include "utilities/log/logger.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Webcam {

namespace {

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Creates the file owner-only when asked, and checks that the path is a
// regular file of ours; returns its identity through st.
bool PrepareFile(const QByteArray& path, bool create, struct stat* st) {
    int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    if (create) flags |= O_CREAT;
    const int fd = ::open(path.constData(), flags, 0600);
    if (fd < 0) {
        LOG(VERBOSE) << "QtLockedFile::open(): " << path << ": " << ErrorText(errno);
        return false;
    }
    const bool ok = ::fstat(fd, st) == 0 && S_ISREG(st->st_mode) && st->st_uid == ::geteuid();
    ::close(fd);
    if (!ok) LOG(VERBOSE) << "QtLockedFile::open(): " << path << ": not a regular file of this user";
    return ok;
}

}  // namespace

QtLockedFile::~QtLockedFile() {
    if (isOpen()) unlock();
}

bool QtLockedFile::open(OpenMode mode) {
    struct stat checked {};
    if (!PrepareFile(QFile::encodeName(fileName()), mode.testFlag(WriteOnly), &checked)) return false;
    if (!QFile::open(mode)) return false;
    // The path must still name the file we checked.
    struct stat opened {};
    if (::fstat(handle(), &opened) != 0 || opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino) {
        LOG(VERBOSE) << "QtLockedFile::open(): " << fileName() << " changed while opening";
        QFile::close();
        return false;
    }
    open_mode_ = mode;
    return true;
}

bool QtLockedFile::lock(LockMode mode, bool block) {
    if (!isOpen()) {
        LOG(VERBOSE) << "QtLockedFile::lock(): file is not opened";
        return false;
    }
    if (mode == lock_mode_) return true;
    if (mode == NoLock) return unlock();
    if (lock_mode_ != NoLock) Release();
    return Acquire(mode, block);
}

bool QtLockedFile::Acquire(LockMode mode, bool block) {
    const int op = (mode == WriteLock ? LOCK_EX : LOCK_SH) | (block ? 0 : LOCK_NB);
    for (;;) {
        if (::flock(handle(), op) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            if (error != EWOULDBLOCK) LOG(VERBOSE) << "QtLockedFile::lock(): flock: " << ErrorText(error);
            return false;
        }
        if (PathNamesOpenFile()) break;
        // The previous holder removed the file while we waited for it: the
        // lock that counts now is the one on the file at the path.
        ::flock(handle(), LOCK_UN);
        QFile::close();
        if (!open(open_mode_)) return false;
    }
    lock_mode_ = mode;
    return true;
}

void QtLockedFile::Release() {
    while (::flock(handle(), LOCK_UN) != 0) {
        if (errno != EINTR) {
            LOG(VERBOSE) << "QtLockedFile::unlock(): flock: " << ErrorText(errno);
            break;
        }
    }
    lock_mode_ = NoLock;
}

bool QtLockedFile::unlock() {
    if (!isOpen()) {
        qWarning("QtLockedFile::unlock(): file is not opened");
        return false;
    }
    if (!isLocked()) return true;
    // Only a sole holder may remove the file; anyone who opened it meanwhile
    // sees the removal once they lock it and opens the path again.
    const bool sole = ::flock(handle(), LOCK_EX | LOCK_NB) == 0;
    if (sole && PathNamesOpenFile()) ::unlink(QFile::encodeName(fileName()).constData());
    Release();
    QFile::close();
    return true;
}

bool QtLockedFile::PathNamesOpenFile() const {
    struct stat atPath {};
    struct stat open {};
    if (::lstat(QFile::encodeName(fileName()).constData(), &atPath) != 0) return false;
    if (::fstat(handle(), &open) != 0) return false;
    return atPath.st_dev == open.st_dev && atPath.st_ino == open.st_ino;
}

}  // namespace Webcam

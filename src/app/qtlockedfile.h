#pragma once

#include <QFile>

namespace Webcam {

// An advisory lock shared between processes, held on an open file. Many
// readers or one writer; a lock held by a process that dies is released.
//
// The lock belongs to the file, not to its path: unlocking removes the file
// only when no one else holds it, and a locker that finds the path no longer
// names the file it locked opens the path again.
class QtLockedFile : public QFile {
public:
    enum LockMode { NoLock = 0, ReadLock = 1, WriteLock = 2 };

    QtLockedFile();
    explicit QtLockedFile(const QString& name);
    ~QtLockedFile() override;

    // Opens the file with owner-only access. Links and files of another user
    // are refused, so nobody else can pre-create the lock.
    using QFile::open;
    bool open(OpenMode mode) override;

    // block: wait as long as needed; otherwise give up at once.
    bool lock(LockMode mode, bool block = true);
    // Releases the lock, removes the file when it was the only holder and closes it.
    bool unlock();
    bool isLocked() const;
    LockMode lockMode() const;

private:
    bool Acquire(LockMode mode, bool block);
    void Release();
    bool PathNamesOpenFile() const;

    LockMode lock_mode_ = NoLock;
    OpenMode open_mode_ = NotOpen;
};

}  // namespace Webcam

/*
 * Checks the lock file through several QtLockedFile objects on one path, which exclude each other
 * even within a single process. The second argument of lock chooses between waiting for the lock
 * and failing at once. Unlocking also closes the file and, for the last holder, removes it, so
 * several tests look at whether the path still exists.
 */
#include "app/qtlockedfile.h"
#include "utilities/log/logger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using Webcam::QtLockedFile;

class QtLockedFileTest : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath(QStringLiteral("app-lockfile")); }
    // A lock file at Path(), open for reading and writing.
    std::unique_ptr<QtLockedFile> Opened() const {
        auto file = std::make_unique<QtLockedFile>(Path());
        EXPECT_TRUE(file->open(QIODevice::ReadWrite));
        return file;
    }
    // Deletes the folder and whatever is left in it when the test ends.
    QTemporaryDir dir_;
};

TEST_F(QtLockedFileTest, ReadersShareWritersExclude) {
    const struct {
        QtLockedFile::LockMode held;
        QtLockedFile::LockMode wanted;
        bool granted;
    } cases[] = {
        {QtLockedFile::ReadLock, QtLockedFile::ReadLock, true},
        {QtLockedFile::ReadLock, QtLockedFile::WriteLock, false},
        {QtLockedFile::WriteLock, QtLockedFile::ReadLock, false},
        {QtLockedFile::WriteLock, QtLockedFile::WriteLock, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " then " << c.wanted);
        // A fresh pair for each case; the previous pair is destroyed at the end of its round, so
        // its locks must not carry over.
        auto holder = Opened();
        auto other = Opened();
        ASSERT_TRUE(holder->lock(c.held, false));
        EXPECT_EQ(other->lock(c.wanted, false), c.granted);
        EXPECT_EQ(other->isLocked(), c.granted);
        EXPECT_EQ(holder->lockMode(), c.held);
    }
}

TEST_F(QtLockedFileTest, SwitchingModeReleasesTheOldLock) {
    auto holder = Opened();
    auto other = Opened();
    ASSERT_TRUE(holder->lock(QtLockedFile::WriteLock, false));
    ASSERT_TRUE(holder->lock(QtLockedFile::ReadLock, false));
    EXPECT_EQ(holder->lockMode(), QtLockedFile::ReadLock);
    // Succeeds only if the write lock was really given up and not just reported as changed.
    EXPECT_TRUE(other->lock(QtLockedFile::ReadLock, false));
}

TEST_F(QtLockedFileTest, ClosedFileCannotBeLocked) {
    QtLockedFile file(Path());
    EXPECT_FALSE(file.lock(QtLockedFile::WriteLock, false));
    EXPECT_FALSE(file.unlock());
    EXPECT_FALSE(file.isLocked());
}

TEST_F(QtLockedFileTest, UnlockRemovesTheFileOnlyForTheLastHolder) {
    auto first = Opened();
    auto second = Opened();
    ASSERT_TRUE(first->lock(QtLockedFile::ReadLock, false));
    ASSERT_TRUE(second->lock(QtLockedFile::ReadLock, false));

    EXPECT_TRUE(first->unlock());
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(QFileInfo::exists(Path())) << "removed while another reader held it";

    // A third, temporary object shows that the remaining reader's lock still counts for whoever
    // opens the path now.
    EXPECT_FALSE(Opened()->lock(QtLockedFile::WriteLock, false));

    EXPECT_TRUE(second->unlock());
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

// A waiter that opened the file before its holder removed it must not end up
// holding a lock on a file nobody else can find.
TEST_F(QtLockedFileTest, WaiterFollowsTheFileToItsNewPlace) {
    auto holder = Opened();
    ASSERT_TRUE(holder->lock(QtLockedFile::WriteLock, true));

    auto waiter = Opened();
    std::atomic<bool> locked{false};
    std::thread thread([&] { locked = waiter->lock(QtLockedFile::WriteLock, true); });
    // Gives the thread time to reach the blocking lock, so that the waiter has opened the old file
    // before it is removed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(locked);

    EXPECT_TRUE(holder->unlock());
    // The result is read only after the join, when the waiter's lock call has returned.
    thread.join();
    ASSERT_TRUE(locked);

    // Opens whatever is at the path now; it is refused only if the waiter's lock is on this very
    // file.
    auto late = Opened();
    EXPECT_FALSE(late->lock(QtLockedFile::WriteLock, false)) << "two holders of one lock";
    EXPECT_TRUE(waiter->unlock());
    // The waiter's unlock removed the file that late had open, so late must also move on to a new
    // one to succeed.
    EXPECT_TRUE(late->lock(QtLockedFile::WriteLock, false));
}

TEST_F(QtLockedFileTest, FileIsOwnerOnlyAndForeignFilesAreRefused) {
    {
        QtLockedFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // In Qt's permission flags these bits are the group's and others' access: read and write
        // for the owner alone is 0x6600, which gives 0 under the mask.
        EXPECT_EQ(QFileInfo(Path()).permissions() & 0x0077, 0) << std::oct << QFileInfo(Path()).permissions();
    }

    // A link planted at the path is not followed.
    const QString target = dir_.filePath(QStringLiteral("target"));
    const QString link = dir_.filePath(QStringLiteral("link-lockfile"));
    // The target does not exist, so following the link while creating would make it appear, which
    // the check below would notice.
    ASSERT_TRUE(QFile::link(target, link));
    QtLockedFile linked(link);
    EXPECT_FALSE(linked.open(QIODevice::ReadWrite));
    EXPECT_FALSE(QFileInfo::exists(target));

    // A file of another user: only root can make one here.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to create a file of another user";
    const QString foreign = dir_.filePath(QStringLiteral("foreign-lockfile"));
    QFile(foreign).open(QIODevice::WriteOnly);
    // Root passes ordinary permission checks, so the refusal expected below has to come from the
    // owner being someone else.
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    QtLockedFile planted(foreign);
    EXPECT_FALSE(planted.open(QIODevice::ReadWrite));
}

}  // namespace

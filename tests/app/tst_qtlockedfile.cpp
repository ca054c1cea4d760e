#include "app/qtlockedfile.h"
#include "utilities/log/logger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using Webcam::QtLockedFile;

class QtLockedFileTest : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath(QStringLiteral("app-lockfile")); }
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
        QtLockedFile holder(Path());
        QtLockedFile other(Path());
        ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        ASSERT_TRUE(holder.lock(c.held, false));
        EXPECT_EQ(other.lock(c.wanted, false), c.granted);
        EXPECT_EQ(other.isLocked(), c.granted);
        EXPECT_EQ(holder.lockMode(), c.held);
    }
}

TEST_F(QtLockedFileTest, SwitchingModeReleasesTheOldLock) {
    QtLockedFile holder(Path());
    QtLockedFile other(Path());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_TRUE(holder.lock(QtLockedFile::WriteLock, false));
    ASSERT_TRUE(holder.lock(QtLockedFile::ReadLock, false));
    EXPECT_EQ(holder.lockMode(), QtLockedFile::ReadLock);
    EXPECT_TRUE(other.lock(QtLockedFile::ReadLock, false));
}

TEST_F(QtLockedFileTest, ClosedFileCannotBeLocked) {
    QtLockedFile file(Path());
    EXPECT_FALSE(file.lock(QtLockedFile::WriteLock, false));
    EXPECT_FALSE(file.unlock());
    EXPECT_FALSE(file.isLocked());
}

TEST_F(QtLockedFileTest, UnlockRemovesTheFileOnlyForTheLastHolder) {
    QtLockedFile first(Path());
    QtLockedFile second(Path());
    ASSERT_TRUE(first.open(QIODevice::ReadWrite));
    ASSERT_TRUE(second.open(QIODevice::ReadWrite));
    ASSERT_TRUE(first.lock(QtLockedFile::ReadLock, false));
    ASSERT_TRUE(second.lock(QtLockedFile::ReadLock, false));

    EXPECT_TRUE(first.unlock());
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(QFileInfo::exists(Path())) << "removed while another reader held it";

    QtLockedFile writer(Path());
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    EXPECT_FALSE(writer.lock(QtLockedFile::WriteLock, false));

    EXPECT_TRUE(second.unlock());
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

// A waiter that opened the file before its holder removed it must not end up
// holding a lock on a file nobody else can find.
TEST_F(QtLockedFileTest, WaiterFollowsTheFileToItsNewPlace) {
    QtLockedFile holder(Path());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    ASSERT_TRUE(holder.lock(QtLockedFile::WriteLock, true));

    QtLockedFile waiter(Path());
    ASSERT_TRUE(waiter.open(QIODevice::ReadWrite));
    std::atomic<bool> locked{false};
    std::thread thread([&] { locked = waiter.lock(QtLockedFile::WriteLock, true); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(locked);

    ASSERT_TRUE(holder.unlock());
    thread.join();
    ASSERT_TRUE(locked);

    QtLockedFile late(Path());
    ASSERT_TRUE(late.open(QIODevice::ReadWrite));
    EXPECT_FALSE(late.lock(QtLockedFile::WriteLock, false)) << "two holders of one lock";
    EXPECT_TRUE(waiter.unlock());
    EXPECT_TRUE(late.lock(QtLockedFile::WriteLock, false));
}

TEST_F(QtLockedFileTest, FileIsOwnerOnlyAndForeignFilesAreRefused) {
    {
        QtLockedFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_EQ(QFileInfo(Path()).permissions() & 0x0077, 0) << std::oct << QFileInfo(Path()).permissions();
    }

    // A link planted at the path is not followed.
    const QString target = dir_.filePath(QStringLiteral("target"));
    const QString link = dir_.filePath(QStringLiteral("link-lockfile"));
    ASSERT_TRUE(QFile::link(target, link));
    QtLockedFile linked(link);
    EXPECT_FALSE(linked.open(QIODevice::ReadWrite));
    EXPECT_FALSE(QFileInfo::exists(target));

    // A file of another user: only root can make one here.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to create a file of another user";
    const QString foreign = dir_.filePath(QStringLiteral("foreign-lockfile"));
    QFile(foreign).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    QtLockedFile planted(foreign);
    EXPECT_FALSE(planted.open(QIODevice::ReadWrite));
}

}  // namespace

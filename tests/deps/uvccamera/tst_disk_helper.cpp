// The disk helpers over a fixture sysfs tree: a USB disk (the camera in its
// mass-storage mode) and an internal SATA disk; commands are recorded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

#include "file_tree.h"
#include "log_capture.h"
#include "port/linux/linux_disk_system.h"
#include "sim_camera_fixture.h"
#include "win/device/disk_helper.h"

namespace {

using namespace std::chrono_literals;
using orlo_test::SimCameraTest;
using Argv = std::vector<std::string>;

constexpr const char* kUsbDevice = "sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0";
constexpr const char* kSataDevice = "sys/devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0";

// LinuxDiskSystem takes its root folder and its command runner from the fixture, so sysfs and the
// mount table are read from a temporary folder and no real eject or umount starts. The runner
// records each argument list in commands_ and answers with the next code in exit_codes_, or 0 once
// that list is empty.
class DiskHelperTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();  // virtual time for the waits between tries
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path();
        AddDisk(kUsbDevice, "sdb", "8:16");
        AddDisk(kSataDevice, "sda", "8:0");
        // The order of these rows is the order of the expected unmounts. The mount table writes a
        // space as the octal escape \040, which has to be decoded before umount gets the path. The
        // sdaa1 row is a decoy: it begins with "sda" but belongs to another disk, so matching by
        // prefix alone would unmount it too.
        orlo_test::WriteFiles(root_, {{"proc/self/mounts",
                                       "/dev/sda2 / ext4 rw 0 0\n"
                                       "/dev/sda1 /mnt/my\\040disk vfat rw 0 0\n"
                                       "/dev/sdaa1 /mnt/other vfat rw 0 0\n"
                                       "/dev/sdb1 /media/user/ORLO vfat rw 0 0\n"}});
        port::SetDiskSystem(std::make_shared<port::LinuxDiskSystem>(root_.toStdString(), [this](const Argv& argv) {
            commands_.push_back(argv);
            return exit_codes_.empty() ? 0 : TakeExitCode();
        }));
    }
    void TearDown() override {
        // The installed disk system holds a lambda that captures this, so it must be dropped
        // before the fixture's members are destroyed.
        port::SetDiskSystem(nullptr);
        SimCameraTest::TearDown();
    }

    void AddDisk(const char* device, const char* disk, const char* dev) {
        const QString device_dir = QString::fromLatin1(device);
        orlo_test::WriteFiles(root_, {{(device_dir + "/block/" + disk + "/dev").toLatin1().constData(), dev},
                                      {(device_dir + "/delete").toLatin1().constData(), ""}});
        QDir().mkpath(root_ + "/sys/class/block");
        // A link target is resolved from the folder that holds the link: three steps up from
        // sys/class/block lead to root_, where the device path starts.
        ASSERT_TRUE(QFile::link(QStringLiteral("../../../") + device_dir + "/block/" + disk,
                                root_ + "/sys/class/block/" + disk));
    }
    int TakeExitCode() {
        const int code = exit_codes_.front();
        exit_codes_.erase(exit_codes_.begin());
        return code;
    }
    QByteArray DeleteWrites(const char* device) { return orlo_test::ReadFile(root_ + "/" + device + "/delete"); }

    QTemporaryDir dir_;
    QString root_;
    std::vector<Argv> commands_;
    std::vector<int> exit_codes_;
};

TEST_F(DiskHelperTest, VolumeLettersNameDisks) {
    // One letter of either case gives a zero-based number, as b gives 1. A single character
    // without a disk gives -2 and a logged error, while text that is not exactly one character
    // gives -1 and no error line.
    struct Case {
        const char* volume;
        int number;
        const char* log;
    } cases[] = {
        {"b", 1, nullptr},
        {"B", 1, nullptr},
        {"a", 0, nullptr},
        {"e", -2, "open device failed, device name:e, error code: 2"},
        {"1", -2, "open device failed, device name:1, error code: 2"},
        {"", -1, nullptr},
        {"b:", -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        orlo_test::LogCapture log;
        EXPECT_EQ(GetDiskNumberByVolumeName(c.volume), c.number);
        // Cases without a message look for the error level mark instead, so an unexpected error
        // line of another wording fails them too.
        const QString expected = c.log ? QString::fromLatin1(c.log) : QStringLiteral(" E ");
        EXPECT_EQ(log.contains(expected), c.log != nullptr) << log.text();
    }
    // A block device that reports no device number.
    orlo_test::WriteFiles(root_, {{"sys/class/block/sdc/size", "0"}});
    orlo_test::LogCapture log;
    EXPECT_EQ(GetDiskNumberByVolumeName("c"), -2);
    EXPECT_TRUE(log.contains(QStringLiteral("DeviceIoControl failed , error code: 5"))) << log.text();
}

TEST_F(DiskHelperTest, EjectDiskRefusesMalformedVolumesWithoutTouchingAnything) {
    uvc::UVCCameraExtendController controller(EntryFor(*AddCamera()));
    for (const char* volume : {"", "b:", "bb"}) {
        SCOPED_TRACE(volume);
        EXPECT_FALSE(controller.EjectDisk(volume));
    }
    EXPECT_FALSE(controller.EjectDisk("e"));  // no such disk
    EXPECT_TRUE(commands_.empty());
}

TEST_F(DiskHelperTest, TheUsbDiskIsEjected) {
    uvc::UVCCameraExtendController controller(EntryFor(*AddCamera()));
    orlo_test::LogCapture log;
    EXPECT_TRUE(controller.EjectDisk("b"));
    // The whole disk is named, not its mounted partition sdb1. The empty delete file and the
    // unmoved clock show that eject worked at the first try, with no detach and no wait.
    EXPECT_EQ(commands_, (std::vector<Argv>{{"eject", "/dev/sdb"}}));
    EXPECT_TRUE(log.contains(QStringLiteral("is removable: 1"))) << log.text();
    EXPECT_TRUE(log.contains(QStringLiteral("Success "))) << log.text();
    EXPECT_TRUE(DeleteWrites(kUsbDevice).isEmpty());
    EXPECT_EQ(clock().Now(), 0ms);
}

TEST_F(DiskHelperTest, AFixedDiskIsUnmountedAndRemoved) {
    orlo_test::LogCapture log;
    EXPECT_TRUE(EjectUsbDisk(0));
    // Number 0 is sda. Both of its mounts go first, then "1" is written to its delete file.
    EXPECT_EQ(commands_, (std::vector<Argv>{{"umount", "/"}, {"umount", "/mnt/my disk"}}));
    EXPECT_EQ(DeleteWrites(kSataDevice), "1");
    EXPECT_TRUE(log.contains(QStringLiteral("is removable: 0"))) << log.text();
}

TEST_F(DiskHelperTest, RefusedEjectionsAreTriedThreeTimes300MsApart) {
    // A wait follows each refused try, the last one included: three refusals take 3 x 300 = 900
    // ms, while success at the third try takes 600 ms.
    struct Case {
        std::vector<int> exit_codes;
        bool ejected;
        std::size_t tries;
        std::chrono::milliseconds waited;
    } cases[] = {
        {{1, 1, 1}, false, 3, 900ms},
        {{1, 1, 0}, true, 3, 600ms},
        {{32, 0}, true, 2, 300ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tries);
        commands_.clear();
        exit_codes_ = c.exit_codes;
        const auto before = clock().Now();
        orlo_test::LogCapture log;
        EXPECT_EQ(EjectUsbDisk(1), c.ejected);
        EXPECT_EQ(commands_.size(), c.tries);
        EXPECT_EQ(clock().Now() - before, c.waited);
        EXPECT_TRUE(log.contains(c.ejected ? QStringLiteral("Success ") : QStringLiteral("failed"))) << log.text();
        EXPECT_TRUE(log.contains(QStringLiteral("eject exited with status"))) << log.text();
    }
    // A refused unmount stops that try before anything is detached.
    commands_.clear();
    exit_codes_ = {1, 1, 1};
    EXPECT_FALSE(EjectUsbDisk(0));
    // Disk 0 has two mounts, yet three tries give three commands: the refused umount of / keeps
    // the second mount from being tried.
    EXPECT_EQ(commands_.size(), 3u);
    EXPECT_TRUE(DeleteWrites(kSataDevice).isEmpty());
}

TEST_F(DiskHelperTest, AMissingDiskNumberIsReportedOnTheConsole) {
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(EjectUsbDisk(7));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "GetDrivesDevInstDiskNumber failed\n");
    EXPECT_TRUE(GetDrivesDevInstByDiskNumber(7).empty());
    EXPECT_TRUE(GetDrivesDevInstByDiskNumber(-1).empty());
    EXPECT_NE(GetDrivesDevInstByDiskNumber(1).find("/6:0:0:0/block/sdb"), std::string::npos);
    EXPECT_TRUE(commands_.empty());
}

TEST(LinuxDiskSystem, DiskNamesAndNumbers) {
    // The letters count in base 26, with one added to the value so far before each multiplication:
    // sdaa is (0 + 1) * 26 + 0 = 26, sdzz is (25 + 1) * 26 + 25 = 701 and sdaaa is (26 + 1) * 26 +
    // 0 = 702.
    struct Case {
        const char* name;
        std::int32_t index;
    } cases[] = {{"sda", 0}, {"sdb", 1}, {"sdz", 25}, {"sdaa", 26}, {"sdaz", 51}, {"sdba", 52}, {"sdzz", 701},
                 {"sdaaa", 702}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(port::LinuxDiskSystem::DiskIndex(c.name), c.index);
        EXPECT_EQ(port::LinuxDiskSystem::DiskName(c.index), c.name);
    }
    for (const char* other : {"sd", "sdA", "sdb1", "nvme0n1", "hda", ""}) {
        EXPECT_EQ(port::LinuxDiskSystem::DiskIndex(other), -1) << other;
    }
}

TEST(LinuxDiskSystem, CommandsRunWithoutAShell) {
    EXPECT_EQ(port::RunCommand({"true"}), 0);
    EXPECT_EQ(port::RunCommand({"sh", "-c", "exit 3"}), 3);
    EXPECT_EQ(port::RunCommand({"false; true"}), -1);  // one program name, not a command line
    EXPECT_EQ(port::RunCommand({}), -1);
}

}  // namespace

// scripts/run.sh starts the simulated camera when no supported camera is attached, found by
// USB ids the way the camera list finds it, whatever other cameras (a laptop's own) exist.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the script against the given sysfs root and returns its exit code. A bash that fails to
// start, crashes or runs past 10 seconds gives -1, which no case expects, so it can't pass for "no
// camera".
int Attached(const QString& sysfs) {
    QProcess process;
    process.start("bash", {ORLO_SOURCE_DIR "/scripts/supported-camera-attached.sh", sysfs});
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

TEST(RunScript, SupportedCameraIsFoundByItsUsbIds) {
    struct Case {
        const char* name;
        // Paths relative to bus/usb/devices, with each file's content; the ids of one device share
        // a folder.
        QList<QPair<QString, QByteArray>> files;
        // 0 when a supported camera is found, 1 when none is.
        int exit_code;
    };
    // Vendor and product must both match: 3a4c with 0101 gives 0, but 3a4c with 0103 gives 1.
    const QList<Case> cases = {
        {"no USB devices", {}, 1},
        {"a laptop's own webcam and a hub",
         {{"1-5/idVendor", "04f2\n"}, {"1-5/idProduct", "b6dd\n"}, {"usb1/idVendor", "1d6b\n"},
          {"usb1/idProduct", "0002\n"}},
         1},
        {"the camera", {{"1-5/idVendor", "04f2\n"}, {"1-5/idProduct", "b6dd\n"}, {"2-1/idVendor", "3a4c\n"},
                        {"2-1/idProduct", "0101\n"}}, 0},
        {"the Pro camera, upper-case ids", {{"2-1/idVendor", "3A4C\n"}, {"2-1/idProduct", "0102\n"}}, 0},
        {"another product of the vendor", {{"2-1/idVendor", "3a4c\n"}, {"2-1/idProduct", "0103\n"}}, 1},
        {"the camera in its update mode", {{"2-1/idVendor", "4255\n"}, {"2-1/idProduct", "1234\n"}}, 1},
    };
    for (const Case& c : cases) {
        QTemporaryDir sysfs;
        ASSERT_TRUE(sysfs.isValid());
        // Made even for the case without files, so the script meets an empty device folder, not an
        // absent one.
        QDir().mkpath(sysfs.filePath("bus/usb/devices"));
        for (const auto& [relative, content] : c.files) {
            const QString path = sysfs.filePath("bus/usb/devices/" + relative);
            QDir().mkpath(QFileInfo(path).absolutePath());
            // Closed as each iteration ends, which flushes the ids to disk before the script reads
            // them.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        EXPECT_EQ(Attached(sysfs.path()), c.exit_code) << c.name;
    }
}

}  // namespace

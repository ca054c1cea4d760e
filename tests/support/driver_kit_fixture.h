#pragma once

// Fixtures for the USB driver kit and its installers: a sysfs tree with the
// camera's simple-class device beside unrelated devices, and a stand-in for
// udevadm that records each command line.

#include "file_tree.h"

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace orlo_test {

// The kit ignores its environment overrides with root privileges, and a test must never
// reach the real rules folder or udevadm: a test run as root calls the kit with the
// effective ids of an ordinary user while this lives, its folder handed to that user.
class UnprivilegedScope {
public:
    static constexpr uid_t kId = 65534;
    explicit UnprivilegedScope(const QString& folder) {
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        bool given = ::chown(QFile::encodeName(folder).constData(), kId, kId) == 0;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (given && it.hasNext()) given = ::lchown(QFile::encodeName(it.next()).constData(), kId, kId) == 0;
        dropped_ = given && ::setegid(kId) == 0 && ::seteuid(kId) == 0;
        ok_ = dropped_;
    }
    ~UnprivilegedScope() {
        if (!dropped_) return;
        if (::seteuid(0) != 0 || ::setegid(0) != 0) ::abort();
    }
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;
    // False when a root run could not drop: the test must not go on.
    bool ok() const { return ok_; }

private:
    bool dropped_ = false;
    bool ok_ = false;
};

// <root>/bus/usb/devices with a root hub (usb1), the camera in simple-class
// mode (1-2, no driver bound) and a keyboard with two interfaces bound to
// usbhid (1-3).
inline void WriteUsbSysfs(const QString& root) {
    const QString bus = root + "/bus/usb/devices";
    WriteFiles(bus, {
        {"usb1/idVendor", "1d6b\n"}, {"usb1/idProduct", "0002\n"}, {"usb1/bcdDevice", "0601\n"},
        {"usb1/bDeviceClass", "09\n"}, {"usb1/product", "xHCI Host Controller\n"},
        {"usb1/usb1:1.0/bInterfaceNumber", "00\n"}, {"usb1/usb1:1.0/bInterfaceClass", "09\n"},
        {"usb1/usb1:1.0/bInterfaceSubClass", "00\n"}, {"usb1/usb1:1.0/bInterfaceProtocol", "00\n"},
        {"1-2/idVendor", "4255\n"}, {"1-2/idProduct", "1234\n"}, {"1-2/bcdDevice", "0100\n"},
        {"1-2/bDeviceClass", "ff\n"}, {"1-2/product", "Amba SIMPLE Class\n"},
        {"1-2/1-2:1.0/bInterfaceNumber", "00\n"}, {"1-2/1-2:1.0/bInterfaceClass", "ff\n"},
        {"1-2/1-2:1.0/bInterfaceSubClass", "ff\n"}, {"1-2/1-2:1.0/bInterfaceProtocol", "00\n"},
        {"1-3/idVendor", "046d\n"}, {"1-3/idProduct", "c31c\n"}, {"1-3/bcdDevice", "6400\n"},
        {"1-3/bDeviceClass", "00\n"}, {"1-3/product", "  USB Keyboard  \n"},
        {"1-3/1-3:1.0/bInterfaceNumber", "00\n"}, {"1-3/1-3:1.0/bInterfaceClass", "03\n"},
        {"1-3/1-3:1.0/bInterfaceSubClass", "01\n"}, {"1-3/1-3:1.0/bInterfaceProtocol", "01\n"},
        {"1-3/1-3:1.1/bInterfaceNumber", "01\n"}, {"1-3/1-3:1.1/bInterfaceClass", "03\n"},
        {"1-3/1-3:1.1/bInterfaceSubClass", "00\n"}, {"1-3/1-3:1.1/bInterfaceProtocol", "00\n"},
    });
    QFile::link("../../../../drivers/hub", bus + "/usb1/usb1:1.0/driver");
    QFile::link("../../../../drivers/usbhid", bus + "/1-3/1-3:1.0/driver");
    QFile::link("../../../../drivers/usbhid", bus + "/1-3/1-3:1.1/driver");
}

// An executable script in dir that appends its arguments, one a line, then
// "---" to <dir>/<name>.log and exits with exit_code. Returns its path.
inline QString WriteRecordingStub(const QString& dir, const QString& name, int exit_code = 0) {
    const QString path = dir + "/" + name;
    QFile script(path);
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" --- >> \"" + (path + ".log").toUtf8() + "\"\nexit " +
                     QByteArray::number(exit_code) + "\n");
    }
    script.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The command lines a recording stub has seen, in order.
inline QList<QStringList> RecordedRuns(const QString& stub_path) {
    QList<QStringList> runs;
    QStringList current;
    const QString text = QString::fromUtf8(ReadFile(stub_path + ".log"));
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        if (line == "---") {
            runs.append(current);
            current.clear();
        } else {
            current.append(line);
        }
    }
    return runs;
}

// What a stub sees for one installation of the device vid:pid (lower-case hex).
inline QList<QStringList> ExpectedUdevadmRuns(const QString& vid, const QString& pid) {
    return {{"control", "--reload-rules"},
            {"trigger", "--action=add", "--subsystem-match=usb", "--attr-match=idVendor=" + vid,
             "--attr-match=idProduct=" + pid}};
}

}  // namespace orlo_test

#include <libwdi_kit/wdi.h>

#include "../../../deps/libwdi-kit/src/kit_environment.h"
#include "driver_kit_fixture.h"
#include "file_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

// The rules file takes its name from this: Prepare writes Amba_SIMPLE_Class.rules and Install adds
// the prefix "70-" in the rules folder.
constexpr char kInf[] = "Amba_SIMPLE_Class.inf";

// The braces zero all other fields, so a test sets only what it is about. The ids appear in the
// rules and in the udevadm calls as four lower-case hex digits, here 4255 and 1234.
wdi_device_info SimpleClassDevice() {
    wdi_device_info device{};
    device.vid = 0x4255;
    device.pid = 0x1234;
    device.desc = "Amba SIMPLE Class";
    return device;
}

wdi_options_prepare_driver LibusbK() {
    wdi_options_prepare_driver options{};
    options.driver_type = WDI_LIBUSBK;
    return options;
}

class LibwdiKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Has to come before the kit is called, because with root privileges it ignores the
        // variables set below and would work on the system's own folders.
        unprivileged_ = std::make_unique<orlo_test::UnprivilegedScope>(dir_.path());
        ASSERT_TRUE(unprivileged_->ok()) << "cannot drop root privileges for the kit";
        QDir().mkpath(Path("rules"));
        udevadm_ = orlo_test::WriteRecordingStub(dir_.path(), "udevadm");
        qputenv("ORLO_UDEV_RULES_DIR", Path("rules").toUtf8());
        qputenv("ORLO_UDEVADM", udevadm_.toUtf8());
        // The folder is not created here. Tests that list devices fill it themselves, and the
        // others see a system without USB.
        qputenv("ORLO_SYSFS_ROOT", Path("sys").toUtf8());
        wdi_set_log_level(WDI_LOG_LEVEL_NONE);
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    std::string Dest() const { return Path("usb_driver").toStdString(); }
    // Hidden files are listed too, so a temporary copy left behind would be noticed.
    QStringList Installed() const { return QDir(Path("rules")).entryList(QDir::Files | QDir::Hidden); }

    // Takes its structures by value and hands the kit pointers to these copies, so one test can
    // use the same device for several calls.
    int Prepare(wdi_device_info device, wdi_options_prepare_driver options, const char* inf = kInf) {
        return wdi_prepare_driver(&device, Dest().c_str(), inf, &options);
    }
    int Install(wdi_device_info device, wdi_options_install_driver options = {}) {
        return wdi_install_driver(&device, Dest().c_str(), kInf, &options);
    }

    // Ends the unprivileged scope while the temporary folder it was given still exists.
    void TearDown() override { unprivileged_.reset(); }

    QTemporaryDir dir_;
    std::unique_ptr<orlo_test::UnprivilegedScope> unprivileged_;
    QString udevadm_;
};

TEST_F(LibwdiKitTest, PrepareWritesTheGoldenRulesFile) {
    ASSERT_EQ(Prepare(SimpleClassDevice(), LibusbK()), WDI_SUCCESS);
    EXPECT_EQ(orlo_test::ReadFile(Path("usb_driver/Amba_SIMPLE_Class.rules")),
              orlo_test::ReadFile(ORLO_GOLDEN_DIR "/Amba_SIMPLE_Class.rules"));
    // Nothing but the rules file may remain in the destination, and the two checks below show that
    // preparing neither installs a rule nor runs udevadm.
    EXPECT_EQ(QDir(Path("usb_driver")).entryList(QDir::Files | QDir::Hidden), QStringList{"Amba_SIMPLE_Class.rules"});
    EXPECT_TRUE(Installed().isEmpty());
    EXPECT_TRUE(orlo_test::RecordedRuns(udevadm_).isEmpty());
}

TEST_F(LibwdiKitTest, PrepareNamesTheManufacturerAndKeepsOtherInfNames) {
    wdi_options_prepare_driver options = LibusbK();
    options.driver_type = WDI_WINUSB;
    options.vendor_name = "Zentavix";
    wdi_device_info device = SimpleClassDevice();
    device.vid = 0x1d6b;
    device.pid = 0x0002;
    // The extension is recognised in capitals as well, and the space in the name stays, which
    // gives "my device.rules". The product id 0x0002 is written with its leading zeros.
    ASSERT_EQ(Prepare(device, options, "my device.INF"), WDI_SUCCESS);
    EXPECT_EQ(orlo_test::ReadFile(Path("usb_driver/my device.rules")),
              QByteArray("# Amba SIMPLE Class (1d6b:0002)\n"
                         "# Manufacturer: Zentavix\n"
                         "# User access through usbfs, in place of the WinUSB driver.\n"
                         "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"1d6b\", "
                         "ATTR{idProduct}==\"0002\", MODE=\"0660\", TAG+=\"uaccess\"\n"));
}

TEST_F(LibwdiKitTest, InstallCopiesTheRuleAndReloadsUdevForTheDevice) {
    ASSERT_EQ(Prepare(SimpleClassDevice(), LibusbK()), WDI_SUCCESS);
    ASSERT_EQ(Install(SimpleClassDevice()), WDI_SUCCESS);

    EXPECT_EQ(Installed(), QStringList{"70-Amba_SIMPLE_Class.rules"});
    EXPECT_EQ(orlo_test::ReadFile(Path("rules/70-Amba_SIMPLE_Class.rules")),
              orlo_test::ReadFile(ORLO_GOLDEN_DIR "/Amba_SIMPLE_Class.rules"));
    // The mask keeps the read, write and execute bits of all four groups. Qt reports the owner's
    // rights a second time as those of the current user when they are the same, so the expected
    // set is mode 0644: read and write for the owner, read for the rest.
    EXPECT_EQ(QFileInfo(Path("rules/70-Amba_SIMPLE_Class.rules")).permissions() & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                  QFile::ReadOther);
    EXPECT_EQ(orlo_test::RecordedRuns(udevadm_), orlo_test::ExpectedUdevadmRuns("4255", "1234"));
}

TEST_F(LibwdiKitTest, PendingInstallTimeoutWaitsForUdevInWholeSeconds) {
    ASSERT_EQ(Prepare(SimpleClassDevice(), LibusbK()), WDI_SUCCESS);
    wdi_options_install_driver options{};
    // Given in milliseconds, while udevadm takes seconds. 1500 is rounded up to 2, so the wait is
    // never shorter than asked for. It adds a third run after the two that an install makes
    // anyway.
    options.pending_install_timeout = 1500;
    ASSERT_EQ(Install(SimpleClassDevice(), options), WDI_SUCCESS);
    const QList<QStringList> runs = orlo_test::RecordedRuns(udevadm_);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[2], (QStringList{"settle", "--timeout=2"}));
}

TEST_F(LibwdiKitTest, FailingOrMissingUdevadmIsReportedAfterTheRuleIsInPlace) {
    ASSERT_EQ(Prepare(SimpleClassDevice(), LibusbK()), WDI_SUCCESS);
    // This stub records its call and ends with exit code 1. The first command fails, so the second
    // is not run and the caller gets an I/O error.
    qputenv("ORLO_UDEVADM", orlo_test::WriteRecordingStub(dir_.path(), "failing", 1).toUtf8());
    EXPECT_EQ(Install(SimpleClassDevice()), WDI_ERROR_IO);
    EXPECT_EQ(orlo_test::RecordedRuns(Path("failing")).size(), 1);  // no trigger after a failed reload

    qputenv("ORLO_UDEVADM", Path("no-such-udevadm").toUtf8());
    EXPECT_EQ(Install(SimpleClassDevice()), WDI_ERROR_NOT_FOUND);
    // Neither failure takes the copied rule back: the copy happens before udevadm is started.
    EXPECT_EQ(Installed(), QStringList{"70-Amba_SIMPLE_Class.rules"});
}

// CI runs as root, so "unwritable" is a folder below a regular file.
TEST_F(LibwdiKitTest, UnwritableDestinationGivesTheAccessErrorAndInstallsNothing) {
    orlo_test::WriteFiles(dir_.path(), {{"plain-file", "x"}});
    wdi_device_info device = SimpleClassDevice();
    wdi_options_prepare_driver options = LibusbK();
    const std::string under_file = Path("plain-file/usb_driver").toStdString();
    EXPECT_EQ(wdi_prepare_driver(&device, under_file.c_str(), kInf, &options), WDI_ERROR_ACCESS);

    ASSERT_EQ(Prepare(device, options), WDI_SUCCESS);
    // Preparing succeeded in the normal folder, so this error comes from the copy into the rules
    // folder alone. udevadm must not run when there is no new rule.
    qputenv("ORLO_UDEV_RULES_DIR", Path("plain-file/rules.d").toUtf8());
    EXPECT_EQ(Install(device), WDI_ERROR_ACCESS);
    EXPECT_TRUE(orlo_test::RecordedRuns(udevadm_).isEmpty());
    EXPECT_EQ(orlo_test::ReadFile(Path("plain-file")), QByteArray("x"));
}

TEST_F(LibwdiKitTest, InstallOnlyCopiesTheRuleThatPrepareWrote) {
    // Nothing has been prepared yet, so there is no file to copy.
    EXPECT_EQ(Install(SimpleClassDevice()), WDI_ERROR_NOT_FOUND);

    ASSERT_EQ(Prepare(SimpleClassDevice(), LibusbK()), WDI_SUCCESS);
    const QString prepared = Path("usb_driver/Amba_SIMPLE_Class.rules");
    const QByteArray original = orlo_test::ReadFile(prepared);
    // Each variant contains the right rule or nearly so, and differs by an added line, a
    // repetition, a joined comment or one missing byte. Install has to refuse them all, so looking
    // for the expected rule somewhere in the text would not be enough.
    const QByteArray tampered[] = {
        original + "RUN+=\"/bin/sh -c id\"\n",
        original + original,                          // the rule twice
        "# comment \\\n" + original,                  // a continuation joining the next line
        original.left(original.size() - 1),           // no final line end
    };
    for (const QByteArray& text : tampered) {
        orlo_test::WriteFiles(Path("usb_driver"), {{"Amba_SIMPLE_Class.rules", text}});
        EXPECT_EQ(Install(SimpleClassDevice()), WDI_ERROR_INF_SYNTAX) << text.toStdString();
    }
    // The untouched file is back, but the device now has another product id. The file is thus
    // compared with the device being installed and not just checked for its form.
    orlo_test::WriteFiles(Path("usb_driver"), {{"Amba_SIMPLE_Class.rules", original}});
    wdi_device_info other = SimpleClassDevice();
    other.pid = 0x1235;
    EXPECT_EQ(Install(other), WDI_ERROR_INF_SYNTAX);

    EXPECT_TRUE(Installed().isEmpty());
    EXPECT_TRUE(orlo_test::RecordedRuns(udevadm_).isEmpty());
}

TEST_F(LibwdiKitTest, RequestsWithoutALinuxMeaningAreNotSupported) {
    struct Case {
        const char* name;
        int driver_type;
        bool wcid;
        bool external_inf;
    };
    const Case cases[] = {{"usbser", WDI_CDC, false, false},
                          {"custom", WDI_USER, false, false},
                          {"wcid", WDI_LIBUSBK, true, false},
                          {"external inf", WDI_LIBUSBK, false, true}};
    // One option at a time departs from a request that works, so each refusal has a single cause.
    for (const Case& c : cases) {
        wdi_options_prepare_driver options = LibusbK();
        options.driver_type = c.driver_type;
        options.use_wcid_driver = c.wcid;
        options.external_inf = c.external_inf;
        EXPECT_EQ(Prepare(SimpleClassDevice(), options), WDI_ERROR_NOT_SUPPORTED) << c.name;
    }
    wdi_options_prepare_driver unknown = LibusbK();
    // The number of driver types, and so the first value past the last real one. It is an invalid
    // parameter, not an unsupported request.
    unknown.driver_type = WDI_NB_DRIVERS;
    EXPECT_EQ(Prepare(SimpleClassDevice(), unknown), WDI_ERROR_INVALID_PARAM);
    // All these requests were turned down before the destination folder was created.
    EXPECT_FALSE(QFileInfo::exists(Path("usb_driver")));

    // A valid rule is prepared first, so that the refusal below is due to the filter option and
    // not to a missing file.
    ASSERT_EQ(Prepare(SimpleClassDevice(), LibusbK()), WDI_SUCCESS);
    wdi_options_install_driver filter{};
    filter.install_filter_driver = true;
    EXPECT_EQ(Install(SimpleClassDevice(), filter), WDI_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(wdi_install_trusted_certificate("orlo.cer", nullptr), WDI_ERROR_NOT_SUPPORTED);
    EXPECT_TRUE(Installed().isEmpty());
}

TEST_F(LibwdiKitTest, TextsThatWouldReachTheRulesFileAreChecked) {
    struct Case {
        const char* desc;
        const char* vendor;
        const char* inf;
    };
    // The description and vendor go into comment lines, where a line break would begin a rule of
    // its own and a final backslash would join the next line. The inf name becomes a file name, so
    // it may not contain a path or a control character. An empty description is refused too.
    const Case cases[] = {
        {"x\"\nRUN+=\"/bin/sh", nullptr, kInf},
        {"tab\there", nullptr, kInf},
        {"back\\slash", nullptr, kInf},
        {"", nullptr, kInf},
        {"Amba SIMPLE Class", "Zen\"tavix", kInf},
        {"Amba SIMPLE Class", nullptr, "../escape.inf"},
        {"Amba SIMPLE Class", nullptr, ".."},
        {"Amba SIMPLE Class", nullptr, "line\nbreak.inf"},
    };
    for (const Case& c : cases) {
        wdi_device_info device = SimpleClassDevice();
        device.desc = c.desc;
        wdi_options_prepare_driver options = LibusbK();
        options.vendor_name = c.vendor;
        EXPECT_EQ(Prepare(device, options, c.inf), WDI_ERROR_INVALID_PARAM) << c.desc << " / " << c.inf;
    }
    EXPECT_FALSE(QFileInfo::exists(Path("usb_driver")));
    // Where "../escape.inf" would have ended up: one level above the destination folder.
    EXPECT_FALSE(QFileInfo::exists(Path("escape.rules")));
}

TEST_F(LibwdiKitTest, ResultTexts) {
    EXPECT_STREQ(wdi_strerror(WDI_SUCCESS), "Success");
    EXPECT_STREQ(wdi_strerror(WDI_ERROR_ACCESS), "Access denied");
    EXPECT_STREQ(wdi_strerror(WDI_ERROR_NOT_SUPPORTED), "Operation not supported or not implemented");
    EXPECT_STREQ(wdi_strerror(WDI_ERROR_UNSIGNED), "System policy has been modified to reject unsigned drivers");
    EXPECT_STREQ(wdi_strerror(WDI_ERROR_OTHER), "Other error");
    // Codes without a text of their own are printed with their number, whether negative or
    // positive.
    EXPECT_STREQ(wdi_strerror(-20), "Unknown Error: -20");
    EXPECT_STREQ(wdi_strerror(7), "Unknown Error: 7");
}

// A copy of one list entry that owns its strings, so it stays valid after the kit's list is
// destroyed and can be compared as a whole.
struct Listed {
    std::string hardware_id, device_id, compatible_id, desc, driver;
    int vid, pid, mi;
    bool composite;
    bool operator==(const Listed& o) const {
        return hardware_id == o.hardware_id && device_id == o.device_id && compatible_id == o.compatible_id &&
               desc == o.desc && driver == o.driver && vid == o.vid && pid == o.pid && mi == o.mi &&
               composite == o.composite;
    }
};

// GoogleTest finds this by its name and prints it when a comparison fails, instead of the raw
// bytes.
void PrintTo(const Listed& l, std::ostream* os) { *os << l.hardware_id << " " << l.desc << " " << l.driver; }

std::vector<Listed> ListDevices(bool all, bool hubs, bool trim, int* result) {
    wdi_device_info* list = nullptr;
    wdi_options_create_list options{all, hubs, trim};
    *result = wdi_create_list(&list, &options);
    std::vector<Listed> listed;
    for (const wdi_device_info* d = list; d != nullptr; d = d->next) {
        // A device without a driver has a null pointer here, which becomes an empty text, since a
        // std::string cannot be built from null.
        listed.push_back({d->hardware_id, d->device_id, d->compatible_id, d->desc, d->driver ? d->driver : "",
                          d->vid, d->pid, d->mi, d->is_composite});
    }
    wdi_destroy_list(list);
    return listed;
}

TEST_F(LibwdiKitTest, CreateListReadsUsbDevicesFromSysfs) {
    orlo_test::WriteUsbSysfs(Path("sys"));
    const Listed camera{"USB\\VID_4255&PID_1234&REV_0100", "USB\\VID_4255&PID_1234\\1-2",
                        "USB\\Class_FF&SubClass_FF&Prot_00", "Amba SIMPLE Class", "", 0x4255, 0x1234, 0, false};
    // The keyboard is a composite device, so each of its interfaces is an entry of its own. The
    // interface number shows up in the ids, the description and the mi field.
    const Listed keyboard0{"USB\\VID_046D&PID_C31C&REV_6400&MI_00", "USB\\VID_046D&PID_C31C&MI_00\\1-3:1.0",
                           "USB\\Class_03&SubClass_01&Prot_01", "USB Keyboard (Interface 0)", "usbhid",
                           0x046d, 0xc31c, 0, true};
    const Listed keyboard1{"USB\\VID_046D&PID_C31C&REV_6400&MI_01", "USB\\VID_046D&PID_C31C&MI_01\\1-3:1.1",
                           "USB\\Class_03&SubClass_00&Prot_00", "USB Keyboard (Interface 1)", "usbhid",
                           0x046d, 0xc31c, 1, true};
    const Listed hub{"USB\\VID_1D6B&PID_0002&REV_0601", "USB\\VID_1D6B&PID_0002\\usb1",
                     "USB\\Class_09&SubClass_00&Prot_00", "xHCI Host Controller", "hub", 0x1d6b, 2, 0, false};
    int result = 0;
    EXPECT_EQ(ListDevices(true, true, true, &result), (std::vector<Listed>{camera, keyboard0, keyboard1, hub}));
    EXPECT_EQ(result, WDI_SUCCESS);
    EXPECT_EQ(ListDevices(true, false, true, &result), (std::vector<Listed>{camera, keyboard0, keyboard1}));
    // Without the "all" option only devices that have no driver are listed. The hub is missing
    // although hubs are asked for, because it has the driver "hub", and the keyboard interfaces
    // have usbhid.
    EXPECT_EQ(ListDevices(false, true, true, &result), (std::vector<Listed>{camera}));

    std::vector<Listed> untrimmed = ListDevices(true, false, false, &result);
    ASSERT_EQ(untrimmed.size(), 3u);
    // Untrimmed, the spaces from the device's own text remain at the start and the end, and the
    // interface is added after them.
    EXPECT_EQ(untrimmed[1].desc, "  USB Keyboard   (Interface 0)");
}

TEST_F(LibwdiKitTest, CreateListWithoutDevices) {
    // An invalid address that is never followed. It shows that the kit sets the result to null
    // itself when it finds nothing.
    wdi_device_info* list = reinterpret_cast<wdi_device_info*>(1);
    EXPECT_EQ(wdi_create_list(&list, nullptr), WDI_ERROR_NO_DEVICE);  // no sysfs at all
    EXPECT_EQ(list, nullptr);
    QDir().mkpath(Path("sys/bus/usb/devices"));
    EXPECT_EQ(wdi_create_list(&list, nullptr), WDI_ERROR_NO_DEVICE);
    EXPECT_EQ(wdi_create_list(nullptr, nullptr), WDI_ERROR_INVALID_PARAM);
}

// Whoever can pass environment to the installers run as root (sudo -E, an env_keep rule)
// must not choose the program run as root, the rules folder or the device tree.
TEST(KitEnvironment, OverridesCountOnlyWithoutRootPrivileges) {
    // A plain test without the fixture, so it starts with whatever privileges the process has and
    // can compare both sides.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    orlo_test::WriteUsbSysfs(dir.filePath("sys"));
    qputenv("ORLO_UDEV_RULES_DIR", dir.filePath("rules").toUtf8());
    qputenv("ORLO_UDEVADM", dir.filePath("udevadm").toUtf8());
    qputenv("ORLO_SYSFS_ROOT", dir.filePath("sys").toUtf8());
    // Tells which device tree the kit reads: the camera exists only in the fixture's tree. It has
    // no driver, so it appears with the default options as well. The list is null when the call
    // fails, and destroying it is then harmless.
    const auto fixture_camera_listed = [] {
        wdi_device_info* list = nullptr;
        bool listed = false;
        if (wdi_create_list(&list, nullptr) == WDI_SUCCESS) {
            for (const wdi_device_info* d = list; d != nullptr; d = d->next)
                listed = listed || (d->device_id != nullptr && std::string(d->device_id) == "USB\\VID_4255&PID_1234\\1-2");
        }
        wdi_destroy_list(list);
        return listed;
    };

    // This half can only be checked when the tests run as root. For other users it is left out and
    // the test goes on with the half below.
    if (::geteuid() == 0) {
        const wdi_kit::KitEnvironment as_root = wdi_kit::CurrentEnvironment();
        EXPECT_EQ(as_root.udev_rules_dir, "/etc/udev/rules.d");
        EXPECT_EQ(as_root.udevadm, "/bin/udevadm");
        EXPECT_EQ(as_root.sysfs_root, "/sys");
        EXPECT_FALSE(fixture_camera_listed());
    }
    {
        // The variables are the same as above. Only the privileges have changed, so the different
        // result comes from them, and they return at the end of this block.
        orlo_test::UnprivilegedScope unprivileged(dir.path());
        ASSERT_TRUE(unprivileged.ok());
        const wdi_kit::KitEnvironment as_user = wdi_kit::CurrentEnvironment();
        EXPECT_EQ(as_user.udev_rules_dir, dir.filePath("rules").toStdString());
        EXPECT_EQ(as_user.udevadm, dir.filePath("udevadm").toStdString());
        EXPECT_EQ(as_user.sysfs_root, dir.filePath("sys").toStdString());
        EXPECT_TRUE(fixture_camera_listed());
    }
    // The environment belongs to the whole process, so the variables are removed for the tests
    // that follow.
    for (const char* name : {"ORLO_UDEV_RULES_DIR", "ORLO_UDEVADM", "ORLO_SYSFS_ROOT"}) qunsetenv(name);
}

}  // namespace

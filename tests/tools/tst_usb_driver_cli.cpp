// The command-line installer against a fixture sysfs tree (the camera in
// simple-class mode, a two-interface keyboard, a root hub), a temporary rules
// folder and a udevadm stand-in.
#include "driver_kit_fixture.h"
#include "driver_tool_run.h"
#include "file_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Compared byte for byte with standard output, for help (exit code 0) as well as for rejected
// options (exit code 2), so any change to the tool's usage text has to be repeated here.
const QByteArray kUsage =
    "\n"
    "-n, --name <name>          set the device name\n"
    "-f, --inf <name>           set the inf name\n"
    "-m, --manufacturer <name>  set the manufacturer name\n"
    "-v, --vid <id>             set the vendor ID (VID, use 0x prefix for hex)\n"
    "-p, --pid <id>             set the product ID (PID, use 0x prefix for hex)\n"
    "-i, --iid <id>             set the interface ID (MI)\n"
    "-t, --type <driver_type>   set the driver to install\n"
    "                           (0=WinUSB, 1=libusb-win32, 2=libusbK, 3=usbser, 4=custom)\n"
    "-w, --wcid                 use a WCID driver instead of a device-specific\n"
    "                           one (WinUSB, libusb-win32 or libusbK only)\n"
    "    --filter               use the libusb-win32 filter driver (requires -t1)\n"
    "-d, --dest <dir>           set the extraction directory\n"
    "-x, --extract              extract files only (don't install)\n"
    "-c, --cert <certname>      install certificate <certname> from the\n"
    "                           embedded user files as a trusted publisher\n"
    "    --stealth-cert         installs certificate above without prompting\n"
    "-s, --silent               silent mode\n"
    "-b, --progressbar=[HWND]   display a progress bar during install\n"
    "                           an optional HWND can be specified\n"
    "-o, --timeout              set a timeout (in ms) to wait for any pending installations\n"
    "-l, --log                  set log level (0=debug, 4=none)\n"
    "-h, --help                 display usage\n"
    "\n";

// Output for the camera in the fixture tree. The last line carries the hardware ID because a
// listed device matched; without a match it is a bare "Success".
const QByteArray kCameraInstalled =
    "Extracting driver files...\n"
    "  Success\n"
    "Installing driver(s)...\n"
    "  USB\\VID_4255&PID_1234&REV_0100: Success\n";

// An exit status keeps only the low eight bits, so a result of -12 reaches the parent process as
// 244.
constexpr int kNotSupportedExit = 256 - 12;

// The closing line of a rules file. Tests compare it with endsWith because header comments with
// the name and manufacturer stand before it. The ids must be given as four lower-case hex digits
// without a prefix.
QByteArray Rule(const char* vid, const char* pid) {
    return QByteArray("SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"") + vid +
           "\", ATTR{idProduct}==\"" + pid + "\", MODE=\"0660\", TAG+=\"uaccess\"\n";
}

// Runs the tool in work with its rules folder and udevadm redirected into a temporary tree. The
// stub's record grows over all runs within one test, so later counts include the earlier runs.
class UsbDriverCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"work", "rules", "empty-sys"}) QDir().mkpath(Path(folder));
        orlo_test::WriteUsbSysfs(Path("sys"));
        udevadm_ = orlo_test::WriteRecordingStub(dir_.path(), "udevadm");
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    // The sysfs argument is a folder name inside the temporary tree; "empty-sys" exists but lists
    // no devices.
    orlo_test::ToolRun Run(const QStringList& args, const char* sysfs = "sys") const {
        return orlo_test::RunDriverTool(ORLO_USB_DRIVER_CLI, args, Path("work"), Path("rules"), udevadm_,
                                        Path(sysfs));
    }
    // The stem comes from the inf name, not from the device name. An empty result is taken as "no
    // rule installed" in the driver type test.
    QByteArray Installed(const char* stem = "Amba_SIMPLE_Class") const {
        return orlo_test::ReadFile(Path("rules/70-") + stem + ".rules");
    }
    int Udevadm() const { return orlo_test::RecordedRuns(udevadm_).size(); }
    // Looks only at the work and rules folders and the udevadm record. Files written elsewhere in
    // the temporary tree go unnoticed and need a check of their own.
    bool NothingWritten() const {
        return QDir(Path("work")).isEmpty() && QDir(Path("rules")).isEmpty() && Udevadm() == 0;
    }

    QTemporaryDir dir_;
    QString udevadm_;
};

TEST_F(UsbDriverCliTest, HelpPrintsTheUsage) {
    // The last spelling is an unfinished long option, accepted because only one option starts that
    // way.
    for (const char* help : {"--help", "-h", "--he"}) {
        const orlo_test::ToolRun run = Run({help});
        EXPECT_EQ(run.exit_code, 0) << help;
        EXPECT_EQ(run.out, kUsage) << help;
    }
    EXPECT_TRUE(NothingWritten());
}

TEST_F(UsbDriverCliTest, InstallsOneRuleForTheListedCamera) {
    const orlo_test::ToolRun run = Run({});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, kCameraInstalled);
    // Hidden files are listed too, so a temporary dot file left behind by the installation would
    // fail the comparison.
    EXPECT_EQ(QDir(Path("rules")).entryList(QDir::Files | QDir::Hidden), QStringList{"70-Amba_SIMPLE_Class.rules"});
    EXPECT_EQ(Installed(), orlo_test::ReadFile(ORLO_GOLDEN_DIR "/Amba_SIMPLE_Class.rules"));
    EXPECT_EQ(orlo_test::ReadFile(Path("work/usb_driver/Amba_SIMPLE_Class.rules")), Installed());
    EXPECT_EQ(orlo_test::RecordedRuns(udevadm_), orlo_test::ExpectedUdevadmRuns("4255", "1234"));
}

TEST_F(UsbDriverCliTest, WithoutAMatchingDeviceInstallsOnceForTheRecord) {
    const orlo_test::ToolRun run = Run({}, "empty-sys");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, QByteArray("Extracting driver files...\n  Success\nInstalling driver(s)...\n  Success\n"));
    EXPECT_TRUE(Installed().endsWith(Rule("4255", "1234")));

    // A composite interface matches on vid, pid and interface number alike.
    const orlo_test::ToolRun keyboard = Run({"-v", "0x046d", "-p", "0xc31c", "-i", "1", "-n", "Keyboard"});
    EXPECT_EQ(keyboard.exit_code, 0);
    EXPECT_TRUE(keyboard.out.endsWith("  USB\\VID_046D&PID_C31C&REV_6400&MI_01: Success\n")) << keyboard.out.toStdString();
    // The -n option alters the name but not the file, so this rule has replaced the one from the
    // first run. It holds vid and pid only: the interface number helps to select the device and
    // does not appear in the rule line.
    EXPECT_TRUE(Installed().endsWith(Rule("046d", "c31c")));
}

TEST_F(UsbDriverCliTest, NumericOptions) {
    struct Case {
        QStringList args;
        const char* rule_pid;  // null: refused with exit code 2
    };
    // Numbers follow the C prefixes: 0x is hex, a leading 0 is octal, anything else decimal. So
    // 011064 is 4096 + 512 + 48 + 4 = 4660, which is 0x1234. The ids stop at 0xffff, hence 65536
    // is refused. "08" fails because 8 is no octal digit, and signs, blanks, trailing letters and
    // empty text are refused as well.
    const Case cases[] = {
        {{"-p", "0x1234"}, "1234"},
        {{"-p", "4660"}, "1234"},
        {{"-p", "011064"}, "1234"},
        {{"--pid=0X1234"}, "1234"},
        {{"--pi", "4660"}, "1234"},
        {{"-p", "0xffff"}, "ffff"},
        {{"-p", "0"}, "0000"},
        {{"-p", "abc"}, nullptr},
        {{"-p", "0x1234z"}, nullptr},
        {{"-p", "12 "}, nullptr},
        {{"-p", " 12"}, nullptr},
        {{"-p", "0x10000"}, nullptr},
        {{"-p", "65536"}, nullptr},
        {{"-p", "-1"}, nullptr},
        {{"-p", "+1"}, nullptr},
        {{"-p", "08"}, nullptr},
        {{"-p", "0x"}, nullptr},
        {{"-p", ""}, nullptr},
        {{"-p", "99999999999999999999999"}, nullptr},
        {{"-v", "0x10000"}, nullptr},
        {{"-i", "256"}, nullptr},
        {{"-t", "5"}, nullptr},
        {{"-l", "5"}, nullptr},
        {{"-o", "1s"}, nullptr},
        {{"--progressbar=window"}, nullptr},
    };
    for (const Case& c : cases) {
        // A rule extracted by the previous case would spoil the emptiness check or pass for this
        // case's result. The folder itself is deleted too, so it has to be created again before
        // the tool can run in it.
        QDir(Path("work")).removeRecursively();
        QDir().mkpath(Path("work"));
        const orlo_test::ToolRun run = Run(c.args);
        const std::string name = c.args.join(' ').toStdString();
        if (c.rule_pid == nullptr) {
            // A bad value is refused before anything is extracted, and standard output stays
            // empty; the usage text is kept for malformed options.
            EXPECT_EQ(run.exit_code, 2) << name;
            EXPECT_TRUE(run.err.contains("usb-driver-cli: invalid ")) << name;
            EXPECT_TRUE(run.out.isEmpty()) << name;
            EXPECT_TRUE(QDir(Path("work")).isEmpty()) << name;
        } else {
            // A pid that no listed device has, such as 0xffff, still succeeds: the rule is made
            // from the options, not from the device.
            EXPECT_EQ(run.exit_code, 0) << name;
            EXPECT_TRUE(orlo_test::ReadFile(Path("work/usb_driver/Amba_SIMPLE_Class.rules"))
                            .endsWith(Rule("4255", c.rule_pid)))
                << name;
        }
    }
    // The camera matched only where the pid was its own.
    EXPECT_TRUE(Run({"-p", "011064"}).out.contains("  USB\\VID_4255&PID_1234&REV_0100: Success\n"));
}

TEST_F(UsbDriverCliTest, SilentAndLogLevelTakeEffectInCommandLineOrder) {
    // Silent then debug: the kit logs at level 0, yet silent mode prints nothing.
    const orlo_test::ToolRun debug_last = Run({"-s", "-l0"});
    EXPECT_EQ(debug_last.exit_code, 0);
    EXPECT_TRUE(debug_last.out.isEmpty());
    EXPECT_TRUE(debug_last.err.isEmpty()) << debug_last.err.toStdString();
    // Without silent mode the same level shows the kit's debug lines.
    const orlo_test::ToolRun debug_only = Run({"-l0"});
    EXPECT_TRUE(debug_only.err.contains("usb driver kit [debug]: ")) << debug_only.err.toStdString();

    // The opposite order, in the long spellings, must be just as quiet.
    const orlo_test::ToolRun silent_last = Run({"--log=0", "--silent"});
    EXPECT_EQ(silent_last.exit_code, 0);
    EXPECT_TRUE(silent_last.out.isEmpty());
    EXPECT_TRUE(silent_last.err.isEmpty()) << silent_last.err.toStdString();
    // Silent mode hides the output but not the work: two udevadm runs for each of the three
    // installations.
    EXPECT_EQ(Udevadm(), 6);  // all three installed
}

// The wait for pending installations is rounded up to whole seconds without wrapping
// near the top of its range; a value beyond that range is refused.
TEST_F(UsbDriverCliTest, LargestTimeoutWaitsTheWholeTime) {
    // 4294967000 ms is exactly 4294967 s. Rounding up by adding 999 in 32 bits would wrap to 703
    // and, divided by 1000, give a wait of 0 seconds.
    const orlo_test::ToolRun largest = Run({"-o", "4294967000"});
    EXPECT_EQ(largest.exit_code, 0) << largest.err.toStdString();
    const QList<QStringList> runs = orlo_test::RecordedRuns(udevadm_);
    ASSERT_EQ(runs.size(), 3);
    // The timeout option adds this settle call as a third run, after the two of a plain
    // installation.
    EXPECT_EQ(runs[2], (QStringList{"settle", "--timeout=4294967"}));

    // This is 2 to the power of 32, one more than an unsigned 32-bit number can hold.
    const orlo_test::ToolRun beyond = Run({"-o", "4294967296"});
    EXPECT_EQ(beyond.exit_code, 2);
    EXPECT_TRUE(beyond.err.contains("usb-driver-cli: invalid timeout")) << beyond.err.toStdString();
    // Still the three runs of the first call, so the refused one started nothing.
    EXPECT_EQ(Udevadm(), 3);
}

TEST_F(UsbDriverCliTest, RejectedOptionsPrintTheUsageAndExitNonzero) {
    struct Case {
        QStringList args;
        const char* complaint;
    };
    // "--s" is ambiguous because both --silent and --stealth-cert begin with it, while "--help=1"
    // gives a value to an option that takes none.
    const Case cases[] = {
        {{"-w"}, "invalid option -- 'w'"},
        {{"--bogus"}, "unrecognized option"},
        {{"--s"}, "is ambiguous"},
        {{"-v"}, "requires an argument"},
        {{"--help=1"}, "doesn't allow an argument"},
    };
    for (const Case& c : cases) {
        const orlo_test::ToolRun run = Run(c.args);
        const std::string name = c.args.join(' ').toStdString();
        EXPECT_EQ(run.exit_code, 2) << name;
        EXPECT_TRUE(run.err.contains(c.complaint)) << name << ": " << run.err.toStdString();
        // The usage goes to standard output and the complaint to standard error, unlike a refused
        // value, which leaves standard output empty.
        EXPECT_EQ(run.out, kUsage) << name;
    }
    EXPECT_TRUE(NothingWritten());
}

TEST_F(UsbDriverCliTest, LongOptionsMayBeAbbreviatedAndMixedWithArguments) {
    // The operand in front neither stops the parsing nor causes an error. Each shortened name fits
    // a single option, and the progress bar is accepted without a value as well as with a hex one.
    const orlo_test::ToolRun run = Run({"stray", "--na=Orlo update mode", "--man", "Zentavix", "--in=orlo.inf",
                                        "--de", "out", "--ex", "--progressbar", "-b", "--progressbar=0x10"});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("Extracting driver files...\n  Success\n"));
    // The relative destination is resolved against the working folder, and orlo.inf supplies the
    // stem of the rules file.
    const QByteArray rules = orlo_test::ReadFile(Path("work/out/orlo.rules"));
    EXPECT_TRUE(rules.startsWith("# Orlo update mode (4255:1234)\n# Manufacturer: Zentavix\n")) << rules.toStdString();
    // "--ex" stands for extract only, so udevadm is not called.
    EXPECT_EQ(Udevadm(), 0);
}

TEST_F(UsbDriverCliTest, ExtractOnlyWritesTheRuleAndInstallsNothing) {
    const orlo_test::ToolRun run = Run({"-x", "-d", Path("dest")});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, QByteArray("Extracting driver files...\n  Success\n"));
    EXPECT_EQ(orlo_test::ReadFile(Path("dest/Amba_SIMPLE_Class.rules")),
              orlo_test::ReadFile(ORLO_GOLDEN_DIR "/Amba_SIMPLE_Class.rules"));
    // The destination lies beside the work folder, not in it, so this check still holds although a
    // rule was extracted.
    EXPECT_TRUE(NothingWritten());
}

TEST_F(UsbDriverCliTest, InjectionAttemptsAreRefusedWithNothingWritten) {
    // The device name and manufacturer end up in header comments of the rules file, where a line
    // break would end the comment and let the rest be read as a rule. A folder part in the inf
    // name would move the file out of the destination.
    const QStringList attempts[] = {
        {"-n", "x\"\nRUN+=\"/bin/sh"},
        {"--name=x\\"},
        {"-n", ""},
        {"-m", "Zen\"tavix"},
        {"-m", "a\nRUN+=\"/bin/sh\""},
        {"-f", "../../evil.inf"},
        {"-f", "sub/evil.inf"},
        {"-f", ".."},
        {"-f", "x\nRUN.inf"},
        {"-d", "out\nRUN"},
        {"-d", ""},
    };
    for (const QStringList& args : attempts) {
        const orlo_test::ToolRun run = Run(args);
        EXPECT_EQ(run.exit_code, 2) << args.join(' ').toStdString();
        // The complaint has to be the very first text on standard error, which is stricter than
        // the contains checks of the other tests.
        EXPECT_TRUE(run.err.startsWith("usb-driver-cli: invalid ")) << run.err.toStdString();
    }
    EXPECT_TRUE(NothingWritten());
    // From work/usb_driver, the default destination, "../../evil.inf" leads to the root of the
    // temporary tree, which NothingWritten does not look at.
    EXPECT_FALSE(QFile::exists(Path("evil.rules")));
}

TEST_F(UsbDriverCliTest, DriverTypesAndOptionsWithoutALinuxMeaning) {
    struct Case {
        QStringList args;
        QByteArray out;
        int exit_code;
        bool installed;
    };
    const QByteArray not_supported = "  Operation not supported or not implemented\n";
    // Types 0 and 1 both install the same rule. Types 3 and 4 and WCID end during extraction,
    // while the filter driver gets as far as the installation step before it is refused. A
    // certificate that cannot be installed is only reported: the driver is still installed and the
    // exit code stays 0.
    const Case cases[] = {
        {{"-t", "0"}, kCameraInstalled, 0, true},
        {{"-t1"}, kCameraInstalled, 0, true},
        {{"-t", "3"}, "Extracting driver files...\n" + not_supported, kNotSupportedExit, false},
        {{"--type=4"}, "Extracting driver files...\n" + not_supported, kNotSupportedExit, false},
        {{"--wcid"}, "Extracting driver files...\n" + not_supported, kNotSupportedExit, false},
        {{"-t1", "--filter"},
         "Extracting driver files...\n  Success\nInstalling driver(s)...\n  USB\\VID_4255&PID_1234&REV_0100: " +
             not_supported.mid(2),
         kNotSupportedExit, false},
        {{"-c", "orlo.cer", "--stealth-cert"},
         "Extracting driver files...\n  Success\nInstalling certificate 'orlo.cer' as a Trusted Publisher...\n" +
             not_supported + "Installing driver(s)...\n  USB\\VID_4255&PID_1234&REV_0100: Success\n",
         0, true},
    };
    for (const Case& c : cases) {
        // Without this, a rule left by an earlier case would count as installed for a case that
        // installs nothing.
        QFile::remove(Path("rules/70-Amba_SIMPLE_Class.rules"));
        const orlo_test::ToolRun run = Run(c.args);
        const std::string name = c.args.join(' ').toStdString();
        EXPECT_EQ(run.exit_code, c.exit_code) << name;
        EXPECT_EQ(run.out, c.out) << name;
        EXPECT_EQ(!Installed().isEmpty(), c.installed) << name;
        // The certificate case also prints the "not supported" line but exits with 0, so it is not
        // covered by this check.
        if (c.exit_code != 0) {
            EXPECT_TRUE(run.err.contains("no Linux counterpart")) << name;
        }
    }
}

TEST_F(UsbDriverCliTest, FailedInstallationIsTheExitCode) {
    orlo_test::WriteFiles(dir_.path(), {{"plain-file", "x"}});
    // Called directly because Run() always passes the writable rules folder, and here the path has
    // to lead through a plain file.
    const orlo_test::ToolRun run = orlo_test::RunDriverTool(ORLO_USB_DRIVER_CLI, {}, Path("work"),
                                                            Path("plain-file/rules.d"), udevadm_, Path("sys"));
    // The result -3 as an exit status: 253.
    EXPECT_EQ(run.exit_code, 256 - 3);
    EXPECT_TRUE(run.out.endsWith("  USB\\VID_4255&PID_1234&REV_0100: Access denied\n")) << run.out.toStdString();
    // No rule was written, so udevadm is not asked to do anything.
    EXPECT_EQ(Udevadm(), 0);
}

}  // namespace

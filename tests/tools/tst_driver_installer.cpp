// The fixed-device installer, run as the main program runs it: a copy in a
// folder of its own, the kit pointed at a temporary rules folder.
#include "driver_kit_fixture.h"
#include "driver_tool_run.h"
#include "file_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives each test its own tree: the tool copied into bin, a rules folder, an unrelated working
// folder and a sys folder left empty, so that no device is listed. A recording stub takes the
// place of udevadm.
class DriverInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"bin", "rules", "elsewhere", "sys"}) QDir().mkpath(Path(folder));
        ASSERT_TRUE(QFile::copy(ORLO_DRIVER_INSTALLER, Path("bin/ZentavixOrloDriver")));
        udevadm_ = orlo_test::WriteRecordingStub(dir_.path(), "udevadm");
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    orlo_test::ToolRun Run(const QString& working_dir, const QString& rules_dir) const {
        return orlo_test::RunDriverTool(Path("bin/ZentavixOrloDriver"), {}, working_dir, rules_dir, udevadm_,
                                        Path("sys"));
    }
    // The same golden text must turn up twice: extracted beside the tool under its plain name, and
    // installed in the rules folder with the 70- prefix.
    void ExpectInstalled(const orlo_test::ToolRun& run) const {
        EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray("driver install ok\n"));
        const QByteArray golden = orlo_test::ReadFile(ORLO_GOLDEN_DIR "/Amba_SIMPLE_Class.rules");
        EXPECT_EQ(orlo_test::ReadFile(Path("bin/usb_driver/Amba_SIMPLE_Class.rules")), golden);
        EXPECT_EQ(orlo_test::ReadFile(Path("rules/70-Amba_SIMPLE_Class.rules")), golden);
        EXPECT_EQ(orlo_test::RecordedRuns(udevadm_), orlo_test::ExpectedUdevadmRuns("4255", "1234"));
    }
    void ExpectFailedWithoutInstalling(const orlo_test::ToolRun& run) const {
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, QByteArray("driver install failed\n"));
        EXPECT_TRUE(QDir(Path("rules")).isEmpty());
        EXPECT_TRUE(orlo_test::RecordedRuns(udevadm_).isEmpty());
    }

    QTemporaryDir dir_;
    QString udevadm_;
};

TEST_F(DriverInstallerTest, InstallsFromItsOwnFolder) { ExpectInstalled(Run(Path("bin"), Path("rules"))); }

TEST_F(DriverInstallerTest, WorksBesideItselfFromAnotherWorkingFolder) {
    ExpectInstalled(Run(Path("elsewhere"), Path("rules")));
    // Extraction follows the location of the executable, so the working folder must stay
    // untouched.
    EXPECT_TRUE(QDir(Path("elsewhere")).isEmpty());
}

TEST_F(DriverInstallerTest, FailedPreparationSkipsTheInstallationAndExitsWithOne) {
    // A plain file occupies the name of the folder the tool extracts into, which makes the
    // preparation step fail.
    orlo_test::WriteFiles(Path("bin"), {{"usb_driver", "not a folder"}});
    ExpectFailedWithoutInstalling(Run(Path("bin"), Path("rules")));
}

TEST_F(DriverInstallerTest, FailedInstallationExitsWithOne) {
    // No folder can be created below a plain file, whatever the user's rights, so this also fails
    // when the tests run as root.
    orlo_test::WriteFiles(dir_.path(), {{"plain-file", "x"}});
    ExpectFailedWithoutInstalling(Run(Path("bin"), Path("plain-file/rules.d")));
}

}  // namespace

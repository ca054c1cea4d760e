// The developer model over the simulated camera: the paths a hand-picked flash accepts, a
// missing file, one flash at a time, the draw-box switches and the driver installer's launch
// through a stub elevation program that records what it was given.
#include "modules/develop/develop_model.h"

#include "../network/firmware_flow_fixture.h"
#include "app_settings_test_peer.h"
#include "log_capture.h"
#include "port/sim/sim_ai_selectors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {

using orlo_test::FirmwareImage;
using orlo_test::WaitUntil;
using Webcam::Develop;

TEST(DevelopPaths, UpgradePathTable) {
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {"file:///home/user/fw.bin", "/home/user/fw.bin"},  // stays absolute
        {"/home/user/fw.bin", "/home/user/fw.bin"},
        {"file:///tmp/new%20image.bin", "/tmp/new image.bin"},
        {"file:///tmp/r%C3%A9sum%C3%A9.bin", "/tmp/r\u00e9sum\u00e9.bin"},
        {"file://server/share/fw.bin", "//server/share/fw.bin"},
        {"firmware/fw.bin", "firmware/fw.bin"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Develop::LocalUpgradePath(QString::fromUtf8(c.text)), QString::fromUtf8(c.path)) << c.text;
}

// The two stored switches read the settings file; their signal tells a change made in this run.
TEST(DevelopSwitches, StoredSwitchesReadTheSettingsAndSignalChangesOfThisRun) {
    Develop* develop = Develop::Instance();
    // The values are written straight to the settings, past the model's setters, so the getters
    // see true while the last value set through the model stays false.
    Webcam::AppSettingsTestPeer::SetValue(QStringLiteral("develop/use_test_server"), true);
    Webcam::AppSettingsTestPeer::SetValue(QStringLiteral("develop/print_params"), true);
    EXPECT_TRUE(develop->useTestServer());
    EXPECT_TRUE(develop->printParamsFromCamera());
    int server = 0, params = 0;
    QObject::connect(develop, &Develop::useTestServerChanged, [&] { ++server; });
    QObject::connect(develop, &Develop::printParamsFromCameraChanged, [&] { ++params; });
    // Setting false writes the settings, which held true, yet sends no signal: the setter compares
    // with the last value set in this run and not with the stored one.
    develop->setUseTestServer(false);
    develop->setPrintParamsFromCamera(false);
    EXPECT_FALSE(develop->useTestServer());
    EXPECT_FALSE(Webcam::AppSettings::Instance()->printParams());
    EXPECT_EQ(server + params, 0) << "false was already the last value set in this run";
    develop->setUseTestServer(true);
    develop->setPrintParamsFromCamera(true);
    EXPECT_EQ(server, 1);
    EXPECT_EQ(params, 1);
    // Develop is one instance for the whole process, so both switches go back to false, the state
    // in which the silent first set above holds.
    develop->setUseTestServer(false);
    develop->setPrintParamsFromCamera(false);
}

// Adds to the firmware flow a current camera, a temporary folder for image files and a wait for an
// upgrade state. The simulated device and controller_ come from the base fixture.
class DevelopTest : public orlo_test::FirmwareFlowTest {
protected:
    void SetUp() override {
        FirmwareFlowTest::SetUp();
        // Tests below dereference controller_->camera(), so none may start before the controller
        // has one.
        ASSERT_TRUE(WaitUntil([&] { return controller_->camera() != nullptr; }));
        ASSERT_TRUE(dir_.isValid());
    }
    // Returns the full path of the written image. The file is flushed and closed when the QFile
    // goes out of scope, so a flash started with the returned path reads all the bytes. A failed
    // open is an EXPECT because ASSERT cannot be used in a function that returns a value.
    QString WriteImage(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Polls for the exact state, so it suits the end states. A passing one such as Uploading could
    // come and go between two polls; the flash test collects those from the signal instead.
    bool WaitUpgradeState(Develop::UpgradeState state) {
        return WaitUntil([&] { return Develop::Instance()->upgradeState() == state; }, 20000);
    }
    QTemporaryDir dir_;
};

TEST_F(DevelopTest, FileUrlOfALocalImageIsFlashedAndASecondStartIsRefused) {
    orlo_test::LogCapture log;
    Develop* develop = Develop::Instance();
    std::vector<int> states;
    // With controller_ as the context object the lambda runs in that object's thread, so a change
    // signalled from another thread is queued and recorded once events are processed.
    QObject::connect(develop, &Develop::upgradeStateChanged, controller_,
                     [&] { states.push_back(develop->upgradeState()); });
    const QString path = WriteImage(QStringLiteral("fw image.bin"), FirmwareImage(300000));
    develop->startUpgrade(QUrl::fromLocalFile(path).toString());
    develop->startUpgrade(QUrl::fromLocalFile(path).toString());
    // Checked before any waiting: the second call has to refuse and log while the first flash is
    // still under way.
    EXPECT_EQ(log.text().count("camera is on upgrading! return"), 1);
    ASSERT_TRUE(WaitUpgradeState(Develop::UpgradeSuccess));
    EXPECT_EQ(develop->upgradeProgress(), 100);
    EXPECT_EQ(SimpleClass().return_commands, 1) << "one flash";
    EXPECT_EQ(device_->State().info.firmware_version, orlo_test::kCameraVersionAfter);
    EXPECT_TRUE(log.contains(QStringLiteral("being fireware upgrade! file_path: ") + path));
    ASSERT_FALSE(states.empty());
    // Only the first state is tied to a position. The later ones are checked for presence, so
    // repeated signals do not matter, but a single UpgradeFailed on the way does.
    EXPECT_EQ(states.front(), Develop::PrepareState);
    EXPECT_NE(std::find(states.begin(), states.end(), Develop::Uploading), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), Develop::Upgrading), states.end());
    EXPECT_EQ(std::find(states.begin(), states.end(), Develop::UpgradeFailed), states.end());
}

TEST_F(DevelopTest, MissingFileFailsAtOnceWithoutAFlash) {
    orlo_test::LogCapture log;
    Develop* develop = Develop::Instance();
    develop->startUpgrade(QStringLiteral("file://") + dir_.filePath(QStringLiteral("missing.bin")));
    EXPECT_EQ(develop->upgradeState(), Develop::UpgradeFailed);
    EXPECT_TRUE(log.contains("error occurred! file exists: 0"));
    // A folder is no image either.
    develop->startUpgrade(dir_.path());
    // The first call already left this state, so it is the log and the upload count below that
    // show the folder started no flash.
    EXPECT_EQ(develop->upgradeState(), Develop::UpgradeFailed);
    // Lets queued work run first, so that the checks for absence do not pass merely because it had
    // not happened yet.
    orlo_test::ProcessEvents();
    EXPECT_FALSE(log.contains("being fireware upgrade!")) << "no flashing thread";
    EXPECT_FALSE(controller_->camera()->IsUpgrading());
    EXPECT_EQ(SimpleClass().upload_pieces, 0);
}

// The hand-picked flash runs the installer on its own thread: the routine's next attempts to
// open the camera wait until the installer has ended.
TEST_F(DevelopTest, DriverRequestOfAHandPickedFlashWaitsForTheInstaller) {
    // A link leads to a program with the system's owner and mode, which a file created by the test
    // would not have. Run through env it ends with code 0, the code looked for in the log.
    ASSERT_TRUE(QFile::link(QFileInfo(QStringLiteral("/bin/true")).canonicalFilePath(),
                            installerDir_.path() + "/ZentavixOrloDriver"));
    // env runs the installer it is given, as the elevation program would.
    Webcam::SetDriverInstallerCommand({QStringLiteral("/usr/bin/env"), installerDir_.path()});
    // The camera ignores the switch to its update mode, so the routine asks for the driver.
    device_->FailNext(1, E_FAIL, sim::SimMatch::Selector(17, sim::SimOp::Set));
    orlo_test::LogCapture log;
    Develop::Instance()->startUpgrade(WriteImage(QStringLiteral("fw.bin"), FirmwareImage(300000)));
    ASSERT_TRUE(WaitUpgradeState(Develop::UpgradeFailed));
    const QString text = log.text();
    const int begin = text.indexOf(QStringLiteral("begin install driver"));
    const int exited = text.indexOf(QStringLiteral("driver installer exited, code: 0"));
    const int end = text.indexOf(QStringLiteral("end install driver"));
    // indexOf gives -1 for a missing text. With begin at 0 or more, the two comparisons below
    // prove both the order and that the other two messages exist.
    ASSERT_GE(begin, 0);
    EXPECT_LT(begin, exited);
    EXPECT_LT(exited, end);
    EXPECT_EQ(SimpleClass().upload_pieces, 0);
}

TEST_F(DevelopTest, InAppTrackingBoxesSwitchTheCameraAndThePolling) {
    Develop* develop = Develop::Instance();
    int changes = 0;
    QObject::connect(develop, &Develop::showTrackingRectInAppChanged, controller_, [&] { ++changes; });
    auto drawType = [&] {
        std::uint8_t type = 0;
        device_->WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) { type = ai.draw_box_type; });
        return type;
    };
    develop->setShowTrackingRectInApp(true);
    develop->setShowTrackingRectInApp(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(drawType(), 2);
    // Both switches act on the one draw_box_type: in-app boxes set 2, this switch replaces it with
    // 1, and turning the in-app boxes off then sets 0.
    develop->setShowTrackingRect(true);
    EXPECT_EQ(drawType(), 1);
    develop->setShowTrackingRectInApp(false);
    EXPECT_EQ(drawType(), 0);
    EXPECT_FALSE(develop->showTrackingRectInApp());
}

// ---- driver installer launch ----

class DriverInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("bin"));
        // The record has its own folder, apart from the installer's, and it must exist beforehand
        // because the shell's redirection creates no folders.
        QDir(dir_.path()).mkpath(QStringLiteral("record"));
        // The elevation program's stand-in: writes its arguments and working folder, one per line.
        elevator_ = dir_.filePath(QStringLiteral("elevate"));
        QFile stub(elevator_);
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        // The script fills a .tmp file and renames it at the end, so a reader finds either no
        // record or a whole one. Only %1 is replaced by the record's path; the %s is left for the
        // shell's printf.
        stub.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\npwd >> '%1.tmp'\nmv '%1.tmp' '%1'\n")
                       .arg(Record())
                       .toUtf8());
        // The script must be closed before it is started: its text may still be buffered, and
        // Linux refuses to execute a file that is open for writing.
        stub.close();
        QFile::setPermissions(elevator_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Webcam::SetDriverInstallerCommand({elevator_, Folder()});
    }
    // The command is shared by the whole process; an empty one brings back the defaults checked in
    // the first test below.
    void TearDown() override { Webcam::SetDriverInstallerCommand({}); }

    QString Folder() const { return dir_.filePath(QStringLiteral("bin")); }
    QString Record() const { return dir_.filePath(QStringLiteral("record/argv")); }
    // An empty list means that the elevation program left no record. Skipping empty parts drops
    // the piece after the last newline.
    QStringList Recorded() const {
        QFile file(Record());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir_;
    QString elevator_;
};

TEST_F(DriverInstallerTest, InstallerBesideTheProgramIsLookedFor) {
    Webcam::SetDriverInstallerCommand({});
    EXPECT_EQ(Webcam::DriverInstallerPath(),
              QCoreApplication::applicationDirPath() + "/Dravenset/ZentavixOrloDriver");
    EXPECT_EQ(Webcam::GetDriverInstallerCommand().elevator, QStringLiteral("/usr/bin/pkexec"));
}

TEST_F(DriverInstallerTest, RootOwnedInstallerIsElevatedWithAnArgumentVector) {
    // A root-owned program nobody else may write stands in for the installed driver installer.
    const QString system_program = QFileInfo(QStringLiteral("/bin/true")).canonicalFilePath();
    ASSERT_TRUE(QFile::link(system_program, Folder() + "/ZentavixOrloDriver"));

    // Off the GUI thread the call returns once the installer has ended.
    std::thread flashing([] { Webcam::RunDriverInstaller(); });
    // Because the call waits for the installer there, the record is complete after the join and
    // can be read without polling.
    flashing.join();
    // The first line is the only argument, the link's resolved target and not the link itself; the
    // second is the working folder.
    EXPECT_EQ(Recorded(), (QStringList{system_program, Folder()}));

    // On the GUI thread it returns at once; the end is logged when it comes.
    QFile::remove(Record());
    // The capture begins after the first run, so that run's exit message cannot satisfy the wait
    // below.
    orlo_test::LogCapture log;
    Webcam::RunDriverInstaller();
    ASSERT_TRUE(WaitUntil([&] { return log.contains("driver installer exited, code: 0"); }, 10000));
    EXPECT_EQ(Recorded(), (QStringList{system_program, Folder()}));
}

TEST_F(DriverInstallerTest, InstallerOthersMayChangeOrAMissingOneIsNotRun) {
    const QString installer = Folder() + "/ZentavixOrloDriver";
    orlo_test::LogCapture log;
    Webcam::RunDriverInstaller();
    EXPECT_TRUE(log.contains("driver installer not found: " + installer));

    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // Group-writable, and owned by root only when the tests run as root.
    ASSERT_EQ(::chmod(QFile::encodeName(installer).constData(), 0775), 0);
    Webcam::RunDriverInstaller();
    EXPECT_TRUE(log.contains("driver installer not run: " + installer));
    EXPECT_TRUE(Recorded().isEmpty()) << "nothing was elevated";
}

// A root-owned installer in a folder others may change could be swapped between the check
// and the run: the whole path counts.
TEST_F(DriverInstallerTest, InstallerInAFolderOthersMayChangeIsNotRun) {
    // The copy belongs to whoever runs the test, so without root it would be refused for its owner
    // and the folder's mode would not be tested.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own the installer";
    const QString installer = Folder() + "/ZentavixOrloDriver";
    // A copy and not a link: a link would be resolved to the system folder, and the permissions of
    // this folder would not count.
    ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral("/bin/true")).canonicalFilePath(), installer));
    ASSERT_EQ(::chmod(QFile::encodeName(installer).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0775), 0);
    orlo_test::LogCapture log;
    // Run off the GUI thread, the call returns only after an installer has ended, so a wrongly
    // elevated one would already have left its record.
    std::thread([] { Webcam::RunDriverInstaller(); }).join();
    EXPECT_TRUE(log.contains("driver installer not run: " + installer));
    EXPECT_TRUE(Recorded().isEmpty()) << "nothing was elevated";
    EXPECT_FALSE(Webcam::SafeToElevate(installer));
    ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0755), 0);
    // Still refused: the temporary folder above it is writable by everyone.
    EXPECT_FALSE(Webcam::SafeToElevate(installer));
    // The same program is accepted at its system path, so the refusals above come from where the
    // copy lies.
    EXPECT_TRUE(Webcam::SafeToElevate(QFileInfo(QStringLiteral("/bin/true")).canonicalFilePath()));
}

TEST_F(DriverInstallerTest, FailedStartIsLogged) {
    ASSERT_TRUE(QFile::link(QFileInfo(QStringLiteral("/bin/true")).canonicalFilePath(),
                            Folder() + "/ZentavixOrloDriver"));
    // The installer itself passes the checks here; only the elevation program is missing, so the
    // failure comes from starting the process.
    Webcam::SetDriverInstallerCommand({dir_.filePath(QStringLiteral("no-such-elevator")), Folder()});
    orlo_test::LogCapture log;
    std::thread([] { Webcam::RunDriverInstaller(); }).join();
    EXPECT_TRUE(log.contains("failed to start driver installer"));
    Webcam::RunDriverInstaller();
    // The first run's message is still in the capture, so the wait is for a count of 2; a plain
    // search would succeed before the GUI thread's failure is logged.
    EXPECT_TRUE(WaitUntil([&] { return log.text().count("failed to start driver installer") == 2; }));
}

}  // namespace

// `cmake --install` of the build into a DESTDIR, as a user installs the program: the layout,
// the desktop files that the desktop validates, the installed program showing its window
// with the simulated camera, and the program's check of the installed driver installer.
#include "../app/helper_process.h"
#include "../main/program_env.h"
#include "install_layout.h"
#include "modules/develop/develop_model.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

// X11 last: Xlib's macros (None, Bool) clash with names in the headers above.
#include "../main/x11_windows.h"

namespace {

using orlo_test::HelperProcess;
using orlo_test::ProgramEnv;

constexpr char kPrefix[] = "/usr/local";

struct ToolResult {
    int code = -1;
    QString output;
};

ToolResult RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env =
                                                                   QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    ToolResult run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.code = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// One install for all tests. It lies inside the build tree, whose folders belong to whoever
// built it: run as root, that is a chain of folders only root may change.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        destdir_ = new QTemporaryDir(QStringLiteral(ORLO_TEST_BINARY_DIR "/install-test-XXXXXX"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", destdir_->path());
        install_ = new ToolResult(RunTool(ORLO_CMAKE_COMMAND, {"--install", ORLO_TEST_BINARY_DIR, "--prefix", kPrefix}, env));
        // The temporary folder itself is made for its owner alone.
        ::chmod(QFile::encodeName(destdir_->path()).constData(), 0755);
    }
    static void TearDownTestSuite() {
        delete destdir_;
        delete install_;
    }
    void SetUp() override { ASSERT_EQ(install_->code, 0) << install_->output.toStdString(); }

    static QString Root() { return destdir_->path() + kPrefix; }
    static QString Installed(const QString& relative) { return Root() + "/" + relative; }

    static QTemporaryDir* destdir_;
    static ToolResult* install_;
};
QTemporaryDir* InstallTest::destdir_ = nullptr;
ToolResult* InstallTest::install_ = nullptr;

TEST_F(InstallTest, LaysOutTheProgramItsToolsAndDesktopFiles) {
    const QSet<QString> expected = orlo_test::ExpectedInstall(ORLO_TEST_BINARY_DIR);
    EXPECT_EQ(orlo_test::Listed(orlo_test::FilesUnder(destdir_->path())),
              orlo_test::Listed([&] {
                  QSet<QString> under;
                  for (const QString& file : expected) under.insert(QString(kPrefix).mid(1) + "/" + file);
                  return under;
              }()));
    EXPECT_FALSE(QDir(Installed("lib/zentavix-orlo-controller/guide")).isEmpty()) << "the guide clips";
    // The launcher on the PATH leads to the program in its private folder, under any prefix.
    const QFileInfo launcher(Installed("bin/zentavix-orlo-controller"));
    EXPECT_TRUE(launcher.isSymLink());
    EXPECT_EQ(launcher.symLinkTarget(), Installed("lib/zentavix-orlo-controller/zentavix-orlo-controller"));
    for (const char* program : {"lib/zentavix-orlo-controller/zentavix-orlo-controller",
                                "lib/zentavix-orlo-controller/Dravenset/ZentavixOrloDriver", "bin/usb-driver-cli",
                                "bin/firmware-publisher"})
        EXPECT_TRUE(QFileInfo(Installed(program)).isExecutable()) << program;
}

TEST_F(InstallTest, DesktopEntryMetainfoAndPolkitActionAreValid) {
    const QString app = orlo_test::kAppId;
    const ToolResult desktop = RunTool("desktop-file-validate", {Installed("share/applications/" + app + ".desktop")});
    EXPECT_EQ(desktop.code, 0) << desktop.output.toStdString();
    EXPECT_TRUE(desktop.output.trimmed().isEmpty()) << desktop.output.toStdString();
    const ToolResult metainfo =
        RunTool("appstreamcli", {"validate", "--no-net", Installed("share/metainfo/" + app + ".metainfo.xml")});
    EXPECT_EQ(metainfo.code, 0) << metainfo.output.toStdString();

    // The password dialog names this action: pkexec finds it by the installer's path.
    QFile policy(Installed("share/polkit-1/actions/" + app + ".driver-installer.policy"));
    ASSERT_TRUE(policy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(policy.readAll().contains(
        "<annotate key=\"org.freedesktop.policykit.exec.path\">/usr/local/lib/zentavix-orlo-controller/"
        "Dravenset/ZentavixOrloDriver</annotate>"));
}

// On a display of its own: a window mapped on the shared display could cover what the
// tests that click there aim at.
TEST_F(InstallTest, InstalledProgramShowsItsWindowWithTheSimulatedCamera) {
    orlo_test::XvfbServer xvfb;
    if (!xvfb.Start("1920x1080x24")) GTEST_SKIP() << "no Xvfb";
    const orlo_test::DisplayHandle display = orlo_test::OpenSharedDisplay(xvfb.display().toLocal8Bit().constData());
    ASSERT_TRUE(display);
    ProgramEnv env;
    env.UseXDisplay(xvfb.display());
    HelperProcess program(Installed("bin/zentavix-orlo-controller"), env.env());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitFor(QStringLiteral("switch to main_window"), 30000)) << program.Output().toStdString();
    // The program names the version that the desktop's software centre shows.
    const QString version =
        orlo_test::MetainfoVersion(Installed("share/metainfo/" + QString(orlo_test::kAppId) + ".metainfo.xml"));
    ASSERT_FALSE(version.isEmpty());
    EXPECT_TRUE(program.Output().contains("APP START! VERSION: v" + version + "\n")) << program.Output().toStdString();
    const auto window = orlo_test::WaitForWindow([&] {
        return orlo_test::TopLevel(display.get(), program.Pid(), orlo_test::IsMainWindow);
    });
    EXPECT_TRUE(window) << "no viewable main window of the installed program";
    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.ExitCode(), 0);
}

// Only an installer that no ordinary user can swap is elevated: the file and every folder
// above it belong to root and are writable by root alone.
TEST_F(InstallTest, InstalledDriverInstallerPassesTheElevationCheckUntilAFolderIsOpened) {
    if (::geteuid() != 0) GTEST_SKIP() << "the installed files belong to root only when root installs them";
    const QString installer =
        QFileInfo(Installed("lib/zentavix-orlo-controller/Dravenset/ZentavixOrloDriver")).canonicalFilePath();
    ASSERT_FALSE(installer.isEmpty());
    for (QString folder = destdir_->path(); folder != "/"; folder = QFileInfo(folder).absolutePath()) {
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid != 0 ||
            (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            GTEST_SKIP() << "the build tree lies in " << folder.toStdString() << ", which others may change";
    }
    EXPECT_TRUE(Webcam::SafeToElevate(installer));
    const QByteArray privateDir = QFile::encodeName(Installed("lib/zentavix-orlo-controller"));
    ASSERT_EQ(::chmod(privateDir.constData(), 0775), 0);
    EXPECT_FALSE(Webcam::SafeToElevate(installer)) << "a group-writable parent folder";
    ASSERT_EQ(::chmod(privateDir.constData(), 0755), 0);
    EXPECT_TRUE(Webcam::SafeToElevate(installer));
}

// A build that made the program alone (as the run script once built it): the install
// stops before it copies a file, lists what is missing and names the build that makes it.
TEST(UnfinishedBuildInstall, StopsBeforeCopyingAndNamesTheBuild) {
    QTemporaryDir build;
    QTemporaryDir prefix;
    const ToolResult configure = RunTool(ORLO_CMAKE_COMMAND, {"-S", ORLO_SOURCE_DIR, "-B", build.path(), "-G",
                                                              "Ninja", "-DORLO_BUILD_TESTS=OFF"});
    ASSERT_EQ(configure.code, 0) << configure.output.toStdString();
    ASSERT_TRUE(QDir().mkpath(build.filePath("bin")));
    QFile program(build.filePath("bin/zentavix-orlo-controller"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();

    const ToolResult install = RunTool(ORLO_CMAKE_COMMAND, {"--install", build.path(), "--prefix", prefix.path()});
    EXPECT_NE(install.code, 0);
    EXPECT_TRUE(install.output.contains("cmake --build " + build.path() + " --target orlo_installable"))
        << install.output.toStdString();
    for (const char* missing : {"bin/Dravenset/ZentavixOrloDriver", "bin/usb-driver-cli", "bin/firmware-publisher",
                                "dist/changelog.gz"})
        EXPECT_TRUE(install.output.contains(build.filePath(missing))) << missing;
    EXPECT_FALSE(install.output.contains(build.filePath("bin/zentavix-orlo-controller")));
    EXPECT_EQ(orlo_test::Listed(orlo_test::FilesUnder(prefix.path())).toStdString(), "");
}

}  // namespace

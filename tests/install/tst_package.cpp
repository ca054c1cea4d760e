// The Debian package built from the finished build with cpack: its contents are the
// installed layout under /usr and lintian finds no error. Where the test may change the
// system (root, apt, the package not installed already), the package is installed with apt,
// the program starts from it with the simulated camera, and removing it leaves nothing.
#include "../app/helper_process.h"
#include "../main/program_env.h"
#include "install_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

struct ToolResult {
    int code = -1;
    QString output;
};

ToolResult RunTool(const QString& program, const QStringList& args, const QString& working_dir = QString()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DEBIAN_FRONTEND", "noninteractive");
    process.setProcessEnvironment(env);
    if (!working_dir.isEmpty()) process.setWorkingDirectory(working_dir);
    process.start(program, args);
    ToolResult run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.code = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir(QStringLiteral(ORLO_TEST_BINARY_DIR "/package-test-XXXXXX"));
        build_ = new ToolResult(RunTool(ORLO_CPACK_COMMAND,
                                 {"-G", "DEB", "--config", ORLO_TEST_BINARY_DIR "/CPackConfig.cmake", "-B",
                                  dir_->path()},
                                 dir_->path()));
        const QStringList debs = QDir(dir_->path()).entryList({"*.deb"}, QDir::Files);
        if (debs.size() == 1) deb_ = new QString(dir_->filePath(debs.first()));
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete build_;
        delete deb_;
        deb_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(deb_ != nullptr) << build_->output.toStdString(); }

    static QTemporaryDir* dir_;
    static ToolResult* build_;
    static QString* deb_;
};
QTemporaryDir* PackageTest::dir_ = nullptr;
ToolResult* PackageTest::build_ = nullptr;
QString* PackageTest::deb_ = nullptr;

QSet<QString> ExpectedUnderUsr() {
    QSet<QString> files;
    for (const QString& file : orlo_test::ExpectedInstall(ORLO_TEST_BINARY_DIR)) files.insert("usr/" + file);
    return files;
}

TEST_F(PackageTest, HoldsTheInstalledLayoutUnderUsr) {
    EXPECT_EQ(QFileInfo(*deb_).fileName().toStdString(),
              "zentavix-orlo-controller_" ORLO_PACKAGE_VERSION "_amd64.deb");
    const ToolResult contents = RunTool("dpkg-deb", {"-c", *deb_});
    ASSERT_EQ(contents.code, 0) << contents.output.toStdString();
    QSet<QString> files;
    for (const QString& line : contents.output.split('\n', Qt::SkipEmptyParts)) {
        // "-rwxr-xr-x root/root 123 2026-12-17 12:00 ./usr/bin/x" or "... ./usr/bin/y -> target"
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 6) << line.toStdString();
        EXPECT_EQ(fields[1], "root/root") << line.toStdString();
        if (fields[0].startsWith('d')) continue;
        files.insert(fields[5].mid(2));
    }
    EXPECT_EQ(orlo_test::Listed(files), orlo_test::Listed(ExpectedUnderUsr()));

    const ToolResult fields = RunTool("dpkg-deb", {"-f", *deb_, "Depends"});
    EXPECT_TRUE(fields.output.contains("libqt5core5a")) << "dependencies from dpkg-shlibdeps: "
                                                        << fields.output.toStdString();
}

// The package, its changelog and its metainfo name one version (the installed program
// names the metainfo's: tst_install).
TEST_F(PackageTest, PackageChangelogAndMetainfoNameOneVersion) {
    const ToolResult version = RunTool("dpkg-deb", {"-f", *deb_, "Version"});
    ASSERT_EQ(version.code, 0) << version.output.toStdString();
    QTemporaryDir unpacked;
    const ToolResult extract = RunTool("dpkg-deb", {"-x", *deb_, unpacked.path()});
    ASSERT_EQ(extract.code, 0) << extract.output.toStdString();
    EXPECT_EQ(orlo_test::MetainfoVersion(unpacked.filePath("usr/share/metainfo/" + QString(orlo_test::kAppId) +
                                                           ".metainfo.xml")),
              version.output.trimmed());
    const ToolResult changelog =
        RunTool("zcat", {unpacked.filePath("usr/share/doc/zentavix-orlo-controller/changelog.gz")});
    EXPECT_TRUE(changelog.output.startsWith("zentavix-orlo-controller (" + version.output.trimmed() + ") "))
        << changelog.output.toStdString();
}

TEST_F(PackageTest, LintianFindsNoError) {
    const ToolResult lintian = RunTool("lintian", {"--fail-on", "error", "--allow-root", *deb_});
    EXPECT_EQ(lintian.code, 0) << lintian.output.toStdString();
    EXPECT_FALSE(lintian.output.contains(QRegularExpression("^E: ", QRegularExpression::MultilineOption)))
        << lintian.output.toStdString();
}

// Changes the system: only as root, with apt, and never over a copy the machine already has.
TEST_F(PackageTest, InstallsStartsAndRemovesCleanly) {
    if (::geteuid() != 0) GTEST_SKIP() << "installing a package needs root";
    if (QStandardPaths::findExecutable("apt-get").isEmpty()) GTEST_SKIP() << "no apt-get";
    if (RunTool("dpkg-query", {"-W", "-f=${Status}", "zentavix-orlo-controller"}).output == "install ok installed")
        GTEST_SKIP() << "the package is installed on this machine already; left alone";

    const ToolResult install = RunTool("apt-get", {"install", "-y", "--no-install-recommends", *deb_});
    ASSERT_EQ(install.code, 0) << install.output.toStdString();
    const ToolResult listed = RunTool("dpkg-query", {"-L", "zentavix-orlo-controller"});
    QStringList files;
    for (const QString& path : listed.output.split('\n', Qt::SkipEmptyParts))
        if (!QFileInfo(path).isDir()) files << path;

    // Started the way the desktop starts it: the desktop entry's command, found on the PATH.
    QFile entry("/usr/share/applications/" + QString(orlo_test::kAppId) + ".desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QString command;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n'))
        if (line.startsWith("Exec=")) command = line.mid(5).section(' ', 0, 0);
    const QString executable = QStandardPaths::findExecutable(command);
    EXPECT_EQ(QFileInfo(executable).canonicalFilePath(), "/usr/lib/zentavix-orlo-controller/zentavix-orlo-controller");
    {
        orlo_test::ProgramEnv env;
        orlo_test::HelperProcess program(executable, env.env());
        EXPECT_TRUE(program.Start({}));
        EXPECT_TRUE(program.WaitFor(QStringLiteral("switch to main_window"), 30000)) << program.Output().toStdString();
        EXPECT_TRUE(program.Terminate());
        EXPECT_EQ(program.ExitCode(), 0);
    }

    // The driver installer run as root, as pkexec runs it, writes its driver folder beside
    // itself and the rule into /etc: the package's removal takes both away. A rule the
    // machine had before is never touched.
    const QString rule = "/etc/udev/rules.d/70-Amba_SIMPLE_Class.rules";
    const bool had_rule = QFileInfo::exists(rule);
    if (!had_rule) {
        RunTool("/usr/lib/zentavix-orlo-controller/Dravenset/ZentavixOrloDriver", {});
        EXPECT_TRUE(QFileInfo::exists("/usr/lib/zentavix-orlo-controller/Dravenset/usb_driver/Amba_SIMPLE_Class.rules"));
        // Without udev on the machine there is no rules folder to write to.
        if (QFileInfo::exists("/bin/udevadm")) EXPECT_TRUE(QFileInfo::exists(rule));
    }

    const ToolResult remove = RunTool("apt-get", {"remove", "-y", "zentavix-orlo-controller"});
    ASSERT_EQ(remove.code, 0) << remove.output.toStdString();
    EXPECT_FALSE(files.isEmpty());
    for (const QString& file : files) EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists("/usr/lib/zentavix-orlo-controller"));
    if (!had_rule) EXPECT_FALSE(QFileInfo::exists(rule));
    EXPECT_FALSE(remove.output.contains("not empty")) << remove.output.toStdString();
}

}  // namespace

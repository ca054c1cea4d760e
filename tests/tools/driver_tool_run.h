#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace orlo_test {

// What one run of a console program left behind.
struct ToolRun {
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

// The ordinary user a run as root drops to: the installers ignore their environment
// overrides with root privileges, and a test must never reach the real rules folder.
constexpr uid_t kUnprivilegedId = 65534;

// The deepest folder holding every path given.
inline QString CommonFolder(const QStringList& paths) {
    QString common = QFileInfo(paths.value(0)).absolutePath();
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        while (!common.isEmpty() && common != "/" && !absolute.startsWith(common + "/")) {
            common = QFileInfo(common).absolutePath();
        }
    }
    return common;
}

// Hands a test's folder tree to the unprivileged user, so a dropped run can use it.
inline bool GiveTreeAway(const QString& tree) {
    if (::chown(QFile::encodeName(tree).constData(), kUnprivilegedId, kUnprivilegedId) != 0) return false;
    QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (::lchown(QFile::encodeName(it.next()).constData(), kUnprivilegedId, kUnprivilegedId) != 0) return false;
    }
    return true;
}

// Runs program to its end in working_dir with the driver kit pointed at the
// given rules folder, udevadm stand-in and sysfs tree. Run as root, the program runs
// as an ordinary user (setpriv), with the test's folders handed to that user.
inline ToolRun RunDriverTool(const QString& program, const QStringList& args, const QString& working_dir,
                             const QString& rules_dir, const QString& udevadm, const QString& sysfs_root) {
    ToolRun run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORLO_UDEV_RULES_DIR", rules_dir);
    env.insert("ORLO_UDEVADM", udevadm);
    env.insert("ORLO_SYSFS_ROOT", sysfs_root);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(working_dir);
    if (::geteuid() == 0) {
        const QString tree = CommonFolder({working_dir, rules_dir, udevadm, sysfs_root});
        if (tree.isEmpty() || tree == "/") return run;
        QString runnable = program;
        if (!QFileInfo(program).absoluteFilePath().startsWith(tree + "/")) {
            // The build tree may lie where the ordinary user cannot reach.
            runnable = tree + "/.unprivileged/" + QFileInfo(program).fileName();
            QDir().mkpath(QFileInfo(runnable).absolutePath());
            if (!QFileInfo::exists(runnable) && !QFile::copy(program, runnable)) return run;
        }
        if (!GiveTreeAway(tree)) return run;
        const QString id = QString::number(kUnprivilegedId);
        process.start("setpriv", QStringList{"--reuid=" + id, "--regid=" + id, "--clear-groups", "--", runnable} + args);
    } else {
        process.start(program, args);
    }
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exit_code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace orlo_test

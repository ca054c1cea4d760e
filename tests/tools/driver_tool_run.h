#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace orlo_test {

// What one run of a console program left behind.
struct ToolRun {
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs program to its end in working_dir with the driver kit pointed at the
// given rules folder, udevadm stand-in and sysfs tree.
inline ToolRun RunDriverTool(const QString& program, const QStringList& args, const QString& working_dir,
                             const QString& rules_dir, const QString& udevadm, const QString& sysfs_root) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORLO_UDEV_RULES_DIR", rules_dir);
    env.insert("ORLO_UDEVADM", udevadm);
    env.insert("ORLO_SYSFS_ROOT", sysfs_root);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(working_dir);
    process.start(program, args);
    ToolRun run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exit_code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace orlo_test

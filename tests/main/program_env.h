#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace orlo_test {

// The environment of a copy of the program: its own HOME, XDG folders and runtime folder,
// so copies of different tests never meet, and the simulated camera.
class ProgramEnv {
public:
    explicit ProgramEnv(const QString& cameras = QStringLiteral("1")) {
        env_ = QProcessEnvironment::systemEnvironment();
        const char* const dirs[][2] = {{"HOME", "home"},
                                       {"XDG_DATA_HOME", "data"},
                                       {"XDG_CONFIG_HOME", "config"},
                                       {"XDG_CACHE_HOME", "cache"},
                                       {"XDG_RUNTIME_DIR", "runtime"}};
        for (const auto& d : dirs) {
            const QString path = root_.filePath(QLatin1String(d[1]));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env_.insert(QLatin1String(d[0]), path);
        }
        env_.insert(QStringLiteral("ORLO_SIMULATED_CAMERA"), cameras);
        // The data-collection question was answered under an earlier version: no modal
        // question covers the windows the tests click.
        const QString settingsDir = root_.filePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller"));
        QDir().mkpath(settingsDir);
        QFile ini(settingsDir + QStringLiteral("/startup.ini"));
        if (ini.open(QIODevice::WriteOnly)) ini.write("[update]\ncur_client_version=v0.0.0\n");
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env_.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }

    QProcessEnvironment& env() { return env_; }
    // The program draws on an X display (the given one, else the inherited one) at scale 1.
    void UseXDisplay(const QString& display = QString()) {
        if (!display.isEmpty()) env_.insert(QStringLiteral("DISPLAY"), display);
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env_.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    }
    QString FilePath(const QString& name) const { return root_.filePath(name); }

private:
    QTemporaryDir root_{QDir::tempPath() + QStringLiteral("/orlo-program-XXXXXX")};
    QProcessEnvironment env_;
};

}  // namespace orlo_test

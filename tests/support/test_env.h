#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace orlo_test {

// Points HOME, the XDG folders and Qt's platform at a private test root.
inline void SetUpEnvironment(const QString& root) {
    const char* const dirs[][2] = {{"HOME", "home"},
                                   {"XDG_DATA_HOME", "data"},
                                   {"XDG_CONFIG_HOME", "config"},
                                   {"XDG_CACHE_HOME", "cache"},
                                   {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& d : dirs) {
        const QString path = root + QLatin1Char('/') + QLatin1String(d[1]);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(d[0], path.toLocal8Bit());
    }
    // Usage events of tests that do not watch them are refused at once instead of waiting
    // on a name lookup.
    if (qEnvironmentVariableIsEmpty("ORLO_ANALYTICS_ENDPOINT")) qputenv("ORLO_ANALYTICS_ENDPOINT", "http://127.0.0.1:9");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
}

}  // namespace orlo_test

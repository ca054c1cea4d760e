/*
 * Puts small files on disk for a test and reads them back whole; a file that cannot be opened is
 * passed over without an error.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <initializer_list>
#include <utility>

namespace orlo_test {

// Writes each {relative path, content} below root, creating folders as needed.
inline void WriteFiles(const QString& root, std::initializer_list<std::pair<const char*, QByteArray>> files) {
    for (const auto& [relative, content] : files) {
        const QString path = root + QLatin1Char('/') + QLatin1String(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(content);
    }
}

// A file that cannot be opened gives the same empty array as an empty file.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace orlo_test

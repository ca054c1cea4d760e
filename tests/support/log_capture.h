/*
 * Points the process-wide log at a file in a temporary folder and reads that file afresh on each
 * query, so later lines show up too.
 */
#pragma once

#include "utilities/log/logger.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace orlo_test {

// Sends the program's log to a private file while the object lives.
class LogCapture {
public:
    LogCapture() : path_(dir_.filePath(QStringLiteral("capture.log"))) {
        LogFile::Instance().Open(path_.toStdString());
    }
    ~LogCapture() { LogFile::Instance().Close(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QString text() const {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool contains(const QString& needle) const { return text().contains(needle); }

private:
    // Must stay declared before path_, whose initializer asks this folder for its path.
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace orlo_test

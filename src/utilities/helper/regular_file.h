#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace Webcam {

// What reading a file that must be a regular one found.
struct RegularFileRead {
    enum class Outcome { Read, CannotOpen, Link, NotRegular, TooLarge, CannotRead };
    Outcome outcome = Outcome::CannotOpen;
    QByteArray data;
    // The kind of file found (st_mode), for NotRegular.
    mode_t mode = 0;
    // The system's text for CannotOpen and CannotRead.
    QString error;
    bool ok() const { return outcome == Outcome::Read; }
};

// Reads a regular file whole, never more than maxBytes even while it grows. What is found
// in its place is not waited on (a FIFO without a writer) and not read (a device, a
// directory); with followLinks false a symbolic link is refused too.
RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes, bool followLinks);

// "a FIFO", "a directory", "a device", "a socket" or "of another kind".
QString FileKind(mode_t mode);

}  // namespace Webcam

#pragma once

#include <QString>

namespace Webcam {
namespace RecordingRepair {

// What a marker file holds: the recording's absolute path (all a marker written when the
// recording starts holds), then, each after a NUL so that any path fits, how many starts
// failed to repair it for a cause that may pass, since when, and the temporary file of a
// repair under way, which a kill would leave behind.
struct Marker {
    QString file;
    int tries = 0;
    qint64 since = 0;  // seconds since the epoch of the first failed try; 0: none yet
    QString repairing;

    // An empty file when the marker cannot be read.
    static Marker Read(const QString& path);
    // Replaces the marker at path whole, or leaves it as it was.
    bool Write(const QString& path) const;
};

}  // namespace RecordingRepair
}  // namespace Webcam

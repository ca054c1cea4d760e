#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

namespace Webcam {
namespace RecordingRepair {

// Why a step of a repair failed, and whether its cause may pass before a later start (a full
// disk, a drive not mounted yet) or never will (the file is no recording).
struct Failure {
    QString reason;  // empty: nothing failed
    bool mayPass = false;
    bool stopped = false;

    bool failed() const { return !reason.isEmpty(); }
};

// What an FFmpeg error code (an errno among them) says of its cause.
Failure FailureOf(const QString& what, int averror);

// Stream-copies every packet of source into target, in the container that source's name
// asks for, and reads target back: it must hold every stream's packets that the muxer took,
// up to the same time. A last packet that the cut left unfinished is left out, a packet the
// muxer refuses (its time goes backwards) too, and both are counted. target is complete and
// on disk when nothing failed; on a failure it may hold part of the copy.
Failure Remux(const QByteArray& source, const QByteArray& target, const std::atomic<bool>* stop);

}  // namespace RecordingRepair
}  // namespace Webcam

/*
 * Stores a marker as one NUL-separated record: the path first, then optional "name=value" fields
 * that reading takes in whatever order they come. The two directions share the field names below,
 * so a changed name makes markers already on disk lose that value.
 */
#include "camera/recording_repair_marker.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace Webcam {
namespace RecordingRepair {

namespace {

const char kTries[] = "tries=";
const char kSince[] = "since=";
const char kRepairing[] = "repairing=";

// The value of field "name=value", or a null array when field is another.
QByteArray ValueOf(const QByteArray& field, const char* name) {
    return field.startsWith(name) ? field.mid(static_cast<int>(qstrlen(name))) : QByteArray();
}

}  // namespace

Marker Marker::Read(const QString& path) {
    Marker marker;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return marker;
    // At most 64 KiB is read. Splitting yields at least one field, so an empty marker gives an
    // empty path.
    const QList<QByteArray> fields = file.read(64 * 1024).split('\0');
    marker.file = QString::fromUtf8(fields.value(0));
    for (int i = 1; i < fields.size(); ++i) {
        const QByteArray& field = fields[i];
        // Text that is no number reads as 0 and a negative count is raised to 0; unknown fields
        // are skipped.
        if (field.startsWith(kTries)) marker.tries = qMax(0, ValueOf(field, kTries).toInt());
        if (field.startsWith(kSince)) marker.since = qMax<qint64>(0, ValueOf(field, kSince).toLongLong());
        if (field.startsWith(kRepairing)) marker.repairing = QString::fromUtf8(ValueOf(field, kRepairing));
    }
    return marker;
}

bool Marker::Write(const QString& path) const {
    QByteArray bytes = file.toUtf8();
    // Zero values are left out: tries 2 alone gives the path, a NUL, then "tries=2".
    if (tries > 0) bytes += '\0' + QByteArray(kTries) + QByteArray::number(tries);
    if (since > 0) bytes += '\0' + QByteArray(kSince) + QByteArray::number(since);
    if (!repairing.isEmpty()) bytes += '\0' + QByteArray(kRepairing) + repairing.toUtf8();
    QSaveFile out(path);
    // A failed open or short write skips commit(), and the old marker stays.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

}  // namespace RecordingRepair
}  // namespace Webcam

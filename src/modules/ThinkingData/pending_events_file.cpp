/*
 * Stores a list of event bodies in one file and reads them back so that a shortened or damaged
 * file can be told from a whole one. Write puts down a first line, a length and checksum line
 * ahead of each body, and an end line with the count. Read passes the bytes of a regular file to
 * Parse, which walks them in that same order and keeps the bodies that match their checksums.
 * Problems come back as text, and an empty text means there were none.
 */
#include "pending_events_file.h"

#include "utilities/helper/regular_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace Webcam {

namespace {

// "<magic>\n", per body "<length> <sha-256 in hex>\n<body>\n", and "end <bodies>\n", so that
// a file cut short is told from a whole one.
const QByteArray kMagic = QByteArrayLiteral("orlo-pending-events 1\n");
const QByteArray kEnd = QByteArrayLiteral("end ");
// A header line longer than this is not one.
constexpr int kMaxHeaderBytes = 100;

// The bytes are wrapped, not copied, so data must stay valid during the call. The result is 64
// lower-case hex digits, the exact form Parse compares against.
QByteArray Checksum(const char* data, int size) {
    return QCryptographicHash::hash(QByteArray::fromRawData(data, size), QCryptographicHash::Sha256).toHex();
}

}  // namespace

bool PendingEventsFile::Exists() const {
    struct stat info {};
    return ::lstat(QFile::encodeName(path_).constData(), &info) == 0;
}

// A link at the path is removed itself, not its target. The result is also false when there was
// nothing to remove.
bool PendingEventsFile::Remove() const { return QFile::remove(path_); }

PendingEventsFile::Contents PendingEventsFile::Read() const {
    // Not through a link, which could lead to a device that never ends.
    const RegularFileRead file = ReadRegularFile(path_, kMaxFileBytes, false);
    Contents contents;
    switch (file.outcome) {
    case RegularFileRead::Outcome::Read:
        return Parse(file.data);
    case RegularFileRead::Outcome::Link:
        contents.damage = QStringLiteral("is a symbolic link, not a regular file");
        break;
    case RegularFileRead::Outcome::NotRegular:
        contents.damage = QStringLiteral("is %1, not a regular file").arg(FileKind(file.mode));
        break;
    case RegularFileRead::Outcome::TooLarge:
        contents.damage = QStringLiteral("is too large (more than %1 bytes)").arg(kMaxFileBytes);
        break;
    case RegularFileRead::Outcome::CannotOpen:
    case RegularFileRead::Outcome::CannotRead:
        contents.damage = QStringLiteral("cannot be read: ") + file.error;
        break;
    }
    return contents;
}

PendingEventsFile::Contents PendingEventsFile::Parse(const QByteArray& all) {
    Contents contents;
    if (!all.startsWith(kMagic)) {
        contents.damage = QStringLiteral("does not start with the expected header");
        return contents;
    }
    // at is the first byte not yet parsed. record counts from 1, so record - 1 bodies have been
    // passed, those with a bad checksum included.
    int at = kMagic.size();
    for (int record = 1;; ++record) {
        if (at >= all.size()) {
            contents.damage = QStringLiteral("ends after event %1 without its end mark").arg(record - 1);
            return contents;
        }
        const int end = all.indexOf('\n', at);
        // An 8-digit length, a space and 64 hex digits make only 73 bytes, so a newline found much
        // further on belongs to something else.
        if (end < 0 || end - at > kMaxHeaderBytes) {
            contents.damage = QStringLiteral("ends inside event %1 or has a damaged header there").arg(record);
            return contents;
        }
        const QByteArray line = all.mid(at, end - at);
        if (line.startsWith(kEnd)) {
            // After two bodies record is 3 and the line must read "end 2". It must also be the
            // last line, as bytes after it count as damage too.
            if (line.mid(kEnd.size()) != QByteArray::number(record - 1) || end + 1 != all.size())
                contents.damage = QStringLiteral("has a damaged end mark after event %1").arg(record - 1);
            return contents;
        }
        const QList<QByteArray> header = line.split(' ');
        bool numeric = false;
        // With any other number of fields numeric stays false, so the check below ends before it
        // touches header[1].
        const qint64 size = header.size() == 2 ? header[0].toLongLong(&numeric) : -1;
        const qint64 left = all.size() - (end + 1);
        if (!numeric || size < 0 || header[1].size() != 64) {
            contents.damage = QStringLiteral("has a damaged header at event %1").arg(record);
            return contents;
        }
        // The newline behind the body is counted as well: a size of 5 needs 6 bytes left.
        if (size + 1 > left) {
            contents.damage = QStringLiteral("ends inside event %1").arg(record);
            return contents;
        }
        // If no newline stands right behind the body, the length is wrong and the next header
        // cannot be found, so parsing ends here.
        if (all.at(end + 1 + int(size)) != '\n') {
            contents.damage = QStringLiteral("has a damaged length at event %1").arg(record);
            return contents;
        }
        const char* body = all.constData() + end + 1;
        // A wrong checksum loses this body alone, since its length still leads to the next header.
        // Only the first damage is reported.
        if (Checksum(body, int(size)) == header[1]) {
            contents.bodies.emplace_back(body, std::size_t(size));
        } else if (contents.damage.isEmpty()) {
            contents.damage = QStringLiteral("has a damaged event %1").arg(record);
        }
        // With the header's newline at 70 and a size of 5, the body fills 71 to 75, its newline is
        // at 76 and the next header starts at 77.
        at = end + 1 + int(size) + 1;
    }
}

QString PendingEventsFile::Write(const std::vector<std::string>& bodies) const {
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // The bodies are the user's usage data: no one else reads them.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The write results need no check here: QSaveFile remembers a failed write and makes commit
    // fail.
    file.write(kMagic);
    for (const std::string& body : bodies) {
        const int size = static_cast<int>(body.size());
        file.write(QByteArray::number(size) + ' ' + Checksum(body.data(), size) + '\n');
        file.write(body.data(), size);
        file.write("\n", 1);
    }
    file.write(kEnd + QByteArray::number(qulonglong(bodies.size())) + '\n');
    // Nothing replaces the old file unless every write went through.
    if (!file.commit()) return file.errorString();
    return QString();
}

}  // namespace Webcam

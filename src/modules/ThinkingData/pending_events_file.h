#pragma once

#include <QString>

#include <string>
#include <vector>

namespace Webcam {

// The small file beside the event store that keeps, from one exit to the next start, the
// bodies a locked store would not take. It holds the same encoded bodies as the store. Each
// body carries its length and checksum, so damage costs only the bodies it touches.
class PendingEventsFile {
public:
    struct Contents {
        std::vector<std::string> bodies;
        // Empty when the whole file was read; otherwise what was wrong with it. The bodies
        // before the damage (and those after a body that failed only its checksum) are kept.
        QString damage;
    };

    // Larger files are not read: none the store writes comes near this.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    explicit PendingEventsFile(const QString& path) : path_(path) {}

    const QString& path() const { return path_; }
    // Anything at the path, a link that leads nowhere included.
    bool Exists() const;
    // Only a regular file is read, and never more than kMaxFileBytes of it: a FIFO, a device,
    // a directory or a symbolic link in its place is reported as damage without being read,
    // so that the read can neither block nor run on.
    Contents Read() const;
    // What a file of these bytes holds.
    static Contents Parse(const QByteArray& all);
    // Replaces the file as a whole (a temporary file renamed over it), readable by the user
    // alone. Empty on success, otherwise why it failed; the old file is then left as it was.
    QString Write(const std::vector<std::string>& bodies) const;
    bool Remove() const;

private:
    QString path_;
};

}  // namespace Webcam

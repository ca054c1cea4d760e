#include "camera/recording_repair.h"

#include "camera/recording_remux.h"
#include "camera/recording_repair_marker.h"
#include "utilities/helper/helper.h"
#include "utilities/log/logger.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Webcam {
namespace RecordingRepair {

namespace {

const char kMarkerSuffix[] = ".recording";
const char kRepairSuffix[] = ".repairing";

// Room the copy leaves free beside its own size and index, for the programs that write there.
constexpr quint64 kSpareBytes = 64ull << 20;

// A marker whose repair keeps failing for a cause that may pass goes after ten failed starts
// once a week has passed since the first (a holiday with the drive unplugged, a disk full
// for days), or after fifty starts whatever the clock says.
constexpr int kGiveUpTries = 10;
constexpr qint64 kGiveUpSeconds = 7 * 24 * 3600;
constexpr int kGiveUpTriesAlways = 50;

// As many links as the kernel follows.
constexpr int kMaxLinks = 40;

QString MarkerPath(const QString& file, const QString& folder) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    const QByteArray name = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Md5).toHex();
    return folder + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1String(kMarkerSuffix);
}

QString FolderOf(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
}

Failure ErrnoFailure(const QString& what) { return FailureOf(what, AVERROR(errno)); }

// The file a path names, following symlinks at its last step (a relative one from the link's
// folder): the repair rewrites that file and leaves the links as they are.
QString Resolved(const QString& path) {
    QString at = path;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        const QByteArray name = QFile::encodeName(at);
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.constData(), link.data(), static_cast<std::size_t>(link.size()));
        if (length <= 0 || length >= link.size()) return at;
        link.truncate(static_cast<int>(length));
        const QString next = QFile::decodeName(link);
        at = next.startsWith(QLatin1Char('/')) ? next : FolderOf(at) + QLatin1Char('/') + next;
    }
    return at;
}

// Removes a copy that a repair left behind: only a regular file named as the repair names them.
void RemoveRepairing(const QString& path) {
    if (!path.endsWith(QLatin1String(kRepairSuffix))) return;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (::unlink(name.constData()) == 0)
        LOG(INFO) << "removed the unfinished copy of a repair: " << path;
    else
        LOG(WARNING) << "cannot remove the unfinished copy of a repair: " << path;
}

Failure StatRecording(const QByteArray& path, struct stat* info) {
    if (::stat(path.constData(), info) != 0) return ErrnoFailure(QStringLiteral("cannot read it"));
    if (!S_ISREG(info->st_mode)) return {QStringLiteral("it is no recording but a folder or device"), false};
    return {};
}

QString Megabytes(quint64 bytes) { return QString::number(double(bytes) / (1 << 20), 'f', 1); }

// The copy needs the recording's size and its index, and leaves room for others.
Failure CheckRoom(const QString& folder, qint64 size) {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return ErrnoFailure(QStringLiteral("cannot see the free space"));
    const quint64 free = quint64(disk.f_bavail) * disk.f_frsize;
    const quint64 needed = quint64(size) + quint64(size) / 100 + kSpareBytes;
    if (free >= needed) return {};
    return {QStringLiteral("not enough free space for the copy: %1 MB free, %2 MB needed")
                .arg(Megabytes(free), Megabytes(needed)),
            true};
}

// The copy takes the original's place as the user left it: its owner and group where that
// is allowed (first, since a change of owner clears set-id bits), its mode and its dates.
Failure CopyAttributes(const struct stat& original, const QByteArray& copy) {
    struct stat now {};
    if (::stat(copy.constData(), &now) == 0 && (now.st_uid != original.st_uid || now.st_gid != original.st_gid) &&
        ::chown(copy.constData(), original.st_uid, original.st_gid) != 0 &&
        ::chown(copy.constData(), static_cast<uid_t>(-1), original.st_gid) != 0)
        LOG(WARNING) << "the rebuilt recording keeps the group it was made with";
    if (::chmod(copy.constData(), original.st_mode & 07777) != 0)
        return ErrnoFailure(QStringLiteral("cannot give the new file the mode of the original"));
    const struct timespec times[2] = {original.st_atim, original.st_mtim};
    if (::utimensat(AT_FDCWD, copy.constData(), times, 0) != 0)
        return ErrnoFailure(QStringLiteral("cannot give the new file the dates of the original"));
    return {};
}

// The rename takes the copy's place on disk only once its folder is written.
Failure Replace(const QByteArray& copy, const QByteArray& original, const QString& folder) {
    if (std::rename(copy.constData(), original.constData()) != 0)
        return ErrnoFailure(QStringLiteral("cannot replace the original"));
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return {};
}

RebuildOutcome OutcomeOf(const Failure& failure) {
    if (failure.stopped) return RebuildOutcome::Stopped;
    return failure.mayPass ? RebuildOutcome::MayPass : RebuildOutcome::CannotRepair;
}

// Rebuilds target, the file itself (no link).
RebuildOutcome RebuildAt(const QString& target, QString* reason, const std::atomic<bool>* stop) {
    const QString temp = target + QLatin1String(kRepairSuffix);
    const QByteArray source = QFile::encodeName(target);
    const QByteArray copy = QFile::encodeName(temp);
    // A repair killed earlier left its copy; its room counts as free.
    RemoveRepairing(temp);
    struct stat original {};
    Failure failure = StatRecording(source, &original);
    if (!failure.failed()) failure = CheckRoom(FolderOf(target), original.st_size);
    if (!failure.failed()) failure = Remux(source, copy, stop);
    if (!failure.failed()) failure = CopyAttributes(original, copy);
    if (!failure.failed()) failure = Replace(copy, source, FolderOf(target));
    if (!failure.failed()) return RebuildOutcome::Rebuilt;
    QFile::remove(temp);
    *reason = failure.reason;
    return OutcomeOf(failure);
}

}  // namespace

QString MarkerFolder() { return Helper::GetAppLocalDataDir() + QStringLiteral("/recording"); }

void MarkStarted(const QString& file, const QString& folder) {
    QDir().mkpath(folder);
    QFile marker(MarkerPath(file, folder));
    const QByteArray path = QFileInfo(file).absoluteFilePath().toUtf8();
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) || marker.write(path) != path.size())
        LOG(WARNING) << "cannot mark recording in progress: " << marker.fileName();
}

void MarkFinished(const QString& file, const QString& folder) { QFile::remove(MarkerPath(file, folder)); }

RebuildOutcome Rebuild(const QString& file, QString* reason, const std::atomic<bool>* stop) {
    return RebuildAt(Resolved(file), reason, stop);
}

namespace {

QStringList Markers(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*") + QLatin1String(kMarkerSuffix)}, QDir::Files, QDir::Name);
}

// Removes the marker and whatever copy a repair of its recording left behind.
void Forget(const QString& markerPath, const Marker& marker, const QString& target) {
    RemoveRepairing(marker.repairing);
    RemoveRepairing(target + QLatin1String(kRepairSuffix));
    QFile::remove(markerPath);
}

bool GivesUp(const Marker& marker, qint64 now) {
    return marker.tries >= kGiveUpTriesAlways || (marker.tries >= kGiveUpTries && now - marker.since >= kGiveUpSeconds);
}

// A failure whose cause may pass: the marker counts it and stays for the next start, up to
// the bound.
void TryLater(const QString& markerPath, Marker marker, const QString& target, const QString& reason) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    ++marker.tries;
    if (marker.since <= 0 || marker.since > now) marker.since = now;
    marker.repairing.clear();
    if (GivesUp(marker, now)) {
        LOG(ERROR) << "cannot repair recording " << marker.file << ": " << reason << "; given up after "
                   << marker.tries << " starts in " << (now - marker.since) / (24 * 3600)
                   << " days, the file is kept as it was";
        Forget(markerPath, marker, target);
        return;
    }
    LOG(WARNING) << "cannot repair recording " << marker.file << ": " << reason
                 << "; the file is kept as it was and tried again at the next start";
    if (!marker.Write(markerPath)) LOG(WARNING) << "cannot count the try in the marker " << markerPath;
}

// A recording that is not where its marker says: gone for good from a folder that exists;
// otherwise its folder (a drive not mounted yet) may come back.
void Missing(const QString& markerPath, const Marker& marker, const QString& target) {
    const QString folder = FolderOf(target);
    if (QFileInfo(folder).isDir()) {
        LOG(INFO) << "unfinished recording is gone: " << marker.file;
        Forget(markerPath, marker, target);
    } else {
        TryLater(markerPath, marker, target, QStringLiteral("its folder %1 is missing").arg(folder));
    }
}

// Repairs the recording of one marker. False when asked to stop.
bool RepairOne(const QString& markerPath, int* repaired, const std::atomic<bool>* stop) {
    Marker marker = Marker::Read(markerPath);
    if (marker.file.isEmpty()) {
        LOG(INFO) << "unfinished recording is gone: " << markerPath;
        QFile::remove(markerPath);
        return true;
    }
    // What a repair killed earlier left behind; its room counts as free.
    RemoveRepairing(marker.repairing);
    const QString target = Resolved(marker.file);
    struct stat info {};
    if (::stat(QFile::encodeName(target).constData(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        Missing(markerPath, marker, target);
        return true;
    }
    // Named before the copy starts, so a kill leaves no copy that nothing knows of.
    marker.repairing = target + QLatin1String(kRepairSuffix);
    if (!marker.Write(markerPath)) LOG(WARNING) << "cannot note the repair in the marker " << markerPath;
    LOG(INFO) << "rebuilding the index of an unfinished recording: " << marker.file;
    if (target != marker.file) LOG(INFO) << "the recording is a link; rebuilt is the file it names: " << target;
    QString reason;
    switch (RebuildAt(target, &reason, stop)) {
    case RebuildOutcome::Rebuilt:
        LOG(INFO) << "recording repaired: " << marker.file;
        ++*repaired;
        Forget(markerPath, marker, target);
        return true;
    case RebuildOutcome::CannotRepair:
        LOG(ERROR) << "cannot repair recording " << marker.file << ": " << reason << "; the file is kept as it was";
        Forget(markerPath, marker, target);
        return true;
    case RebuildOutcome::MayPass:
        TryLater(markerPath, marker, target, reason);
        return true;
    case RebuildOutcome::Stopped:
        break;
    }
    LOG(INFO) << "the repair of recording " << marker.file << " stopped; tried again at the next start";
    return false;
}

int RepairMarkers(const QString& folder, const QStringList& markers, const std::atomic<bool>* stop) {
    int repaired = 0;
    for (const QString& name : markers) {
        if (stop && *stop) break;
        if (!RepairOne(folder + QLatin1Char('/') + name, &repaired, stop)) break;
    }
    return repaired;
}

}  // namespace

int RepairMarked(const QString& folder, const std::atomic<bool>* stop) {
    return RepairMarkers(folder, Markers(folder), stop);
}

Worker::~Worker() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void Worker::Start(const QString& folder) {
    if (thread_.joinable()) return;
    // Listed here, before any new recording can add its own marker.
    const QStringList markers = Markers(folder);
    if (markers.isEmpty()) return;
    thread_ = std::thread([this, folder, markers] { RepairMarkers(folder, markers, &stop_); });
}

}  // namespace RecordingRepair
}  // namespace Webcam

#include "camera/recording_repair.h"

#include "utilities/helper/helper.h"
#include "utilities/log/logger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace Webcam {
namespace RecordingRepair {

namespace {

const char kMarkerSuffix[] = ".recording";
const char kRepairSuffix[] = ".repairing";

QString ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof(text));
    return QString::fromLocal8Bit(text);
}

QString MarkerPath(const QString& file, const QString& folder) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    const QByteArray name = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Md5).toHex();
    return folder + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1String(kMarkerSuffix);
}

bool SyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;

// Copies every packet that can be read from in into the file at target, in the container
// that source's name asks for. False (reason set) when nothing could be copied.
bool Remux(AVFormatContext* in, const QByteArray& source, const QByteArray& target, QString* reason,
           const std::atomic<bool>* stop) {
    AVFormatContext* raw = nullptr;
    int ret = avformat_alloc_output_context2(&raw, av_guess_format(nullptr, source.constData(), nullptr), nullptr,
                                             target.constData());
    if (ret < 0 || !raw) {
        *reason = QStringLiteral("no output: ") + ErrorText(ret);
        return false;
    }
    Output out(raw);
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(out.get(), nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, in->streams[i]->codecpar) < 0) {
            *reason = QStringLiteral("cannot copy stream %1").arg(i);
            return false;
        }
        stream->codecpar->codec_tag = 0;
        stream->time_base = in->streams[i]->time_base;
        stream->avg_frame_rate = in->streams[i]->avg_frame_rate;
    }
    ret = avio_open(&out->pb, target.constData(), AVIO_FLAG_WRITE);
    if (ret >= 0) ret = avformat_write_header(out.get(), nullptr);
    if (ret < 0) {
        *reason = QStringLiteral("cannot write the new file: ") + ErrorText(ret);
        return false;
    }
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    long copied = 0;
    long skipped = 0;
    // The file ends where the recording was cut: a read error there ends the copy.
    while (av_read_frame(in, packet.get()) >= 0) {
        if (stop && *stop) {
            *reason = QStringLiteral("stopped");
            return false;
        }
        const AVStream* from = in->streams[packet->stream_index];
        const AVStream* to = out->streams[packet->stream_index];
        av_packet_rescale_ts(packet.get(), from->time_base, to->time_base);
        packet->pos = -1;
        ret = av_interleaved_write_frame(out.get(), packet.get());
        av_packet_unref(packet.get());
        if (ret >= 0) {
            ++copied;
        } else if (out->pb->error < 0) {
            *reason = QStringLiteral("cannot write the new file: ") + ErrorText(out->pb->error);
            return false;
        } else {
            ++skipped;  // a packet whose time goes backwards
        }
    }
    if (copied == 0) {
        *reason = QStringLiteral("no packet could be read");
        return false;
    }
    ret = av_write_trailer(out.get());
    if (ret >= 0) ret = avio_closep(&out->pb);
    if (ret < 0) {
        *reason = QStringLiteral("cannot finish the new file: ") + ErrorText(ret);
        return false;
    }
    LOG(INFO) << "recording packets copied: " << copied << ", skipped: " << skipped;
    return true;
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

bool Rebuild(const QString& file, QString* reason, const std::atomic<bool>* stop) {
    const QByteArray source = QFile::encodeName(file);
    const QString temp = file + QLatin1String(kRepairSuffix);
    const QByteArray target = QFile::encodeName(temp);
    AVFormatContext* raw = nullptr;
    const int ret = avformat_open_input(&raw, source.constData(), nullptr, nullptr);
    if (ret < 0) {
        *reason = QStringLiteral("cannot read it: ") + ErrorText(ret);
        return false;
    }
    Input in(raw);
    // Without an index the streams' parameters come from their first packets.
    avformat_find_stream_info(in.get(), nullptr);
    if (in->nb_streams == 0) {
        *reason = QStringLiteral("no stream in it");
        return false;
    }
    const bool copied = Remux(in.get(), source, target, reason, stop);
    in.reset();
    // The original stays until the new file is complete and on disk.
    if (!copied || !SyncFile(temp)) {
        if (copied) *reason = QStringLiteral("cannot flush the new file");
        QFile::remove(temp);
        return false;
    }
    if (std::rename(target.constData(), source.constData()) != 0) {
        *reason = QStringLiteral("cannot replace the original");
        QFile::remove(temp);
        return false;
    }
    return true;
}

namespace {

QStringList Markers(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*") + QLatin1String(kMarkerSuffix)}, QDir::Files, QDir::Name);
}

int RepairMarkers(const QString& folder, const QStringList& markers, const std::atomic<bool>* stop) {
    int repaired = 0;
    for (const QString& name : markers) {
        if (stop && *stop) break;
        const QString markerPath = folder + QLatin1Char('/') + name;
        QFile marker(markerPath);
        const QString file = marker.open(QIODevice::ReadOnly) ? QString::fromUtf8(marker.read(64 * 1024)) : QString();
        marker.close();
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            LOG(INFO) << "unfinished recording is gone: " << file;
            QFile::remove(markerPath);
            continue;
        }
        LOG(INFO) << "rebuilding the index of an unfinished recording: " << file;
        QString reason;
        if (Rebuild(file, &reason, stop)) {
            LOG(INFO) << "recording repaired: " << file;
            ++repaired;
        } else {
            LOG(ERROR) << "cannot repair recording " << file << ": " << reason << "; the file is kept as it was";
            // Asked to stop: tried again at the next start.
            if (stop && *stop) break;
        }
        QFile::remove(markerPath);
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

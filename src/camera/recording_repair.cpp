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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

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

// What one stream of a file holds: its packets and the latest timestamp among them.
struct StreamCount {
    long packets = 0;
    std::int64_t last = AV_NOPTS_VALUE;
    AVRational time_base{0, 1};
};
using Counts = std::vector<StreamCount>;

Counts NewCounts(const AVFormatContext* file) {
    Counts counts(file->nb_streams);
    for (unsigned i = 0; i < file->nb_streams; ++i) counts[i].time_base = file->streams[i]->time_base;
    return counts;
}

void Count(Counts* counts, const AVPacket& packet) {
    StreamCount& count = (*counts)[static_cast<std::size_t>(packet.stream_index)];
    ++count.packets;
    const std::int64_t time = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (time != AV_NOPTS_VALUE && (count.last == AV_NOPTS_VALUE || time > count.last)) count.last = time;
}

QString Seconds(const StreamCount& count) {
    return count.last == AV_NOPTS_VALUE ? QStringLiteral("no time")
                                        : QString::number(count.last * av_q2d(count.time_base), 'f', 3) + " s";
}

// Empty when rebuilt holds every stream of read with as many packets, up to the same time
// (within a tick of the coarser time base); otherwise what it lacks.
QString WhatIsWorse(const Counts& read, const Counts& rebuilt) {
    if (rebuilt.size() != read.size())
        return QStringLiteral("%1 streams read, %2 in the rebuilt file").arg(read.size()).arg(rebuilt.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const StreamCount& was = read[i];
        const StreamCount& is = rebuilt[i];
        const double tick = std::max(av_q2d(was.time_base), av_q2d(is.time_base));
        const bool time_kept = was.last == AV_NOPTS_VALUE ||
                               (is.last != AV_NOPTS_VALUE &&
                                std::fabs(is.last * av_q2d(is.time_base) - was.last * av_q2d(was.time_base)) <= tick);
        if (is.packets < was.packets || !time_kept)
            return QStringLiteral("stream %1 has %2 packets up to %3, the rebuilt file %4 up to %5")
                .arg(i)
                .arg(was.packets)
                .arg(Seconds(was))
                .arg(is.packets)
                .arg(Seconds(is));
    }
    return QString();
}

// The input's tag stays where the container knows it for the same codec (a camera's own
// MJPEG fourcc); otherwise the muxer picks its own.
unsigned int OutputTag(const AVOutputFormat* format, const AVCodecParameters& in) {
    if (!format->codec_tag || av_codec_get_id(format->codec_tag, in.codec_tag) == in.codec_id) return in.codec_tag;
    unsigned int tag = 0;
    return av_codec_get_tag2(format->codec_tag, in.codec_id, &tag) ? 0 : in.codec_tag;
}

// One output stream per input stream, set up as FFmpeg's stream copy does: the muxer is
// offered the input's timing and picks the time base it writes at its header.
bool AddCopyStreams(const AVFormatContext* in, AVFormatContext* out, QString* reason) {
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        const AVStream* from = in->streams[i];
        AVStream* to = avformat_new_stream(out, nullptr);
        if (!to || avcodec_parameters_copy(to->codecpar, from->codecpar) < 0 ||
            avformat_transfer_internal_stream_timing_info(out->oformat, to, from, AVFMT_TBCF_AUTO) < 0) {
            *reason = QStringLiteral("cannot copy stream %1").arg(i);
            return false;
        }
        to->codecpar->codec_tag = OutputTag(out->oformat, *from->codecpar);
        // An AC-3 WAVE header's block size is its largest frame (3840 bytes); the AVI
        // muxer would write it as the track's sample size, and readers would then count
        // the track's time in bytes instead of frames.
        if (to->codecpar->codec_id == AV_CODEC_ID_AC3) to->codecpar->block_align = 0;
        to->time_base = av_stream_get_codec_timebase(to);
        if (to->time_base.num <= 0 || to->time_base.den <= 0) to->time_base = from->time_base;
        to->avg_frame_rate = from->avg_frame_rate;
    }
    return true;
}

// Copies every packet that can be read from in into the file at target, in the container
// that source's name asks for, each packet from its input stream's time base into the
// time base the muxer chose for it. False (reason set) when nothing could be copied.
bool Remux(AVFormatContext* in, const QByteArray& source, const QByteArray& target, Counts* read, QString* reason,
           const std::atomic<bool>* stop) {
    AVFormatContext* raw = nullptr;
    int ret = avformat_alloc_output_context2(&raw, av_guess_format(nullptr, source.constData(), nullptr), nullptr,
                                             target.constData());
    if (ret < 0 || !raw) {
        *reason = QStringLiteral("no output: ") + ErrorText(ret);
        return false;
    }
    Output out(raw);
    if (!AddCopyStreams(in, out.get(), reason)) return false;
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
    *read = NewCounts(in);
    long copied = 0;
    long skipped = 0;
    // The file ends where the recording was cut: a read error there ends the copy.
    while (av_read_frame(in, packet.get()) >= 0) {
        if (stop && *stop) {
            *reason = QStringLiteral("stopped");
            return false;
        }
        Count(read, *packet);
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

// The file opened and its streams probed: without an index their parameters come from
// their first packets. Null, with the reason, when it cannot be read.
Input OpenProbed(const QByteArray& path, const char* failure, QString* reason) {
    AVFormatContext* raw = nullptr;
    const int ret = avformat_open_input(&raw, path.constData(), nullptr, nullptr);
    if (ret < 0) {
        *reason = QLatin1String(failure) + ErrorText(ret);
        return nullptr;
    }
    Input input(raw);
    avformat_find_stream_info(input.get(), nullptr);
    return input;
}

// Reads the rebuilt file back as a player would and compares it with what was read from
// the original. False (reason set) when it holds less.
bool CheckRebuilt(const QByteArray& target, const Counts& read, QString* reason, const std::atomic<bool>* stop) {
    Input rebuilt = OpenProbed(target, "cannot read the rebuilt file: ", reason);
    if (!rebuilt) return false;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    Counts counts = NewCounts(rebuilt.get());
    while (av_read_frame(rebuilt.get(), packet.get()) >= 0) {
        if (stop && *stop) {
            *reason = QStringLiteral("stopped");
            return false;
        }
        Count(&counts, *packet);
        av_packet_unref(packet.get());
    }
    const QString worse = WhatIsWorse(read, counts);
    if (worse.isEmpty()) return true;
    *reason = QStringLiteral("the rebuilt file is worse: ") + worse;
    return false;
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
    Input in = OpenProbed(source, "cannot read it: ", reason);
    if (!in) return false;
    if (in->nb_streams == 0) {
        *reason = QStringLiteral("no stream in it");
        return false;
    }
    Counts read;
    const bool copied = Remux(in.get(), source, target, &read, reason, stop);
    in.reset();
    // The original stays until the new file is complete, on disk, and holds what the original did.
    bool checked = copied && SyncFile(temp);
    if (copied && !checked) *reason = QStringLiteral("cannot flush the new file");
    if (checked) checked = CheckRebuilt(target, read, reason, stop);
    if (!checked) {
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

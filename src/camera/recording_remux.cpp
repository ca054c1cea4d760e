#include "camera/recording_remux.h"

#include "camera/jpeg_picture_size.h"
#include "utilities/log/logger.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Webcam {
namespace RecordingRepair {

namespace {

QString ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof(text));
    return QString::fromLocal8Bit(text);
}

// Causes outside the file itself: its disk, its mount, the rights on it, the machine.
bool MayPass(int code) {
    static const int kPassing[] = {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM,  EROFS, EIO,    ENOENT,    ENOTDIR, ENOMEM,
                                   EMFILE, ENFILE, EBUSY, ENODEV, ENXIO, ESTALE, EAGAIN, ETIMEDOUT, EINTR};
    return std::any_of(std::begin(kPassing), std::end(kPassing), [code](int error) { return code == AVERROR(error); });
}

Failure Stopped() { return {QStringLiteral("stopped"), true, true}; }

Failure OutOfMemory() { return {QStringLiteral("out of memory"), true}; }

Failure SyncFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return synced ? Failure() : FailureOf(QStringLiteral("cannot flush the new file"), AVERROR(error));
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
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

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

std::int64_t TimeOf(const AVPacket& packet) { return packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts; }

void Count(StreamCount* count, std::int64_t time) {
    ++count->packets;
    if (time != AV_NOPTS_VALUE && (count->last == AV_NOPTS_VALUE || time > count->last)) count->last = time;
}

QString Seconds(const StreamCount& count) {
    return count.last == AV_NOPTS_VALUE ? QStringLiteral("no time")
                                        : QString::number(count.last * av_q2d(count.time_base), 'f', 3) + " s";
}

// A copy under way: what the muxer took of each stream is what the rebuilt file must hold.
struct Copy {
    AVFormatContext* in = nullptr;
    AVFormatContext* out = nullptr;
    Counts accepted;
    std::vector<long> refused;  // a time that goes backwards
    std::vector<long> cut;      // a last packet the cut left unfinished

    long Copied() const {
        long sum = 0;
        for (const StreamCount& count : accepted) sum += count.packets;
        return sum;
    }
};

// A few refusals are glitches the copy may drop; more mean the muxer reads the stream's
// times otherwise than the demuxer did, and the copy would lose what a player plays.
long RefusalsAllowed(long read) { return std::max(1L, read / 100); }

// Empty when rebuilt holds every stream with the packets the muxer took, up to the same time
// (within a tick of the coarser time base); otherwise what it lacks.
QString WhatIsWorse(const Copy& copy, const Counts& rebuilt) {
    const Counts& took = copy.accepted;
    if (rebuilt.size() != took.size())
        return QStringLiteral("%1 streams read, %2 in the rebuilt file").arg(took.size()).arg(rebuilt.size());
    for (std::size_t i = 0; i < took.size(); ++i) {
        const StreamCount& was = took[i];
        const StreamCount& is = rebuilt[i];
        const long read = was.packets + copy.refused[i];
        if (copy.refused[i] > RefusalsAllowed(read))
            return QStringLiteral("stream %1 has %2 packets, the muxer refused %3 of them")
                .arg(i)
                .arg(read)
                .arg(copy.refused[i]);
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
Failure AddCopyStreams(const AVFormatContext* in, AVFormatContext* out) {
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        const AVStream* from = in->streams[i];
        AVStream* to = avformat_new_stream(out, nullptr);
        if (!to || avcodec_parameters_copy(to->codecpar, from->codecpar) < 0 ||
            avformat_transfer_internal_stream_timing_info(out->oformat, to, from, AVFMT_TBCF_AUTO) < 0)
            return {QStringLiteral("cannot copy stream %1").arg(i), false};
        to->codecpar->codec_tag = OutputTag(out->oformat, *from->codecpar);
        // An AC-3 WAVE header's block size is its largest frame (3840 bytes); the AVI
        // muxer would write it as the track's sample size, and readers would then count
        // the track's time in bytes instead of frames.
        if (to->codecpar->codec_id == AV_CODEC_ID_AC3) to->codecpar->block_align = 0;
        to->time_base = av_stream_get_codec_timebase(to);
        if (to->time_base.num <= 0 || to->time_base.den <= 0) to->time_base = from->time_base;
        to->avg_frame_rate = from->avg_frame_rate;
    }
    return {};
}

// Writes one packet (and releases its data). A packet the muxer refuses for its time is
// counted and left out; only a failed write fails the copy.
Failure WritePacket(Copy* copy, AVPacket* packet) {
    const int index = packet->stream_index;
    const std::int64_t time = TimeOf(*packet);
    av_packet_rescale_ts(packet, copy->in->streams[index]->time_base, copy->out->streams[index]->time_base);
    packet->pos = -1;
    const int ret = av_interleaved_write_frame(copy->out, packet);
    av_packet_unref(packet);
    if (ret >= 0) {
        Count(&copy->accepted[static_cast<std::size_t>(index)], time);
        return {};
    }
    if (copy->out->pb->error < 0) return FailureOf(QStringLiteral("cannot write the new file"), copy->out->pb->error);
    if (ret != AVERROR(EINVAL)) return FailureOf(QStringLiteral("cannot write the new file"), ret);
    ++copy->refused[static_cast<std::size_t>(index)];
    return {};
}

// The last packet of a stream that the cut left unfinished: read short of its chunk, or a
// picture without its JPEG end. Decoders take either for invalid data.
bool IsCutShort(const AVStream& stream, const AVPacket& packet) {
    if (packet.flags & AV_PKT_FLAG_CORRUPT) return true;
    return stream.codecpar->codec_id == AV_CODEC_ID_MJPEG &&
           !JpegPictureComplete(packet.data, static_cast<std::size_t>(std::max(packet.size, 0)));
}

// Copies the packets; each stream's latest is held back until the next arrives, so the last
// one, which the cut may have left unfinished, can be judged before it is written.
Failure CopyPackets(Copy* copy, const std::atomic<bool>* stop) {
    std::vector<Packet> held(copy->in->nb_streams);
    Packet packet(av_packet_alloc());
    if (!packet) return OutOfMemory();
    while (av_read_frame(copy->in, packet.get()) >= 0) {
        if (stop && *stop) return Stopped();
        const auto index = static_cast<std::size_t>(packet->stream_index);
        if (index >= held.size()) {  // a stream that turned up after the header
            av_packet_unref(packet.get());
            continue;
        }
        Packet& last = held[index];
        if (last) {
            const Failure failure = WritePacket(copy, last.get());
            if (failure.failed()) return failure;
        } else {
            last.reset(av_packet_alloc());
            if (!last) return OutOfMemory();
        }
        av_packet_move_ref(last.get(), packet.get());
    }
    // The file ends where the recording was cut; a read error before that is no end.
    if (copy->in->pb && copy->in->pb->error < 0)
        return FailureOf(QStringLiteral("cannot read it"), copy->in->pb->error);
    for (std::size_t index = 0; index < held.size(); ++index) {
        if (!held[index]) continue;
        if (IsCutShort(*copy->in->streams[index], *held[index])) {
            ++copy->cut[index];
            continue;
        }
        const Failure failure = WritePacket(copy, held[index].get());
        if (failure.failed()) return failure;
    }
    return {};
}

Failure OpenOutput(const AVFormatContext* in, const QByteArray& source, const QByteArray& target, Output* out) {
    AVFormatContext* raw = nullptr;
    const int ret = avformat_alloc_output_context2(&raw, av_guess_format(nullptr, source.constData(), nullptr),
                                                   nullptr, target.constData());
    if (ret < 0 || !raw) return {QStringLiteral("no output: ") + ErrorText(ret), false};
    out->reset(raw);
    const Failure failure = AddCopyStreams(in, raw);
    if (failure.failed()) return failure;
    int opened = avio_open(&raw->pb, target.constData(), AVIO_FLAG_WRITE);
    if (opened >= 0) opened = avformat_write_header(raw, nullptr);
    return opened < 0 ? FailureOf(QStringLiteral("cannot write the new file"), opened) : Failure();
}

// Writes the copy of in into target. copy->accepted tells what it holds.
Failure WriteCopy(AVFormatContext* in, const QByteArray& source, const QByteArray& target, Copy* copy,
                  const std::atomic<bool>* stop) {
    Output out;
    Failure failure = OpenOutput(in, source, target, &out);
    if (failure.failed()) return failure;
    copy->in = in;
    copy->out = out.get();
    copy->accepted = NewCounts(in);
    copy->refused.assign(in->nb_streams, 0);
    copy->cut.assign(in->nb_streams, 0);
    failure = CopyPackets(copy, stop);
    if (failure.failed()) return failure;
    if (copy->Copied() == 0) return {QStringLiteral("no packet could be read"), false};
    int ret = av_write_trailer(out.get());
    if (ret >= 0) ret = avio_closep(&out->pb);
    if (ret < 0) return FailureOf(QStringLiteral("cannot finish the new file"), ret);
    const long cut = std::accumulate(copy->cut.begin(), copy->cut.end(), 0L);
    const long refused = std::accumulate(copy->refused.begin(), copy->refused.end(), 0L);
    LOG(INFO) << "recording packets copied: " << copy->Copied() << ", skipped: " << cut + refused
              << " (cut short: " << cut << ", refused by the muxer: " << refused << ")";
    return {};
}

// The file opened and its streams probed: without an index their parameters come from
// their first packets.
Input OpenProbed(const QByteArray& path, const QString& what, Failure* failure) {
    AVFormatContext* raw = nullptr;
    const int ret = avformat_open_input(&raw, path.constData(), nullptr, nullptr);
    if (ret < 0) {
        *failure = FailureOf(what, ret);
        return nullptr;
    }
    Input input(raw);
    avformat_find_stream_info(input.get(), nullptr);
    return input;
}

// Reads the rebuilt file back as a player would and compares it with what the copy wrote.
Failure CheckRebuilt(const QByteArray& target, const Copy& copy, const std::atomic<bool>* stop) {
    Failure failure;
    Input rebuilt = OpenProbed(target, QStringLiteral("cannot read the rebuilt file"), &failure);
    if (!rebuilt) return failure;
    Packet packet(av_packet_alloc());
    if (!packet) return OutOfMemory();
    Counts counts = NewCounts(rebuilt.get());
    while (av_read_frame(rebuilt.get(), packet.get()) >= 0) {
        if (stop && *stop) return Stopped();
        if (static_cast<std::size_t>(packet->stream_index) < counts.size())
            Count(&counts[static_cast<std::size_t>(packet->stream_index)], TimeOf(*packet));
        av_packet_unref(packet.get());
    }
    if (rebuilt->pb && rebuilt->pb->error < 0)
        return FailureOf(QStringLiteral("cannot read the rebuilt file"), rebuilt->pb->error);
    const QString worse = WhatIsWorse(copy, counts);
    if (worse.isEmpty()) return {};
    return {QStringLiteral("the rebuilt file is worse: ") + worse, false};
}

}  // namespace

Failure FailureOf(const QString& what, int averror) {
    return {what + QStringLiteral(": ") + ErrorText(averror), MayPass(averror)};
}

Failure Remux(const QByteArray& source, const QByteArray& target, const std::atomic<bool>* stop) {
    Failure failure;
    Input in = OpenProbed(source, QStringLiteral("cannot read it"), &failure);
    if (!in) return failure;
    if (in->nb_streams == 0) return {QStringLiteral("no stream in it"), false};
    Copy copy;
    failure = WriteCopy(in.get(), source, target, &copy, stop);
    in.reset();
    // The original stays until the new file is complete, on disk, and holds what the original did.
    if (!failure.failed()) failure = SyncFile(target);
    if (!failure.failed()) failure = CheckRebuilt(target, copy, stop);
    return failure;
}

}  // namespace RecordingRepair
}  // namespace Webcam

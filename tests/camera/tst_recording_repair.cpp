// Recordings cut short (a kill, a full disk) have no index; the next start rebuilds it
// from the packets, and the original stays until the rebuilt file is complete and holds
// every stream's packets up to the same time.
#include "camera/recording_repair.h"

#include "../app/helper_process.h"
#include "camera/camera_recorder.h"
#include "file_size_limit.h"
#include "log_capture.h"
#include "packet_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include <signal.h>

namespace {

namespace Repair = Webcam::RecordingRepair;

// The file's duration in seconds as a player reads it; negative when it has none.
double Duration(const QString& path) {
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return -2;
    avformat_find_stream_info(context, nullptr);
    const double seconds = context->duration > 0 ? double(context->duration) / AV_TIME_BASE : -1;
    avformat_close_input(&context);
    return seconds;
}

QStringList Markers() { return QDir(Repair::MarkerFolder()).entryList({"*.recording"}, QDir::Files); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RecordingRepairTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(Repair::MarkerFolder()).removeRecursively(); }
    QTemporaryDir dir_;
};

// What records into a file until it is killed: the recorder (a helper program) or the
// ffmpeg tool writing MJPEG and AC-3 48 kHz stereo into an AVI file.
struct CutRecorder {
    const char* name;
    QString program;
    QStringList (*arguments)(const QString& path);
    // Waits until the recorder has written five seconds of the recording.
    bool (*waitForFiveSeconds)(orlo_test::HelperProcess& recorder);
    bool marksItself;
};

void PrintTo(const CutRecorder& recorder, std::ostream* out) { *out << recorder.name; }

QStringList HelperArguments(const QString& path) { return {path}; }

bool HelperWroteFiveSeconds(orlo_test::HelperProcess& helper) { return helper.WaitFor("written", 60000); }

QStringList FfmpegArguments(const QString& path) {
    return {"-nostdin", "-hide_banner", "-loglevel", "error", "-nostats", "-progress", "pipe:1", "-stats_period",
            "0.1", "-readrate", "2", "-f", "lavfi", "-i",
            "testsrc2=size=320x240:rate=30:duration=60[out0];sine=frequency=1000:sample_rate=48000:duration=60[out1]",
            "-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-q:v", "5", "-c:a", "ac3", "-ac", "2", "-ar", "48000", "-b:a",
            "192k", "-f", "avi", path};
}

// Its progress report tells how far the muxer has got.
bool FfmpegWroteFiveSeconds(orlo_test::HelperProcess& ffmpeg) {
    for (int reports = 1;; ++reports) {
        if (!ffmpeg.WaitForCount("out_time_us=", reports, 60000)) return false;
        if (ffmpeg.Last("out_time_us=").toLongLong() >= 5000000) return true;
    }
}

const CutRecorder kCutRecorders[] = {
    {"Recorder", QStringLiteral(RECORDING_KILL_HELPER), HelperArguments, HelperWroteFiveSeconds, true},
    {"FfmpegTool", QStringLiteral("ffmpeg"), FfmpegArguments, FfmpegWroteFiveSeconds, false},
};

// Each stream of a file as FFmpeg reads it: its type and its packets' times in seconds.
struct Streams {
    std::vector<AVMediaType> types;
    std::vector<std::vector<double>> seconds;

    static Streams Of(const QString& path) {
        const orlo_test::ReadBack file = orlo_test::ReadBack::Of(path.toStdString());
        Streams streams;
        for (int i = 0; i < file.streams; ++i) {
            streams.types.push_back(file.stream_info[i].type);
            const double tick = av_q2d(file.stream_info[i].time_base);
            std::vector<double> times;
            for (const auto& packet : file.PacketsOf(i)) times.push_back(packet.pts * tick);
            streams.seconds.push_back(std::move(times));
        }
        return streams;
    }
    const std::vector<double>& audio() const {
        static const std::vector<double> none;
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i] == AVMEDIA_TYPE_AUDIO) return seconds[i];
        return none;
    }
    // The first stream whose times do not rise, or -1.
    int NotRising() const {
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            const std::vector<double>& times = seconds[i];
            if (std::adjacent_find(times.begin(), times.end(), std::greater_equal<double>()) != times.end())
                return static_cast<int>(i);
        }
        return -1;
    }
};

class KilledRecordingTest : public RecordingRepairTest, public ::testing::WithParamInterface<CutRecorder> {};

TEST_P(KilledRecordingTest, IsRebuiltWithItsSoundAndKeptUntilTheRebuildIsWhole) {
    const CutRecorder& source = GetParam();
    const QString path = dir_.filePath("killed.avi");
    {
        orlo_test::HelperProcess recorder(source.program, QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(recorder.Start(source.arguments(path))) << source.program.toStdString();
        ASSERT_TRUE(source.waitForFiveSeconds(recorder)) << recorder.Output().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(recorder.Pid()), SIGKILL), 0);
        EXPECT_FALSE(recorder.Finish(10000)) << "killed, not ended";
    }
    if (!source.marksItself) Repair::MarkStarted(path);
    ASSERT_EQ(Markers().size(), 1) << "the recording was marked while it ran";
    EXPECT_LT(Duration(path), 0) << "a cut recording has no duration";
    const QByteArray cutBytes = ReadAll(path);
    const Streams cut = Streams::Of(path);
    ASSERT_EQ(cut.types.size(), 2u);
    ASSERT_GT(cut.audio().size(), 0u);
    EXPECT_GT(cut.audio().back(), 4.0) << "five seconds of sound, less what had not reached the disk";

    // A rebuild that cannot be written (a full disk) leaves the original as it was.
    {
        orlo_test::LogCapture log;
        orlo_test::FileSizeLimit full(static_cast<rlim_t>(cutBytes.size() / 2));
        EXPECT_EQ(Repair::RepairMarked(), 0);
        EXPECT_TRUE(log.contains("cannot repair recording " + path)) << log.text().toStdString();
    }
    EXPECT_TRUE(ReadAll(path) == cutBytes) << "the original is kept as it was";
    EXPECT_FALSE(QFile::exists(path + ".repairing"));

    Repair::MarkStarted(path);
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 1) << log.text().toStdString();
    EXPECT_TRUE(log.contains("recording repaired: " + path)) << log.text().toStdString();
    EXPECT_TRUE(Markers().isEmpty());
    EXPECT_FALSE(QFile::exists(path + ".repairing"));
    const Streams repaired = Streams::Of(path);
    ASSERT_EQ(repaired.types, cut.types);
    for (std::size_t i = 0; i < cut.seconds.size(); ++i)
        EXPECT_EQ(repaired.seconds[i].size(), cut.seconds[i].size()) << "every packet of stream " << i << " kept";
    ASSERT_GT(repaired.audio().size(), 0u);
    EXPECT_NEAR(repaired.audio().back(), cut.audio().back(), 0.1) << "the sound ends where it was cut";
    EXPECT_EQ(repaired.NotRising(), -1) << "timestamps rise in every stream";
    EXPECT_NEAR(Duration(path), std::max(cut.seconds[0].back(), cut.audio().back()), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Cut, KilledRecordingTest, ::testing::ValuesIn(kCutRecorders),
                         [](const ::testing::TestParamInfo<CutRecorder>& info) { return info.param.name; });

// Five seconds of a tone, encoded into AC-3 48 kHz stereo frames of 1536 samples.
std::vector<AVPacket*> Ac3Tone() {
    std::vector<AVPacket*> packets;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AC3);
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!encoder) return packets;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = 48000;
    encoder->bit_rate = 192000;
    encoder->time_base = {1, 48000};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&encoder->ch_layout, &stereo);
    AVFrame* frame = av_frame_alloc();
    if (avcodec_open2(encoder, codec, nullptr) == 0) {
        frame->format = encoder->sample_fmt;
        frame->nb_samples = encoder->frame_size;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        av_frame_get_buffer(frame, 0);
        for (int n = 0; n * encoder->frame_size < 5 * 48000; ++n) {
            av_frame_make_writable(frame);
            for (int c = 0; c < 2; ++c) {
                auto* samples = reinterpret_cast<float*>(frame->data[c]);
                for (int i = 0; i < frame->nb_samples; ++i) {
                    const double t = double(n * frame->nb_samples + i) / 48000;
                    samples[i] = 0.25f * static_cast<float>(std::sin(2 * M_PI * 1000 * t));
                }
            }
            frame->pts = static_cast<std::int64_t>(n) * encoder->frame_size;
            avcodec_send_frame(encoder, frame);
            orlo_test::ReceivePackets(encoder, &packets);
        }
    }
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    return packets;
}

// An AVI file cut before its index whose AC-3 track declares a sample size (its WAVE
// header's block size): FFmpeg reads such a track's time in bytes, many packets share a
// time and its muxer refuses all but one of each, so a rebuilt file would hold less sound.
void WriteCutWithSizedSound(const QString& path) {
    orlo_test::PacketFixture pictures({});
    std::vector<AVPacket*> sound = Ac3Tone();
    ASSERT_FALSE(sound.empty());
    AVFormatContext* out = nullptr;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_GE(avformat_alloc_output_context2(&out, nullptr, "avi", name.constData()), 0);
    AVStream* video = avformat_new_stream(out, nullptr);
    avcodec_parameters_copy(video->codecpar, pictures.stream()->codecpar);
    video->time_base = {1, 30};
    AVStream* audio = avformat_new_stream(out, nullptr);
    audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio->codecpar->codec_id = AV_CODEC_ID_AC3;
    audio->codecpar->sample_rate = 48000;
    audio->codecpar->bit_rate = 192000;
    audio->codecpar->frame_size = 1536;
    audio->codecpar->block_align = 3840;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio->codecpar->ch_layout, &stereo);
    audio->time_base = {1, 48000};
    ASSERT_GE(avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(out, nullptr), 0);
    std::size_t picture = 0;
    std::size_t chunk = 0;
    while (chunk < sound.size()) {
        const bool picture_first = av_compare_ts(static_cast<std::int64_t>(picture), {1, 30},
                                                 static_cast<std::int64_t>(chunk) * 1536, {1, 48000}) <= 0;
        AVPacket* packet = picture_first ? pictures.Copy(picture) : sound[chunk];
        packet->stream_index = picture_first ? 0 : 1;
        if (!picture_first) {
            packet->pts = packet->dts = static_cast<std::int64_t>(chunk) * 1536;
            packet->duration = 1536;
        }
        av_packet_rescale_ts(packet, picture_first ? AVRational{1, 30} : AVRational{1, 48000},
                             out->streams[packet->stream_index]->time_base);
        EXPECT_GE(av_write_frame(out, packet), 0);
        av_packet_free(&packet);
        ++(picture_first ? picture : chunk);
    }
    // Cut: what was written reaches the disk, the end with the index never does.
    avio_closep(&out->pb);
    avformat_free_context(out);
}

TEST_F(RecordingRepairTest, ARebuiltFileThatHoldsLessLeavesTheOriginal) {
    const QString path = dir_.filePath("sized.avi");
    ASSERT_NO_FATAL_FAILURE(WriteCutWithSizedSound(path));
    EXPECT_LT(Duration(path), 0) << "cut before its index";
    const QByteArray bytes = ReadAll(path);
    Repair::MarkStarted(path);
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 0);
    EXPECT_TRUE(ReadAll(path) == bytes) << "the original is kept as it was";
    EXPECT_FALSE(QFile::exists(path + ".repairing"));
    EXPECT_TRUE(log.contains("cannot repair recording " + path + ": the rebuilt file is worse: stream 1 has "))
        << log.text().toStdString();
}

// A recording that ends normally leaves no marker; while it runs it has one.
TEST_F(RecordingRepairTest, FinishedRecordingIsNotMarked) {
    orlo_test::PacketFixture fixture({});
    orlo_test::LogCapture log;
    Webcam::WinCameraRecorder recorder;
    recorder.SetFilePath(dir_.filePath("done.avi"));
    recorder.SetStatus(RecordStarting);
    Webcam::RecordParams params;
    params.inStream = fixture.stream();
    ASSERT_EQ(recorder.StartRecord(params), 0);
    EXPECT_EQ(Markers().size(), 1);
    for (std::size_t i = 0; i < fixture.size(); ++i) recorder.WriteVideoPacket(fixture.time_base(), fixture.Copy(i));
    recorder.StopRecord();
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return log.contains("end stop Record"); }, 10000));
    EXPECT_TRUE(Markers().isEmpty());
    EXPECT_GT(Duration(dir_.filePath("done.avi")), 0.9);
}

// What cannot be repaired is left exactly as it was, and its marker goes.
TEST_F(RecordingRepairTest, WhatCannotBeRepairedIsKeptAsItWas) {
    const QString garbage = dir_.filePath("garbage.avi");
    const QByteArray bytes = QByteArray("RIFF\0\0\0\0AVI LIST", 16) + QByteArray(5000, 'x');
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString empty = dir_.filePath("empty.avi");
    QFile(empty).open(QIODevice::WriteOnly);
    Repair::MarkStarted(garbage);
    Repair::MarkStarted(empty);
    Repair::MarkStarted(dir_.filePath("gone.avi"));
    ASSERT_EQ(Markers().size(), 3);
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 0);
    EXPECT_TRUE(Markers().isEmpty());
    EXPECT_EQ(ReadAll(garbage), bytes);
    EXPECT_TRUE(QFile::exists(empty));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2) << "no rebuilt copy left behind";
    EXPECT_TRUE(log.contains("cannot repair recording " + garbage)) << log.text().toStdString();
}

}  // namespace

// The recording's AC-3 track and the placement of pictures against it: the
// simulated camera's microphone on virtual time feeds the recorder, generated
// MJPEG packets stamped with their capture time on the same clock stand in for
// the decode loop, and the file is read back and decoded with FFmpeg.
#include "camera/camera_recorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "av_sync_analysis.h"
#include "camera/camera_audio.h"
#include "log_capture.h"
#include "packet_fixture.h"
#include "port/sim/sim_microphone.h"
#include "port/sim/sim_sync_markers.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using orlo_test::PacketFixture;
using orlo_test::ReadBack;
using Webcam::AudioDeviceInfo;
using Webcam::WinCameraRecorder;

constexpr int kChunk = WinCameraRecorder::kAudioChunkFrames;
constexpr std::chrono::nanoseconds kFrame(1000000000LL / 30);

// A capture time in the packets' microseconds, rounded up: a picture taken
// with the first sample is not stamped before it.
std::int64_t Us(std::chrono::nanoseconds t) { return (t.count() + 999) / 1000; }

// Packets stamped in microseconds, as a capture driver stamps them.
PacketFixture::Options Stamped() {
    PacketFixture::Options options;
    options.time_base = {1, 1000000};
    return options;
}

// A flat white picture carrying a marker code, as the simulated camera's
// video shows at each whole second (see port/sim/sim_sync_markers.h).
class MarkerPictures {
public:
    MarkerPictures() {
        for (int code = 0; code < sim::kSyncCodes; ++code) packets_.push_back(Encode(code));
    }
    ~MarkerPictures() {
        for (AVPacket* packet : packets_) av_packet_free(&packet);
    }
    const AVPacket* of(int code) const { return packets_.at(static_cast<std::size_t>(code)); }

private:
    static AVPacket* Encode(int code) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        AVCodecContext* encoder = avcodec_alloc_context3(codec);
        encoder->width = 320;
        encoder->height = 240;
        encoder->time_base = {1, 30};
        encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        if (avcodec_open2(encoder, codec, nullptr) == 0) {
            frame->format = encoder->pix_fmt;
            frame->width = encoder->width;
            frame->height = encoder->height;
            av_frame_get_buffer(frame, 0);
            const std::uint8_t values[] = {255, sim::SimSyncPictureCb(code), 128};
            for (int plane = 0; plane < 3; ++plane) {
                const int rows = plane ? frame->height / 2 : frame->height;
                for (int y = 0; y < rows; ++y)
                    std::memset(frame->data[plane] + y * frame->linesize[plane], values[plane], frame->linesize[plane]);
            }
            avcodec_send_frame(encoder, frame);
            avcodec_send_frame(encoder, nullptr);
            avcodec_receive_packet(encoder, packet);
        }
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        return packet;
    }
    std::vector<AVPacket*> packets_;
};

// Reads a file's first audio stream packet by packet and decodes it, without
// holding it: on_packet sees each packet as stored (with the stream's time
// base), on_frame each decoded frame.
void ScanAudio(const std::string& path, const std::function<void(const AVPacket&, AVRational)>& on_packet,
               const std::function<void(const AVFrame&, AVRational)>& on_frame) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return;
    avformat_find_stream_info(input, nullptr);
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVCodec* codec = index >= 0 ? avcodec_find_decoder(input->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (decoder && avcodec_parameters_to_context(decoder, input->streams[index]->codecpar) >= 0 &&
        avcodec_open2(decoder, codec, nullptr) >= 0) {
        const AVRational time_base = input->streams[index]->time_base;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        while (av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == index) {
                on_packet(*packet, time_base);
                if (avcodec_send_packet(decoder, packet) >= 0) {
                    while (avcodec_receive_frame(decoder, frame) >= 0) on_frame(*frame, time_base);
                }
            }
            av_packet_unref(packet);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
}

// Both channels of a file's first audio stream, decoded.
struct DecodedAudio {
    std::vector<float> left;
    std::vector<float> right;

    static DecodedAudio Of(const std::string& path) {
        DecodedAudio result;
        ScanAudio(
            path, [](const AVPacket&, AVRational) {}, [&](const AVFrame& frame, AVRational) { result.Append(frame); });
        return result;
    }

private:
    void Append(const AVFrame& frame) {
        if (frame.format != AV_SAMPLE_FMT_FLTP || frame.ch_layout.nb_channels != 2) return;
        const auto* l = reinterpret_cast<const float*>(frame.data[0]);
        const auto* r = reinterpret_cast<const float*>(frame.data[1]);
        left.insert(left.end(), l, l + frame.nb_samples);
        right.insert(right.end(), r, r + frame.nb_samples);
    }
};

double Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

class AudioTrackTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        log_ = std::make_unique<orlo_test::LogCapture>();
        recorder_ = std::make_unique<WinCameraRecorder>();
        QObject::connect(recorder_.get(), &WinCameraRecorder::updateRecorderState, [this](RecoderStatus status) {
            std::lock_guard<std::mutex> lock(mutex_);
            statuses_.push_back(status);
        });
        QObject::connect(recorder_.get(), &WinCameraRecorder::recoderError, [this](RecoderError error) {
            std::lock_guard<std::mutex> lock(mutex_);
            errors_.push_back(error);
        });
    }
    void TearDown() override {
        recorder_.reset();
        log_.reset();
        SimCameraTest::TearDown();
    }

    // The first listed microphone after adding a camera whose microphone is changed so.
    static AudioDeviceInfo Microphone(int channels, std::vector<std::uint32_t> rates = {48000}) {
        AddCamera()->WithFamily<sim::SimMicrophone>([&](sim::SimMicrophone& m) {
            m.channels = channels;
            m.sample_rates = rates;
            m.tone_hz = 1000;
        });
        std::vector<AudioDeviceInfo> devices;
        Webcam::CameraAudio::Instance()->GetAudioInputDevices(&devices);
        return devices.at(0);
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    int Start(const AudioDeviceInfo& microphone, const PacketFixture& fixture, const QString& path) {
        recorder_->SetAudioInfo(microphone);
        recorder_->SetFilePath(path);
        recorder_->SetStatus(RecordStarting);
        Webcam::RecordParams params;
        params.inStream = fixture.stream();
        return recorder_->StartRecord(params);
    }
    int AudioPacketsLogged() const { return log_->text().count(QStringLiteral("audio timestamp ")); }
    // Moves virtual time on; the microphone hands its filled buffers over on this thread.
    static void Advance(std::chrono::nanoseconds time) { clock().Advance(time); }
    static void AdvanceTo(std::chrono::nanoseconds at) {
        if (at > clock().Now()) clock().Advance(at - clock().Now());
    }
    // Picture i as captured now on the simulated clock.
    void Picture(const PacketFixture& fixture, std::size_t i) {
        const std::int64_t us = Us(clock().Now());
        recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i, us, us));
    }
    // Pictures from..from+count-1, one each 1/30 s, each handed over as it is captured.
    void Pictures(const PacketFixture& fixture, std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            Picture(fixture, i);
            Advance(kFrame);
        }
    }
    void StopAndWait() {
        const int before = log_->text().count(QStringLiteral("end stop Record"));
        recorder_->StopRecord();
        ASSERT_TRUE(orlo_test::WaitUntil(
            [&] { return log_->text().count(QStringLiteral("end stop Record")) > before; }, 10000));
    }
    std::vector<RecoderStatus> statuses() {
        std::lock_guard<std::mutex> lock(mutex_);
        return statuses_;
    }
    std::vector<RecoderError> errors() {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }

    QTemporaryDir dir_;
    std::unique_ptr<orlo_test::LogCapture> log_;
    std::unique_ptr<WinCameraRecorder> recorder_;
    std::mutex mutex_;
    std::vector<RecoderStatus> statuses_;
    std::vector<RecoderError> errors_;
};

TEST_F(AudioTrackTest, StereoChunksBecomeOneAc3FrameEachAndReleaseTheVideo) {
    const AudioDeviceInfo microphone = Microphone(2);
    ASSERT_EQ(microphone.sampleRate, 48000);
    PacketFixture fixture(Stamped());
    const QString path = Path("stereo.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    EXPECT_TRUE(log_->contains(QStringLiteral("start record audio frame")));
    EXPECT_TRUE(log_->contains(QStringLiteral("open audio OK"))) << log_->text();

    Picture(fixture, 0);  // captured with the first sample, before its buffer is full: waits
    EXPECT_TRUE(log_->contains(QStringLiteral("first audio frame is not comming")));
    Advance(32ms);  // the first 6144-byte chunk
    Pictures(fixture, 1, 8);  // 267 ms of pictures: 9 whole chunks of sound by then
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return AudioPacketsLogged() == 9; }));
    StopAndWait();
    EXPECT_TRUE(log_->contains(QStringLiteral(
        "pictures by capture time: first at 0 ms, 0 repeated, 0 dropped, 0 captured before the sound left out")))
        << log_->text();

    const QString log = log_->text();
    for (const char* line : {"audio timestamp 0\n", "audio timestamp 32\n", "audio timestamp 64\n"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    // The sound stops before the video's queue is written out and the file closed.
    const int stop_capture = log.indexOf(QStringLiteral("stop audio capture"));
    ASSERT_GT(stop_capture, 0);
    EXPECT_LT(stop_capture, log.indexOf(QStringLiteral("stop audio enable thread")));
    EXPECT_LT(log.indexOf(QStringLiteral("stop audio enable thread")),
              log.indexOf(QStringLiteral("stop audio codec resource")));
    EXPECT_LT(log.indexOf(QStringLiteral("stop audio codec resource")),
              log.indexOf(QStringLiteral("stop video write thread")));

    const ReadBack file = ReadBack::Of(path.toStdString());
    ASSERT_EQ(file.streams, 2);
    EXPECT_EQ(file.stream_info[0].codec, AV_CODEC_ID_MJPEG);
    EXPECT_EQ(file.stream_info[1].codec, AV_CODEC_ID_AC3);
    EXPECT_EQ(file.stream_info[1].channels, 2);
    EXPECT_EQ(file.stream_info[1].sample_rate, 48000);
    EXPECT_EQ(file.PacketsOf(1).size(), 9u);
    const auto video = file.PacketsOf(0);
    ASSERT_EQ(video.size(), 9u) << "the picture waiting for the sound is kept";
    EXPECT_EQ(video[0].pts, 0);
    EXPECT_EQ(statuses(), (std::vector<RecoderStatus>{RecordStarting, RecordRunning, RecordFinished}));
}

TEST_F(AudioTrackTest, AMonoMicrophoneIsHeardOnBothChannels) {
    const AudioDeviceInfo microphone = Microphone(1);
    PacketFixture fixture(Stamped());
    const QString path = Path("mono.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    Pictures(fixture, 0, 8);
    Advance(3 * 32ms);
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return AudioPacketsLogged() == 11; }));
    StopAndWait();

    const DecodedAudio sound = DecodedAudio::Of(path.toStdString());
    ASSERT_EQ(sound.left.size(), static_cast<std::size_t>(11 * kChunk));
    ASSERT_EQ(sound.right.size(), sound.left.size());
    // The tone's level (8000 of 32768, RMS of a sine) after the encoder's start-up
    // frame; the centre channel goes to each side at -3 dB.
    EXPECT_NEAR(Rms(sound.left, kChunk, sound.left.size()), 8000.0 / 32768 / std::sqrt(2.0) * std::sqrt(0.5), 0.01);
    double worst = 0;
    for (std::size_t i = 0; i < sound.left.size(); ++i) worst = std::max(worst, double(std::fabs(sound.left[i] - sound.right[i])));
    EXPECT_LT(worst, 1e-3);
}

TEST_F(AudioTrackTest, AStopWithinTheFirstChunkLeavesNoPacketAtAll) {
    const AudioDeviceInfo microphone = Microphone(2);
    PacketFixture fixture(Stamped());
    const QString path = Path("short.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    for (std::size_t i = 0; i < 3; ++i) {
        Advance(10ms);
        Picture(fixture, i);
    }
    StopAndWait();
    const ReadBack file = ReadBack::Of(path.toStdString());
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.streams, 2);
    EXPECT_TRUE(file.all_packets.empty());
    EXPECT_EQ(statuses().back(), RecordFinished);
}

// A recording of the simulated camera's sync markers on virtual time: when
// each picture is captured and when it reaches the recorder, when the
// recording starts and stops, and when the microphone keeps silent.
struct MarkerScenario {
    using Duration = std::chrono::nanoseconds;
    static constexpr Duration kLost{-1};  // never reaches the recorder

    const char* name;
    // Relative to the whole second x: when the camera's pictures start, when
    // the recording starts and when it stops.
    Duration first_capture;
    Duration start;
    Duration stop;
    // When a picture captured at t reaches the recorder, or kLost.
    std::function<Duration(Duration)> delivered;
    std::vector<sim::SimMicrophoneStall> silent;  // relative to x
    int min_left_out = 0;                         // captured before the first sample
    int min_repeated = 0;
    // Sound recorded after the last picture, which was still on its way at the stop.
    Duration end_lag{0};
};

struct MarkerRecording {
    orlo_bench::AvSyncAnalysis sync;
    std::string seen;  // the markers found, for failure messages
    int repeated = -1;
    int dropped = -1;
    int left_out = -1;
    std::string log;
};

// Pictures are placed by their capture time on the microphone's clock,
// whenever they reach the recorder: the white picture of each whole second
// and its beep, decoded from the file, are within 40 ms of each other.
class MarkerRecordingTest : public AudioTrackTest {
protected:
    using Duration = std::chrono::nanoseconds;

    void SetUp() override {
        AudioTrackTest::SetUp();
        microphone_ = Microphone(1);
        registry().Cameras().at(0)->WithFamily<sim::SimSyncMarkers>([](sim::SimSyncMarkers& m) { m.enabled = true; });
    }

    MarkerRecording Record(const MarkerScenario& c) {
        MarkerRecording result;
        const int log_start = log_->text().size();
        log_start_ = log_start;
        const QString path = Path(("placed" + std::to_string(n_++) + ".avi").c_str());
        // Whole seconds from the next one on.
        const Duration x = std::chrono::duration_cast<std::chrono::seconds>(clock().Now()) + 1s;
        std::vector<sim::SimMicrophoneStall> stalls;
        for (const auto& s : c.silent) stalls.push_back({x + s.start, s.length});
        registry().Cameras().at(0)->WithFamily<sim::SimMicrophone>([&](sim::SimMicrophone& m) { m.stalls = stalls; });
        struct Frame {
            Duration captured;
            Duration delivered;
            const AVPacket* white;
        };
        std::vector<Frame> frames;
        for (Duration t = c.first_capture; t < c.stop - 100ms; t += kFrame) {
            const Duration delivered = c.delivered(t);
            if (delivered == MarkerScenario::kLost) continue;
            const bool white = sim::SimIsSyncFrame(x + t - kFrame, x + t, kFrame);
            frames.push_back({x + t, x + delivered, white ? markers_.of(sim::SimSyncFrameCode(x + t, kFrame)) : nullptr});
        }
        std::stable_sort(frames.begin(), frames.end(),
                         [](const Frame& a, const Frame& b) { return a.delivered < b.delivered; });
        bool started = false;
        // Virtual time runs ahead of the recorder's threads: they are given
        // time to keep the sound's FIFO and the write queue from overflowing,
        // as real time would.
        bool stuck = false;  // one failed wait is reported; the recording then runs on unthrottled
        const auto keep_up = [&] {
            if (!started || stuck) return;
            const std::int64_t captured = (clock().Now() - x - c.start) / 32ms;
            // Before the sound has its place nothing is encoded; wait only for what can be.
            stuck = !orlo_test::WaitUntil(
                [&] {
                    return recorder_->QueueLength() <= recorder_->QueueLimit() / 2 &&
                           (recorder_->AudioChunksWritten() >= captured - 8 || !SoundPlaced());
                },
                10000);
            EXPECT_FALSE(stuck) << "the recorder's threads did not keep up";
        };
        const auto StepTo = [&](Duration at) {
            while (clock().Now() < at) {
                keep_up();
                AdvanceTo(std::min<Duration>(at, clock().Now() + 100ms));
            }
        };
        std::size_t i = 0;
        while (i < frames.size()) {
            if (!started && x + c.start <= frames[i].delivered) {
                AdvanceTo(x + c.start);
                EXPECT_EQ(Start(microphone_, fixture_, path), 0);
                started = true;
                continue;
            }
            StepTo(frames[i].delivered);
            AVPacket* packet = frames[i].white ? av_packet_clone(frames[i].white) : fixture_.Copy(i % 8, 0, 0);
            packet->pts = packet->dts = Us(frames[i].captured);
            recorder_->WriteVideoPacket(fixture_.time_base(), packet);
            ++i;
        }
        StepTo(x + c.stop);
        StopAndWait();

        result.sync = orlo_bench::AnalyzeAvSync(path.toStdString());
        for (const auto& w : result.sync.white_frames)
            result.seen += " w" + std::to_string(w.at_s) + "/" + std::to_string(w.code);
        for (const auto& b : result.sync.beeps) result.seen += " b" + std::to_string(b.at_s) + "/" + std::to_string(b.code);
        const QString log = log_->text().mid(log_start);
        result.log = log.toStdString();
        const QRegularExpressionMatch counts =
            QRegularExpression(QStringLiteral("(\\d+) repeated, (\\d+) dropped, (\\d+) captured before the sound"))
                .match(log);
        if (counts.hasMatch()) {
            result.repeated = counts.captured(1).toInt();
            result.dropped = counts.captured(2).toInt();
            result.left_out = counts.captured(3).toInt();
        }
        return result;
    }

    // The sound is in step where both tracks have their markers, and as long as the picture.
    static void ExpectInStep(const MarkerScenario& c, const MarkerRecording& r) {
        EXPECT_TRUE(r.sync.ok) << r.sync.error << r.seen;
        EXPECT_GE(r.sync.markers, 3) << r.seen;
        EXPECT_EQ(r.sync.paired(), r.sync.markers) << r.seen;
        ExpectPairsInStepAndAsLong(r, c.end_lag);
        EXPECT_GE(r.left_out, c.min_left_out) << r.log;
        EXPECT_GE(r.repeated, c.min_repeated) << r.log;
        EXPECT_EQ(r.dropped, 0) << r.log;
    }

    // Every marker pair within 40 ms; the sound as long as the picture, but for what was
    // recorded after the last picture.
    static void ExpectPairsInStepAndAsLong(const MarkerRecording& r, Duration end_lag = Duration(0)) {
        for (const double offset : r.sync.offsets_ms) EXPECT_LE(std::fabs(offset), 40) << offset << r.seen;
        EXPECT_NEAR(r.sync.audio_seconds - r.sync.video_seconds, std::chrono::duration<double>(end_lag).count(), 0.1);
    }

    // Whether this recording's sound has its place in the file, so the encoder runs.
    bool SoundPlaced() const {
        const QString log = log_->text().mid(log_start_);
        return log.contains(QStringLiteral("ms into the")) || log.contains(QStringLiteral("the sound starts the recording"));
    }

    AudioDeviceInfo microphone_;
    PacketFixture fixture_{Stamped()};
    const MarkerPictures markers_;
    int n_ = 0;
    int log_start_ = 0;
};

TEST_F(MarkerRecordingTest, PicturesSitWhereTheirCaptureTimeFallsInTheSound) {
    using Duration = std::chrono::nanoseconds;
    const MarkerScenario cases[] = {
        // 15 pictures from x.450 s wait in the driver until x.950 s; the sound starts at x.900 s.
        {"queued burst before the first sample", 450ms, 900ms, 5600ms,
         [](Duration t) { return t < 950ms ? Duration(950ms) : t; }, {}, 13},
        {"steady lag of 300 ms", 0ms, 900ms, 5600ms, [](Duration t) { return t + 300ms; }, {}, 8, 0, 300ms},
        // The reader stalls for 1 s: what was captured meanwhile arrives together.
        {"1 s stall mid-recording", 0ms, 900ms, 5600ms,
         [](Duration t) { return t >= 2500ms && t < 3500ms ? Duration(3500ms) : t; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectInStep(c, Record(c));
    }
}

// The decode loop holds back the pictures as Record is pressed (30, 45 and 60
// of them, longer than the sound's FIFO holds) and then hands them over
// together: the sound that came meanwhile keeps its place.
TEST_F(MarkerRecordingTest, PicturesHeldBackAsRecordIsPressed) {
    using Duration = std::chrono::nanoseconds;
    for (const int held : {30, 45, 60}) {
        const Duration release = 900ms + held * kFrame;
        const MarkerScenario c{"held pictures", 0ms, 900ms, 6600ms,
                               [release](Duration t) { return t < release ? release : t; }, {}, 20};
        SCOPED_TRACE(held);
        ExpectInStep(c, Record(c));
    }
}

// The reader stalls for 200 pictures (longer than the write queue holds) and
// the camera's driver loses what it captured meanwhile but for its last few
// buffers: the gap is filled and the pictures after it keep their slots.
TEST_F(MarkerRecordingTest, AStallLongerThanTheQueueKeepsLaterPicturesInStep) {
    using Duration = std::chrono::nanoseconds;
    const Duration stall_from = 2100ms;
    const Duration stall_to = stall_from + 200 * kFrame;
    const MarkerScenario c{"200 pictures stalled", 0ms, 900ms, 12600ms,
                           [=](Duration t) {
                               if (t < stall_from || t >= stall_to) return t;
                               return t >= stall_to - 4 * kFrame ? stall_to : MarkerScenario::kLost;
                           },
                           {}, 0, 190};
    const MarkerRecording r = Record(c);
    EXPECT_EQ(r.log.find("jumped"), std::string::npos) << r.log;
    EXPECT_GE(r.repeated, c.min_repeated) << r.log;
    // The white pictures captured during the stall are lost with it; every
    // other one pairs with its beep, those after the stall too.
    int after = 0;
    for (const auto& w : r.sync.white_frames) after += w.at_s > 8.0 ? 1 : 0;
    EXPECT_GE(after, 3) << r.seen;
    EXPECT_EQ(r.sync.paired(), static_cast<int>(r.sync.white_frames.size())) << r.seen;
    ExpectPairsInStepAndAsLong(r);
}

// The microphone keeps silent for the first 2.5 s of the recording: the
// picture starts the file, and the sound, when it comes, starts late with
// silence before it, in step.
TEST_F(MarkerRecordingTest, AMicrophoneSilentAtTheStartJoinsLateInStep) {
    using Duration = std::chrono::nanoseconds;
    const MarkerScenario c{"silent from 1 s to 3.5 s", 0ms, 1000ms, 7600ms, [](Duration t) { return t; },
                           {{1000ms, 2500ms}}};
    const MarkerRecording r = Record(c);
    EXPECT_NE(r.log.find("no sound from the microphone in"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("sound starts 2500 ms into the recording"), std::string::npos) << r.log;
    // The picture from the start: the first marker at x+2 s is 1 s into the file.
    ASSERT_FALSE(r.sync.white_frames.empty()) << r.seen;
    EXPECT_NEAR(r.sync.white_frames.front().at_s, 1.0, 0.04) << r.seen;
    // Sound from 2.5 s in on: the beeps of x+4 s to x+7 s, each with its picture.
    ASSERT_GE(r.sync.beeps.size(), 4u) << r.seen;
    EXPECT_GE(r.sync.beeps.front().at_s, 2.5) << r.seen;
    EXPECT_GE(r.sync.paired(), 4) << r.seen;
    ExpectPairsInStepAndAsLong(r);
}

// A camera whose pictures come unevenly: a gap in the capture times is filled
// with the picture before it, two pictures for one slot keep the first, and
// the counts are logged at the end.
TEST_F(AudioTrackTest, GapsRepeatAndCrowdedSlotsDropPictures) {
    const AudioDeviceInfo microphone = Microphone(2);
    PacketFixture fixture(Stamped());
    const QString path = Path("uneven.avi");
    const auto t0 = clock().Now();
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    Advance(40ms);  // the sound starts at t0
    // Captured at 0, 33, 133 (two slots missing), 140 (slot 4 again: dropped), 167 ms.
    const std::int64_t captured_ms[] = {0, 33, 133, 140, 167};
    for (std::size_t i = 0; i < 5; ++i) {
        const std::int64_t us = Us(t0 + std::chrono::milliseconds(captured_ms[i]));
        recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i, us, us));
    }
    Advance(200ms);
    StopAndWait();
    EXPECT_EQ(recorder_->PicturesRepeated(), 2);
    EXPECT_EQ(recorder_->PicturesDropped(), 1);
    EXPECT_TRUE(log_->contains(QStringLiteral("first at 0 ms, 2 repeated, 1 dropped"))) << log_->text();
    const auto video = ReadBack::Of(path.toStdString()).PacketsOf(0);
    ASSERT_EQ(video.size(), 6u);
    const auto bytes = [&](std::size_t i) {
        const AVPacket& sent = fixture.packet(i);
        return std::vector<std::uint8_t>(sent.data, sent.data + sent.size);
    };
    const std::size_t shown[] = {0, 1, 1, 1, 2, 4};  // slot by slot
    for (std::size_t slot = 0; slot < 6; ++slot) EXPECT_EQ(video[slot].data, bytes(shown[slot])) << slot;
}

// The disk stops taking data for a while: the writer blocks with the muxer,
// the microphone's thread goes on and the FIFO overflows. The dropped chunks
// come back as silence, so the sound is as long as the picture.
TEST_F(AudioTrackTest, AFullFifoBehindAStalledWriterIsFilledWithSilence) {
    const AudioDeviceInfo microphone = Microphone(2);
    PacketFixture fixture(Stamped());
    const QString path = Path("stall.avi");
    ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    const int reader = open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    Advance(32ms);

    constexpr int kFrames = 90;  // 3 s at 30 fps
    for (int i = 0; i < kFrames; ++i) {
        Picture(fixture, static_cast<std::size_t>(i));
        Advance(kFrame);  // returns although the writer is stuck: the sink never waits for the disk
    }
    // The disk comes back: everything goes into an ordinary file.
    const QString copy = Path("stall-copy.avi");
    std::thread drain([reader, copy] {
        QFile out(copy);
        out.open(QIODevice::WriteOnly);
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(reader, buffer, sizeof(buffer));
            if (n == 0) return;
            if (n > 0) {
                out.write(buffer, n);
            } else {
                pollfd fd{reader, POLLIN, 0};
                poll(&fd, 1, 10);
            }
        }
    });
    StopAndWait();
    drain.join();
    close(reader);
    EXPECT_GT(recorder_->AudioSilenceChunks(), 10);
    EXPECT_EQ(statuses().back(), RecordFinished);

    const ReadBack file = ReadBack::Of(copy.toStdString());
    ASSERT_EQ(file.streams, 2);
    // The sound starts with the first picture: its first 32 ms are left out.
    const double video_s = static_cast<double>(file.PacketsOf(0).size()) / 30;
    const double audio_s = static_cast<double>(file.PacketsOf(1).size()) * kChunk / 48000;
    EXPECT_EQ(file.PacketsOf(0).size(), static_cast<std::size_t>(kFrames));
    EXPECT_NEAR(audio_s, video_s, 0.034) << recorder_->AudioSilenceChunks() << " chunks of silence";
}

// Sound that never comes must not cost the picture: a microphone that cannot be
// opened leaves the video alone at once; one that opens but stays silent lets
// the pictures start the file after two seconds and leaves a silent track as
// long as the picture, since it may still start to deliver.
TEST_F(AudioTrackTest, WithoutSoundTheVideoIsRecordedAlone) {
    struct Case {
        const char* name;
        bool opens;
        const char* log;
        std::size_t audio_packets;  // beside 90 pictures over 3 s
    } cases[] = {
        {"microphone gone", false, "open audio failed", 0},
        // The pictures that waited for the sound are kept.
        {"microphone silent", true, "no sound from the microphone in ", 94},
    };
    const AudioDeviceInfo microphone = Microphone(1);
    PacketFixture fixture(Stamped());
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioDeviceInfo chosen = microphone;
        if (!c.opens) chosen.name = "Headset (unplugged)";
        registry().Cameras().at(0)->WithFamily<sim::SimMicrophone>([](sim::SimMicrophone& m) {
            m.stalls = {{std::chrono::seconds(0), std::chrono::hours(1)}};
        });
        const int log_start = log_->text().size();
        const QString path = Path(("quiet" + std::to_string(n++) + ".avi").c_str());
        ASSERT_EQ(Start(chosen, fixture, path), 0);
        Pictures(fixture, 0, 90);
        StopAndWait();
        const QString log = log_->text().mid(log_start);
        EXPECT_EQ(log.count(QString::fromUtf8(c.log)), 1) << log.toStdString();
        const ReadBack file = ReadBack::Of(path.toStdString());
        EXPECT_EQ(file.streams, 2) << "the header declared the sound";
        EXPECT_EQ(file.PacketsOf(0).size(), 90u);
        EXPECT_EQ(file.PacketsOf(1).size(), c.audio_packets);
        const DecodedAudio sound = DecodedAudio::Of(path.toStdString());
        EXPECT_LT(Rms(sound.left, 0, sound.left.size()), 1e-4);
        EXPECT_EQ(statuses().back(), RecordFinished);
    }
    // The next recording has its sound again.
    const int before = AudioPacketsLogged();
    registry().Cameras().at(0)->WithFamily<sim::SimMicrophone>([](sim::SimMicrophone& m) { m.stalls.clear(); });
    const QString path = Path("loud.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    Pictures(fixture, 0, 8);
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return AudioPacketsLogged() - before == 8; }));
    StopAndWait();
    const ReadBack file = ReadBack::Of(path.toStdString());
    EXPECT_EQ(file.PacketsOf(0).size(), 8u);
    EXPECT_EQ(file.PacketsOf(1).size(), 8u);
}

// Minutes of silence in a recording cost a few encoded frames, not one per
// chunk: a microphone that goes quiet early (padded at the stop), one that
// starts minutes late and one that stalls for minutes. Pictures come once a
// second, virtual time runs in half seconds. The file holds the silence in
// its place, with a timestamp for every chunk, and decodes clean.
TEST_F(AudioTrackTest, LongSilenceCostsAFewEncodedFrames) {
    using Duration = std::chrono::nanoseconds;
    using std::chrono::hours;
    using std::chrono::seconds;
    const struct Case {
        const char* name;
        Duration quiet_from, quiet_to;  // from the start: the microphone captures nothing
        Duration stop;
        const char* log;  // how the run of silence came about
    } cases[] = {
        {"quiet after 2 s until the stop", seconds(2), hours(1), seconds(300), "ms before the picture, "},
        {"silent for the first 4 minutes", seconds(0), seconds(240), seconds(250), "ms into the recording, silence"},
        {"quiet from 2 s to 4 minutes", seconds(2), seconds(240), seconds(250), "audio buffers resume "},
    };
    constexpr Duration kStep = 500ms;
    constexpr Duration kChunkTime(1000000000LL * kChunk / 48000);
    const AudioDeviceInfo microphone = Microphone(1);
    PacketFixture::Options once_a_second = Stamped();
    once_a_second.avg_frame_rate = once_a_second.r_frame_rate = {1, 1};
    once_a_second.pictures = 4;
    PacketFixture fixture(once_a_second);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int log_start = log_->text().size();
        const auto t0 = clock().Now();
        registry().Cameras().at(0)->WithFamily<sim::SimMicrophone>(
            [&](sim::SimMicrophone& m) { m.stalls = {{t0 + c.quiet_from, c.quiet_to - c.quiet_from}}; });
        const auto quiet = [&](Duration t) { return t >= c.quiet_from && t < c.quiet_to; };
        const QString path = Path(("long" + std::to_string(n++) + ".avi").c_str());
        ASSERT_EQ(Start(microphone, fixture, path), 0);
        for (Duration t(0); t < c.stop; t += kStep) {
            if (t % seconds(1) == Duration(0)) Picture(fixture, static_cast<std::size_t>(t / seconds(1)));
            Advance(kStep);
            // The writer and, while there is sound, the encoder keep up, as in real time.
            const Duration now = t + kStep;
            const std::int64_t due = quiet(now - 100ms) || quiet(now) ? 0 : now / kChunkTime - 8;
            ASSERT_TRUE(orlo_test::WaitUntil(
                [&] { return recorder_->QueueLength() == 0 && recorder_->AudioChunksWritten() >= due; }, 10000))
                << "at " << now / 1ms << " ms";
        }
        StopAndWait();
        const QString log = log_->text().mid(log_start);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.log))) << log.toStdString();
        EXPECT_EQ(statuses().back(), RecordFinished);

        const std::int64_t silent = recorder_->AudioSilenceChunks();
        const std::int64_t silent_encoded =
            recorder_->AudioFramesEncoded() - (recorder_->AudioChunksWritten() - silent);
        const Duration quiet_time = std::min(c.quiet_to, c.stop) - c.quiet_from;
        EXPECT_NEAR(static_cast<double>(silent), static_cast<double>(quiet_time / kChunkTime), 4);
        // Two or three frames until the encoder's output settles, one or two for
        // the short padding after sound that lasts to the stop.
        EXPECT_LE(silent_encoded, 6) << silent << " chunks of silence";

        // A timestamp for every chunk, in order; as long as the picture.
        std::int64_t packets = 0;
        std::int64_t out_of_step = 0;
        std::int64_t expected_pts = 0;
        std::vector<std::pair<double, float>> peaks;  // decoded frame's time, loudest sample
        ScanAudio(
            path.toStdString(),
            [&](const AVPacket& packet, AVRational time_base) {
                const std::int64_t step = av_rescale_q(kChunk, {1, 48000}, time_base);
                if (packets++ > 0 && packet.pts != expected_pts) ++out_of_step;
                expected_pts = packet.pts + step;
            },
            [&](const AVFrame& frame, AVRational time_base) {
                float peak = 0;
                for (int ch = 0; ch < frame.ch_layout.nb_channels; ++ch) {
                    const auto* samples = reinterpret_cast<const float*>(frame.data[ch]);
                    for (int i = 0; i < frame.nb_samples; ++i) peak = std::max(peak, std::fabs(samples[i]));
                }
                peaks.emplace_back(av_q2d(time_base) * static_cast<double>(frame.pts), peak);
            });
        EXPECT_EQ(out_of_step, 0);
        const double video_s = static_cast<double>(ReadBack::Of(path.toStdString()).packets.size());
        EXPECT_NEAR(static_cast<double>(packets * kChunk) / 48000, video_s, 0.1);
        ASSERT_EQ(static_cast<std::int64_t>(peaks.size()), packets);
        // Silence where the microphone was quiet, the tone elsewhere; two chunks
        // off each edge, where the transform mixes both.
        const Duration edge = 2 * kChunkTime;
        const auto within = [](Duration t, Duration from, Duration to) { return t >= from && t < to; };
        std::int64_t quiet_frames = 0, loud_in_quiet = 0, sound_frames = 0, quiet_in_sound = 0;
        for (const auto& [at_s, peak] : peaks) {
            const auto at = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(at_s));
            if (within(at, c.quiet_from + edge, std::min(c.quiet_to, c.stop) - edge)) {
                ++quiet_frames;
                loud_in_quiet += peak > 1e-4f ? 1 : 0;
            } else if (within(at, edge, c.quiet_from - edge) || within(at, c.quiet_to + edge, c.stop - edge)) {
                ++sound_frames;
                quiet_in_sound += peak < 0.1f ? 1 : 0;
            }
        }
        EXPECT_GE(quiet_frames, (quiet_time - 2 * edge) / kChunkTime - 1);
        EXPECT_EQ(loud_in_quiet, 0);
        EXPECT_GE(sound_frames, 50);
        EXPECT_EQ(quiet_in_sound, 0);

        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                      path, QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000));
        EXPECT_EQ(ffmpeg.exitCode(), 0);
        EXPECT_EQ(ffmpeg.readAll().toStdString(), "");
        QFile::remove(path);
    }
}

// A 16 kHz headset: AC-3 takes no such rate, so it is captured at 48 kHz.
TEST_F(AudioTrackTest, ARateAc3RefusesIsCapturedAt48k) {
    AudioDeviceInfo microphone = Microphone(1, {16000, 48000});
    microphone.sampleRate = 16000;
    PacketFixture fixture(Stamped());
    const QString path = Path("headset.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    EXPECT_TRUE(log_->contains(QStringLiteral("AC-3 takes no 16000 Hz, capturing at 48000"))) << log_->text();
    Pictures(fixture, 0, 8);
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return AudioPacketsLogged() == 8; }));
    StopAndWait();
    const ReadBack file = ReadBack::Of(path.toStdString());
    ASSERT_EQ(file.streams, 2);
    EXPECT_EQ(file.stream_info[1].sample_rate, 48000);
    EXPECT_EQ(file.PacketsOf(1).size(), 8u);
}

TEST_F(AudioTrackTest, AnAudioSetUpFailureFailsTheStartAndLeavesNothing) {
    AudioDeviceInfo microphone = Microphone(1);
    microphone.channels = 0;
    PacketFixture fixture(Stamped());
    const QString path = Path("broken.avi");
    EXPECT_NE(Start(microphone, fixture, path), 0);
    EXPECT_EQ(statuses(), (std::vector<RecoderStatus>{RecordStarting, RecordFailed}));
    EXPECT_EQ(errors(), std::vector<RecoderError>{RecordStartError});
    EXPECT_TRUE(log_->contains(QStringLiteral("failed to create encoder context "))) << log_->text();
    EXPECT_FALSE(QFile::exists(path));
    // Audio is off after a failed start until a microphone is chosen again.
    recorder_->SetFilePath(Path("again.avi"));
    Webcam::RecordParams params;
    params.inStream = fixture.stream();
    recorder_->SetStatus(RecordStarting);
    ASSERT_EQ(recorder_->StartRecord(params), 0);
    recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(0));
    StopAndWait();
    EXPECT_EQ(ReadBack::Of(Path("again.avi").toStdString()).streams, 1);
}

}  // namespace

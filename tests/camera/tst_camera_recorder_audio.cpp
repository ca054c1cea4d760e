// The recording's AC-3 track: the simulated camera's microphone on virtual time
// feeds the recorder, generated MJPEG packets stand in for the decode loop, and
// the file is read back and decoded with FFmpeg.
#include "camera/camera_recorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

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

// Both channels of a file's first audio stream, decoded.
struct DecodedAudio {
    std::vector<float> left;
    std::vector<float> right;

    static DecodedAudio Of(const std::string& path) {
        DecodedAudio result;
        AVFormatContext* input = nullptr;
        if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return result;
        avformat_find_stream_info(input, nullptr);
        const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        const AVCodec* codec = index >= 0 ? avcodec_find_decoder(input->streams[index]->codecpar->codec_id) : nullptr;
        AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (decoder && avcodec_parameters_to_context(decoder, input->streams[index]->codecpar) >= 0 &&
            avcodec_open2(decoder, codec, nullptr) >= 0) {
            AVPacket* packet = av_packet_alloc();
            AVFrame* frame = av_frame_alloc();
            while (av_read_frame(input, packet) >= 0) {
                if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0) {
                    while (avcodec_receive_frame(decoder, frame) >= 0) result.Append(*frame);
                }
                av_packet_unref(packet);
            }
            av_frame_free(&frame);
            av_packet_free(&packet);
        }
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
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
        // Sound and picture are lined up on the microphone's own (virtual) clock.
        recorder_->SetClock([] { return clock().Now().count(); });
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
    // Pictures from..from+count-1, one each 1/30 s as a camera sends them; the
    // sound starts once the first few have timed the first picture.
    void Pictures(const PacketFixture& fixture, std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i));
            Advance(std::chrono::nanoseconds(1000000000LL / 30));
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
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("stereo.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    EXPECT_TRUE(log_->contains(QStringLiteral("start record audio frame")));
    EXPECT_TRUE(log_->contains(QStringLiteral("open audio OK"))) << log_->text();

    recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(0));  // before any sound: dropped
    EXPECT_TRUE(log_->contains(QStringLiteral("first audio frame is not comming")));
    Advance(32ms);  // the first 6144-byte chunk, all of it before the first picture
    Pictures(fixture, 1, 8);  // 267 ms of pictures: 8 whole chunks of sound with them
    EXPECT_TRUE(log_->contains(QStringLiteral("picture starts 32 ms into the sound, 1536 samples left out")));
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return AudioPacketsLogged() == 8; }));
    StopAndWait();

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
    EXPECT_EQ(file.PacketsOf(1).size(), 8u);
    const auto video = file.PacketsOf(0);
    ASSERT_EQ(video.size(), 8u) << "video starts with the first sound";
    EXPECT_EQ(video[0].pts, 0);
    EXPECT_EQ(statuses(), (std::vector<RecoderStatus>{RecordStarting, RecordRunning, RecordFinished}));
}

TEST_F(AudioTrackTest, AMonoMicrophoneIsHeardOnBothChannels) {
    const AudioDeviceInfo microphone = Microphone(1);
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("mono.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    Advance(32ms);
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
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("short.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    for (std::size_t i = 0; i < 3; ++i) {
        Advance(10ms);
        recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i));
    }
    StopAndWait();
    const ReadBack file = ReadBack::Of(path.toStdString());
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.streams, 2);
    EXPECT_TRUE(file.all_packets.empty());
    EXPECT_EQ(statuses().back(), RecordFinished);
}

// The sound captured before the first picture is left out to the sample: a
// beep from the whole second sits in the sound where the second falls in the
// picture's time.
TEST_F(AudioTrackTest, TheSoundStartsWithTheFirstPicture) {
    const AudioDeviceInfo microphone = Microphone(2);
    registry().Cameras().at(0)->WithFamily<sim::SimSyncMarkers>([](sim::SimSyncMarkers& m) { m.enabled = true; });
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("aligned.avi");
    // To 0.9 s before a whole second, wherever setting up left the clock.
    const auto second = std::chrono::duration_cast<std::chrono::seconds>(clock().Now()) + 1s;
    Advance(second + 900ms - clock().Now());
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    Advance(50ms);  // sound from x.900 s on; the first picture at x.950 s
    for (std::size_t i = 0; i < 20; ++i) {
        recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(i));
        Advance(std::chrono::nanoseconds(1000000000LL / 30));
    }
    StopAndWait();
    EXPECT_TRUE(log_->contains(QStringLiteral("picture starts 50 ms into the sound, 2400 samples left out")));
    const DecodedAudio sound = DecodedAudio::Of(path.toStdString());
    std::size_t onset = 0;
    while (onset < sound.left.size() && std::fabs(sound.left[onset]) < 0.02f) ++onset;
    // The beep of 1.000 s is 50 ms into the picture; AC-3 adds its 256-sample encoder delay.
    EXPECT_NEAR(static_cast<double>(onset), 50 * 48 + 256, 24) << "onset at sample " << onset;
}

// The disk stops taking data for a while: the writer blocks with the muxer,
// the microphone's thread goes on and the FIFO overflows. The dropped chunks
// come back as silence, so the sound is as long as the picture.
TEST_F(AudioTrackTest, AFullFifoBehindAStalledWriterIsFilledWithSilence) {
    const AudioDeviceInfo microphone = Microphone(2);
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("stall.avi");
    ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    const int reader = open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    Advance(32ms);

    constexpr int kFrames = 90;  // 3 s at 30 fps
    const auto frame = std::chrono::nanoseconds(1000000000LL / 30);
    for (int i = 0; i < kFrames; ++i) {
        recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(static_cast<std::size_t>(i)));
        Advance(frame);  // returns although the writer is stuck: the sink never waits for the disk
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
    const double video_s = static_cast<double>(file.PacketsOf(0).size()) / 30;
    const double audio_s = static_cast<double>(file.PacketsOf(1).size()) * kChunk / 48000;
    EXPECT_EQ(file.PacketsOf(0).size(), static_cast<std::size_t>(kFrames));
    EXPECT_NEAR(audio_s, video_s, 0.032) << recorder_->AudioSilenceChunks() << " chunks of silence";
}

// Sound that never comes must not cost the picture: a microphone that cannot be
// opened leaves the video alone at once, one that opens but stays silent after
// two seconds of video.
TEST_F(AudioTrackTest, WithoutSoundTheVideoIsRecordedAlone) {
    struct Case {
        const char* name;
        bool opens;
        const char* log;
        std::size_t video_packets;  // of 90 fed over 3 s
    } cases[] = {
        {"microphone gone", false, "open audio failed", 90},
        {"microphone silent", true, "no audio packet in 2000 ms, recording video only", 30},
    };
    const AudioDeviceInfo microphone = Microphone(1);
    PacketFixture fixture(PacketFixture::Options{});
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
        for (int i = 0; i < 90; ++i) {
            recorder_->WriteVideoPacket(fixture.time_base(), fixture.Copy(static_cast<std::size_t>(i)));
            Advance(std::chrono::nanoseconds(1000000000LL / 30));
        }
        StopAndWait();
        const QString log = log_->text().mid(log_start);
        EXPECT_EQ(log.count(QString::fromUtf8(c.log)), 1) << log.toStdString();
        const ReadBack file = ReadBack::Of(path.toStdString());
        EXPECT_EQ(file.streams, 2) << "the header declared the sound";
        EXPECT_EQ(file.PacketsOf(0).size(), c.video_packets);
        EXPECT_TRUE(file.PacketsOf(1).empty());
        EXPECT_EQ(statuses().back(), RecordFinished);
    }
    // The next recording has its sound again.
    const int before = AudioPacketsLogged();
    registry().Cameras().at(0)->WithFamily<sim::SimMicrophone>([](sim::SimMicrophone& m) { m.stalls.clear(); });
    const QString path = Path("loud.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    Advance(32ms);
    Pictures(fixture, 0, 8);
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return AudioPacketsLogged() - before == 8; }));
    StopAndWait();
    const ReadBack file = ReadBack::Of(path.toStdString());
    EXPECT_EQ(file.PacketsOf(0).size(), 8u);
    EXPECT_EQ(file.PacketsOf(1).size(), 8u);
}

// A 16 kHz headset: AC-3 takes no such rate, so it is captured at 48 kHz.
TEST_F(AudioTrackTest, ARateAc3RefusesIsCapturedAt48k) {
    AudioDeviceInfo microphone = Microphone(1, {16000, 48000});
    microphone.sampleRate = 16000;
    PacketFixture fixture(PacketFixture::Options{});
    const QString path = Path("headset.avi");
    ASSERT_EQ(Start(microphone, fixture, path), 0);
    EXPECT_TRUE(log_->contains(QStringLiteral("AC-3 takes no 16000 Hz, capturing at 48000"))) << log_->text();
    Advance(32ms);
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
    PacketFixture fixture(PacketFixture::Options{});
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

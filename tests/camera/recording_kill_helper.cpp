// Records camera packets with the simulated camera's stereo microphone on virtual time and
// then waits to be killed, as a program killed in the middle of a recording would be.
// Prints "written" once the recorder has written five seconds of pictures and of sound.
// Argument: the recording's path.
//
// With "--repair <marker folder> <bytes>" it repairs the marked recordings instead, killed by
// SIGXFSZ once a file it writes reaches bytes: a start killed in the middle of a repair.
#include "camera/camera_audio.h"
#include "camera/camera_recorder.h"
#include "camera/recording_repair.h"
#include "packet_fixture.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_microphone.h"
#include "port/sim/sim_registry.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

int RepairUntilKilled(const char* folder, const char* bytes) {
    std::signal(SIGXFSZ, SIG_DFL);
    ::prctl(PR_SET_DUMPABLE, 0);  // killed, without a core file
    const rlim_t limit = std::strtoull(bytes, nullptr, 10);
    rlimit size{limit, limit};
    if (limit == 0 || ::setrlimit(RLIMIT_FSIZE, &size) != 0) return 5;
    Webcam::RecordingRepair::RepairMarked(QString::fromLocal8Bit(folder));
    std::puts("not killed");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--repair") return RepairUntilKilled(argv[2], argv[3]);
    if (argc != 2) return 2;
    sim::InstallSimBackend();
    sim::SimClock& clock = sim::SimRegistry::Instance().clock();
    sim::SimRegistry::Instance().AddDefaultCamera()->WithFamily<sim::SimMicrophone>([](sim::SimMicrophone& m) {
        m.channels = 2;
        m.sample_rates = {48000};
        m.tone_hz = 1000;
    });
    std::vector<Webcam::AudioDeviceInfo> microphones;
    Webcam::CameraAudio::Instance()->GetAudioInputDevices(&microphones);
    if (microphones.empty()) return 3;

    orlo_test::PacketFixture::Options options;
    options.pictures = 10;
    options.time_base = {1, 1000000};  // stamped in microseconds, as a capture driver stamps them
    orlo_test::PacketFixture fixture(options);
    Webcam::WinCameraRecorder recorder;
    recorder.SetAudioInfo(microphones.front());
    recorder.SetFilePath(QString::fromLocal8Bit(argv[1]));
    recorder.SetStatus(RecordStarting);
    Webcam::RecordParams params;
    params.inStream = fixture.stream();
    if (recorder.StartRecord(params) < 0) return 4;

    // Pictures and sound are captured half a second ahead of what the recorder has
    // written of both, well inside its picture queue and sound FIFO.
    using std::chrono::milliseconds;
    constexpr std::int64_t kEnoughMs = 5000;
    constexpr std::int64_t kLastMs = 6000;
    constexpr std::int64_t kAheadMs = 500;
    const std::int64_t chunk_ms = 1000LL * Webcam::WinCameraRecorder::kAudioChunkFrames / 48000;
    const auto frame = std::chrono::nanoseconds(1000000000LL / 30);
    std::int64_t video_ms = 0;
    QObject::connect(&recorder, &Webcam::CameraRecorder::updateRecordTime, [&](qlonglong ms) { video_ms = ms; });
    std::size_t captured = 0;
    bool told = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const std::int64_t audio_ms = recorder.AudioChunksWritten() * chunk_ms;
        const std::int64_t written_ms = std::min(video_ms, audio_ms);
        const std::int64_t capture_until_ms = std::min(written_ms + kAheadMs, kLastMs);
        while (std::chrono::duration_cast<milliseconds>(clock.Now()).count() < capture_until_ms) {
            const std::int64_t us = (clock.Now().count() + 999) / 1000;
            recorder.WriteVideoPacket(fixture.time_base(), fixture.Copy(captured++, us, us));
            clock.Advance(frame);
        }
        if (told || written_ms < kEnoughMs) return;
        told = true;
        std::puts("written");
        std::fflush(stdout);
    });
    poll.start(2);
    return app.exec();
}

// The whole program previewing in its own window on the current display: this process
// runs the program's start-up (its QML user interface, the real preview area and video
// output) with the simulated camera playing a file, and takes the whole process's CPU
// time per frame once the picture runs, less the simulated camera's writer (a real
// camera does that work in its own hardware). Beside it, in the same run, the ffplay
// tool shows the very packets the program was sent in a window of the same size, its
// CPU taken the same way over the same length of time; and FFmpeg's command-line tool
// decodes them alone (its start-up left out).
#include <QCoreApplication>
#include <QMetaObject>
#include <QUrl>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_args.h"
#include "camera/camera_previewer.h"
#include "main/run_app.h"
#include "measures.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_video_stream.h"
#include "preview_figures.h"
#include "process_tools.h"

namespace orlo_bench {
namespace {

using Webcam::CameraPreviewer;

constexpr int kWaitForPictureMs = 30000;
// ffplay's share is steady within a minute; a long memory run does not repeat it in full.
constexpr int kFfplayMaxMs = 60000;
// ffplay can hang in its shutdown on a busy display: it is killed after this.
constexpr int kFfplayQuitWaitMs = 5000;
// The main window's size as the program opens it.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 718;

void SleepMs(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * 1000))); }

// The previewer's counts, read on its own (GUI) thread.
CameraPreviewer::RenderStats StatsOnGuiThread() {
    CameraPreviewer::RenderStats stats;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return stats;
    QMetaObject::invokeMethod(
        app, [&stats] { stats = CameraPreviewer::Instance()->renderStats(); }, Qt::BlockingQueuedConnection);
    return stats;
}

// Read-to-present delay of each picture over the measured time. The previewer presents a
// picture in its own queued call on the GUI thread; this one, queued after it by the same
// emission, runs right after that present.
class PresentDelays {
public:
    void Connect() {
        QObject::connect(CameraPreviewer::Instance(), &CameraPreviewer::updateVideoData, QCoreApplication::instance(),
                         [this](const std::shared_ptr<QVideoFrame>& frame) {
                             if (!recording_ || !frame || frame->startTime() < 0) return;
                             delays_ms_.push_back((SteadyUs() - frame->startTime()) / 1000.0);
                         },
                         Qt::QueuedConnection);
    }
    void Record(bool on) { recording_ = on; }  // GUI thread
    double Percentile(double fraction) {
        if (delays_ms_.empty()) return 0;
        std::sort(delays_ms_.begin(), delays_ms_.end());
        return delays_ms_[static_cast<std::size_t>(fraction * (delays_ms_.size() - 1))];
    }

private:
    static std::int64_t SteadyUs() {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool recording_ = false;
    std::vector<double> delays_ms_;
};

struct WindowRun {
    bool pictured = false;
    double cpu_ms = 0;     // whole process over the measured time, less the writer
    double writer_ms = 0;  // the simulated camera's writer over the same time
    std::int64_t frames_read = 0;
    std::int64_t frames_dropped = 0;
    double first_picture_ms = -1;  // from the start of the program's start-up
    RssTrend rss;
    PresentDelays delays;
    int decode_lowres = 0;
    QSize shown;  // the size the pictures are handed to the preview area at
};

void OnGuiThread(const std::function<void()>& call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
}

// Watches the running program from a thread of its own, then quits it.
void Watch(double started_ms, int warmup_ms, int measure_ms, WindowRun* run) {
    while (!QCoreApplication::instance()) SleepMs(5);
    const double deadline = SteadyMs() + kWaitForPictureMs;
    while (SteadyMs() < deadline && StatsOnGuiThread().framesDelivered == 0) SleepMs(10);
    const CameraPreviewer::RenderStats first = StatsOnGuiThread();
    if (first.framesDelivered > 0) {
        run->pictured = true;
        run->first_picture_ms = SteadyMs() - started_ms;
        OnGuiThread([run] { run->delays.Connect(); });
        SleepMs(warmup_ms);
        OnGuiThread([run] { run->delays.Record(true); });
        const CameraPreviewer::RenderStats before = StatsOnGuiThread();
        const double cpu_before = OwnCpuMs();
        const std::int64_t writer_before = sim::SimVideoStream::WriterCpuNanoseconds();
        const double start = SteadyMs();
        run->rss.Sample(0, ResidentMib(0));
        while (SteadyMs() - start < measure_ms) {
            SleepMs(std::min(1000.0, measure_ms - (SteadyMs() - start)));
            run->rss.Sample((SteadyMs() - start) / 60000.0, ResidentMib(0));
        }
        const CameraPreviewer::RenderStats after = StatsOnGuiThread();
        OnGuiThread([run] { run->delays.Record(false); });
        run->decode_lowres = after.decodeLowres;
        run->shown = after.shownSize;
        run->writer_ms = (sim::SimVideoStream::WriterCpuNanoseconds() - writer_before) / 1e6;
        run->cpu_ms = OwnCpuMs() - cpu_before - run->writer_ms;
        run->frames_read = after.framesRead - before.framesRead;
        // Read but not shown: skipped by the catch-up or replaced on the way to the GUI thread.
        run->frames_dropped = after.framesDropped + after.framesSkipped - before.framesDropped - before.framesSkipped;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// CPU milliseconds ffplay spends showing the file over measure_ms, after warmup_ms.
double FfplayCpuMs(const std::string& file, int width, int height, int warmup_ms, int measure_ms) {
    const pid_t child = Spawn({"ffplay", "-hide_banner", "-loglevel", "error", "-loop", "0", "-an", "-x",
                               std::to_string(width), "-y", std::to_string(height), file});
    if (child < 0) return -1;
    SleepMs(warmup_ms);
    const double before = ProcessCpuMsOf(child);
    SleepMs(measure_ms);
    const double after = ProcessCpuMsOf(child);
    int status = 0;
    const bool ran_through = ::waitpid(child, &status, WNOHANG) == 0;
    EndChild(child, kFfplayQuitWaitMs);
    if (!ran_through || before < 0 || after < 0) return -1;
    return after - before;
}

}  // namespace

int RunPreviewWindow(int argc, char** argv) {
    BenchArgs args;
    if (!args.Parse(argc, argv)) return 2;
    const int seconds = args.GetInt("seconds", 10);
    const int minutes = args.GetInt("minutes", 0);
    const int warmup_ms = args.GetInt("warmup-ms", 2000);
    const std::string source = args.Get("source", "sim");
    const int measure_ms = minutes > 0 ? minutes * 60000 : seconds * 1000;
    if (measure_ms <= 0 || source == "sim") {
        std::fprintf(stderr, "--present window needs --source FILE (the packets ffplay shows too) and a positive length\n");
        return 2;
    }
    std::FILE* result = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    ProgramHome home;
    if (!home.ok()) return 1;
    // The camera plays the file's packets unchanged (from the start again at its end): the
    // references show and decode that file. A long run keeps no copy of every packet.
    const std::string recording = minutes > 0 ? std::string() : home.root() + "/sent.nut";
    sim::InstallSimBackend(sim::SimClock::Mode::RealTime);
    const auto device = sim::SimRegistry::Instance().AddDefaultCamera();
    // As the program's own simulated cameras: no long journal of the polls.
    device->SetJournalLimit(sim::SimCamera::kProgramJournalLimit);
    device->WithFamily<sim::SimVideoSetup>([&](sim::SimVideoSetup& video) {
        video.file = source;
        video.record_to = recording;
    });

    WindowRun run;
    const double started = SteadyMs();
    std::thread watcher(&Watch, started, warmup_ms, measure_ms, &run);
    char name[] = "orlo-bench";
    char* program_argv[] = {name, nullptr};
    int program_argc = 1;
    Webcam::RunApp(program_argc, program_argv, QUrl(QStringLiteral("qrc:/qml/qml/webcam.qml")));
    watcher.join();
    sim::SimRegistry::Instance().Reset();
    if (!run.pictured || run.frames_read <= 0) {
        std::fprintf(stderr, "no picture reached the window\n");
        return 1;
    }

    const PacketTimes played = ReadPacketTimes(source);
    PacketTimes sent;
    sent.missed = -1;  // not known without the recording
    if (!recording.empty()) sent = ReadPacketTimes(recording);
    const double fps = played.frame_rate > 0 ? played.frame_rate : 30;
    const int ffplay_ms_span = std::min(measure_ms, kFfplayMaxMs);
    const double ffplay_ms = FfplayCpuMs(source, kWindowWidth, kWindowHeight, warmup_ms, ffplay_ms_span);
    const double ffplay_per_frame = ffplay_ms > 0 ? ffplay_ms / (fps * ffplay_ms_span / 1000.0) : 0;
    const DecodeReference decode = DecodeOnlyReference(source);
    const double per_frame = run.cpu_ms / static_cast<double>(run.frames_read);
    std::fprintf(result,
                 "{\"measure\": \"preview\", \"present\": \"window\", \"size\": \"%dx%d\", \"fps\": %.2f, "
                 "\"seconds\": %d, \"frames_read\": %lld, \"frames_dropped\": %lld, \"frames_missed_by_camera\": %lld, "
                 "\"first_picture_delivered_ms\": %.0f, \"cpu_ms_per_frame\": %.3f, \"cpu_pct_of_core\": %.1f, "
                 "\"ffplay_cpu_ms_per_frame\": %.3f, \"ffplay_cpu_pct_of_core\": %.1f, \"ffplay_cpu_ratio\": %.3f, "
                 "\"ffmpeg_cpu_ms_per_frame\": %.3f, \"cpu_ratio\": %.3f, \"sim_writer_cpu_ms_per_frame\": %.3f, "
                 "\"rss_mib_first\": %.1f, \"rss_mib_last\": %.1f, \"rss_growth_mib_per_min\": %.3f, "
                 "\"latency_p50_ms\": %.2f, \"latency_p95_ms\": %.2f, \"decode_lowres\": %d, \"shown_size\": \"%dx%d\"}\n",
                 played.width, played.height, fps, measure_ms / 1000, static_cast<long long>(run.frames_read),
                 static_cast<long long>(run.frames_dropped), static_cast<long long>(sent.missed), run.first_picture_ms,
                 per_frame, run.cpu_ms / measure_ms * 100.0, ffplay_per_frame,
                 ffplay_ms > 0 ? ffplay_ms / ffplay_ms_span * 100.0 : 0.0,
                 ffplay_per_frame > 0 ? per_frame / ffplay_per_frame : 0.0, decode.cpu_ms_per_frame,
                 decode.cpu_ms_per_frame > 0 ? per_frame / decode.cpu_ms_per_frame : 0.0,
                 run.writer_ms / static_cast<double>(run.frames_read), run.rss.First(), run.rss.Last(),
                 run.rss.SlopePerMinute(), run.delays.Percentile(0.5), run.delays.Percentile(0.95), run.decode_lowres,
                 run.shown.width(), run.shown.height());
    std::fclose(result);
    return 0;
}

}  // namespace orlo_bench

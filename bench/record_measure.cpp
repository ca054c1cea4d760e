// The previewer over the simulated camera, first previewing only, then
// previewing and recording with the camera's microphone: the CPU the
// recording adds, how far sound and picture drift apart (the camera's sync
// markers: a coded white frame and beep at each whole second), the pictures
// the recorder repeated or left out, and how long the file takes to close
// after the stop. --load N starts N busy threads on the CPUs the program may
// run on, for the whole measure.
#include <QAbstractVideoSurface>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "av_sync_analysis.h"
#include "bench_args.h"
#include "camera/camera_previewer.h"
#include "camera/camera_recorder.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "measures.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_sync_markers.h"
#include "settings/app_settings.h"

namespace orlo_bench {
namespace {

// Takes every picture and shows none.
class NullSurface : public QAbstractVideoSurface {
public:
    // Only pixel formats listed here can reach present(); YUV and RGB layouts are both offered, so
    // the preview is not tied to one of them.
    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType) const override {
        return {QVideoFrame::Format_YUV420P, QVideoFrame::Format_NV12, QVideoFrame::Format_RGB32,
                QVideoFrame::Format_RGB24, QVideoFrame::Format_BGR24};
    }
    // Returns at once without mapping or drawing the frame, so showing pictures adds next to
    // nothing to the CPU figures.
    bool present(const QVideoFrame&) override { return true; }
};

// Counts the CPU time of all threads of the process together, BusyLoad's included, which is why
// CpuPercentOver subtracts those again.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Runs the event loop until done() holds or timeout_ms passes.
bool RunUntil(const std::function<bool()>& done, int timeout_ms) {
    // done() is tested before the time limit, so a condition that already holds returns true
    // without running any events. The limit is checked once per pass, so a wait can run a little
    // over it.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeout_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending. Without this pause the loop would
        // spin and its own CPU use would end up in the measured percentages.
        QThread::msleep(2);
    }
    return true;
}

// Percent of one core the process used while the event loop ran for seconds,
// less what excluded() counts (the bench's own load).
double CpuPercentOver(int seconds, const std::function<double()>& excluded) {
    // Both readings are taken as process time less excluded time, so only the growth during the
    // wait counts. With 1.5 s of CPU used over 5 s of wall time the result is 30; several busy
    // threads can take it above 100.
    const double cpu = ProcessCpuSeconds() - excluded();
    QElapsedTimer wall;
    wall.start();
    // The condition never holds, so this simply runs the event loop for the whole time. The
    // division below uses the time really elapsed, not the time asked for.
    RunUntil([] { return false; }, seconds * 1000);
    return (ProcessCpuSeconds() - excluded() - cpu) / (static_cast<double>(wall.nsecsElapsed()) / 1e9) * 100;
}

// Puts a backslash before each quote and backslash, so that a file path can stand inside a JSON
// string: a"b becomes a\"b.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Filled step by step by RunRecord and printed by PrintJson only once the recording has ended and
// its file has been analysed.
struct Result {
    std::string file;
    int load_threads = 0;
    double preview_cpu_pct = 0;
    double recording_cpu_pct = 0;
    long long audio_silence_chunks = 0;
    long long pictures_repeated = 0;
    long long pictures_dropped = 0;
    double stop_to_finished_ms = -1;
    AvSyncAnalysis sync;
};

// An offset as JSON: null when no marker paired, never a flattering 0.
std::string OffsetJson(bool any, double value) {
    // The caller passes 0 as a filler when there are no offsets; this test keeps it from being
    // printed as a measured value.
    if (!any) return "null";
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", value);
    return text;
}

void PrintJson(std::FILE* out, const Result& r, int width, int height, int fps, int seconds) {
    double max_abs = 0;
    // The sign is dropped here, so offsets of -12.5 and 8.0 give a maximum of 12.5, while the
    // first and last offsets keep their signs.
    for (const double offset : r.sync.offsets_ms) max_abs = std::max(max_abs, std::fabs(offset));
    const bool any = !r.sync.offsets_ms.empty();
    // front() and back() must not be called on an empty vector, hence the test before each of
    // them.
    const std::string first = OffsetJson(any, any ? r.sync.offsets_ms.front() : 0);
    const std::string last = OffsetJson(any, any ? r.sync.offsets_ms.back() : 0);
    const std::string max = OffsetJson(any, max_abs);
    std::fprintf(out,
        "{\"measure\": \"record\", \"file\": \"%s\", \"size\": \"%dx%d\", \"fps\": %d, \"seconds\": %d, "
        "\"load_threads\": %d, \"video_codec\": \"%s\", \"audio_codec\": \"%s\", \"audio_channels\": %d, "
        "\"audio_rate\": %d, \"video_s\": %.3f, \"audio_s\": %.3f, \"preview_cpu_pct\": %.1f, "
        "\"recording_cpu_pct\": %.1f, \"extra_cpu_pct_of_core\": %.1f, \"markers\": %d, \"markers_paired\": %d, "
        "\"av_offset_ms_first\": %s, \"av_offset_ms_last\": %s, \"av_offset_ms_max_abs\": %s, "
        "\"pictures_repeated\": %lld, \"pictures_dropped\": %lld, \"audio_silence_chunks\": %lld, "
        "\"stop_to_finished_ms\": %.0f, \"ok\": %s}\n",
        Escape(r.file).c_str(), width, height, fps, seconds, r.load_threads, r.sync.video_codec.c_str(),
        r.sync.audio_codec.c_str(), r.sync.audio_channels, r.sync.audio_rate, r.sync.video_seconds,
        r.sync.audio_seconds, r.preview_cpu_pct, r.recording_cpu_pct, r.recording_cpu_pct - r.preview_cpu_pct,
        r.sync.markers, r.sync.paired(), first.c_str(), last.c_str(), max.c_str(), r.pictures_repeated,
        r.pictures_dropped, r.audio_silence_chunks, r.stop_to_finished_ms, r.sync.ok ? "true" : "false");
    // The stream is not closed by RunRecord, so the line is pushed out here.
    std::fflush(out);
}

// Busy threads, each pinned to one of the CPUs the program may use, until destroyed.
class BusyLoad {
public:
    explicit BusyLoad(int threads) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        std::vector<int> cpus;
        // Reads the CPUs the calling thread may run on. If this fails the list stays empty and the
        // threads run unpinned.
        if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
            }
        }
        for (int i = 0; i < threads; ++i) {
            threads_.emplace_back([this] {
                // volatile forces each multiplication to be carried out; otherwise the compiler
                // could drop a loop whose result nobody reads.
                volatile std::uint64_t x = 1;
                // The flag is looked at once per 100000 steps, so nearly all of the thread's time
                // goes into the arithmetic. Relaxed order is enough because no other data is
                // handed over with the flag.
                while (!stop_.load(std::memory_order_relaxed)) {
                    for (int k = 0; k < 100000; ++k) x = x * 6364136223846793005ULL + 1442695040888963407ULL;
                }
            });
            if (cpus.empty()) continue;
            cpu_set_t one;
            CPU_ZERO(&one);
            // Threads go round the allowed CPUs in turn: with CPUs 2 and 3 allowed, three threads
            // land on 2, 3 and 2.
            CPU_SET(cpus[static_cast<std::size_t>(i) % cpus.size()], &one);
            pthread_setaffinity_np(threads_.back().native_handle(), sizeof(one), &one);
        }
    }
    ~BusyLoad() {
        // The flag has to be set before the joins, or they would wait forever. The joins are
        // needed because destroying a joinable std::thread ends the program, and because the
        // threads read stop_ through this object.
        stop_ = true;
        for (auto& thread : threads_) thread.join();
    }
    // CPU the busy threads used so far, left out of the program's figures.
    double CpuSeconds() {
        double total = 0;
        for (auto& thread : threads_) {
            clockid_t clock;
            timespec ts{};
            // A thread whose clock cannot be read adds nothing to the sum. The handles are valid
            // here because the threads are joined only in the destructor.
            if (pthread_getcpuclockid(thread.native_handle(), &clock) == 0 && clock_gettime(clock, &ts) == 0)
                total += static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
        }
        return total;
    }
    // The running threads hold this object's address, so it must stay where it is; deleting the
    // copies also rules out moves.
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// Keeps the user's own settings and camera files out of the measure.
void UsePrivateSettings(const QTemporaryDir& home) {
    // RunRecord calls this before it first asks for AppSettings, so that the settings are looked
    // up under the temporary folder.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
}

int Fail(const char* what) {
    std::fprintf(stderr, "record: %s\n", what);
    return 1;
}

}  // namespace

// Returns 2 for unusable arguments, 1 when a step or the file analysis fails, and 0 on success.
// The order matters: private settings, simulated device, camera, preview, then the two CPU
// measures under the same load.
int RunRecord(int argc, char** argv) {
    BenchArgs args;
    int width = 0;
    int height = 0;
    if (!args.Parse(argc, argv) || !BenchArgs::ParseSize(args.Get("size", "1920x1080"), &width, &height)) return 2;
    const int seconds = args.GetInt("seconds", 8);
    // Follows a short recording but stops at 5 s: --seconds 3 gives 3, the default 8 gives 5.
    const int preview_seconds = args.GetInt("preview-seconds", std::min(seconds, 5));
    const int load = args.GetInt("load", 0);
    const QString folder = QFileInfo(QString::fromLocal8Bit(args.Get("recording-dir", ".").c_str())).absoluteFilePath();
    if (seconds <= 0 || preview_seconds <= 0 || load < 0 || !QDir().mkpath(folder)) {
        std::fprintf(stderr,
                     "record: --seconds and --preview-seconds must be positive, --load not negative, "
                     "--recording-dir writable\n");
        return 2;
    }
    // The last stdout line is the result; everything logged goes to stderr.
    std::FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    // Must come after the dup above, which keeps the real stdout for the result; the other way
    // round, the copy would point to stderr too.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    QTemporaryDir home;
    UsePrivateSettings(home);
    Webcam::AppSettings::Instance()->setRecordingPath(folder);

    sim::InstallSimBackend(sim::SimClock::Mode::RealTime);
    // The camera below is built from this device's path, so the device has to be registered first.
    const auto device = sim::SimRegistry::Instance().AddDefaultCamera();
    device->UpdateState([](sim::SimCameraState& state) { state.info.firmware_version = "v1.3.1.5_build14"; });
    // The offsets are worked out from these markers; when none are paired, the offset fields are
    // printed as null.
    device->WithFamily<sim::SimSyncMarkers>([](sim::SimSyncMarkers& markers) { markers.enabled = true; });
    auto camera = std::make_shared<Webcam::CameraZenta>(device->device_path());
    camera->Init();
    Webcam::CameraController::Instance()->setCamera(camera);
    Webcam::CameraPreviewer* previewer = Webcam::CameraPreviewer::Instance();

    // Looks the recorder up among the previewer's child objects, because its file path, status and
    // counters are read directly further down.
    auto* recorder = previewer->findChild<Webcam::WinCameraRecorder*>();
    if (!recorder) return Fail("the previewer has no recorder");
    const QString size_name = QStringLiteral("%1x%2").arg(width).arg(height);
    const int fps = 30;
    // Emits the previewer's own signal from outside, which hands its listeners the asked size at
    // 30 fps as if it had been detected.
    emit previewer->newPreviewFormatDetected(std::make_shared<Webcam::PreviewFormat>(size_name, width, height, fps),
                                             Webcam::FormatOther, false);
    previewer->detectAudioDevice();
    std::fprintf(stderr, "record: %s with \"%s\"\n", size_name.toUtf8().constData(),
                 previewer->selectedAudioDevice().toUtf8().constData());

    // Started before the preview, so the load is the same during both CPU measures and cancels out
    // of their difference. It is held by pointer so that it can be ended before the function
    // returns.
    auto busy = std::make_unique<BusyLoad>(load);
    NullSurface surface;
    previewer->setVideoSurface(&surface);
    if (!RunUntil([&] { return previewer->state() == Webcam::CameraPreviewer::Previewing; }, 10000))
        return Fail("the preview did not start");
    RunUntil([] { return false; }, 1000);  // past the first pictures and the preview-on report

    Result result;
    result.load_threads = load;
    // Refers to busy itself, so it must not be called after busy.reset().
    const auto load_cpu = [&busy] { return busy->CpuSeconds(); };
    result.preview_cpu_pct = CpuPercentOver(preview_seconds, load_cpu);
    // The same call starts and stops: this one begins the recording and the second one below ends
    // it.
    previewer->record();
    if (!RunUntil([&] { return previewer->onRecording(); }, 10000)) return Fail("the recording did not start");
    result.file = recorder->GetFilePath().toStdString();
    result.recording_cpu_pct = CpuPercentOver(seconds, load_cpu);
    QElapsedTimer stop;
    // Started before the stop request, so time spent inside record() itself is counted too.
    stop.start();
    previewer->record();
    const bool finished = RunUntil(
        [&] {
            // A failed recording ends the wait as well; the analysis of the file then decides the
            // ok field and the exit code.
            const RecoderStatus status = recorder->GetStatus();
            return status == RecordFinished || status == RecordFailed;
        },
        30000);
    result.stop_to_finished_ms = static_cast<double>(stop.nsecsElapsed()) / 1e6;
    result.audio_silence_chunks = recorder->AudioSilenceChunks();
    result.pictures_repeated = recorder->PicturesRepeated();
    result.pictures_dropped = recorder->PicturesDropped();
    // Ends the load before the preview is taken down and the file analysed, as neither is part of
    // the measure.
    busy.reset();
    // The surface is a local variable, so the previewer has to let go of it before this function
    // returns.
    previewer->setVideoSurface(nullptr);
    RunUntil([&] { return previewer->state() != Webcam::CameraPreviewer::Previewing; }, 10000);
    // Checked only after the load and the preview have been shut down, so a recording that timed
    // out still goes through the same clean-up.
    if (!finished) return Fail("the recording did not finish");

    result.sync = AnalyzeAvSync(result.file);
    if (!result.sync.ok) std::fprintf(stderr, "record: %s\n", result.sync.error.c_str());
    PrintJson(out, result, width, height, fps, seconds);
    return result.sync.ok ? 0 : 1;
}

}  // namespace orlo_bench

// The real previewer on the simulated camera, shown on a surface that only counts: how
// many packets were read, presented and dropped (and how many the camera never sent),
// the CPU spent per frame beside FFmpeg's command-line tool decoding the same packets
// (its start-up left out), the delay from reading a packet to presenting its picture,
// the time from the surface to the first picture, and resident memory over the run.
// "--present window" measures the whole program in a window instead
// (preview_window_measure.cpp).
#include <QAbstractVideoSurface>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVideoFrame>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_args.h"
#include "camera/camera_previewer.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "measures.h"
#include "preview_figures.h"
#include "process_tools.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_video_stream.h"
#include "settings/app_settings.h"

namespace orlo_bench {
namespace {

using Webcam::CameraPreviewer;

constexpr int kRssSampleMs = 5000;

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Counts the camera's pictures and how long each took from its packet's read; a GUI
// delay stalls the thread it runs on, as a busy user interface would. What it keeps
// does not grow with the run (a histogram of the delays, the pictures shown only while
// a stall is measured), so the memory figures are the program's alone.
class CountingSurface : public QAbstractVideoSurface {
public:
    CountingSurface(int delay_ms, bool keep_shown)
        : delay_ms_(delay_ms), keep_shown_(keep_shown), latency_bins_(kLatencyBins, 0) {}

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType) const override {
        return {QVideoFrame::Format_YUV420P, QVideoFrame::Format_NV12, QVideoFrame::Format_RGB32};
    }
    bool present(const QVideoFrame& frame) override {
        if (frame.startTime() < 0) return true;  // the black end picture: no camera packet
        if (presented_ == 0) first_frame_ms_ = started_.elapsed();
        ++presented_;
        const std::int64_t now = SteadyMicroseconds();
        const std::int64_t bin = std::max<std::int64_t>(0, (now - frame.startTime()) / kLatencyBinUs);
        ++latency_bins_[static_cast<std::size_t>(std::min<std::int64_t>(bin, kLatencyBins - 1))];
        if (keep_shown_) shown_.push_back({now, frame.startTime()});
        if (delay_ms_ > 0) QThread::msleep(static_cast<unsigned long>(delay_ms_));
        return true;
    }

    void StartClock() { started_.start(); }
    long presented() const { return presented_; }
    qint64 first_frame_ms() const { return first_frame_ms_; }
    // Milliseconds from the end of a stall to the first picture shown whose packet was
    // read at most one frame interval before that end; -1 when none was.
    double RecoveryMs(std::int64_t stall_end_us, std::int64_t interval_us) const {
        for (const auto& [presented_us, read_us] : shown_) {
            if (presented_us > stall_end_us && read_us >= stall_end_us - interval_us)
                return (presented_us - stall_end_us) / 1000.0;
        }
        return -1;
    }
    // The delay below which the fraction of pictures lies, to the histogram's 50 us.
    double LatencyPercentile(double fraction) const {
        if (presented_ == 0) return 0;
        const auto wanted = static_cast<long>(fraction * static_cast<double>(presented_ - 1));
        long seen = 0;
        for (std::size_t bin = 0; bin < latency_bins_.size(); ++bin) {
            seen += latency_bins_[bin];
            if (seen > wanted) return (static_cast<double>(bin) + 0.5) * kLatencyBinUs / 1000.0;
        }
        return kLatencyBins * kLatencyBinUs / 1000.0;
    }

private:
    static constexpr std::int64_t kLatencyBinUs = 50;
    static constexpr std::int64_t kLatencyBins = 40000;  // up to 2 s

    const int delay_ms_;
    const bool keep_shown_;
    QElapsedTimer started_;
    long presented_ = 0;
    qint64 first_frame_ms_ = -1;
    std::vector<std::uint32_t> latency_bins_;
    std::vector<std::pair<std::int64_t, std::int64_t>> shown_;  // presented, read (steady us)
};

// Lets the event loop run for ms.
void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int RunPreview(int argc, char** argv) {
    BenchArgs args;
    int width = 1920, height = 1080;
    if (!args.Parse(argc, argv) || !BenchArgs::ParseSize(args.Get("size", "1920x1080"), &width, &height)) return 2;
    const int seconds = args.GetInt("seconds", 10);
    const int fps = args.GetInt("fps", 30);
    const int gui_delay_ms = args.GetInt("gui-delay-ms", 0);
    const std::string source = args.Get("source", "sim");
    const int minutes = args.GetInt("minutes", 0);
    // A stall of the decode loop halfway through, while the camera goes on being read.
    const int stall_ms = args.GetInt("stall-ms", 0);
    int display_width = 0, display_height = 0;
    const std::string display = args.Get("display", "");
    if (!display.empty() && !BenchArgs::ParseSize(display, &display_width, &display_height)) return 2;
    const int run_ms = minutes > 0 ? minutes * 60000 : seconds * 1000;
    if (seconds <= 0 || fps <= 0 || minutes < 0) {
        std::fprintf(stderr, "--seconds and --fps must be positive\n");
        return 2;
    }
    // The last stdout line is the result; everything logged goes to stderr.
    std::FILE* result = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toLocal8Bit());
    Webcam::AppSettings::Instance()->setEnableReportData(false);

    sim::InstallSimBackend(sim::SimClock::Mode::RealTime);
    const auto device = sim::SimRegistry::Instance().AddDefaultCamera();
    // As the program's own simulated cameras: no long journal of the polls.
    device->SetJournalLimit(sim::SimCamera::kProgramJournalLimit);
    // A long run keeps no copy of every packet (gigabytes); its reference decodes the file
    // the camera plays, whose packets it sends unchanged.
    const std::string recording =
        minutes > 0 ? std::string() : home.filePath(QStringLiteral("sent.nut")).toStdString();
    const std::string reference_file = !recording.empty() ? recording : source != "sim" ? source : std::string();
    device->WithFamily<sim::SimVideoSetup>([&](sim::SimVideoSetup& video) {
        if (source != "sim") video.file = source;
        video.record_to = recording;
    });
    auto camera = std::make_shared<Webcam::CameraZenta>(device->device_path());
    camera->Init();
    Webcam::CameraController::Instance()->setCamera(camera);
    CameraPreviewer* previewer = CameraPreviewer::Instance();
    emit previewer->newPreviewFormatDetected(
        std::make_shared<Webcam::PreviewFormat>(QStringLiteral("%1x%2").arg(width).arg(height), width, height, fps),
        Webcam::FormatOther, false);

    previewer->setDisplaySize(display_width, display_height);
    if (stall_ms > 0) {
        QTimer::singleShot(run_ms / 2, previewer, [previewer, stall_ms] { previewer->InjectDecodeStall(stall_ms); });
    }
    CountingSurface surface(gui_delay_ms, stall_ms > 0);
    const double cpu_start = OwnCpuMs();
    const std::int64_t writer_start = sim::SimVideoStream::WriterCpuNanoseconds();
    surface.StartClock();
    previewer->setVideoSurface(&surface);
    RssTrend rss;
    QElapsedTimer running;
    running.start();
    rss.Sample(0, ResidentMib(0));
    while (running.elapsed() < run_ms) {
        RunEvents(static_cast<int>(std::min<qint64>(kRssSampleMs, run_ms - running.elapsed())));
        rss.Sample(running.elapsed() / 60000.0, ResidentMib(0));
    }
    previewer->closePreview();
    QElapsedTimer ending;
    ending.start();
    while (previewer->state() != CameraPreviewer::PreviewClosed && ending.elapsed() < 5000) RunEvents(10);
    const double writer_ms = (sim::SimVideoStream::WriterCpuNanoseconds() - writer_start) / 1e6;
    const double cpu_ms = OwnCpuMs() - cpu_start - writer_ms;
    previewer->setVideoSurface(nullptr);
    Webcam::CameraController::Instance()->setCamera(nullptr);

    const CameraPreviewer::RenderStats stats = previewer->renderStats();
    // Read but not shown: skipped by the catch-up or replaced on the way to the GUI thread.
    const std::int64_t dropped = stats.framesDropped + stats.framesSkipped;
    PacketTimes sent;
    sent.missed = -1;  // not known without the recording
    if (!recording.empty()) sent = ReadPacketTimes(recording);
    const DecodeReference decode = reference_file.empty() ? DecodeReference{} : DecodeOnlyReference(reference_file);
    const double frames = static_cast<double>(stats.framesRead);
    const double cpu_per_frame = frames > 0 ? cpu_ms / frames : 0;
    const double ffmpeg_per_frame = decode.cpu_ms_per_frame;
    const double recovery_ms =
        stall_ms > 0 && stats.stallEndedUs > 0 ? surface.RecoveryMs(stats.stallEndedUs, 1000000 / fps) : -1;
    std::fprintf(result,
                 "{\"measure\": \"preview\", \"present\": \"count\", \"size\": \"%dx%d\", \"fps\": %d, "
                 "\"seconds\": %d, \"gui_delay_ms\": %d, \"frames_read\": %lld, \"frames_presented\": %ld, "
                 "\"frames_dropped\": %lld, \"frames_missed_by_camera\": %lld, \"decoder_pix_fmt\": \"%s\", "
                 "\"cpu_ms_per_frame\": %.3f, \"ffmpeg_cpu_ms_per_frame\": %.3f, \"cpu_ratio\": %.3f, "
                 "\"sim_writer_cpu_ms_per_frame\": %.3f, \"latency_p50_ms\": %.2f, \"latency_p95_ms\": %.2f, "
                 "\"first_frame_ms\": %lld, \"rss_mib_first\": %.1f, \"rss_mib_last\": %.1f, "
                 "\"rss_growth_mib_per_min\": %.3f, \"frames_skipped\": %lld, \"decode_lowres\": %d, "
                 "\"decode_threads\": %d, \"stall_ms\": %d, \"backlog_recovery_ms\": %.1f}\n",
                 width, height, fps, run_ms / 1000, gui_delay_ms, static_cast<long long>(stats.framesRead),
                 surface.presented(), static_cast<long long>(dropped), sent.missed,
                 stats.decoderPixelFormat.c_str(), cpu_per_frame, ffmpeg_per_frame,
                 ffmpeg_per_frame > 0 ? cpu_per_frame / ffmpeg_per_frame : 0.0, frames > 0 ? writer_ms / frames : 0.0,
                 surface.LatencyPercentile(0.5), surface.LatencyPercentile(0.95),
                 static_cast<long long>(surface.first_frame_ms()), rss.First(), rss.Last(), rss.SlopePerMinute(),
                 static_cast<long long>(stats.framesSkipped), stats.decodeLowres, stats.decodeThreads, stall_ms,
                 recovery_ms);
    std::fclose(result);
    sim::SimRegistry::Instance().Reset();
    return stats.framesRead > 0 ? 0 : 1;
}

}  // namespace orlo_bench

// Screenshots during a preview of the simulated camera: a shot about once a second, the
// time from the click to the closed file, and the longest gap between presented pictures
// around each shot.
#include <QAbstractVideoSurface>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QVideoFrame>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_args.h"
#include "camera/camera_previewer.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "measures.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_stream_selectors.h"
#include "settings/app_settings.h"

namespace orlo_bench {
namespace {

using Webcam::CameraPreviewer;

// Notes when each picture arrives, on the same clock that RunScreenshot uses for its clicks, so
// the two can be compared directly. The clock must be started before the surface is given to the
// previewer.
class PresentClock : public QAbstractVideoSurface {
public:
    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType) const override {
        return {QVideoFrame::Format_YUV420P, QVideoFrame::Format_NV12, QVideoFrame::Format_RGB32};
    }
    bool present(const QVideoFrame& frame) override {
        // RGB32 pictures are accepted but leave no time behind, so they neither end a gap nor
        // start one.
        if (frame.pixelFormat() != QVideoFrame::Format_RGB32) times_ms.push_back(clock.nsecsElapsed() / 1e6);
        return true;
    }
    QElapsedTimer clock;
    std::vector<double> times_ms;
};

// Blocks for about ms milliseconds while events are still handled, which the preview needs to make
// progress. The timer is bound to the local loop and so cannot fire after it is gone.
void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Sorts its own copy, so the caller's order stays as it was. The position is rounded down without
// interpolation: with 5 values, 0.5 gives index 2 and 0.95 gives 3.8, so index 3, the second
// largest.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * (values.size() - 1))];
}

}  // namespace

// Returns 2 for unusable arguments, 1 when at least one shot failed and 0 otherwise. The JSON line
// is printed in either of the last two cases.
int RunScreenshot(int argc, char** argv) {
    BenchArgs args;
    int width = 1920, height = 1080;
    if (!args.Parse(argc, argv) || !BenchArgs::ParseSize(args.Get("size", "1920x1080"), &width, &height)) return 2;
    const int shots = args.GetInt("shots", 5);
    const int fps = args.GetInt("fps", 30);
    if (shots <= 0 || fps <= 0) {
        std::fprintf(stderr, "--shots and --fps must be positive\n");
        return 2;
    }
    std::FILE* result = fdopen(dup(STDOUT_FILENO), "w");
    // Has to follow the dup above, so that result keeps the real stdout while everything else
    // printed goes to stderr.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toLocal8Bit());
    // Without --capture-dir the shots go into the temporary home and are deleted with it when this
    // function returns.
    const QString folder = QDir(QString::fromStdString(args.Get("capture-dir", home.filePath("shots").toStdString())))
                               .absolutePath();
    QDir().mkpath(folder);
    Webcam::AppSettings::Instance()->setEnableReportData(false);
    Webcam::AppSettings::Instance()->setCapturePath(folder);

    sim::InstallSimBackend(sim::SimClock::Mode::RealTime);
    const auto device = sim::SimRegistry::Instance().AddDefaultCamera();
    // The camera streams the asked size, as a real one set to it would.
    device->WithFamily<sim::SimStreamState>([&](sim::SimStreamState& stream) {
        stream.width = width;
        stream.height = height;
    });
    auto camera = std::make_shared<Webcam::CameraZenta>(device->device_path());
    camera->Init();
    Webcam::CameraController::Instance()->setCamera(camera);
    CameraPreviewer* previewer = CameraPreviewer::Instance();
    RunEvents(200);  // the camera change rebuilds the format list first
    emit previewer->newPreviewFormatDetected(
        std::make_shared<Webcam::PreviewFormat>(QStringLiteral("%1x%2").arg(width).arg(height), width, height, fps),
        Webcam::FormatOther, false);

    PresentClock surface;
    surface.clock.start();
    previewer->setVideoSurface(&surface);
    QElapsedTimer waiting;
    waiting.start();
    while (previewer->state() != CameraPreviewer::Previewing && waiting.elapsed() < 10000) RunEvents(10);
    // Gives the preview time to settle before the first click. Pictures that arrive now are
    // already timed and count towards the gaps without shots.
    RunEvents(500);

    std::vector<double> click_to_file_ms;
    std::vector<double> clicks_ms;
    int failed = 0;
    for (int i = 0; i < shots; ++i) {
        bool done = false;
        bool saved = false;
        // The handler writes to done and saved, which live for one turn of the loop only. It must
        // be disconnected before the turn ends, or the next shot's signal would write to variables
        // that are gone.
        const auto connection = QObject::connect(previewer, &CameraPreviewer::captureFinished, [&](bool ok) {
            done = true;
            saved = ok;
        });
        // Taken just before the request, so the time capturePic() itself needs is part of the
        // click-to-file figure.
        const double click = surface.clock.nsecsElapsed() / 1e6;
        clicks_ms.push_back(click);
        previewer->capturePic();
        QElapsedTimer shot;
        shot.start();
        while (!done && shot.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QObject::disconnect(connection);
        // saved stays false both when the camera code reports a failure and when no answer comes
        // within 5 s.
        if (!saved) ++failed;
        // Failed shots are included, so one that timed out enters the percentiles with 5000 ms or
        // more.
        click_to_file_ms.push_back(surface.clock.nsecsElapsed() / 1e6 - click);
        // Fills up the rest of the second: after a shot of 180 ms it waits 820 ms, after one
        // longer than a second not at all.
        RunEvents(std::max(0, 1000 - static_cast<int>(shot.elapsed())));
    }
    // The preview is closed and waited for before the surface is taken away, since the surface is
    // local to this function.
    previewer->closePreview();
    waiting.restart();
    while (previewer->state() != CameraPreviewer::PreviewClosed && waiting.elapsed() < 5000) RunEvents(10);
    previewer->setVideoSurface(nullptr);
    Webcam::CameraController::Instance()->setCamera(nullptr);

    // The longest gap between two pictures within half a second of a click, and the longest
    // one away from every shot: what the preview does anyway on this machine.
    double gap_max = 0;
    double baseline_gap_max = 0;
    // Starts at 1 because a gap needs a picture before it; with fewer than two pictures both
    // maxima stay 0.
    for (std::size_t i = 1; i < surface.times_ms.size(); ++i) {
        const double at = surface.times_ms[i];
        const double gap = at - surface.times_ms[i - 1];
        // The later picture decides where a gap belongs. For a click at 2000 ms, pictures at 1990
        // and 2070 give a gap of 80 ms near the shot, while a gap ending at 2600 counts as
        // baseline.
        const bool near_shot = std::any_of(clicks_ms.begin(), clicks_ms.end(),
                                           [&](double click) { return at >= click && at <= click + 500; });
        if (near_shot)
            gap_max = std::max(gap_max, gap);
        else
            baseline_gap_max = std::max(baseline_gap_max, gap);
    }
    // Turns milliseconds into picture intervals: at 30 fps one lasts 33.3 ms, so a shot of 50 ms
    // took 1.5 of them.
    const double frame_ms = 1000.0 / fps;
    std::string files;
    // Lists what is in the folder, so matching pictures left there by an earlier run with the same
    // --capture-dir appear too.
    for (const QString& name : QDir(folder).entryList({"*.JPG"}, QDir::Files, QDir::Name)) {
        if (!files.empty()) files += ", ";
        files += "\"" + QDir(folder).filePath(name).toStdString() + "\"";
    }
    std::fprintf(result,
                 "{\"measure\": \"screenshot\", \"size\": \"%dx%d\", \"fps\": %d, \"shots\": %d, \"failed\": %d, "
                 "\"files\": [%s], \"click_to_file_ms_p50\": %.2f, \"click_to_file_ms_p95\": %.2f, "
                 "\"click_to_file_frames_p95\": %.2f, \"preview_gap_ms_max\": %.2f, "
                 "\"preview_gap_ms_max_without_shots\": %.2f}\n",
                 width, height, fps, shots, failed, files.c_str(), Percentile(click_to_file_ms, 0.5),
                 Percentile(click_to_file_ms, 0.95), Percentile(click_to_file_ms, 0.95) / frame_ms, gap_max, baseline_gap_max);
    std::fclose(result);
    sim::SimRegistry::Instance().Reset();
    return failed == 0 ? 0 : 1;
}

}  // namespace orlo_bench

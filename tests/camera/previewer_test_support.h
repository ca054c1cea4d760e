#pragma once

// The previewer over the simulated camera: a fixture that selects simulated cameras and
// leaves the previewer singleton as it found it, and a video surface that records what it
// is started with and shown.

#include "camera/camera_previewer.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "fast_camera_timing.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_stream_selectors.h"
#include "camera_previewer_test_peer.h"
#include "port/sim/sim_video_stream.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"

#include <QAbstractVideoSurface>
#include <QTimer>
#include <QVideoSurfaceFormat>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Webcam {


// A surface QML's video output would hand over: it takes the formats the preview sends
// and keeps what it was started with and the last frame it was shown.
class TestSurface : public QAbstractVideoSurface {
public:
    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType) const override {
        return {QVideoFrame::Format_YUV420P, QVideoFrame::Format_NV12, QVideoFrame::Format_RGB32};
    }
    bool start(const QVideoSurfaceFormat& format) override {
        starts.push_back(format);
        return QAbstractVideoSurface::start(format);
    }
    bool present(const QVideoFrame& frame) override {
        ++presents;
        last = frame;
        return true;
    }
    void stop() override {
        ++stops;
        QAbstractVideoSurface::stop();
    }
    // Bytes of one plane of the last frame, row by row without padding.
    std::vector<std::uint8_t> Plane(int plane, int row_bytes, int rows) {
        std::vector<std::uint8_t> bytes;
        QVideoFrame frame(last);
        if (!frame.map(QAbstractVideoBuffer::ReadOnly)) return bytes;
        for (int row = 0; row < rows; ++row) {
            const uchar* line = frame.bits(plane) + row * frame.bytesPerLine(plane);
            bytes.insert(bytes.end(), line, line + row_bytes);
        }
        frame.unmap();
        return bytes;
    }
    QSize LastSize() const { return last.size(); }

    int stops = 0;
    int presents = 0;
    std::vector<QVideoSurfaceFormat> starts;
    QVideoFrame last;
};

}  // namespace Webcam

namespace orlo_test {

struct PreviewCameraSetup {
    std::string firmware = "v1.3.1.5_build14";  // 4K at 30 fps and smart adjustment
    bool vertical = false;
};

class PreviewerTest : public SimCameraTest {
protected:
    using Peer = Webcam::CameraPreviewerTestPeer;

    void SetUp() override {
        SimCameraTest::SetUp();
        SettledController();
        Webcam::CameraTiming timing = FastCameraTiming();
        timing.previewOpenRetryMs = 10;
        timing.previewBusyWaitMs = 10;
        Webcam::SetCameraTiming(timing);
        Webcam::AppSettings::Instance()->setEnableReportData(true);
        previewer_ = Webcam::CameraPreviewer::Instance();
        // Polls only when a test asks; the preview_on report without the wait.
        Peer::PollTimer(*previewer_)->setInterval(3600 * 1000);
        Peer::PreviewOnTimer(*previewer_)->setInterval(1);
    }

    void TearDown() override {
        Peer::Reset(*previewer_);
        Webcam::CameraController::Instance()->setCurUIMode(Webcam::CameraController::MainWindow);
        Webcam::CameraController::Instance()->setCamera(nullptr);
        Peer::Reset(*previewer_);
        ProcessEvents();
        cameras_.clear();
        Webcam::DataReporter::Instance()->ClearPostedReports();
        Webcam::ResetCameraTiming();
        SimCameraTest::TearDown();
    }

    using CameraSetup = PreviewCameraSetup;

    // An initialised camera on a new simulated device; current when select is true.
    std::shared_ptr<Webcam::CameraZenta> NewCamera(CameraSetup setup = {}, bool select = true,
                                                   std::shared_ptr<sim::SimCamera>* device_out = nullptr) {
        auto device = AddCamera();
        orlo_test::SetFirmware(*device, setup.firmware);
        if (setup.vertical)
            device->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.extend_func |= 0x0020; });
        auto camera = std::make_shared<Webcam::CameraZenta>(device->device_path());
        camera->Init();
        if (select) Webcam::CameraController::Instance()->setCamera(camera);
        cameras_.push_back(camera);
        if (device_out) *device_out = device;
        return camera;
    }

    // The camera's stream held by another program until the returned input goes.
    static port::VideoInput HoldStream(sim::SimCamera& device) {
        port::VideoInput held;
        EXPECT_EQ(port::GetVideoInput(device.device_path(), {320, 240, 30}, &held), S_OK);
        return held;
    }

    static void Video(sim::SimCamera& device, const std::function<void(sim::SimVideoSetup&)>& change) {
        device.WithFamily<sim::SimVideoSetup>(change);
    }

    static void StreamSize(sim::SimCamera& device, int width, int height) {
        device.WithFamily<sim::SimStreamState>([&](sim::SimStreamState& stream) {
            stream.width = width;
            stream.height = height;
        });
    }

    // "reason:on" of each preview report, oldest first.
    static QStringList PreviewReports() {
        QStringList reports;
        for (const auto& report : Webcam::DataReporter::Instance()->PostedReports()) {
            if (report.operation != "ReportPreviewChangeEvent") continue;
            reports << report.arguments.at(0).toString() + ":" + (report.arguments.at(1).toBool() ? "on" : "off");
        }
        return reports;
    }

    static QStringList FormatNames(const Webcam::CameraPreviewer& previewer) {
        QStringList names;
        for (const Webcam::PreviewFormat* format : previewer.supportFormat()) names << format->name();
        return names;
    }

    Webcam::CameraPreviewer* previewer_ = nullptr;
    std::vector<std::shared_ptr<Webcam::CameraZenta>> cameras_;
};

}  // namespace orlo_test

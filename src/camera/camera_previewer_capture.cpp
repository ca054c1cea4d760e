// Screenshots: the request from the GUI thread, the picture copied on the render thread and
// converted and written as a JPEG by a worker, so the preview goes on meanwhile.
#include "camera/camera_previewer.h"

#include "camera/camera_services.h"
#include "camera/screenshot_writer.h"
#include "settings/app_settings.h"
#include "utilities/helper/toast_notifier.h"
#include "utilities/log/logger.h"

#include <QDateTime>
#include <QRunnable>
#include <QThreadPool>

#include <memory>

namespace Webcam {

namespace {

// The raw path reports kilobytes of 1000 bytes, the decoded path of 1024.
constexpr int kRawSizeDivisor = 1000;
constexpr int kDecodedSizeDivisor = 1024;

// One writer at a time, in the order of the shots.
QThreadPool* CaptureWorkers() {
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(1);
        created->setExpiryTimeout(-1);
        return created;
    }();
    return pool;
}

}  // namespace

void CameraPreviewer::capturePic() {
    if (state_ != Previewing) {
        LOG(VERBOSE) << "camera is not previewing now, cannot capture";
        return;
    }
    snapshot_request_ = true;
}

void CameraPreviewer::SnapshotIfAsked(int width, int height, std::int64_t length, const std::uint8_t* data) {
    if (!snapshot_request_.exchange(false)) return;
    SnapshotPlanes planes;
    if (!ScreenshotWriter::PackedPlanes(picture_layout_, width, height, picture_full_range_, data, length,
                                        &planes)) {
        LOG(WARNING) << "screenshot: the packet of " << length << " bytes is short of a " << width << "x" << height
                     << " picture";
        RunOnGuiThread([this] { emit captureFinished(false); });
        return;
    }
    TakeSnapshot(planes, true);
}

void CameraPreviewer::SnapshotIfAsked(int width, int height, const ConvertedPicture& picture, bool raw) {
    if (!snapshot_request_.exchange(false)) return;
    SnapshotPlanes planes;
    planes.layout = picture_layout_;
    planes.width = width;
    planes.height = height;
    planes.full_range = picture_full_range_;
    for (int i = 0; i < picture.planes && i < 3; ++i) {
        planes.data[i] = picture.data[i];
        planes.stride[i] = picture.stride[i];
    }
    TakeSnapshot(planes, raw);
}

// Only the copy runs here, while the picture is still the render thread's; conversion,
// encoding and writing go to the worker.
void CameraPreviewer::TakeSnapshot(const SnapshotPlanes& planes, bool raw) {
    const QDateTime time = QDateTime::currentDateTime();
    auto copy = std::make_shared<SnapshotCopy>(ScreenshotWriter::Copy(planes));
    const QString folder = AppSettings::Instance()->capturePath();
    const int divisor = raw ? kRawSizeDivisor : kDecodedSizeDivisor;
    CaptureWorkers()->start(QRunnable::create([this, copy, folder, time, divisor, raw] {
        const QImage image = ScreenshotWriter::Convert(copy->planes);
        if (image.isNull()) {
            LOG(WARNING) << "screenshot: the picture cannot be converted";
            RunOnGuiThread([this] { emit captureFinished(false); });
            if (!raw) Services().reports->ReportCaptureEvent(0, false);
            return;
        }
        const SnapshotResult result = ScreenshotWriter::Save(image, folder, time);
        FinishSnapshot(result.saved, folder, result.saved ? static_cast<int>(result.size / divisor) : 0);
    }));
}

void CameraPreviewer::FinishSnapshot(bool saved, const QString& folder, int size) {
    const Texts text = texts();
    const QString toast = saved ? text.screenshotSaved + " " + folder : text.screenshotFailed;
    if (saved) LOG(INFO) << "screenshot saved in " << folder;
    RunOnGuiThread([this, saved, toast] {
        emit captureFinished(saved);
        ToastNotifier* notifier = ToastNotifier::Instance();
        notifier->setToastDesc(toast);
        emit notifier->toastDescChanged();
    });
    Services().reports->ReportCaptureEvent(saved ? size : 0, saved);
}

void CameraPreviewer::WaitForSnapshotWrites() { CaptureWorkers()->waitForDone(); }

}  // namespace Webcam

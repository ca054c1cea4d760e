#include "camera/camera_previewer.h"

#include "controller/camera_controller.h"
#include "utilities/log/logger.h"

#include <mutex>

namespace Webcam {

namespace {

CameraPreviewer::Texts TranslatedTexts() {
    return {QObject::tr("Disk space is not enough!"), QObject::tr("Recording failed!"),
            QObject::tr("Screenshot has been saved to "), QObject::tr("Screenshot failed!"),
            QObject::tr("Video has been saved to ")};
}

std::mutex g_texts_mutex;
CameraPreviewer::Texts g_texts = TranslatedTexts();

}  // namespace

CameraPreviewer* CameraPreviewer::Instance() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static CameraPreviewer previewer;
    return &previewer;
}

CameraPreviewer::CameraPreviewer() { CameraController::Instance(); }

CameraPreviewer::Texts CameraPreviewer::texts() {
    std::lock_guard<std::mutex> lock(g_texts_mutex);
    return g_texts;
}

void CameraPreviewer::translate() {
    Texts texts = TranslatedTexts();
    std::lock_guard<std::mutex> lock(g_texts_mutex);
    g_texts = std::move(texts);
}

void CameraPreviewer::SetState(PreviewState state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

// No format list is offered yet, so no format is chosen.
bool CameraPreviewer::Is4K() {
    LOG(WARNING) << "assert failed!";
    return false;
}

// No render thread is started yet, so there is none to stop.
void CameraPreviewer::closePreview() { LOG(INFO) << "closePreview: " << false; }

// Restarts the preview in 1920x1080 at 30 fps, which the offered formats must contain;
// until formats are offered there is nothing to select.
void CameraPreviewer::resetPreviewer() { LOG(INFO) << "reset previewer"; }

}  // namespace Webcam

#pragma once

#include "camera/camera_previewer.h"

namespace Webcam {

// Puts the previewer into the states that its users react to, without a render thread.
class CameraPreviewerTestPeer {
public:
    static void SetVertical(bool vertical) { CameraPreviewer::Instance()->verticalResolution_ = vertical; }
    static void SetRecording(bool recording) {
        CameraPreviewer* previewer = CameraPreviewer::Instance();
        if (previewer->onRecording_ == recording) return;
        previewer->onRecording_ = recording;
        emit previewer->onRecordingChanged();
    }
};

}  // namespace Webcam

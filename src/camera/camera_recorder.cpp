#include "camera/camera_recorder.h"

namespace Webcam {

CameraRecorder::CameraRecorder(QObject* parent) : QObject(parent) {}

CameraRecorder::~CameraRecorder() = default;

void CameraRecorder::SetAudioInfo(const AudioDeviceInfo&) {}

RecoderStatus CameraRecorder::GetStatus() { return status_; }

int CameraRecorder::WriteVideoPacket(AVRational, AVPacket*) { return 0; }

}  // namespace Webcam

#pragma once

// Reaches into the previewer for the tests: frames handed over as the render thread
// would, the timers, and the states its users react to.

#include "camera/camera_previewer.h"
#include "wait_until.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Webcam {

class CameraPreviewerTestPeer {
public:
    static std::unique_ptr<CameraPreviewer> Create() { return std::unique_ptr<CameraPreviewer>(new CameraPreviewer()); }

    static bool HasRun(const CameraPreviewer& previewer) { return previewer.render_thread_ != nullptr; }
    // Hands a picture to the frame delivery as the render thread would.
    static void UpdateFrame(CameraPreviewer& previewer, int width, int height, const std::vector<std::uint8_t>& bytes,
                            PictureLayout layout = PictureLayout::I420, bool full_range = false) {
        previewer.picture_layout_ = layout;
        previewer.picture_full_range_ = full_range;
        previewer.UpdateFrame(width, height, static_cast<int>(bytes.size()), bytes.data());
    }
    static void ResetFrameRateWindow() { CameraPreviewer::ResetFrameRateWindow(true); }
    static bool StopRequested(const CameraPreviewer& previewer) { return previewer.stop_request_; }
    static bool FormatSwitching(const CameraPreviewer& previewer) { return previewer.format_switching_; }
    static void SetFormatSwitching(CameraPreviewer& previewer, bool on) { previewer.SetFormatSwitching(on); }
    // Pictures of at least this many pixels decode on two threads.
    static void SetParallelDecodeFrom(CameraPreviewer& previewer, std::int64_t pixels) {
        previewer.parallel_min_pixels_ = pixels;
    }
    static void SetDestroyWait(CameraPreviewer& previewer, int ms) { previewer.destroy_wait_ms_ = ms; }
    // Packets the reader may be ahead of the decode loop in the next runs; with 1 the decode
    // loop finds each packet alone, the newest waiting, and decodes every one.
    static void SetPacketsAhead(CameraPreviewer& previewer, int packets) { previewer.packets_ahead_ = packets; }
    static void Poll(CameraPreviewer& previewer) { previewer.PollCameraFormat(); }
    static void Rebuild(CameraPreviewer& previewer, std::shared_ptr<PreviewFormat> format, FormatType type,
                        bool restart = false) {
        previewer.onUpdatePreviewFormat(std::move(format), type, restart);
    }
    static QTimer* PollTimer(CameraPreviewer& previewer) { return previewer.format_poll_timer_; }
    static QTimer* PreviewOnTimer(CameraPreviewer& previewer) { return previewer.preview_on_timer_; }
    static CameraRecorder* Recorder(CameraPreviewer& previewer) { return previewer.recorder_; }
    // No recording left running or pending, no microphone chosen.
    static void ResetRecording(CameraPreviewer& previewer) {
        if (previewer.recorder_->GetStatus() == RecordRunning) previewer.recorder_->StopRecord();
        delete previewer.recorder_;
        previewer.CreateRecorder();
        previewer.on_recording_ = false;
        previewer.recording_time_.clear();
        previewer.recorded_seconds_ = 0;
        previewer.stopped_by_button_ = false;
        previewer.audio_devices_.clear();
        previewer.selected_audio_device_ = CameraPreviewer::noAudioDeviceName();
    }

    // The orientation of the current format and the recording flag, as a run and the
    // recorder would leave them.
    static void SetVertical(bool vertical) { CameraPreviewer::Instance()->verticalResolution_ = vertical; }
    // As a format switch does, with the change signal.
    static void SwitchVertical(bool vertical) { CameraPreviewer::Instance()->SetVerticalResolution(vertical); }
    static void SetRecording(bool recording) {
        CameraPreviewer* previewer = CameraPreviewer::Instance();
        if (previewer->on_recording_ == recording) return;
        previewer->on_recording_ = recording;
        emit previewer->onRecordingChanged();
    }

    // Back to the state of a new previewer, with no run left.
    static void Reset(CameraPreviewer& previewer) {
        previewer.setVideoSurface(nullptr);
        previewer.closePreview();
        orlo_test::WaitUntil([&] { return !HasRun(previewer); });
        previewer.closed_by_user_ = false;
        previewer.SetFormatSwitching(false);
        previewer.state_ = CameraPreviewer::PreviewNull;
        previewer.format_poll_timer_->stop();
        previewer.preview_on_timer_->stop();
        previewer.packets_ahead_ = CameraPreviewer::kMaxPacketsAhead;
    }
};

}  // namespace Webcam

#pragma once

// Reaches into the previewer for the tests: a stand-in for the decode loop that a run
// executes until it is told to stop, and the states its users react to.

#include "camera/camera_previewer.h"
#include "wait_until.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Webcam {

// What the stand-in decode loop saw and does.
struct TestStream {
    std::atomic<int> runs{0};
    std::atomic<bool> occupied{false};  // report the camera busy instead of delivering
    std::atomic<bool> running{false};
    std::atomic<int> linger_ms{0};      // time spent after the stop request
    std::atomic<bool> returned{false};
    std::mutex mutex;
    std::vector<std::pair<int, int>> sizes;

    std::vector<std::pair<int, int>> Sizes() {
        std::lock_guard<std::mutex> lock(mutex);
        return sizes;
    }
};

class CameraPreviewerTestPeer {
public:
    static std::unique_ptr<CameraPreviewer> Create() { return std::unique_ptr<CameraPreviewer>(new CameraPreviewer()); }

    // Runs of previewer execute this between opening and clean-up: the first packet
    // arrives at once (or the camera is busy), then it waits for the stop request.
    static void UseStream(CameraPreviewer& previewer, std::shared_ptr<TestStream> stream) {
        previewer.stream_stage_ = [&previewer, stream](const CameraPreviewer::RenderInput& input) {
            {
                std::lock_guard<std::mutex> lock(stream->mutex);
                stream->sizes.emplace_back(input.width, input.height);
            }
            stream->returned = false;
            stream->running = true;
            ++stream->runs;
            if (stream->occupied) {
                previewer.setState(CameraPreviewer::PreviewOccupied);
            } else {
                previewer.SetFormatSwitching(false);
                previewer.setState(CameraPreviewer::Previewing);
            }
            while (!previewer.stop_request_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(stream->linger_ms.load()));
            stream->running = false;
            stream->returned = true;
        };
    }

    static bool HasRun(const CameraPreviewer& previewer) { return previewer.render_thread_ != nullptr; }
    static bool StopRequested(const CameraPreviewer& previewer) { return previewer.stop_request_; }
    static bool FormatSwitching(const CameraPreviewer& previewer) { return previewer.format_switching_; }
    static void SetFormatSwitching(CameraPreviewer& previewer, bool on) { previewer.SetFormatSwitching(on); }
    static void SetDestroyWait(CameraPreviewer& previewer, int ms) { previewer.destroy_wait_ms_ = ms; }
    static void Poll(CameraPreviewer& previewer) { previewer.PollCameraFormat(); }
    static void Rebuild(CameraPreviewer& previewer, std::shared_ptr<PreviewFormat> format, FormatType type,
                        bool restart = false) {
        previewer.onUpdatePreviewFormat(std::move(format), type, restart);
    }
    static QTimer* PollTimer(CameraPreviewer& previewer) { return previewer.format_poll_timer_; }
    static QTimer* PreviewOnTimer(CameraPreviewer& previewer) { return previewer.preview_on_timer_; }

    // The orientation of the current format and the recording flag, as a run and the
    // recorder would leave them.
    static void SetVertical(bool vertical) { CameraPreviewer::Instance()->verticalResolution_ = vertical; }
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
        previewer.stream_stage_ = nullptr;
        previewer.closed_by_user_ = false;
        previewer.SetFormatSwitching(false);
        previewer.state_ = CameraPreviewer::PreviewNull;
        previewer.format_poll_timer_->stop();
        previewer.preview_on_timer_->stop();
    }
};

}  // namespace Webcam

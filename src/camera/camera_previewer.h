#pragma once

#include "camera/camera_recorder.h"
#include "camera/picture_buffer.h"
#include "camera/preview_format.h"
#include "uvc_camera_def.h"

#include <QAbstractVideoSurface>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVideoFrame>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QTimer;
namespace Webcam {
class PreviewPacketQueue;
class PreviewDecodeWorker;
class PictureBlockPool;
}
struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace Webcam {

struct SnapshotPlanes;

// The live preview of the current camera: the offered formats and the chosen one, the
// preview state the user interface follows, the video surface QML hands over and the
// render thread that feeds it. One per process; creating it creates the camera controller.
// Lives on the GUI thread; the render thread touches only the atomics, the format list
// under its lock, and setState.
class CameraPreviewer : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<Webcam::PreviewFormat*> supportFormat READ supportFormat NOTIFY supportFormatChanged)
    Q_PROPERTY(int curFormatIndex READ curFormatIndex WRITE setCurFormatIndex NOTIFY curFormatIndexChanged)
    Q_PROPERTY(PreviewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(double realFrameRate READ realFrameRate NOTIFY realFrameRateChanged)
    Q_PROPERTY(QAbstractVideoSurface* videoSurface READ videoSurface WRITE setVideoSurface NOTIFY videoSurfaceChanged)
    Q_PROPERTY(bool isVerticalResolution READ isVerticalResolution NOTIFY isVerticalResolutionChanged)
    Q_PROPERTY(bool onRecording READ onRecording NOTIFY onRecordingChanged)
    Q_PROPERTY(bool enableHDR READ enableHDR WRITE setEnableHDR NOTIFY enableHDRChanged)
    Q_PROPERTY(QString recordingTime READ recordingTime NOTIFY recordingTimeChanged)
    Q_PROPERTY(QStringList audioDevices READ audioDevices NOTIFY audioDevicesChanged)

public:
    enum PreviewState {
        PreviewNull = 0,
        PreviewClosed = 1,
        PreviewOccupied = 2,  // another program holds the camera's stream
        Previewing = 3,       // frames are arriving
    };
    Q_ENUM(PreviewState)

    // The notification texts in the language of the last translate().
    struct Texts {
        QString diskSpaceNotEnough;
        QString recordingFailed;
        QString screenshotSaved;
        QString screenshotFailed;
        QString videoSaved;
    };

    // What the render runs have done since the object was made.
    struct RenderStats {
        std::int64_t framesRead = 0;       // packets of the video stream
        std::int64_t framesDelivered = 0;  // pictures handed to the GUI thread
        std::int64_t framesDropped = 0;    // replaced while waiting for a stalled GUI thread
        std::int64_t framesSkipped = 0;    // not decoded for display: a newer packet was waiting
        std::int64_t packetsToRecorder = 0;  // handed to a running recording
        std::int64_t stallEndedUs = 0;     // steady clock at the end of the last injected stall
        int decodeLowres = 0;              // size reduction (a power of two) of the last decode
        QSize shownSize;                   // the last decoded picture as handed to the surface
        int decodeThreads = 0;             // decoding the pictures of the last decode (1 or 2)
        std::string decoderPixelFormat;    // of the last decoded picture; empty in raw mode
    };

    static constexpr int kFormatPollIntervalMs = 2000;
    static constexpr int kPreviewOnDelayMs = 2000;
    // Pictures on their way to the GUI thread at most; a newer one replaces the oldest.
    static constexpr int kMaxFramesInFlight = 2;
    // Packets in a row the decoder may reject before the run is restarted.
    static constexpr int kMaxRejectedPackets = 10;
    // Packets the reader may be ahead of the decode loop (a few seconds of video).
    static constexpr int kMaxPacketsAhead = 120;
    // Pictures of more pixels than 1440p decode on two threads (one core keeps 1440p30).
    static constexpr std::int64_t kParallelDecodeMinPixels = 2560LL * 1440 + 1;

    static CameraPreviewer* Instance();
    static Texts texts();
    // Blocks until the screenshots taken so far are written (and their results posted).
    static void WaitForSnapshotWrites();
    // Stops a running recording as a quit does and waits, at most timeout_ms, until its
    // file is finished; true when no recording is left running.
    bool FinishRecording(int timeout_ms);
    // The name of the choice without a microphone, translated once at start.
    static QString noAudioDeviceName();

    // A format named "<width>x<height>" at 30 fps.
    static std::shared_ptr<PreviewFormat> MakePreviewFormat(int width, int height);

    ~CameraPreviewer() override;

    std::vector<PreviewFormat*> supportFormat() const;
    int curFormatIndex() const;
    PreviewState state() const { return state_.load(); }
    double realFrameRate() const { return real_frame_rate_.load(); }
    QAbstractVideoSurface* videoSurface() const { return video_surface_.data(); }
    bool isVerticalResolution() const { return verticalResolution_; }
    bool onRecording() const { return on_recording_; }
    bool enableHDR() const { return enable_hdr_.load(); }
    void setEnableHDR(bool enable);
    QString recordingTime() const { return recording_time_; }
    QStringList audioDevices() const { return audio_devices_; }

    RenderStats renderStats() const;

    // Holds the decode loop for ms at its next packet while the camera goes on being
    // read, as a machine busy elsewhere would (benchmarks and tests of the catch-up).
    void InjectDecodeStall(int ms);
    // Whether blocking reads of the run with this previewer should give up.
    static bool ReadInterrupted(void* previewer);

    // The chosen format is 3840 pixels wide or high.
    bool Is4K() const;
    // The chosen format's name; empty when the index is invalid.
    std::string GetCurFormatName() const;

    // Stops a running render thread and has the next one started, or starts one now.
    void ReStartPreview();
    // Starts a render thread for the current camera and the chosen format.
    void StartRender();

    Q_INVOKABLE void openPreviewByUser();
    Q_INVOKABLE void closePreviewByUser();
    Q_INVOKABLE void record(bool click_record_btn = true);
    Q_INVOKABLE void detectAudioDevice();
    Q_INVOKABLE void selectAudioDevice(int index);
    Q_INVOKABLE QString selectedAudioDevice();
    Q_INVOKABLE int curAudioSelection();
    Q_INVOKABLE void translate();
    // The size in device pixels of the area showing the preview: a larger stream is
    // decoded smaller where the decoder can. 0 x 0 means unknown (full size).
    Q_INVOKABLE void setDisplaySize(int width, int height);

public slots:
    void setCurFormatIndex(int index);
    // Callable from the GUI and the render thread; notifications reach the GUI thread.
    void setState(Webcam::CameraPreviewer::PreviewState state);
    void setRealFrameRate(double frame_rate);
    void setVideoSurface(QAbstractVideoSurface* surface);
    void capturePic();
    void startPreview();
    void closePreview();
    void resetPreviewer();
    void onCameraChanged();
    void onUpdateRecorderState(RecoderStatus status);
    void onUpdateRecordTime(qlonglong duration_ms);
    void onRecordError(RecoderError err);

signals:
    void supportFormatChanged();
    void curFormatIndexChanged();
    void stateChanged();
    void realFrameRateChanged();
    void videoSurfaceChanged();
    void isVerticalResolutionChanged();
    void onRecordingChanged();
    void enableHDRChanged();
    void recordingTimeChanged();
    void audioDevicesChanged();

    void captureFinished(bool success);
    void resolutionChanged(bool is_4k);
    void recordErrorOccurred(QString errStr);
    void updateVideoData(std::shared_ptr<QVideoFrame> frame);
    void threadFinished();
    void threadShouldRestart();
    void updatePreviewFormat(std::shared_ptr<PreviewFormat> new_format, Webcam::FormatType format_type,
                             bool need_restart_previewer);
    void updatePreviewFormat(std::shared_ptr<PreviewFormat> new_format, Webcam::FormatType format_type);
    void newPreviewFormatDetected(std::shared_ptr<PreviewFormat> new_format, Webcam::FormatType format_type,
                                  bool need_restart_previewer);
    void newPreviewFormatDetected(std::shared_ptr<PreviewFormat> new_format, Webcam::FormatType format_type);
    void toResetPreviewer();
    void startReportPreviewOnTimer();

private slots:
    void onUpdateVideoData(std::shared_ptr<QVideoFrame> frame);
    void onThreadFinished();
    void onThreadShouldRestart();
    // Rebuilds the format list for the current camera and chooses the entry of
    // new_format, or else the first entry of format_type.
    void onUpdatePreviewFormat(std::shared_ptr<PreviewFormat> new_format,
                               Webcam::FormatType format_type = Format1920x1080, bool need_restart_previewer = false);
    void PollCameraFormat();
    void UpdateFormatPollTimer();

private:
    // Lets the tests reach the render-thread side.
    friend class CameraPreviewerTestPeer;

    // What a render run is started with.
    struct RenderInput {
        int width = 0;
        int height = 0;
        int frame_rate = 0;
        int device_number = 0;
        std::string friendly_name;
        std::string device_path;
    };

    // The opened device of one run.
    struct OpenedDevice {
        AVFormatContext* context = nullptr;
        int stream_index = -1;
        uvc::VideoInput input;  // keeps a generated stream alive until the context is closed
    };

    CameraPreviewer();

    void RegisterMetaTypes();
    void ConnectSignals();
    void CreateTimers();
    void OnFormatIndexChanged();
    void CreateRecorder();
    void SetFormatSwitching(bool on);
    void SetVerticalResolution(bool vertical);
    // Runs fn on the GUI thread: at once when called there, otherwise queued behind the
    // notifications posted before it.
    void RunOnGuiThread(std::function<void()> fn);
    // The preview_off reason for the current camera and the closed-by-user flag then.
    std::string PreviewOffReason(bool closed_by_user) const;
    void ReportPreviewOn();

    // Render thread.
    void RenderThreadMain(RenderInput input);
    bool OpenDevice(const RenderInput& input, OpenedDevice* device);
    void ProbeCameraAfterFailedOpen();
    void CloseDownRun();
    bool InitDecoder(AVFormatContext* context, int stream_index, AVCodecContext** codec_context);
    bool DecodeFrame(AVFormatContext* context, int stream_index, AVCodecContext* codec_context);
    void ReadPackets(AVFormatContext* context, PreviewPacketQueue* queue);
    void HoldInjectedStall();
    void ForwardToRecorder(AVStream* stream, const AVPacket* packet);
    bool ShowWorkerPicture(PreviewDecodeWorker* worker, int* width, int* height, PictureBuffer* picture);
    // Decodes packet; its pictures are shown only when show is set.
    bool DecodePacket(AVCodecContext* codec_context, AVPacket* packet, AVFrame* frame, int* width, int* height,
                      PictureBuffer* picture, bool show);
    bool ShowDecodedPicture(const AVCodecContext* codec_context, const AVFrame* frame, int* width, int* height,
                            PictureBuffer* picture);
    // A screenshot asked for while the preview decodes small: the packet again at full size.
    void SnapshotAtFullSize(AVCodecContext* full_context, AVPacket* packet, AVFrame* frame, PictureBuffer* full);
    void SnapshotOfFullPicture(const AVFrame* frame);
    // The size reduction the display asks of a stream of this size (0 when not possible).
    int WantedLowres(const AVCodec* decoder, int width, int height) const;
    // Which picture formats the surface draws (GUI thread, before a run starts).
    void LearnSurfaceFormats(QAbstractVideoSurface* surface);
    // The picture as RGB32, for a surface that draws nothing else or a sized area.
    std::shared_ptr<QVideoFrame> RgbFrame(int width, int height, const std::uint8_t* const data[3],
                                          const int stride[3]);
    bool ShowRawPacket(const AVStream* stream, const AVPacket* packet, int* width, int* height,
                       PictureBuffer* picture);
    bool Rejected(int error);
    void StartRecordingIfAsked(AVStream* stream, int width, int height);
    // Whether the packet's picture is of another size than width x height, as far as the
    // packet tells without decoding (MJPEG); a running recording then ends before it.
    bool EndRecordingAtSizeChange(const AVStream* stream, const AVPacket* packet, int width, int height);
    // Whether a running recording was asked to stop here.
    bool StopRunningRecording();
    void ChangePlayResolution(int& width, int& height);
    void UpdateFrame(int width, int height, int length, const std::uint8_t* data);
    void UpdateFrame(int width, int height, ConvertedPicture picture);
    void PublishFrame(std::shared_ptr<QVideoFrame> frame);
    // Screenshot (render thread): takes the picture when one was asked for. A packed raw
    // packet of picture_layout_, or a converted picture; raw picks the event's size unit.
    void SnapshotIfAsked(int width, int height, std::int64_t length, const std::uint8_t* data);
    void SnapshotIfAsked(int width, int height, const ConvertedPicture& picture, bool raw);
    void TakeSnapshot(const SnapshotPlanes& planes, bool raw);
    void FinishSnapshot(bool saved, const QString& folder, int size);
    void CountFrameRate();
    void UpdateHdr();
    void DeliverFrame(std::shared_ptr<QVideoFrame> frame);
    void DeliverBlackPicture();
    // Closes the frame-rate window at the next picture; clear_count also restarts its count.
    static void ResetFrameRateWindow(bool clear_count);
    // Sleeps up to ms, less when the stop request comes.
    void WaitOrStop(int ms);
    void MarkRunFinished();
    bool WaitForRunEnd(int timeout_ms);

    // Format list (GUI thread; the lock guards it against the render thread's reads).
    bool IsDetectedFormatName(const QString& name) const;
    int FindFormatLocked(const std::shared_ptr<PreviewFormat>& format) const;
    int FindFormatTypeLocked(FormatType type) const;
    bool ValidIndexLocked(int index) const;
    void AddDetectedFormatLocked(const std::shared_ptr<PreviewFormat>& format);

    // Guards formats_ and format_index_.
    mutable std::mutex format_mutex_;
    std::vector<std::shared_ptr<PreviewFormat>> formats_;
    std::shared_ptr<std::thread> render_thread_;
    std::atomic<PreviewState> state_{PreviewNull};
    int format_index_ = 0;
    std::atomic<double> real_frame_rate_{0};
    QPointer<QAbstractVideoSurface> video_surface_;
    std::atomic<bool> stop_request_{false};
    std::atomic<bool> restart_request_{false};
    std::atomic<bool> raw_mode_{false};
    std::atomic<std::int64_t> last_packet_size_{0};
    std::atomic<bool> snapshot_request_{false};
    std::atomic<bool> format_switching_{false};
    std::atomic<std::int64_t> open_start_time_{INT64_MAX};
    std::atomic<bool> closed_by_user_{false};
    std::atomic<int> last_frame_width_{0};
    std::atomic<int> last_frame_height_{0};
    // What the surface was last started with besides the size (GUI thread).
    int last_frame_format_ = 0;
    bool last_frame_full_range_ = false;
    CameraRecorder* recorder_ = nullptr;
    bool verticalResolution_ = false;
    QString recording_time_;
    int recorded_seconds_ = 0;
    QStringList audio_devices_;
    QString selected_audio_device_;
    bool on_recording_ = false;
    bool stopped_by_button_ = false;
    std::atomic<bool> enable_hdr_{false};
    QTimer* format_poll_timer_ = nullptr;
    QTimer* preview_on_timer_ = nullptr;

    // setState: compare, store and the report decision as one step.
    std::mutex state_mutex_;
    // End of the current render run, so the destructor can wait for it with a bound.
    std::mutex run_mutex_;
    std::condition_variable run_cv_;
    bool run_finished_ = true;
    // Covers a run waiting out a busy camera (1 s retry plus 3 s) before it sees the stop.
    int destroy_wait_ms_ = 5000;
    // The picture UpdateFrame wraps next (render thread): its layout, range and read time.
    PictureLayout picture_layout_ = PictureLayout::I420;
    bool picture_full_range_ = false;
    std::int64_t picture_read_us_ = 0;
    int rejected_packets_ = 0;
    // Frames on their way to the GUI thread and the queued calls that will take them.
    std::mutex frames_mutex_;
    std::deque<std::shared_ptr<QVideoFrame>> frames_waiting_;
    int frames_posted_ = 0;
    std::atomic<std::int64_t> frames_read_{0};
    std::atomic<std::int64_t> frames_delivered_{0};
    std::atomic<std::int64_t> frames_dropped_{0};
    std::atomic<std::int64_t> frames_skipped_{0};
    std::atomic<std::int64_t> packets_to_recorder_{0};
    std::atomic<int> decode_lowres_{0};
    std::atomic<int> decode_threads_{0};
    // The reader of the current run stops (the decode loop ended).
    std::atomic<bool> read_stop_{false};
    std::atomic<int> injected_stall_ms_{0};
    std::atomic<std::int64_t> stall_ended_us_{0};
    std::atomic<int> display_width_{0};
    std::atomic<int> display_height_{0};
    std::atomic<int> shown_width_{0};
    std::atomic<int> shown_height_{0};
    // The surface draws only RGB (the software scene graph): pictures are converted.
    std::atomic<bool> surface_wants_rgb_{false};
    // ... and whether it draws RGB32, which a sized area then gets.
    std::atomic<bool> surface_takes_rgb_{false};
    std::shared_ptr<PictureBlockPool> rgb_pool_;  // render thread
    std::atomic<std::int64_t> parallel_min_pixels_{kParallelDecodeMinPixels};
    std::atomic<int> packets_ahead_{kMaxPacketsAhead};
    mutable std::mutex decoder_format_mutex_;
    std::string decoder_pixel_format_;
};

}  // namespace Webcam

Q_DECLARE_METATYPE(std::shared_ptr<QVideoFrame>)

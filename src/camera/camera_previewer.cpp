/*
 * Runs the life cycle of the camera preview: one render thread at a time is started for the
 * current camera, format and video surface, asked to stop through flags, and joined after it
 * signals its end. ReStartPreview starts a run at once or, while one exists, leaves a stop and a
 * restart request that onThreadFinished picks up. State changes pass through setState, which
 * announces them on this object's thread, where they drive the reports and the format poll. While
 * no preview is shown, that poll asks the camera for its resolution and passes a change on to
 * onUpdatePreviewFormat.
 */
#include "camera/camera_previewer.h"

#include "camera/camera_recorder.h"
#include "camera/camera_services.h"
#include "camera/camera_zenta.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace Webcam {

namespace {

// The strings are looked up anew on each call, so the result follows the translators installed at
// that moment. The initialiser is positional: its order must match the fields of Texts.
CameraPreviewer::Texts TranslatedTexts() {
    return {QObject::tr("Disk space is not enough!"), QObject::tr("Recording failed!"),
            QObject::tr("Screenshot has been saved to "), QObject::tr("Screenshot failed!"),
            QObject::tr("Video has been saved to ")};
}

// Guards g_texts, which translate() replaces while other threads may be copying it through
// texts().
std::mutex g_texts_mutex;
CameraPreviewer::Texts g_texts = TranslatedTexts();
// Translated once: the catalogues keep it in English.
const QString g_no_audio_device = QObject::tr("None");

// The resolution the format poll saw last (GUI thread only).
std::shared_ptr<PreviewFormat>& LastDetectedFormat() {
    // A camera first polled at 1920 by 1080 therefore counts as unchanged and raises no signal.
    static std::shared_ptr<PreviewFormat> format = CameraPreviewer::MakePreviewFormat(1920, 1080);
    return format;
}

const char* StateName(CameraPreviewer::PreviewState state) {
    switch (state) {
        case CameraPreviewer::PreviewNull: return "PreviewNull";
        case CameraPreviewer::PreviewClosed: return "PreviewClosed";
        case CameraPreviewer::PreviewOccupied: return "PreviewOccupied";
        case CameraPreviewer::Previewing: return "Previewing";
    }
    // Reached only for a value outside the four cases; without a default label the compiler can
    // still warn when a new state is not handled.
    return "";
}

}  // namespace

// The first call builds the object and its timers, so it must come from the GUI thread:
// RunOnGuiThread takes the object's own thread for that. The constructor must not call back in
// here, because the mutex is not recursive.
CameraPreviewer* CameraPreviewer::Instance() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static CameraPreviewer previewer;
    return &previewer;
}

CameraPreviewer::CameraPreviewer() {
    selected_audio_device_ = AppSettings::Instance()->selectedAudioDevice();
    if (selected_audio_device_.isEmpty()) selected_audio_device_ = noAudioDeviceName();
    RegisterMetaTypes();
    ConnectSignals();
    CreateRecorder();
    connect(this, &CameraPreviewer::curFormatIndexChanged, this, &CameraPreviewer::OnFormatIndexChanged);
    CreateTimers();
}

// A run still going at exit must not outlive the object; the wait is bounded so that a
// run stuck in the device cannot hang the exit.
CameraPreviewer::~CameraPreviewer() {
    WaitForSnapshotWrites();  // a writer still holding this object finishes first
    if (!render_thread_) return;
    stop_request_ = true;
    restart_request_ = false;
    // A join has no timeout, so the bounded wait is on run_finished_ and the join follows only
    // once that is set.
    if (WaitForRunEnd(destroy_wait_ms_)) {
        render_thread_->join();
        render_thread_.reset();
        return;
    }
    LOG(ERROR) << "render thread did not stop in " << destroy_wait_ms_ << " ms";
    // Destroying a joinable thread ends the process; the handle is left to the exit.
    new std::shared_ptr<std::thread>(std::move(render_thread_));
}

// Queued connections copy their arguments by registered type, so this has to run before the first
// such signal is emitted.
void CameraPreviewer::RegisterMetaTypes() {
    qRegisterMetaType<std::shared_ptr<QVideoFrame>>("std::shared_ptr<QVideoFrame>");
    qRegisterMetaType<std::shared_ptr<PreviewFormat>>("std::shared_ptr<PreviewFormat>");
    qRegisterMetaType<std::vector<PreviewFormat*>>("std::vector<Webcam::PreviewFormat*>");
    using Formats = std::vector<PreviewFormat*>;
    using Iterable = QtMetaTypePrivate::QSequentialIterableImpl;
    // Qt refuses a second converter for the same pair of types, hence the check. The converter
    // lets a QVariant holding the vector be walked as a sequence.
    if (!QMetaType::hasRegisteredConverterFunction<Formats, Iterable>())
        QMetaType::registerConverter<Formats, Iterable>(QtMetaTypePrivate::QSequentialIterableConvertFunctor<Formats>());
    qRegisterMetaType<RecoderStatus>("RecoderStatus");
    qRegisterMetaType<RecoderError>("RecoderError");
    // Crosses from the render thread with newPreviewFormatDetected.
    qRegisterMetaType<FormatType>("Webcam::FormatType");
}

void CameraPreviewer::ConnectSignals() {
    Services().cameras->OnCurrentChanged(this, [this] { onCameraChanged(); });
    connect(this, &CameraPreviewer::updateVideoData, this, &CameraPreviewer::onUpdateVideoData);
    Services().developer->OnShowFPSChanged(this, [] { ResetFrameRateWindow(false); });
    // Queued, so the slot runs from this object's event loop and not inside the emit: it joins the
    // render thread, which that thread could not do to itself.
    connect(this, &CameraPreviewer::threadFinished, this, &CameraPreviewer::onThreadFinished, Qt::QueuedConnection);
    connect(this, &CameraPreviewer::threadShouldRestart, this, &CameraPreviewer::onThreadShouldRestart,
            Qt::QueuedConnection);
    using Detected = void (CameraPreviewer::*)(std::shared_ptr<PreviewFormat>, FormatType, bool);
    // The cast selects the signal's three-argument signature. The connection is automatic: the
    // poll emits on this object's thread, so there the slot has run before the emit returns.
    connect(this, static_cast<Detected>(&CameraPreviewer::newPreviewFormatDetected), this,
            &CameraPreviewer::onUpdatePreviewFormat);
    connect(this, &CameraPreviewer::toResetPreviewer, this, &CameraPreviewer::resetPreviewer, Qt::QueuedConnection);
}

void CameraPreviewer::CreateTimers() {
    format_poll_timer_ = new QTimer(this);
    format_poll_timer_->setObjectName(QStringLiteral("formatPollTimer"));
    format_poll_timer_->setInterval(kFormatPollIntervalMs);
    preview_on_timer_ = new QTimer(this);
    preview_on_timer_->setObjectName(QStringLiteral("previewOnTimer"));
    preview_on_timer_->setInterval(kPreviewOnDelayMs);
    // Starting a timer that is already running begins its delay again, so several switches to
    // Previewing within one delay give a single report.
    preview_on_timer_->setSingleShot(true);
    connect(format_poll_timer_, &QTimer::timeout, this, &CameraPreviewer::PollCameraFormat);
    connect(this, &CameraPreviewer::startReportPreviewOnTimer, this, [this] { preview_on_timer_->start(); });
    connect(preview_on_timer_, &QTimer::timeout, this, &CameraPreviewer::ReportPreviewOn);
    // Connected after both timers exist, because the slot uses format_poll_timer_ without a null
    // check.
    connect(this, &CameraPreviewer::stateChanged, this, &CameraPreviewer::UpdateFormatPollTimer);
}

CameraPreviewer::Texts CameraPreviewer::texts() {
    std::lock_guard<std::mutex> lock(g_texts_mutex);
    return g_texts;
}

QString CameraPreviewer::noAudioDeviceName() { return g_no_audio_device; }

void CameraPreviewer::translate() {
    // Built before the lock is taken, so readers in texts() wait only for the move.
    Texts texts = TranslatedTexts();
    std::lock_guard<std::mutex> lock(g_texts_mutex);
    g_texts = std::move(texts);
}

// ---------------------------------------------------------------------------------------
// Preview state

void CameraPreviewer::setState(PreviewState state) {
    bool report_off = false;
    bool closed_by_user = false;
    {
        std::lock_guard<std::mutex> lock(state_mutex_);
        // During a format switch the change is dropped altogether, state_ included. With
        // Previewing as the old state, the close in between is not recorded, and the later return
        // to Previewing equals the old state, so neither is announced.
        if (format_switching_) return;
        const PreviewState old = state_;
        if (old == state) return;
        // Only a preview that was really showing counts as switched off; going from
        // PreviewOccupied to PreviewClosed sends no report.
        report_off = old == Previewing && state == PreviewClosed;
        // Copied together with the change, since the queued part may run after openPreviewByUser
        // has cleared the flag.
        closed_by_user = closed_by_user_;
        state_ = state;
    }
    LOG(INFO) << "preview state changed to : " << StateName(state);
    // Runs after state_mutex_ is released: on the GUI thread the slots are called right here, and
    // one that came back to setState would deadlock on the held mutex.
    RunOnGuiThread([this, state, report_off, closed_by_user] {
        if (state == Previewing) {
            emit startReportPreviewOnTimer();
        } else if (report_off) {
            Services().reports->ReportPreviewChangeEvent(PreviewOffReason(closed_by_user), false);
        }
        emit stateChanged();
    });
}

void CameraPreviewer::SetFormatSwitching(bool on) {
    std::lock_guard<std::mutex> lock(state_mutex_);
    // Whoever sets this must make sure it is cleared again; StartRender does so on the exits that
    // leave no run behind.
    format_switching_ = on;
}

void CameraPreviewer::RunOnGuiThread(std::function<void()> fn) {
    // On the object's own thread fn has run when this returns; from any other thread it is only
    // queued, so it must own copies of what it uses.
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

// GetAudioDenoise only probes whether the camera still answers.
std::string CameraPreviewer::PreviewOffReason(bool closed_by_user) const {
    // The user's own close is decided first, which also spares the device a request.
    if (closed_by_user) return "main_window_clicked";
    CameraZenta* camera = Services().cameras->current();
    if (!camera) return "camera_disconnected";
    const auto extend = camera->GetExtendController();
    if (!extend) return "others";
    bool denoise = false;
    if (!extend->GetAudioDenoise(&denoise)) return "camera_disconnected";
    return "others";
}

void CameraPreviewer::ReportPreviewOn() { Services().reports->ReportPreviewChangeEvent("", true); }

void CameraPreviewer::SetVerticalResolution(bool vertical) {
    if (vertical == verticalResolution_) return;
    verticalResolution_ = vertical;
    emit isVerticalResolutionChanged();
}

void CameraPreviewer::OnFormatIndexChanged() {
    bool vertical = false;
    {
        std::lock_guard<std::mutex> lock(format_mutex_);
        if (!ValidIndexLocked(format_index_)) return;
        // Vertical means strictly narrower than high: 1080 by 1920 gives true, 1920 by 1080 and a
        // square give false. The signal follows outside the lock, so its slots may take
        // format_mutex_ themselves.
        vertical = formats_[format_index_]->width() < formats_[format_index_]->height();
    }
    SetVerticalResolution(vertical);
}

// ---------------------------------------------------------------------------------------
// Starting, closing and restarting the render thread

void CameraPreviewer::StartRender() {
    LOG(VERBOSE) << "-----------------start render";
    if (render_thread_) {
        // Only one run at a time: a second thread would share the device and the flags.
        LOG(WARNING) << "assert failed!";
        return;
    }
    // Both requests belong to the previous run. Clearing them before the checks means that a start
    // refused below leaves no restart pending.
    stop_request_ = false;
    restart_request_ = false;
    if (state_ == PreviewClosed && closed_by_user_) {
        LOG(WARNING) << "preveiw is closed by user, shouldn`t open preview!";
        SetFormatSwitching(false);  // left set, it would mute every later state change
        return;
    }
    if (!video_surface_) {
        LOG(VERBOSE) << "video surface is nullptr";
        SetFormatSwitching(false);
        return;
    }
    CameraZenta* camera = Services().cameras->current();
    if (!camera) {
        LOG(INFO) << "current camera is nullptr";
        SetFormatSwitching(false);
        return;
    }
    // Everything the run needs is copied into this struct on the calling thread, so the new thread
    // need not read formats_ or the camera object for it.
    RenderInput input;
    {
        std::lock_guard<std::mutex> lock(format_mutex_);
        if (ValidIndexLocked(format_index_)) {
            input.width = formats_[format_index_]->width();
            input.height = formats_[format_index_]->height();
            input.frame_rate = formats_[format_index_]->frameRate();
        }
    }
    // With no valid index the width keeps its initial value, so this check relies on RenderInput
    // starting it at zero.
    if (input.width == 0) {
        LOG(VERBOSE) << "cannot get valid format, something wrong!";
        SetFormatSwitching(false);
        return;
    }
    stop_request_ = false;
    // A snapshot asked of an earlier run must not be served by this one.
    snapshot_request_ = false;
    input.device_number = camera->property("video_device_number").toInt();
    input.friendly_name = camera->property("friendly_name").toString().toUtf8().toStdString();
    input.device_path = camera->devicePath().toStdString();
    SetVerticalResolution(input.width < input.height);
    {
        std::lock_guard<std::mutex> lock(run_mutex_);
        // Must come before the thread is created: a short run could otherwise mark its end first
        // and have it overwritten, and the destructor would then wait out its full timeout.
        run_finished_ = false;
    }
    render_thread_ = std::make_shared<std::thread>(&CameraPreviewer::RenderThreadMain, this, std::move(input));
}

void CameraPreviewer::ReStartPreview() {
    LOG(VERBOSE) << "-----------------restart render";
    if (render_thread_) {
        LOG(VERBOSE) << "-------------wait thread stop";
        stop_request_ = true;
        // onThreadFinished sees this and starts the next run. Repeated calls while the old run
        // winds down merge into one restart, and a closePreview in between cancels it.
        restart_request_ = true;
        return;
    }
    LOG(VERBOSE) << "-------------starting";
    StartRender();
}

void CameraPreviewer::closePreview() {
    LOG(INFO) << "closePreview: " << (render_thread_ ? 1 : 0);
    if (!render_thread_) return;
    LOG(INFO) << "close Preview";
    // Only a request: the call returns while the thread may still be running, and the state
    // becomes PreviewClosed later, in onThreadFinished.
    stop_request_ = true;
    restart_request_ = false;
}

void CameraPreviewer::closePreviewByUser() {
    LOG(INFO) << "close preview by user";
    // Set before the stop request, so that the state change ending the run already finds the
    // reason for its report.
    closed_by_user_ = true;
    closePreview();
}

void CameraPreviewer::openPreviewByUser() {
    LOG(INFO) << "open preview by user";
    // Cleared first, because StartRender refuses to start from PreviewClosed while this is set.
    closed_by_user_ = false;
    if (video_surface_) ReStartPreview();
}

void CameraPreviewer::startPreview() {
    if (video_surface_) ReStartPreview();
}

void CameraPreviewer::setVideoSurface(QAbstractVideoSurface* surface) {
    LOG(INFO) << "setVideoSurface, preview_state: " << static_cast<int>(state_.load());
    LOG(INFO) << "cur UI mode: " << Services().windows->curUIMode();
    if (surface == video_surface_.data()) return;
    LOG(INFO) << "5555, " << (video_surface_ ? 1 : 0) << ", " << (surface ? 1 : 0);
    if (video_surface_) {
        video_surface_->stop();
        // Nothing shows the camera now: even a run waiting for a busy camera lets go, so
        // that it does not take the camera from its holder unseen; a new surface restarts.
        closePreview();
    }
    video_surface_ = surface;
    LearnSurfaceFormats(surface);
    // If the old surface's run was closed just above, this turns the close into a restart, and the
    // next run begins once that thread has been joined. A null surface leaves the preview closed.
    if (surface) ReStartPreview();
}

void CameraPreviewer::onThreadFinished() {
    LOG(VERBOSE) << "-----------------thread finished";
    if (render_thread_) {
        // The run's last act was to signal; the join only collects the thread.
        render_thread_->join();
        // StartRender refuses to run while this handle is set, so it has to go before the restart
        // below.
        render_thread_.reset();
    }
    // Comes before the restart because StartRender reads state_ to tell whether a close by the
    // user still holds.
    setState(PreviewClosed);
    if (restart_request_) StartRender();
}

// A run that asks for a restart after it was closed must not reopen the preview.
void CameraPreviewer::onThreadShouldRestart() {
    // A stop without a restart marks a deliberate close; when both are set, a restart is already
    // pending and asking again changes nothing.
    if (render_thread_ && stop_request_ && !restart_request_) {
        LOG(VERBOSE) << "restart asked by a closed run ignored";
        return;
    }
    startPreview();
}

void CameraPreviewer::onCameraChanged() {
    LOG(INFO) << "onCameraChanged";
    // A running recording is ended before the format update and the restart, so it does not carry
    // on into the next camera's run.
    if (recorder_ && recorder_->GetStatus() == RecordRunning) {
        recorder_->StopRecord();
        on_recording_ = false;
        stopped_by_button_ = false;
    }
    onUpdatePreviewFormat(nullptr, Format1920x1080, false);
    LOG(INFO) << "video_surface_: " << (video_surface_ ? 1 : 0);
    if (video_surface_) ReStartPreview();
}

// ---------------------------------------------------------------------------------------
// Render thread

void CameraPreviewer::MarkRunFinished() {
    // The flag changes under the mutex that WaitForRunEnd checks it with, so the wake-up cannot
    // slip between that check and the wait.
    std::lock_guard<std::mutex> lock(run_mutex_);
    run_finished_ = true;
    run_cv_.notify_all();
}

bool CameraPreviewer::WaitForRunEnd(int timeout_ms) {
    std::unique_lock<std::mutex> lock(run_mutex_);
    // Returns at once if the run has already ended, and false if the time passes first; the
    // predicate also absorbs spurious wake-ups.
    return run_cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return run_finished_; });
}

// ---------------------------------------------------------------------------------------
// Format poll while no preview is shown

void CameraPreviewer::PollCameraFormat() {
    CameraZenta* camera = Services().cameras->current();
    if (!camera) return;
    const auto extend = camera->GetExtendController();
    if (!extend) return;
    int width = 0;
    int height = 0;
    std::int16_t fps = 0;
    if (!extend->GetCameraResolution(&width, &height, &fps)) return;
    LOG(INFO) << width << ", " << height << ", " << fps;
    SetVerticalResolution(width < height);
    if (width == 0 || height == 0) return;
    std::shared_ptr<PreviewFormat> detected = MakePreviewFormat(width, height);
    // Each change is announced once: from the initial 1920 by 1080, a camera at 1280 by 720 raises
    // the signal on the first poll and stays quiet on the next. The frame rate plays no part.
    if (IsSameResolution(detected, LastDetectedFormat())) return;
    // Stored before the emit, whose slot runs directly: a state change made there may reset this
    // value, and storing afterwards would undo the reset.
    LastDetectedFormat() = detected;
    emit newPreviewFormatDetected(detected, FormatOther, true);
}

void CameraPreviewer::UpdateFormatPollTimer() {
    if (!Services().cameras->current() || state_ == Previewing) {
        format_poll_timer_->stop();
        // The next polling period compares against the default again, so a camera at another
        // resolution is announced anew.
        LastDetectedFormat() = MakePreviewFormat(1920, 1080);
        return;
    }
    // In the tray polling is not started, though a timer already running is left alone.
    if (Services().windows->inSystemTray()) return;
    // Starting an active timer would begin its interval again, and frequent state changes could
    // then keep putting off the poll.
    if (!format_poll_timer_->isActive()) format_poll_timer_->start();
}

// ---------------------------------------------------------------------------------------
// Frames, snapshots and HDR

void CameraPreviewer::setRealFrameRate(double frame_rate) {
    real_frame_rate_ = frame_rate;
    emit realFrameRateChanged();
}

void CameraPreviewer::setEnableHDR(bool enable) {
    // The exchange stores and compares in one step, so of two threads setting the same new value
    // only one emits the signal.
    if (enable_hdr_.exchange(enable) == enable) return;
    emit enableHDRChanged();
}

}  // namespace Webcam

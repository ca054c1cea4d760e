// The previewer's recording side: starting and stopping the recorder, the file
// and its folder, the microphone that goes with it, and what the user interface
// and the usage events learn from the recorder's signals.
#include "camera/camera_previewer.h"

#include "camera/camera_audio.h"
#include "camera/camera_recorder.h"
#include "camera/camera_services.h"
#include "settings/app_settings.h"
#include "utilities/helper/toast_notifier.h"
#include "utilities/log/logger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <vector>

namespace Webcam {

namespace {

constexpr char kBrand[] = "Zentavix";

// "mm:ss", minutes without an upper bound.
QString RecordTimeText(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Size in MiB with two decimals, in integer steps so that reports round alike.
float RecordFileSizeMiB(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return 0;
    const qint64 kib = info.size() / 1024;
    const qint64 thousandths = kib * 1000 / 1024;
    const qint64 hundredths = (thousandths + 5) / 10;
    return static_cast<float>(hundredths) / 100;
}

// "<folder>/yyyyMMdd-hhmmss.avi"; a start in the same second as an earlier file
// gets "-2", "-3", … so that the file just closed is not truncated.
QString NewRecordFilePath() {
    const QString folder = AppSettings::Instance()->recordingPath();
    // The Movies fallback is not created by the settings.
    if (!QDir().mkpath(folder)) LOG(WARNING) << "cannot create the recording folder " << folder.toStdString();
    const QString base = folder + QLatin1Char('/') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = base + QStringLiteral(".avi");
    for (int n = 2; QFileInfo::exists(path); ++n) path = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".avi");
    return path;
}

std::vector<AudioDeviceInfo> ListMicrophones() {
    std::vector<AudioDeviceInfo> devices;
    CameraAudio::Instance()->GetAudioInputDevices(&devices);
    return devices;
}

void ReportRecordingFinished(const std::string& reason, float size_mib, int seconds) {
    LOG(INFO) << "record finished, ending reason: " << reason << ", size: " << size_mib << ", duration: " << seconds;
    Services().reports->ReportRecordingEvent(false, "", reason, size_mib, seconds);
}

}  // namespace

void CameraPreviewer::CreateRecorder() {
    recorder_ = new WinCameraRecorder(this);
    connect(recorder_, &CameraRecorder::updateRecorderState, this, &CameraPreviewer::onUpdateRecorderState);
    connect(recorder_, &CameraRecorder::updateRecordTime, this, &CameraPreviewer::onUpdateRecordTime);
    connect(recorder_, &CameraRecorder::recoderError, this, &CameraPreviewer::onRecordError);
    // Runs on the render thread as its run ends: a start it did not take up
    // fails now instead of firing on some later preview.
    CameraRecorder* recorder = recorder_;
    connect(
        this, &CameraPreviewer::threadFinished, recorder_,
        [recorder] {
            if (recorder->GetStatus() != RecordStarting) return;
            LOG(WARNING) << "preview ended before the recording started";
            recorder->SetAudioInfo(AudioDeviceInfo());  // the next start chooses again
            recorder->SetStatus(RecordFailed);
            emit recorder->recoderError(RecordStartError);
        },
        Qt::DirectConnection);
}

void CameraPreviewer::record(bool click_record_btn) {
    LOG(INFO) << "record called!";
    if (!recorder_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    const RecoderStatus status = recorder_->GetStatus();
    // The stop thread reports the end later; a second stop would close the
    // file again and report a second, empty recording.
    if (status == RecordRunning && recorder_->IsStopping()) {
        LOG(INFO) << "record is stopping, ignored";
        return;
    }
    if (status == RecordRunning) {
        recorder_->StopRecord();
        on_recording_ = false;
        stopped_by_button_ = click_record_btn;
        return;
    }
    if (on_recording_) return;
    // A second click while the decode loop has not yet opened the file would
    // start a second recording over the first.
    if (status == RecordStarting) {
        LOG(INFO) << "record is starting, ignored";
        return;
    }

    on_recording_ = true;
    recording_time_.clear();
    emit recordingTimeChanged();
    recorded_seconds_ = 0;
    stopped_by_button_ = false;
    const QString path = NewRecordFilePath();
    // The microphone the preferences would show: the detection's choice when
    // the user picked none (or the stored one is gone) and no detection ran yet.
    if (audio_devices_.isEmpty() && AppSettings::Instance()->selectedAudioDevice() != noAudioDeviceName()) {
        detectAudioDevice();
    }
    if (selected_audio_device_ != noAudioDeviceName()) {
        const std::string wanted = selected_audio_device_.toLocal8Bit().toStdString();
        for (const AudioDeviceInfo& device : ListMicrophones()) {
            if (device.name != wanted) continue;
            LOG(INFO) << "selected audio dev: " << device.name;
            recorder_->SetAudioInfo(device);
            break;
        }
    }
    recorder_->SetFilePath(path);
    recorder_->SetStatus(RecordStarting);
    Services().reports->ReportRecordingEvent(true, selected_audio_device_.toStdString(), "", 0, 0);
}

bool CameraPreviewer::FinishRecording(int timeout_ms) {
    if (!recorder_ || recorder_->GetStatus() != RecordRunning) return true;
    record(false);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const RecoderStatus status = recorder_->GetStatus();
        if (status == RecordFinished || status == RecordFailed) {
            // The recorder's last state change is queued here; its finish report goes too.
            QCoreApplication::processEvents();
            return true;
        }
        if (waited.elapsed() >= timeout_ms) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    LOG(WARNING) << "recording not finished after " << timeout_ms << " ms";
    return false;
}

void CameraPreviewer::onUpdateRecorderState(RecoderStatus status) {
    LOG(INFO) << "update record status: " << static_cast<int>(status);
    on_recording_ = status == RecordRunning;
    emit onRecordingChanged();
    if (status == RecordFinished) {
        recording_time_.clear();
        emit recordingTimeChanged();
        ToastNotifier* toast = ToastNotifier::Instance();
        toast->setToastDesc(texts().videoSaved + QLatin1Char(' ') + AppSettings::Instance()->recordingPath());
        emit toast->toastDescChanged();
        const float size = recorder_ ? RecordFileSizeMiB(recorder_->GetFilePath()) : 0;
        ReportRecordingFinished(stopped_by_button_ ? "main_window_clicked" : "app_closed", size, recorded_seconds_);
        recorded_seconds_ = 0;
    } else if (status == RecordFailed) {
        if (recorder_) recorder_->StopRecord();
        recording_time_.clear();
        emit recordingTimeChanged();
    }
}

void CameraPreviewer::onUpdateRecordTime(qlonglong duration_ms) {
    // Packets queued before a failed write still report their time; the failed
    // recording's time must not come back after it was cleared.
    if (recorder_ && recorder_->GetStatus() == RecordFailed) return;
    // A packet stamped before the first one gives a negative time.
    recorded_seconds_ = static_cast<int>(std::max<qlonglong>(duration_ms, 0) / 1000);
    const QString text = RecordTimeText(recorded_seconds_);
    if (text == recording_time_) return;
    recording_time_ = text;
    emit recordingTimeChanged();
    LOG(INFO) << "onUpdateRecordTime, time: " << text.toStdString() << ", duration: " << duration_ms;
}

void CameraPreviewer::onRecordError(RecoderError err) {
    LOG(VERBOSE) << "record error occured! err_code: " << static_cast<int>(err);
    const Texts messages = texts();
    emit recordErrorOccurred(err == RecordWriteError ? messages.diskSpaceNotEnough : messages.recordingFailed);
    const float size = recorder_ ? RecordFileSizeMiB(recorder_->GetFilePath()) : 0;
    std::string reason = err == RecordWriteError ? "insufficient_disk_space" : "others";
    if (!Services().cameras->current()) reason = "camera_disconnected";
    ReportRecordingFinished(reason, size, recorded_seconds_);
    on_recording_ = false;
    emit onRecordingChanged();
}

void CameraPreviewer::detectAudioDevice() {
    audio_devices_.clear();
    const QString stored = AppSettings::Instance()->selectedAudioDevice();
    bool stored_present = false;
    QString branded;
    for (const AudioDeviceInfo& device : ListMicrophones()) {
        const QString name = QString::fromLocal8Bit(device.name.c_str());
        audio_devices_.append(name);
        if (name == stored) stored_present = true;
        if (branded.isEmpty() && name.contains(QLatin1String(kBrand), Qt::CaseSensitive)) branded = name;
    }
    if (audio_devices_.isEmpty()) {
        LOG(VERBOSE) << "not find audio device!";
        return;
    }
    if (stored == noAudioDeviceName()) {
        selected_audio_device_ = stored;  // the user's own "no microphone"
    } else if (stored_present) {
        selected_audio_device_ = stored;
    } else if (!branded.isEmpty()) {
        selected_audio_device_ = branded;
    } else {
        selected_audio_device_ = audio_devices_.first();
    }
    emit audioDevicesChanged();
}

int CameraPreviewer::curAudioSelection() {
    if (audio_devices_.isEmpty()) detectAudioDevice();
    return std::max(0, static_cast<int>(audio_devices_.indexOf(selected_audio_device_)));
}

void CameraPreviewer::selectAudioDevice(int index) {
    if (index < 0) {
        LOG(WARNING) << "assert failed!";
        return;
    }
    if (index < audio_devices_.size()) {
        selected_audio_device_ = audio_devices_.at(index);
    } else {
        selected_audio_device_ = noAudioDeviceName();
    }
    // Also the entry already shown: a detected choice becomes the user's own.
    AppSettings::Instance()->setSelectedAudioDevice(selected_audio_device_);
}

QString CameraPreviewer::selectedAudioDevice() { return selected_audio_device_; }

}  // namespace Webcam

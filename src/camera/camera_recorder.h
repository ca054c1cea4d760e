#pragma once

#include "camera/camera_audio.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

extern "C" {
#include <libavutil/rational.h>
}

struct AVPacket;
struct AVStream;

enum RecoderStatus {
    RecordIdle = 0,
    RecordStarting = 4,
    RecordRunning = 5,
    RecordFinished = 7,
    RecordFailed = 8,
};

enum RecoderError {
    RecordNoError = 0,
    RecordWriteError = 1,
    RecordStartError = 4,
};

Q_DECLARE_METATYPE(RecoderStatus)
Q_DECLARE_METATYPE(RecoderError)

namespace Webcam {

// What the decode loop hands the recorder when a recording starts.
struct RecordParams {
    int width = 0;
    int height = 0;
    int frameRate = 0;
    int64_t bitRate = 0;
    bool needEncode = false;
    AVStream* inStream = nullptr;
    std::string name;
};

// The recorder as the previewer and the decode loop see it.
class CameraRecorder : public QObject {
    Q_OBJECT

public:
    explicit CameraRecorder(QObject* parent = nullptr);
    ~CameraRecorder() override;

    virtual QString GetFilePath() = 0;
    virtual void SetStatus(RecoderStatus status) = 0;
    virtual void SetFilePath(const QString& path) = 0;
    virtual void SetAudioInfo(const AudioDeviceInfo& info);
    virtual RecoderStatus GetStatus();
    virtual int StartRecord(const RecordParams& params) = 0;
    // Takes ownership of pkt.
    virtual int WriteVideoPacket(AVRational in_time_base, AVPacket* pkt);
    virtual int StopRecord() = 0;

signals:
    void updateRecorderState(RecoderStatus status);
    void updateRecordTime(qlonglong duration_ms);
    void recoderError(RecoderError err);

protected:
    RecoderStatus status_ = RecordIdle;
};

}  // namespace Webcam

#include "camera/camera_recorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <algorithm>

#include "camera/recording_repair.h"
#include "utilities/log/logger.h"

namespace Webcam {
namespace {

constexpr int kDefaultFrameRate = 30;
constexpr int kMaxQueueFrameRate = 240;

std::string ErrorText(int code) {
    char text[255] = {0};
    av_strerror(code, text, sizeof(text));
    return text;
}

bool IsValidRate(AVRational rate) { return rate.num > 0 && rate.den > 0; }

// The camera's pipe may give no average rate (0/0); the time base is never zero.
AVRational RecordFrameRate(const AVStream& in, int format_rate) {
    if (IsValidRate(in.avg_frame_rate)) return in.avg_frame_rate;
    const AVRational fallback =
        IsValidRate(in.r_frame_rate) ? in.r_frame_rate : AVRational{format_rate > 0 ? format_rate : kDefaultFrameRate, 1};
    LOG(WARNING) << "stream has no average frame rate, recording at " << fallback.num << "/" << fallback.den;
    return fallback;
}

std::size_t QueueLimitFor(AVRational rate) {
    const int fps = std::clamp(static_cast<int>(av_q2d(rate) + 0.5), 1, kMaxQueueFrameRate);
    return static_cast<std::size_t>(WinCameraRecorder::kQueueSeconds * fps);
}

}  // namespace

CameraRecorder::CameraRecorder(QObject* parent) : QObject(parent) {
    qRegisterMetaType<RecoderStatus>("RecoderStatus");
    qRegisterMetaType<RecoderError>("RecoderError");
}

CameraRecorder::~CameraRecorder() = default;

void CameraRecorder::SetAudioInfo(const AudioDeviceInfo&) {}

RecoderStatus CameraRecorder::GetStatus() { return status_; }

int CameraRecorder::WriteVideoPacket(AVRational, AVPacket* pkt) {
    av_packet_free(&pkt);
    return 0;
}

WinCameraRecorder::WinCameraRecorder(QObject* parent) : CameraRecorder(parent) {
    connect(this, &WinCameraRecorder::updateRecordTimeImp, this, &WinCameraRecorder::onUpdateRecordTimeImp);
}

WinCameraRecorder::~WinCameraRecorder() {
    JoinStopThread();
    if (output_ || video_write_thread_.joinable() || audio_encoder_thread_.joinable()) StopRecordImp();
}

QString WinCameraRecorder::GetFilePath() { return QString::fromLocal8Bit(file_path_.c_str()); }

void WinCameraRecorder::SetStatus(RecoderStatus status) {
    status_ = status;
    emit updateRecorderState(status);
}

void WinCameraRecorder::SetFilePath(const QString& path) { file_path_ = path.toLocal8Bit().toStdString(); }

void WinCameraRecorder::SetAudioInfo(const AudioDeviceInfo& info) {
    audio_info_ = info;
    audio_enabled_ = !info.name.empty();
    LOG(INFO) << "device name " << info.name;
}

std::size_t WinCameraRecorder::QueueLimit() {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    return queue_limit_;
}

std::size_t WinCameraRecorder::PeakQueueLength() {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    return peak_queue_;
}

void WinCameraRecorder::onUpdateRecordTimeImp(qlonglong duration_ms) { emit updateRecordTime(duration_ms); }

int WinCameraRecorder::StartRecord(const RecordParams& params) {
    emit updateRecordTime(0);
    JoinStopThread();
    std::lock_guard<std::mutex> sequence(sequence_mutex_);
    if (output_ || video_write_thread_.joinable() || audio_encoder_thread_.joinable()) {
        LOG(WARNING) << "previous recording was not stopped, closing it first";
        StopSequence();
    }
    params_ = params;
    const AVStream* in = params.inStream;
    if (!in || !in->codecpar) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return FailStart(AVERROR(EINVAL));
    }
    // Uncompressed pictures never reach the recorder, so such a file would hold no video.
    if (in->codecpar->codec_id == AV_CODEC_ID_RAWVIDEO) {
        LOG(VERBOSE) << "uncompressed video is not recorded";
        return FailStart(AVERROR(EINVAL));
    }
    int ret = avformat_alloc_output_context2(&output_, nullptr, nullptr, file_path_.c_str());
    if (ret < 0 || !output_) {
        LOG(VERBOSE) << "failed to open file:" << file_path_ << ". ffmpeg error:  " << ErrorText(ret) << ", ret: " << ret;
        return FailStart(ret < 0 ? ret : AVERROR(EINVAL));
    }
    video_stream_ = avformat_new_stream(output_, nullptr);
    if (!video_stream_) {
        LOG(VERBOSE) << "failed to create video stream";
        return FailStart(AVERROR(ENOMEM));
    }
    const AVRational rate = RecordFrameRate(*in, params.frameRate);
    video_stream_->time_base = av_inv_q(rate);
    video_stream_->avg_frame_rate = rate;
    ret = avcodec_parameters_copy(video_stream_->codecpar, in->codecpar);
    if (ret < 0) {
        LOG(VERBOSE) << "failed to copy param to encoder ";
        return FailStart(ret);
    }
    video_stream_->codecpar->codec_tag = 0;  // the container picks its own tag
    if (audio_enabled_) {
        ret = SetUpAudio();
        if (ret < 0) return FailStart(ret);
    }
    ret = OpenOutput();
    if (ret >= 0) ret = avformat_write_header(output_, nullptr);
    if (ret < 0) {
        LOG(VERBOSE) << "ffmpeg error:  " << ErrorText(ret) << ", ret: " << ret;
        return FailStart(ret);
    }
    RecordingRepair::MarkStarted(GetFilePath());
    video_time_base_ = video_stream_->time_base;
    if (audio_stream_) audio_time_base_ = audio_stream_->time_base;  // as the container set it
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(in->codecpar->codec_id);
    intra_only_ = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
    ResetRecordingState();
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        queue_limit_ = QueueLimitFor(av_inv_q(video_time_base_));
        peak_queue_ = 0;
    }
    ClearPacketQueue();
    video_write_thread_ = std::thread(&WinCameraRecorder::VideoWriteThread, this);
    if (audio_enabled_) {
        LOG(INFO) << "start record audio frame";
        SetStatus(RecordRunning);
        StartAudio();
    } else {
        SetStatus(RecordRunning);
    }
    return 0;
}

int WinCameraRecorder::OpenOutput() {
    if (output_->oformat->flags & AVFMT_NOFILE) return 0;
    return avio_open(&output_->pb, file_path_.c_str(), AVIO_FLAG_WRITE);
}

int WinCameraRecorder::FailStart(int code) {
    FreeAudio();
    audio_enabled_ = false;
    CloseOutputOnFailure();
    SetStatus(RecordFailed);
    emit recoderError(RecordStartError);
    return code;
}

void WinCameraRecorder::CloseOutputOnFailure() {
    if (!output_) return;
    if (!(output_->oformat->flags & AVFMT_NOFILE)) avio_closep(&output_->pb);
    avformat_free_context(output_);
    output_ = nullptr;
    video_stream_ = nullptr;
}

void WinCameraRecorder::ResetRecordingState() {
    ResetAudioState();
    write_error_reported_ = false;
    stop_ = false;
    first_audio_packet_written_ = false;
    base_taken_ = false;
    base_pts_ = base_dts_ = last_pts_ = last_dts_ = 0;
}

void WinCameraRecorder::ClearPacketQueue() {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    LOG(INFO) << "pkt_queue_ ~~~~~~~~~~~~~~~~~~~~~~~~~~~~" << pkt_queue_.size();
    for (AVPacket* pkt : pkt_queue_) av_packet_free(&pkt);
    pkt_queue_.clear();
    LOG(INFO) << "pkt_queue_ ~~~~~~~~~~~~~~~~~~~~~~~~~~~~" << pkt_queue_.size();
}

int WinCameraRecorder::WriteVideoPacket(AVRational in_time_base, AVPacket* pkt) {
    if (!pkt) return 0;
    if (GetStatus() != RecordRunning || stop_) {
        av_packet_free(&pkt);
        return 0;
    }
    // Both tracks start together: video waits for the first sound, but not for
    // a microphone that never delivers.
    if (audio_enabled_ && !video_accepting_) {
        if (audio_started_) {
            video_accepting_ = true;
        } else if (AudioNeverCame(in_time_base, *pkt)) {
            GiveUpAudio();
        } else {
            LOG(WARNING) << "first audio frame is not comming";
            av_packet_free(&pkt);
            return 0;
        }
    }
    if (audio_enabled_ && !video_started_) NoteFirstPictures(in_time_base, *pkt);
    // A packet without one timestamp takes the other; one without any cannot be placed.
    if (pkt->pts == AV_NOPTS_VALUE) pkt->pts = pkt->dts;
    if (pkt->dts == AV_NOPTS_VALUE) pkt->dts = pkt->pts;
    if (pkt->pts == AV_NOPTS_VALUE) {
        av_packet_free(&pkt);
        return 0;
    }
    av_packet_rescale_ts(pkt, in_time_base, video_time_base_);
    if (!RebaseTimestamps(pkt)) {
        av_packet_free(&pkt);
        return 0;
    }
    RepairTimestamps(pkt);
    QueuePacket(pkt);
    return 0;
}

bool WinCameraRecorder::RebaseTimestamps(AVPacket* pkt) {
    if (!base_taken_) {
        // A decoder needs the key packet that opens the file.
        if (!intra_only_ && !(pkt->flags & AV_PKT_FLAG_KEY)) return false;
        base_pts_ = pkt->pts;
        base_dts_ = pkt->dts;
        base_taken_ = true;
    }
    pkt->pts -= base_pts_;
    pkt->dts -= base_dts_;
    return true;
}

void WinCameraRecorder::RepairTimestamps(AVPacket* pkt) {
    // A previous value of 0 counts as none (the first packet after the base),
    // as FFmpeg's own monotonic check does.
    if (last_pts_ != 0 && pkt->pts < last_pts_) {
        pkt->pts = last_pts_ + 1;
        LOG(WARNING) << "pts is to small";
    }
    if (last_dts_ != 0 && pkt->dts < last_dts_) {
        pkt->dts = last_dts_ + 1;
        LOG(WARNING) << "dst is to small";
    }
    if (last_pts_ != 0 && pkt->pts == last_pts_) {
        pkt->pts += 1;
        LOG(WARNING) << "has repeated frame by pts";
    }
    if (last_dts_ != 0 && pkt->dts == last_dts_) {
        pkt->dts += 1;
        LOG(WARNING) << "has repeated frame by dts";
    }
    last_pts_ = pkt->pts;
    last_dts_ = pkt->dts;
}

bool WinCameraRecorder::QueuePacket(AVPacket* pkt) {
    std::size_t limit = 0;
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        if (pkt_queue_.size() < queue_limit_) {
            pkt_queue_.push_back(pkt);
            peak_queue_ = std::max(peak_queue_, pkt_queue_.size());
            queue_cond_.notify_all();
            return true;
        }
        limit = queue_limit_;
    }
    // The disk does not keep up: fail the recording rather than let memory grow.
    av_packet_free(&pkt);
    LOG(VERBOSE) << "packet queue full, " << limit << " packets wait for the disk";
    ReportWriteError();
    return false;
}

void WinCameraRecorder::VideoWriteThread() {
    while (!stop_) {
        AVPacket* pkt = nullptr;
        {
            std::unique_lock<std::mutex> lock(queue_mutex_);
            queue_cond_.wait(lock, [this] { return !pkt_queue_.empty() || stop_; });
            if (stop_) break;
            pkt = pkt_queue_.front();
            pkt_queue_.pop_front();
        }
        HandleVideoPacket(pkt);
    }
    // Everything queued before the stop reaches the file.
    for (;;) {
        AVPacket* pkt = nullptr;
        {
            std::lock_guard<std::mutex> lock(queue_mutex_);
            if (pkt_queue_.empty()) break;
            pkt = pkt_queue_.front();
            pkt_queue_.pop_front();
        }
        HandleVideoPacket(pkt);
    }
}

void WinCameraRecorder::HandleVideoPacket(AVPacket* pkt) {
    pkt->stream_index = 0;
    const qlonglong duration_ms = av_rescale_q(pkt->pts, video_time_base_, AVRational{1, 1000});
    LOG(INFO) << "video timestamp " << duration_ms;
    WritePacket(pkt);
    av_packet_free(&pkt);
    emit updateRecordTimeImp(duration_ms);
}

int WinCameraRecorder::WritePacket(AVPacket* pkt) {
    if (!pkt) {
        LOG(VERBOSE) << "pkt is nullptr";
        return -1;
    }
    int ret = 0;
    {
        std::lock_guard<std::mutex> lock(write_mutex_);
        ret = av_interleaved_write_frame(output_, pkt);
    }
    if (ret < 0) {
        LOG(VERBOSE) << "failed to write packet to file, ret: " << ret << "desc:" << ErrorText(ret);
        ReportWriteError();
    }
    av_packet_unref(pkt);
    return ret;
}

// One report per recording: the previewer answers each with a dialog and a finish event.
void WinCameraRecorder::ReportWriteError() {
    if (write_error_reported_.exchange(true)) return;
    SetStatus(RecordFailed);
    emit recoderError(RecordWriteError);
}

int WinCameraRecorder::StopRecord() {
    std::lock_guard<std::mutex> lock(stop_thread_mutex_);
    if (stop_thread_.joinable()) stop_thread_.join();
    stop_thread_ = std::thread(&WinCameraRecorder::StopRecordImp, this);
    return 0;
}

void WinCameraRecorder::JoinStopThread() {
    std::lock_guard<std::mutex> lock(stop_thread_mutex_);
    if (stop_thread_.joinable()) stop_thread_.join();
}

void WinCameraRecorder::StopRecordImp() {
    std::lock_guard<std::mutex> sequence(sequence_mutex_);
    StopSequence();
}

void WinCameraRecorder::StopSequence() {
    LOG(INFO) << "begin stop Record ~~~~~~~~~~~~~~~~~~~~~~~~~";
    stop_ = true;
    // Also after the video gave up waiting for a silent microphone.
    if (audio_enabled_ || audio_encoder_thread_.joinable() || audio_codec_ctx_) StopAudio();
    LOG(INFO) << "stop video write thread";
    StopVideoWriteThread();
    LOG(INFO) << "stop video codec resource";
    LOG(INFO) << "close record file";
    // A file whose end could not be written is not a saved recording.
    if (CloseOutput())
        RecordingRepair::MarkFinished(GetFilePath());
    else if (GetStatus() != RecordFailed)
        ReportWriteError();
    if (GetStatus() != RecordFailed) SetStatus(RecordFinished);
    LOG(INFO) << "end stop Record ~~~~~~~~~~~~~~~~~~~~~~~~~";
}

void WinCameraRecorder::StopVideoWriteThread() {
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        queue_cond_.notify_all();
    }
    if (video_write_thread_.joinable()) video_write_thread_.join();
    std::lock_guard<std::mutex> lock(queue_mutex_);
    for (AVPacket* pkt : pkt_queue_) av_packet_free(&pkt);
    pkt_queue_.clear();
}

bool WinCameraRecorder::CloseOutput() {
    if (!output_) return true;
    bool finished = true;
    int ret = av_write_trailer(output_);
    if (ret < 0) {
        LOG(VERBOSE) << "failed to write the end of the record file, ret: " << ret << "desc:" << ErrorText(ret);
        finished = false;
    }
    if (!(output_->oformat->flags & AVFMT_NOFILE)) {
        ret = avio_closep(&output_->pb);
        if (ret < 0) {
            LOG(VERBOSE) << "failed to close record file, ret: " << ret << "desc:" << ErrorText(ret);
            finished = false;
        }
    }
    avformat_free_context(output_);
    output_ = nullptr;
    video_stream_ = nullptr;
    return finished;
}

}  // namespace Webcam

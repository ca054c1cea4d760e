#include "camera/camera_recorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <algorithm>

#include "camera/recording_repair.h"
#include "uvc_camera.h"
#include "utilities/log/logger.h"

namespace Webcam {
namespace {

constexpr int kDefaultFrameRate = 30;
constexpr int kMaxQueueFrameRate = 240;
constexpr AVRational kNanoseconds{1, 1000000000};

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

bool CameraRecorder::IsStopping() { return false; }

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
    FreePendingPictures();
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

std::size_t WinCameraRecorder::QueueLength() {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    return queued_pictures_;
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
    frame_interval_ns_ = std::max<std::int64_t>(1, av_rescale_q(1, video_time_base_, kNanoseconds));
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
    stop_requested_ = false;
    first_audio_packet_written_ = false;
    FreePendingPictures();
    origin_known_ = false;
    origin_shared_ns_ = 0;
    origin_taken_ = false;
    picture_taken_ = false;
    origin_ns_ = 0;
    next_slot_ = 0;
    video_end_slot_ = 0;
    last_pts_ = last_dts_ = 0;
    pictures_repeated_ = 0;
    pictures_dropped_ = 0;
    pictures_before_sound_ = 0;
    first_slot_ms_ = -1;
}

void WinCameraRecorder::FreePendingPictures() {
    for (AVPacket* pkt : pending_) av_packet_free(&pkt);
    pending_.clear();
    pending_ns_.clear();
    av_packet_free(&last_picture_);
}

void WinCameraRecorder::ClearPacketQueue() {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    LOG(INFO) << "pkt_queue_ ~~~~~~~~~~~~~~~~~~~~~~~~~~~~" << pkt_queue_.size();
    FreeQueueLocked();
    LOG(INFO) << "pkt_queue_ ~~~~~~~~~~~~~~~~~~~~~~~~~~~~" << pkt_queue_.size();
}

int WinCameraRecorder::WriteVideoPacket(AVRational in_time_base, AVPacket* pkt) {
    if (!pkt) return 0;
    // From the stop request on: the stop itself runs on its own thread, later.
    if (GetStatus() != RecordRunning || stop_ || stop_requested_) {
        av_packet_free(&pkt);
        return 0;
    }
    // A packet without one timestamp takes the other; one without any cannot be placed.
    if (pkt->pts == AV_NOPTS_VALUE) pkt->pts = pkt->dts;
    if (pkt->dts == AV_NOPTS_VALUE) pkt->dts = pkt->pts;
    if (pkt->pts == AV_NOPTS_VALUE || in_time_base.num <= 0 || in_time_base.den <= 0) {
        av_packet_free(&pkt);
        return 0;
    }
    const std::int64_t capture_ns = av_rescale_q(pkt->pts, in_time_base, kNanoseconds);
    // The file starts with the sound: pictures wait for its first sample, but
    // not for a microphone that keeps silent.
    if (audio_enabled_ && !origin_known_) DecideOriginForPicture(capture_ns);
    AcceptPicture(pkt, capture_ns);
    return 0;
}

void WinCameraRecorder::DecideOriginForPicture(std::int64_t capture_ns) {
    std::lock_guard<std::mutex> lock(audio_mutex_);
    if (origin_known_) return;
    if (!phase_known_) {
        phase_known_ = true;
        phase_ref_ns_ = capture_ns;
    }
    if (audio_started_) {
        // The sound starts less than a frame interval before a picture's slot,
        // so that the slots fall on the pictures' capture times.
        TakeOriginLocked(AlignedToPicturesLocked(audio_start_ns_));
        return;
    }
    const std::int64_t waited_ns = uvc::CaptureClockNow() - mic_opened_ns_;
    if (waited_ns < static_cast<std::int64_t>(kAudioWaitMs) * 1000000) return;
    LOG(WARNING) << "no sound from the microphone in " << waited_ns / 1000000
                 << " ms, the picture starts without it";
    TakeOriginLocked(AlignedToPicturesLocked(mic_opened_ns_));
}

void WinCameraRecorder::AcceptPicture(AVPacket* pkt, std::int64_t capture_ns) {
    if (origin_taken_) {
        PlacePicture(pkt, capture_ns);
        return;
    }
    // A decoder needs the key packet that opens the file: none before it counts.
    if (!intra_only_ && pending_.empty() && !(pkt->flags & AV_PKT_FLAG_KEY)) {
        av_packet_free(&pkt);
        return;
    }
    pending_.push_back(pkt);
    pending_ns_.push_back(capture_ns);
    if (!audio_enabled_ && !origin_known_) {
        // No sound: the file starts with the first picture (the first one waiting).
        origin_shared_ns_ = pending_ns_.front();
        origin_known_ = true;
    }
    if (origin_known_) {
        // Pictures captured before time 0 are not part of the recording.
        origin_ns_ = origin_shared_ns_;
        origin_taken_ = true;
        ReleasePendingPictures();
        return;
    }
    LOG(WARNING) << "first audio frame is not comming";
    // Bounded like the write queue; the oldest would be before the sound anyway.
    while (pending_.size() > std::max<std::size_t>(QueueLimit(), 1)) {
        av_packet_free(&pending_.front());
        pending_.pop_front();
        pending_ns_.pop_front();
        ++pictures_before_sound_;
    }
}

void WinCameraRecorder::ReleasePendingPictures() {
    while (!pending_.empty()) {
        AVPacket* pkt = pending_.front();
        const std::int64_t capture_ns = pending_ns_.front();
        pending_.pop_front();
        pending_ns_.pop_front();
        PlacePicture(pkt, capture_ns);
    }
}

void WinCameraRecorder::PlacePicture(AVPacket* pkt, std::int64_t capture_ns) {
    // Captured before the first recorded sample: not part of the recording.
    if (!picture_taken_ && capture_ns < origin_ns_) {
        ++pictures_before_sound_;
        av_packet_free(&pkt);
        return;
    }
    // A decoder needs the key packet that opens the file.
    if (!picture_taken_ && !intra_only_ && !(pkt->flags & AV_PKT_FLAG_KEY)) {
        av_packet_free(&pkt);
        return;
    }
    const std::int64_t from_origin = capture_ns - origin_ns_ + frame_interval_ns_ / 2;
    std::int64_t slot = from_origin / frame_interval_ns_;
    if (from_origin < 0 && from_origin % frame_interval_ns_ != 0) --slot;  // rounded down below 0 too
    if (picture_taken_ && CaptureClockWasReset(capture_ns, slot)) {
        LOG(WARNING) << "picture capture time jumped by " << (slot - next_slot_) * frame_interval_ns_ / 1000000
                     << " ms, placed in the next slot";
        origin_ns_ = capture_ns - next_slot_ * frame_interval_ns_;
        slot = next_slot_;
    }
    if (slot < next_slot_) {
        if (intra_only_) {
            // Two pictures for one slot: the later one is left out.
            ++pictures_dropped_;
            av_packet_free(&pkt);
            return;
        }
        slot = next_slot_;  // inter pictures cannot be left out
    }
    if (first_slot_ms_ < 0) first_slot_ms_ = av_rescale_q(slot, video_time_base_, AVRational{1, 1000});
    if (slot > next_slot_) {
        pictures_repeated_ += slot - next_slot_;
        // The gap shows the picture before it, the first picture itself at the
        // start. After an inter picture the muxer writes empty chunks into the
        // gap instead, which hold the picture as well.
        const AVPacket* filler = !picture_taken_ ? pkt : intra_only_ ? last_picture_ : nullptr;
        for (; filler && next_slot_ < slot; ++next_slot_) {
            AVPacket* copy = av_packet_clone(filler);
            if (copy) QueueInSlot(copy, next_slot_, true);
        }
    }
    av_packet_free(&last_picture_);
    if (intra_only_) last_picture_ = av_packet_clone(pkt);
    picture_taken_ = true;
    QueueInSlot(pkt, slot, false);
    next_slot_ = slot + 1;
    video_end_slot_ = next_slot_;
}

// A gap in the capture times is a stall of the camera or of its reader: the
// sound went on meanwhile, so later pictures keep their slots. Only a capture
// clock that went back, or ahead of the clock the sound is stamped on, moves
// the pictures' time 0.
bool WinCameraRecorder::CaptureClockWasReset(std::int64_t capture_ns, std::int64_t slot) {
    const auto back_limit = static_cast<std::int64_t>(std::max<std::size_t>(QueueLimit(), 1));
    if (next_slot_ - slot > back_limit) return true;
    if (slot <= next_slot_) return false;
    return capture_ns > uvc::CaptureClockNow() + kAheadToleranceNs;
}

void WinCameraRecorder::QueueInSlot(AVPacket* pkt, std::int64_t slot, bool repeat) {
    pkt->pts = pkt->dts = slot;
    pkt->duration = 1;
    RepairTimestamps(pkt);
    QueuePacket(pkt, repeat);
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

bool WinCameraRecorder::QueuePacket(AVPacket* pkt, bool repeat) {
    std::size_t limit = 0;
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        if (repeat || queued_pictures_ < queue_limit_) {
            pkt_queue_.push_back({pkt, repeat});
            if (!repeat) ++queued_pictures_;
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

void WinCameraRecorder::FreeQueueLocked() {
    for (QueuedPacket& queued : pkt_queue_) av_packet_free(&queued.pkt);
    pkt_queue_.clear();
    queued_pictures_ = 0;
}

AVPacket* WinCameraRecorder::TakeQueuedLocked() {
    const QueuedPacket front = pkt_queue_.front();
    pkt_queue_.pop_front();
    if (!front.repeat) --queued_pictures_;
    return front.pkt;
}

void WinCameraRecorder::VideoWriteThread() {
    while (!stop_) {
        AVPacket* pkt = nullptr;
        {
            std::unique_lock<std::mutex> lock(queue_mutex_);
            queue_cond_.wait(lock, [this] { return !pkt_queue_.empty() || stop_; });
            if (stop_) break;
            pkt = TakeQueuedLocked();
        }
        HandleVideoPacket(pkt);
    }
    // Everything queued before the stop reaches the file.
    for (;;) {
        AVPacket* pkt = nullptr;
        {
            std::lock_guard<std::mutex> lock(queue_mutex_);
            if (pkt_queue_.empty()) break;
            pkt = TakeQueuedLocked();
        }
        HandleVideoPacket(pkt);
    }
}

void WinCameraRecorder::HandleVideoPacket(AVPacket* pkt) {
    pkt->stream_index = 0;
    const qlonglong duration_ms = av_rescale_q(pkt->pts, video_time_base_, AVRational{1, 1000});
    LOG(VERBOSE) << "video timestamp " << duration_ms;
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
    stop_requested_ = true;
    std::lock_guard<std::mutex> lock(stop_thread_mutex_);
    if (stop_thread_.joinable()) stop_thread_.join();
    stop_thread_ = std::thread(&WinCameraRecorder::StopRecordImp, this);
    return 0;
}

bool WinCameraRecorder::IsStopping() { return stop_requested_; }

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
    LogPlacement();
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
    FreeQueueLocked();
}

void WinCameraRecorder::LogPlacement() {
    LOG(INFO) << "pictures by capture time: first at " << first_slot_ms_ << " ms, " << pictures_repeated_
              << " repeated, " << pictures_dropped_ << " dropped, " << pictures_before_sound_
              << " captured before the sound left out";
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

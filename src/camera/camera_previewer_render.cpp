// The render thread of a preview run: opening the camera with its retries, the decoder
// set-up, the decode loop and the clean-up.
#include "camera/camera_previewer.h"

#include "camera/camera_services.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "utilities/helper/ffmpeg_log.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QDateTime>

#include <chrono>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace Webcam {

namespace {

constexpr int kErrorTextSize = 256;
constexpr int kStopPollMs = 10;

std::string AvErrorText(int code) {
    char text[kErrorTextSize] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The port's answer as the error FFmpeg would have given for the device.
int AvErrorOfPort(uvc::VideoInputResult result) {
    if (result == uvc::VideoInputResult::Busy) return AVERROR(EBUSY);
    if (result == uvc::VideoInputResult::NotConnected) return AVERROR(ENODEV);
    return AVERROR(EIO);
}

int StopRequested(void* flag) { return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0; }

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The picture a raw stream carries: shown as it is, converted, or not shown at all.
enum class RawKind { Nv12, I420, Yuyv, Unknown };

RawKind RawKindOf(int format) {
    switch (format) {
        case AV_PIX_FMT_NV12: return RawKind::Nv12;
        case AV_PIX_FMT_YUV420P:
        case AV_PIX_FMT_YUVJ420P: return RawKind::I420;
        case AV_PIX_FMT_YUYV422: return RawKind::Yuyv;
        default: return RawKind::Unknown;
    }
}

const char* PixelFormatName(int format) {
    const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(format));
    return name ? name : "none";
}

void LogAllocFailure(int width, int height, int format, int error) {
    LOG(VERBOSE) << "av_image_alloc failed! w: " << width << ", h: " << height << ", fmt: " << format
                 << ", ffmpeg error info : " << AvErrorText(error);
}

// A capture stream states its codec once open: MJPEG needs one picture to tell its pixel
// format and raw video none, so the probe stops there instead of reading about twenty
// frames (two thirds of a second) to estimate a rate the capture already has. True when
// the probe was shortened.
bool ShortenCaptureProbe(AVFormatContext* context) {
    if (context->nb_streams != 1) return false;
    const AVCodecParameters* parameters = context->streams[0]->codecpar;
    if (parameters->codec_type != AVMEDIA_TYPE_VIDEO) return false;
    if (parameters->codec_id != AV_CODEC_ID_MJPEG && parameters->codec_id != AV_CODEC_ID_RAWVIDEO) return false;
    context->fps_probe_size = 0;
    return true;
}

// The rate a shortened probe did not measure: one tick of the capture's time base.
void KeepCaptureRate(AVStream* stream) {
    const AVRational& average = stream->avg_frame_rate;
    if (average.num > 0 && average.den > 0) return;
    if (stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0) stream->avg_frame_rate = stream->r_frame_rate;
}

}  // namespace

void CameraPreviewer::RenderThreadMain(RenderInput input) {
    setState(PreviewNull);
    SetUpFfmpegLog();
    LOG(INFO) << "previewer start";
    OpenedDevice device;
    bool opened = OpenDevice(input, &device);
    while (!opened) {
        if (stop_request_) break;
        LOG(WARNING) << "Trying to open device";
        WaitOrStop(GetCameraTiming().previewOpenRetryMs);
        opened = OpenDevice(input, &device);
        if (opened || stop_request_) break;  // a stopped run has nothing to ask the camera
        ProbeCameraAfterFailedOpen();
    }
    AVCodecContext* codec_context = nullptr;
    if (stop_request_) {
        LOG(VERBOSE) << "stop open device";
        SetFormatSwitching(false);
    } else {
        LOG(INFO) << "OPEN DEVICE finished";
        if (InitDecoder(device.context, device.stream_index, &codec_context)) {
            LOG(INFO) << "INIT DECODER finished";
            last_frame_width_ = 0;
            last_frame_height_ = 0;
            DecodeFrame(device.context, device.stream_index, codec_context);
        } else {
            SetFormatSwitching(false);
        }
    }
    if (codec_context) {
        LOG(VERBOSE) << "================= avcodec_free_context";
        avcodec_free_context(&codec_context);
    }
    if (device.context) {
        LOG(VERBOSE) << "================= avformat_close_input";
        avformat_close_input(&device.context);
    }
    device.input.source.reset();
    if (state_ != PreviewOccupied) setState(PreviewClosed);
    if (!format_switching_) DeliverBlackPicture();
    emit threadFinished();
    MarkRunFinished();
}

// After a failed open: a busy camera is waited for, a camera that refuses while free is
// reset to the default format, anything else ends the run.
void CameraPreviewer::ProbeCameraAfterFailedOpen() {
    CameraZenta* camera = Services().cameras->current();
    const auto extend = camera ? camera->GetExtendController() : nullptr;
    if (!extend) {
        LOG(VERBOSE) << "uvc is nullptr, restart previewer thread!";
        SetFormatSwitching(false);
        emit threadShouldRestart();
        return;
    }
    try {
        DeviceStatus status{};
        if (!extend->GetDeviceStatus(&status)) {
            LOG(VERBOSE) << "failed to get camera status";
            CloseDownRun();
            return;
        }
        if (status.flag2) {
            setState(PreviewOccupied);
            WaitOrStop(GetCameraTiming().previewBusyWaitMs);
            return;
        }
        LOG(VERBOSE) << "cannot open stream when it isn't occupied, something wrong !!!";
        CloseDownRun();
        emit toResetPreviewer();
    } catch (...) {
        LOG(VERBOSE) << "exception when get camera status";
        CloseDownRun();
    }
}

void CameraPreviewer::CloseDownRun() {
    setState(PreviewClosed);
    SetFormatSwitching(false);
    stop_request_ = true;
}

void CameraPreviewer::WaitOrStop(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_request_) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            left, std::chrono::milliseconds(kStopPollMs)));
    }
}

bool CameraPreviewer::OpenDevice(const RenderInput& input, OpenedDevice* device) {
    static std::once_flag devices_registered;
    std::call_once(devices_registered, [] { avdevice_register_all(); });
    last_packet_size_ = 0;
    if (stop_request_) {
        LOG(VERBOSE) << "stop open device";
        return false;
    }
    uvc::VideoInput video;
    const uvc::VideoInputResult opened = uvc::GetVideoInput(input.device_path, {input.width, input.height, input.frame_rate}, &video);
    LOG(INFO) << "ready to open device!";
    LOG(INFO) << "camera_name: " << input.friendly_name;
    LOG(INFO) << "resolution: " << uvc::VideoSizeText(input.width, input.height);
    LOG(INFO) << "framerate: " << input.frame_rate;
    LOG(INFO) << "input_format_name: " << video.format;
    LOG(VERBOSE) << "----------start open";
    open_start_time_ = QDateTime::currentMSecsSinceEpoch();
    AVFormatContext* context = nullptr;
    int ret = AvErrorOfPort(opened);
    if (opened == uvc::VideoInputResult::Ok) {
        context = avformat_alloc_context();
        if (!context) return false;
        if (video.nonblocking) context->flags |= AVFMT_FLAG_NONBLOCK;
        context->interrupt_callback.callback = &StopRequested;
        context->interrupt_callback.opaque = &stop_request_;
        AVDictionary* options = nullptr;
        for (const auto& [key, value] : video.options) av_dict_set(&options, key.c_str(), value.c_str(), 0);
        ret = avformat_open_input(&context, video.url.c_str(), av_find_input_format(video.format.c_str()), &options);
        av_dict_free(&options);
    }
    LOG(VERBOSE) << "----------opened";
    if (ret < 0) {
        LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(ret);
        return false;
    }
    if (stop_request_) {
        LOG(VERBOSE) << "stop find stream";
        avformat_close_input(&context);
        return false;
    }
    LOG(INFO) << "start avformat_find_stream_info";
    const bool short_probe = ShortenCaptureProbe(context);
    ret = avformat_find_stream_info(context, nullptr);
    LOG(INFO) << "finish avformat_find_stream_info";
    if (ret >= 0 && short_probe) KeepCaptureRate(context->streams[0]);
    if (ret < 0) {
        LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(ret);
        avformat_close_input(&context);
        return false;
    }
    int stream_index = -1;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) stream_index = static_cast<int>(i);
    }
    if (stream_index < 0) {
        LOG(VERBOSE) << "failed to get video stream";
        avformat_close_input(&context);
        return false;
    }
    device->context = context;
    device->stream_index = stream_index;
    device->input = std::move(video);
    return true;
}

bool CameraPreviewer::InitDecoder(AVFormatContext* context, int stream_index, AVCodecContext** codec_context) {
    if (stop_request_) {
        LOG(VERBOSE) << "stop find decoder";
        return false;
    }
    const AVCodecParameters* parameters = context->streams[stream_index]->codecpar;
    raw_mode_ = parameters->codec_id == AV_CODEC_ID_RAWVIDEO;
    if (raw_mode_) return true;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder) {
        LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(AVERROR(EINVAL));
        return false;
    }
    if (stop_request_) {
        LOG(VERBOSE) << "stop allocate codec context";
        return false;
    }
    *codec_context = avcodec_alloc_context3(decoder);
    if (!*codec_context) {
        LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(AVERROR(ENOMEM));
        return false;
    }
    if (stop_request_) {
        LOG(VERBOSE) << "stop copy codec param";
        return false;
    }
    int ret = avcodec_parameters_to_context(*codec_context, parameters);
    if (ret < 0) {
        LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(ret);
        return false;
    }
    if (stop_request_) {
        LOG(VERBOSE) << "stop init decoder";
        return false;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "threads", "auto", 0);
    ret = avcodec_open2(*codec_context, decoder, &options);
    av_dict_free(&options);
    if (ret < 0) {
        LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(ret);
        return false;
    }
    return true;
}

bool CameraPreviewer::DecodeFrame(AVFormatContext* context, int stream_index, AVCodecContext* codec_context) {
    AVStream* stream = context->streams[stream_index];
    int width = stream->codecpar->width;
    int height = stream->codecpar->height;
    const int format = stream->codecpar->format;
    if (stop_request_) {
        LOG(VERBOSE) << "stop begin decode";
        SetFormatSwitching(false);
        return false;
    }
    if (raw_mode_ && RawKindOf(format) == RawKind::Unknown) {
        LOG(VERBOSE) << "unsupported raw pixel format: " << PixelFormatName(format);
        SetFormatSwitching(false);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(decoder_format_mutex_);
        decoder_pixel_format_.clear();
    }
    PictureBuffer picture;
    const PictureLayout layout = raw_mode_ && RawKindOf(format) == RawKind::Yuyv ? PictureLayout::NV12
                                                                                 : PictureLayout::I420;
    const int ret = picture.Allocate(layout, width, height);
    if (ret < 0) {
        LogAllocFailure(width, height, format, ret);
        SetFormatSwitching(false);
        emit threadShouldRestart();
        return false;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool first_packet = true;
    last_packet_size_ = 0;
    rejected_packets_ = 0;
    bool ok = frame && packet;
    while (ok) {
        const int read = av_read_frame(context, packet);
        if (read == AVERROR_EOF) {
            SetFormatSwitching(false);
            break;
        }
        if (read == AVERROR(EAGAIN)) {
            if (stop_request_) break;  // a device without a packet must not hold a stop back
            std::this_thread::sleep_for(std::chrono::milliseconds(GetCameraTiming().previewReadRetryMs));
            continue;
        }
        if (read < 0) {
            LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(read);
            SetFormatSwitching(false);
            break;
        }
        picture_read_us_ = SteadyMicroseconds();
        if (first_packet) {
            first_packet = false;
            LOG(VERBOSE) << "(open device --> decode first frame) take time (ms) : "
                         << QDateTime::currentMSecsSinceEpoch() - open_start_time_;
            SetFormatSwitching(false);
            setState(Previewing);
        }
        if (packet->data && packet->stream_index == stream_index) {
            ++frames_read_;
            StartRecordingIfAsked(stream, width, height);
            ok = raw_mode_ ? ShowRawPacket(stream, packet, &width, &height, &picture)
                           : DecodePacket(stream, codec_context, packet, frame, &width, &height, &picture);
        }
        av_packet_unref(packet);
        if (stop_request_) break;
    }
    LOG(VERBOSE) << "================= decode frame finished";
    av_frame_free(&frame);
    av_packet_free(&packet);
    return ok;
}

// Whether the run goes on after this packet.
bool CameraPreviewer::DecodePacket(AVStream* stream, AVCodecContext* codec_context, AVPacket* packet, AVFrame* frame,
                                   int* width, int* height, PictureBuffer* picture) {
    if (recorder_ && recorder_->GetStatus() == RecordRunning) {
        recorder_->WriteVideoPacket(stream->time_base, av_packet_clone(packet));
    }
    int ret = avcodec_send_packet(codec_context, packet);
    if (ret < 0) return Rejected(ret);
    while (!stop_request_) {
        ret = avcodec_receive_frame(codec_context, frame);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) break;
        if (ret < 0) return Rejected(ret);
        rejected_packets_ = 0;
        const bool shown = ShowDecodedPicture(frame, width, height, picture);
        av_frame_unref(frame);
        if (!shown) return false;
    }
    return true;
}

// A corrupt packet is skipped; only a decoder that keeps failing gets a new run.
bool CameraPreviewer::Rejected(int error) {
    if (error == AVERROR_INVALIDDATA && ++rejected_packets_ < kMaxRejectedPackets) {
        LOG(WARNING) << "skipped a packet the decoder cannot read: " << AvErrorText(error);
        return true;
    }
    LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(error);
    SetFormatSwitching(false);
    emit threadShouldRestart();
    return false;
}

bool CameraPreviewer::ShowDecodedPicture(const AVFrame* frame, int* width, int* height, PictureBuffer* picture) {
    if (frame->width != *width || frame->height != *height || picture->empty()) {
        if (frame->width != *width || frame->height != *height) {
            LOG(WARNING) << "stream resolution changed! init_w: " << *width << ", init_h: " << *height
                         << ", actual_w: " << frame->width << ", actual_h: " << frame->height;
            int camera_width = frame->width;
            int camera_height = frame->height;
            ChangePlayResolution(camera_width, camera_height);
            *width = frame->width;
            *height = frame->height;
        }
        const int ret = picture->Allocate(PictureLayout::I420, *width, *height);
        if (ret < 0) {
            LogAllocFailure(*width, *height, frame->format, ret);
            SetFormatSwitching(false);
            return false;
        }
    }
    {
        std::lock_guard<std::mutex> lock(decoder_format_mutex_);
        decoder_pixel_format_ = PixelFormatName(frame->format);
    }
    ConvertedPicture converted = picture->ConvertFrom(frame);
    if (!converted) {
        LOG(WARNING) << "cannot convert a picture of format " << PixelFormatName(frame->format);
        return true;
    }
    picture_layout_ = PictureLayout::I420;
    picture_full_range_ = picture->full_range();
    SnapshotIfAsked(*width, *height, converted, false);
    UpdateFrame(*width, *height, std::move(converted));
    return true;
}

bool CameraPreviewer::ShowRawPacket(const AVStream* stream, const AVPacket* packet, int* width, int* height,
                                    PictureBuffer* picture) {
    if (last_packet_size_ == 0) last_packet_size_ = packet->size;
    if (packet->size != last_packet_size_) ChangePlayResolution(*width, *height);
    last_packet_size_ = packet->size;
    const RawKind kind = RawKindOf(stream->codecpar->format);
    picture_full_range_ = stream->codecpar->color_range == AVCOL_RANGE_JPEG ||
                          stream->codecpar->format == AV_PIX_FMT_YUVJ420P;
    if (kind != RawKind::Yuyv) {
        picture_layout_ = kind == RawKind::Nv12 ? PictureLayout::NV12 : PictureLayout::I420;
        SnapshotIfAsked(*width, *height, packet->size, packet->data);
        UpdateFrame(*width, *height, packet->size, packet->data);
        return true;
    }
    if (picture->width() != *width || picture->height() != *height) {
        const int ret = picture->Allocate(PictureLayout::NV12, *width, *height);
        if (ret < 0) {
            LogAllocFailure(*width, *height, stream->codecpar->format, ret);
            SetFormatSwitching(false);
            return false;
        }
    }
    // A short YUYV packet is shown with black rows but not saved as a screenshot.
    if (packet->size < static_cast<std::int64_t>(*width) * *height * 2) SnapshotIfAsked(*width, *height, 0, nullptr);
    ConvertedPicture converted = picture->ConvertYuyv(packet->data, packet->size);
    if (!converted) return true;
    picture_layout_ = PictureLayout::NV12;
    picture_full_range_ = false;
    SnapshotIfAsked(*width, *height, converted, true);
    UpdateFrame(*width, *height, std::move(converted));
    return true;
}

void CameraPreviewer::StartRecordingIfAsked(AVStream* stream, int width, int height) {
    if (!recorder_ || recorder_->GetStatus() != RecordStarting) return;
    stream->codecpar->width = width;
    stream->codecpar->height = height;
    RecordParams params;
    params.needEncode = false;
    params.inStream = stream;
    recorder_->StartRecord(params);
}

void CameraPreviewer::ChangePlayResolution(int& width, int& height) {
    if (recorder_ && recorder_->GetStatus() == RecordRunning) recorder_->StopRecord();
    CameraZenta* camera = Services().cameras->current();
    const auto extend = camera ? camera->GetExtendController() : nullptr;
    int camera_width = 0;
    int camera_height = 0;
    std::int16_t fps = 0;
    if (!extend || !extend->GetCameraResolution(&camera_width, &camera_height, &fps)) return;
    width = camera_width;
    height = camera_height;
    LOG(VERBOSE) << "change play resolution width to : " << width;
    LOG(VERBOSE) << "change play resolution height to : " << height;
    const FormatType type = GetFormatType(width, height);
    if (type != FormatOther) {
        emit newPreviewFormatDetected(nullptr, type, false);
    } else {
        emit newPreviewFormatDetected(MakePreviewFormat(width, height), FormatOther, false);
    }
}

}  // namespace Webcam

// The render thread of a preview run: opening the camera with its retries, the decoder
// set-up, the decode loop and the clean-up.
#include "camera/camera_previewer.h"
#include "camera/camera_previewer_ffmpeg.h"

#include "camera/camera_services.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "camera/jpeg_picture_size.h"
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

using namespace preview_detail;

namespace {

// The port's answer as the error FFmpeg would have given for the device.
int AvErrorOfPort(uvc::VideoInputResult result) {
    if (result == uvc::VideoInputResult::Busy) return AVERROR(EBUSY);
    if (result == uvc::VideoInputResult::NotConnected) return AVERROR(ENODEV);
    return AVERROR(EIO);
}

// Blocking FFmpeg calls give up once the run is told to stop or its reader to end.
int StopRequested(void* opaque) { return CameraPreviewer::ReadInterrupted(opaque) ? 1 : 0; }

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
            left, std::chrono::milliseconds(10)));
    }
}

bool CameraPreviewer::OpenDevice(const RenderInput& input, OpenedDevice* device) {
    static std::once_flag devices_registered;
    std::call_once(devices_registered, [] { avdevice_register_all(); });
    last_packet_size_ = 0;
    read_stop_ = false;  // left set by the previous run's reader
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
        context->interrupt_callback.opaque = this;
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

void CameraPreviewer::StartRecordingIfAsked(AVStream* stream, int width, int height) {
    if (!recorder_ || recorder_->GetStatus() != RecordStarting) return;
    stream->codecpar->width = width;
    stream->codecpar->height = height;
    RecordParams params;
    params.needEncode = false;
    params.inStream = stream;
    recorder_->StartRecord(params);
}

// A recording never continues across a size change, and the decode is too late to tell:
// a packet goes to the recorder before it is decoded, and one that a newer one overtakes
// is never decoded at all.
bool CameraPreviewer::EndRecordingAtSizeChange(const AVStream* stream, const AVPacket* packet, int width,
                                               int height) {
    // Without a recording to guard, the packet is left alone.
    if (!recorder_ || stream->codecpar->codec_id != AV_CODEC_ID_MJPEG) return false;
    const RecoderStatus status = recorder_->GetStatus();
    if (status != RecordStarting && status != RecordRunning) return false;
    int packet_width = 0;
    int packet_height = 0;
    if (!JpegPictureSize(packet->data, static_cast<std::size_t>(packet->size), &packet_width, &packet_height) ||
        (packet_width == width && packet_height == height))
        return false;
    if (StopRunningRecording()) {
        LOG(INFO) << "the camera's pictures change size to " << packet_width << "x" << packet_height
                  << ": the recording ends before them";
    }
    return true;
}

// The stop runs on the recorder's own thread: a second request meanwhile would stop it twice.
bool CameraPreviewer::StopRunningRecording() {
    if (!recorder_ || recorder_->GetStatus() != RecordRunning || recorder_->IsStopping()) return false;
    recorder_->StopRecord();
    return true;
}

void CameraPreviewer::ChangePlayResolution(int& width, int& height) {
    StopRunningRecording();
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

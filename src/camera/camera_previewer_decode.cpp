// The decode loop of a render run: a reader thread takes the camera's packets as they
// come, the loop hands every one to a running recording and decodes for display only the
// newest of those waiting, so a preview that fell behind shows the present again at once.
// A stream larger than the area showing it is decoded smaller where the decoder can; a
// screenshot then decodes its packet again at full size.
#include "camera/camera_previewer.h"

#include "camera/camera_previewer_ffmpeg.h"
#include "camera/camera_previewer_queue.h"
#include "camera/camera_previewer_worker.h"
#include "camera/camera_timing.h"
#include "utilities/log/logger.h"

#include <QDateTime>

#include <algorithm>
#include <deque>
#include <memory>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace Webcam {

using namespace preview_detail;

namespace {

// How long the decode loop waits for a packet before it looks at the stop request again.
constexpr int kTakeWaitMs = 10;
// ... and while the worker decodes, before it looks whether its picture is ready.
constexpr int kWorkerPollMs = 2;
// Beyond this the decoder's own reduction costs more in quality than it saves.
constexpr int kMaxLowres = 2;

// Every picture of the codec stands alone, so one can be decoded without the others.
bool IntraOnly(const AVCodecContext* context) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(context->codec_id);
    return descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
}

void FreeContext(AVCodecContext** context) {
    if (*context) avcodec_free_context(context);
}

// A decoder for the stream at its current size, decoding at 1 / 2^lowres of it. The
// size matters: MJPEG takes a first picture much lower than it as an interlaced field.
AVCodecContext* OpenReduced(const AVCodecParameters* parameters, int width, int height, int lowres) {
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    AVCodecContext* context = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (!context) return nullptr;
    if (avcodec_parameters_to_context(context, parameters) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->width = width;
    context->height = height;
    context->lowres = lowres;
    if (avcodec_open2(context, decoder, nullptr) < 0) avcodec_free_context(&context);
    return context;
}

}  // namespace

bool CameraPreviewer::ReadInterrupted(void* previewer) {
    const auto* self = static_cast<const CameraPreviewer*>(previewer);
    return self->stop_request_ || self->read_stop_;
}

void CameraPreviewer::InjectDecodeStall(int ms) { injected_stall_ms_ = ms; }

void CameraPreviewer::setDisplaySize(int width, int height) {
    display_width_ = std::max(width, 0);
    display_height_ = std::max(height, 0);
}

int CameraPreviewer::WantedLowres(const AVCodec* decoder, int width, int height) const {
    const int area_width = display_width_;
    const int area_height = display_height_;
    if (!decoder || area_width <= 0 || area_height <= 0 || width <= 0 || height <= 0) return 0;
    // The picture as the area shows it, not the area: a tall area shows a wide stream small.
    const ShownSize shown = FitInto(width, height, area_width, area_height);
    int lowres = 0;
    const int most = std::min<int>(decoder->max_lowres, kMaxLowres);
    while (lowres < most && AV_CEIL_RSHIFT(width, lowres + 1) >= shown.width &&
           AV_CEIL_RSHIFT(height, lowres + 1) >= shown.height) {
        ++lowres;
    }
    return lowres;
}

void CameraPreviewer::HoldInjectedStall() {
    const int ms = injected_stall_ms_.exchange(0);
    if (ms <= 0) return;
    WaitOrStop(ms);
    stall_ended_us_ = SteadyMicroseconds();
}

// Reader thread: every packet goes into the queue with the time it was read.
void CameraPreviewer::ReadPackets(AVFormatContext* context, PreviewPacketQueue* queue) {
    for (;;) {
        AVPacket* packet = av_packet_alloc();
        if (!packet) {
            queue->Finish(AVERROR(ENOMEM));
            return;
        }
        const int read = av_read_frame(context, packet);
        if (read == AVERROR(EAGAIN)) {
            av_packet_free(&packet);
            // A device without a packet must not hold a stop back.
            if (stop_request_ || read_stop_) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(GetCameraTiming().previewReadRetryMs));
            continue;
        }
        if (read < 0) {
            av_packet_free(&packet);
            queue->Finish(read);
            return;
        }
        if (!queue->Push(packet, SteadyMicroseconds())) break;
        if (stop_request_ || read_stop_) break;
    }
    queue->Finish(AVERROR_EXIT);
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
    // Pictures stand alone (MJPEG, raw): only the newest waiting one needs decoding.
    const bool stand_alone = raw_mode_ || IntraOnly(codec_context);
    const AVCodec* decoder = raw_mode_ ? nullptr : codec_context->codec;
    AVCodecContext* reduced = nullptr;  // the display's decoder while it decodes small
    PictureBuffer full_picture;         // a screenshot's picture then
    // Large pictures that stand alone decode on two threads taking turns, and are shown in
    // the order they came as soon as each is ready.
    std::unique_ptr<PreviewDecodeWorker> workers[2];
    PictureBuffer worker_pictures[2];
    std::deque<int> in_flight;  // workers with a picture not yet shown, oldest first
    auto show_oldest = [&] {
        const int oldest = in_flight.front();
        in_flight.pop_front();
        return ShowWorkerPicture(workers[oldest].get(), &width, &height, &worker_pictures[oldest]);
    };
    AVFrame* frame = av_frame_alloc();
    bool first_packet = true;
    // The first picture is decoded even when newer ones wait: a decoder sizes itself by
    // its first picture.
    bool decoded_any = false;
    last_packet_size_ = 0;
    rejected_packets_ = 0;
    decode_lowres_ = 0;
    read_stop_ = false;
    PreviewPacketQueue queue(static_cast<std::size_t>(packets_ahead_.load()));
    std::thread reader(&CameraPreviewer::ReadPackets, this, context, &queue);
    std::vector<QueuedPacket> batch;
    bool ok = frame != nullptr;
    while (ok && !stop_request_) {
        HoldInjectedStall();
        int result = 0;
        while (ok && !in_flight.empty() && workers[in_flight.front()]->Wait(0)) ok = show_oldest();
        if (!ok) break;
        if (!queue.TakeAll(&batch, in_flight.empty() ? kTakeWaitMs : kWorkerPollMs, &result)) {
            if (result == 0) continue;
            if (stop_request_) break;
            if (result != AVERROR_EOF) LOG(VERBOSE) << "ffmpeg error info : " << AvErrorText(result);
            SetFormatSwitching(false);
            break;
        }
        std::size_t newest = batch.size();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (batch[i].packet->data && batch[i].packet->stream_index == stream_index) newest = i;
        }
        for (std::size_t i = 0; ok && i < batch.size() && !stop_request_; ++i) {
            AVPacket* packet = batch[i].packet;
            picture_read_us_ = batch[i].read_us;
            if (first_packet) {
                first_packet = false;
                LOG(VERBOSE) << "(open device --> decode first frame) take time (ms) : "
                             << QDateTime::currentMSecsSinceEpoch() - open_start_time_;
                SetFormatSwitching(false);
                setState(Previewing);
            }
            if (!packet->data || packet->stream_index != stream_index) continue;
            ++frames_read_;
            if (!EndRecordingAtSizeChange(stream, packet, width, height)) StartRecordingIfAsked(stream, width, height);
            ForwardToRecorder(stream, packet);
            const bool show = i == newest || !decoded_any;
            decoded_any = true;
            if (!show) ++frames_skipped_;
            if (raw_mode_) {
                if (show) ok = ShowRawPacket(stream, packet, &width, &height, &picture);
                continue;
            }
            if (!show && stand_alone) continue;
            AVCodecContext* display = codec_context;
            const int lowres = stand_alone ? WantedLowres(decoder, width, height) : 0;
            if (lowres > 0) {
                if (!reduced || reduced->lowres != lowres) {
                    FreeContext(&reduced);
                    reduced = OpenReduced(stream->codecpar, width, height, lowres);
                }
                if (reduced) display = reduced;
            }
            decode_lowres_ = display->lowres;
            decode_threads_ = 1;
            if (display != codec_context && snapshot_request_) {
                SnapshotAtFullSize(codec_context, packet, frame, &full_picture);
            }
            const bool parallel = stand_alone && static_cast<std::int64_t>(width) * height >= parallel_min_pixels_;
            const bool fresh_workers = parallel && (!workers[0] || workers[0]->context()->lowres != display->lowres);
            if (!parallel || fresh_workers) {
                while (ok && !in_flight.empty()) ok = show_oldest();
                if (!ok) break;
                workers[0].reset();
                workers[1].reset();
            }
            if (fresh_workers) {
                for (auto& worker : workers) {
                    if (AVCodecContext* decoder = OpenReduced(stream->codecpar, width, height, display->lowres))
                        worker = std::make_unique<PreviewDecodeWorker>(decoder);
                }
            }
            if (!parallel || !workers[0] || !workers[1]) {
                ok = DecodePacket(display, packet, frame, &width, &height, &picture, show);
                continue;
            }
            decode_threads_ = 2;
            if (in_flight.size() == 2) {
                ok = show_oldest();
                if (!ok) break;
            }
            const int idle = in_flight.empty() ? 0 : 1 - in_flight.front();
            workers[idle]->Submit(packet, batch[i].read_us);
            in_flight.push_back(idle);
        }
        PreviewPacketQueue::Free(&batch);
    }
    workers[0].reset();
    workers[1].reset();
    read_stop_ = true;
    queue.Close();
    reader.join();
    PreviewPacketQueue::Free(&batch);
    FreeContext(&reduced);
    LOG(VERBOSE) << "================= decode frame finished";
    av_frame_free(&frame);
    return ok;
}

// Waits for the worker's picture and shows it; whether the run goes on.
bool CameraPreviewer::ShowWorkerPicture(PreviewDecodeWorker* worker, int* width, int* height,
                                        PictureBuffer* picture) {
    while (!worker->Wait(kTakeWaitMs)) {
        if (stop_request_) return true;
    }
    const int result = worker->result();
    bool ok = true;
    if (result == 0) {
        rejected_packets_ = 0;
        picture_read_us_ = worker->read_us();
        ok = ShowDecodedPicture(worker->context(), worker->frame(), width, height, picture);
    } else if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
        ok = Rejected(result);
    }
    worker->Release();
    return ok;
}

void CameraPreviewer::ForwardToRecorder(AVStream* stream, const AVPacket* packet) {
    if (!recorder_ || recorder_->GetStatus() != RecordRunning) return;
    ++packets_to_recorder_;
    recorder_->WriteVideoPacket(stream->time_base, av_packet_clone(packet));
}

// Whether the run goes on after this packet.
bool CameraPreviewer::DecodePacket(AVCodecContext* codec_context, AVPacket* packet, AVFrame* frame, int* width,
                                   int* height, PictureBuffer* picture, bool show) {
    int ret = avcodec_send_packet(codec_context, packet);
    if (ret < 0) return Rejected(ret);
    while (!stop_request_) {
        ret = avcodec_receive_frame(codec_context, frame);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) break;
        if (ret < 0) return Rejected(ret);
        rejected_packets_ = 0;
        const bool shown = !show || ShowDecodedPicture(codec_context, frame, width, height, picture);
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

void CameraPreviewer::SnapshotAtFullSize(AVCodecContext* full_context, AVPacket* packet, AVFrame* frame,
                                         PictureBuffer* full) {
    if (avcodec_send_packet(full_context, packet) < 0) return;  // the reduced decode reports the packet
    while (avcodec_receive_frame(full_context, frame) == 0) {
        if ((full->width() != frame->width || full->height() != frame->height || full->empty()) &&
            full->Allocate(PictureLayout::I420, frame->width, frame->height) < 0) {
            av_frame_unref(frame);
            continue;
        }
        ConvertedPicture converted = full->ConvertFrom(frame);
        if (converted) {
            picture_layout_ = PictureLayout::I420;
            picture_full_range_ = full->full_range();
            SnapshotIfAsked(frame->width, frame->height, converted, false);
        }
        av_frame_unref(frame);
    }
}

bool CameraPreviewer::ShowDecodedPicture(const AVCodecContext* codec_context, const AVFrame* frame, int* width,
                                         int* height, PictureBuffer* picture) {
    // A reduced decode still knows the stream's own size.
    const bool reduced = codec_context->lowres > 0;
    const int stream_width = reduced ? codec_context->coded_width : frame->width;
    const int stream_height = reduced ? codec_context->coded_height : frame->height;
    if (stream_width != *width || stream_height != *height) {
        LOG(WARNING) << "stream resolution changed! init_w: " << *width << ", init_h: " << *height
                     << ", actual_w: " << stream_width << ", actual_h: " << stream_height;
        int camera_width = stream_width;
        int camera_height = stream_height;
        ChangePlayResolution(camera_width, camera_height);
        *width = stream_width;
        *height = stream_height;
    }
    // Scaled once, here, to the size the area shows: the renderer then draws it 1:1.
    const ShownSize shown = FitInto(frame->width, frame->height, display_width_, display_height_);
    if (shown.width != picture->width() || shown.height != picture->height() || picture->empty()) {
        const int ret = picture->Allocate(PictureLayout::I420, shown.width, shown.height);
        if (ret < 0) {
            LogAllocFailure(shown.width, shown.height, frame->format, ret);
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
    shown_width_ = shown.width;
    shown_height_ = shown.height;
    if (!reduced) {
        if (shown.width == frame->width && shown.height == frame->height) {
            SnapshotIfAsked(frame->width, frame->height, converted, false);
        } else if (snapshot_request_) {
            SnapshotOfFullPicture(frame);
        }
    }
    UpdateFrame(shown.width, shown.height, std::move(converted));
    return true;
}

// A screenshot keeps the decoded size while the preview shows a scaled picture.
void CameraPreviewer::SnapshotOfFullPicture(const AVFrame* frame) {
    PictureBuffer full;
    if (full.Allocate(PictureLayout::I420, frame->width, frame->height) < 0) {
        LOG(WARNING) << "screenshot: no memory for a " << frame->width << "x" << frame->height << " picture";
        snapshot_request_ = false;
        RunOnGuiThread([this] { emit captureFinished(false); });
        return;
    }
    ConvertedPicture converted = full.ConvertFrom(frame);
    if (!converted) return;  // asked again at the next picture
    SnapshotIfAsked(frame->width, frame->height, converted, false);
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

}  // namespace Webcam

/*
 * Reads a video input through FFmpeg and hands its video packets to a sink as samples. Run opens
 * the input on the caller's thread, so open errors come back as its status, then starts a thread
 * that runs Read until the stream ends or Stop is called. The atomic stop_ flag ends the read loop
 * and, through FFmpeg's interrupt callback, calls that block. The reading thread owns the context,
 * the input and the sink.
 */
#include "port/linux/input_frame_source.h"

#include <cerrno>
#include <chrono>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include "uvc_log.h"

namespace port {
namespace {

constexpr auto kRetryDelay = std::chrono::milliseconds(5);

int StopRequested(void* flag) { return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0; }

HRESULT StatusOfOpen(int error) {
    if (error == AVERROR(EBUSY)) return HRESULT_FROM_WIN32(ERROR_BUSY);
    if (error == AVERROR(ENODEV) || error == AVERROR(ENOENT)) return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    return E_FAIL;
}

}  // namespace

InputFrameSource::InputFrameSource(Opener opener) : opener_(std::move(opener)) {}

InputFrameSource::~InputFrameSource() { Stop(); }

HRESULT InputFrameSource::Run(SampleSink sink) {
    // Stop locks mutex_ itself and the mutex is not recursive, so this must come before the lock.
    Stop();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!sink || !opener_) return E_POINTER;
    VideoInput input;
    HRESULT hr = opener_(&input);
    if (FAILED(hr)) return hr;

    static std::once_flag devices_registered;
    std::call_once(devices_registered, [] { avdevice_register_all(); });
    // Cleared before the open, because the interrupt callback would otherwise abort it: the Stop
    // above left the flag set.
    stop_ = false;
    AVFormatContext* context = avformat_alloc_context();
    if (!context) return E_FAIL;
    if (input.nonblocking) context->flags |= AVFMT_FLAG_NONBLOCK;
    context->interrupt_callback.callback = StopRequested;
    context->interrupt_callback.opaque = &stop_;
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : input.options) av_dict_set(&options, key.c_str(), value.c_str(), 0);
    const int error = avformat_open_input(&context, input.url.c_str(), av_find_input_format(input.format.c_str()),
                                          &options);
    // The open call leaves unused options in the dictionary, so it is freed on both paths. A
    // failed open has already freed the context.
    av_dict_free(&options);
    if (error < 0) {
        UVC_LOG(WARNING) << "frame source: cannot open " << input.url << " (" << error << ")";
        return StatusOfOpen(error);
    }
    thread_ = std::thread([this, context, input = std::move(input), sink = std::move(sink)]() mutable {
        Read(context, std::move(input), std::move(sink));
    });
    return S_OK;
}

HRESULT InputFrameSource::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    // The join waits for a sink call in progress, which is why the sink itself must not call Stop.
    if (thread_.joinable()) thread_.join();
    return S_OK;
}

void InputFrameSource::Read(AVFormatContext* context, VideoInput input, SampleSink sink) {
    AVPacket* packet = av_packet_alloc();
    std::int64_t first_pts = AV_NOPTS_VALUE;
    while (packet && !stop_) {
        const int error = av_read_frame(context, packet);
        if (error == AVERROR(EAGAIN)) {
            // A non-blocking input has no packet yet; the pause avoids a busy loop.
            std::this_thread::sleep_for(kRetryDelay);
            continue;
        }
        if (error < 0) break;  // the device went away or the stream ended
        const AVStream* stream = context->streams[packet->stream_index];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // The first video packet with a timestamp becomes time zero: at a time base of
            // 1/1000000, pts 5033000 after 5000000 gives 0.033 s. Packets without a timestamp
            // report 0.
            if (first_pts == AV_NOPTS_VALUE) first_pts = packet->pts;
            MediaSample sample;
            if (packet->pts != AV_NOPTS_VALUE && first_pts != AV_NOPTS_VALUE) {
                sample.sample_time = static_cast<double>(packet->pts - first_pts) * av_q2d(stream->time_base);
            }
            sample.data = packet->data;
            sample.size = static_cast<std::size_t>(packet->size);
            sink(sample);
        }
        // Drops the packet's data, so the sink must have copied whatever it keeps.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    input.source.reset();  // only after the input that reads it is closed
}

}  // namespace port

#include "port/sim/sim_video_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include "port/sim/sim_camera.h"
#include "utilities/log/logger.h"

namespace sim {

// The picture source and the encoder of one stream, owned by its writer thread.
struct SimVideoEncoder {
    AVFormatContext* source = nullptr;
    AVCodecContext* decoder = nullptr;
    AVCodecContext* encoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();

    ~SimVideoEncoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        avcodec_free_context(&decoder);
        avformat_close_input(&source);
    }

    bool Open(int width, int height, int fps);
    // The next picture as one JPEG in packet; false when the source fails.
    bool NextJpeg();
};

namespace {

constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr int kDefaultFps = 30;
constexpr int kJpegQuality = 5;  // MJPEG quantiser scale: small, clean frames
constexpr int kWritePollMs = 50;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

}  // namespace

bool SimVideoEncoder::Open(int width, int height, int fps) {
    static std::once_flag devices_registered;
    std::call_once(devices_registered, [] { avdevice_register_all(); });
    if (!packet || !frame) return false;

    const std::string graph = "testsrc2=size=" + port::VideoSizeText(width, height) + ":rate=" + std::to_string(fps) +
                              ",format=yuvj420p";
    int ret = avformat_open_input(&source, graph.c_str(), av_find_input_format("lavfi"), nullptr);
    if (ret < 0 || source->nb_streams < 1) {
        LOG(ERROR) << "simulated video: cannot generate " << graph << ": " << AvError(ret);
        return false;
    }
    const AVCodecParameters* parameters = source->streams[0]->codecpar;
    const AVCodec* raw = avcodec_find_decoder(parameters->codec_id);
    const AVCodec* mjpeg = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!raw || !mjpeg) {
        LOG(ERROR) << "simulated video: no raw decoder or MJPEG encoder";
        return false;
    }
    decoder = avcodec_alloc_context3(raw);
    encoder = avcodec_alloc_context3(mjpeg);
    if (!decoder || !encoder || avcodec_parameters_to_context(decoder, parameters) < 0 ||
        avcodec_open2(decoder, raw, nullptr) < 0) {
        LOG(ERROR) << "simulated video: cannot set up the picture decoder";
        return false;
    }
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    encoder->time_base = AVRational{1, fps};
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    encoder->global_quality = FF_QP2LAMBDA * kJpegQuality;
    encoder->thread_count = 0;
    ret = avcodec_open2(encoder, mjpeg, nullptr);
    if (ret < 0) {
        LOG(ERROR) << "simulated video: cannot open the MJPEG encoder: " << AvError(ret);
        return false;
    }
    return true;
}

bool SimVideoEncoder::NextJpeg() {
    for (;;) {
        int ret = avcodec_receive_packet(encoder, packet);
        if (ret == 0) return true;
        if (ret != AVERROR(EAGAIN)) return false;
        ret = avcodec_receive_frame(decoder, frame);
        if (ret == 0) {
            frame->pict_type = AV_PICTURE_TYPE_NONE;
            frame->quality = encoder->global_quality;  // a fixed quantiser is taken per frame
            ret = avcodec_send_frame(encoder, frame);
            av_frame_unref(frame);
            if (ret < 0) return false;
            continue;
        }
        if (ret != AVERROR(EAGAIN)) return false;
        if (av_read_frame(source, packet) < 0) return false;
        ret = avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
        if (ret < 0) return false;
    }
}

HRESULT SimVideoStream::Start(std::shared_ptr<SimCamera> camera, const port::VideoFormatRequest& format,
                              std::shared_ptr<SimVideoStream>* stream) {
    if (!camera || !stream) return E_POINTER;
    if (!camera->IsVideoDevice()) return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    const int width = format.width > 0 && format.height > 0 ? format.width : kDefaultWidth;
    const int height = format.width > 0 && format.height > 0 ? format.height : kDefaultHeight;
    const int fps = format.fps > 0 ? format.fps : kDefaultFps;

    bool busy = false;
    camera->UpdateState([&busy](SimCameraState& state) {
        busy = state.status.streaming || state.status.preview_running;
        if (!busy) state.status.preview_running = true;
    });
    if (busy) return HRESULT_FROM_WIN32(ERROR_BUSY);

    auto encoder = std::make_unique<SimVideoEncoder>();
    int fds[2] = {-1, -1};
    if (!encoder->Open(width, height, fps) || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        camera->UpdateState([](SimCameraState& state) { state.status.preview_running = false; });
        return E_FAIL;
    }
    std::shared_ptr<SimVideoStream> started(new SimVideoStream(std::move(camera), std::move(encoder), fps));
    started->read_fd_ = fds[0];
    started->write_fd_ = fds[1];
    // The reader polls while it waits, so a stop request reaches it between frames.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    started->thread_ = std::thread([raw = started.get()] { raw->Run(); });
    *stream = std::move(started);
    return S_OK;
}

port::VideoInput SimVideoStream::InputFor(const std::shared_ptr<SimVideoStream>& stream) {
    port::VideoInput input;
    input.format = "mjpeg";
    input.url = "pipe:" + std::to_string(stream->read_fd());
    input.options.emplace_back("framerate", std::to_string(stream->fps()));
    input.source = stream;
    return input;
}

SimVideoStream::SimVideoStream(std::shared_ptr<SimCamera> camera, std::unique_ptr<SimVideoEncoder> encoder, int fps)
    : camera_(std::move(camera)), generation_(camera_->generation()), encoder_(std::move(encoder)), fps_(fps) {}

SimVideoStream::~SimVideoStream() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (write_fd_ >= 0) ::close(write_fd_);
    if (read_fd_ >= 0) ::close(read_fd_);
}

void SimVideoStream::Run() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / fps_;
    auto due = Clock::now();
    while (!stop_ && camera_->Reachable(generation_)) {
        if (!encoder_->NextJpeg()) {
            LOG(ERROR) << "simulated video: picture generation failed";
            break;
        }
        const bool written = WriteAll(encoder_->packet->data, static_cast<std::size_t>(encoder_->packet->size));
        av_packet_unref(encoder_->packet);
        if (!written) break;
        // A reader that fell behind gets the next frame on time, not a burst.
        due = std::max(due + period, Clock::now() - period);
        if (!WaitUntil(due)) break;
    }
    // The reader sees the end of its input, as when a camera goes away.
    ::shutdown(write_fd_, SHUT_WR);
    camera_->UpdateState([](SimCameraState& state) { state.status.preview_running = false; });
}

bool SimVideoStream::WriteAll(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        if (stop_) return false;
        const ssize_t sent = ::send(write_fd_, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd writable{write_fd_, POLLOUT, 0};
            ::poll(&writable, 1, kWritePollMs);
        } else {
            return false;
        }
    }
    return true;
}

bool SimVideoStream::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !wake_.wait_until(lock, deadline, [this] { return stop_.load(); });
}

}  // namespace sim

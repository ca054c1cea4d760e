/*
 * Decodes one packet at a time on its own thread. Submit stores a packet and wakes Run, Wait tells
 * when the decode has ended, and Release clears the picture for the next packet. Run writes the
 * frame without the lock, so the frame may be read or released only after Wait has returned true.
 */
#include "camera/camera_previewer_worker.h"

#include <chrono>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace Webcam {

PreviewDecodeWorker::PreviewDecodeWorker(AVCodecContext* context)
    : context_(context), frame_(av_frame_alloc()), packet_(av_packet_alloc()) {
    thread_ = std::thread(&PreviewDecodeWorker::Run, this);
}

PreviewDecodeWorker::~PreviewDecodeWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        changed_.notify_all();
    }
    // A decode under way is finished first, so the thread no longer uses the packet, frame and
    // decoder when they are freed.
    thread_.join();
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
}

void PreviewDecodeWorker::Submit(const AVPacket* packet, std::int64_t read_us) {
    std::lock_guard<std::mutex> lock(mutex_);
    av_packet_unref(packet_);
    if (av_packet_ref(packet_, packet) < 0) {
        // No job is queued, so done_ is set here; otherwise Wait would only time out.
        result_ = AVERROR(ENOMEM);
        done_ = true;
    } else {
        job_ = true;
        done_ = false;
    }
    busy_ = true;
    read_us_ = read_us;
    changed_.notify_all();
}

bool PreviewDecodeWorker::Wait(int wait_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(wait_ms), [this] { return done_; });
}

void PreviewDecodeWorker::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    av_frame_unref(frame_);
    busy_ = false;
    done_ = false;
}

void PreviewDecodeWorker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || job_; });
        if (quit_) return;
        job_ = false;
        // Decoding outside the lock lets Wait keep to its timeout.
        lock.unlock();
        int result = avcodec_send_packet(context_, packet_);
        if (result >= 0) result = avcodec_receive_frame(context_, frame_);
        av_packet_unref(packet_);
        lock.lock();
        result_ = result;
        done_ = true;
        changed_.notify_all();
    }
}

}  // namespace Webcam

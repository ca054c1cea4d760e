/*
 * Hands packets from a reading thread to a consuming one, with one mutex and one condition
 * variable for both directions. Push blocks while the queue is full, and TakeAll empties it in one
 * go, which wakes the pusher. Ownership travels with the packet: Push frees it if the queue is
 * closed, and after TakeAll the batch owner releases it, for which Free serves.
 */
#include "camera/camera_previewer_queue.h"

#include <chrono>

extern "C" {
#include <libavcodec/packet.h>
}

namespace Webcam {

PreviewPacketQueue::~PreviewPacketQueue() {
    for (QueuedPacket& queued : packets_) av_packet_free(&queued.packet);
}

bool PreviewPacketQueue::Push(AVPacket* packet, std::int64_t read_us) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || packets_.size() < capacity_; });
    if (closed_) {
        av_packet_free(&packet);
        return false;
    }
    packets_.push_back({packet, read_us});
    changed_.notify_all();
    return true;
}

void PreviewPacketQueue::Finish(int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    result_ = result;
    changed_.notify_all();
}

// False with a result of 0 can simply mean the wait timed out. Packets still queued are handed out
// before Finish's result is reported.
bool PreviewPacketQueue::TakeAll(std::vector<QueuedPacket>* batch, int wait_ms, int* result) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(wait_ms), [this] { return finished_ || !packets_.empty(); });
    *result = 0;
    if (packets_.empty()) {
        if (finished_) *result = result_;
        return false;
    }
    batch->insert(batch->end(), packets_.begin(), packets_.end());
    packets_.clear();
    changed_.notify_all();
    return true;
}

void PreviewPacketQueue::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

void PreviewPacketQueue::Free(std::vector<QueuedPacket>* batch) {
    for (QueuedPacket& queued : *batch) av_packet_free(&queued.packet);
    batch->clear();
}

}  // namespace Webcam

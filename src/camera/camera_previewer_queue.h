#pragma once

// Packets on their way from the camera to the decode loop. A reader thread reads ahead
// into it, so a decode loop that fell behind finds the whole backlog at once and can show
// the newest picture instead of replaying the past.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

struct AVPacket;

namespace Webcam {

struct QueuedPacket {
    AVPacket* packet = nullptr;  // owned by whoever holds the entry
    std::int64_t read_us = 0;    // steady clock when the reader had it
};

class PreviewPacketQueue {
public:
    explicit PreviewPacketQueue(std::size_t capacity) : capacity_(capacity) {}
    ~PreviewPacketQueue();
    PreviewPacketQueue(const PreviewPacketQueue&) = delete;
    PreviewPacketQueue& operator=(const PreviewPacketQueue&) = delete;

    // Reader side. Takes the packet; waits while the queue is full. False once closed
    // (the packet is freed then).
    bool Push(AVPacket* packet, std::int64_t read_us);
    // The reader is done: the end of the stream or a read error (FFmpeg's code).
    void Finish(int result);

    // Decoder side: moves every waiting packet into batch, waiting up to wait_ms for one.
    // False when none came: at the end (*result is the reader's code), or at the timeout
    // (*result is 0).
    bool TakeAll(std::vector<QueuedPacket>* batch, int wait_ms, int* result);
    // Wakes and releases a reader waiting for room; later pushes are refused.
    void Close();

    static void Free(std::vector<QueuedPacket>* batch);

private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QueuedPacket> packets_;
    bool finished_ = false;
    bool closed_ = false;
    int result_ = 0;
};

}  // namespace Webcam

#pragma once

namespace Webcam {

// An eventfd that wakes a poll loop from any thread; wakes before the loop runs are kept.
class WakeFd {
public:
    WakeFd();
    ~WakeFd();
    WakeFd(const WakeFd&) = delete;
    WakeFd& operator=(const WakeFd&) = delete;

    int fd() const { return fd_; }
    void Wake();
    // Clears the wakes counted so far.
    void Drain();
    // Blocks until woken, then drains; false when the descriptor is unusable.
    bool WaitAndDrain();

private:
    int fd_;
};

}  // namespace Webcam

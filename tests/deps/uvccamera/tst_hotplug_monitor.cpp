// Device-change notifications of the real backend, from a test source that
// stands in for the udev monitor: one notification per burst, nothing after
// stop, and no busy loop when the source dies.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "port/linux/hotplug_monitor.h"
#include "port/linux/linux_backend.h"

namespace {

using namespace std::chrono_literals;

// Checks how a hotplug monitor turns raw device events into notifications, and how the backend
// passes these on to its listeners. A test source hands the monitor a descriptor to wait on and a
// Drain call that reports how many events arrived. The monitor works on its own while the test
// sleeps or waits, so the counters shared between them are atomic or locked. Events closer
// together than the settle time form one burst. Checks that nothing more happens wait three settle
// times, 120 ms, before they look at the count.
constexpr auto kSettle = 40ms;

// Each byte written to the pipe is one device event.
class PipeSource : public port::HotplugSource {
public:
    // Takes ownership of the descriptor. The drain counter is shared because the source is moved
    // into the monitor, while the test still has to read the count.
    PipeSource(int fd, std::shared_ptr<std::atomic<int>> drains) : fd_(fd), drains_(std::move(drains)) {}
    ~PipeSource() override { ::close(fd_); }
    int fd() const override { return fd_; }
    // Reads until the pipe is empty, which needs a non-blocking descriptor or the last read would
    // hang. At end of file the events already read are reported first, and -1 follows on the next
    // call: one byte and then a closed writer gives 1, then -1.
    int Drain() override {
        ++*drains_;
        int events = 0;
        char buffer[64];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof(buffer));
            if (n > 0) events += static_cast<int>(n);
            else if (n == 0) return events > 0 ? events : -1;
            else return events;
        }
    }

private:
    int fd_;
    std::shared_ptr<std::atomic<int>> drains_;
};

// Always readable, never drained: a source stuck in an error state.
class StuckSource : public port::HotplugSource {
public:
    // An eventfd that starts at 1 is readable until someone reads it, and Drain never does.
    explicit StuckSource(std::shared_ptr<std::atomic<int>> drains)
        : fd_(eventfd(1, EFD_CLOEXEC)), drains_(std::move(drains)) {}
    ~StuckSource() override { ::close(fd_); }
    int fd() const override { return fd_; }
    int Drain() override {
        ++*drains_;
        return 0;
    }

private:
    int fd_;
    std::shared_ptr<std::atomic<int>> drains_;
};

// Counts callbacks that arrive on another thread. The test must keep it alive until the monitor or
// backend calling it has stopped.
class Notifications {
public:
    void operator()() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++count_;
        changed_.notify_all();
    }
    // Waits until at least n have arrived (or a generous time-out), then
    // returns the count.
    int WaitFor(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate also covers notifications that came before the wait began. After a
        // time-out the caller gets the lower count, so the test fails instead of hanging.
        changed_.wait_for(lock, 5s, [&] { return count_ >= n; });
        return count_;
    }
    int count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// Owns the write end of the pipe, while the source owns the read end. TearDown therefore closes
// only fds_[1], whether or not the source was moved into a monitor.
class HotplugMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(fds_, O_CLOEXEC | O_NONBLOCK), 0);
        source_ = std::make_unique<PipeSource>(fds_[0], drains_);
    }
    void TearDown() override {
        if (fds_[1] >= 0) ::close(fds_[1]);
    }

    void Events(int count) {
        for (int i = 0; i < count; ++i) ASSERT_EQ(::write(fds_[1], "e", 1), 1);
    }
    void CloseWriter() {
        ::close(fds_[1]);
        // Marks the descriptor as closed, so that TearDown does not close a number that may be in
        // use again.
        fds_[1] = -1;
    }

    int fds_[2] = {-1, -1};
    std::shared_ptr<std::atomic<int>> drains_ = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<port::HotplugSource> source_;
    Notifications notes_;
};

// The third event comes 5 ms after the first two, well inside the 40 ms settle time, so all three
// make one notification. A later burst must bring a second one.
TEST_F(HotplugMonitorTest, OneNotificationPerBurst) {
    port::HotplugMonitor monitor(std::move(source_), kSettle, [this] { notes_(); });
    // A camera's video node and metadata node arrive together.
    Events(2);
    std::this_thread::sleep_for(5ms);
    Events(1);
    EXPECT_EQ(notes_.WaitFor(1), 1);
    std::this_thread::sleep_for(kSettle * 3);
    EXPECT_EQ(notes_.count(), 1);

    Events(2);  // unplugged
    EXPECT_EQ(notes_.WaitFor(2), 2);
    std::this_thread::sleep_for(kSettle * 3);
    EXPECT_EQ(notes_.count(), 2);
}

TEST_F(HotplugMonitorTest, StopsCleanlyAndDropsAnUnsettledBurst) {
    // With a settle time of 10 s the burst cannot settle during the test. A destructor that waited
    // for it would miss the 2 s limit below.
    auto monitor = std::make_unique<port::HotplugMonitor>(std::move(source_), 10s, [this] { notes_(); });
    Events(1);
    const auto start = std::chrono::steady_clock::now();
    monitor.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(notes_.count(), 0);

    // Stop may also come before anything happened, and twice.
    auto idle = std::make_unique<port::HotplugMonitor>(std::make_unique<StuckSource>(drains_), kSettle, [] {});
    // The destructor then runs on a monitor that is already stopped, which has to work as well.
    idle->Stop();
    idle->Stop();
}

TEST_F(HotplugMonitorTest, AClosedSourceIsLeftAloneAfterItsLastBurst) {
    port::HotplugMonitor monitor(std::move(source_), kSettle, [this] { notes_(); });
    Events(1);
    CloseWriter();
    EXPECT_EQ(notes_.WaitFor(1), 1);
    std::this_thread::sleep_for(kSettle * 3);
    EXPECT_EQ(notes_.count(), 1);
    // At most one drain returns the event and one reports the end. A closed pipe stays readable
    // for poll, so a monitor that kept watching it would drain without pause.
    EXPECT_LE(drains_->load(), 2);
}

TEST_F(HotplugMonitorTest, AStuckSourceDoesNotSpin) {
    port::HotplugMonitor monitor(std::make_unique<StuckSource>(drains_), kSettle, [this] { notes_(); });
    std::this_thread::sleep_for(150ms);
    // A monitor that polled again at once would drain far more often than this in 150 ms.
    EXPECT_LE(drains_->load(), 3);
    EXPECT_EQ(notes_.count(), 0);
}

TEST_F(HotplugMonitorTest, BackendListenersHearEveryBurst) {
    int sources_made = 0;
    port::LinuxBackendOptions options;
    options.hotplug_settle = kSettle;
    // The fixture's source can be handed out only once; a second call would return null. Both
    // listeners therefore have to share one source.
    options.hotplug_source = [this, &sources_made]() -> std::unique_ptr<port::HotplugSource> {
        ++sources_made;
        return std::move(source_);
    };
    auto backend = std::make_unique<port::LinuxBackend>(options);
    Notifications other;
    const int first = backend->AddDevicesChangedListener([this] { notes_(); });
    const int second = backend->AddDevicesChangedListener([&other] { other(); });
    EXPECT_NE(first, second);
    EXPECT_EQ(sources_made, 1);

    Events(3);
    EXPECT_EQ(notes_.WaitFor(1), 1);
    EXPECT_EQ(other.WaitFor(1), 1);

    // Removal goes by the returned id, and the remaining listener must still hear the next burst.
    backend->RemoveDevicesChangedListener(second);
    Events(1);
    EXPECT_EQ(notes_.WaitFor(2), 2);
    std::this_thread::sleep_for(kSettle * 3);
    EXPECT_EQ(other.count(), 1);

    Events(1);
    backend.reset();  // stops the monitor with a burst still settling
    std::this_thread::sleep_for(kSettle * 3);
    // The burst written just before the reset was dropped, so the count stays at 2.
    EXPECT_EQ(notes_.count(), 2);
}

// A null source is a valid result. If there is one, its descriptor must be usable, and Drain with
// nothing pending has to return 0 at once.
TEST(UdevHotplugSourceTest, CreatesOrDeclinesWithoutCrashing) {
    // Containers and build machines may have no udev; either way nothing blocks.
    auto source = port::CreateUdevHotplugSource();
    if (source) {
        EXPECT_GE(source->fd(), 0);
        EXPECT_EQ(source->Drain(), 0);
    }
}

}  // namespace

// Transfers over the camera's simple-class USB device: files, photos, the
// factory log files and the USB speed test.
#include <future>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include "port/bytes.h"
#include "port/port.h"
#include "simple_class_protocol.h"
#include "uvc_log.h"
#include "uvc_camera_imp.h"

using namespace simple_class;

namespace {

// A 10,000,000 byte file takes at least three bulk reads of this size; the last one comes back
// short.
constexpr std::size_t kDownloadChunk = 4194304;
constexpr std::size_t kSpeedTestChunk = 524288;
// Each attempt is preceded by a wait, so a photo or log session can sleep up to 20 x 2 = 40 s
// before giving up, and a speed test up to 10 x 5 = 50 s. The caller's thread is held for that
// time.
constexpr int kSessionOpenAttempts = 20;
constexpr int kSpeedTestOpenAttempts = 10;
constexpr auto kSessionOpenWait = std::chrono::seconds(2);
constexpr auto kSpeedTestOpenWait = std::chrono::seconds(5);
constexpr auto kSpeedTestStopWait = std::chrono::seconds(5);
constexpr auto kDownloadPoll = std::chrono::milliseconds(300);
constexpr auto kPhotoPoll = std::chrono::milliseconds(100);
// A camera that never gets ready ends the wait: 30 s of polls each.
constexpr int kDownloadSizePolls = 100;
constexpr int kPhotoPolls = 300;
// Bulk reads that succeed without data in a row before the camera counts as wedged.
constexpr int kEmptyReadsAllowed = 8;

constexpr std::uint8_t kDownloadUnavailable = 0x70, kDownloadUnreadable = 0x71;
constexpr std::uint8_t kPhotoModeOn = 1, kPhotoTake = 0x80, kPhotoTaken = 0x81;
constexpr std::size_t kPhotoPathOffset = 2, kPhotoPathWidth = 128;

port::Clock& Clock() { return port::GetBackend()->GetClock(); }

// Milliseconds since *mark on the port's clock; moves the mark on.
double LapMs(port::Clock::Duration* mark) {
    // Works as a stopwatch with laps: with the mark at 0, a call at 1500 ms returns 1500 and a
    // call at 1800 ms then returns 300. UVC_LOG evaluates its operands whatever the severity, so a
    // lap inside a log line moves the mark each time.
    const auto now = Clock().Now();
    const double ms = std::chrono::duration<double, std::milli>(now - *mark).count();
    *mark = now;
    return ms;
}

// Turns a USB error into the -1 that DownloadFileFromCamera returns, so that one return statement
// both logs and fails. The codes -2 (local file) and -3 (bulk transfer) are kept apart from it.
int FailDownload(const char* what, int result) {
    UVC_LOG(ERROR) << what << port::UsbErrorName(result);
    return -1;
}

// Bulk reads until size bytes of the file are written; the camera pads its last packet.
int ReceiveFile(port::UsbDeviceHandle* handle, std::int32_t size, std::ofstream& out, const std::string& local_path) {
    // Expects a positive size, which the caller has checked. Returns 0, -2 when the local file
    // cannot be written or -3 when the camera stops delivering.
    std::vector<std::uint8_t> buffer(kDownloadChunk);
    std::int64_t received = 0;
    int empty_reads = 0;
    while (received < size) {
        int transferred = 0;
        // Asks for the whole buffer even when fewer bytes are left, so that the padding after the
        // end of the file has room to arrive.
        const int result = handle->BulkTransfer(kEndpointIn, buffer.data(), static_cast<int>(buffer.size()),
                                                &transferred, kBulkTimeoutMs);
        if (result != 0) {
            UVC_LOG(ERROR) << "set download status failed, error:" << port::UsbErrorName(result);
            return -3;
        }
        // Any data resets the count, so only an unbroken run matters: eight empty reads are
        // tolerated and the ninth fails the transfer.
        empty_reads = transferred > 0 ? 0 : empty_reads + 1;
        if (empty_reads > kEmptyReadsAllowed) {
            UVC_LOG(ERROR) << "camera sends no data, " << received << " of " << size << " bytes received: " << local_path;
            return -3;
        }
        // Drops the padding. With size 1000, 512 bytes received and another 512 transferred, keep
        // is 488 while received becomes 1024, which ends the loop. The 64-bit counter can pass a
        // size close to the 32-bit maximum without overflowing.
        const std::int64_t keep = std::min<std::int64_t>(transferred, size - received);
        received += transferred;
        out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(keep));
        if (!out) {
            UVC_LOG(ERROR) << "write file failed: " << local_path;
            return -2;
        }
    }
    return 0;
}

}  // namespace

// Names the file to the camera, polls the same command until a size appears, takes the bytes over
// the bulk endpoint and finally reads the state once more. Returns 0, -1 for a refused path or a
// failed command, -2 for the local file and -3 for the bulk transfer. The callers here hold
// usb_session_mutex_ throughout, because the steps must not mix with another exchange on the same
// handle.
int DownloadFileFromCamera(port::UsbDeviceHandle* handle, const std::string& camera_path,
                           const std::string& local_path) {
    // Zeroed so that the bytes after a shorter path go out as zeros. A path of exactly
    // kDownloadPathWidth bytes is still accepted.
    std::uint8_t block[kDownloadBlockSize] = {};
    if (camera_path.size() > kDownloadPathWidth) {
        // Cutting it could fetch another file; the block cannot carry it whole.
        UVC_LOG(ERROR) << "camera path longer than " << kDownloadPathWidth << " bytes refused: " << camera_path;
        return -1;
    }
    // Opened before the camera is asked for anything, so an unusable local path costs no USB
    // traffic. It also empties an existing file, which therefore stays empty or partial if a later
    // step fails.
    std::ofstream out(local_path, std::ios::binary | std::ios::trunc);
    if (!out) {
        UVC_LOG(ERROR) << "out file open failed, error:" << local_path;
        return -2;
    }
    block[kBlockStateOffset] = 1;
    std::memcpy(block + kBlockPathOffset, camera_path.data(), camera_path.size());
    int result = SendCommand(handle, kCommandDownload, block, sizeof(block));
    if (result < 0) return FailDownload("set download status failed, error:", result);

    std::int32_t size = 0;
    // Gives up on the 100th poll without sleeping again, so the pauses add up to 99 x 300 ms, a
    // little under 30 s.
    for (int poll = 1;; ++poll) {
        result = ReadStatus(handle, kCommandDownload, block, sizeof(block));
        if (result < 0) return FailDownload("get download status failed, error:", result);
        // ReadStatus has overwritten the block that was sent, so these bytes are the camera's
        // answer. The two failure states are tested before the size, so a refused file ends the
        // wait at once instead of using up the polls.
        if (block[kBlockStateOffset] == kDownloadUnreadable) {
            UVC_LOG(ERROR) << "failed to read file";
            return -1;
        }
        if (block[kBlockStateOffset] == kDownloadUnavailable) {
            UVC_LOG(ERROR) << "failed to download file";
            return -1;
        }
        // The size is the little-endian 32-bit value at the start of the block; zero is taken as
        // not announced yet.
        size = static_cast<std::int32_t>(port::GetLe32(block));
        if (size != 0) break;
        if (poll == kDownloadSizePolls) {
            UVC_LOG(ERROR) << "camera announced no file size after " << poll << " polls: " << camera_path;
            return -1;
        }
        Clock().SleepFor(kDownloadPoll);
    }
    // Sizes from 2 GiB up come out negative after the cast (0x80000000 becomes -2147483648).
    // ReceiveFile would skip its loop for them and report success with nothing written.
    if (size < 0) {
        UVC_LOG(ERROR) << "camera announced a file size of " << size << ": " << camera_path;
        return -1;
    }
    const int received = ReceiveFile(handle, size, out, local_path);
    if (received != 0) return received;
    // Closed by hand because closing flushes the last buffered bytes and can fail; the destructor
    // would drop that error.
    out.close();
    if (!out) {
        UVC_LOG(ERROR) << "write file failed: " << local_path;
        return -2;
    }

    // The exchange is finished only after this read: state 0 or 2 needs nothing more, any other
    // state is answered with an all-zero block. A USB error here still returns -1 although the
    // local file is already complete.
    result = ReadStatus(handle, kCommandDownload, block, sizeof(block));
    if (result < 0) return FailDownload("set download status failed, error:", result);
    if (block[kBlockStateOffset] == 0 || block[kBlockStateOffset] == 2) return 0;
    std::memset(block, 0, sizeof(block));
    result = SendCommand(handle, kCommandDownload, block, sizeof(block));
    if (result < 0) return FailDownload("set download status failed, error:", result);
    return 0;
}

// Opens the device or hands back the session that is already open, in which case the loop is
// skipped and nothing sleeps. The callers hold usb_session_mutex_. The returned pointer is not
// owned by the caller and dies when EndSpeedTestSession resets usb_handle_.
port::UsbDeviceHandle* UVCCameraExtendControllerImp::OpenSimpleClassSession(int attempts,
                                                                            std::chrono::seconds wait,
                                                                            const char* note) {
    // A context is kept with its handle: ending it would leave the handle dangling.
    if (!usb_context_) {
        const int result = port::GetBackend()->GetUsbPort().Init(&usb_context_);
        if (result < 0) {
            UVC_LOG(ERROR) << "failed init usb context:" << port::UsbErrorName(result);
            return nullptr;
        }
    }
    for (int attempt = 0; attempt < attempts && !usb_handle_; ++attempt) {
        if (note) UVC_LOG(INFO) << note;
        // The wait comes before the open, so even the first attempt is delayed.
        Clock().SleepFor(wait);
        usb_handle_ = usb_context_->OpenDeviceWithVidPid(kVendorId, kProductId);
    }
    if (!usb_handle_) {
        UVC_LOG(ERROR) << "failed open device " << kVendorId << ":" << kProductId;
        return nullptr;
    }
    usb_handle_->ClaimInterface(kInterface);
    return usb_handle_.get();
}

// The speed test's worker reads through usb_handle_ without holding usb_session_mutex_, so the
// mutex alone does not keep others off the handle; this flag does. Call it with the mutex held:
// StartUSBSpeedTest raises the flag under the same mutex. It refuses at once rather than waiting
// for the test to end.
bool UVCCameraExtendControllerImp::SessionFreeFor(const char* operation) const {
    if (!speed_test_worker_busy_) return true;
    UVC_LOG(ERROR) << operation << ": the USB speed test is using the device";
    return false;
}

// Switches the camera to photo mode, triggers the shot, reads the photo's path from the reply and
// downloads what was asked for. An empty target path skips that file. Any failure returns an empty
// result, even if the jpg has already been written to disk.
PhotoFiles UVCCameraExtendControllerImp::TakePhoto(const std::string& jpg_path, const std::string& raw_path) {
    // Taken before the lock, so the first lap includes the time spent waiting for another
    // transfer.
    auto mark = Clock().Now();
    std::lock_guard<std::mutex> session(usb_session_mutex_);
    if (!SessionFreeFor("TakePhoto")) return {};
    port::UsbDeviceHandle* handle = OpenSimpleClassSession(kSessionOpenAttempts, kSessionOpenWait, nullptr);
    if (!handle) return {};
    UVC_LOG(VERBOSE) << "-------check simple class take time : " << LapMs(&mark);

    // Sends the block, then reads it back until block[byte] == until, pausing
    // after each read that does not show it (and after the last one too when asked).
    std::uint8_t block[kPhotoBlockSize] = {};
    // One block serves both directions: each reply replaces what was sent, and the last reply
    // stays in it for the code below.
    const auto exchange = [&](std::size_t byte, std::uint8_t until, bool pause_after_last) {
        // A failed send skips the loop and ends in the same error line as a failed read.
        int result = SendCommand(handle, kCommandPhoto, block, sizeof(block));
        for (int poll = 1; result >= 0; ++poll) {
            result = ReadStatus(handle, kCommandPhoto, block, sizeof(block));
            if (result < 0) break;
            const bool done = block[byte] == until;
            if (!done || pause_after_last) Clock().SleepFor(kPhotoPoll);
            if (done) return true;
            if (poll == kPhotoPolls) {
                UVC_LOG(ERROR) << "failed to take photo: the camera did not get there after " << poll << " polls";
                return false;
            }
        }
        UVC_LOG(ERROR) << "failed to take photo err:" << port::UsbErrorName(result);
        return false;
    };
    block[0] = kPhotoModeOn;
    if (!exchange(0, kPhotoModeOn, false)) return {};
    UVC_LOG(VERBOSE) << "-------switch photo mode take time : " << LapMs(&mark);
    // Byte 0 still holds kPhotoModeOn here, since the first exchange succeeds only on a reply that
    // shows it. The camera answers kPhotoTake in the same byte with kPhotoTaken.
    block[1] = kPhotoTake;
    if (!exchange(1, kPhotoTaken, true)) return {};

    const char* text = reinterpret_cast<const char*>(block + kPhotoPathOffset);
    // The path field may be filled to its last byte without a terminator, so the length is bounded
    // by the field's width.
    const std::string camera_path(text, strnlen(text, kPhotoPathWidth));
    if (camera_path.empty()) return {};
    UVC_LOG(VERBOSE) << "-------take photo take time : " << LapMs(&mark);

    PhotoFiles files;
    if (!jpg_path.empty()) {
        if (DownloadFileFromCamera(handle, camera_path, jpg_path) != 0) {
            UVC_LOG(ERROR) << "download file failed:" << camera_path;
            return {};
        }
        files.jpg_path = jpg_path;
    }
    UVC_LOG(VERBOSE) << "-------download jpg take time : " << LapMs(&mark);
    // The raw file's name is derived from the photo's: "P1.jpg" gives "P1.raw". The match is
    // case-sensitive; without ".jpg" in the path the raw file is skipped and files.raw_path stays
    // empty, which is not treated as a failure.
    const auto jpg = camera_path.find(".jpg");
    if (!raw_path.empty() && jpg != std::string::npos) {
        if (DownloadFileFromCamera(handle, camera_path.substr(0, jpg) + ".raw", raw_path) != 0) {
            UVC_LOG(ERROR) << "download file failed:" << camera_path;
            return {};
        }
        files.raw_path = raw_path;
    }
    UVC_LOG(VERBOSE) << "-------download raw take time : " << LapMs(&mark);
    return files;
}

// Each file is attempted whatever happened to the one before. The result 0 means that the session
// was opened, not that all three files arrived; DownloadFileFromCamera logs its own failures.
int UVCCameraExtendControllerImp::DownLoadLogFile(const std::string& folder) {
    std::lock_guard<std::mutex> session(usb_session_mutex_);
    if (!SessionFreeFor("DownLoadLogFile")) return -1;
    port::UsbDeviceHandle* handle = OpenSimpleClassSession(kSessionOpenAttempts, kSessionOpenWait, nullptr);
    if (!handle) return -1;
    for (const char* name : {"COMMON.txt", "STAT.txt", "FOCUS.txt"}) {
        DownloadFileFromCamera(handle, std::string("A:\\AFLOG\\factory\\") + name, folder + "/" + name);
    }
    return 0;
}

// Runs the set-up on the caller's thread and leaves the reading to SpeedTestWorker. Locks are
// taken in the order speed_test_mutex_, then usb_session_mutex_. False means that no worker was
// started.
bool UVCCameraExtendControllerImp::StartUSBSpeedTest(int duration_seconds, SpeedTestCallback callback) {
    // The worker starts only once this call has let go of the controller (its locks
    // included): its callback may destroy the controller. Declared first, so it opens last.
    std::promise<void> launched;
    struct OpenOnReturn {
        std::promise<void>* gate;
        bool armed = false;
        ~OpenOnReturn() {
            // Early returns leave armed false, so the gate is opened only for a worker that
            // exists.
            if (armed) gate->set_value();
        }
    } open_on_return{&launched};
    // The worker's own callback must not wait for the worker.
    const bool on_worker = OnSpeedTestWorker();
    std::unique_lock<std::mutex> guard(speed_test_mutex_, std::defer_lock);
    // Another thread may hold this mutex while it joins the worker in StopSpeedTestWorker; a
    // callback waiting for it on the worker would deadlock both.
    if (!on_worker) guard.lock();
    if (!speed_test_stopped_) {
        UVC_LOG(INFO) << "Please call StopUSBSpeedTest";
        return false;
    }
    // Going on would make the worker join itself.
    if (on_worker) {
        UVC_LOG(ERROR) << "StartUSBSpeedTest: the speed test's own callback cannot start another";
        return false;
    }
    // The join also leaves speed_test_thread_ free for the assignment below: assigning to a
    // std::thread that is still joinable terminates the process.
    StopSpeedTestWorker();  // a stopped test's worker may still be closing the session
    std::lock_guard<std::mutex> session(usb_session_mutex_);
    speed_test_callback_ = std::move(callback);
    if (!SwitchSimpleClass()) UVC_LOG(INFO) << "Switch to Simple class mode begin";
    port::UsbDeviceHandle* handle =
        OpenSimpleClassSession(kSpeedTestOpenAttempts, kSpeedTestOpenWait, "Switch to Simple class mode is running");
    if (!handle) return false;
    UVC_LOG(INFO) << "Switch to Simple class mode successful";
    std::uint8_t start = 1;
    const int result = SendCommand(handle, kCommandSpeedTest, &start, 1);
    // Zero counts as a failure here, whereas the download and photo commands fail only on negative
    // results.
    if (result <= 0) {
        UVC_LOG(ERROR) << "send the command that start usb_speed_test is failed, errinfo "
                   << port::UsbErrorName(result);
        return false;
    }
    // The worker's state is complete before the thread exists. A speed_test_stopped_ still true
    // would end its loop before the first read.
    speed_test_stopped_ = false;
    speed_test_duration_ = duration_seconds;
    speed_test_worker_busy_ = true;
    // A fresh flag for each test, shared with the worker so that it can still be read after the
    // controller is gone. The callback is copied into the thread for the same reason.
    speed_test_orphaned_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_future<void> released = launched.get_future().share();
    speed_test_thread_ = std::thread([this, callback = speed_test_callback_, orphaned = speed_test_orphaned_, released] {
        released.wait();
        SpeedTestWorker(callback, orphaned);
    });
    open_on_return.armed = true;
    return true;
}

// Only raises the flag and reports the latest rate in bytes per second; it does not wait. The
// worker notices the flag after its current read or callback and then closes the session, so the
// device stays busy for a while after this returns. It takes no lock, so the test's own callback
// may call it.
bool UVCCameraExtendControllerImp::StopUSBSpeedTest(int* rate) {
    if (rate) *rate = speed_test_rate_;
    speed_test_stopped_ = true;
    return true;
}

bool UVCCameraExtendControllerImp::OnSpeedTestWorker() const {
    // The id is stored by the worker itself and cleared after the join; a default id equals that
    // of no running thread.
    return std::this_thread::get_id() == speed_test_worker_id_.load();
}

// Must not run on the worker, which cannot join itself. The stop flag goes up first, otherwise the
// join could last for the rest of the test.
void UVCCameraExtendControllerImp::StopSpeedTestWorker() {
    if (!speed_test_thread_.joinable()) return;
    speed_test_stopped_ = true;
    speed_test_thread_.join();
    // Ids may be reused once a thread has been joined, so a stale one could make an unrelated
    // thread pass for the worker.
    speed_test_worker_id_ = std::thread::id();
}

// Reads bulk data until the stop flag, an error, nine empty reads in a row or the duration ends
// the loop, then hands the camera back and reports a last time with true. It owns the USB session
// through speed_test_worker_busy_, not through the mutex.
void UVCCameraExtendControllerImp::SpeedTestWorker(const SpeedTestCallback& callback,
                                                   const std::shared_ptr<std::atomic<bool>>& orphaned) {
    speed_test_worker_id_ = std::this_thread::get_id();  // before any callback can ask
    port::Clock& clock = Clock();
    std::vector<std::uint8_t> buffer(kSpeedTestChunk);
    const auto start = clock.Now();
    auto window_start = start;
    std::int64_t window_bytes = 0;
    int empty_reads = 0;
    while (!speed_test_stopped_) {
        int transferred = 0;
        const int result = usb_handle_->BulkTransfer(kEndpointIn, buffer.data(), static_cast<int>(buffer.size()),
                                                     &transferred, kBulkTimeoutMs);
        if (result != 0) {
            UVC_LOG(ERROR) << "ERROR: read error: " << port::UsbErrorName(result);
            break;
        }
        empty_reads = transferred > 0 ? 0 : empty_reads + 1;
        if (empty_reads > kEmptyReadsAllowed) {
            UVC_LOG(ERROR) << "ERROR: the camera sends no data";
            break;
        }
        window_bytes += transferred;
        const auto now = clock.Now();
        const double window_seconds = std::chrono::duration<double>(now - window_start).count();
        if (window_seconds > 0) {  // a clock that did not move gives no rate
            // The rate covers the bytes since the window began and is renewed on each read: 524288
            // bytes in 0.25 s give 2097152 bytes per second. It is capped before the cast, because
            // converting a double beyond the 32-bit range is undefined.
            speed_test_rate_ = static_cast<std::int32_t>(
                std::min<double>(window_bytes / window_seconds, std::numeric_limits<std::int32_t>::max()));
        }
        // A new window each second keeps the rate current instead of averaging over the whole
        // test.
        if (window_seconds >= 1) {
            window_start = now;
            window_bytes = 0;
        }
        // Tested after a read, so even a duration of 0 measures one transfer. The loop leaves
        // before the running report; the final one follows below.
        if (std::chrono::duration<double>(now - start).count() >= speed_test_duration_) break;
        if (callback) callback(speed_test_rate_, false);
        // Destroyed from the callback: the controller ended the session itself and
        // nothing of it may be touched any more.
        if (*orphaned) return;
        if (speed_test_stopped_) break;
    }
    buffer = {};
    if (!EndSpeedTestSession()) {
        speed_test_worker_busy_ = false;
        return;
    }
    // The busy flag stays up during this wait, so TakePhoto and DownLoadLogFile are still refused
    // while it lasts.
    clock.SleepFor(kSpeedTestStopWait);
    speed_test_stopped_ = true;
    // Lowered before the last callback, so that the callback itself finds the session free.
    speed_test_worker_busy_ = false;
    const std::int32_t rate = speed_test_rate_;
    if (callback) callback(rate, true);  // the last use: the callback may destroy the controller
}

// If the stop command fails, the handle and its context are kept, and the next
// OpenSimpleClassSession reuses them.
bool UVCCameraExtendControllerImp::EndSpeedTestSession() {
    if (!usb_handle_) return false;
    std::uint8_t command = 0;
    const int result = SendCommand(usb_handle_.get(), kCommandSpeedTest, &command, 1);
    if (result <= 0) {
        UVC_LOG(ERROR) << "send the command that close usb_speed_test is failed, errinfo" << port::UsbErrorName(result);
        return false;
    }
    // Needs the open handle, so it comes before the resets. The handle is then released ahead of
    // its context, and the next session starts again from Init.
    ReturnToUvc(usb_handle_.get());
    usb_handle_.reset();
    usb_context_.reset();
    return true;
}

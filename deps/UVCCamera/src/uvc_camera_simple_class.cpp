// The simple-class USB session of the extension controller and the firmware
// upload through it.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <vector>

#include "port/bytes.h"
#include "port/port.h"
#include "simple_class_protocol.h"
#include "uvc_log.h"
#include "uvc_camera.h"
#include "uvc_camera_imp.h"

using namespace simple_class;

namespace {

// 512 KiB, the length of every bulk transfer of the image. ReadImage pads to a multiple of it, so
// the upload loop has no shorter last piece to handle.
constexpr std::size_t kUploadPiece = 524288;
constexpr char kCameraImagePath[] = "a:\\ZentavixWebCamFW.bin";
// Each attempt sleeps kOpenAttemptWait, so the sleeps alone take up to 12 * 5 s = one minute
// before the upload gives up on the device.
constexpr int kOpenAttempts = 12;
constexpr int kInstallDriverBeforeAttempt = 6;
// With kSearchWait before each pass, the sleeps alone allow the camera 60 * 5 s = five minutes to
// come back.
constexpr int kSearchPasses = 60;
constexpr auto kOpenAttemptWait = std::chrono::seconds(5);
constexpr auto kTransferPause = std::chrono::seconds(1);
constexpr auto kSearchWait = std::chrono::seconds(5);
constexpr std::uint8_t kUploadAccepted = 2;

port::Clock& Clock() { return port::GetBackend()->GetClock(); }

// A context with libusb's debug output routed into the log; null (logged) when
// libusb cannot start.
std::unique_ptr<port::UsbContext> NewUploadContext(port::UsbPort& usb) {
    std::unique_ptr<port::UsbContext> context;
    const int result = usb.Init(&context);
    if (result < 0) {
        UVC_LOG(VERBOSE) << "failed init usb context:" << port::UsbErrorName(result);
        return nullptr;
    }
    context->SetDebug(port::kUsbLogDebug);
    context->SetLogCallback(libusbLog, port::kUsbLogCallbackGlobal);
    return context;
}

// The whole image, zero-padded to whole pieces. Read and checked before the
// camera is touched, so a bad file never reaches it.
bool ReadImage(const std::string& path, std::vector<std::uint8_t>* padded, std::uint32_t* size) {
    // Opening at the end lets tellg below return the file size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        UVC_LOG(ERROR) << std::strerror(errno);
        UVC_LOG(ERROR) << "open file failed: " << path;
        return false;
    }
    std::error_code error;
    // On some systems a directory can be opened as a stream, so a successful open does not prove
    // that this is a file.
    if (!std::filesystem::is_regular_file(path, error)) {
        UVC_LOG(ERROR) << "firmware image is not a file: " << path;
        return false;
    }
    const std::streamoff length = file.tellg();
    // A failed tellg gives -1 and is refused here together with an empty file. The upper limit
    // exists because the size is sent to the camera as a 32-bit number.
    if (length <= 0 || static_cast<std::uint64_t>(length) > std::numeric_limits<std::uint32_t>::max()) {
        UVC_LOG(ERROR) << "firmware image of " << length << " bytes refused: " << path;
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(length);
    try {
        // Rounds up to whole pieces: 600000 bytes give (600000 + 524287) / 524288 = 2 pieces, a
        // buffer of 1048576 bytes whose tail stays zero.
        padded->assign((bytes + kUploadPiece - 1) / kUploadPiece * kUploadPiece, 0);
    } catch (const std::bad_alloc&) {
        UVC_LOG(ERROR) << "no memory for a firmware image of " << bytes << " bytes: " << path;
        return false;
    }
    file.seekg(0);
    file.read(reinterpret_cast<char*>(padded->data()), static_cast<std::streamsize>(bytes));
    if (file.gcount() != static_cast<std::streamsize>(bytes)) {
        UVC_LOG(ERROR) << "firmware image read short (" << file.gcount() << " of " << bytes << " bytes): " << path;
        return false;
    }
    *size = static_cast<std::uint32_t>(bytes);
    return true;
}

// What the search saw of the camera.
enum class Search { NotListed, SameVersion, StillUpgrading, Upgraded };

// Whether the camera is listed again with its uuid and a firmware version other than before.
Search FindUpgradedCamera(const DeviceInfo& before) {
    std::vector<CaptureDeviceInfo> list;
    uvc::GetCaptureDeviceList(&list);
    Search seen = Search::NotListed;
    for (const auto& entry : list) {
        uvc::UVCCameraExtendController camera(entry);
        DeviceInfo info;
        camera.GetDeviceInfo(&info);
        UVC_LOG(VERBOSE) << "find uuid: " << info.uuid << ", pre uuid: " << before.uuid;
        // The uuid tells this camera from others that are connected at the same time.
        if (info.uuid != before.uuid) continue;
        UVC_LOG(VERBOSE) << "find firmware: " << info.firmware_version << ", pre firmware: " << before.firmware_version;
        // A difference in either direction counts, so installing an older firmware also ends as
        // Upgraded.
        if (info.firmware_version != before.firmware_version) return Search::Upgraded;
        // Still the old version; whether the camera says it is upgrading does not change that.
        DeviceStatus status;
        const bool upgrading = camera.GetDeviceStatus(&status) && status.is_upgrading;
        if (upgrading) UVC_LOG(VERBOSE) << "find status: upgrading " << status.is_upgrading;
        // The loop goes on after this, so a later entry with the same uuid can still turn out to
        // be Upgraded.
        seen = upgrading ? Search::StillUpgrading : Search::SameVersion;
    }
    return seen;
}

// Why a search that never found the upgraded camera failed.
void LogSearchFailure(Search last, const DeviceInfo& before) {
    switch (last) {
    case Search::StillUpgrading:
        UVC_LOG(ERROR) << "upgrade failed: camera " << before.uuid << " is still in update mode with firmware "
                   << before.firmware_version;
        break;
    case Search::SameVersion:
        UVC_LOG(ERROR) << "upgrade failed: camera " << before.uuid << " came back with the same firmware "
                   << before.firmware_version;
        break;
    default:
        UVC_LOG(ERROR) << "upgrade failed: camera " << before.uuid << " did not come back";
        break;
    }
}

// Clears a flag when the scope ends.
class FlagGuard {
public:
    explicit FlagGuard(std::atomic<bool>& flag) : flag_(flag) {}
    ~FlagGuard() { flag_ = false; }
    // A copy would clear the flag when the first of the two went out of scope, while the guarded
    // work was still running.
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    std::atomic<bool>& flag_;
};

}  // namespace

UVCCameraExtendControllerImp::UVCCameraExtendControllerImp() = default;

UVCCameraExtendControllerImp::~UVCCameraExtendControllerImp() { ShutDownSpeedTest(); }

void UVCCameraExtendControllerImp::ShutDownSpeedTest() {
    if (OnSpeedTestWorker()) {  // destroyed from the speed test's own callback
        // A second call, as when a derived destructor has already run this and the base destructor
        // follows, finds the thread detached and has nothing left to end.
        if (!speed_test_thread_.joinable()) return;
        // The worker waits inside the callback, so the session is ours to end here;
        // once the callback returns the worker reads only its orphan flag.
        if (speed_test_orphaned_) *speed_test_orphaned_ = true;
        speed_test_stopped_ = true;
        if (speed_test_worker_busy_) EndSpeedTestSession();
        speed_test_worker_busy_ = false;
        // The worker cannot join itself, and destroying a thread object that is still joinable
        // would terminate the program.
        speed_test_thread_.detach();
        return;
    }
    std::lock_guard<std::mutex> guard(speed_test_mutex_);
    StopSpeedTestWorker();
}

void libusbLog(const void* context, int level, const char* message) {
    // A std::string must not be built from a null pointer. The loop that follows drops trailing
    // line ends, so they do not break up the log.
    std::string text = message ? message : "null";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::ostringstream line;
    line << "[ctx: ";
    if (context) line << context;
    else line << "null";
    line << "]: " << text;
    switch (level) {
    case port::kUsbLogError:
        UVC_LOG(ERROR) << line.str();
        break;
    case port::kUsbLogWarning:
        UVC_LOG(WARNING) << line.str();
        break;
    // Debug messages, which NewUploadContext asks for, are logged as INFO; levels not named in
    // this switch are dropped.
    case port::kUsbLogInfo:
    case port::kUsbLogDebug:
        UVC_LOG(INFO) << line.str();
        break;
    default:
        break;
    }
}

void UVCCameraExtendControllerImp::EnableSimpleClass(bool on) {
    // Switching on only sends the command. The session itself is opened later by the first
    // operation that needs it.
    if (on) {
        SwitchSimpleClass();
        return;
    }
    // Stopping the worker means waiting for it, which the worker cannot do for itself.
    if (OnSpeedTestWorker()) {
        UVC_LOG(ERROR) << "EnableSimpleClass: the speed test's own callback cannot end its session";
        return;
    }
    {
        // The worker has to be gone before the handle it uses is closed. The inner scope releases
        // this mutex before usb_session_mutex_ is taken, so the two are not held together here.
        std::lock_guard<std::mutex> guard(speed_test_mutex_);
        StopSpeedTestWorker();
    }
    std::lock_guard<std::mutex> session(usb_session_mutex_);
    // The handle is closed before the context is dropped, as libusb requires. Without an open
    // session there is no camera to hand back, and only the context is reset.
    if (usb_handle_) {
        ReturnToUvc(usb_handle_.get());
        usb_handle_.reset();
    }
    usb_context_.reset();
}

bool UVCCameraExtendControllerImp::FirmwareUpgrade(const std::string& image_path,
                                                   FirmwareUpgradeCallback callback) {
    UVC_LOG(INFO) << "being fireware upgrade! file_path: " << image_path;
    // The exchange tests and sets in one step, so of two simultaneous calls only one goes on. The
    // refused call returns before the guard is created; otherwise it would clear the flag of the
    // running upload. It also reports through its own callback, because progress_callback_ belongs
    // to that upload.
    if (upload_running_.exchange(true)) {
        UVC_LOG(ERROR) << "a firmware upgrade of this camera is already running";
        if (callback) {
            callback(0, FirmwareUpgradeStatus::Prepare);
            callback(0, FirmwareUpgradeStatus::UpgradeFailed);
        }
        return false;
    }
    // From here on every return, early or not, frees the controller for the next upload.
    FlagGuard running(upload_running_);
    progress_callback_ = std::move(callback);
    // Without a callback no upload is started and the camera is left as it is.
    if (!progress_callback_) return false;
    const FirmwareUpgradeCallback& report = progress_callback_;

    UVC_LOG(INFO) << "Switch to Simple class mode begin";
    report(0, FirmwareUpgradeStatus::Prepare);
    std::vector<std::uint8_t> image;
    std::uint32_t image_size = 0;
    if (!ReadImage(image_path, &image, &image_size)) {
        report(0, FirmwareUpgradeStatus::OpenFileFailed);
        return false;
    }

    // The uuid and version must be read before the mode switch: they are the baseline that
    // FindUpgradedCamera compares with after the restart.
    DeviceInfo before;
    GetDeviceInfo(&before);
    SwitchSimpleClass();

    port::UsbPort& usb = port::GetBackend()->GetUsbPort();
    // Only shows whether libusb can start at all. The loop below replaces this context on each
    // attempt.
    std::unique_ptr<port::UsbContext> context = NewUploadContext(usb);
    if (!context) {
        report(0, FirmwareUpgradeStatus::UpgradeFailed);
        return false;
    }
    std::unique_ptr<port::UsbDeviceHandle> handle;
    for (int attempt = 1; attempt <= kOpenAttempts && !handle; ++attempt) {
        context.reset();
        // Reached once, after five failed attempts. The callback runs on this thread, so the
        // attempt goes on only when it returns.
        if (attempt == kInstallDriverBeforeAttempt) {
            UVC_LOG(INFO) << "begin install driver";
            report(0, FirmwareUpgradeStatus::InstallDriver);
            UVC_LOG(INFO) << "end install driver";
        }
        context = NewUploadContext(usb);
        // Sleeping before the open, not after it, gives the camera time to appear on the bus in
        // its new mode even on the first attempt.
        Clock().SleepFor(kOpenAttemptWait);
        UVC_LOG(INFO) << "switch simple class mode is running";
        // A context that could not be created just uses up this attempt; the next one tries again.
        if (context) handle = context->OpenDeviceWithVidPid(kVendorId, kProductId);
    }
    if (!handle) {
        UVC_LOG(ERROR) << "failed open device " << kVendorId << ":" << kProductId;
        report(0, FirmwareUpgradeStatus::UpgradeFailed);
        return false;
    }
    UVC_LOG(INFO) << "switch to simple class mode successfully";
    handle->ClaimInterface(kInterface);
    report(0, FirmwareUpgradeStatus::Uploading);

    std::uint8_t block[kUploadBlockSize] = {};
    // The unpadded size goes in the first four bytes, low byte first: 600000 is sent as C0 27 09
    // 00.
    port::PutLe32(block, image_size);
    block[kBlockStateOffset] = 1;
    // sizeof of the array includes the terminating zero, so the path arrives terminated.
    std::memcpy(block + kBlockPathOffset, kCameraImagePath, sizeof(kCameraImagePath));
    int result = SendCommand(handle.get(), kCommandUpload, block, sizeof(block));
    // Zero is a failure here as well; only a positive result counts as sent.
    if (result <= 0) {
        UVC_LOG(ERROR) << "set upload status failed, error:" << port::UsbErrorName(result);
        report(0, FirmwareUpgradeStatus::UpgradeFailed);
        return false;
    }

    Clock().SleepFor(kTransferPause);
    // Divides without remainder because of the padding, and is at least 1 because empty files were
    // refused, so the percentages below never divide by zero.
    const std::size_t pieces = image.size() / kUploadPiece;
    for (std::size_t sent = 0; sent < pieces;) {
        int transferred = 0;
        result = handle->BulkTransfer(kEndpointOut, image.data() + sent * kUploadPiece,
                                      static_cast<int>(kUploadPiece), &transferred, kBulkTimeoutMs);
        // A short transfer ends the upload just like an error code; no piece is sent again.
        if (result != 0 || transferred != static_cast<int>(kUploadPiece)) {
            UVC_LOG(ERROR) << "ERROR: read error:" << port::UsbErrorName(result);
            report(static_cast<std::int32_t>(sent * 100 / pieces), FirmwareUpgradeStatus::UpgradeFailed);
            return false;
        }
        ++sent;
        // The percentage is rounded down and counts whole pieces: with three pieces the callback
        // sees 33, 66 and 100.
        report(static_cast<std::int32_t>(sent * 100 / pieces), FirmwareUpgradeStatus::Uploading);
    }

    Clock().SleepFor(kTransferPause);
    // The same block receives the answer. Its state byte was sent as 1, so a read that leaves the
    // block untouched cannot pass for kUploadAccepted.
    ReadStatus(handle.get(), kCommandUpload, block, sizeof(block));
    if (block[kBlockStateOffset] != kUploadAccepted) {
        report(100, FirmwareUpgradeStatus::UpgradeFailed);
        return false;
    }
    report(100, FirmwareUpgradeStatus::Upgrading);
    // The camera is handed back to UVC only after it has accepted the image, since the search
    // below looks for it among the capture devices.
    ReturnToUvc(handle.get());
    report(100, FirmwareUpgradeStatus::Reconnecting);

    bool found = false;
    Search last = Search::NotListed;
    for (int pass = 1; pass <= kSearchPasses && !found; ++pass) {
        Clock().SleepFor(kSearchWait);
        UVC_LOG(INFO) << "switch to uvc mode is running";
        // Overwritten on each pass, so LogSearchFailure explains the state seen last and not the
        // best one seen.
        last = FindUpgradedCamera(before);
        found = last == Search::Upgraded;
        if (found) UVC_LOG(INFO) << "Switch to UVC mode is ok";
        else report(100, FirmwareUpgradeStatus::Reconnecting);
    }
    if (!found) LogSearchFailure(last, before);
    // Handle first, then context, the order libusb needs. The early returns above keep it too,
    // since locals are destroyed in reverse order of declaration.
    handle.reset();
    context.reset();
    // The final report comes after the USB objects are released, so the callback no longer finds
    // the device held by this upload.
    report(100, found ? FirmwareUpgradeStatus::UpgradeSuccess : FirmwareUpgradeStatus::UpgradeFailed);
    return found;
}

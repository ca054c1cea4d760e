#pragma once

#include <atomic>
#include <memory>
#include <mutex>

class QObject;
class QThread;

namespace uvc {
class UVCCameraController;
class UVCCameraExtendController;
}  // namespace uvc

namespace Webcam {

class CameraMonitor;

// The one owner of a camera's monitor worker and of the thread it runs on. The model and
// every call on the model's thread that uses the worker hold it through a shared pointer,
// so a stop on the camera-list refresh thread can end the thread but never free the worker
// under a caller. The worker is deleted only after its thread has finished, and only on
// the model's thread: a last reference dropped anywhere else is handed over there.
class CameraMonitorOwner {
public:
    // Creates the worker for the model's two controllers and moves it to a new thread;
    // Start runs the thread once the caller has connected it. The model keeps the
    // controllers until the thread has finished.
    static std::shared_ptr<CameraMonitorOwner> Create(uvc::UVCCameraController* controller,
                                                      uvc::UVCCameraExtendController* extension, QObject* model);
    ~CameraMonitorOwner();
    CameraMonitorOwner(const CameraMonitorOwner&) = delete;
    CameraMonitorOwner& operator=(const CameraMonitorOwner&) = delete;

    CameraMonitor* monitor() const { return monitor_; }
    // Null once the thread has finished.
    QThread* thread() const { return thread_; }
    void Start();

    // Sends the worker its stop request and waits until the worker has run it. Only the
    // first caller sends it, and never after the thread was told to end; false otherwise.
    bool RequestStop();
    // True for the one caller that takes the worker down; later callers still Finish.
    bool ClaimTeardown() { return !tornDown_.exchange(true); }
    bool tornDown() const { return tornDown_; }
    // Ends the thread's event loop, waits until the thread has finished and frees the
    // thread object. Any thread but the worker's may call it, any number of times; each
    // call returns only once the thread has finished.
    void Finish();

private:
    CameraMonitorOwner(uvc::UVCCameraController* controller, uvc::UVCCameraExtendController* extension);
    // The last reference: deleted here on the model's thread, else queued to it.
    static void Release(CameraMonitorOwner* owner, QObject* model);

    CameraMonitor* monitor_ = nullptr;
    std::atomic<QThread*> thread_{nullptr};
    // Held while a stop request is on its way and while the thread ends, so a request is
    // never queued to a thread that will not run it.
    mutable std::mutex mutex_;
    std::atomic<bool> tornDown_{false};
};

}  // namespace Webcam

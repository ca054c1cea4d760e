#include "camera/camera_monitor_owner.h"

#include "camera/camera_monitor.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>


namespace Webcam {

std::shared_ptr<CameraMonitorOwner> CameraMonitorOwner::Create(uvc::UVCCameraController* controller,
                                                               uvc::UVCCameraExtendController* extension,
                                                               QObject* model) {
    auto* owner = new CameraMonitorOwner(controller, extension);
    return std::shared_ptr<CameraMonitorOwner>(owner, [model](CameraMonitorOwner* last) { Release(last, model); });
}

CameraMonitorOwner::CameraMonitorOwner(uvc::UVCCameraController* controller,
                                       uvc::UVCCameraExtendController* extension) {
    auto* thread = new QThread();
    monitor_ = new CameraMonitor(controller, extension);
    monitor_->moveToThread(thread);
    thread_ = thread;
}

CameraMonitorOwner::~CameraMonitorOwner() {
    Finish();
    // The worker's thread has finished and handed the worker to this thread.
    delete monitor_;
}

void CameraMonitorOwner::Release(CameraMonitorOwner* owner, QObject* model) {
    if (QThread::currentThread() == model->thread()) {
        delete owner;
        return;
    }
    // Freed on the model's thread when the call has run, or with the model if it goes first.
    std::shared_ptr<CameraMonitorOwner> last(owner);
    QMetaObject::invokeMethod(model, [last] {}, Qt::QueuedConnection);
}

void CameraMonitorOwner::Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (QThread* thread = thread_) thread->start(QThread::InheritPriority);
}

bool CameraMonitorOwner::RequestStop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (tornDown_ || !thread_ || !monitor_->ClaimStop()) return false;
    // The thread runs until Finish, which waits for this lock: the request cannot be stranded.
    QMetaObject::invokeMethod(monitor_, &CameraMonitor::stopAllTimers, Qt::BlockingQueuedConnection);
    return true;
}

void CameraMonitorOwner::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    QThread* thread = thread_;
    if (!thread) return;
    thread->exit(0);
    thread->wait();
    thread_ = nullptr;
    // A new thread object is made for every worker; this one is done with.
    delete thread;
}

}  // namespace Webcam

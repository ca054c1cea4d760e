#include "utilities/helper/toast_notifier.h"

#include <mutex>

namespace Webcam {

ToastNotifier* ToastNotifier::Instance() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static ToastNotifier notifier;
    return &notifier;
}

}  // namespace Webcam

/*
 * Creates the one toast notifier on first use and shares it.
 */
#include "utilities/helper/toast_notifier.h"

namespace Webcam {

ToastNotifier* ToastNotifier::Instance() {
    static ToastNotifier notifier;
    return &notifier;
}

}  // namespace Webcam

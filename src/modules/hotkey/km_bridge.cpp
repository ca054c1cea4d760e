/*
 * Builds the single bridge on first use and hands out its address.
 */
#include "modules/hotkey/km_bridge.h"

#include <mutex>

namespace Webcam {

KMBridge* KMBridge::Instance() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static KMBridge bridge;
    return &bridge;
}

}  // namespace Webcam

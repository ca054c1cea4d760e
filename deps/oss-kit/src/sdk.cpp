/*
 * Runs libcurl's global setup and teardown at most once per cycle, using a flag guarded by a
 * mutex; calls are not counted, so one shutdown undoes any number of initializations.
 */
#include "oss_kit/sdk.h"

#include <curl/curl.h>

#include <mutex>

namespace AlibabaCloud {
namespace OSS {

namespace {
std::mutex g_mutex;
bool g_initialized = false;
}  // namespace

void InitializeSdk() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_initialized) return;
    // A failed setup leaves the flag false, so a later call tries again.
    g_initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

void ShutdownSdk() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_initialized) return;
    curl_global_cleanup();
    g_initialized = false;
}

bool IsSdkInitialized() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_initialized;
}

}  // namespace OSS
}  // namespace AlibabaCloud

#include "modules/develop/develop_model.h"

#include "settings/app_settings.h"

#include <atomic>
#include <mutex>

namespace Webcam {

namespace {
std::atomic<Develop*> g_develop{nullptr};
std::mutex g_develop_mutex;
}  // namespace

Develop* Develop::Instance() {
    if (Develop* develop = g_develop.load()) return develop;
    std::lock_guard<std::mutex> lock(g_develop_mutex);
    if (!g_develop.load()) g_develop.store(new Develop());
    return g_develop.load();
}

Develop::Develop() = default;

void Develop::setShowFPS(bool show) {
    if (show == showFPS_) return;
    showFPS_ = show;
    emit showFPSChanged();
}

void Develop::setShowUI(bool show) {
    if (show == showUI_) return;
    showUI_ = show;
    emit showUIChanged();
}

bool Develop::useTestServer() const { return AppSettings::Instance()->useTestServer(); }

void Develop::setUseTestServer(bool use) {
    AppSettings::Instance()->setUseTestServer(use);
    if (use == useTestServer_) return;
    useTestServer_ = use;
    emit useTestServerChanged();
}

bool Develop::printParamsFromCamera() const { return AppSettings::Instance()->printParams(); }

}  // namespace Webcam

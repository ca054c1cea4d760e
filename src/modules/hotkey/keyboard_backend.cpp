#include "modules/hotkey/keyboard_backend.h"

#include "modules/hotkey/platform/null_keyboard_backend.h"
#include "modules/hotkey/platform/x11_keyboard_backend.h"

#include <QGuiApplication>

#include <mutex>

namespace Webcam {

namespace {

std::mutex& FactoryMutex() {
    static std::mutex mutex;
    return mutex;
}

KeyboardBackend::Factory& CurrentFactory() {
    static KeyboardBackend::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<KeyboardBackend> KeyboardBackend::Create() {
    {
        std::lock_guard<std::mutex> lock(FactoryMutex());
        if (CurrentFactory()) return CurrentFactory()();
    }
    // Hotkeys follow the display the windows are on; off X (offscreen, no display) there
    // is nothing to grab keys from.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return std::make_unique<X11KeyboardBackend>();
    return std::make_unique<NullKeyboardBackend>();
}

void KeyboardBackend::SetFactory(Factory factory) {
    std::lock_guard<std::mutex> lock(FactoryMutex());
    CurrentFactory() = std::move(factory);
}

}  // namespace Webcam

/*
 * Puts the C++ classes the QML screens use into Qt's process-wide type registry, so no engine is
 * passed in. Registration takes three forms: singletons reached by name, types QML may name but
 * not create, and types QML instantiates itself. The singleton callbacks run later, when an engine
 * first needs the name, and not while RegisterQmlTypes runs.
 */
#include "main/qml_registration.h"

#include "camera/camera_previewer.h"
#include "camera/camera_zenta.h"
#include "camera/preview_picture_item.h"
#include "controller/camera_controller.h"
#include "modules/develop/develop_model.h"
#include "modules/guide/beginner_guide.h"
#include "modules/guide/guide_player.h"
#include "modules/hotkey/hotkey_manager.h"
#include "modules/network/client_upgrade_task.h"
#include "modules/network/firmware_upgrade_task.h"
#include "modules/spline/spline_canvas.h"
#include "modules/systemtray/system_tray_icon.h"
#include "settings/app_settings.h"
#include "utilities/helper/qml_helper.h"
#include "utilities/helper/toast_notifier.h"

#include <QQmlEngine>

namespace Webcam {

namespace {

constexpr const char kModule[] = "Webcam";

// A process singleton handed to every engine that asks, never owned by one: a test runner
// makes one engine per file, and the objects outlive them all.
template <class T, T* (*Get)()>
void RegisterSingleton(const char* name) {
    qmlRegisterSingletonType<T>(kModule, 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* {
        T* object = Get();
        // Without this the engine would take the object for its own and delete it at its end,
        // leaving the next engine a dangling pointer.
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    });
}

template <class T>
void RegisterUncreatable(const char* name, const char* message) {
    // The message is the error QML reports when a screen tries to create the type.
    qmlRegisterUncreatableType<T>(kModule, 1, 0, name, QString::fromLatin1(message));
}

}  // namespace

void RegisterQmlTypes() {
    RegisterSingleton<CameraController, &CameraController::Instance>("Controller");
    RegisterSingleton<CameraPreviewer, &CameraPreviewer::Instance>("Previewer");
    RegisterSingleton<AppSettings, &AppSettings::Instance>("Settings");
    RegisterSingleton<ClientUpgradeTask, &ClientUpgradeTask::Instance>("AppUpgradeTask");
    RegisterSingleton<BeginnerGuide, &BeginnerGuide::Instance>("BeginnerGuide");
    RegisterSingleton<ToastNotifier, &ToastNotifier::Instance>("ToastNotifier");
    RegisterSingleton<QmlHelper, &QmlHelper::Instance>("QmlHelper");
    // This one brings its own factory, so the ownership step in RegisterSingleton does not apply
    // to it.
    qmlRegisterSingletonType<SplineCanvas>(kModule, 1, 0, "SplineManager", &SplineCanvas::QmlInstance);
    RegisterUncreatable<Develop>("Develop", "Develop cannot be created");
    RegisterUncreatable<CameraZenta>("CameraZenta", "CameraZenta cannot be created");
    RegisterUncreatable<FirmwareUpgradeTask>("FWTask", "FirmwareUpgradeTask cannot be created");
    // The same class already serves as the singleton "AppUpgradeTask"; this name reaches the type
    // itself without allowing a second object.
    RegisterUncreatable<ClientUpgradeTask>("ClientUpgradeTask", "ClientUpgradeTask cannot be created");
    qmlRegisterType<PreviewPictureItem>(kModule, 1, 0, "PreviewPicture");
    // These three are modules of their own, so a QML file has to import each by its name beside
    // "Webcam".
    qmlRegisterType<SystemTrayIcon>("SystemTrayIcon", 1, 0, "SystemTrayIcon");
    qmlRegisterType<GuidePlayer>("GuidePlayer", 1, 0, "GuidePlayer");
    qmlRegisterType<HotkeyManager>("HotkeyManager", 1, 0, "HotkeyManager");
}

}  // namespace Webcam

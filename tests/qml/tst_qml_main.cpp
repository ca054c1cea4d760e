// Runner of the Qt Quick tests: private HOME and XDG folders, the simulated camera as the
// camera library's backend and the program's QML types registered as the program does.
// The platform is the one the test entry asks for: offscreen for logic, the X display for
// tests that grab what was drawn.
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "modules/network/client_upgrade_task.h"
#include "modules/spline/spline_canvas.h"
#include "port/sim/sim_backend.h"
#include "qml_test_support.h"
#include "settings/app_settings.h"
#include "upgrade_test_support.h"
#include "test_env.h"
#include "utilities/helper/qml_helper.h"
#include "utilities/helper/toast_notifier.h"

#include <QDir>
#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

namespace {

// The process singleton, handed to every engine without giving it away.
template <typename T>
QObject* Shared(QQmlEngine*, QJSEngine*) {
    QObject* object = T::Instance();
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

}  // namespace

class Setup : public QObject {
    Q_OBJECT

public:
    Setup() {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const bool softwareQuick = qEnvironmentVariableIsSet("QT_QUICK_BACKEND");
        orlo_test::SetUpEnvironment(root_.path());
        if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
        if (!softwareQuick) qunsetenv("QT_QUICK_BACKEND");
    }

public slots:
    void applicationAvailable() {
        sim::InstallSimBackend();
        qmlRegisterSingletonType<Webcam::CameraController>("Webcam", 1, 0, "Controller",
                                                           &Shared<Webcam::CameraController>);
        qmlRegisterSingletonType<Webcam::ToastNotifier>("Webcam", 1, 0, "ToastNotifier",
                                                        &Shared<Webcam::ToastNotifier>);
        qmlRegisterSingletonType<Webcam::QmlHelper>("Webcam", 1, 0, "QmlHelper", &Shared<Webcam::QmlHelper>);
        qmlRegisterSingletonType<Webcam::SplineCanvas>("Webcam", 1, 0, "SplineManager",
                                                       &Webcam::SplineCanvas::QmlInstance);
        qmlRegisterUncreatableType<Webcam::CameraZenta>("Webcam", 1, 0, "CameraZenta",
                                                        QStringLiteral("CameraZenta cannot be created"));
        qmlRegisterSingletonType<Webcam::AppSettings>("Webcam", 1, 0, "Settings", &Shared<Webcam::AppSettings>);
        qmlRegisterSingletonType<Webcam::ClientUpgradeTask>("Webcam", 1, 0, "AppUpgradeTask",
                                                            &Shared<Webcam::ClientUpgradeTask>);
        qmlRegisterUncreatableType<Webcam::ClientUpgradeTask>("Webcam", 1, 0, "ClientUpgradeTask",
                                                              QStringLiteral("ClientUpgradeTask cannot be created"));
        qmlRegisterSingletonType<orlo_test::UpgradeTestSupport>(
            "OrloTest", 1, 0, "UpgradeSupport",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new orlo_test::UpgradeTestSupport(); });
        qmlRegisterSingletonType<orlo_test::QmlTestSupport>(
            "OrloTest", 1, 0, "TestSupport",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new orlo_test::QmlTestSupport(); });
    }

private:
    QTemporaryDir root_{QDir::tempPath() + QStringLiteral("/orlo-qml-test-XXXXXX")};
};

int main(int argc, char** argv) {
    QTEST_SET_MAIN_SOURCE_PATH
    // A display test without a display is skipped rather than failed.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) return 77;
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "orlo_qml", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_qml_main.moc"

// Runner of the Qt Quick tests: private HOME and XDG folders, the simulated camera as the
// camera library's backend and the program's QML types registered as the program does.
// The platform is the one the test entry asks for: offscreen for logic, the X display for
// tests that grab what was drawn.
#include "app/webcam_application.h"
#include "camera/uvc_log_route.h"
#include "main/camera_services_wiring.h"
#include "main/qml_registration.h"
#include "port/sim/sim_backend.h"
#include "layout_probe.h"
#include "qml_test_support.h"
#include "settled_controller.h"
#include "test_env.h"
#include "upgrade_test_support.h"

#include <QApplication>
#include <QDir>
#include <QObject>
#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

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
        // The cameras of a test are its own: the controller's first refresh is over before.
        orlo_test::SettledController();
        Webcam::RegisterQmlTypes();
        // The screens' fonts, as the program registers them.
        Webcam::WebcamApplication::SetFont();
        qmlRegisterSingletonType<orlo_test::QmlTestSupport>(
            "OrloTest", 1, 0, "TestSupport",
            [](QQmlEngine* engine, QJSEngine*) -> QObject* {
                auto* support = new orlo_test::QmlTestSupport();
                // The root's quit paths end the engine's loop; the tests count them instead.
                QObject::connect(engine, &QQmlEngine::quit, support, &orlo_test::QmlTestSupport::OnEngineQuit);
                return support;
            });
        qmlRegisterSingletonType<orlo_test::LayoutProbe>(
            "OrloTest", 1, 0, "LayoutProbe",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new orlo_test::LayoutProbe(); });
        qmlRegisterSingletonType<orlo_test::UpgradeTestSupport>(
            "OrloTest", 1, 0, "UpgradeSupport",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new orlo_test::UpgradeTestSupport(); });
    }

    // The guide windows find their clips beside the executable, as in the program.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty("appDir", QCoreApplication::applicationDirPath());
    }

private:
    QTemporaryDir root_{QDir::tempPath() + QStringLiteral("/orlo-qml-test-XXXXXX")};
};

int main(int argc, char** argv) {
    QTEST_SET_MAIN_SOURCE_PATH
    // A display test without a display is skipped rather than failed.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) return 77;
    Webcam::RouteCameraLibraryLog();
    Webcam::WireCameraServices();
    Setup setup;
    // A widget application, as in the program: the tray icon's menu is a widget.
    QApplication app(argc, argv);
    return quick_test_main_with_setup(argc, argv, "orlo_qml", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_qml_main.moc"

// Runner of the Qt Quick tests: private HOME and XDG folders, the simulated camera as the
// camera library's backend and the program's QML types registered as the program does.
#include "main/qml_registration.h"
#include "port/sim/sim_backend.h"
#include "qml_test_support.h"
#include "settled_controller.h"
#include "test_env.h"

#include <QDir>
#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT

public:
    Setup() { orlo_test::SetUpEnvironment(root_.path()); }

public slots:
    void applicationAvailable() {
        sim::InstallSimBackend();
        // The cameras of a test are its own: the controller's first refresh is over before.
        orlo_test::SettledController();
        Webcam::RegisterQmlTypes();
        qmlRegisterSingletonType<orlo_test::QmlTestSupport>(
            "OrloTest", 1, 0, "TestSupport",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new orlo_test::QmlTestSupport(); });
    }

private:
    QTemporaryDir root_{QDir::tempPath() + QStringLiteral("/orlo-qml-test-XXXXXX")};
};

QUICK_TEST_MAIN_WITH_SETUP(orlo_qml, Setup)

#include "tst_qml_main.moc"

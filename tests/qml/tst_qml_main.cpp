// Runner of the Qt Quick tests: private HOME and XDG folders, the simulated camera as the
// camera library's backend and the program's QML types registered as the program does.
#include "modules/spline/spline_canvas.h"
#include "port/sim/sim_backend.h"
#include "qml_test_support.h"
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
        qmlRegisterSingletonType<Webcam::SplineCanvas>("Webcam", 1, 0, "SplineManager",
                                                       &Webcam::SplineCanvas::QmlInstance);
        qmlRegisterSingletonType<orlo_test::QmlTestSupport>(
            "OrloTest", 1, 0, "TestSupport",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new orlo_test::QmlTestSupport(); });
    }

private:
    QTemporaryDir root_{QDir::tempPath() + QStringLiteral("/orlo-qml-test-XXXXXX")};
};

QUICK_TEST_MAIN_WITH_SETUP(orlo_qml, Setup)

#include "tst_qml_main.moc"

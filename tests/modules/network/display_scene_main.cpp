// The main of the tests that load a scene of the program's windows on the real X display:
// the program's services and QML types, the xcb platform at scale 1.
#include "camera/uvc_log_route.h"
#include "main/camera_services_wiring.h"
#include "main/qml_registration.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/orlo-test-XXXXXX"));
    orlo_test::SetUpEnvironment(root.path());
    // A display test without a display is skipped rather than failed.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return 77;
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_SCALE_FACTOR", "1");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    Webcam::RouteCameraLibraryLog();
    Webcam::WireCameraServices();
    Webcam::RegisterQmlTypes();
    return RUN_ALL_TESTS();
}

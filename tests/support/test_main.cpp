// Shared main for the C++ tests: every test process gets its own temporary
// HOME and XDG folders so nothing touches the user's real data.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtGlobal>

#ifdef ORLO_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

#include "camera/uvc_log_route.h"
#ifdef ORLO_TEST_CAMERA_SERVICES
#include "main/camera_services_wiring.h"
#endif
#include "test_env.h"

int main(int argc, char** argv) {
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/orlo-test-XXXXXX"));
    orlo_test::SetUpEnvironment(root.path());
    // Tests read the camera library's lines from the program's log, as the program writes them.
    Webcam::RouteCameraLibraryLog();
#ifdef ORLO_TEST_CAMERA_SERVICES
    // Tests of the camera stack see the model reach the real services, as in the program.
    Webcam::WireCameraServices();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

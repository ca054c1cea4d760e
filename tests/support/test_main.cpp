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

#include "test_env.h"

int main(int argc, char** argv) {
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/orlo-test-XXXXXX"));
    orlo_test::SetUpEnvironment(root.path());
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

// Test-only program: the main program's whole life with the root QML file given as its
// first argument, under the store gate of its environment.
#include "main/run_app.h"
#include "store_gate.h"

#include <QDir>
#include <QUrl>

int main(int argc, char* argv[]) {
    orlo_test::StoreGate::ArmFromEnvironment();
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    return Webcam::RunApp(argc, argv, QUrl::fromUserInput(root, QDir::currentPath(), QUrl::AssumeLocalFile));
}

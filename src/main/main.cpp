#include "main/run_app.h"

#include <QUrl>

#include <csignal>

int main(int argc, char* argv[]) {
    // A file-size limit then fails the write (which is handled) instead of killing the program.
    ::signal(SIGXFSZ, SIG_IGN);
    return Webcam::RunApp(argc, argv, QUrl(QStringLiteral("qrc:/qml/qml/webcam.qml")));
}

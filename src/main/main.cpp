#include "main/run_app.h"

#include <QUrl>

int main(int argc, char* argv[]) { return Webcam::RunApp(argc, argv, QUrl(QStringLiteral("qrc:/qml/qml/webcam.qml"))); }

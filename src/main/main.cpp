#include "utilities/helper/helper.h"
#include "utilities/log/logger.h"

#include <QApplication>
#include <QDate>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setOrganizationName(QStringLiteral("Zentavix"));
    QCoreApplication::setApplicationName(QStringLiteral("Zentavix Orlo Controller"));
    QApplication app(argc, argv);

    LogFile::Instance().Open(Webcam::Helper::GetLogFilePath(QDate::currentDate()).toLocal8Bit().toStdString());
    Webcam::Helper::InstallCrashHandler();
    LOG(INFO) << "APP START! VERSION: " << QCoreApplication::applicationVersion();
    return 0;
}

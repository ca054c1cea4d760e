#include "network/network_manager.h"

#include "utilities/log/logger.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

namespace {

// The dots are unescaped on purpose: any character is accepted between the numbers.
const char kVersionPattern[] = "^v\\d+.\\d+.\\d+.\\d+_build\\d+$";

bool IsValidVersion(const QString& version) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QLatin1String(kVersionPattern)));
    return pattern.match(version).hasMatch();
}

}  // namespace

// Exit codes: 1 published, 0 failed, -1 wrong argument count, -2 malformed version.
int main(int argc, char* argv[]) {
    if (argc != 4) {
        LOG(ERROR) << "please input {version} and {file_path}";
        return -1;
    }
    // Qt sees the program name only, so none of the arguments is taken as a Qt option.
    int qt_argc = 1;
    QCoreApplication app(qt_argc, argv);

    LogFile::Instance().Open("log.txt");

    const QString version = QString::fromLocal8Bit(argv[1]);
    if (!IsValidVersion(version)) {
        LOG(ERROR) << "version format is invalid";
        return -2;
    }
    const QString file_path = QString::fromLocal8Bit(argv[2]);
    const QString info_url = QString::fromLocal8Bit(argv[3]);
    return NetWorkManager::UploadFirmware(file_path, version, info_url) ? 1 : 0;
}

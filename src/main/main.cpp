#include "app/session_linux.h"
#include "app/webcam_application.h"
#include "camera/camera_previewer.h"
#include "settings/app_settings.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/qml_helper.h"
#include "utilities/helper/retranslation.h"
#include "utilities/log/logger.h"

#include <QDate>
#include <unistd.h>

namespace {

constexpr int kShowUiTimeoutMs = 5000;

// A later copy asked this one to come forward.
void OnInstanceMessage(const QString& message) {
    if (message.isEmpty()) return;
    LOG(INFO) << "receive message: " << message;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setOrganizationName(QStringLiteral("Zentavix"));
    QCoreApplication::setApplicationName(QStringLiteral("Zentavix Orlo Controller"));

    // Singletons that keep translated texts in code register their re-translation
    // (Webcam::Retranslation::Register) above this line: the application object's
    // language set-up runs them. It creates the settings first; everything it logs
    // reaches the console only.
    Webcam::Retranslation::Register(Webcam::Retranslation::Target::Previewer,
                                    [] { Webcam::CameraPreviewer::Instance()->translate(); });
    Webcam::Retranslation::Register(Webcam::Retranslation::Target::QmlHelper,
                                    [] { Webcam::QmlHelper::Instance()->translate(); });
    Webcam::WebcamApplication app(argc, argv);

    LogFile::Instance().Open(Webcam::Helper::GetLogFilePath(QDate::currentDate()).toLocal8Bit().toStdString());
    Webcam::Helper::InstallCrashHandler();

    if (app.isRunning()) {
        LOG(INFO) << "detected old instance, current instance thread id: " << static_cast<unsigned long>(::gettid());
        if (app.sendMessage(QStringLiteral("show app ui"), kShowUiTimeoutMs))
            LOG(INFO) << "secondary app instance send 'show ui ' msg to first app";
        else
            LOG(VERBOSE) << "secondary app instance failed to send 'show ui ' msg to first app";
        return 0;
    }

    LOG(INFO) << "APP START! VERSION: " << Webcam::AppSettings::Instance()->getVersion();

    QObject::connect(&app, &Webcam::QtSingleApplication::messageReceived,
                     [](const QString& message, QObject*) { OnInstanceMessage(message); });
    Webcam::Session::QuitOnTerminationSignals(&app);
    return app.exec();
}

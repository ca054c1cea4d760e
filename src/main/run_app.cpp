#include "main/run_app.h"

#include "app/session_linux.h"
#include "app/webcam_application.h"
#include "camera/camera_previewer.h"
#include "camera/recording_repair.h"
#include "camera/uvc_log_route.h"
#include "controller/camera_controller.h"
#include "main/camera_services_wiring.h"
#include "main/device_filter.h"
#include "main/display_scaling.h"
#include "main/qml_registration.h"
#include "main/window_backdrop.h"
#include "main/window_graphics.h"
#include "modules/guide/beginner_guide.h"
#include "modules/ThinkingData/data_reporter.h"
#include "modules/network/client_upgrade_task.h"
#include "settings/app_settings.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/qml_helper.h"
#include "utilities/helper/retranslation.h"
#include "utilities/helper/toast_notifier.h"
#include "utilities/log/logger.h"

#include <QDate>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSurfaceFormat>
#include <QThread>
#include <QUrl>

#include <cstdlib>

namespace Webcam {

namespace {

constexpr int kShowUiTimeoutMs = 5000;

// Whether the main window draws its own title bar with the window buttons (a build option).
#ifdef ORLO_FRAMELESS_MAIN_WINDOW
constexpr bool kFramelessMainWindow = true;
#else
constexpr bool kFramelessMainWindow = false;
#endif

void InitLog() {
    LogFile::Instance().Open(Helper::GetLogFilePath(QDate::currentDate()).toLocal8Bit().toStdString());
}

void PrepareQt() {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setOrganizationName(QStringLiteral("Zentavix"));
    QCoreApplication::setApplicationName(QStringLiteral("Zentavix Orlo Controller"));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(PolicyForWidth(PrimaryMonitorWidth()));
    // Qt's cache of compiled QML crashes the engine on a cache file cut short by a full disk,
    // at that start and every later one: the QML is compiled at each start instead.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    // The windows are flat 2D with axis-aligned clips (scissor): without depth and stencil
    // buffers the scene graph stops clearing them at every frame, which a software
    // renderer pays for with two full-window fills per preview picture.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    QSurfaceFormat::setDefaultFormat(format);
}

// Ends the work that uses the cameras, the singletons or the engine while they all still
// exist; the same on every way out, a second copy's included.
constexpr int kFinishRecordingTimeoutMs = 10000;

void ShutDown() {
    // A recording in progress is finished first, so its file is complete.
    CameraPreviewer::Instance()->FinishRecording(kFinishRecordingTimeoutMs);
    CameraPreviewer::Instance()->closePreview();
    CameraController::Instance()->Shutdown();
}

// Hands over to the running copy; the exit code of this one.
int HandOver(QtSingleApplication& app) {
    LOG(INFO) << "detected old instance, current instance thread id: "
              << static_cast<const void*>(QThread::currentThreadId());
    if (app.sendMessage(QStringLiteral("show app ui"), kShowUiTimeoutMs))
        LOG(INFO) << "secondary app instance send 'show ui ' msg to first app";
    else
        LOG(WARNING) << "secondary app instance failed to send 'show ui ' msg to first app";
    ShutDown();
    return 0;
}

// The long-lived objects, created in a fixed order before the engine exists.
void CreateSingletons() {
    DataReporter::Instance()->SetOpenAppPending(true);
    CameraPreviewer::Instance();
    AppSettings::Instance();
    ToastNotifier::Instance();
    QmlHelper::Instance();
    BeginnerGuide::Instance();
    CameraController::Instance();
    ClientUpgradeTask::Instance()->checkNewVersion();
}

void ConnectSignals(WebcamApplication& app, QQmlApplicationEngine& engine, DeviceFilter& filter, const QUrl& rootUrl) {
    CameraController* controller = CameraController::Instance();
    CameraPreviewer* previewer = CameraPreviewer::Instance();
    QObject::connect(&filter, &DeviceFilter::deviceChanged, controller, &CameraController::onDeviceChanged,
                     Qt::QueuedConnection);
    QObject::connect(previewer, &CameraPreviewer::stateChanged, controller, &CameraController::onPreviewStateChanged);
    QObject::connect(previewer, &CameraPreviewer::curFormatIndexChanged, controller,
                     &CameraController::onResolutionChanged);
    QObject::connect(&app, &QtSingleApplication::messageReceived, &app, &HandleInstanceMessage, Qt::DirectConnection);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [rootUrl](QObject* object, const QUrl& url) {
            if (!object && url == rootUrl) QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
}

}  // namespace

void HandleInstanceMessage(const QString& message, QObject* /*socket*/) {
    // The peer frees the socket once its acknowledgement is written; freeing it here
    // would cut the acknowledgement off.
    if (message.isEmpty()) return;
    LOG(INFO) << "receive message: " << message;
    CameraController::Instance()->StartShowUITimer();
}

static int Run(int& argc, char** argv, const QUrl& rootUrl) {
    RouteCameraLibraryLog();
    WireCameraServices();
    PrepareQt();
    // The application object's language set-up re-translates the singletons that keep
    // texts in code; creating the previewer creates the camera controller. Everything
    // logged before InitLog reaches the console only.
    Retranslation::Register(Retranslation::Target::BeginnerGuide, [] { BeginnerGuide::Instance()->translate(); });
    Retranslation::Register(Retranslation::Target::Previewer, [] { CameraPreviewer::Instance()->translate(); });
    Retranslation::Register(Retranslation::Target::QmlHelper, [] { QmlHelper::Instance()->translate(); });
    WebcamApplication app(argc, argv);
    InitLog();
    Helper::InstallCrashHandler();
    if (app.isRunning()) return HandOver(app);
    // The program lives on in the tray: closing its last visible window (the toolbar, say)
    // never ends it; only its quit paths do.
    app.setQuitOnLastWindowClosed(false);
    // A session that ends, or a SIGTERM, quits like the user does.
    Session::QuitOnTerminationSignals(&app);

    LOG(INFO) << "APP START! VERSION: " << AppSettings::Instance()->getVersion();
    // Before the first window: Qt Quick aborts on a window whose context it cannot create.
    SetUpWindowGraphics();
    // Recordings cut short in an earlier run get their index back, beside the running program.
    RecordingRepair::Worker recordingRepair;
    recordingRepair.Start();
    CreateSingletons();

    // Rounded windows get an opaque backdrop on a desktop without a compositor.
    WindowBackdrop backdrop;
    app.installEventFilter(&backdrop);
    QQmlApplicationEngine engine;
    const QString appDir = QCoreApplication::applicationDirPath();
    engine.rootContext()->setContextProperty(QStringLiteral("appDir"), appDir);
    engine.rootContext()->setContextProperty(QStringLiteral("framelessMainWindow"), kFramelessMainWindow);
    CameraController::Instance()->SetEngine(&engine);
    AppSettings::Instance()->SetEngine(&engine);
    RegisterQmlTypes();
    DeviceFilter filter;
    ConnectSignals(app, engine, filter, rootUrl);
    engine.load(rootUrl);
    const int code = app.exec();
    ShutDown();
    // Last: the steps above may still report, and queued events must go before the
    // application object does.
    DataReporter::Instance()->Shutdown();
    return code;
}

namespace {

int exitCode = 0;

// The last line of a run. Registered before any singleton exists, it comes once the last of
// them is gone (the previewer ends its render thread as it goes): what remains is the
// process's exit.
void LogExit() { LOG(INFO) << "APP EXIT! CODE: " << exitCode; }

}  // namespace

int RunApp(int& argc, char** argv, const QUrl& rootUrl) {
    LogFile::Instance();  // made first, so it outlives the last line
    std::atexit(LogExit);
    exitCode = Run(argc, argv, rootUrl);
    return exitCode;
}

}  // namespace Webcam

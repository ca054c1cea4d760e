/*
 * Lets QML tests drive and inspect the application through a simulated camera, the application's
 * singletons and its windows. Plugging creates a simulated device, opens a camera on it and hands
 * that to the controller; the queries then read the device's state or its journal of requests, and
 * return empty values when no device is plugged. Cameras can also be hot-plugged, in which case
 * the controller learns of them through the device filter. unplugCamera() takes down both kinds
 * and also runs from the destructor. A preview started here may draw on a surface this object
 * owns, which stopPreview() detaches before freeing it.
 */
#include "qml_test_support.h"

#include "app_settings_test_peer.h"

#include "camera/camera_previewer.h"
#include "camera/camera_recorder.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "camera_previewer_test_peer.h"
#include "controller/camera_controller.h"
#include "main/device_filter.h"
#include "modules/ThinkingData/data_reporter.h"
#include "modules/spline/spline_manager.h"
#include "modules/systemtray/system_tray_icon.h"
#include "settings/app_settings.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_exposure_selectors.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_standard_controls.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/json_helper.h"
#include "utilities/helper/toast_notifier.h"
#include "wait_until.h"
#include "xtest_click.h"

#include <QAbstractVideoSurface>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QWindow>
#include <QGuiApplication>
#include <QStyleHints>
#include <QQuickItem>
#include <QQuickWindow>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QQmlEngine>
#include <QUrl>
#include <QImage>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QVariantMap>

#include <atomic>

// After Qt: Xlib defines names (Bool, Status…) that Qt headers use.

namespace orlo_test {

namespace {

constexpr std::uint32_t kCurveSelector = 16;
constexpr std::uint8_t kLastChunkIndex = 252;
constexpr std::uint32_t kSpeedSelector = 22;
// The power-line frequency among the picture controls.
constexpr std::int32_t kPowerLineProperty = 13;

// The settings store's file; QSettings objects on one file share one cache in a process.

// Takes every picture of the preview and counts them.
class CountingSurface : public QAbstractVideoSurface {
public:
    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType) const override {
        return {QVideoFrame::Format_YUV420P, QVideoFrame::Format_NV12, QVideoFrame::Format_RGB32};
    }
    // Reporting success keeps the frames coming.
    bool present(const QVideoFrame&) override {
        ++presents;
        return true;
    }
    int presents = 0;
};

}  // namespace

QmlTestSupport::QmlTestSupport(QObject* parent) : QObject(parent) {}

QmlTestSupport::~QmlTestSupport() {
    // The URL handlers point at this object, so they have to be taken back before it is gone.
    releaseOpenedUrls();
    unplugCamera();
}

void QmlTestSupport::plugCamera() { PlugDevice(QString()); }

void QmlTestSupport::plugCameraWithFirmware(const QString& version) { PlugDevice(version); }

void QmlTestSupport::PlugDevice(const QString& firmware) {
    // Clears away an earlier camera first, so plugging twice in a row does not leave two.
    unplugCamera();
    device_ = sim::SimRegistry::Instance().AddDefaultCamera();
    // An empty version keeps the firmware the default device comes with. A given one is set before
    // the camera object exists, so that Init() already meets it.
    if (!firmware.isEmpty()) {
        const std::string version = firmware.toStdString();
        device_->UpdateState([&version](sim::SimCameraState& state) { state.info.firmware_version = version; });
    }
    camera_ = std::make_shared<Webcam::CameraZenta>(device_->device_path());
    camera_->Init();
    // Removes a curve that an earlier test saved under the same display name. It has to happen
    // before the controller gets the camera, or the old curve could be taken up.
    QFile::remove(Webcam::JsonHelper::Instance()->GetCurveFilePath(camera_->displayName()));
    Webcam::CameraController::Instance()->setCamera(camera_);
}

// The second camera is opened but not given to the controller; switchCamera() does that.
void QmlTestSupport::plugSecondCamera() {
    otherDevice_ = sim::SimRegistry::Instance().AddDefaultCamera();
    otherCamera_ = std::make_shared<Webcam::CameraZenta>(otherDevice_->device_path());
    otherCamera_->Init();
}

void QmlTestSupport::switchCamera() {
    if (!otherCamera_) return;
    // Device and camera are swapped together, so device_ still belongs to camera_ and the queries
    // follow the active camera. A second call switches back.
    std::swap(device_, otherDevice_);
    std::swap(camera_, otherCamera_);
    Webcam::CameraController::Instance()->setCamera(camera_);
}

void QmlTestSupport::setCameraVideoMode(int mode) {
    if (!device_) return;
    // Changes the simulated device itself, not by way of camera_. The mode is narrowed to eight
    // bits, so 256 would arrive as 0.
    device_->WithFamily<sim::SimAiState>([mode](sim::SimAiState& ai) { ai.video_mode = static_cast<std::uint8_t>(mode); });
}

void QmlTestSupport::setCameraPersons(const QVariantList& persons) {
    if (!device_) return;
    std::vector<sim::SimPerson> people;
    // A key missing from a box reads as 0.
    for (const QVariant& entry : persons) {
        const QVariantMap box = entry.toMap();
        people.push_back({box.value("x").toFloat(), box.value("y").toFloat(), box.value("w").toFloat(),
                          box.value("h").toFloat()});
    }
    device_->WithFamily<sim::SimAiState>([&people](sim::SimAiState& ai) { ai.persons = people; });
}

QVariantMap QmlTestSupport::trackTarget() const {
    QVariantMap point;
    if (!device_) return point;
    device_->WithFamily<sim::SimAiState>([&point](sim::SimAiState& ai) {
        // Without a target the map stays empty, which the test can tell from a target at 0, 0.
        if (ai.target) point = {{"x", ai.target->x}, {"y", ai.target->y}};
    });
    return point;
}

void QmlTestSupport::setCameraStreaming(bool streaming) {
    if (!device_) return;
    device_->UpdateState([streaming](sim::SimCameraState& state) { state.status.streaming = streaming; });
}

QVariantMap QmlTestSupport::cameraState() const {
    QVariantMap state;
    if (!device_) return state;
    device_->WithFamily<sim::SimAiState>([&state](sim::SimAiState& ai) {
        state.insert("videoMode", ai.video_mode);
        state.insert("compositionStyle", ai.composition_style);
        state.insert("trackingSpeed", ai.tracking_speed);
    });
    device_->WithFamily<sim::SimStandardControls>([&state](sim::SimStandardControls& controls) {
        state.insert("powerLine", controls.video_proc_amp[kPowerLineProperty].value);
    });
    return state;
}

QStringList QmlTestSupport::settingWritesReceived() const {
    QStringList writes;
    // Curve writes are left out here because curvesReceived() counts them.
    const sim::SimMatch curve = sim::SimMatch::Selector(kCurveSelector, sim::SimOp::Set);
    // Both journals are read, the active camera's first, so a write that went to the other camera
    // after a switch shows up as well.
    for (const auto& device : {device_, otherDevice_}) {
        if (!device) continue;
        for (const auto& request : device->Requests(sim::SimMatch{std::nullopt, sim::SimOp::Set, std::nullopt}))
            if (!curve.Matches(request)) writes.append(QString::fromStdString(sim::Describe(request)));
    }
    return writes;
}

void QmlTestSupport::unplugCamera() {
    Webcam::CameraController* controller = Webcam::CameraController::Instance();
    // The hot-plugged devices go while the filter still listens, since the controller learns of
    // their removal through it. Its signal is queued, so the list empties later; the wait gives
    // that up to 10 seconds and also lets a running refresh finish.
    if (!plugged_.empty()) {
        for (const auto& device : plugged_) sim::SimRegistry::Instance().Remove(device);
        plugged_.clear();
        WaitUntil([controller] { return controller->cameraList().isEmpty() && !controller->IsRefreshing(); }, 10000);
    }
    // The registry's reset drops its listeners, the filter's among them.
    filter_.reset();
    // The controller lets go of the camera before the references here are dropped, and the
    // registry is reset after the camera objects have been released.
    controller->setCamera(nullptr);
    camera_.reset();
    otherCamera_.reset();
    otherDevice_.reset();
    if (device_) sim::SimRegistry::Instance().Reset();
    device_.reset();
}

void QmlTestSupport::hotPlugCameras(int count) {
    // Made once, on the first hot plug, and before the device is added, so that the first arrival
    // is reported too. The queued connection brings the change to the controller through its event
    // loop and not from within the registry call.
    if (!filter_) {
        filter_ = std::make_unique<DeviceFilter>();
        QObject::connect(filter_.get(), &DeviceFilter::deviceChanged, Webcam::CameraController::Instance(),
                         &Webcam::CameraController::onDeviceChanged, Qt::QueuedConnection);
    }
    for (int i = 0; i < count; ++i) plugged_.push_back(sim::SimRegistry::Instance().AddDefaultCamera());
}

void QmlTestSupport::hotUnplugCamera(int index) {
    // The index counts the cameras still plugged in: after removing 0 out of three, the former 1
    // is the new 0.
    if (index < 0 || index >= static_cast<int>(plugged_.size())) return;
    sim::SimRegistry::Instance().Remove(plugged_[index]);
    plugged_.erase(plugged_.begin() + index);
}

QVariantList QmlTestSupport::cameraCurve() const {
    QVariantList values;
    if (!device_) return values;
    // This is the curve the device holds now; savedCurve() reads the one on disk and
    // reportedCurve() the spline manager's.
    device_->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& state) {
        for (std::uint16_t v : state.curve) values.append(v);
    });
    return values;
}

int QmlTestSupport::curvesReceived() const {
    if (!device_) return 0;
    int count = 0;
    // A curve arrives as several writes to one selector, told apart by their first byte. Counting
    // just those that carry the last chunk's index gives one per curve, however many chunks it
    // took; a curve that breaks off before its last chunk is not counted.
    for (const auto& request : device_->Requests(sim::SimMatch::Selector(kCurveSelector, sim::SimOp::Set)))
        if (!request.data.empty() && request.data[0] == kLastChunkIndex) ++count;
    return count;
}

void QmlTestSupport::clearJournal() {
    if (device_) device_->ClearJournal();
    if (otherDevice_) otherDevice_->ClearJournal();
}

QVariantList QmlTestSupport::reportedCurve() const {
    QVariantList values;
    // The manager holds its values as text; one that is not a number reads as 0.
    for (const std::string& text : Webcam::SplineManager::Instance()->GetCurveValues())
        values.append(QString::fromStdString(text).toDouble());
    return values;
}

QVariantList QmlTestSupport::savedCurve() const {
    QVariantList points;
    if (!camera_) return points;
    QFile file(Webcam::JsonHelper::Instance()->GetCurveFilePath(camera_->displayName()));
    // No file means no saved curve, and the list stays empty. Text that is not valid JSON ends the
    // same way.
    if (!file.open(QIODevice::ReadOnly)) return points;
    for (const auto& entry : QJsonDocument::fromJson(file.readAll()).object().value("curve_info").toArray()) {
        const QJsonObject object = entry.toObject();
        // The keys in the file end in a colon. Without it the lookup would find nothing and each
        // coordinate would read as 0.
        points.append(QVariantMap{{"x", object.value("x:").toDouble()}, {"y", object.value("y:").toDouble()}});
    }
    return points;
}

QVariantList QmlTestSupport::gimbalCommands() const {
    QVariantList commands;
    if (!device_) return commands;
    // Lists the speed commands in the journal, so a start followed by a stop gives two entries,
    // while gimbalMotion() shows just the state the device is in now.
    for (const auto& request : device_->Requests(sim::SimMatch::Selector(kSpeedSelector, sim::SimOp::Set))) {
        // The first four bytes are read below, so a shorter request is passed over.
        if (request.data.size() < 4) continue;
        commands.append(QVariantMap{{"panDirection", request.data[0]},
                                    {"panSpeed", request.data[1]},
                                    {"tiltDirection", request.data[2]},
                                    {"tiltSpeed", request.data[3]}});
    }
    return commands;
}

QVariantMap QmlTestSupport::gimbalMotion() const {
    QVariantMap motion;
    if (!device_) return motion;
    device_->WithFamily<sim::SimMotionState>([&](sim::SimMotionState& m) {
        motion = {{"panDirection", m.pan_direction},
                  {"panSpeed", m.pan_speed},
                  {"tiltDirection", m.tilt_direction},
                  {"tiltSpeed", m.tilt_speed}};
    });
    return motion;
}

void QmlTestSupport::useSteppingMotionClock(bool on) {
    // Switching off resets the camera timing as a whole, not just the clock.
    if (!on) {
        Webcam::ResetCameraTiming();
        return;
    }
    // One clock for the whole run: the throttle's last times outlive a test (some are
    // shared by all cameras), so the clock never goes back.
    static std::atomic<qint64> ticks{QDateTime::currentMSecsSinceEpoch()};
    // Starts from the current timing, so the other values stay as they are.
    Webcam::CameraTiming timing = Webcam::GetCameraTiming();
    // Each reading moves the clock on by a second: from T the first gives T + 1000 and the second
    // T + 2000. Two calls in quick succession thus look a second apart to a throttle. fetch_add
    // returns the old value, hence the added 1000, and being atomic it gives two threads different
    // times.
    timing.now = [] { return ticks.fetch_add(1000) + 1000; };
    Webcam::SetCameraTiming(timing);
}

void QmlTestSupport::setPressAndHoldInterval(int ms) {
    // -1 brings back the platform's own interval; zero and negative values ask for that.
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(ms > 0 ? ms : -1);
}

bool QmlTestSupport::cancelPointerGrab(QObject* item) {
    auto* quickItem = qobject_cast<QQuickItem*>(item);
    QQuickWindow* window = quickItem ? quickItem->window() : nullptr;
    // Null at any step, be it no item, no window or no grab, ends in false, so a test notices when
    // there was nothing to cancel.
    QQuickItem* grabber = window ? window->mouseGrabberItem() : nullptr;
    if (!grabber) return false;
    // The item loses the grab without a release, which a mouse area sees as a cancelled press.
    grabber->ungrabMouse();
    return true;
}

void QmlTestSupport::placeWindow(QObject* window, int x, int y) {
    if (auto* w = qobject_cast<QWindow*>(window)) w->setPosition(x, y);
}

QVariantMap QmlTestSupport::shownFileDialog() const {
    // Reports the first visible file dialog and gives an empty map when there is none.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog || !dialog->isVisible()) continue;
        // Both directory modes count as choosing a folder.
        const bool folders = dialog->fileMode() == QFileDialog::Directory || dialog->fileMode() == QFileDialog::DirectoryOnly;
        return {{"folder", QDir::cleanPath(dialog->directory().absolutePath())},
                {"foldersOnly", folders},
                {"title", dialog->windowTitle()}};
    }
    return {};
}

void QmlTestSupport::closeFileDialogs() {
    // Rejecting is what Cancel does, so code waiting in exec() goes on without a chosen file.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget)) dialog->reject();
}

void QmlTestSupport::failNextPictureSets(int count) {
    // The match limits the failures to writes of the picture controls; reads and other requests do
    // not use up the count.
    if (device_) device_->FailNext(count, E_FAIL, sim::SimMatch{sim::SimChannel::VideoProcAmp, sim::SimOp::Set, {}});
}

bool QmlTestSupport::realMouseMove(int x, int y) { return orlo_test::XTestMove(x, y); }

bool QmlTestSupport::realMouseButton(bool press) { return orlo_test::XTestButton(press); }

void QmlTestSupport::setPreviewState(int state) {
    Webcam::CameraPreviewer::Instance()->setState(static_cast<Webcam::CameraPreviewer::PreviewState>(state));
}

void QmlTestSupport::setRecording(bool recording) { Webcam::CameraPreviewerTestPeer::SetRecording(recording); }

bool QmlTestSupport::startPreview() {
    // Puts the simulator's clock on real time, as the wait below is measured in real time too.
    sim::SimRegistry::Instance().clock().Reset(sim::SimClock::Mode::RealTime);
    auto* previewer = Webcam::CameraPreviewer::Instance();
    Webcam::CameraPreviewerTestPeer::Rebuild(*previewer, nullptr, Webcam::Format1280x720);
    // A preview area on screen has handed over its own surface; without one, the test's.
    if (!previewer->videoSurface()) {
        // Moving the pointer does not move the surface, so the address given to the previewer
        // stays valid for as long as surface_ holds it.
        auto surface = std::make_unique<CountingSurface>();
        previewer->setVideoSurface(surface.get());
        surface_ = std::move(surface);
    }
    return WaitUntil([previewer] { return previewer->state() == Webcam::CameraPreviewer::Previewing; }, 20000);
}

void QmlTestSupport::stopPreview() {
    auto* previewer = Webcam::CameraPreviewer::Instance();
    // Detaches the surface only if it is the one made here; one that belongs to a preview area on
    // screen is left in place.
    if (surface_ && previewer->videoSurface() == surface_.get()) previewer->setVideoSurface(nullptr);
    previewer->closePreview();
    // A run that is still ending could present another frame, so the surface is freed after this
    // wait.
    WaitUntil([previewer] { return !Webcam::CameraPreviewerTestPeer::HasRun(*previewer); }, 10000);
    surface_.reset();
}

int QmlTestSupport::recorderStatus() const {
    auto* recorder = Webcam::CameraPreviewerTestPeer::Recorder(*Webcam::CameraPreviewer::Instance());
    // -1 stands for no recorder, as distinct from the recorder's own status values.
    return recorder ? static_cast<int>(recorder->GetStatus()) : -1;
}

QStringList QmlTestSupport::recordings() const {
    return QDir(Webcam::AppSettings::Instance()->recordingPath()).entryList({"*.avi"}, QDir::Files);
}

void QmlTestSupport::OnEngineQuit() {
    // Keeps the recorder's status from the first quit request; later ones are counted but do not
    // overwrite it. A test can thus see whether a recording was still going when the quit came.
    if (quitRequests_++ == 0) recorderStatusAtQuit_ = recorderStatus();
}

void QmlTestSupport::showToast(const QString& text) {
    Webcam::ToastNotifier* notifier = Webcam::ToastNotifier::Instance();
    notifier->setToastDesc(text);
    // Emitted after the text is set, so a listener reads the new one.
    emit notifier->toastDescChanged();
}

void QmlTestSupport::retranslateEngine() {
    // The engine is null for an object that was not created from QML; nothing happens then.
    if (QQmlEngine* engine = qmlEngine(this)) engine->retranslate();
}

QStringList QmlTestSupport::trayMenuTexts(QObject* tray) const {
    QStringList texts;
    auto* icon = qobject_cast<Webcam::SystemTrayIcon*>(tray);
    // Another kind of object, or an icon without a menu, gives an empty list.
    if (!icon || !icon->contextMenu()) return texts;
    for (QAction* action : icon->contextMenu()->actions()) texts << action->text();
    return texts;
}

QString QmlTestSupport::previewerSavedText() const { return Webcam::CameraPreviewer::texts().videoSaved; }

void QmlTestSupport::setVerticalPreview(bool vertical) { Webcam::CameraPreviewerTestPeer::SwitchVertical(vertical); }

QVariantList QmlTestSupport::reports() const {
    QVariantList list;
    for (const auto& report : Webcam::DataReporter::Instance()->PostedReports())
        list.append(QVariantMap{{"operation", report.operation}, {"arguments", report.arguments}});
    return list;
}

void QmlTestSupport::clearReports() { Webcam::DataReporter::Instance()->ClearPostedReports(); }

QVariant QmlTestSupport::setting(const QString& key) const { return Webcam::AppSettingsTestPeer::Value(key); }

void QmlTestSupport::setSetting(const QString& key, const QVariant& value) {
    Webcam::AppSettingsTestPeer::SetValue(key, value);
}

QString QmlTestSupport::outputFile(const QString& name) const {
    // An unset or empty variable falls back to the home folder. This builds the path and does not
    // create the file.
    QString folder = qEnvironmentVariable("ORLO_QML_OUTPUT_DIR");
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir(folder).filePath(name);
}

bool QmlTestSupport::xtestClick(int screenX, int screenY) { return XTestClick(screenX, screenY); }

namespace {
// Used for both setting and unsetting, so a scheme added here is also released.
const char* const kCaughtSchemes[] = {"http", "https", "file"};
}

void QmlTestSupport::catchOpenedUrls() {
    // Starts a new list, so each call begins without the URLs of the one before.
    openedUrls_.clear();
    // The handler is called by its name, so onUrlOpened must stay callable through the meta-object
    // and take a QUrl; the compiler does not notice a rename.
    for (const char* scheme : kCaughtSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "onUrlOpened");
}

void QmlTestSupport::releaseOpenedUrls() {
    for (const char* scheme : kCaughtSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void QmlTestSupport::onUrlOpened(const QUrl& url) { openedUrls_.append(url.toString()); }

void QmlTestSupport::retranslate() {
    if (QQmlEngine* engine = qmlEngine(this)) engine->retranslate();
}

int QmlTestSupport::colourCount(const QString& path) const {
    const QImage image(path);
    // 0 means the image could not be read, while a picture in one flat colour gives 1.
    if (image.isNull()) return 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours.size();
}

}  // namespace orlo_test

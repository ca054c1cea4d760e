/*
 * Turns keyboard monitor signals into camera and window actions, and passes key changes back to
 * the monitor. The constructor builds the shared hotkey list from the settings, then starts the
 * monitor on its own thread; signals come back queued to this object's thread. A fired hotkey is
 * looked up by id in a table that holds its action and the modes that refuse it. Press texts
 * repeat zoom steps, and release texts stop a running gimbal move. List position, table row and
 * hotkey id must stay the same number, since each is used to index the others.
 */
#include "modules/hotkey/hotkey_manager.h"

#include "camera/camera_previewer.h"
#include "camera/camera_services.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "modules/hotkey/km_monitor.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"

#include <QThread>

namespace Webcam {

namespace {

// Modes in which a hotkey does nothing.
enum Refusal : unsigned {
    // Each mode is a bit of its own, so a row can combine several with |.
    kNever = 0,
    kInWhiteboard = 1,
    kInOverhead = 2,
    kVerticalPreview = 4,
};

using Action = void (*)(CameraController*, CameraZenta*);

// The action may receive a null camera when needsCamera is false, so such an action must not use
// it. The reportName goes into the usage report, not into key matching.
struct HotkeyRow {
    Hotkey::Type id;
    const char* reportName;
    unsigned refusedWhen;
    bool needsCamera;
    Action action;
};

// A template yields one plain function per index, which fits the Action pointer without captured
// state. Indexes start at 0, so "Preset Position 1" uses 0.
template <int kIndex>
void UsePreset(CameraController*, CameraZenta* camera) {
    camera->usePTZ(kIndex);
}

template <int kIndex>
void SelectDevice(CameraController* controller, CameraZenta*) {
    controller->setCurCameraIndex(kIndex);
}

// The sign gives the direction: left is +0.5 and right -0.5 in the first argument, up +0.5 and
// down -0.5 in the second.
constexpr double kGimbalSpeed = 0.5;  // the camera's slower speed band
constexpr double kZoomStep = 0.03;

// Row i is hotkey id i; the settings keys and default keys are the settings store's.
const HotkeyRow kRows[] = {
    {Hotkey::AutoTracking, "Tracking", kInWhiteboard | kInOverhead, true,
     [](CameraController*, CameraZenta* c) { c->autoTrackClicked(CameraZenta::Hotkey); }},
    {Hotkey::Whiteboard, "Whiteboard", kInOverhead, true,
     [](CameraController*, CameraZenta* c) { c->whiteBoardClicked(CameraZenta::Hotkey); }},
    {Hotkey::Overhead, "Overhead", kInWhiteboard, true,
     [](CameraController*, CameraZenta* c) { c->overheadShotClicked(CameraZenta::Hotkey); }},
    {Hotkey::Deskview, "Deskview", kInWhiteboard | kInOverhead | kVerticalPreview, true,
     [](CameraController*, CameraZenta* c) { c->deskViewClicked(CameraZenta::Hotkey); }},
    {Hotkey::GimbalUp, "Gimbal Up", kInWhiteboard | kInOverhead, true,
     [](CameraController*, CameraZenta* c) { c->movePanTilt(0, kGimbalSpeed); }},
    {Hotkey::GimbalDown, "Gimbal Down", kInWhiteboard | kInOverhead, true,
     [](CameraController*, CameraZenta* c) { c->movePanTilt(0, -kGimbalSpeed); }},
    {Hotkey::GimbalLeft, "Gimbal Left", kInWhiteboard | kInOverhead, true,
     [](CameraController*, CameraZenta* c) { c->movePanTilt(kGimbalSpeed, 0); }},
    {Hotkey::GimbalRight, "Gimbal Right", kInWhiteboard | kInOverhead, true,
     [](CameraController*, CameraZenta* c) { c->movePanTilt(-kGimbalSpeed, 0); }},
    {Hotkey::GimbalReset, "Gimbal Reset", kInWhiteboard, true,
     [](CameraController*, CameraZenta* c) { c->resetPTZ(); }},
    {Hotkey::ZoomIn, "Zoom In", kNever, true, [](CameraController*, CameraZenta* c) { c->addZoom(kZoomStep); }},
    {Hotkey::ZoomOut, "Zoom Out", kNever, true, [](CameraController*, CameraZenta* c) { c->reduceZoom(kZoomStep); }},
    {Hotkey::PresetPos1, "Preset Position 1", kNever, true, &UsePreset<0>},
    {Hotkey::PresetPos2, "Preset Position 2", kNever, true, &UsePreset<1>},
    {Hotkey::PresetPos3, "Preset Position 3", kNever, true, &UsePreset<2>},
    {Hotkey::PresetPos4, "Preset Position 4", kNever, true, &UsePreset<3>},
    {Hotkey::PresetPos5, "Preset Position 5", kNever, true, &UsePreset<4>},
    {Hotkey::PresetPos6, "Preset Position 6", kNever, true, &UsePreset<5>},
    {Hotkey::Device1, "Device 1", kNever, false, &SelectDevice<0>},
    {Hotkey::Device2, "Device 2", kNever, false, &SelectDevice<1>},
    {Hotkey::Device3, "Device 3", kNever, false, &SelectDevice<2>},
    {Hotkey::UiModeSwitch, "Switch UI Mode", kNever, false,
     [](CameraController* controller, CameraZenta*) { controller->SwitchUIMode(); }},
};
// This checks the number of rows only; their order has to be kept by hand when a hotkey is added.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == Hotkey::kCount, "one row per hotkey");

// A mode blocks the hotkey only if its bit is set in the row. Gimbal Reset carries just the
// whiteboard bit, so it still works in overhead mode.
bool Refused(const HotkeyRow& row, CameraZenta* camera) {
    if (!camera) return false;
    return ((row.refusedWhen & kInWhiteboard) && camera->whiteBoardMode()) ||
           ((row.refusedWhen & kInOverhead) && camera->overheadShotMode()) ||
           ((row.refusedWhen & kVerticalPreview) && CameraPreviewer::Instance()->isVerticalResolution());
}

// Relies on the four move ids being consecutive from GimbalUp to GimbalRight, with GimbalReset
// after them.
bool IsGimbalMove(int id) { return id >= Hotkey::GimbalUp && id <= Hotkey::GimbalRight; }

// The key token: the text after its last blank.
QString Token(const QString& key) { return key.mid(key.lastIndexOf(QLatin1Char(' ')) + 1); }

// The set shared by every manager; released at process exit.
std::vector<Hotkey*>& SharedList() {
    static std::vector<Hotkey*> list;
    return list;
}

}  // namespace

HotkeyManager::HotkeyManager(QObject* parent) : QObject(parent) {
    // The same type is registered under two spellings, so a lookup by either name finds it.
    qRegisterMetaType<std::vector<Hotkey*>>("std::vector<Hotkey *>");
    qRegisterMetaType<std::vector<Hotkey*>>("std::vector<Webcam::Hotkey*>");
    InitHotkeys();

    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("hotkey monitor"));
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread.
    monitor_ = new KMMonitor(SharedList());
    monitor_->moveToThread(thread_);
    // startMonitor stays in its wait loop, so the thread's event loop does not run meanwhile. That
    // is why this class calls the monitor's methods directly instead of queueing them.
    connect(thread_, &QThread::started, monitor_, &KMMonitor::startMonitor);
    connect(thread_, &QThread::finished, monitor_, &QObject::deleteLater);
    connect(monitor_, &KMMonitor::hotkeyTriggered, this, &HotkeyManager::onHotkeyTriggered);
    connect(monitor_, &KMMonitor::hotkeyPressAndHovered, this, &HotkeyManager::onHotkeyPressAndHovered);
    connect(monitor_, &KMMonitor::hotkeyReleased, this, &HotkeyManager::onHotkeyReleased);
    connect(AppSettings::Instance(), &AppSettings::applicationStateChanged, this,
            &HotkeyManager::onApplicationStateChanged);
    thread_->start(QThread::InheritPriority);
}

HotkeyManager::~HotkeyManager() {
    // The stop request must come first: quit only ends the event loop, which the thread reaches
    // once startMonitor has returned.
    monitor_->StopMonitor(SharedList());
    thread_->quit();
    thread_->wait();  // the monitor is deleted as its thread finishes
    monitor_ = nullptr;
    delete thread_;
    // The hotkeys go with this object; a list left naming them would dangle.
    std::vector<Hotkey*>& list = SharedList();
    // The list is cleared only if its hotkeys belong to this manager; another manager may have
    // refilled it since.
    if (!list.empty() && list.front()->parent() == this) list.clear();
}

void HotkeyManager::InitHotkeys() {
    std::vector<Hotkey*>& list = SharedList();
    // Drops the pointers without deleting the hotkeys, which belong to the manager that is their
    // parent.
    list.clear();
    for (int id = 0; id < Hotkey::kCount; ++id)
        list.push_back(new Hotkey(static_cast<Hotkey::Type>(id), AppSettings::Instance()->GetHotKey(id), this));
}

std::vector<Hotkey*> HotkeyManager::hotkeyGroup() const { return SharedList(); }

int HotkeyManager::hotkeySize() const { return static_cast<int>(SharedList().size()); }

bool HotkeyManager::hotkeyValid(int index, QString key) const {
    if (key.isEmpty()) return true;
    for (const Hotkey* hotkey : SharedList()) {
        // The hotkey's own entry is skipped, so saving its present key again is no conflict.
        if (hotkey->id() != index && hotkey->key() == key) return false;
    }
    return true;
}

void HotkeyManager::updateHotKey(int index, QString key) {
    if (index < 0 || index >= hotkeySize()) {
        LOG(WARNING) << "assert failed!";
        return;
    }
    SharedList()[index]->SetKey(key);
    AppSettings::Instance()->SetHotKey(index, key);
    // An empty key makes the monitor drop the old registration and add none.
    if (monitor_) monitor_->UpdateKey(index, key.toUtf8().toStdString());
}

void HotkeyManager::onApplicationStateChanged() {
    // With global hotkeys off, the registrations depend on whether the application is active, so
    // the monitor must look again at each change.
    if (!AppSettings::Instance()->enableGlobalHotkey() && monitor_) monitor_->changeMonitorWorkingState(SharedList());
}

bool HotkeyManager::HotkeysWanted() {
    AppSettings* settings = AppSettings::Instance();
    return settings->enableGlobalHotkey() || settings->GetApplicationActive();
}

void HotkeyManager::onHotkeyTriggered(int index) {
    // The signal arrives queued, so the setting or the active state may have changed since the
    // monitor checked them.
    if (!HotkeysWanted()) return;
    CameraController* controller = CameraController::Instance();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (index < 0 || index >= hotkeySize()) {
        LOG(WARNING) << "assert failed!";
        return;
    }
    const HotkeyRow& row = kRows[index];
    CameraZenta* camera = controller->camera();
    if (row.needsCamera && !camera) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (row.needsCamera && Refused(row, camera)) {
        LOG(WARNING) << "assert failed!";
        return;
    }
    row.action(controller, camera);
    // Remembered so that a later release can stop the movement, even if its text no longer matches
    // the whole hotkey.
    if (IsGimbalMove(index)) movingGimbal_ = index;
    Services().reports->ReportHotkeyEvent(SharedList()[index]->key().toUtf8().toStdString(), row.reportName);
}

Hotkey* HotkeyManager::FindByKey(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (Hotkey* hotkey : SharedList()) {
        if (hotkey->key() == key) return hotkey;
    }
    return nullptr;
}

// A held combination fires as a hotkey only once, so further zoom steps come from the press texts.
// Other hotkeys are ignored here.
void HotkeyManager::onHotkeyPressAndHovered(QString key) {
    if (!HotkeysWanted()) return;
    CameraController* controller = CameraController::Instance();
    CameraZenta* camera = controller ? controller->camera() : nullptr;
    if (!camera) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    const Hotkey* hotkey = FindByKey(key);
    if (!hotkey) return;
    if (hotkey->id() == Hotkey::ZoomIn)
        camera->addZoom(kZoomStep);
    else if (hotkey->id() == Hotkey::ZoomOut)
        camera->reduceZoom(kZoomStep);
}

// With "Ctrl + Shift + Up" moving, letting go of Shift reports "Ctrl + ", whose token is empty,
// and letting go of Up gives the token "Up"; both end the move. Releasing an unrelated letter does
// not.
bool HotkeyManager::ReleaseStopsGimbal(const QString& released) const {
    if (movingGimbal_ < 0) return false;
    const QString token = Token(released);
    return token.isEmpty() || token == Token(SharedList()[movingGimbal_]->key());
}

void HotkeyManager::onHotkeyReleased(QString key) {
    if (!HotkeysWanted()) return;
    CameraController* controller = CameraController::Instance();
    CameraZenta* camera = controller ? controller->camera() : nullptr;
    if (!camera) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    const Hotkey* hotkey = FindByKey(key);
    // Either a full match with a gimbal hotkey or the looser token test is enough, as the
    // modifiers may go up before the main key.
    if ((hotkey && IsGimbalMove(hotkey->id())) || ReleaseStopsGimbal(key)) {
        camera->movePanTilt(0, 0);
        movingGimbal_ = -1;
    }
}

}  // namespace Webcam

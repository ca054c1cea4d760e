/*
 * Keeps the program's preferences in a map in memory that is loaded once from a settings file and
 * written back whole on every change. Getters supply a default without storing it, so a missing
 * key means the user has not chosen yet. Reads and writes of the map go through one mutex, and a
 * failed save is reported later through the event loop as a single toast. The class also swaps the
 * translators when the language changes, and manages the download folder, where a firmware image
 * counts as present only once a marker file named after its version exists.
 */
#include "app_settings.h"

#include "hotkey_type.h"
#include "settings_file.h"

#include "utilities/helper/helper.h"
#include "utilities/helper/retranslation.h"
#include "utilities/helper/toast_notifier.h"
#include "utilities/log/logger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The catalogues are linked from a static library: naming its resources here keeps them in.
static void RegisterTranslationResources() { Q_INIT_RESOURCE(orlo_translations); }

namespace Webcam {

namespace {

// Never translated in practice: no translator is installed at static initialisation.
const QString kProductName = QCoreApplication::translate("Webcam::AppSettings", "Zentavix Orlo Controller");

const QString kSettingsFile = QStringLiteral("startup.ini");
const QString kClientVersion = QStringLiteral("v" ORLO_VERSION);
// Default for both ignore times. It has the same layout as kIgnoreTimeFormat, so a reader can
// parse a stored time and the default in the same way.
const QString kNeverIgnored = QStringLiteral("19700101-000000");
const QString kIgnoreTimeFormat = QStringLiteral("yyyyMMdd-hhmmss");
const QString kDefaultLanguage = QStringLiteral("English");
const QString kFirmwareFileName = QStringLiteral("ZentavixWebCamFW.bin");

// These texts are the keys in users' existing settings files. Changing one makes the stored value
// unreachable and the setting falls back to its default.
const QString kKeyLanguage = QStringLiteral("preference/language");
const QString kKeyCapturePath = QStringLiteral("preference/capture_path");
const QString kKeyRecordingPath = QStringLiteral("preference/recording_path");
const QString kKeyAudioDevice = QStringLiteral("selected_audio_device");
const QString kKeyAppIgnoreTime = QStringLiteral("update/app_ignore_time");
const QString kKeyFirmwareIgnoreTime = QStringLiteral("update/firmware_ignore_time");
const QString kKeyCurClientVersion = QStringLiteral("update/cur_client_version");
const QString kKeyReportData = QStringLiteral("enable_data_report");
const QString kKeyGlobalHotkey = QStringLiteral("enable_global_hotkey");
const QString kKeyHotkeyDot = QStringLiteral("enable_hotkey_dot");
const QString kKeyBeginnerGuide = QStringLiteral("enable_beginner_guide");
const QString kKeyDeskViewGuide = QStringLiteral("enable_deskview_guide");
const QString kKeyOverheadGuide = QStringLiteral("enable_overhead_guide");
const QString kKeyWhiteboardGuide = QStringLiteral("enable_whiteboard_guide");
const QString kKeyDragGuide = QStringLiteral("enable_drag_guide");
const QString kKeyDevelop = QStringLiteral("enable_develop");
const QString kKeyTrayNotification = QStringLiteral("system_tray/enable_notification");
const QString kKeyIgnoreDeskViewError = QStringLiteral("notify/ignoreDeskViewError");
const QString kKeyIgnoreWhiteboardError = QStringLiteral("notify/ignoreWhiteboardError");
const QString kKeyPrintParams = QStringLiteral("develop/print_params");
const QString kKeyUseTestServer = QStringLiteral("develop/use_test_server");

// One hotkey's settings key and default key sequence. Lookups use the row's position and do not
// compare id, so a new row must stand at the place its enum value demands.
struct HotkeySetting {
    HotkeyTypes::Type id;
    const char* key;
    const char* sequence;
};

// Row i is hotkey id i.
constexpr HotkeySetting kHotkeys[] = {
    {HotkeyTypes::AutoTracking, "HotKey/Tracking", "Alt + T"},
    {HotkeyTypes::Whiteboard, "HotKey/Whiteboard", "Alt + W"},
    {HotkeyTypes::Overhead, "HotKey/Overhead", "Alt + O"},
    {HotkeyTypes::Deskview, "HotKey/DeskView", "Alt + D"},
    {HotkeyTypes::GimbalUp, "HotKey/GimbalUp", "Alt + Up"},
    {HotkeyTypes::GimbalDown, "HotKey/GimbalDown", "Alt + Down"},
    {HotkeyTypes::GimbalLeft, "HotKey/GimbalLeft", "Alt + Left"},
    {HotkeyTypes::GimbalRight, "HotKey/GimbalRight", "Alt + Right"},
    {HotkeyTypes::GimbalReset, "HotKey/GimbalReset", "Alt + R"},
    {HotkeyTypes::ZoomIn, "HotKey/ZoomIn", "Alt + +"},
    {HotkeyTypes::ZoomOut, "HotKey/ZoomOut", "Alt + -"},
    {HotkeyTypes::PresetPos1, "HotKey/PresetPosition1", "Alt + 1"},
    {HotkeyTypes::PresetPos2, "HotKey/PresetPosition2", "Alt + 2"},
    {HotkeyTypes::PresetPos3, "HotKey/PresetPosition3", "Alt + 3"},
    {HotkeyTypes::PresetPos4, "HotKey/PresetPosition4", "Alt + 4"},
    {HotkeyTypes::PresetPos5, "HotKey/PresetPosition5", "Alt + 5"},
    {HotkeyTypes::PresetPos6, "HotKey/PresetPosition6", "Alt + 6"},
    {HotkeyTypes::Device1, "HotKey/Device1", "Ctrl + Alt + 1"},
    {HotkeyTypes::Device2, "HotKey/Device2", "Ctrl + Alt + 2"},
    {HotkeyTypes::Device3, "HotKey/Device3", "Ctrl + Alt + 3"},
    {HotkeyTypes::UiModeSwitch, "HotKey/UiModeSwitch", "Alt + M"},
};

// This checks the number of rows, not their order; together with ValidHotkeyId it keeps an index
// inside the table.
static_assert(sizeof(kHotkeys) / sizeof(kHotkeys[0]) == HotkeyTypes::kCount, "one settings row per hotkey");

bool ValidHotkeyId(int id) { return id >= 0 && id < HotkeyTypes::kCount; }

// Returns a translator even when loading fails. An empty one translates nothing, so after
// installation the program shows its source texts instead of those of the previous language. The
// owner deletes it unless ReplaceTranslator does so first.
QTranslator* LoadTranslator(const QString& file, const char* failure, QObject* owner) {
    auto* translator = new QTranslator(owner);
    if (!translator->load(file)) LOG(VERBOSE) << failure << file;
    return translator;
}

// Takes the old translator out of the application before deleting it, then installs the next one.
// The QPointer turns null if the owner has already deleted the old translator, so it is not
// deleted twice.
void ReplaceTranslator(QPointer<QTranslator>& current, QTranslator* next) {
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current.data();
    }
    current = next;
    QCoreApplication::installTranslator(next);
}

// The settings folder is created with the store; a failure leaves the store in memory only.
QString SettingsFilePath(const QString& folder) {
    if (!QDir().mkpath(folder)) LOG(ERROR) << "failed to create settings folder: " << folder;
    return folder + QLatin1Char('/') + kSettingsFile;
}

// "v1.10.0" is newer than "v1.9.0": the parts are compared as numbers, missing ones as 0.
bool IsOlderClientVersion(const QString& stored, const QString& current) {
    // Drops one leading "v" or "V" and splits at the dots: "v1.10.0" becomes "1", "10", "0".
    // Against "1", "9", "0" the second part decides, 10 over 9, where a text comparison would put
    // "1.10.0" first.
    auto parts = [](QString v) {
        if (v.startsWith(QLatin1Char('v'), Qt::CaseInsensitive)) v.remove(0, 1);
        return v.split(QLatin1Char('.'));
    };
    return Helper::CompareVersionParts(parts(stored), parts(current), true) < 0;
}

// The marker file is named by the version, so only a plain version text may become a name.
bool IsPlainFirmwareVersion(const QString& version) {
    static const QRegularExpression kStrict(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+_build[0-9]+")));
    return kStrict.match(version).hasMatch();
}

// The marker comes last, so its presence means a complete image; its content names the
// product the image was offered for.
bool WriteFirmwareMarker(const QString& path, const QString& product) {
    QFile marker(path);
    // NewOnly makes the open fail if a file of this name already exists, so both callers have to
    // clear old markers first.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        LOG(VERBOSE) << "failed to open file : " << marker.fileName().toLocal8Bit();
        return false;
    }
    const QByteArray text = product.toUtf8();
    // A partly written marker is removed again, because its mere presence would declare the image
    // complete.
    if (marker.write(text) != text.size()) {
        LOG(VERBOSE) << "failed to write file : " << marker.fileName().toLocal8Bit();
        marker.close();
        marker.remove();
        return false;
    }
    marker.close();
    return true;
}

// Empty for a marker of an older build or one that cannot be read: such an image matches
// no camera.
QString ReadFirmwareMarker(const QString& path) {
    // Limits the read to 64 bytes, whatever the size of the file. A product name longer than that
    // in UTF-8 would come back cut and no longer equal the original.
    constexpr qint64 kLongestProduct = 64;
    QFile marker(path);
    if (!marker.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(marker.read(kLongestProduct)).trimmed();
}

}  // namespace

// Created on the first call, which therefore also reads the settings file; C++ guarantees that
// concurrent first calls build just one object.
AppSettings* AppSettings::Instance() {
    static AppSettings settings(Helper::GetAppLocalDataDir());
    return &settings;
}

AppSettings::AppSettings(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), file_(SettingsFilePath(folder)), clientVersion_(kClientVersion) {
    if (const int removed = SettingsFile::RemoveStaleCopies(file_))
        LOG(INFO) << "removed " << removed << " temporary settings files left by an earlier save";
    // Load reports damage by returning false but may still have filled values_ with the entries it
    // could read; the others get their defaults in the getters.
    if (!SettingsFile::Load(file_, &values_)) {
        // The next write would drop what could not be read, so keep the file as it was.
        const QString copy = file_ + QStringLiteral(".corrupt");
        // QFile::copy does not overwrite an existing file, so the copy from an earlier damage has
        // to go first.
        QFile::remove(copy);
        const bool kept = QFile::copy(file_, copy);
        LOG(ERROR) << "settings file is damaged: " << file_ << "; unreadable entries use defaults"
                   << (kept ? "; original kept as " + copy : QStringLiteral("; no copy could be kept"));
    }
    // Stores the switch explicitly so that it appears in the file for editing. This may be the
    // first save of the run, so it has to come after the damaged file was copied.
    if (!Contains(kKeyDevelop)) SetValue(kKeyDevelop, false);
}

AppSettings::~AppSettings() = default;

// The fallback is returned but not stored. Changing a default in a getter therefore reaches every
// user who has no stored value for that key.
QVariant AppSettings::Value(const QString& key, const QVariant& fallback) const {
    QMutexLocker lock(&mutex_);
    return values_.value(key, fallback);
}

void AppSettings::SetValue(const QString& key, const QVariant& value) {
    QMutexLocker lock(&mutex_);
    StoreLocked(key, value);
}

// Expects the caller to hold mutex_. The whole map is saved on each call, even for an unchanged
// value, and the lock is held during the file access so that two saves cannot overlap.
void AppSettings::StoreLocked(const QString& key, const QVariant& value) {
    values_.insert(key, value);
    // A failed write keeps the previous file whole; the value lives on in memory and
    // goes out with the next write that succeeds.
    if (SettingsFile::Save(file_, values_)) return;
    LOG(ERROR) << "failed to save settings file: " << file_ << "; the previous file is kept";
    // Queued: the caller holds the lock and may run before any window exists.
    QMetaObject::invokeMethod(
        this,
        [this] {
            saveFailureDue_ = true;
            ShowSaveFailureIfDue();
        },
        Qt::QueuedConnection);
}

// The user is told once per run, when the program's window is active and can show it.
void AppSettings::ShowSaveFailureIfDue() {
    // Called after a failed save and after each activity report, because either may come last.
    // activeReported_ demands one real report of an active window, so the initial value of
    // applicationActive_ is not enough. saveFailureDue_ stays set; saveFailureShown_ is what
    // prevents a second toast.
    if (!saveFailureDue_ || saveFailureShown_ || !activeReported_ || !applicationActive_) return;
    saveFailureShown_ = true;
    ToastNotifier* notifier = ToastNotifier::Instance();
    notifier->setToastDesc(tr("Settings could not be saved"));
    emit notifier->toastDescChanged();
}

bool AppSettings::Contains(const QString& key) const {
    QMutexLocker lock(&mutex_);
    return values_.contains(key);
}

// A stored folder counts only while it exists. If it lies on a drive that is unplugged, the
// standard location is returned, but the setting is kept and applies again once the drive is back.
QString AppSettings::EffectiveFolder(const QString& key, QStandardPaths::StandardLocation fallback) const {
    const QString stored = Value(key, QString()).toString();
    if (!stored.isEmpty() && QDir(stored).exists()) return stored;
    return QStandardPaths::writableLocation(fallback);
}

QString AppSettings::capturePath() const { return EffectiveFolder(kKeyCapturePath, QStandardPaths::PicturesLocation); }

void AppSettings::setCapturePath(const QString& path) {
    // Compared with the folder in effect, not with the stored text: choosing the standard folder
    // while nothing is stored writes nothing and emits no signal.
    if (path == capturePath()) return;
    SetValue(kKeyCapturePath, path);
    emit capturePathChanged();
}

QString AppSettings::recordingPath() const {
    return EffectiveFolder(kKeyRecordingPath, QStandardPaths::MoviesLocation);
}

void AppSettings::setRecordingPath(const QString& path) {
    if (path == recordingPath()) return;
    SetValue(kKeyRecordingPath, path);
    emit recordingPathChanged();
}

QString AppSettings::curLanguage() const {
    const QString language = Value(kKeyLanguage, QString()).toString();
    return language.isEmpty() ? kDefaultLanguage : language;
}

// The order matters: the translators must be in place before the QML engine evaluates its texts
// again, and listeners hear of the change only when new texts are available. Before SetEngine has
// been called there is no engine to refresh and that step is skipped.
void AppSettings::setCurLanguage(const QString& language) {
    if (language == curLanguage()) return;
    SetValue(kKeyLanguage, language);
    InstallTranslators(language, this);
    if (qmlEngine_) qmlEngine_->retranslate();
    emit curLanguageChanged();
    Retranslation::AfterSwitch();
}

void AppSettings::InstallTranslators(const QString& language, QObject* owner) {
    // A static initialiser runs once, so the resources are registered on the first call only and
    // before any catalogue is loaded from them.
    static const bool registered = (RegisterTranslationResources(), true);
    Q_UNUSED(registered);
    QTranslator* program = LoadTranslator(Helper::GetLanguageFile(language), "load language failed! ", owner);
    QTranslator* qt = LoadTranslator(Helper::GetQtLanguageFile(language), "load qt language failed! ", owner);
    ReplaceTranslator(programTranslator_, program);
    // Qt's texts are replaced too: Qt asks the newest translator first, so one left
    // stacked below would keep answering for languages the user has since left.
    ReplaceTranslator(qtTranslator_, qt);
}

// Tells a stored choice from the default; curLanguage() cannot, since it answers "English" in both
// cases.
bool AppSettings::HasLanguage() const { return Contains(kKeyLanguage); }

bool AppSettings::enableGlobalHotkey() const { return Value(kKeyGlobalHotkey, false).toBool(); }

// The old value is read before the store, or the comparison would find no change. The value is
// written even if it equals the current one, so an explicit "off" ends up in the file although
// "off" is also the default.
void AppSettings::setEnableGlobalHotkey(bool enable) {
    const bool changed = enable != enableGlobalHotkey();
    SetValue(kKeyGlobalHotkey, enable);
    if (changed) emit enableGlobalHotkeyChanged();
}

// True on the first call ever and then false, because asking stores false; callers should ask once
// and keep the answer. Check and store share one lock, so two threads cannot both get the first
// answer.
bool AppSettings::hotkeyDotVisible() {
    QMutexLocker lock(&mutex_);
    if (values_.contains(kKeyHotkeyDot)) return values_.value(kKeyHotkeyDot).toBool();
    StoreLocked(kKeyHotkeyDot, false);
    return true;
}

bool AppSettings::enableReportData() const { return Value(kKeyReportData, true).toBool(); }

void AppSettings::setEnableReportData(bool enable) {
    if (enable == enableReportData()) return;
    SetValue(kKeyReportData, enable);
    emit enableReportDataChanged();
}

QString AppSettings::appName() const { return kProductName; }

bool AppSettings::enableWhiteboardGuide() const { return Value(kKeyWhiteboardGuide, true).toBool(); }
void AppSettings::setWhiteboardGuideEnabled(bool enable) { SetValue(kKeyWhiteboardGuide, enable); }
bool AppSettings::enableOverheadGuide() const { return Value(kKeyOverheadGuide, true).toBool(); }
void AppSettings::setOverheadGuideEnabled(bool enable) { SetValue(kKeyOverheadGuide, enable); }
bool AppSettings::enableDeskViewGuide() const { return Value(kKeyDeskViewGuide, true).toBool(); }
void AppSettings::setDeskViewGuideEnabled(bool enable) { SetValue(kKeyDeskViewGuide, enable); }

// Both ignore times are local time, so a reader has to compare them with local time as well.
void AppSettings::setAppIgnoreUpdateTime() {
    SetValue(kKeyAppIgnoreTime, QDateTime::currentDateTime().toString(kIgnoreTimeFormat));
}

void AppSettings::setFirmwareIgnoreUpdateTime() {
    SetValue(kKeyFirmwareIgnoreTime, QDateTime::currentDateTime().toString(kIgnoreTimeFormat));
}

void AppSettings::setIgnoreWhiteboardError() { SetValue(kKeyIgnoreWhiteboardError, true); }
void AppSettings::setIgnoreDeskViewError() { SetValue(kKeyIgnoreDeskViewError, true); }

bool AppSettings::shouldAskUserAboutCollectingData() {
    bool ask = true;
    if (Contains(kKeyCurClientVersion)) {
        const QString stored = Value(kKeyCurClientVersion, QString()).toString();
        ask = IsOlderClientVersion(stored, clientVersion_) && !enableReportData();
    }
    SetValue(kKeyCurClientVersion, clientVersion_);
    return ask;
}

bool AppSettings::enableDragGuide() const { return Value(kKeyDragGuide, true).toBool(); }
void AppSettings::setDragGuideDisabled() { SetValue(kKeyDragGuide, false); }

QString AppSettings::selectedAudioDevice() const { return Value(kKeyAudioDevice, QString()).toString(); }

// An unchanged name is not stored again, which saves rewriting the whole settings file; no signal
// is emitted in either case.
void AppSettings::setSelectedAudioDevice(const QString& name) {
    if (name != selectedAudioDevice()) SetValue(kKeyAudioDevice, name);
}

QString AppSettings::GetAppIgnoreTime() const { return Value(kKeyAppIgnoreTime, kNeverIgnored).toString(); }
QString AppSettings::GetFirmwareIgnoreTime() const { return Value(kKeyFirmwareIgnoreTime, kNeverIgnored).toString(); }
bool AppSettings::GetBeginnerGuideEnabled() const { return Value(kKeyBeginnerGuide, true).toBool(); }
void AppSettings::DisableBeginnerGuide() { SetValue(kKeyBeginnerGuide, false); }
bool AppSettings::GetTrayNotificationEnabled() const { return Value(kKeyTrayNotification, true).toBool(); }
void AppSettings::SetTrayNotificationEnabled(bool enable) { SetValue(kKeyTrayNotification, enable); }
bool AppSettings::ignoreDeskViewError() const { return Value(kKeyIgnoreDeskViewError, false).toBool(); }
bool AppSettings::ignoreWhiteboardError() const { return Value(kKeyIgnoreWhiteboardError, false).toBool(); }
bool AppSettings::enableDevelop() const { return Value(kKeyDevelop, false).toBool(); }
bool AppSettings::printParams() const { return Value(kKeyPrintParams, false).toBool(); }
void AppSettings::setPrintParams(bool enable) { SetValue(kKeyPrintParams, enable); }
bool AppSettings::useTestServer() const { return Value(kKeyUseTestServer, false).toBool(); }
void AppSettings::setUseTestServer(bool enable) { SetValue(kKeyUseTestServer, enable); }

// An id outside the table gives a null string. Otherwise the stored sequence wins over the table's
// default: row 0 yields "Alt + T" until something is stored under "HotKey/Tracking". A stored
// empty text is returned as it is and not replaced by the default.
QString AppSettings::GetHotKey(int id) const {
    if (!ValidHotkeyId(id)) return QString();
    return Value(QLatin1String(kHotkeys[id].key), QLatin1String(kHotkeys[id].sequence)).toString();
}

// An invalid id is ignored silently. The sequence is stored unchecked: neither its syntax nor a
// clash with another hotkey is examined, so the caller has to do that.
void AppSettings::SetHotKey(int id, const QString& sequence) {
    if (ValidHotkeyId(id)) SetValue(QLatin1String(kHotkeys[id].key), sequence);
}

QString AppSettings::GetHotKeyTracking() const { return GetHotKey(HotkeyTypes::AutoTracking); }
QString AppSettings::GetHotKeyWhiteboard() const { return GetHotKey(HotkeyTypes::Whiteboard); }
QString AppSettings::GetHotKeyOverhead() const { return GetHotKey(HotkeyTypes::Overhead); }
QString AppSettings::GetHotKeyDeskView() const { return GetHotKey(HotkeyTypes::Deskview); }
QString AppSettings::GetHotKeyGimbalUp() const { return GetHotKey(HotkeyTypes::GimbalUp); }
QString AppSettings::GetHotKeyGimbalDown() const { return GetHotKey(HotkeyTypes::GimbalDown); }
QString AppSettings::GetHotKeyGimbalLeft() const { return GetHotKey(HotkeyTypes::GimbalLeft); }
QString AppSettings::GetHotKeyGimbalRight() const { return GetHotKey(HotkeyTypes::GimbalRight); }
QString AppSettings::GetHotKeyGimbalReset() const { return GetHotKey(HotkeyTypes::GimbalReset); }
QString AppSettings::GetHotKeyZoomIn() const { return GetHotKey(HotkeyTypes::ZoomIn); }
QString AppSettings::GetHotKeyZoomOut() const { return GetHotKey(HotkeyTypes::ZoomOut); }
QString AppSettings::GetHotKeyPresetPosition1() const { return GetHotKey(HotkeyTypes::PresetPos1); }
QString AppSettings::GetHotKeyPresetPosition2() const { return GetHotKey(HotkeyTypes::PresetPos2); }
QString AppSettings::GetHotKeyPresetPosition3() const { return GetHotKey(HotkeyTypes::PresetPos3); }
QString AppSettings::GetHotKeyPresetPosition4() const { return GetHotKey(HotkeyTypes::PresetPos4); }
QString AppSettings::GetHotKeyPresetPosition5() const { return GetHotKey(HotkeyTypes::PresetPos5); }
QString AppSettings::GetHotKeyPresetPosition6() const { return GetHotKey(HotkeyTypes::PresetPos6); }
QString AppSettings::GetHotKeyDevice1() const { return GetHotKey(HotkeyTypes::Device1); }
QString AppSettings::GetHotKeyDevice2() const { return GetHotKey(HotkeyTypes::Device2); }
QString AppSettings::GetHotKeyDevice3() const { return GetHotKey(HotkeyTypes::Device3); }
QString AppSettings::GetHotKeyUiModeSwitch() const { return GetHotKey(HotkeyTypes::UiModeSwitch); }

// exchange() returns the previous state in the same step, so the signal is emitted only on a real
// change. The toast check runs on every report, since a failed save may be waiting for the window
// to become active.
void AppSettings::SetApplicationActive(bool active) {
    if (active) activeReported_ = true;
    if (applicationActive_.exchange(active) != active) emit applicationStateChanged();
    ShowSaveFailureIfDue();
}

// From here on setCurLanguage can refresh the QML texts through this engine.
void AppSettings::SetEngine(QQmlApplicationEngine* engine) {
    if (engine != qmlEngine_) qmlEngine_ = engine;
}

// Only composes the path; neither the "event" folder nor the database is created here.
QString AppSettings::GetEventDbPath() const { return folder_ + QStringLiteral("/event/event.db"); }

// This folder belongs to the image and its marker alone. Storing or removing an image deletes
// other entries in it, so nothing else may be kept there.
QString AppSettings::GetFirmwareDownloadDir() const { return folder_ + QStringLiteral("/download"); }

QString AppSettings::GetFirmwareFilePath() const {
    return GetFirmwareDownloadDir() + QLatin1Char('/') + kFirmwareFileName;
}

// Stores an image held in memory. The old folder is wiped, then the image is written and the
// marker last, so an error in between returns before the new version is announced.
bool AppSettings::UpdateDownloadedFirmware(const QString& version, const QByteArray& data,
                                           const QString& product) const {
    // Checked before anything is removed, so a bad request keeps the image already there.
    if (!IsPlainFirmwareVersion(version)) {
        LOG(WARNING) << "refused firmware version : " << version.toLocal8Bit();
        return false;
    }
    const QString dir = GetFirmwareDownloadDir();
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir)) {
        LOG(VERBOSE) << "failed to create dir : " << dir.toLocal8Bit();
        return false;
    }
    QFile image(GetFirmwareFilePath());
    // Unbuffered sends the data straight to the file, so a full disk shows in the result of
    // write() rather than later on closing. NewOnly refuses to write over an image that the wipe
    // failed to remove.
    if (!image.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        LOG(VERBOSE) << "failed to open file : " << image.fileName().toLocal8Bit();
        return false;
    }
    // The incomplete image stays on disk, but without a marker it is not reported as downloaded,
    // and the next update clears it.
    if (image.write(data) != data.size()) {
        LOG(VERBOSE) << "failed to write file : " << image.fileName().toLocal8Bit();
        image.close();
        return false;
    }
    image.close();
    return WriteFirmwareMarker(dir + QLatin1Char('/') + version, product);
}

// Takes over an image that is already a file, by moving it. The old image is kept until the move
// replaces it, but its marker goes first, since it would otherwise name the old version beside the
// new image.
bool AppSettings::InstallDownloadedFirmware(const QString& version, const QString& image_file,
                                            const QString& product) const {
    if (!IsPlainFirmwareVersion(version)) {
        LOG(WARNING) << "refused firmware version : " << version.toLocal8Bit();
        return false;
    }
    const QString dir = GetFirmwareDownloadDir();
    if (!QDir().mkpath(dir)) {
        LOG(VERBOSE) << "failed to create dir : " << dir.toLocal8Bit();
        return false;
    }
    QDir store(dir);
    // Removes everything except the image under its fixed name, hidden entries included.
    // image_file must therefore not lie in this folder under another name, or it would be deleted
    // before the move.
    for (const QString& entry : store.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry == kFirmwareFileName) continue;
        const QString path = store.filePath(entry);
        // Folders and files need different calls. The first failure ends the install before the
        // image is replaced, so a marker that could not be removed still stands beside the image
        // it was written for.
        if (QFileInfo(path).isDir() ? !QDir(path).removeRecursively() : !QFile::remove(path)) {
            LOG(VERBOSE) << "failed to remove : " << path.toLocal8Bit();
            return false;
        }
    }
    // rename(2) replaces the old image in one step; both files live under the same folder tree.
    const QByteArray from = QFile::encodeName(image_file);
    const QByteArray to = QFile::encodeName(GetFirmwareFilePath());
    // On failure the old image may remain, but its marker is already gone, so it no longer counts
    // as downloaded.
    if (std::rename(from.constData(), to.constData()) != 0) {
        LOG(VERBOSE) << "failed to move " << image_file.toLocal8Bit() << " to " << to << ": " << std::strerror(errno);
        return false;
    }
    return WriteFirmwareMarker(dir + QLatin1Char('/') + version, product);
}

// Finds the version by the marker's file name and reads the product from its content. The image
// itself is not opened; the marker stands for it. Either pointer may be null, and both targets
// stay untouched when false is returned.
bool AppSettings::GetDownloadedFirmwareVersion(QString* version, QString* product) const {
    const QDir dir(GetFirmwareDownloadDir());
    if (!dir.exists()) return false;
    // Lenient on purpose: the dots match any character, as markers were always read.
    static const QRegularExpression kMarker(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d+.\\d+.\\d+.\\d+_build\\d+")));
    // The first match in name order wins. That is text order, with "1.10" before "1.9", so the
    // result is clear only while the folder holds a single marker, which is why the writers clear
    // old ones.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
        if (kMarker.match(entry).hasMatch()) {
            if (version) *version = entry;
            if (product) *product = ReadFirmwareMarker(dir.filePath(entry));
            return true;
        }
    }
    return false;
}

// Image and marker go together, so no marker is left to announce a missing image; a folder that
// does not exist is no error.
void AppSettings::RemoveDownloadedFirmware() const { QDir(GetFirmwareDownloadDir()).removeRecursively(); }

}  // namespace Webcam

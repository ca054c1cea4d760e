/*
 * Runs the loop that registers hotkeys with a keyboard backend and reports what the user presses.
 * Other threads never touch the registrations: they leave a stop request, a new list or a changed
 * key under a mutex and wake the loop, which applies it on the monitor thread. Key events update
 * the held modifiers and travel as texts through the bridge to this object's signals, while fired
 * hotkeys are reported by id. The parsing functions turn a text such as "Ctrl + 5" into modifier
 * flags and key codes, and the naming functions build the same form from key events.
 */
#include "modules/hotkey/km_monitor.h"

#include "modules/hotkey/hotkey.h"
#include "modules/hotkey/km_bridge.h"
#include "settings/app_settings.h"

#include <cctype>

namespace Webcam {

namespace {

// Virtual-key codes the key texts use.
enum VirtualKey {
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    // Digit and letter codes equal their ASCII characters, which the casts in
    // KeyNameFromVirtualKey and the letter case in ParseVirtualKeys depend on.
    kVkDigit0 = 48,
    kVkLetterA = 65,
    kVkNumpad0 = 96,
    kVkAdd = 107,
    kVkSubtract = 109,
    kVkLShift = 160,
    kVkRShift = 161,
    kVkLControl = 162,
    kVkRControl = 163,
    kVkLAlt = 164,
    kVkRAlt = 165,
    kVkPlus = 187,
    kVkMinus = 189,
};

struct NamedKey {
    const char* token;
    int vk;
};

constexpr NamedKey kArrows[] = {{"Left", kVkLeft}, {"Up", kVkUp}, {"Right", kVkRight}, {"Down", kVkDown}};

bool IsCtrl(int vk) { return vk == kVkLControl || vk == kVkRControl; }
bool IsShift(int vk) { return vk == kVkLShift || vk == kVkRShift; }
bool IsAlt(int vk) { return vk == kVkLAlt || vk == kVkRAlt; }

}  // namespace

KMMonitor::KMMonitor(std::vector<Hotkey*> list, std::unique_ptr<KeyboardBackend> backend)
    : backend_(std::move(backend)), list_(std::move(list)) {
    qRegisterMetaType<std::string>("std::string");
    // The hook emits on the monitor thread, where this object lives: the handlers run at
    // once there and the monitor's own signals reach the manager queued.
    connect(KMBridge::Instance(), &KMBridge::keyPressed, this,
            [this](const std::string& key) { emit hotkeyPressAndHovered(QString::fromLocal8Bit(key.c_str())); });
    connect(KMBridge::Instance(), &KMBridge::keyReleased, this,
            [this](const std::string& key) { emit hotkeyReleased(QString::fromLocal8Bit(key.c_str())); });
}

KMMonitor::~KMMonitor() = default;

// Blocks its thread until a stop is requested or the backend can deliver no more events.
void KMMonitor::startMonitor() {
    backend_->Open();
    std::vector<Hotkey*> list;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied under the lock so that the registrations below run without holding it.
        list = list_;
    }
    RegisterHotkeys(list);
    backend_->StartKeyStream();

    KeyboardBackend::Event event;
    while (backend_->WaitEvent(&event)) {
        if (event.kind == KeyboardBackend::Event::KeyDown || event.kind == KeyboardBackend::Event::KeyUp)
            KeyboardHookProc(event.kind == KeyboardBackend::Event::KeyDown, event.vk);

        std::vector<Hotkey*> stop_list;
        // Checked before the pending changes, so nothing is registered again once a stop has been
        // asked for.
        if (TakeStopRequest(&stop_list)) {
            backend_->StopKeyStream();
            UnregisterHotkeys(stop_list);
            break;
        }
        // Both steps run after any kind of event, not only a wake-up, and before a fired hotkey is
        // reported.
        ApplyWorkingState();
        ApplyPendingKeys();
        if (event.kind == KeyboardBackend::Event::HotkeyFired && HotkeysWanted()) emit hotkeyTriggered(event.id);
    }
    backend_->Close();
}

void KMMonitor::changeMonitorWorkingState(std::vector<Webcam::Hotkey*> list) {
    std::lock_guard<std::mutex> lock(mutex_);
    workingStateChanged_ = true;
    list_ = std::move(list);
    backend_->Wake();
}

void KMMonitor::UpdateKey(int id, std::string text) {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    // A second change to the same id before the loop wakes replaces the first, so only the latest
    // text gets registered.
    pendingKeys_[id] = std::move(text);
    backend_->Wake();
}

void KMMonitor::StopMonitor(std::vector<Hotkey*> list) {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
    // The list is kept for the monitor thread, which drops the registrations itself; the hotkeys
    // must stay alive until that thread has finished.
    stopList_ = std::move(list);
    backend_->Wake();
}

bool KMMonitor::TakeStopRequest(std::vector<Hotkey*>* list) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopRequested_) return false;
    *list = std::move(stopList_);
    return true;
}

bool KMMonitor::HotkeysWanted() {
    AppSettings* settings = AppSettings::Instance();
    return settings->enableGlobalHotkey() || settings->GetApplicationActive();
}

void KMMonitor::ApplyWorkingState() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!workingStateChanged_) return;
    // The active state is read now, not when the change was posted, so several quick changes
    // collapse into the latest one.
    if (AppSettings::Instance()->GetApplicationActive())
        RegisterHotkeys(list_);
    else
        UnregisterHotkeys(list_);
    workingStateChanged_ = false;
}

void KMMonitor::ApplyPendingKeys() {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    while (!pendingKeys_.empty()) {
        const auto first = pendingKeys_.begin();
        // Ungrab clears every combination under the id, which matters because one text may have
        // registered two key codes.
        backend_->Ungrab(first->first);
        if (!first->second.empty()) RegisterKey(first->first, first->second);
        // Erased last, since the id and text are read through this iterator until here.
        pendingKeys_.erase(first);
    }
}

void KMMonitor::RegisterHotkeys(const std::vector<Hotkey*>& list) {
    for (Hotkey* hotkey : list) {
        if (hotkey) RegisterKey(hotkey->id(), hotkey->key().toStdString());
    }
}

void KMMonitor::UnregisterHotkeys(const std::vector<Hotkey*>& list) {
    for (Hotkey* hotkey : list) {
        if (hotkey) backend_->Ungrab(hotkey->id());
    }
}

// Each virtual key of the text is a registration of its own under the same id, so a
// digit fires from the top row and the keypad alike. A failure leaves that key
// unregistered; the backend says why.
void KMMonitor::RegisterKey(int id, const std::string& text) {
    const unsigned modifiers = ParseModifiers(text);
    for (int vk : ParseVirtualKeys(text)) backend_->Grab(id, modifiers, vk);
}

// "Ctrl + Shift + 5" gives 0x4000 | 0x2 | 0x4 = 0x4006. A plain substring search is enough, as no
// key token contains a modifier's name.
unsigned KMMonitor::ParseModifiers(const std::string& text) {
    unsigned modifiers = KeyboardBackend::kModNoRepeat;
    if (text.find("Ctrl") != std::string::npos) modifiers |= KeyboardBackend::kModControl;
    if (text.find("Shift") != std::string::npos) modifiers |= KeyboardBackend::kModShift;
    if (text.find("Alt") != std::string::npos) modifiers |= KeyboardBackend::kModAlt;
    return modifiers;
}

// The token follows the last blank, so "Ctrl + +" yields "+". "Ctrl + 5" yields keypad code 96 + 5
// = 101 and top-row code 48 + 5 = 53. A lower-case letter or an unknown name yields an empty list,
// and nothing is registered.
std::vector<int> KMMonitor::ParseVirtualKeys(const std::string& text) {
    const std::size_t blank = text.rfind(' ');
    const std::string token = blank == std::string::npos ? text : text.substr(blank + 1);
    if (token.size() == 1) {
        const char c = token[0];
        if (c == '+') return {kVkPlus};
        if (c == '-') return {kVkMinus, kVkSubtract};
        if (c >= '0' && c <= '9') return {kVkNumpad0 + (c - '0'), kVkDigit0 + (c - '0')};
        if (c >= 'A' && c <= 'Z') return {c};
        return {};
    }
    for (const NamedKey& key : kArrows) {
        if (token == key.token) return {key.vk};
    }
    return {};
}

// Keypad and top-row codes share one name: 101 and 53 both give "5". A key without a name gives an
// empty string.
std::string KMMonitor::KeyNameFromVirtualKey(int vk) {
    for (const NamedKey& key : kArrows) {
        if (vk == key.vk) return key.token;
    }
    if (vk >= kVkDigit0 && vk <= kVkDigit0 + 9) return std::string(1, static_cast<char>(vk));
    if (vk >= kVkLetterA && vk <= 'Z') return std::string(1, static_cast<char>(vk));
    if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return std::string(1, static_cast<char>('0' + vk - kVkNumpad0));
    if (vk == kVkAdd || vk == kVkPlus) return "+";
    if (vk == kVkSubtract || vk == kVkMinus) return "-";
    return std::string();
}

// The order Ctrl, Shift, Alt and the " + " separators are fixed, because the manager compares the
// whole text with the stored key.
std::string KMMonitor::HeldPrefix() const {
    std::string prefix;
    if (ctrlHeld_) prefix += "Ctrl + ";
    if (shiftHeld_) prefix += "Shift + ";
    if (altHeld_) prefix += "Alt + ";
    return prefix;
}

// A press reports a known key under at least one held modifier; a release reports
// whatever is left, a bare prefix or nothing included, so the manager can tell that a
// modifier went up.
void KMMonitor::KeyboardHookProc(bool down, int vk) {
    // The flags change before the prefix is built, so a modifier being released is already missing
    // from its own report. Left and right keys share one flag.
    if (IsCtrl(vk)) ctrlHeld_ = down;
    if (IsShift(vk)) shiftHeld_ = down;
    if (IsAlt(vk)) altHeld_ = down;
    const std::string prefix = HeldPrefix();
    const std::string token = KeyNameFromVirtualKey(vk);
    if (down) {
        if (prefix.empty() || token.empty()) return;
        emit KMBridge::Instance()->keyPressed(prefix + token);
    } else {
        // After "Ctrl + Up", releasing Ctrl first sends an empty text and releasing Up then sends
        // "Up".
        emit KMBridge::Instance()->keyReleased(prefix + token);
    }
}

}  // namespace Webcam

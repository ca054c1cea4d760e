#pragma once

#include "modules/hotkey/keyboard_backend.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Webcam {

class Hotkey;

// Watches the keyboard on a thread of its own: keeps the hotkey set registered with the
// system, reports fired hotkeys by id and, for every key press and release it sees, the
// key text of the held combination. The key-text logic is here; the system is reached
// through a KeyboardBackend owned by the monitor's thread.
class KMMonitor : public QObject {
    Q_OBJECT

public:
    explicit KMMonitor(std::vector<Hotkey*> list,
                       std::unique_ptr<KeyboardBackend> backend = KeyboardBackend::Create());
    ~KMMonitor() override;

    // GUI thread: re-registers one hotkey with `text` on the monitor thread. A later
    // update of the same id before the loop wakes replaces this one.
    void UpdateKey(int id, std::string text);
    // GUI thread: ends the key stream, drops the registrations of `list` and makes
    // startMonitor return, all on the monitor thread.
    void StopMonitor(std::vector<Hotkey*> list);

    // Registration flags of a key text: no-repeat always, plus each modifier it names.
    static unsigned ParseModifiers(const std::string& text);
    // The virtual keys that register the text's key token.
    static std::vector<int> ParseVirtualKeys(const std::string& text);
    // The key token a virtual key produces; "" for keys that are no token.
    static std::string KeyNameFromVirtualKey(int vk);

public slots:
    // Runs the monitor thread's whole life: registrations, key stream and loop.
    void startMonitor();
    // GUI thread: replaces the list; the loop then registers it while the application is
    // active and drops it while it is not.
    void changeMonitorWorkingState(std::vector<Webcam::Hotkey*> list);

signals:
    void hotkeyTriggered(int code);
    void hotkeyPressAndHovered(QString key);
    void hotkeyReleased(QString key);

private:
    void KeyboardHookProc(bool down, int vk);
    std::string HeldPrefix() const;
    void RegisterHotkeys(const std::vector<Hotkey*>& list);
    void UnregisterHotkeys(const std::vector<Hotkey*>& list);
    void RegisterKey(int id, const std::string& text);
    void ApplyWorkingState();
    void ApplyPendingKeys();
    // True once StopMonitor was called; hands over the list to drop.
    bool TakeStopRequest(std::vector<Hotkey*>* list);
    static bool HotkeysWanted();

    std::unique_ptr<KeyboardBackend> backend_;

    std::mutex mutex_;  // list_, workingStateChanged_, stop request
    std::vector<Hotkey*> list_;
    bool workingStateChanged_ = false;
    bool stopRequested_ = false;
    std::vector<Hotkey*> stopList_;

    std::mutex pendingMutex_;
    std::map<int, std::string> pendingKeys_;

    // Held modifiers as the key stream reports them; monitor thread only.
    bool ctrlHeld_ = false;
    bool shiftHeld_ = false;
    bool altHeld_ = false;
};

}  // namespace Webcam

#pragma once

#include "modules/hotkey/hotkey.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <vector>

class QThread;

namespace Webcam {

class KMMonitor;

// Builds the process's hotkey set, keeps it registered through the keyboard monitor on a
// thread of its own and carries out each hotkey on the current camera or the window mode.
// Created by the hotkey settings page; one lives from the loading of the QML until exit.
class HotkeyManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<Hotkey*> hotkeyGroup READ hotkeyGroup CONSTANT)

public:
    explicit HotkeyManager(QObject* parent = nullptr);
    // Ends the key stream and drops the registrations on the monitor thread, then ends
    // and joins that thread before the hotkeys go.
    ~HotkeyManager() override;

    // The hotkey set in id order.
    std::vector<Hotkey*> hotkeyGroup() const;
    Q_INVOKABLE int hotkeySize() const;
    // False when another hotkey already has exactly `key`; an empty key, which matches
    // nothing, never conflicts.
    Q_INVOKABLE bool hotkeyValid(int index, QString key) const;
    // Stores the key and re-registers that one hotkey; the caller checks hotkeyValid.
    Q_INVOKABLE void updateHotKey(int index, QString key);

public slots:
    void onHotkeyTriggered(int index);
    void onHotkeyPressAndHovered(QString key);
    void onHotkeyReleased(QString key);

private:
    void InitHotkeys();
    void onApplicationStateChanged();
    // The first hotkey with exactly this key text, null for none or an empty text.
    Hotkey* FindByKey(const QString& key) const;
    static bool HotkeysWanted();
    // True when a released key text ends the moving gimbal hotkey: its own key or any
    // modifier went up.
    bool ReleaseStopsGimbal(const QString& released) const;

    QThread* thread_ = nullptr;
    KMMonitor* monitor_ = nullptr;
    // The gimbal hotkey whose movement runs, -1 for none.
    int movingGimbal_ = -1;
};

}  // namespace Webcam

Q_DECLARE_METATYPE(std::vector<Webcam::Hotkey*>)

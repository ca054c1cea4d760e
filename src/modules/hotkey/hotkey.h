#pragma once

#include <QObject>
#include <QString>

#include <mutex>

namespace Webcam {

// One global hotkey of the program; its type is the hotkey's id everywhere. The key text
// is read by the keyboard monitor's thread while the GUI thread may change it, so it is
// kept under a lock of its own.
class Hotkey : public QObject {
    Q_OBJECT
    Q_PROPERTY(Type id READ id CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)

public:
    enum Type {
        AutoTracking = 0,
        Whiteboard = 1,
        Overhead = 2,
        Deskview = 3,
        GimbalUp = 4,
        GimbalDown = 5,
        GimbalLeft = 6,
        GimbalRight = 7,
        GimbalReset = 8,
        ZoomIn = 9,
        ZoomOut = 10,
        PresetPos1 = 11,
        PresetPos2 = 12,
        PresetPos3 = 13,
        PresetPos4 = 14,
        PresetPos5 = 15,
        PresetPos6 = 16,
        Device1 = 17,
        Device2 = 18,
        Device3 = 19,
        UiModeSwitch = 20,
    };
    Q_ENUM(Type)

    static constexpr int kCount = UiModeSwitch + 1;

    Hotkey(Type id, const QString& key, QObject* parent = nullptr);

    Type id() const { return id_; }
    QString key() const;
    // Assigns the text only when it differs.
    void SetKey(const QString& key);

private:
    const Type id_;
    mutable std::mutex mutex_;
    QString key_;
};

}  // namespace Webcam

#pragma once

#include "settings/hotkey_type.h"

#include <QObject>
#include <QString>

#include <mutex>

namespace Webcam {

// One global hotkey of the program (its ids in settings/hotkey_type.h). The key text
// is read by the keyboard monitor's thread while the GUI thread may change it, so it is
// kept under a lock of its own.
class Hotkey : public QObject, public HotkeyTypes {
    Q_OBJECT
    Q_PROPERTY(Webcam::HotkeyTypes::Type id READ id CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)

public:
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

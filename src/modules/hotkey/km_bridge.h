#pragma once

#include <QMetaType>
#include <QObject>

#include <string>

namespace Webcam {

// Carries the key texts of the keyboard hook into Qt's signal world; one per process.
class KMBridge : public QObject {
    Q_OBJECT

public:
    static KMBridge* Instance();

signals:
    void keyPressed(std::string key);
    void keyReleased(std::string key);

private:
    KMBridge() = default;
};

}  // namespace Webcam

Q_DECLARE_METATYPE(std::string)

#pragma once

// What the QML tests need of the C++ side: a simulated camera made current, and what that
// camera received.

#include <QObject>
#include <QVariantList>

#include <memory>

namespace sim {
class SimCamera;
}

namespace Webcam {
class CameraZenta;
}

namespace orlo_test {

class QmlTestSupport : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~QmlTestSupport() override;

    // A new simulated camera, initialised, without a stored curve, made current.
    Q_INVOKABLE void plugCamera();
    // No current camera, no simulated camera.
    Q_INVOKABLE void unplugCamera();
    // The 256 values of the current simulated camera's exposure curve.
    Q_INVOKABLE QVariantList cameraCurve() const;
    // Complete curves the camera received since the last clearJournal().
    Q_INVOKABLE int curvesReceived() const;
    Q_INVOKABLE void clearJournal();
    // The curve the tone-curve model reports, as numbers.
    Q_INVOKABLE QVariantList reportedCurve() const;
    // Points {x, y} of the current camera's curve file; empty when there is none.
    Q_INVOKABLE QVariantList savedCurve() const;

private:
    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<Webcam::CameraZenta> camera_;
};

}  // namespace orlo_test

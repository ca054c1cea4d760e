#pragma once

// What the QML tests need of the C++ side: simulated cameras, the previewer's state, the
// usage reports that were posted and the settings file.

#include <QObject>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace sim {
class SimCamera;
}

namespace Webcam {
class CameraZenta;
}

class DeviceFilter;

namespace orlo_test {

class QmlTestSupport : public QObject {
    Q_OBJECT

public:
    explicit QmlTestSupport(QObject* parent = nullptr);
    ~QmlTestSupport() override;

    // A new simulated camera, initialised, without a stored curve, made current.
    Q_INVOKABLE void plugCamera();
    // No current camera, no simulated camera.
    Q_INVOKABLE void unplugCamera();

    // Hot-plug as the program sees it: simulated cameras join or leave the device list and
    // the controller hears of it through a device filter, refreshes its list and picks its
    // current camera. The tests wait for Webcam.Controller.cameraList to follow.
    Q_INVOKABLE void hotPlugCameras(int count);
    // Unplugs the index-th camera of those hot-plugged, in plugging order.
    Q_INVOKABLE void hotUnplugCamera(int index);
    // The 256 values of the current simulated camera's exposure curve.
    Q_INVOKABLE QVariantList cameraCurve() const;
    // Complete curves the camera received since the last clearJournal().
    Q_INVOKABLE int curvesReceived() const;
    Q_INVOKABLE void clearJournal();
    // The curve the tone-curve model reports, as numbers.
    Q_INVOKABLE QVariantList reportedCurve() const;
    // Points {x, y} of the current camera's curve file; empty when there is none.
    Q_INVOKABLE QVariantList savedCurve() const;

    // The previewer as its render thread and recorder would leave it.
    Q_INVOKABLE void setPreviewState(int state);
    Q_INVOKABLE void setRecording(bool recording);

    // Usage reports accepted since the last clearReports(), oldest first, each
    // {operation, arguments}.
    Q_INVOKABLE QVariantList reports() const;
    Q_INVOKABLE void clearReports();

    // A key of the settings file, read and written as the settings store does.
    Q_INVOKABLE QVariant setting(const QString& key) const;
    Q_INVOKABLE void setSetting(const QString& key, const QVariant& value);

    // Where a test leaves a file for people to look at: the folder the test entry names,
    // else the private test root.
    Q_INVOKABLE QString outputFile(const QString& name) const;
    // The number of different colours in a saved picture; 0 when it cannot be read.
    Q_INVOKABLE int colourCount(const QString& path) const;

private:
    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<Webcam::CameraZenta> camera_;
    std::unique_ptr<DeviceFilter> filter_;
    std::vector<std::shared_ptr<sim::SimCamera>> plugged_;
};

}  // namespace orlo_test

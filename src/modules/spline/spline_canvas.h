#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>

class QJSEngine;
class QQmlEngine;

namespace Webcam {

class ControlPoint;
class SplineManager;

// The tone-curve model as QML sees it (singleton "SplineManager" of module "Webcam"): forwards
// the canvas's calls and, while a point is dragged, sends the curve to the camera at most once
// per transfer interval.
class SplineCanvas : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kTransferInterval{30};

    // Singleton provider: one object per engine, owned by the engine.
    static QObject* QmlInstance(QQmlEngine* engine, QJSEngine* scriptEngine);

    explicit SplineCanvas(SplineManager* model, std::chrono::milliseconds transferInterval = kTransferInterval,
                          QObject* parent = nullptr);

    Q_INVOKABLE QList<ControlPoint*> getControlPoint();
    Q_INVOKABLE QList<ControlPoint*> getLinePoint();
    Q_INVOKABLE void controlPointMoved(int index, float x, float y);
    Q_INVOKABLE void updateCoordinateAxisSize(int w, int h);
    // The new point's index, -1 when it was refused.
    Q_INVOKABLE int addControlPoint(float x, float y);
    Q_INVOKABLE void delControlPoint(int index);
    Q_INVOKABLE void resetControlPoint();

    // One tick of the camera transfer: sends a curve that moved since the last tick, or
    // stops the timer when nothing moved.
    void OnTransferTick();
    bool transferRunning() const { return transferTimer_.isActive(); }

signals:
    void pointChanged();

private:
    SplineManager* model_;
    QTimer transferTimer_;
};

}  // namespace Webcam

/*
 * Passes canvas edits to the shared curve model and paces camera transfers during a drag. An
 * accepted move only marks the model's curve dirty; timer ticks then send it. Adding, deleting and
 * resetting bypass the timer, as the model sends those itself.
 */
#include "modules/spline/spline_canvas.h"

#include "modules/spline/spline.h"
#include "modules/spline/spline_manager.h"

namespace Webcam {

QObject* SplineCanvas::QmlInstance(QQmlEngine*, QJSEngine*) { return new SplineCanvas(SplineManager::Instance()); }

SplineCanvas::SplineCanvas(SplineManager* model, std::chrono::milliseconds transferInterval, QObject* parent)
    : QObject(parent), model_(model) {
    transferTimer_.setInterval(transferInterval);
    connect(&transferTimer_, &QTimer::timeout, this, &SplineCanvas::OnTransferTick);
    connect(model_, &SplineManager::pointChanged, this, &SplineCanvas::pointChanged);
}

QList<ControlPoint*> SplineCanvas::getControlPoint() { return model_->controlPoints(); }

QList<ControlPoint*> SplineCanvas::getLinePoint() { return model_->linePoints(); }

void SplineCanvas::controlPointMoved(int index, float x, float y) {
    model_->controlPointMoved(index, x, y);
    // Restarting a running timer would postpone its tick, so moves arriving faster than the
    // interval would hold back the transfer until the drag paused.
    if (!transferTimer_.isActive()) transferTimer_.start();
}

void SplineCanvas::updateCoordinateAxisSize(int w, int h) { model_->updateCoordinateAxisSize(w, h); }

int SplineCanvas::addControlPoint(float x, float y) { return model_->addControlPoint(x, y); }

void SplineCanvas::delControlPoint(int index) { model_->delControlPoint(index); }

void SplineCanvas::resetControlPoint() { model_->resetControlPoint(); }

void SplineCanvas::OnTransferTick() {
    // With the 30 ms default, moves at 0, 10 and 20 ms go out as one curve at about 30 ms; the
    // next tick finds nothing new and stops.
    if (!model_->curveDirty()) {
        transferTimer_.stop();
        return;
    }
    model_->setCurveDirty(false);
    model_->SetCurveToCamera();
}

}  // namespace Webcam

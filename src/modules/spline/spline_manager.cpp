#include "modules/spline/spline_manager.h"

#include "camera/camera_services.h"
#include "camera/camera_zenta.h"
#include "modules/spline/spline.h"
#include "utilities/helper/json_helper.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QMetaType>
#include <QPointF>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace Webcam {

namespace {

// Nominal diameters of the editor's control points and of the drawn line's points.
constexpr float kControlPointSize = 5.0f;
constexpr float kLinePointSize = 1.0f;
// Line samples shared out among the segments.
constexpr int kLineSamples = 1024;
// A new point closer than this to a neighbour on both axes is refused.
constexpr float kMinPointDistance = 0.01f;
// The neutral curve's step between neighbouring camera values.
constexpr int kNeutralStep = 4;

void AssertFailed() { LOG(WARNING) << "assert failed!"; }

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Samples that are no use: non-finite values (coincident points), the (0, 0) that a refused
// evaluation returns, and anything left or right of the canvas.
bool UsableSample(const QPointF& p) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return false;
    if (p.x() == 0.0 && p.y() == 0.0) return false;
    return p.x() >= 0.0 && p.x() <= 1.0;
}

bool TooClose(const ControlPoint& point, float x, float y) {
    return std::fabs(point.x() - x) < kMinPointDistance && std::fabs(point.y() - y) < kMinPointDistance;
}

// The current camera when it can take a curve; logged otherwise.
CameraZenta* CameraWithExtendController() {
    CameraZenta* camera = Services().cameras->current();
    if (!camera || !camera->GetExtendController()) {
        LOG(ERROR) << "NULLPTR!!!";
        return nullptr;
    }
    return camera;
}

}  // namespace

SplineManager* SplineManager::Instance() {
    static SplineManager instance;
    return &instance;
}

SplineManager::SplineManager() { qRegisterMetaType<QList<ControlPoint*>>("QList<ControlPoint*>"); }

SplineManager::~SplineManager() {
    ClearPoints(&controlPoints_);
    ClearPoints(&linePoints_);
}

void SplineManager::InitSpline() {
    CameraZenta* camera = CameraWithExtendController();
    if (!camera) return;
    ClearPoints(&controlPoints_);
    ClearPoints(&linePoints_);

    QList<ControlPoint*> stored;
    JsonHelper::Instance()->GetExposureCurvePoint(stored);
    if (stored.size() >= 2) {
        // Only the editor's order and range keep a curve within the camera's 256 entries;
        // a file that lost them is put back in order and range.
        for (const ControlPoint* point : stored)
            controlPoints_.append(new ControlPoint(kControlPointSize, Clamp01(point->x()), Clamp01(point->y())));
        const auto byX = [](const ControlPoint* a, const ControlPoint* b) { return a->x() < b->x(); };
        if (!std::is_sorted(controlPoints_.begin(), controlPoints_.end(), byX)) {
            LOG(WARNING) << "curve points out of order, sorted";
            std::stable_sort(controlPoints_.begin(), controlPoints_.end(), byX);
        }
    } else {
        SetNeutralPoints();
    }
    qDeleteAll(stored);

    RebuildSpline();
    ResampleLine();
    emit pointChanged();
    SetCurveToCamera();
}

int SplineManager::addControlPoint(float x, float y) {
    LOG(VERBOSE) << "begin add point, x: " << x << ", y: " << y;
    float nx = 0, ny = 0;
    if (!Normalise(x, y, &nx, &ny)) return -1;
    const auto after = std::find_if(controlPoints_.begin(), controlPoints_.end(),
                                    [nx](const ControlPoint* point) { return point->x() > nx; });
    const int index = static_cast<int>(after - controlPoints_.begin());
    // A point needs a neighbour on each side: the curve's ends stay where they are.
    if (index == 0 || index == controlPoints_.size() || TooClose(*controlPoints_[index], nx, ny) ||
        TooClose(*controlPoints_[index - 1], nx, ny)) {
        AssertFailed();
        return -1;
    }
    controlPoints_.insert(index, new ControlPoint(kControlPointSize, nx, ny));
    spline_->InsertPoint(index, QPointF(nx, ny));
    LOG(VERBOSE) << "add point finished! index: " << index;

    ResampleLine();
    SetCurveToCamera();
    emit pointChanged();
    SaveCurveFile();
    return index;
}

void SplineManager::controlPointMoved(int index, float x, float y) {
    if (index < 0 || index >= controlPoints_.size()) {
        AssertFailed();
        return;
    }
    float nx = 0, ny = 0;
    if (!Normalise(x, y, &nx, &ny)) return;
    ControlPoint* point = controlPoints_[index];
    // The ends of the curve move vertically only.
    if (index == 0 || index == controlPoints_.size() - 1) nx = point->x();
    point->SetPosition(nx, ny);
    // The spline's extra end points stay where the last rebuild put them.
    spline_->DelPoint(index);
    spline_->InsertPoint(index, QPointF(nx, ny));

    ResampleLine();
    emit pointChanged();
    SaveCurveFile();
    curveDirty_ = true;
}

void SplineManager::delControlPoint(int index) {
    LOG(INFO) << "del point: " << index;
    if (index <= 0 || index >= controlPoints_.size() - 1) {
        AssertFailed();
        return;
    }
    delete controlPoints_.takeAt(index);
    spline_->DelPoint(index);

    ResampleLine();
    SetCurveToCamera();
    emit pointChanged();
    SaveCurveFile();
}

void SplineManager::resetControlPoint() {
    LOG(INFO) << "reset exposure curve clicked!";
    if (!spline_) {
        LOG(ERROR) << "NULLPTR!!!";
        return;
    }
    ClearPoints(&controlPoints_);
    SetNeutralPoints();
    RebuildSpline();
    ResampleLine();
    SetCurveToCamera();
    emit pointChanged();
    SaveCurveFile();
}

void SplineManager::updateCoordinateAxisSize(int w, int h) {
    axisWidth_ = w;
    axisHeight_ = h;
    LOG(VERBOSE) << "axis w: " << w << ", h: " << h;
}

void SplineManager::SetCurveToCamera() {
    CameraZenta* camera = CameraWithExtendController();
    if (!camera) return;
    ExposureCurveData data;
    data.flag_a = true;
    data.flag_b = !camera->autoExposure();
    data.values = ComputeCurve(false).values;
    if (!camera->GetExtendController()->SetExposureCurve(data)) LOG(ERROR) << "failed to set curve data!";
}

std::vector<std::string> SplineManager::GetCurveValues() const {
    const CurveValues curve = ComputeCurve(true);
    std::vector<std::string> texts;
    texts.reserve(curve.values.size());
    for (std::size_t i = 0; i < curve.values.size(); ++i) {
        const int value = curve.values[i];
        // Filled-up entries read as "%f" text; the forced last one stays a plain integer.
        const bool filled = i >= curve.sampled && !(curve.lastForced && i + 1 == curve.values.size());
        texts.push_back(filled ? QString::asprintf("%f", static_cast<double>(value)).toStdString()
                               : std::to_string(value));
    }
    return texts;
}

SplineManager::CurveValues SplineManager::ComputeCurve(bool report) const {
    CurveValues curve;
    bool neutral = IsNeutral();
    if (!neutral) {
        curve.values = SampleCustomCurve(report);
        if (curve.values.empty()) {
            LOG(WARNING) << "no samples in the curve, using the neutral curve";
            neutral = true;
        }
    }
    if (neutral) {
        for (int i = 0; i < kCurveSize; ++i) curve.values.push_back(static_cast<std::uint16_t>(kNeutralStep * i));
    }
    curve.sampled = curve.values.size();
    while (curve.values.size() < static_cast<std::size_t>(kCurveSize))
        curve.values.push_back(static_cast<std::uint16_t>(std::min(curve.values.back() + 1, kCurveMax)));
    // A curve whose end sits on the top edge gives full output at the last entry.
    curve.lastForced = neutral || controlPoints_.last()->y() == 0.0f;
    if (curve.lastForced) curve.values.back() = kCurveMax;
    // Overshoot of the spline between points would otherwise let the output fall back.
    for (std::size_t i = 1; i < curve.values.size(); ++i)
        curve.values[i] = std::max(curve.values[i], curve.values[i - 1]);
    return curve;
}

std::vector<std::uint16_t> SplineManager::SampleCustomCurve(bool report) const {
    std::vector<std::uint16_t> values;
    if (!spline_) return values;
    // No value may pass the output the drawn line reaches at its end.
    const ControlPoint* lineEnd = linePoints_.isEmpty() ? nullptr : linePoints_.last();
    float previous = 0.0f;
    for (int i = 0; i + 1 < controlPoints_.size(); ++i) {
        const int samples = static_cast<int>((controlPoints_[i + 1]->x() - controlPoints_[i]->x()) * 256.0f);
        const int segmentEnd = static_cast<int>(controlPoints_[i + 1]->y() * static_cast<float>(kCurveMax));
        for (int k = 0; k < samples; ++k) {
            const QPointF p = spline_->GetPoint(static_cast<float>(k) / static_cast<float>(samples), i,
                                                Spline::kCentripetalCatmullRom);
            if (!UsableSample(p)) continue;
            float y = Clamp01(static_cast<float>(p.y()));
            if (lineEnd) y = std::max(y, lineEnd->y());
            float value = std::max(0.0f, 1.0f - y) * static_cast<float>(kCurveMax);
            const float last = report ? previous : static_cast<float>(values.empty() ? 0 : values.back());
            if (!values.empty() && last > value)
                value = std::min(static_cast<float>(kCurveMax - segmentEnd), last + 1.0f);
            previous = value;
            values.push_back(static_cast<std::uint16_t>(std::min(std::max(value, 0.0f), float(kCurveMax))));
            // Points out of order can yield more samples than the camera takes.
            if (values.size() == static_cast<std::size_t>(kCurveSize)) return values;
        }
    }
    return values;
}

bool SplineManager::IsNeutral() const {
    return controlPoints_.size() == 2 && controlPoints_[0]->y() == 1.0f && controlPoints_[1]->y() == 0.0f;
}

void SplineManager::SetNeutralPoints() {
    controlPoints_.append(new ControlPoint(kControlPointSize, 0.0f, 1.0f));
    controlPoints_.append(new ControlPoint(kControlPointSize, 1.0f, 0.0f));
}

void SplineManager::ClearPoints(QList<ControlPoint*>* points) {
    qDeleteAll(*points);
    points->clear();
}

void SplineManager::RebuildSpline() {
    QVector<QPointF> points;
    for (const ControlPoint* point : controlPoints_) points.append(QPointF(point->x(), point->y()));
    spline_ = std::make_shared<Spline>(points);
}

void SplineManager::ResampleLine() {
    ClearPoints(&linePoints_);
    if (!spline_ || controlPoints_.size() < 2) return;
    const int perSegment = kLineSamples / (controlPoints_.size() - 1);
    for (int i = 0; i < spline_->SegmentCount(); ++i) {
        for (int k = 0; k < perSegment; ++k) {
            const QPointF p = spline_->GetPoint(static_cast<float>(k) / static_cast<float>(perSegment), i,
                                                Spline::kCentripetalCatmullRom);
            if (!UsableSample(p)) continue;
            float x = static_cast<float>(p.x());
            float y = Clamp01(static_cast<float>(p.y()));
            // The line never runs back to the left nor down the screen.
            if (!linePoints_.isEmpty()) {
                x = std::max(x, linePoints_.last()->x());
                y = std::min(y, linePoints_.last()->y());
            }
            linePoints_.append(new ControlPoint(kLinePointSize, x, y));
        }
    }
}

void SplineManager::SaveCurveFile() { JsonHelper::Instance()->UpdateExposureCurvePoint(controlPoints_); }

bool SplineManager::Normalise(float x, float y, float* nx, float* ny) const {
    if (axisWidth_ <= 0 || axisHeight_ <= 0) {
        LOG(WARNING) << "no canvas size, axis w: " << axisWidth_ << ", h: " << axisHeight_;
        return false;
    }
    *nx = x / static_cast<float>(axisWidth_);
    *ny = y / static_cast<float>(axisHeight_);
    return true;
}

}  // namespace Webcam

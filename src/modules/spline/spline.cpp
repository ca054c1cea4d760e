#include "modules/spline/spline.h"

#include "utilities/log/logger.h"

#include <cmath>

namespace Webcam {

namespace {

// Distance of the extra end points from the first and last control point, on both axes.
constexpr double kEndOffset = 0.1;

void AssertFailed() { LOG(WARNING) << "assert failed!"; }

struct PointF32 {
    float x;
    float y;
};

PointF32 Narrow(const QPointF& p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }

// Square root of the distance, as the fourth root of the squared distance.
float KnotSpacing(PointF32 a, PointF32 b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return powf(dy * dy + dx * dx, 0.25f);
}

// a at knot from, b at knot to, taken at u: (to - u) / (to - from) * a + (u - from) / (to - from) * b.
PointF32 Blend(PointF32 a, PointF32 b, float from, float to, float u) {
    const float wa = (to - u) / (to - from);
    const float wb = (u - from) / (to - from);
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y};
}

}  // namespace

ControlPoint::ControlPoint(float size, float x, float y, QObject* parent)
    : QObject(parent), x_(x), y_(y), size_(static_cast<int>(size)) {}

float ControlPoint::radius() const { return static_cast<float>(size_ * 0.5); }

void ControlPoint::SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
}

Spline::Spline(const QVector<QPointF>& points) : points_(points) {
    if (points.size() < 2) {
        AssertFailed();
        return;
    }
    const QPointF first = points.first();
    const QPointF last = points.last();
    points_.prepend(QPointF(first.x() - kEndOffset, first.y() + kEndOffset));
    points_.append(QPointF(last.x() + kEndOffset, last.y() - kEndOffset));
}

void Spline::InsertPoint(int index, const QPointF& point) {
    // Between the extra points only; a spline without them takes no points.
    if (index < 0 || index > ControlPointCount()) {
        AssertFailed();
        return;
    }
    points_.insert(index + 1, point);
}

void Spline::DelPoint(int index) {
    if (index < 0 || index >= ControlPointCount()) {
        AssertFailed();
        return;
    }
    points_.remove(index + 1);
}

int Spline::SegmentCount() const { return points_.size() - 3; }

QPointF Spline::GetPoint(float t, int segment, int type) const {
    if (segment < 0 || segment >= SegmentCount() || type != kCentripetalCatmullRom) {
        AssertFailed();
        return QPointF(0, 0);
    }
    return CentripetalCatmullRom(t, segment);
}

// Barry-Goldman evaluation in single precision. Coincident neighbours give a zero knot
// interval and so NaN or infinite values, which the editor drops.
QPointF Spline::CentripetalCatmullRom(float t, int segment) const {
    const PointF32 p0 = Narrow(points_[segment]);
    const PointF32 p1 = Narrow(points_[segment + 1]);
    const PointF32 p2 = Narrow(points_[segment + 2]);
    const PointF32 p3 = Narrow(points_[segment + 3]);

    const float t0 = 0.0f;
    const float t1 = t0 + KnotSpacing(p0, p1);
    const float t2 = t1 + KnotSpacing(p1, p2);
    const float t3 = t2 + KnotSpacing(p2, p3);
    const float u = (t2 - t1) * t + t1;

    const PointF32 a1 = Blend(p0, p1, t0, t1, u);
    const PointF32 a2 = Blend(p1, p2, t1, t2, u);
    const PointF32 a3 = Blend(p2, p3, t2, t3, u);
    const PointF32 b1 = Blend(a1, a2, t0, t2, u);
    const PointF32 b2 = Blend(a2, a3, t1, t3, u);
    const PointF32 c = Blend(b1, b2, t1, t2, u);
    return QPointF(static_cast<double>(c.x), static_cast<double>(c.y));
}

}  // namespace Webcam

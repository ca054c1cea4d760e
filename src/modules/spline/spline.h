#pragma once

#include <QObject>
#include <QPointF>
#include <QVector>

namespace Webcam {

// One point of the tone curve as QML sees it: normalised x and y (y runs downwards as on
// the screen) and a nominal diameter in pixels.
class ControlPoint : public QObject {
    Q_OBJECT
    Q_PROPERTY(float x READ x CONSTANT)
    Q_PROPERTY(float y READ y CONSTANT)
    Q_PROPERTY(float radius READ radius CONSTANT)
    Q_PROPERTY(float width READ width CONSTANT)
    Q_PROPERTY(float height READ height CONSTANT)

public:
    // The size is truncated toward zero.
    ControlPoint(float size, float x, float y, QObject* parent = nullptr);

    float x() const { return x_; }
    float y() const { return y_; }
    int size() const { return size_; }
    float radius() const;
    float width() const { return static_cast<float>(size_); }
    float height() const { return static_cast<float>(size_); }

    // Replaces both coordinates; QML reads them as constants, so nothing is emitted.
    void SetPosition(float x, float y);

private:
    float x_;
    float y_;
    int size_;
};

// The control points of the tone curve with one extra point before the first and after the
// last, interpolated segment by segment. The extra points are placed by the constructor
// only; the editor rebuilds the spline when the ends move.
class Spline {
public:
    // The only interpolation the editor asks for.
    static constexpr int kCentripetalCatmullRom = 4;

    explicit Spline(const QVector<QPointF>& points);

    // Inserts a point before control point index (index == count appends it after the last).
    void InsertPoint(int index, const QPointF& point);
    // Removes control point index.
    void DelPoint(int index);
    // Number of control points minus one; -2 for a spline built from a single point.
    int SegmentCount() const;
    // Point at t (0..1) of the segment from control point segment to segment + 1.
    QPointF GetPoint(float t, int segment, int type) const;

    // Control points with the extra points at both ends.
    const QVector<QPointF>& Points() const { return points_; }

private:
    // Control points held between the two extra points.
    int ControlPointCount() const { return points_.size() - 2; }
    QPointF CentripetalCatmullRom(float t, int segment) const;

    QVector<QPointF> points_;
};

}  // namespace Webcam

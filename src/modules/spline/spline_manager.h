#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Webcam {

class ControlPoint;
class Spline;

// The tone curve of the current camera: its control points, the spline through them and the
// sampled line the canvas draws. Applies the canvas's edits, keeps the curve file up to date
// and turns the curve into the camera's 256 exposure-curve values. GUI thread only.
class SplineManager : public QObject {
    Q_OBJECT

public:
    // Entries of the camera's exposure curve and their largest value.
    static constexpr int kCurveSize = 256;
    static constexpr int kCurveMax = 1023;

    static SplineManager* Instance();
    ~SplineManager() override;

    // Loads the current camera's curve file (or the neutral curve) and sends it to the camera.
    void InitSpline();

    // Edits; positions and sizes in canvas pixels. Returns the new point's index, -1 when
    // the point was refused.
    int addControlPoint(float x, float y);
    void controlPointMoved(int index, float x, float y);
    void delControlPoint(int index);
    void resetControlPoint();
    void updateCoordinateAxisSize(int w, int h);

    // Sends the 256 curve values to the current camera.
    void SetCurveToCamera();
    // The same curve as decimal texts, for the usage report.
    std::vector<std::string> GetCurveValues() const;

    // Copies of the lists; the points stay owned by the model.
    QList<ControlPoint*> controlPoints() const { return controlPoints_; }
    QList<ControlPoint*> linePoints() const { return linePoints_; }

    // Set by a move; the canvas's transfer tick sends the curve and clears it.
    bool curveDirty() const { return curveDirty_; }
    void setCurveDirty(bool dirty) { curveDirty_ = dirty; }

signals:
    void pointChanged();

private:
    SplineManager();

    // The camera curve with the number of entries that came from the spline or the neutral
    // curve (the rest was filled up); report selects the report's comparison with the untruncated value.
    struct CurveValues {
        std::vector<std::uint16_t> values;
        std::size_t sampled = 0;
        bool lastForced = false;  // the last entry was set to the top value
    };
    CurveValues ComputeCurve(bool report) const;
    std::vector<std::uint16_t> SampleCustomCurve(bool report) const;
    bool IsNeutral() const;

    void SetNeutralPoints();
    void ClearPoints(QList<ControlPoint*>* points);
    void RebuildSpline();
    void ResampleLine();
    void SaveCurveFile();
    // The canvas position in normalised coordinates; false (logged) while the canvas has no size.
    bool Normalise(float x, float y, float* nx, float* ny) const;

    std::shared_ptr<Spline> spline_;
    QList<ControlPoint*> controlPoints_;
    QList<ControlPoint*> linePoints_;
    int axisWidth_ = 0;
    int axisHeight_ = 0;
    bool curveDirty_ = false;
};

}  // namespace Webcam

#pragma once

// Constants and small conversions shared by the files that implement CameraZenta.

#include "uvc_camera.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Webcam {
namespace zenta_detail {

constexpr int kDeferIntervalMs = 100;
constexpr int kModeRetryIntervalMs = 700;
constexpr int kReportDelayMs = 3000;

inline const QList<int> kIsoValues = {100, 125, 160, 200, 250, 320, 400, 500, 640, 800, 1000, 1250, 1600, 2000, 2500, 3200};

// Firmware-version fields (uvc::FirmwareVersionFields) as texts.
inline QStringList VersionFields(const QString& version) {
    QStringList fields;
    for (const std::string& field : uvc::FirmwareVersionFields(version.toStdString()))
        fields << QString::fromStdString(field);
    return fields;
}

// Position of value within [min, max]; an empty range (unread or broken) gives 0.
inline double Normalise(std::int32_t value, std::int32_t min, std::int32_t max) {
    const std::int32_t range = max - min;
    if (range == 0) return 0.0;
    return static_cast<double>(value - min) / static_cast<double>(range);
}

// The other way round: a normalised zoom in the camera's units.
inline double ZoomUnits(const CameraControlInfo& zoom, double x) {
    return (static_cast<double>(zoom.max) - zoom.min) * x + zoom.min;
}

// Index of the entry nearest to value; between two neighbours a tie goes to the later one,
// and values beyond either end map to that end.
template <class T>
inline int NearestIndex(const QList<T>& entries, double value) {
    int best = 0;
    for (int i = 1; i < entries.size(); ++i) {
        if (std::fabs(value - static_cast<double>(entries[i])) <= std::fabs(value - static_cast<double>(entries[best])))
            best = i;
    }
    return best;
}

constexpr qint64 kThrottleMs = 100;
constexpr qint64 kNever = std::numeric_limits<qint64>::min();
constexpr double kDragDeadZone = 0.00001;
// The largest drag value whose speed still fits the one byte that travels.
constexpr double kMaxDragValue = 254.0 / 9.0;

// The two speeds of continuous motion: 0.4 up to half way, 0.8 beyond.
inline double QuantiseSpeed(double v) {
    const double magnitude = std::fabs(v);
    if (!(magnitude > 0)) return 0.0;
    return std::copysign(magnitude > 0.5 ? 0.8 : 0.4, v);
}

inline double ClampDragValue(double v) {
    if (std::isnan(v)) return 0.0;
    return std::clamp(v, -kMaxDragValue, kMaxDragValue);
}

// Whiteboard, and AI zoom in auto composition, change the zoom themselves: a preset stays selected.
inline bool PresetKeepsItsZoom(int mode, bool aiZoom) {
    return mode == static_cast<int>(VideoMode::Whiteboard) ||
           (mode == static_cast<int>(VideoMode::AutoComposition) && aiZoom);
}

}  // namespace zenta_detail
}  // namespace Webcam

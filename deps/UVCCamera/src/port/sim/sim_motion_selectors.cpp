// The gimbal's motion selectors and the motion model behind them.
#include "port/sim/sim_motion_selectors.h"

#include <algorithm>
#include <cmath>

#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_registry.h"
#include "port/sim/sim_scene_view.h"
#include "port/sim/sim_selector_kit.h"
#include "port/sim/sim_standard_controls.h"

namespace sim {
namespace {

constexpr std::uint32_t kSpeed = 22, kCenterBias = 24, kPosition = 26;
constexpr std::uint8_t kStop = 0, kNegative = 1, kPositive = 255;
constexpr std::uint8_t kAutoComposition = 1, kTrack = 2;
// Video-mode positions are tenths of a degree.
constexpr double kArcSecondsPerTenth = kSimArcSecondsPerDegree / 10;
constexpr int kFastestSpeed = 20;
constexpr double kDegreesPerSpeedStep = 6;
// Tracking: how quickly the camera closes the gap to its figure, and its top speed.
constexpr double kTrackTimeConstant = 0.25;
constexpr double kTrackDegreesPerSecond = 60;
// Longest tracking step in seconds, as long as kMostTrackSteps is not reached.
constexpr double kTrackStep = 0.02;
// Bounds the work after a big clock jump: up to 40 s keeps steps of 0.02 s, while 80 s is cut into
// 2000 steps of 0.04 s.
constexpr int kMostTrackSteps = 2000;

bool KnownDirection(std::uint8_t direction) {
    return direction == kStop || direction == kNegative || direction == kPositive;
}

// Null when the camera does not have the control. Otherwise it points into the camera's own table,
// so writes through it change the control.
SimControl* CameraControl(SimCamera& camera, std::int32_t property) {
    auto& table = camera.family<SimStandardControls>().camera_control;
    auto it = table.find(property);
    return it == table.end() ? nullptr : &it->second;
}

// Limits come from the control itself, or are symmetric around zero without one: 468000 arc
// seconds are 130 degrees, 324000 are 90.
std::pair<double, double> RangeOf(SimCamera& camera, std::int32_t property, double fallback) {
    const SimControl* control = CameraControl(camera, property);
    return control ? std::make_pair(double(control->min), double(control->max)) : std::make_pair(-fallback, fallback);
}

// Moves value towards target by at most step; true once there.
bool Approach(double* value, double target, double step) {
    // Landing exactly on the target avoids overshooting and swinging around it.
    if (std::fabs(target - *value) <= step) {
        *value = target;
        return true;
    }
    *value += target > *value ? step : -step;
    return false;
}

double SignOf(std::uint8_t direction) { return direction == kPositive ? 1 : direction == kNegative ? -1 : 0; }

// The figure the camera follows now: the chosen one, or in auto composition the
// one nearest the middle of the view.
int TrackedFigure(SimCamera& camera, double seconds) {
    const SimAiState& ai = camera.family<SimAiState>();
    const auto& figures = camera.family<SimFigures>();
    if (ai.video_mode != kAutoComposition && ai.video_mode != kTrack) return -1;
    // A valid chosen figure wins in both modes. Without one, auto composition picks for itself and
    // tracking follows nobody.
    if (ai.tracked_figure >= 0 && ai.tracked_figure < static_cast<int>(figures.figures.size())) {
        return ai.tracked_figure;
    }
    if (ai.video_mode != kAutoComposition) return -1;
    const SimMotionState& m = camera.family<SimMotionState>();
    const auto places = SimFigurePlaces(figures, seconds);
    int nearest = -1;
    double distance = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Only the pan distance counts, and the strict comparison below keeps the first of two
        // equally near figures.
        const double d = std::fabs(places[i].pan - SimScenePan(m.pan_exact));
        if (nearest < 0 || d < distance) {
            nearest = static_cast<int>(i);
            distance = d;
        }
    }
    return nearest;
}

// Moves the axes from one clock time to another, both in seconds. Commanded motion comes first,
// then tracking on top of it, and the range limits and rounding last.
void Advance(SimCamera& camera, double from, double to) {
    SimMotionState& m = camera.family<SimMotionState>();
    const auto [pan_min, pan_max] = RangeOf(camera, port::kCameraControlPan, 468000);
    const auto [tilt_min, tilt_max] = RangeOf(camera, port::kCameraControlTilt, 324000);
    const double dt = to - from;
    const auto speed_of = [](std::uint8_t direction, std::uint8_t speed) {
        return SignOf(direction) * SimDegreesPerSecond(speed) * kSimArcSecondsPerDegree;
    };
    // At 90 degrees per second this is 32400 arc seconds for a tenth of a second.
    const double target_step = kSimTargetDegreesPerSecond * kSimArcSecondsPerDegree * dt;
    // A target takes precedence over the speed. Once reached it is cleared, and the axis rests
    // because SimMoveTo has set its direction to stop.
    if (m.pan_target) {
        if (Approach(&m.pan_exact, *m.pan_target, target_step)) m.pan_target.reset();
    } else {
        m.pan_exact += speed_of(m.pan_direction, m.pan_speed) * dt;
    }
    if (m.tilt_target) {
        if (Approach(&m.tilt_exact, *m.tilt_target, target_step)) m.tilt_target.reset();
    } else {
        m.tilt_exact += speed_of(m.tilt_direction, m.tilt_speed) * dt;
    }
    if (TrackedFigure(camera, to) >= 0 && dt > 0) {
        // Example: dt = 0.05 s gives three steps of about 0.0167 s each.
        const int steps = std::min(kMostTrackSteps, std::max(1, static_cast<int>(std::ceil(dt / kTrackStep))));
        const double h = dt / steps;
        // Share of the gap closed in one step, about 7.7 percent for 0.02 s. The exponential keeps
        // the approach nearly the same however the time is divided, while the cap below holds the
        // top speed: 4320 arc seconds in such a step.
        const double gain = 1 - std::exp(-h / kTrackTimeConstant);
        const double most = kTrackDegreesPerSecond * kSimArcSecondsPerDegree * h;
        for (int i = 1; i <= steps; ++i) {
            // Chosen anew at each step, since both the figures and the view move and another
            // figure may become the nearest.
            const int figure = TrackedFigure(camera, from + h * i);
            if (figure < 0) break;
            const SimFigurePlace place = SimFigurePlaces(camera.family<SimFigures>(), from + h * i)[figure];
            const double pan_gap = SimGimbalPan(place.pan) - m.pan_exact;
            const double tilt_gap = place.tilt * kSimArcSecondsPerDegree - m.tilt_exact;
            m.pan_exact += std::clamp(pan_gap * gain, -most, most);
            m.tilt_exact += std::clamp(tilt_gap * gain, -most, most);
        }
    }
    // An axis driven by speed holds at the end of its range, and positions taken over from outside
    // are limited here too.
    m.pan_exact = std::clamp(m.pan_exact, pan_min, pan_max);
    m.tilt_exact = std::clamp(m.tilt_exact, tilt_min, tilt_max);
    // The rounded fields must stay in step with the exact ones, because TakeOverWrites reads a
    // difference as a direct write.
    m.pan = static_cast<std::int32_t>(std::lround(m.pan_exact));
    m.tilt = static_cast<std::int32_t>(std::lround(m.tilt_exact));
}

// One tenth of a degree is 360 arc seconds, so 36000 becomes 100.
std::int32_t Tenths(std::int32_t arc_seconds) {
    return static_cast<std::int32_t>(std::lround(arc_seconds / kArcSecondsPerTenth));
}

// Copies the model's state into the AI family and the standard controls, and records what was
// written. Without that record the next TakeOverWrites would mistake the model's own output for a
// value set from outside.
void Show(SimCamera& camera) {
    SimMotionState& m = camera.family<SimMotionState>();
    SimAiState& ai = camera.family<SimAiState>();
    ai.pan = Tenths(m.pan);
    ai.tilt = Tenths(m.tilt);
    ai.roll = m.roll;
    ai.zoom = m.zoom;
    SimMotionState::Shown shown;
    shown.ai_pan = ai.pan;
    shown.ai_tilt = ai.tilt;
    shown.ai_roll = ai.roll;
    shown.ai_zoom = ai.zoom;
    shown.control_pan = m.pan;
    shown.control_tilt = m.tilt;
    shown.control_zoom = m.zoom;
    shown.control_roll = m.roll;
    const std::pair<std::int32_t, std::int32_t*> controls[] = {
        {port::kCameraControlPan, &shown.control_pan},
        {port::kCameraControlTilt, &shown.control_tilt},
        {port::kCameraControlZoom, &shown.control_zoom},
        {port::kCameraControlRoll, &shown.control_roll}};
    for (const auto& [property, value] : controls) {
        // Controls the camera lacks are skipped; CameraControl returns null for them in
        // TakeOverWrites as well.
        if (SimControl* control = CameraControl(camera, property)) control->value = *value;
    }
    m.shown = shown;
}

// A value written straight into a family since the model last showed its state.
void TakeOverWrites(SimCamera& camera) {
    // Must run before Advance so that motion continues from the written value. If several places
    // were written, the later check wins: the model's own fields, then the AI family, then the
    // standard controls.
    SimMotionState& m = camera.family<SimMotionState>();
    const SimMotionState::Shown& shown = m.shown;
    const SimAiState& ai = camera.family<SimAiState>();
    const auto control = [&camera](std::int32_t property, std::int32_t shown_value) -> std::optional<std::int32_t> {
        const SimControl* c = CameraControl(camera, property);
        if (!c || c->value == shown_value) return std::nullopt;
        return c->value;
    };
    // A written position cancels a pending target but leaves the speed command alone, so a moving
    // axis goes on from the new place.
    const auto take_pan = [&m](double arc_seconds) {
        m.pan_exact = arc_seconds;
        m.pan_target.reset();
    };
    const auto take_tilt = [&m](double arc_seconds) {
        m.tilt_exact = arc_seconds;
        m.tilt_target.reset();
    };
    if (m.pan != std::lround(m.pan_exact)) take_pan(m.pan);
    if (m.tilt != std::lround(m.tilt_exact)) take_tilt(m.tilt);
    // Compared with what was last shown, not with the model's position, because tenths are
    // coarser. A pan of 100 arc seconds shows as 0 tenths; converting that back on each update
    // would throw the 100 away.
    if (ai.pan != shown.ai_pan) take_pan(ai.pan * kArcSecondsPerTenth);
    if (ai.tilt != shown.ai_tilt) take_tilt(ai.tilt * kArcSecondsPerTenth);
    if (ai.roll != shown.ai_roll) m.roll = ai.roll;
    if (ai.zoom != shown.ai_zoom) m.zoom = ai.zoom;
    if (auto v = control(port::kCameraControlPan, shown.control_pan)) take_pan(*v);
    if (auto v = control(port::kCameraControlTilt, shown.control_tilt)) take_tilt(*v);
    if (auto v = control(port::kCameraControlRoll, shown.control_roll)) m.roll = *v;
    if (auto v = control(port::kCameraControlZoom, shown.control_zoom)) m.zoom = static_cast<std::int16_t>(*v);
    // Brings the rounded fields back in line, so the next call does not see this take-over as
    // another write.
    m.pan = static_cast<std::int32_t>(std::lround(m.pan_exact));
    m.tilt = static_cast<std::int32_t>(std::lround(m.tilt_exact));
}

SimSelector SpeedSelector() {
    return {4, [](SimCamera& c) {
                const SimMotionState& m = c.family<SimMotionState>();
                // Gives back the commanded bytes, not the measured motion. After an absolute move
                // the direction reads 0 while the speed byte keeps its old value.
                return std::vector<std::uint8_t>{m.pan_direction, m.pan_speed, m.tilt_direction, m.tilt_speed};
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) -> HRESULT {
                // Both directions are checked before either axis is set, so a refused command
                // changes nothing.
                if (!KnownDirection(ByteAt(bytes, 0)) || !KnownDirection(ByteAt(bytes, 2))) return kSimRefused;
                SimSetAxisSpeed(c, true, ByteAt(bytes, 0), ByteAt(bytes, 1));
                SimSetAxisSpeed(c, false, ByteAt(bytes, 2), ByteAt(bytes, 3));
                return S_OK;
            }};
}

// Two signed 16-bit values, low byte first, that are stored and read back without affecting
// Advance. The bytes FE FF stand for -2.
SimSelector CenterBiasSelector() {
    return {4, [](SimCamera& c) {
                const SimMotionState& m = c.family<SimMotionState>();
                std::vector<std::uint8_t> bytes(4);
                bytes[0] = static_cast<std::uint8_t>(m.bias_first & 0xFF);
                bytes[1] = static_cast<std::uint8_t>((m.bias_first >> 8) & 0xFF);
                bytes[2] = static_cast<std::uint8_t>(m.bias_second & 0xFF);
                bytes[3] = static_cast<std::uint8_t>((m.bias_second >> 8) & 0xFF);
                return bytes;
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) -> HRESULT {
                // Guards the indexing below; bytes after the fourth are ignored.
                if (bytes.size() < 4) return kSimRefused;
                SimMotionState& m = c.family<SimMotionState>();
                m.bias_first = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
                m.bias_second = static_cast<std::int16_t>(bytes[2] | (bytes[3] << 8));
                return S_OK;
            }};
}

std::int32_t Le32(const std::uint8_t* p) {
    // Widened to unsigned before shifting, since a high byte of 128 or more shifted by 24 would
    // not fit a signed int. The bytes 10 0E 00 00 give 3600, one degree.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

SimSelector PositionSelector() {
    return {8, [](SimCamera& c) {
                // Brings the model up to the clock's time first, so reading during a move gives
                // the position reached so far.
                SimUpdateMotion(c);
                const SimMotionState& m = c.family<SimMotionState>();
                std::vector<std::uint8_t> bytes(8);
                for (int i = 0; i < 4; ++i) {
                    bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(m.pan) >> (8 * i));
                    bytes[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(m.tilt) >> (8 * i));
                }
                return bytes;
            },
            [](SimCamera& c, const std::vector<std::uint8_t>& bytes) -> HRESULT {
                if (bytes.size() < 8) return kSimRefused;
                // Positions beyond the range are not refused; SimMoveTo limits them.
                SimMoveTo(c, Le32(&bytes[0]), Le32(&bytes[4]));
                return S_OK;
            }};
}

}  // namespace

// Speed 5 gives 30 degrees per second; 20 and above give 120, and negative values give 0.
double SimDegreesPerSecond(int speed) { return kDegreesPerSpeedStep * std::clamp(speed, 0, kFastestSpeed); }

void SimUpdateMotion(SimCamera& camera) {
    SimMotionState& m = camera.family<SimMotionState>();
    TakeOverWrites(camera);
    const port::Clock::Duration now = SimRegistry::Instance().clock().Now();
    // A restarted clock starts the motion afresh.
    if (m.updated && *m.updated < now) {
        Advance(camera, std::chrono::duration<double>(*m.updated).count(), std::chrono::duration<double>(now).count());
    }
    m.updated = now;
    Show(camera);
}

void SimSetAxisSpeed(SimCamera& camera, bool pan_axis, std::uint8_t direction, std::uint8_t speed) {
    // Time up to now is played out under the old command first; otherwise the new speed would
    // apply to time already past.
    SimUpdateMotion(camera);
    SimMotionState& m = camera.family<SimMotionState>();
    if (pan_axis) {
        m.pan_direction = direction;
        m.pan_speed = speed;
        // A target left in place would take precedence in Advance and the speed would have no
        // effect until it was reached.
        m.pan_target.reset();
    } else {
        m.tilt_direction = direction;
        m.tilt_speed = speed;
        m.tilt_target.reset();
    }
}

// An axis without a value keeps its current motion, whether that is a speed or an earlier target.
void SimMoveTo(SimCamera& camera, std::optional<std::int32_t> pan, std::optional<std::int32_t> tilt) {
    SimUpdateMotion(camera);
    SimMotionState& m = camera.family<SimMotionState>();
    if (pan) {
        const auto [low, high] = RangeOf(camera, port::kCameraControlPan, 468000);
        // Limited to the range Advance enforces, since a target beyond it could never be reached
        // and would stay pending.
        m.pan_target = static_cast<std::int32_t>(std::clamp<double>(*pan, low, high));
        // Otherwise the axis would take up its old speed again on arriving.
        m.pan_direction = kStop;
    }
    if (tilt) {
        const auto [low, high] = RangeOf(camera, port::kCameraControlTilt, 324000);
        m.tilt_target = static_cast<std::int32_t>(std::clamp<double>(*tilt, low, high));
        m.tilt_direction = kStop;
    }
}

void SimSetZoom(SimCamera& camera, std::int32_t zoom) {
    SimUpdateMotion(camera);
    // With no zoom control both limits are zero, which the test below takes as having no range, so
    // the value is not limited.
    const auto [low, high] = RangeOf(camera, port::kCameraControlZoom, 0);
    SimMotionState& m = camera.family<SimMotionState>();
    m.zoom = static_cast<std::int16_t>(high > low ? std::clamp<double>(zoom, low, high) : zoom);
    // The update above showed the old zoom; showing again lets the other families read the new one
    // at once.
    Show(camera);
}

void SimSetRoll(SimCamera& camera, std::int32_t roll) {
    SimUpdateMotion(camera);
    // Taken as given, without limiting it to the roll control's range.
    camera.family<SimMotionState>().roll = roll;
    Show(camera);
}

void InstallMotionSelectors(SimCamera& camera) {
    camera.RegisterSelector(kSpeed, SpeedSelector());
    camera.RegisterSelector(kCenterBias, CenterBiasSelector());
    camera.RegisterSelector(kPosition, PositionSelector());
}

}  // namespace sim

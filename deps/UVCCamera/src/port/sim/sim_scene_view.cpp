// The simulated camera's view of its scene and the figures in it.
#include "port/sim/sim_scene_view.h"

#include <algorithm>
#include <cmath>

#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_registry.h"
#include "port/sim/sim_scene_layout.h"
#include "port/sim/sim_stream_selectors.h"

namespace sim {
namespace {

constexpr std::uint8_t kWhiteboardMode = 4, kOverheadMode = 5, kDeskViewMode = 6;
// Tested in the AI state's extend_func to decide whether the view is mirrored.
constexpr std::uint16_t kMirrorBit = 1u << 3;
constexpr double kFigureWidthShare = 0.3;  // of the height

// Position on a walk to and fro of length span that started at offset.
double Bounce(double offset, double span) {
    // Gives a triangle wave with period 2 * span. With span 80, an offset of 100 is 20 into the
    // way back and gives 60. A range without length keeps the figure at its minimum.
    if (span <= 0) return 0;
    double t = std::fmod(offset, 2 * span);
    // fmod keeps the sign of its first argument, so a negative offset is moved up by one period:
    // -10 becomes 150 and gives 10.
    if (t < 0) t += 2 * span;
    return t <= span ? t : 2 * span - t;
}

}  // namespace

// Replaces whatever figures the camera had. Odd indexes also get a second figure walking the other
// way, so neighbouring cameras differ.
void SimAddDemoFigures(SimCamera& camera, int index) {
    camera.WithFamily<SimFigures>([index](SimFigures& scene) {
        SimFigure walker;
        walker.start_pan = -10;
        walker.speed = 5;
        walker.min_pan = -40;
        walker.max_pan = 40;
        scene.figures = {walker};
        if (index % 2 == 1) {
            SimFigure other;
            other.start_pan = 25;
            other.speed = -3;
            other.tilt = -5;
            other.height = 21;
            other.min_pan = -30;
            other.max_pan = 60;
            other.yuv = {120, 170, 80};
            scene.figures.push_back(other);
        }
    });
}

// Positions depend only on the figures and the time, with no stored progress, so the same moment
// gives the same places. Results keep the order of the figures, seen or not, and SimVisibleFigures
// uses that index.
std::vector<SimFigurePlace> SimFigurePlaces(const SimFigures& figures, double seconds) {
    std::vector<SimFigurePlace> places;
    for (const SimFigure& f : figures.figures) {
        const double span = f.max_pan - f.min_pan;
        // std::clamp requires min_pan not to exceed max_pan.
        const double start = std::clamp(f.start_pan, f.min_pan, f.max_pan) - f.min_pan;
        // A figure walking left is one walking right that started mirrored.
        const double travelled = f.speed >= 0 ? start + f.speed * seconds : 2 * span - start - f.speed * seconds;
        // The second demo figure has span 90 and start 55, so it begins at 180 - 55 = 125, which
        // bounces to 55, or pan 25. Ten seconds later 155 bounces to 25, or pan -5.
        SimFigurePlace place;
        place.pan = f.min_pan + Bounce(travelled, span);
        place.tilt = f.tilt;
        place.height = f.height;
        place.width = f.height * kFigureWidthShare;
        place.yuv = f.yuv;
        places.push_back(place);
    }
    return places;
}

// Gives the box in fractions of the frame with y running down. It needs a field and aspect above
// zero, ignores roll, and leaves box untouched when it returns false.
bool SimProjectBox(const SimView& view, const SimFigurePlace& place, SimPerson* box) {
    const double vertical = view.field * view.aspect;
    double x = 0.5 + (place.pan - view.pan) / view.field;
    if (view.mirror) x = 1.0 - x;
    const double y = 0.5 - (place.tilt - view.tilt) / vertical;
    const double w = place.width / view.field, h = place.height / vertical;
    const double left = x - w / 2, top = y - h / 2;
    // A box that merely touches the frame's edge counts as unseen, so no reported box is empty.
    if (left + w <= 0 || left >= 1 || top + h <= 0 || top >= 1) return false;
    // The camera reports the part of the person it sees.
    const double l = std::max(left, 0.0), t = std::max(top, 0.0);
    // Clipping keeps the visible part: a box from 0.95 to 1.05 is reported with x 0.95 and width
    // 0.05.
    const double r = std::min(left + w, 1.0), b = std::min(top + h, 1.0);
    box->x = static_cast<float>(l);
    box->y = static_cast<float>(t);
    box->w = static_cast<float>(r - l);
    box->h = static_cast<float>(b - t);
    return true;
}

// The motion state is updated before it is read; otherwise the view would show where the gimbal
// stood at the last update.
SimView SimCurrentView(SimCamera& camera) {
    SimUpdateMotion(camera);
    const SimMotionState& motion = camera.family<SimMotionState>();
    const SimAiState& ai = camera.family<SimAiState>();
    const SimStreamState& stream = camera.family<SimStreamState>();
    SimView view;
    view.pan = SimScenePan(motion.pan);
    view.tilt = motion.tilt / kSimArcSecondsPerDegree;
    // Zoom is in hundredths: 200 halves the field. The lower bound of 1 avoids dividing by zero.
    view.field = kSimWideField * 100.0 / std::max<int>(motion.zoom, 1);
    view.roll = motion.roll;
    view.mirror = (ai.extend_func & kMirrorBit) != 0;
    // Until the stream has a size, the view keeps its default aspect.
    if (stream.width > 0 && stream.height > 0) view.aspect = static_cast<double>(stream.height) / stream.width;
    // The AI modes crop a region of the scene and straighten it.
    const auto crop = [&view](const SimSceneRegion& region, double margin) {
        view.pan = region.pan;
        view.tilt = region.tilt;
        view.field = region.width * margin;
        view.roll = 0;
    };
    // A crop replaces pan, tilt, field and roll but keeps mirror and aspect. The whiteboard's
    // field is 40 * 1.1 = 44 degrees, which at 16:9 is 24.75 high and just holds its 24. The desk
    // is shown with room around it at 75 degrees, or closer at 42.
    if (ai.video_mode == kWhiteboardMode) crop(kSimWhiteboard, 1.1);
    if (ai.video_mode == kOverheadMode) crop(kSimDesk, 1.25);
    if (ai.video_mode == kDeskViewMode) crop(kSimDesk, 0.7);
    return view;
}

std::vector<std::pair<SimPerson, int>> SimVisibleFigures(SimCamera& camera, const SimView& view) {
    const double seconds = std::chrono::duration<double>(SimRegistry::Instance().clock().Now()).count();
    const auto places = SimFigurePlaces(camera.family<SimFigures>(), seconds);
    std::vector<std::pair<SimPerson, int>> visible;
    for (std::size_t i = 0; i < places.size(); ++i) {
        SimPerson box;
        // The index is the figure's place in the full list, so it stays the same when others leave
        // the view.
        if (SimProjectBox(view, places[i], &box)) visible.emplace_back(box, static_cast<int>(i));
    }
    return visible;
}

void SimRefreshPersons(SimCamera& camera) {
    // Without figures the person lists are left as they are. With figures that are all out of
    // view, they are emptied below.
    if (camera.family<SimFigures>().figures.empty()) return;
    const auto visible = SimVisibleFigures(camera, SimCurrentView(camera));
    SimAiState& ai = camera.family<SimAiState>();
    ai.persons.clear();
    ai.draw_boxes.clear();
    for (const auto& [box, figure] : visible) {
        ai.persons.push_back(box);
        // Both lists are filled in the same order, and the figure's index serves as a lasting
        // number for its box.
        ai.draw_boxes.push_back({box.x, box.y, box.w, box.h, static_cast<std::uint32_t>(figure)});
    }
}

}  // namespace sim

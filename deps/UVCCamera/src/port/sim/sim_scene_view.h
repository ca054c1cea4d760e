#pragma once

// What a simulated camera looks at: a scene around it in degrees (pan -180..180
// left to right, tilt -90..90 bottom to top), the figures walking through it,
// and the view its picture shows now (where the gimbal points, how far it
// zooms, roll, mirror and the AI mode's crop). Persons, draw boxes and the
// tracking target are worked out from the same view as the picture.

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

class SimCamera;
struct SimPerson;

// One person walking to and fro between min_pan and max_pan (degrees), starting
// at start_pan in the direction of speed (degrees per second, negative: left).
struct SimFigure {
    double start_pan = 0;
    double tilt = -4;          // centre of the body
    double speed = 6;
    double min_pan = -60, max_pan = 60;
    double height = 24;        // degrees, head to feet
    std::array<std::uint8_t, 3> yuv{90, 150, 110};  // clothes
};

// Who walks in the camera's scene, through camera->WithFamily<sim::SimFigures>(…).
// Empty: nobody (the persons list stays whatever a test put there).
struct SimFigures {
    std::vector<SimFigure> figures;
};

// A figure where it is now: centre and size in degrees.
struct SimFigurePlace {
    double pan = 0, tilt = 0, width = 0, height = 0;
    std::array<std::uint8_t, 3> yuv{};
};

// The view of the picture: centre, horizontal field in degrees, roll in
// degrees (clockwise), mirrored left to right, and height / width of the frame.
struct SimView {
    double pan = 0, tilt = 0;
    double field = 70;
    double roll = 0;
    bool mirror = false;
    double aspect = 9.0 / 16.0;
};

constexpr double kSimWideField = 70;  // horizontal field at zoom 100

// The scene's pan (degrees, to the right) the gimbal's pan (arc seconds) looks
// at: the camera's pan grows to the left, as the pad's left arrow sends.
inline double SimScenePan(double gimbal_pan) { return -gimbal_pan / 3600.0; }
inline double SimGimbalPan(double scene_pan) { return -scene_pan * 3600.0; }

// The figures of the demo: one walking to and fro in front of the camera, and
// on every second camera another one behind it.
void SimAddDemoFigures(SimCamera& camera, int index);

std::vector<SimFigurePlace> SimFigurePlaces(const SimFigures& figures, double seconds);
// The box of a place as fractions of the frame (x, y top left, w, h); false
// when it lies outside the frame.
bool SimProjectBox(const SimView& view, const SimFigurePlace& place, SimPerson* box);

// With the camera's lock held: the view the picture shows now, and the persons
// it sees in it (each with the index of its figure).
SimView SimCurrentView(SimCamera& camera);
std::vector<std::pair<SimPerson, int>> SimVisibleFigures(SimCamera& camera, const SimView& view);
// Refreshes the persons list and the draw boxes from the figures (only when
// figures walk); with the camera's lock held.
void SimRefreshPersons(SimCamera& camera);

}  // namespace sim

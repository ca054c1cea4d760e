#pragma once

// Where things stand in every simulated camera's scene, in degrees: the
// painter draws them there and the AI modes crop them.

namespace sim {

struct SimSceneRegion {
    double pan, tilt, width, height;  // centre and size
};

constexpr SimSceneRegion kSimWhiteboard{45, 4, 40, 24};
constexpr SimSceneRegion kSimDesk{0, -58, 60, 24};

}  // namespace sim

#pragma once

// The picture of a simulated camera, drawn from its state: a view into a
// painted 360-degree scene (its own colours and its name in it), the camera's
// image processing as lookup tables, and the walking figures on top.
//
// Cost: the scene is painted once per camera; a picture is one table lookup
// per output sample, so a 4K picture takes a few milliseconds.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_scene_view.h"

struct AVFrame;

namespace sim {

class SimCamera;

// A panorama: 360 degrees of pan across, 180 of tilt down; luma at full size,
// chroma at half size both ways.
struct SimScene {
    static constexpr int kWidth = 4096, kHeight = 2048;
    std::vector<std::uint8_t> y, cb, cr;
};

// Everything a picture depends on, taken under the camera's lock; two equal
// states give the same picture.
struct SimPictureState {
    SimView view;
    std::array<std::uint8_t, 256> y_table{}, cb_table{}, cr_table{};
    int sharpen = 0;  // -16..16: blur below 0, sharpen above
    std::vector<SimFigurePlace> figures;
    std::vector<SimPerson> boxes;  // drawn in the video when the camera is asked to
    std::string clock;             // the stream's running clock, shown in a corner (set by the stream)

    bool operator==(const SimPictureState& other) const;
    bool operator!=(const SimPictureState& other) const { return !(*this == other); }
};

// With the camera's lock held.
SimPictureState SimTakePictureState(SimCamera& camera);
// The camera's scene, painted on first use (without the camera's lock).
std::shared_ptr<const SimScene> SimSceneOf(SimCamera& camera);
// A 3x5 glyph of the scene's lettering, rows top to bottom, '#' set.
const char* SimGlyph(char c);
// Draws into a planar 4:2:2 frame (full range) of any size.
void SimDrawPicture(const SimScene& scene, const SimPictureState& state, AVFrame* frame);

}  // namespace sim

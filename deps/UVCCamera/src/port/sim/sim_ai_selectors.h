#pragma once

// The camera's on-board AI as its extension unit shows it: video mode with its
// parameters (selector 2), gestures (5, 6), boxes (8), region (15), tracking
// speed and composition (18, 19), persons and target (20, 21) and the
// extend-function word (27).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

class SimCamera;

struct SimPerson {
    float x = 0, y = 0, w = 0, h = 0;
};

struct SimDrawBox {
    float x = 0, y = 0, w = 0, h = 0;
    std::uint32_t extra = 0;
};

struct SimTrackTarget {
    float x = 0, y = 0;
};

struct SimAiState {
    // Selector 2. A camera whose selector 2 is 46 bytes (legacy firmware) keeps
    // 44 whiteboard bytes and no positions; newer ones use the first 36.
    std::uint8_t video_mode = 0;
    std::uint8_t mode_param = 0;
    std::array<std::uint8_t, 44> whiteboard{};
    std::int32_t tilt = 0, pan = 0, roll = 0;
    std::int16_t zoom = 100;
    int video_mode_writes = 0;

    std::uint8_t composition_style = 0;
    std::uint8_t tracking_speed = 1;
    std::vector<SimPerson> persons;           // whom the camera sees now
    std::optional<SimTrackTarget> target;     // the last point the host chose
    int tracked_person = -1;                  // index into persons, -1: nobody at the point
    int tracked_figure = -1;                  // the walking figure chosen (sim_scene_view.h), -1: none
    std::uint8_t draw_box_type = 0;           // bit 0 draw in the video, bit 1 report to the host
    std::vector<SimDrawBox> draw_boxes;       // reported only while bit 1 is set
    std::uint8_t gestures = 0x0E;             // palm, L and V on
    std::array<std::uint8_t, 5> gesture_config{};
    std::uint16_t extend_func = 0x0011;       // AI zoom and all gestures on
    std::uint8_t region_mode = 0, region_param = 0;
    std::array<std::int16_t, 4> region_values{};
};

// A hand gesture in front of the camera (bit numbers of the gesture byte).
enum class SimGesture { Palm = 1, L = 2, V = 3 };

// The camera sees a gesture and does what its firmware does when that gesture
// and the gestures of the extend-function word are on: palm toggles tracking
// (auto composition), L toggles between 1x and 2x zoom, V toggles the
// whiteboard. Returns whether it acted. Takes the camera's lock.
bool SimShowGesture(SimCamera& camera, SimGesture gesture);

void InstallAiSelectors(SimCamera& camera);

}  // namespace sim

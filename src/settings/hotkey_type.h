#pragma once

#include <QObject>

namespace Webcam {

// The program's global hotkeys. A hotkey's type is its id everywhere: the settings keep
// one row per id, and the hotkey set holds one Hotkey per id.
class HotkeyTypes {
    Q_GADGET

public:
    enum Type {
        AutoTracking = 0,
        Whiteboard = 1,
        Overhead = 2,
        Deskview = 3,
        GimbalUp = 4,
        GimbalDown = 5,
        GimbalLeft = 6,
        GimbalRight = 7,
        GimbalReset = 8,
        ZoomIn = 9,
        ZoomOut = 10,
        PresetPos1 = 11,
        PresetPos2 = 12,
        PresetPos3 = 13,
        PresetPos4 = 14,
        PresetPos5 = 15,
        PresetPos6 = 16,
        Device1 = 17,
        Device2 = 18,
        Device3 = 19,
        UiModeSwitch = 20,
    };
    Q_ENUM(Type)

    static constexpr int kCount = UiModeSwitch + 1;
};

}  // namespace Webcam

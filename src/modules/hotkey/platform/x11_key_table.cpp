#include "modules/hotkey/platform/x11_key_table.h"

namespace Webcam {

namespace {

// A run of consecutive keysyms mapped onto consecutive virtual keys.
struct KeysymRange {
    std::uint32_t first_keysym;
    std::uint32_t last_keysym;
    int first_vk;
};

constexpr KeysymRange kRanges[] = {
    {0x0061, 0x007a, 65},   // a .. z
    {0x0041, 0x005a, 65},   // A .. Z
    {0x0030, 0x0039, 48},   // 0 .. 9
    {0xffb0, 0xffb9, 96},   // KP_0 .. KP_9
    {0xffab, 0xffab, 107},  // KP_Add
    {0x003d, 0x003d, 187},  // equal
    {0x002b, 0x002b, 187},  // plus
    {0x002d, 0x002d, 189},  // minus
    {0xffad, 0xffad, 109},  // KP_Subtract
    {0xff51, 0xff54, 37},   // Left, Up, Right, Down
    {0xffe1, 0xffe2, 160},  // Shift_L, Shift_R
    {0xffe3, 0xffe4, 162},  // Control_L, Control_R
    {0xffe9, 0xffea, 164},  // Alt_L, Alt_R
};

}  // namespace

int VirtualKeyFromKeysym(std::uint32_t keysym) {
    for (const KeysymRange& range : kRanges) {
        if (keysym >= range.first_keysym && keysym <= range.last_keysym)
            return range.first_vk + static_cast<int>(keysym - range.first_keysym);
    }
    return 0;
}

}  // namespace Webcam

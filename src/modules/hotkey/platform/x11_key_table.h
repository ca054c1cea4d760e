#pragma once

#include <cstdint>

namespace Webcam {

// The virtual-key code of an X keysym, 0 for keysyms the hotkeys do not use.
int VirtualKeyFromKeysym(std::uint32_t keysym);

}  // namespace Webcam

#pragma once

namespace orlo_test {

// The pointer of the X screen driven through the XTest extension, as a user's hand would.
// Each is false when there is no display or no XTest.
bool XTestMove(int screenX, int screenY);
bool XTestButton(bool press);
bool XTestClick(int screenX, int screenY);
// One notch of the mouse wheel at a screen position, down (towards the end) or up.
bool XTestWheel(int screenX, int screenY, bool down);

}  // namespace orlo_test

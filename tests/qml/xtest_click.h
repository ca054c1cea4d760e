#pragma once

namespace orlo_test {

// A left click at a point of the X screen, sent through the XTest extension as a user's
// pointer would. False when there is no display or no XTest.
bool XTestClick(int screenX, int screenY);

}  // namespace orlo_test

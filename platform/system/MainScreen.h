#pragma once
// The height of the main screen's frame, which flips between the platform's
// screen coordinates and the framework's. The display layer that owns the screen
// list installs the source; without one there is no screen and the height is 0.
#include <functional>

namespace Native {

double MainScreenHeight();
void SetMainScreenHeightSource(std::function<double()> source);

} // namespace Native

#pragma once
// The headless back end's screens with a second one of backing scale 2 to the right of
// the main one, for tests that move a window between densities.
#include <vector>

#include "platform/ui/Screen.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace support {

inline std::vector<Native::ScreenInfo> ScreensWithADenseOne()
{
    std::vector<Native::ScreenInfo> screens = Native::HeadlessBackend::DefaultScreens();
    Native::ScreenInfo dense = screens[0];
    dense.id = 2;
    dense.frame = {{1440, 0}, {1440, 900}};
    dense.visibleFrame = dense.frame;
    dense.backingScale = 2;
    screens.push_back(dense);
    return screens;
}

// Those screens on the back end for the holder's lifetime, the default ones after.
class DenseScreenBeside {
public:
    explicit DenseScreenBeside(Native::HeadlessBackend& backend) : backend_(backend) { backend_.SetScreens(screens); }
    ~DenseScreenBeside() { backend_.SetScreens(Native::HeadlessBackend::DefaultScreens()); }
    DenseScreenBeside(const DenseScreenBeside&) = delete;
    DenseScreenBeside& operator=(const DenseScreenBeside&) = delete;

    std::vector<Native::ScreenInfo> screens = ScreensWithADenseOne();

private:
    Native::HeadlessBackend& backend_;
};

} // namespace support

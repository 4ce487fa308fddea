#pragma once
// The screens the back end shows: frames in screen coordinates (origin at the bottom
// left of the first screen, y up), the part free of panels, scale and depth.
#include <functional>
#include <string>
#include <vector>

#include "platform/system/Geometry.h"

namespace Native {

struct ScreenInfo {
    Rect frame;
    Rect visibleFrame;
    double backingScale = 1;
    int depth = 24; // bits per pixel
    int colorComponents = 3;
    int bitsPerComponent = 8;
    Size millimetres;
    unsigned id = 0;
    std::string name;
    // The current mode's pixel encoding; empty: the one its depth gives (PixelEncoding).
    std::string pixelEncoding;
};

namespace Screens {

// The screens, the first being the one whose frame flips coordinates.
std::vector<ScreenInfo> All();
// The first screen; a 0 x 0 screen when there is none.
ScreenInfo Main();
// The screen sharing the most area with the frame (the window's screen); false when
// the frame meets none. The second form answers the first screen then.
bool ForFrame(const Rect& frame, ScreenInfo& screen);
ScreenInfo ForFrame(const Rect& frame);
// Called after the screens changed (headless: SetScreens; desktop: monitors).
int AddChangeHandler(std::function<void()> handler);
void RemoveChangeHandler(int id);
// The back end reports a change.
void NotifyChanged();
// The screen's pixel encoding: its own text when it has one, else by depth (24 and
// 32-bit visuals the 8-bit-per-channel text, 30 the 10-bit one, 16 the 5-bit one,
// 8 the 8-bit indexed one); empty for any other depth.
std::string PixelEncoding(const ScreenInfo& screen);
// The system interface mode a full-screen presentation asks for (0 normal, 3 all
// hidden, 4 hidden until the pointer reaches it): recorded only, since nothing is
// hidden on this platform.
void SetSystemUIMode(int mode, int options);
int SystemUIMode();
// There is no global menu bar on this platform.
inline double MenuBarHeight()
{
    return 0;
}

} // namespace Screens

namespace Headless {
// The headless back end's screens; the default is one 1440 x 900 screen at scale 1.
void SetScreens(std::vector<ScreenInfo> screens);
} // namespace Headless

} // namespace Native

/*
 * Supplies a display that exists just in memory: a list of screens, plain window peers and a main
 * run loop on virtual time. Construction and Reset both restore the default screens and restart
 * the clock.
 */
#include "platform/ui/headless/HeadlessBackend.h"

#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"

#include <cstdlib>

namespace Native {

HeadlessBackend::HeadlessBackend()
{
    Reset();
}

std::vector<ScreenInfo> HeadlessBackend::DefaultScreens()
{
    ScreenInfo main;
    main.frame = {{0, 0}, {1440, 900}};
    main.visibleFrame = {{0, 0}, {1440, 878}};
    main.millimetres = {381, 238};
    main.id = 1;
    main.name = "Headless";
    // A host run may ask for a denser screen, as a user's 2x display would be.
    if (const char* scale = std::getenv("ORTHELION_BACKING_SCALE")) {
        const double v = std::strtod(scale, nullptr);
        // Text that is no number reads as 0 and is ignored like any value outside 1 to 4: "2" is
        // taken, "8" is not.
        if (v >= 1 && v <= 4)
            main.backingScale = v;
    }
    return {main};
}

void HeadlessBackend::Reset()
{
    screens_ = DefaultScreens();
    RunLoop::Main().UseVirtualClock(kStartTime);
}

void HeadlessBackend::SetScreens(std::vector<ScreenInfo> screens)
{
    // Stored before the notice, so a listener asking for the screens gets the new ones.
    screens_ = std::move(screens);
    Screens::NotifyChanged();
}

std::unique_ptr<WindowPeer> HeadlessBackend::MakePeer(Window&)
{
    return std::make_unique<WindowPeer>();
}

std::unique_ptr<Backend> MakeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

namespace Headless {
void SetScreens(std::vector<ScreenInfo> screens)
{
    // Does nothing when another back end is running.
    if (auto* backend = dynamic_cast<HeadlessBackend*>(&Application::Shared().GetBackend()))
        backend->SetScreens(std::move(screens));
}
} // namespace Headless

} // namespace Native

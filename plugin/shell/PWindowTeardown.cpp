#include "plugin/shell/PWindowTeardown.h"

#include "framework/ui/CWindow.h"
#include "framework/ui/CallbackGuard.h"

namespace Project {

void DestructShellWindow(Kalvex::CWindow& window) noexcept
{
    if (Kalvex::GuardedCall([&] { window.DestructWindow(); }))
        return;
    // The rest of the teardown still runs, down to the native window itself: its
    // partners must not outlive the window, and the bases' own teardown then finds
    // nothing left to fail on.
    if (!Kalvex::GuardedCall([&] { window.DisposeWindow(); }))
        Kalvex::GuardedCall([&] { window.DisposeOSWindow(); });
}

} // namespace Project

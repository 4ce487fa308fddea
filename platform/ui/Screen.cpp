/*
 * Answers which screen a rectangle lies on and at what scale, and passes screen changes on to
 * windows and handlers. Each lookup asks the back end afresh, so nothing here goes stale when the
 * screens change. ForFrame picks by shared area but BackingScaleFor by the frame's centre, so the
 * two can settle on different screens.
 */
#include "platform/ui/Screen.h"

#include <algorithm>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {
std::map<int, std::function<void()>>& Handlers()
{
    static std::map<int, std::function<void()>> handlers;
    return handlers;
}
int g_nextHandler = 1;
} // namespace

namespace Screens {

std::vector<ScreenInfo> All()
{
    return Application::Shared().GetBackend().Screens();
}

ScreenInfo Main()
{
    auto all = All();
    return all.empty() ? ScreenInfo{} : all.front();
}

bool ForFrame(const Rect& frame, ScreenInfo& out)
{
    double best = 0;
    bool found = false;
    for (const ScreenInfo& s : All()) {
        const double w = std::min(frame.origin.x + frame.size.width, s.frame.origin.x + s.frame.size.width)
            - std::max(frame.origin.x, s.frame.origin.x);
        const double h = std::min(frame.origin.y + frame.size.height, s.frame.origin.y + s.frame.size.height)
            - std::max(frame.origin.y, s.frame.origin.y);
        // Edges that merely touch give a width or height of 0 and don't count. On equal areas the
        // earlier screen stays, as only a larger one replaces it.
        if (w > 0 && h > 0 && w * h > best) {
            best = w * h;
            out = s;
            found = true;
        }
    }
    return found;
}

ScreenInfo ForFrame(const Rect& frame)
{
    ScreenInfo s;
    return ForFrame(frame, s) ? s : Main();
}

int AddChangeHandler(std::function<void()> handler)
{
    // Ids start at 1 and are not reused after removal; the map's ascending order makes handlers
    // run in the order they were added.
    Handlers()[g_nextHandler] = std::move(handler);
    return g_nextHandler++;
}

void RemoveChangeHandler(int id)
{
    Handlers().erase(id);
}

void NotifyChanged()
{
    // Windows first take their screens' scales, so that the handlers see them settled.
    if (Application* app = Application::Existing()) {
        // A copy, as FollowScreenScale may change the application's list; a window gone from that
        // list by its turn is skipped.
        const std::vector<Window*> windows = app->Windows();
        for (Window* w : windows)
            if (std::find(app->Windows().begin(), app->Windows().end(), w) != app->Windows().end())
                w->FollowScreenScale();
    }
    // Handlers may add or remove handlers while running: the copy keeps the loop valid, but one
    // removed meanwhile still runs this time.
    auto copy = Handlers();
    for (auto& [id, handler] : copy)
        if (handler)
            handler();
}

std::string PixelEncoding(const ScreenInfo& screen)
{
    if (!screen.pixelEncoding.empty())
        return screen.pixelEncoding;
    switch (screen.depth) {
    case 24:
    case 32:
        return "--------RRRRRRRRGGGGGGGGBBBBBBBB";
    case 30:
        return "--RRRRRRRRRRGGGGGGGGGGBBBBBBBBBB";
    case 16:
    case 15:
        return "-RRRRRGGGGGBBBBB";
    case 8:
        return "PPPPPPPP";
    default:
        return std::string();
    }
}

namespace {
int g_systemUIMode = 0;
} // namespace

void SetSystemUIMode(int mode, int)
{
    g_systemUIMode = mode;
}
int SystemUIMode()
{
    return g_systemUIMode;
}

} // namespace Screens

double Backend::BackingScaleFor(const Rect& frame)
{
    // The screen holding the frame's centre; the first screen when none does.
    const auto screens = Screens();
    if (screens.empty())
        return 1;
    const double cx = frame.origin.x + frame.size.width / 2, cy = frame.origin.y + frame.size.height / 2;
    for (const auto& s : screens) {
        const Rect& f = s.frame;
        // The far edges are excluded: with screens spanning x 0 to 1440 and 1440 to 2880, a centre
        // at 1440 belongs to the second alone.
        if (cx >= f.origin.x && cx < f.origin.x + f.size.width && cy >= f.origin.y && cy < f.origin.y + f.size.height)
            return s.backingScale;
    }
    return screens.front().backingScale;
}

} // namespace Native

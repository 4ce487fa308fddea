#pragma once
// The display back end behind the application: headless (in-memory windows,
// screens set by the caller, the loop's virtual clock) or desktop (GDK 3).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Screen.h"

namespace Native {

class Window;

// What a back end keeps for one window.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void FrameChanged() {}
    virtual void Show() {}
    virtual void Hide() {}
    virtual void LevelChanged() {}
    virtual void HelperChanged() {}
    // Some of the backing surface changed: the rectangle in base coordinates.
    virtual void Flushed(const Rect&) {}
    virtual void CursorChanged() {}
    // The window's shape or its taking of clicks changed.
    virtual void ShapeChanged() {}
    // The title, the style or the size limits changed.
    virtual void TitleChanged() {}
    virtual void StyleChanged() {}
    virtual void SizeLimitsChanged() {}
    // Brings the window to the front and gives it the keyboard, as far as the display lets it.
    virtual void Focus() {}
    // The window became a child of another, or stopped being one.
    virtual void ParentChanged() {}
    // A shown window was ordered anew: in front of the others of its level (null), or
    // just behind the window given.
    virtual void Restack(const Window* /*inFront*/) {}
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool IsHeadless() const = 0;
    virtual std::vector<ScreenInfo> Screens() = 0;
    virtual std::unique_ptr<WindowPeer> MakePeer(Window& window) = 0;
    // The scale of backing pixels to points on the screen showing the rectangle.
    virtual double BackingScaleFor(const Rect& frame);
    // Where the pointer is now (screen coordinates), when the back end can ask the
    // display; otherwise the application keeps the place its events last reported.
    virtual bool PointerLocation(Point&) { return false; }
    // The height of the title bar above a titled window's content: the headless back
    // end's own 22 units; on the desktop what the window manager adds.
    virtual double TitleBarHeight() const { return 22; }
    // The frame a window takes for the one asked for: the display places windows on
    // whole pixels, so that a click lands on the point it lands on headless.
    virtual Rect AlignFrame(const Rect& frame) const { return frame; }
    // The display's clipboard, where the back end has one. Offer makes our text the
    // display's (null withdraws it); the answer says whose text the pasteboard gives.
    enum class ClipboardAnswer { Ours, Theirs, NoText };
    virtual void OfferClipboardText(const std::string*) {}
    // Ours: the process's copy stands; Theirs: another client's text, in the string;
    // NoText: another client holds no text we can take, or did not answer in time.
    virtual ClipboardAnswer ClipboardText(std::string&) { return ClipboardAnswer::Ours; }
    // Whether the display has input not yet taken into the application's queue.
    virtual bool InputPending() { return false; }
    // Whether the display gives the window the keys typed now (headless, every window).
    virtual bool HasKeyboard(const Window&) { return true; }
    // Whether queued motion may merge with the next (the application's coalescing); the
    // desktop delivers every motion the display reports, one by one.
    virtual bool MergesMotion() const { return true; }
    // Returns the back end to its starting state (headless only).
    virtual void Reset() {}
};

std::unique_ptr<Backend> MakeHeadlessBackend();
// Null when no display can be opened.
std::unique_ptr<Backend> MakeDesktopBackend();

} // namespace Native

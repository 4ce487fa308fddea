#pragma once
// The native window's partners: the delegate and the content view hold a back
// pointer to their framework window and forward every native call to it. Nothing
// a call throws goes back into the platform: it is reported, and the call answers
// its not-handled or default result.
#include "platform/ui/Window.h"

namespace Kalvex {

class CWindow;

class OrthelionCocoaWindowDelegate : public Native::WindowDelegate {
public:
    explicit OrthelionCocoaWindowDelegate(CWindow* window) : window_(window) {}
    CWindow* getKalvexWindow() const { return window_; }
    void Clear() { window_ = nullptr; }

    bool WindowShouldClose() override;
    void WindowWillClose() override;
    void WindowDidResize() override;
    void WindowDidMove() override;
    void WindowDidBecomeKey() override;
    void WindowDidResignKey() override;
    void WindowDidMiniaturize() override;
    void WindowDidDeminiaturize() override;
    bool WindowCanBecomeKey() override;
    Native::Rect WindowWillUseStandardFrame(const Native::Rect& defaultFrame) override;
    bool WindowShouldZoom(const Native::Rect& frame) override;
    Native::Size WindowWillResizeTo(const Native::Size& size) override;
    void WindowWillMove() override;
    // Forgets the frame zooming remembers for all windows.
    static void ResetStandardFrame();

private:
    CWindow* window_;
};

// Installs itself as the native window's event and draw handler.
class OrthelionCocoaContentView {
public:
    OrthelionCocoaContentView(CWindow* window, Native::Window& native);
    ~OrthelionCocoaContentView();
    void Clear() { window_ = nullptr; }
    // The draw call: rect is in the window's base coordinates (y up).
    void DrawRect(Native::GraphicsContext& context, const Native::Rect& rect);
    // Answers the handler's status; not handled when the call failed.
    int HandleEvent(const Native::Event& event);

private:
    CWindow* window_;
    Native::Window& native_;
};

} // namespace Kalvex

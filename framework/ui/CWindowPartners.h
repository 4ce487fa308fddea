#pragma once
// The native window's partners: the delegate and the content view hold a back
// pointer to their framework window and forward every native call to it. Nothing
// a call throws goes back into the platform: it is reported, and the call answers
// its not-handled or default result.
#include "platform/ui/DragSession.h"
#include "platform/ui/Window.h"

namespace Kalvex {

class CWindow;

class OrthelionCocoaWindowDelegate : public Native::WindowDelegate {
public:
    explicit OrthelionCocoaWindowDelegate(CWindow* window) : window_(window) {}
    CWindow* getKalvexWindow() const { return window_; }
    void Clear() { window_ = nullptr; }
    // The native window's own flag: while set it takes the keyboard even from a modal
    // window that is not its parent (selecting it forces it key for a moment); off at
    // first.
    void forceKeyWindow(bool force) { fForceKeyWindow = force; }

    bool WindowShouldClose() override;
    void WindowWillClose() override;
    void WindowDidResize() override;
    void WindowDidMove() override;
    void WindowDidBecomeKey() override;
    void WindowDidResignKey() override;
    void WindowDidResignMain() override;
    bool WindowCanBecomeMain() override;
    void WindowDidZoom() override;
    void WindowDidShow() override;
    void WindowDidHide() override;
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
    bool fForceKeyWindow = false;
};

// Installs itself as the native window's event and draw handler, and as the drag
// destination and drag source of the window's content.
class OrthelionCocoaContentView : public Native::DragDestination, public Native::DragSource {
public:
    OrthelionCocoaContentView(CWindow* window, Native::Window& native);
    ~OrthelionCocoaContentView();
    void Clear() { window_ = nullptr; }
    // The draw call: rect is in the window's base coordinates (y up).
    void DrawRect(Native::GraphicsContext& context, const Native::Rect& rect);
    // Answers the handler's status; not handled when the call failed.
    int HandleEvent(const Native::Event& event);
    // A key goes to the framework window before the native controls: true when the
    // window took it (or it was held back from the window), false leaves it to the
    // focused control and the buttons' key equivalents.
    bool HandleKey(const Native::Event& event);
    // The native window's backing scale changed: the framework window is told.
    void BackingPropertiesChanged();
    // The frame changed: the view tree follows a new size, and the window hears of
    // the change of its bounds.
    void GeometryChanged(bool resized);
    // Whether a click or key must not reach the window: another window is modal.
    bool IgnoreEvent() const;
    // The native window's gate while another window runs modally: clicks and keys as
    // IgnoreEvent says, and the release and drags of a click as its press went.
    bool IgnoresModalInput(const Native::Event& event);
    // The mouse-moved a window sees as it becomes key: the view under the pointer
    // takes it as entered.
    void DoMouseEntered(const Native::Event& event);
    // A press in the content may take the first responder: when the view under the
    // pointer can hold the keyboard focus (the window can, over no view). Becoming it,
    // the window takes the focus, or keeps it where it is within the window.
    bool AcceptsFirstResponder() const;
    bool BecomeFirstResponder();

    // Drags over the window go to the desktop's drag handlers.
    unsigned DraggingEntered(const Native::DraggingInfo& info) override;
    unsigned DraggingUpdated(const Native::DraggingInfo& info) override;
    void DraggingExited(const Native::DraggingInfo& info) override;
    bool PrepareForDragOperation(const Native::DraggingInfo&) override { return true; }
    bool PerformDragOperation(const Native::DraggingInfo& info) override;
    void ConcludeDragOperation(const Native::DraggingInfo& info) override;
    // A drag from the window may be copied, linked, moved or deleted.
    unsigned SourceOperationMask(bool) override { return 55; }
    // The running drag tracker learns where its drag ended.
    void DraggedImageEnded(Native::Point screen, unsigned operation) override;

private:
    // Whether the pointer lies inside the shown tip's window.
    static bool PointInTipFrame();
    // A stand-alone application's right click activates it and brings the window in
    // front as the key window.
    void BringForward();

    CWindow* window_;
    Native::Window& native_;
    // Whether the last press the modal gate saw went on to the window.
    bool pressTaken_ = false;
};

} // namespace Kalvex

#pragma once
// A native window: a number, a frame in screen coordinates (origin bottom left,
// y up) equal to its content rectangle, ordering and levels, an event handler, and
// the back end's peer that shows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Geometry.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Event.h"

namespace Native {

class GraphicsContext;
class WindowPeer;

enum WindowLevel : int { kNormalWindowLevel = 0, kFloatingWindowLevel = 3, kStatusWindowLevel = 25 };

// The frame's look: 0 is borderless.
enum WindowStyle : unsigned {
    kBorderlessWindowMask = 0,
    kTitledWindowMask = 1,
    kClosableWindowMask = 2,
    kMiniaturizableWindowMask = 4,
    kResizableWindowMask = 8,
    kUtilityWindowMask = 16
};

// What a panel is beside a plain window. A panel that does not float is a dialog: the
// display's window manager is told it is one, and modal.
enum class WindowKind { Window, Panel };

// Where a child window stands against its parent.
enum WindowOrderingMode : int { kWindowBelow = -1, kWindowAbove = 1 };

// The owner's side of a window (the framework's partner): asked before changes and
// told after them. The window never owns it.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual bool WindowShouldClose() { return true; }
    virtual void WindowWillClose() {}
    virtual void WindowDidResize() {}
    virtual void WindowDidMove() {}
    virtual void WindowDidBecomeKey() {}
    virtual void WindowDidResignKey() {}
    virtual void WindowDidResignMain() {}
    virtual void WindowDidMiniaturize() {}
    virtual void WindowDidDeminiaturize() {}
    virtual bool WindowCanBecomeKey() { return true; }
    virtual bool WindowCanBecomeMain() { return false; }
    // Zooming: the frame to zoom to for the screen's default frame, and whether to.
    virtual Rect WindowWillUseStandardFrame(const Rect& defaultFrame) { return defaultFrame; }
    virtual bool WindowShouldZoom(const Rect&) { return true; }
    // A user's resize asks for a frame size; the answer is the size taken.
    virtual Size WindowWillResizeTo(const Size& size) { return size; }
    virtual void WindowWillMove() {}
    // Told after the zoom button's change of frame, after the resize.
    virtual void WindowDidZoom() {}
    // Told when the window came onto the screen or left it.
    virtual void WindowDidShow() {}
    virtual void WindowDidHide() {}
};

class Window {
public:
    explicit Window(const Rect& contentRect);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // A window of a style and kind; the content rectangle is where its content lies.
    Window(const Rect& contentRect, unsigned styleMask, WindowKind kind);

    unsigned StyleMask() const { return style_; }
    void SetStyleMask(unsigned mask);
    WindowKind Kind() const { return kind_; }
    bool IsFloatingPanel() const { return floatingPanel_; }
    // A floating panel floats above the plain windows.
    void SetFloatingPanel(bool on)
    {
        floatingPanel_ = on;
        SetLevel(on ? kFloatingWindowLevel : kNormalWindowLevel);
    }
    bool HidesOnDeactivate() const { return hidesOnDeactivate_; }
    void SetHidesOnDeactivate(bool on) { hidesOnDeactivate_ = on; }
    bool HasShadow() const { return shadow_; }
    void SetHasShadow(bool on) { shadow_ = on; }
    bool IsOpaque() const { return opaque_; }
    void SetOpaque(bool on) { opaque_ = on; }
    bool WorksWhenModal() const { return worksWhenModal_; }
    void SetWorksWhenModal(bool on) { worksWhenModal_ = on; }
    const std::u16string& Title() const { return title_; }
    void SetTitle(const std::u16string& title);
    WindowDelegate* Delegate() const { return delegate_; }
    void SetDelegate(WindowDelegate* delegate) { delegate_ = delegate; }
    bool IsZoomed() const { return zoomed_; }
    void SetZoomed(bool on) { zoomed_ = on; }
    // Whether the frame offers the user a zoom (the window manager's maximize) when the
    // window is resizable; on unless turned off.
    bool CanZoom() const { return canZoom_; }
    void SetCanZoom(bool on);
    bool IsMiniaturized() const { return miniaturized_; }
    // Between the standard frame the delegate picks for the screen's visible frame and
    // back, as the zoom button does.
    void Zoom();
    // What a user's drag of the frame's edge or of the title bar does: the delegate is
    // told before and after.
    void UserResize(const Size& frameSize);
    void UserMove(const Point& frameOrigin);
    // A user's move and resize at once (the display's window manager reports both in
    // one): told it will move, asked for the size, placed with the top-left corner
    // where the user put it, then told it resized and moved.
    void UserChangeFrame(const Rect& frame);
    // The content sizes a user's resize may give (the window manager's size hints).
    const Size& ContentMinSize() const { return minSize_; }
    const Size& ContentMaxSize() const { return maxSize_; }
    void SetContentSizeLimits(const Size& min, const Size& max);

    // The key window takes the keyboard; the main window is the one the key window
    // works for (the same window here, when it can be main). Each change tells the
    // delegates: the old window resigns, then the new one becomes key.
    bool IsKeyWindow() const;
    bool IsMainWindow() const;
    void MakeKeyWindow();
    // The window stops being key (and main): the application lost the keyboard.
    void ResignKeyWindow();
    // Brings the window to the front and asks the display for the keyboard.
    void Focus();
    // Brings the window to the front and makes it key, the display giving it the
    // keyboard too; a window that may not be key only comes to the front.
    void MakeKeyAndOrderFront();
    // Miniaturizing hides the window and tells the delegate; deminiaturizing shows it.
    void Miniaturize();
    void Deminiaturize();

    // Between content and frame rectangles (screen coordinates) for this style: the
    // title bar the back end draws above a titled window's content.
    Rect FrameRectForContentRect(const Rect& content) const;
    Rect ContentRectForFrameRect(const Rect& frame) const;
    Rect WindowFrame() const { return FrameRectForContentRect(frame_); }
    // Places the window's frame (title bar included).
    void SetWindowFrame(const Rect& frame) { SetFrame(ContentRectForFrameRect(frame)); }
    void SetFrameOrigin(const Point& frameOrigin) { SetWindowFrame({frameOrigin, WindowFrame().size}); }
    // The frame moved so that its top edge lies on the screen's visible frame: below
    // its top and above its bottom; a resizable window taller than it is made its height.
    Rect ConstrainFrameRect(const Rect& frame, const Rect& visibleFrame) const;
    // Centres the frame on its screen's visible frame: exactly across, and a third of
    // the room left above it, two thirds below.
    void Center();

    // Shows the window just below the visible window of that number at its level,
    // below all of its level for 0 or a number not shown.
    void OrderBelow(int number);

    // Parent and child windows: a child is shown just above (or below) its parent and
    // stays there as either is ordered, whatever their levels; it moves with the
    // parent's top-left corner. The parent never owns it: a window going leaves
    // its children alone and its parent without it. A window already a child of
    // another moves over; one that would become its own ancestor is refused.
    void AddChildWindow(Window& child, WindowOrderingMode place);
    // The child stays where it stands on the screen.
    void RemoveChildWindow(Window& child);
    Window* ParentWindow() const { return parent_; }
    const std::vector<Window*>& ChildWindows() const { return children_; }
    // What a click on the close box does: asks the delegate, then closes (hidden and
    // told it will close). A window without a close box stays as it is. Answers
    // whether it closed.
    bool PerformClose();
    // The window manager's request to close the window (its close button): as a click
    // on the close box, except while a modal run of another window, the save panel or
    // the colour panel holds the user's input, when nothing happens.
    bool HandleCloseRequest();
    void Close();

    int Number() const { return number_; }
    const Rect& Frame() const { return frame_; }
    Rect ContentRect() const { return frame_; }
    void SetFrame(const Rect& frame);
    // Between the window's base coordinates (origin at the content's bottom left) and
    // the screen's.
    Point ConvertBaseToScreen(Point p) const { return {p.x + frame_.origin.x, p.y + frame_.origin.y}; }
    Point ConvertScreenToBase(Point p) const { return {p.x - frame_.origin.x, p.y - frame_.origin.y}; }

    // Shows the window in front of the others of its level, or hides it. The key window
    // hidden gives the keyboard to the window behind it that takes it.
    void OrderFront();
    void OrderOut();
    bool IsVisible() const { return visible_; }
    int Level() const { return level_; }
    void SetLevel(int level);
    // A floating helper (a tool tip) never takes the focus, not even when shown.
    bool IsFloatingHelper() const { return floatingHelper_; }
    void SetFloatingHelper(bool on);
    // A tip, menu or popup: a helper, or an untitled window above the normal level. The
    // display shows it unmanaged, and the keyboard never passes to it.
    bool IsPopupLike() const
    {
        return floatingHelper_ || (!(style_ & kTitledWindowMask) && level_ > kNormalWindowLevel);
    }

    using EventHandler = std::function<void(const Event&)>;
    void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    const EventHandler& GetEventHandler() const { return handler_; }
    // The content's first word on a key: true when it took the key. What it leaves is
    // the controls' (the focused control, then the buttons' key equivalents); the
    // event handler then sees no keys.
    using KeyHandler = std::function<bool(const Event&)>;
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    const KeyHandler& GetKeyHandler() const { return keyHandler_; }
    // The content as a responder: a press in it, on no control, makes it the first
    // responder when it accepts (the control that was resigns first); become is told.
    // Without them the content never takes the responder from a control.
    struct ContentResponder {
        std::function<bool()> accepts;
        std::function<bool()> become;
    };
    void SetContentResponder(ContentResponder responder) { contentResponder_ = std::move(responder); }
    const ContentResponder& GetContentResponder() const { return contentResponder_; }
    // The owner's word on the user's input while another window runs modally: the
    // gate answers whether a click, key or wheel event aimed at the window is ignored.
    // Without one the modal run holds them all back from the window.
    using InputGate = std::function<bool(const Event&)>;
    void SetModalInputGate(InputGate gate) { modalGate_ = std::move(gate); }
    const InputGate& ModalInputGate() const { return modalGate_; }

    // The backing surface: the content at the backing scale, drawn through a bitmap
    // context whose base space is the window's (points, y up). Pixels are premultiplied
    // bytes A, R, G, B, the top row first.
    using DrawHandler = std::function<void(GraphicsContext& context, const Rect& dirty)>;
    void SetDrawHandler(DrawHandler handler) { drawHandler_ = std::move(handler); }
    double BackingScale() const { return scale_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    std::size_t BytesPerRow() const { return std::size_t(pixelWidth_) * 4; }
    const std::uint8_t* Pixels() const { return pixels_ ? pixels_->data() : nullptr; }
    // The device pixel (x, y) from the top left as premultiplied 0xAARRGGBB; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;
    GraphicsContext* BackingContext() const { return context_.get(); }

    // Drawing outside a display pass. LockFocus makes a context over the backing
    // surface the application's current one, set up as the content is for a display
    // (points, y down from the content's top-left corner) and clipped to the content;
    // UnlockFocus makes the earlier one current again and shows what was drawn, as
    // flushing that context and the next display do. Locks nest. During the window's
    // display pass, or without a surface, no context is current until the unlock.
    void LockFocus();
    void UnlockFocus();

    // Marks part of the content (base coordinates) for the next display.
    void SetNeedsDisplayInRect(const Rect& r);
    void SetNeedsDisplay() { SetNeedsDisplayInRect({{0, 0}, frame_.size}); }
    // Marks the whole content, or forgets what is marked (nothing is drawn until the
    // next mark).
    void SetViewsNeedDisplay(bool on);
    bool NeedsDisplay() const { return !dirty_.empty(); }
    const std::vector<Rect>& DirtyRects() const { return dirty_; }
    // Draws the marked parts (clipped to them) through the draw handler and shows them;
    // the application does this for every window before the loop waits.
    void DisplayIfNeeded();
    void Display();
    // Moves the pixels inside r (base coordinates) by (dx, dy); what leaves r is lost,
    // what is uncovered keeps its old pixels until drawn.
    void ScrollRect(const Rect& r, double dx, double dy);
    // Resizes the surface to the frame at the back end's scale; marks everything.
    void UpdateBackingScale();
    // Told after the backing scale changed, the surface made anew at the new scale:
    // the window moved to a screen of another scale, or its screen changed.
    using BackingHandler = std::function<void()>;
    void SetBackingChangeHandler(BackingHandler handler) { backingHandler_ = std::move(handler); }
    // Told after every change of the frame: whether the content changed its size (the
    // content view's geometry) or the window only moved.
    using GeometryHandler = std::function<void(bool resized)>;
    void SetGeometryHandler(GeometryHandler handler) { geometryHandler_ = std::move(handler); }
    // Takes the scale of the screen the window is now on, when it differs.
    void FollowScreenScale();

    void SetCursor(const Cursor& cursor);

    // The window shows only inside these rectangles (base coordinates); none means the
    // whole window. One that ignores the mouse lets clicks through to what lies below.
    void SetShape(std::vector<Rect> rects);
    const std::vector<Rect>& Shape() const { return shape_; }
    bool ShapeContains(Point base) const;
    bool IgnoresMouseEvents() const { return ignoresMouse_; }
    void SetIgnoresMouseEvents(bool on);
    // The cursor the application set; the window shows it except over a control that
    // has a cursor of its own (a text field's I-beam), as native controls show theirs.
    const Cursor& GetCursor() const { return cursor_; }
    Cursor ShownCursor() const;
    // The shape the control under the pointer asks for; none shows the application's.
    void SetControlCursor(std::optional<CursorShape> shape);

private:
    void MakeSurface();
    // Now on the screen: the peer shows it and the delegate hears.
    void Shown();
    // The key window has gone from the screen: the next window that takes the keyboard
    // becomes key, on the display as well.
    void PassKeyBehind();
    // The window's family (its topmost ancestor and all below it) restacked on the
    // display as the order has them.
    void RestackFamily();
    // The windows sorted front to back, each family gathered around its parent.
    static std::vector<Window*> InFamilyOrder(const std::vector<Window*>& sorted);
    // The back end's scale for the frame, within what a surface may take.
    double ScreenScale() const;
    void BackingChanged(double before);
    // The pixel rectangle (left, top, right, bottom) covering a base rectangle, cut to the surface.
    bool PixelBounds(const Rect& r, int& left, int& top, int& right, int& bottom) const;
    struct FocusSurface;
    // Shows what was drawn through the focus context and not shown yet.
    void ShowFocusDrawing();

    friend std::vector<Window*> OrderedWindows();
    friend std::vector<Window*> OrderedWindowsWithMiniaturized();
    int number_;
    Rect frame_;
    unsigned style_ = kBorderlessWindowMask;
    WindowKind kind_ = WindowKind::Window;
    bool floatingPanel_ = false, hidesOnDeactivate_ = false, shadow_ = false, opaque_ = true, worksWhenModal_ = false;
    bool zoomed_ = false, miniaturized_ = false, canZoom_ = true;
    Size minSize_{0, 0}, maxSize_{1e9, 1e9};
    std::u16string title_;
    WindowDelegate* delegate_ = nullptr;
    bool visible_ = false;
    int level_ = kNormalWindowLevel;
    bool floatingHelper_ = false;
    unsigned long orderStamp_ = 0;
    EventHandler handler_;
    KeyHandler keyHandler_;
    ContentResponder contentResponder_;
    InputGate modalGate_;
    DrawHandler drawHandler_;
    BackingHandler backingHandler_;
    GeometryHandler geometryHandler_;
    double scale_ = 1;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    // Shared with the focus context, which may outlive a surface made anew.
    std::shared_ptr<std::vector<std::uint8_t>> pixels_;
    std::shared_ptr<GraphicsContext> context_;
    std::shared_ptr<FocusSurface> focus_;
    // One per open lock: the surface it draws into, or null.
    std::vector<std::shared_ptr<FocusSurface>> focusLocks_;
    std::vector<Rect> dirty_;
    Cursor cursor_;
    std::optional<CursorShape> controlCursor_;
    std::vector<Rect> shape_;
    bool ignoresMouse_ = false;
    Window* parent_ = nullptr;
    WindowOrderingMode place_ = kWindowAbove; // against the parent
    std::vector<Window*> children_; // in the order they were added
    std::unique_ptr<WindowPeer> peer_;
};

// Visible windows front to back: higher levels first, then the most recently
// ordered front, each child just in front of (or behind) its parent.
std::vector<Window*> OrderedWindows();
// The same with the miniaturized windows among them, each where it stood when it left
// the screen.
std::vector<Window*> OrderedWindowsWithMiniaturized();

} // namespace Native

#pragma once
// The stand-in's native controls: views that are children of a window's content
// view (flipped: y down from the content's top-left corner). Each has a frame,
// hidden and enabled flags, a needs-display flag and an action; the framework's
// partners override the hooks. Controls paint after the content, in child order,
// each clipped to its frame; a mouse-down goes to the topmost visible, enabled
// control under the point, keys to the window's first responder. The same on both
// back ends: no toolkit widgets.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Geometry.h"
#include "platform/ui/Cursor.h"

namespace Native {

class GraphicsContext;
class Window;
struct Event;

// Point sizes of the system font and of the small system font.
constexpr double kSystemFontSize = 13;
constexpr double kSmallSystemFontSize = 11;
double SystemFontSize();
double SmallSystemFontSize();

enum class ControlSize : int { Regular = 0, Small = 1, Mini = 2 };

class ControlView {
public:
    explicit ControlView(const Rect& frame);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    // In the content view's coordinates; a negative size is kept at zero.
    const Rect& Frame() const { return frame_; }
    void SetFrame(const Rect& frame);
    Rect Bounds() const { return {{0, 0}, frame_.size}; }

    bool IsHidden() const { return hidden_; }
    void SetHidden(bool hidden);
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    ControlSize GetControlSize() const { return size_; }
    void SetControlSize(ControlSize size) { size_ = size; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    double FontSize() const { return fontSize_; }
    void SetFontSize(double size) { fontSize_ = size; }

    // Marks the whole control for the window's next display.
    bool NeedsDisplay() const { return needsDisplay_; }
    void SetNeedsDisplay(bool needs);
    // Displays the control now when it needs it; inside its window's own display pass
    // nothing happens, since the controls are painted after the content there.
    void DisplayIfNeeded();

    using Action = std::function<void(ControlView&)>;
    void SetAction(Action action) { action_ = std::move(action); }
    // What a press or a committing key calls; the action by default.
    virtual void PerformAction();

    // Hooks: bounds are the control's own (origin at its top-left, y down).
    virtual void Draw(GraphicsContext& context, const Rect& bounds);
    virtual void MouseDown(const Event& event);
    virtual void MouseDragged(const Event&) {}
    virtual void MouseUp(const Event&) {}
    // True when the key was taken; an untaken key goes on to the window.
    virtual bool KeyDown(const Event&) { return false; }
    virtual bool KeyUp(const Event&) { return false; }
    // The cursor the window shows while the pointer is over the control; none leaves
    // the application's.
    virtual std::optional<CursorShape> OwnCursor() const { return std::nullopt; }
    virtual bool AcceptsFirstResponder() const { return false; }
    virtual bool BecomeFirstResponder() { return true; }
    virtual bool ResignFirstResponder() { return true; }

    // The window whose content view holds the control; null while it is unattached.
    Window* GetWindow() const { return window_; }
    void AddToWindow(Window* window);
    void RemoveFromSuperview();
    // An event's window location (base coordinates, y up) in the control's bounds.
    Point ConvertFromBase(Point base) const;

private:
    friend void DetachControls(Window* window);
    friend void PaintControls(Window& window, GraphicsContext& context);
    void MarkWindow() const;
    Rect frame_;
    bool hidden_ = false;
    bool enabled_ = true;
    bool needsDisplay_ = true;
    ControlSize size_ = ControlSize::Regular;
    double fontSize_ = kSystemFontSize;
    std::string title_;
    Action action_;
    Window* window_ = nullptr;
};

// The controls of a window's content view in child order.
std::vector<ControlView*> ControlsOf(const Window* window);
// The topmost visible, enabled control under a content-view point, or null.
ControlView* ControlAt(const Window* window, Point contentPoint);
ControlView* FirstResponder(const Window* window);
// False when the current responder refuses to resign or the control refuses to
// become it; null makes the window itself the responder.
bool MakeFirstResponder(Window* window, ControlView* control);
// Makes the content itself the first responder, as a press on it does: the control that
// was resigns, then the content is told it became it (when it refuses, the window is
// the responder). False when the control will not resign.
bool MakeContentFirstResponder(Window* window);
bool ContentIsFirstResponder(const Window* window);
// Whether the window is inside its own display pass.
bool IsWindowDisplaying(const Window* window);

// For the window and the application: paints the visible controls over the
// content (context in the window's base space), routes an event to the controls
// and answers whether one took it, and forgets a window's controls as it goes.
void PaintControls(Window& window, GraphicsContext& context);
bool DispatchToControls(Window& window, const Event& event);
void DetachControls(Window* window);

// The modifiers and time of the event being dispatched (0 when none is).
unsigned DispatchedEventModifiers();
double DispatchedEventTime();
class EventDispatchScope {
public:
    explicit EventDispatchScope(const Event& event);
    ~EventDispatchScope();
    EventDispatchScope(const EventDispatchScope&) = delete;
    EventDispatchScope& operator=(const EventDispatchScope&) = delete;

private:
    unsigned modifiers_;
    double time_;
};

// Marks a window as inside its display pass for the scope's life.
class DisplayPassScope {
public:
    explicit DisplayPassScope(const Window* window);
    ~DisplayPassScope();
    DisplayPassScope(const DisplayPassScope&) = delete;
    DisplayPassScope& operator=(const DisplayPassScope&) = delete;

private:
    const Window* window_;
};

} // namespace Native

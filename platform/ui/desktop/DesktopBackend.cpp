#include <gdk/gdk.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Backend.h"
#include "platform/ui/KeyTable.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/desktop/DesktopClipboard.h"
#include "platform/ui/desktop/DesktopToolkit.h"
#include "platform/ui/desktop/DesktopX11.h"

namespace Native {

namespace {

class DesktopPeer;

// The back end's state: one display, our GDK windows by handle.
struct Desktop {
    GdkDisplay* display = nullptr;
    std::map<GdkWindow*, DesktopPeer*> peers;
    // Click counting: the last press's button, place and time.
    int lastButton = -1;
    double lastPressTime = -1;
    Point lastPressPoint;
    int clickCount = 0;
    // The last motion's place on the root window, for the deltas.
    bool hasMotion = false;
    double lastRootX = 0, lastRootY = 0;
    // The running touchpad pinch's last scale and swipe's travel.
    double pinchScale = 1;
    double swipeX = 0, swipeY = 0;
    // The display's CLIPBOARD, made on the pasteboard's first use.
    std::unique_ptr<DesktopClipboard> clipboard;
    // The pending look at where the focus went (a glib source), or 0.
    guint focusCheck = 0;
    // The pending look at how the top-level windows stand (a glib source), or 0.
    guint stackingCheck = 0;
    // The toolkit's dialog that asks the user now and the window of ours it was shown
    // over (null when none).
    GdkWindow* askingDialog = nullptr;
    GdkWindow* askingOver = nullptr;
    // How far the window manager's frame reaches above a titled window's content (0
    // without one), as the last titled window it framed showed; learned from a probe
    // until one has shown, so that the first window's frame counts it too.
    double frameAbove = 0;
    bool frameAboveKnown = false;
};
Desktop* g_desktop = nullptr;
// Where events for windows that are not ours go (the toolkit's), once it started.
void (*g_toolkitEvents)(void*) = nullptr;

GdkMonitor* FirstMonitor(GdkDisplay* display)
{
    GdkMonitor* m = gdk_display_get_primary_monitor(display);
    return m ? m : gdk_display_get_monitor(display, 0);
}

// GDK's coordinates have y down from the top of the root window; ours have y up from
// the bottom of the first screen.
double FlipBase()
{
    if (!g_desktop)
        return 0;
    GdkMonitor* first = FirstMonitor(g_desktop->display);
    if (!first)
        return 0;
    GdkRectangle r;
    gdk_monitor_get_geometry(first, &r);
    return double(r.y + r.height);
}

Rect FromGdk(const GdkRectangle& r, double base)
{
    return {{double(r.x), base - double(r.y + r.height)}, {double(r.width), double(r.height)}};
}

// The modifier flags and GDK's state bits of each, one table both ways: Control is
// the Super or Mod4 key, either of which the display may report.
struct ModifierBits {
    guint state;
    unsigned flag;
};
constexpr ModifierBits kModifierBits[] = {{GDK_SHIFT_MASK, kShiftKey},
                                          {GDK_LOCK_MASK, kCapsLockKey},
                                          {GDK_CONTROL_MASK, kCommandKey},
                                          {GDK_MOD1_MASK, kOptionKey},
                                          {GDK_SUPER_MASK | GDK_MOD4_MASK, kControlKey}};

unsigned ModifiersFromState(guint state)
{
    unsigned m = 0;
    for (const ModifierBits& b : kModifierBits)
        if (state & b.state)
            m |= b.flag;
    return m;
}

// GDK's state bits of the modifier flags, as the display gives them.
guint StateFromModifiers(unsigned m)
{
    guint state = 0;
    for (const ModifierBits& b : kModifierBits)
        if (m & b.flag)
            state |= b.state;
    return state;
}

// The key record of the display's key event, its location still to be given; false for
// a key without a virtual key.
bool KeyFromGdk(const GdkEventKey& k, bool press, Event& e)
{
    const unsigned vk = VirtualKeyForKeyval(k.keyval);
    if (vk == kNoVirtualKey)
        return false;
    e.keyCode = static_cast<unsigned short>(vk);
    e.keysym = k.keyval;
    e.modifiers = ModifiersFromState(k.state);
    if (const unsigned flag = ModifierFlagForVirtualKey(vk)) {
        // The state is the one before this key: the key itself changes it.
        e.type = EventType::FlagsChanged;
        e.modifiers = press ? e.modifiers | flag : e.modifiers & ~flag;
        return true;
    }
    if (IsKeypadOrArrowKey(vk))
        e.modifiers |= kNumericPadKey;
    e.type = press ? EventType::KeyDown : EventType::KeyUp;
    e.isRepeat = press && Application::Shared().IsKeyDown(vk);
    const char16_t plain = CharacterForKey(vk, k.keyval);
    if (plain) {
        e.charactersIgnoringModifiers.assign(1, plain);
        char16_t c = plain;
        if ((e.modifiers & kControlKey) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '['))
            c = char16_t(c & 0x1F);
        e.characters.assign(1, c);
    }
    return true;
}

// A window's rectangle on the display: whole pixels, y down from the top of the root.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

PixelRect ToPixels(const Rect& frame)
{
    return {int(std::lround(frame.origin.x)), int(std::lround(FlipBase() - frame.origin.y - frame.size.height)),
            std::max(1, int(std::lround(frame.size.width))), std::max(1, int(std::lround(frame.size.height)))};
}

Rect FromPixels(const PixelRect& p)
{
    return {{double(p.x), FlipBase() - double(p.y) - double(p.height)}, {double(p.width), double(p.height)}};
}

// Sizes the display's window hints take: within what X can carry.
int HintSize(double v)
{
    return int(std::clamp(std::ceil(v), 1.0, 32767.0));
}

// One GDK window, made when the window is first shown: a window the window manager
// frames (a titled window, or any plain one), or an unmanaged popup for menus, tips
// and borderless windows above the normal level, which the display shows exactly
// where they are put and without a frame.
class DesktopPeer : public WindowPeer {
public:
    // How long showing a window waits for the window manager to put it on the screen.
    static constexpr double kMapWait = 2.0;

    explicit DesktopPeer(Window& window) : window_(window) {}
    ~DesktopPeer() override { Destroy(); }

    bool WantsPopup() const { return window_.IsPopupLike(); }
    bool IsPopup() const { return popup_; }
    bool HasFocus() const { return focused_; }
    void SetFocus(bool in) { focused_ = in; }
    // The GDK window, made when there is none yet.
    GdkWindow* Gdk()
    {
        if (!gdk_)
            Create();
        return gdk_;
    }
    GdkWindow* Existing() const { return gdk_; }

    void FrameChanged() override
    {
        if (!gdk_)
            return;
        if (!popup_ && !(window_.StyleMask() & kResizableWindowMask))
            ApplyHints();
        const PixelRect r = ToPixels(window_.Frame());
        if (r == shown_)
            return;
        // Remembered until the display confirms it, so that its report of an earlier
        // request is not taken for the user's move.
        pending_.push_back(r);
        if (pending_.size() > 64)
            pending_.erase(pending_.begin());
        shown_ = r;
        gdk_window_move_resize(gdk_, r.x, r.y, r.width, r.height);
        // The shape counts from the top, which moves with the height.
        if (!window_.Shape().empty())
            ShapeChanged();
        Flush();
    }
    void Show() override
    {
        if (gdk_ && popup_ != WantsPopup())
            Destroy();
        Gdk();
        if (!gdk_)
            return;
        LevelChanged();
        FrameChanged();
        gdk_window_show(gdk_);
        // Shown means on the screen, as the platform's ordering front is: a window
        // manager maps the window only once it has framed it.
        if (!popup_) {
            gdk_display_flush(g_desktop->display);
            if (WaitUntilViewable(gdk_, kMapWait) && (window_.StyleMask() & kTitledWindowMask))
                KeepTitleBarOnScreen();
        }
        Present({{0, 0}, window_.Frame().size});
    }
    void Hide() override
    {
        if (!gdk_)
            return;
        focused_ = false;
        gdk_window_hide(gdk_);
        Flush();
    }
    void LevelChanged() override
    {
        // A child stands above its parent as the window manager keeps a transient,
        // not above every other client's windows.
        if (gdk_ && !popup_)
            gdk_window_set_keep_above(gdk_, window_.Level() > kNormalWindowLevel && !window_.ParentWindow());
    }
    void HelperChanged() override
    {
        if (!gdk_)
            return;
        const bool helper = window_.IsFloatingHelper();
        gdk_window_set_accept_focus(gdk_, !helper && !popup_);
        gdk_window_set_focus_on_map(gdk_, !helper && !popup_);
        GdkWindowTypeHint hint = GDK_WINDOW_TYPE_HINT_NORMAL;
        if (helper)
            hint = GDK_WINDOW_TYPE_HINT_TOOLTIP;
        else if (popup_)
            hint = GDK_WINDOW_TYPE_HINT_POPUP_MENU;
        else if (IsDialog())
            hint = GDK_WINDOW_TYPE_HINT_DIALOG;
        else if (window_.StyleMask() & kUtilityWindowMask)
            hint = GDK_WINDOW_TYPE_HINT_UTILITY;
        gdk_window_set_type_hint(gdk_, hint);
        if (!popup_)
            gdk_window_set_modal_hint(gdk_, IsDialog());
    }
    // A panel that does not float (an alert, a dialog) is modal.
    bool IsDialog() const
    {
        return !popup_ && !window_.IsFloatingHelper() && window_.Kind() == WindowKind::Panel
            && !window_.IsFloatingPanel();
    }
    // The window manager keeps a child with its parent.
    void ParentChanged() override;
    void TitleChanged() override
    {
        if (!gdk_ || popup_)
            return;
        const std::u16string& title = window_.Title();
        gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(title.data()), glong(title.size()), nullptr,
                                      nullptr, nullptr);
        gdk_window_set_title(gdk_, utf8 ? utf8 : "");
        g_free(utf8);
    }
    void StyleChanged() override
    {
        if (!gdk_ || popup_)
            return;
        ApplyHints();
        ApplyFeatures();
        HelperChanged();
    }
    void SizeLimitsChanged() override
    {
        if (gdk_ && !popup_)
            ApplyHints();
    }
    void Focus() override
    {
        focusWhenMapped_ = true;
        if (gdk_ && gdk_window_is_viewable(gdk_))
            FocusWindow(gdk_);
    }
    void Flushed(const Rect& r) override { Present(r); }
    void Restack(const Window* inFront) override;
    void CursorChanged() override;
    void ShapeChanged() override;

    // The display mapped the window: a focus asked for before now is given.
    void Mapped()
    {
        if (focusWhenMapped_ && gdk_ && !popup_)
            FocusWindow(gdk_);
        focusWhenMapped_ = false;
    }
    // The display reports where the window is (root pixels, y down). A report of our
    // own request changes nothing; anything else is the user's doing through the
    // window manager, and the window follows it as a user's move and resize.
    void Configured(const PixelRect& r)
    {
        if (const auto it = std::find(pending_.begin(), pending_.end(), r); it != pending_.end()) {
            pending_.erase(pending_.begin(), it + 1);
            return;
        }
        if (r == ToPixels(window_.Frame()))
            return;
        pending_.clear();
        shown_ = r;
        Rect asked = window_.FrameRectForContentRect(FromPixels(r));
        if (!(window_.StyleMask() & kResizableWindowMask)) {
            // A window that cannot size keeps its size, whoever asks for another: only
            // its top-left corner goes where the display put it.
            const Size size = window_.WindowFrame().size;
            asked.origin.y += asked.size.height - size.height;
            asked.size = size;
        }
        window_.UserChangeFrame(asked);
        // The display is told again where the window is when it shows it otherwise.
        if (ToPixels(window_.Frame()) != shown_)
            FrameChanged();
    }

    // Shows the backing pixels under r (base coordinates) in the GDK window.
    void Present(const Rect& r);
    Window& GetWindow() { return window_; }

private:
    void Create();
    void Destroy();
    void ApplyHints();
    void ApplyFeatures();
    // The window manager has framed the window: its title bar counts in the window's
    // frame from now on, and a frame reaching above its screen's visible part comes
    // down onto it (a resizable one taller than that part fits into it), as a
    // titled window coming onto the screen is kept reachable by its title bar.
    void KeepTitleBarOnScreen()
    {
        // A window manager may frame a transient window otherwise (twm gives it no
        // title bar): only a window of its own says what the others' frames are.
        if (!window_.ParentWindow()) {
            g_desktop->frameAbove = FrameAbove(gdk_);
            g_desktop->frameAboveKnown = true;
        }
        const Rect frame = window_.WindowFrame();
        ScreenInfo screen;
        if (!Screens::ForFrame(frame, screen))
            return;
        const Rect kept = window_.ConstrainFrameRect(frame, screen.visibleFrame);
        if (kept.origin.x != frame.origin.x || kept.origin.y != frame.origin.y || kept.size.width != frame.size.width
            || kept.size.height != frame.size.height) {
            window_.SetWindowFrame(kept);
            // Drawn at its new size before it is first seen.
            window_.DisplayIfNeeded();
        }
    }
    void Flush()
    {
        if (g_desktop)
            gdk_display_flush(g_desktop->display);
    }

    Window& window_;
    GdkWindow* gdk_ = nullptr;
    bool popup_ = false;
    bool focused_ = false;
    bool focusWhenMapped_ = false;
    // Where the display has the window, or will once it has done what we asked.
    PixelRect shown_;
    std::vector<PixelRect> pending_;
};

DesktopPeer* PeerOf(GdkWindow* window);
GdkWindow* GdkWindowOf(const Window& window);

void DesktopPeer::Create()
{
    if (!g_desktop)
        return;
    GdkWindowAttr attr{};
    popup_ = WantsPopup();
    const PixelRect r = ToPixels(window_.Frame());
    attr.window_type = popup_ ? GDK_WINDOW_TEMP : GDK_WINDOW_TOPLEVEL;
    attr.wclass = GDK_INPUT_OUTPUT;
    attr.x = r.x;
    attr.y = r.y;
    attr.width = r.width;
    attr.height = r.height;
    attr.event_mask = GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK
        | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK
        | GDK_SMOOTH_SCROLL_MASK | GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK | GDK_TOUCHPAD_GESTURE_MASK;
    // The program names a top-level window's class (WM_CLASS), which task bars and
    // window rules go by.
    attr.wmclass_name = const_cast<gchar*>(g_get_prgname());
    attr.wmclass_class = const_cast<gchar*>(gdk_get_program_class());
    const bool named = !popup_ && attr.wmclass_name && attr.wmclass_class;
    gdk_ = gdk_window_new(nullptr, &attr, GDK_WA_X | GDK_WA_Y | (named ? GDK_WA_WMCLASS : 0));
    if (!gdk_)
        return;
    g_desktop->peers[gdk_] = this;
    shown_ = r;
    pending_.clear();
    focused_ = false;
    // Every motion is delivered: a drag reaches the views point by point, as headless.
    gdk_window_set_event_compression(gdk_, FALSE);
    HelperChanged();
    if (!popup_) {
        TitleChanged();
        ApplyHints();
        ApplyFeatures();
        ParentChanged();
    }
    LevelChanged();
    CursorChanged();
    ShapeChanged();
    // Children shown before their parent now have it to be transient for.
    for (const Window* child : window_.ChildWindows())
        if (DesktopPeer* peer = PeerOf(GdkWindowOf(*child)))
            peer->ParentChanged();
}

void DesktopPeer::ShapeChanged()
{
    if (!gdk_)
        return;
    const Rect& frame = window_.Frame();
    cairo_region_t* shape = nullptr;
    if (!window_.Shape().empty()) {
        // Base rectangles (y up from the bottom) as the window's pixels from its top.
        shape = cairo_region_create();
        for (const Rect& r : window_.Shape()) {
            const cairo_rectangle_int_t p{int(std::lround(r.origin.x)),
                                          int(std::lround(frame.size.height - r.origin.y - r.size.height)),
                                          int(std::lround(r.size.width)), int(std::lround(r.size.height))};
            if (p.width > 0 && p.height > 0)
                cairo_region_union_rectangle(shape, &p);
        }
    }
    gdk_window_shape_combine_region(gdk_, shape, 0, 0);
    cairo_region_t* none = window_.IgnoresMouseEvents() ? cairo_region_create() : nullptr;
    gdk_window_input_shape_combine_region(gdk_, none, 0, 0);
    if (shape)
        cairo_region_destroy(shape);
    if (none)
        cairo_region_destroy(none);
    Flush();
}

void DesktopPeer::Destroy()
{
    if (!gdk_)
        return;
    if (g_desktop)
        g_desktop->peers.erase(gdk_);
    gdk_window_destroy(gdk_);
    gdk_ = nullptr;
    pending_.clear();
    Flush();
}

void DesktopPeer::ApplyHints()
{
    GdkGeometry g{};
    // The content lies where it is put, the window manager's frame around it; the
    // position is the program's to give.
    int mask = GDK_HINT_WIN_GRAVITY | GDK_HINT_POS | GDK_HINT_USER_POS | GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE;
    g.win_gravity = GDK_GRAVITY_STATIC;
    if (window_.StyleMask() & kResizableWindowMask) {
        g.min_width = HintSize(window_.ContentMinSize().width);
        g.min_height = HintSize(window_.ContentMinSize().height);
        g.max_width = std::max(g.min_width, HintSize(window_.ContentMaxSize().width));
        g.max_height = std::max(g.min_height, HintSize(window_.ContentMaxSize().height));
    } else {
        // A window the user may not resize keeps the size it is given.
        const PixelRect r = ToPixels(window_.Frame());
        g.min_width = g.max_width = r.width;
        g.min_height = g.max_height = r.height;
    }
    gdk_window_set_geometry_hints(gdk_, &g, GdkWindowHints(mask));
}

// What the window manager offers the user and draws around the window, as its style
// has them: a titled window moves by its title bar, a borderless one neither moves
// nor sizes, and only a window with a close box has a close button.
void DesktopPeer::ApplyFeatures()
{
    const unsigned style = window_.StyleMask();
    unsigned functions = 0, decorations = 0;
    if (style & kTitledWindowMask) {
        functions |= GDK_FUNC_MOVE;
        decorations |= GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU;
    }
    if (style & kResizableWindowMask) {
        functions |= GDK_FUNC_RESIZE;
        decorations |= GDK_DECOR_RESIZEH;
        if (window_.CanZoom()) {
            functions |= GDK_FUNC_MAXIMIZE;
            decorations |= GDK_DECOR_MAXIMIZE;
        }
    }
    if (style & kMiniaturizableWindowMask) {
        functions |= GDK_FUNC_MINIMIZE;
        decorations |= GDK_DECOR_MINIMIZE;
    }
    if (style & kClosableWindowMask)
        functions |= GDK_FUNC_CLOSE;
    gdk_window_set_functions(gdk_, GdkWMFunction(functions));
    gdk_window_set_decorations(gdk_, GdkWMDecoration(decorations));
}

void DesktopPeer::Present(const Rect& r)
{
    if (!gdk_ || !window_.IsVisible() || !window_.Pixels())
        return;
    const double s = window_.BackingScale();
    const double height = window_.Frame().size.height;
    const int left = std::max(0, int(std::floor(r.origin.x * s)));
    const int right = std::min(window_.PixelWidth(), int(std::ceil((r.origin.x + r.size.width) * s)));
    const int top = std::max(0, int(std::floor((height - r.origin.y - r.size.height) * s)));
    const int bottom = std::min(window_.PixelHeight(), int(std::ceil((height - r.origin.y) * s)));
    if (left >= right || top >= bottom)
        return;
    const int w = right - left, h = bottom - top;
    // The surface's bytes A, R, G, B become the drawing library's native words here,
    // at the one place where our pixels meet the display.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    unsigned char* out = cairo_image_surface_get_data(image);
    const int outStride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src =
            window_.Pixels() + std::size_t(top + y) * window_.BytesPerRow() + std::size_t(left) * 4;
        auto* dst = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * std::size_t(outStride));
        for (int x = 0; x < w; ++x, src += 4)
            dst[x] = std::uint32_t(src[0]) << 24 | std::uint32_t(src[1]) << 16 | std::uint32_t(src[2]) << 8 | src[3];
    }
    cairo_surface_mark_dirty(image);
    cairo_surface_set_device_scale(image, s, s);
    // The frame's region is exactly what is filled below: GDK starts a frame's buffer
    // empty, so a row or column beyond the fill would show black.
    const int areaLeft = int(std::floor(left / s)), areaTop = int(std::floor(top / s));
    const cairo_rectangle_int_t area{areaLeft, areaTop, int(std::ceil(right / s)) - areaLeft,
                                     int(std::ceil(bottom / s)) - areaTop};
    cairo_region_t* region = cairo_region_create_rectangle(&area);
    GdkDrawingContext* dc = gdk_window_begin_draw_frame(gdk_, region);
    if (dc) {
        cairo_t* cr = gdk_drawing_context_get_cairo_context(dc);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, image, left / s, top / s);
        cairo_rectangle(cr, left / s, top / s, w / s, h / s);
        cairo_fill(cr);
        gdk_window_end_draw_frame(gdk_, dc);
    }
    cairo_region_destroy(region);
    cairo_surface_destroy(image);
    Flush();
}

void DesktopPeer::CursorChanged()
{
    if (!gdk_)
        return;
    const Cursor c = window_.ShownCursor();
    const char* name = "default";
    switch (c.shape) {
    case CursorShape::IBeam:
        name = "text";
        break;
    case CursorShape::Crosshair:
        name = "crosshair";
        break;
    case CursorShape::OpenHand:
        name = "grab";
        break;
    case CursorShape::ClosedHand:
        name = "grabbing";
        break;
    case CursorShape::PointingHand:
        name = "pointer";
        break;
    case CursorShape::ResizeLeftRight:
        name = "ew-resize";
        break;
    case CursorShape::ResizeUpDown:
        name = "ns-resize";
        break;
    case CursorShape::NotAllowed:
        name = "not-allowed";
        break;
    case CursorShape::Hidden:
        name = "none";
        break;
    default:
        break;
    }
    GdkCursor* cursor = nullptr;
    const bool validImage = c.shape == CursorShape::Image && c.width > 0 && c.height > 0 && c.width <= 256
        && c.height <= 256 && c.pixels.size() == std::size_t(c.width) * std::size_t(c.height);
    if (validImage) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height);
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            unsigned char* out = cairo_image_surface_get_data(image);
            const int stride = cairo_image_surface_get_stride(image);
            for (int y = 0; y < c.height; ++y)
                std::memcpy(out + std::size_t(y) * std::size_t(stride),
                            &c.pixels[std::size_t(y) * std::size_t(c.width)], std::size_t(c.width) * 4);
            cairo_surface_mark_dirty(image);
            // A picture of more pixels than points is the high-resolution one: GDK takes
            // its hot spot in points.
            const double scale = c.scale >= 1 && c.scale <= 4 ? c.scale : 1;
            cairo_surface_set_device_scale(image, scale, scale);
            cursor = gdk_cursor_new_from_surface(g_desktop->display, image, c.hotSpot.x / scale, c.hotSpot.y / scale);
        }
        cairo_surface_destroy(image);
    }
    if (!cursor)
        cursor = gdk_cursor_new_from_name(g_desktop->display, name);
    if (!cursor)
        cursor = gdk_cursor_new_for_display(g_desktop->display, GDK_LEFT_PTR);
    gdk_window_set_cursor(gdk_, cursor);
    if (cursor)
        g_object_unref(cursor);
}

DesktopPeer* PeerOf(GdkWindow* window)
{
    if (!g_desktop)
        return nullptr;
    auto it = g_desktop->peers.find(window);
    return it == g_desktop->peers.end() ? nullptr : it->second;
}

void DesktopPeer::Restack(const Window* inFront)
{
    if (!gdk_ || popup_ || !gdk_window_is_viewable(gdk_))
        return;
    // The window manager answers a change of stacking with where the window stands:
    // while moves of ours are under way that is the last of them, not the user's move.
    if (!pending_.empty())
        pending_.push_back(shown_);
    GdkWindow* sibling = inFront ? GdkWindowOf(*inFront) : nullptr;
    if (sibling && sibling != gdk_ && gdk_window_is_viewable(sibling) && !PeerOf(sibling)->IsPopup())
        gdk_window_restack(gdk_, sibling, FALSE);
    else
        gdk_window_raise(gdk_);
    Flush();
}

void DesktopPeer::ParentChanged()
{
    if (!gdk_ || popup_)
        return;
    GdkWindow* parent = nullptr;
    if (const Window* p = window_.ParentWindow())
        if (const DesktopPeer* peer = PeerOf(GdkWindowOf(*p)); peer && !peer->IsPopup())
            parent = peer->Existing();
    SetTransientFor(gdk_, parent);
    LevelChanged();
    Flush();
}

void ButtonType(guint button, bool press, Event& e)
{
    switch (button) {
    case 1:
        e.type = press ? EventType::LeftMouseDown : EventType::LeftMouseUp;
        e.buttonNumber = 0;
        break;
    case 3:
        e.type = press ? EventType::RightMouseDown : EventType::RightMouseUp;
        e.buttonNumber = 1;
        break;
    case 2:
        e.type = press ? EventType::OtherMouseDown : EventType::OtherMouseUp;
        e.buttonNumber = 2;
        break;
    default:
        e.type = press ? EventType::OtherMouseDown : EventType::OtherMouseUp;
        e.buttonNumber = button >= 8 ? int(button) - 5 : int(button);
        break;
    }
}

// Milliseconds the focus stays put before the application follows it.
constexpr guint kFocusSettle = 40;

bool HandOnKeyboard(GdkWindow* focused, const Window* ours);

// The focus moved: once the display's events of the move are in, the window of ours
// that has it becomes key (the application active); when another client has taken
// it, the key window resigns and the application is no longer active. A popup of ours
// taking it (the pointer over a menu, where the focus follows the pointer) or nobody
// having it changes nothing.
gboolean CheckFocus(gpointer)
{
    if (!g_desktop)
        return G_SOURCE_REMOVE;
    g_desktop->focusCheck = 0;
    DesktopPeer* key = nullptr;
    bool ours = false;
    // A hidden window's focus is gone whatever the display last said of it.
    for (const auto& [gdk, peer] : g_desktop->peers)
        if (peer->HasFocus() && peer->GetWindow().IsVisible()) {
            ours = true;
            if (!peer->IsPopup())
                key = peer;
        }
    Application& app = Application::Shared();
    if (key) {
        // A window that keeps the keyboard while another holds the user's input, as the
        // window a click on the colour swatch left it in when the chooser came up under
        // the pointer left there (no move of the focus tells of that), hands it on.
        if (HandOnKeyboard(key->Existing(), &key->GetWindow()))
            return G_SOURCE_REMOVE;
        SetApplicationActive(true);
        key->GetWindow().MakeKeyWindow();
    } else if (!ours && FocusWithNoWindow(g_desktop->display)) {
        // The window holding the keyboard went and left it with no one (a toolkit dialog
        // closing itself on Escape): the key window, or else the front one, takes it back.
        Window* back = app.KeyWindow();
        if (!back || !back->IsVisible() || back->IsPopupLike()) {
            back = nullptr;
            for (Window* w : OrderedWindows())
                if (!w->IsPopupLike()) {
                    back = w;
                    break;
                }
        }
        if (GdkWindow* gdk = back ? GdkWindowOf(*back) : nullptr; gdk && gdk_window_is_viewable(gdk))
            FocusWindow(gdk);
    } else if (!ours && FocusWithAnotherClient(g_desktop->display, [](GdkWindow* w) {
                   return g_desktop->peers.count(w) != 0;
               })) {
        if (Window* w = app.KeyWindow())
            w->ResignKeyWindow();
        if (Window* w = app.MainWindow())
            w->ResignKeyWindow();
        SetApplicationActive(false);
    }
    return G_SOURCE_REMOVE;
}

void ScheduleFocusCheck()
{
    if (!g_desktop)
        return;
    // Looked at once the display has been quiet about the focus for a moment: a move
    // of the focus comes as several events, and the window manager may move it again.
    if (g_desktop->focusCheck)
        g_source_remove(g_desktop->focusCheck);
    g_desktop->focusCheck = g_timeout_add(kFocusSettle, &CheckFocus, nullptr);
}

// The window the keyboard belongs to while the user's input is held from the one the
// display gave it to (ours, or null for the toolkit's): the toolkit's dialog that asks,
// from a window of ours; else the window running modally, from one whose keys that run
// drops (the dialog under its alert) or from the toolkit's (the file chooser waiting
// while its question is asked). Null when the focused window may keep the keyboard.
GdkWindow* KeyboardOwner(GdkWindow* focused, const Window* ours)
{
    if (!g_desktop)
        return nullptr;
    GdkWindow* owner = nullptr;
    if (g_desktop->askingDialog) {
        owner = ours ? g_desktop->askingDialog : nullptr;
    } else {
        Application& app = Application::Shared();
        Window* modal = app.InputHolder();
        if (modal && modal != ours && modal->IsVisible() && (!ours || app.KeysHeldFrom(*ours)))
            owner = GdkWindowOf(*modal);
    }
    return owner && owner != focused && gdk_window_is_viewable(owner) ? owner : nullptr;
}

// The display gave the keyboard to a window that cannot use it now, as a window manager
// does whose focus follows the pointer, or on a click in the window's title bar: it
// goes on to the window that holds the user's input. False when it may stay.
bool HandOnKeyboard(GdkWindow* focused, const Window* ours)
{
    GdkWindow* owner = KeyboardOwner(focused, ours);
    if (owner)
        FocusWindow(owner);
    return owner != nullptr;
}

bool InFamily(const Window* w, const Window* root)
{
    for (; w; w = w->ParentWindow())
        if (w == root)
            return true;
    return false;
}

// Milliseconds the top-level windows stay put before their stacking is looked at.
constexpr guint kStackingSettle = 40;

// A family of ours that the display no longer stacks as the application orders it (the
// window manager raised a parent over its child, as a drag of the parent's title bar
// does) stands as ordered again: the one of them the display shows in front comes to
// the front with its family, each child over its parent. The toolkit's dialog that asks
// stays in front of the window it was shown over.
gboolean CheckStacking(gpointer)
{
    if (!g_desktop)
        return G_SOURCE_REMOVE;
    g_desktop->stackingCheck = 0;
    const std::vector<Window*> ordered = OrderedWindows();
    for (Window* root : ordered) {
        if (root->ParentWindow() || root->ChildWindows().empty())
            continue;
        std::vector<Window*> family;
        std::vector<GdkWindow*> shown;
        for (Window* w : ordered)
            if (InFamily(w, root))
                if (DesktopPeer* peer = PeerOf(GdkWindowOf(*w)); peer && !peer->IsPopup()) {
                    family.push_back(w);
                    shown.push_back(peer->Existing());
                }
        const std::vector<int> at = StackingOf(g_desktop->display, shown);
        Window* front = nullptr;
        int frontAt = -1, last = -1;
        bool asOrdered = true;
        // Front to back, as the application orders them: each lower than the one before.
        for (std::size_t i = at.size(); i-- > 0;) {
            if (at[i] < 0)
                continue;
            asOrdered = asOrdered && at[i] > last;
            last = at[i];
            if (at[i] > frontAt)
                frontAt = at[i], front = family[i];
        }
        if (!asOrdered && front)
            front->OrderFront();
    }
    GdkWindow *dialog = g_desktop->askingDialog, *over = g_desktop->askingOver;
    if (dialog && over && gdk_window_is_viewable(dialog) && gdk_window_is_viewable(over)) {
        const std::vector<int> at = StackingOf(g_desktop->display, {dialog, over});
        if (at[0] >= 0 && at[1] > at[0])
            gdk_window_restack(dialog, over, TRUE);
    }
    return G_SOURCE_REMOVE;
}

void ScheduleStackingCheck();

// A window gone from the screen may have taken the keyboard with it; a toolkit dialog
// that asks, once on the screen, may be owed it.
void TopLevelsChanged(bool gone)
{
    ScheduleStackingCheck();
    if (gone || (g_desktop && g_desktop->askingDialog))
        ScheduleFocusCheck();
}

void ScheduleStackingCheck()
{
    if (!g_desktop)
        return;
    // Only a family of ours or a toolkit dialog over a window of ours can stand wrongly.
    const std::vector<Window*> ordered = OrderedWindows();
    const bool family = std::any_of(ordered.begin(), ordered.end(), [](const Window* w) { return w->ParentWindow(); });
    if (!family && !g_desktop->askingDialog)
        return;
    if (g_desktop->stackingCheck)
        g_source_remove(g_desktop->stackingCheck);
    g_desktop->stackingCheck = g_timeout_add(kStackingSettle, &CheckStacking, nullptr);
}

// The releases of keys let go while another window had the keyboard (a file chooser,
// another client's window) went to it: when the keyboard comes back, each key the
// application still holds that the display no longer does is let go, a modifier as
// its flags change, another key as a key-up without characters (which only the live
// key state hears).
void LetGoKeysReleasedElsewhere(Window& window)
{
    std::vector<unsigned> codes;
    if (!g_desktop || !KeysHeld(g_desktop->display, codes))
        return;
    bool held[128] = {};
    GdkKeymap* keymap = gdk_keymap_get_for_display(g_desktop->display);
    for (const unsigned code : codes) {
        guint* keyvals = nullptr;
        gint count = 0;
        if (!gdk_keymap_get_entries_for_keycode(keymap, code, nullptr, &keyvals, &count))
            continue;
        for (gint i = 0; i < count; ++i)
            if (const unsigned vk = VirtualKeyForKeyval(keyvals[i]); vk < 128)
                held[vk] = true;
        g_free(keyvals);
    }
    Application& app = Application::Shared();
    for (unsigned vk = 0; vk < 128; ++vk) {
        if (held[vk] || !app.IsKeyDown(vk))
            continue;
        Event e;
        e.windowNumber = window.Number();
        e.timestamp = RunLoop::Main().Now();
        e.keyCode = static_cast<unsigned short>(vk);
        e.location = window.ConvertScreenToBase(app.MouseLocation());
        e.modifiers = app.ModifierFlags();
        if (const unsigned flag = ModifierFlagForVirtualKey(vk)) {
            e.type = EventType::FlagsChanged;
            e.modifiers &= ~flag;
        } else {
            e.type = EventType::KeyUp;
        }
        app.ReceiveEvent(std::move(e));
    }
}

void Translate(GdkEvent* gdk, DesktopPeer& peer)
{
    Application& app = Application::Shared();
    Window& window = peer.GetWindow();
    const double height = window.Frame().size.height;
    Event e;
    e.windowNumber = window.Number();
    e.timestamp = RunLoop::Main().Now();
    switch (gdk->type) {
    case GDK_EXPOSE: {
        const GdkRectangle& a = gdk->expose.area;
        peer.Present({{double(a.x), height - double(a.y + a.height)}, {double(a.width), double(a.height)}});
        return;
    }
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: {
        const GdkEventButton& b = gdk->button;
        const bool press = gdk->type == GDK_BUTTON_PRESS;
        ButtonType(b.button, press, e);
        e.location = {b.x, height - b.y};
        e.modifiers = ModifiersFromState(b.state);
        e.pressure = press ? 1.0f : 0.0f;
        Desktop& d = *g_desktop;
        if (press) {
            const bool again = d.lastButton == e.buttonNumber && e.timestamp - d.lastPressTime <= 0.5
                && std::fabs(e.location.x - d.lastPressPoint.x) <= 4
                && std::fabs(e.location.y - d.lastPressPoint.y) <= 4;
            d.clickCount = again ? d.clickCount + 1 : 1;
            d.lastButton = e.buttonNumber;
            d.lastPressTime = e.timestamp;
            d.lastPressPoint = e.location;
        }
        e.clickCount = d.clickCount;
        break;
    }
    case GDK_MOTION_NOTIFY: {
        const GdkEventMotion& m = gdk->motion;
        e.location = {m.x, height - m.y};
        e.modifiers = ModifiersFromState(m.state);
        if (m.state & GDK_BUTTON1_MASK)
            e.type = EventType::LeftMouseDragged;
        else if (m.state & GDK_BUTTON3_MASK)
            e.type = EventType::RightMouseDragged;
        else if (m.state & GDK_BUTTON2_MASK)
            e.type = EventType::OtherMouseDragged, e.buttonNumber = 2;
        else
            e.type = EventType::MouseMoved;
        Desktop& d = *g_desktop;
        if (d.hasMotion) {
            e.deltaX = m.x_root - d.lastRootX;
            e.deltaY = m.y_root - d.lastRootY; // y down, as the platform's deltas are
        }
        d.hasMotion = true;
        d.lastRootX = m.x_root;
        d.lastRootY = m.y_root;
        if (e.type != EventType::MouseMoved)
            e.pressure = 1.0f;
        break;
    }
    case GDK_SCROLL: {
        const GdkEventScroll& s = gdk->scroll;
        e.type = EventType::ScrollWheel;
        e.location = {s.x, height - s.y};
        e.modifiers = ModifiersFromState(s.state);
        switch (s.direction) {
        case GDK_SCROLL_UP:
            e.deltaY = 1;
            break;
        case GDK_SCROLL_DOWN:
            e.deltaY = -1;
            break;
        case GDK_SCROLL_LEFT:
            e.deltaX = 1;
            break;
        case GDK_SCROLL_RIGHT:
            e.deltaX = -1;
            break;
        default:
            e.deltaX = -s.delta_x, e.deltaY = -s.delta_y;
            break;
        }
        break;
    }
    case GDK_TOUCHPAD_PINCH: {
        // A pinch gives the change of magnification since its last step, and its turn
        // as a rotation in degrees, counter-clockwise positive.
        const GdkEventTouchpadPinch& p = gdk->touchpad_pinch;
        Desktop& d = *g_desktop;
        e.location = {p.x, height - p.y};
        e.modifiers = ModifiersFromState(p.state);
        if (p.phase == GDK_TOUCHPAD_GESTURE_PHASE_BEGIN) {
            d.pinchScale = 1;
            e.type = EventType::BeginGesture;
            break;
        }
        if (p.phase != GDK_TOUCHPAD_GESTURE_PHASE_UPDATE) {
            e.type = EventType::EndGesture;
            break;
        }
        if (p.angle_delta != 0) {
            Event r = e;
            r.type = EventType::Rotate;
            r.rotation = -p.angle_delta * 180.0 / M_PI;
            app.ReceiveEvent(std::move(r));
        }
        e.type = EventType::Magnify;
        e.magnification = p.scale - d.pinchScale;
        d.pinchScale = p.scale;
        break;
    }
    case GDK_TOUCHPAD_SWIPE: {
        // A swipe is reported once, at its end, as the signs of its travel (y up).
        const GdkEventTouchpadSwipe& w = gdk->touchpad_swipe;
        Desktop& d = *g_desktop;
        if (w.phase == GDK_TOUCHPAD_GESTURE_PHASE_BEGIN)
            d.swipeX = d.swipeY = 0;
        d.swipeX += w.dx;
        d.swipeY += w.dy;
        if (w.phase != GDK_TOUCHPAD_GESTURE_PHASE_END)
            return;
        e.type = EventType::Swipe;
        e.location = {w.x, height - w.y};
        e.modifiers = ModifiersFromState(w.state);
        e.deltaX = d.swipeX > 0 ? 1 : d.swipeX < 0 ? -1 : 0;
        e.deltaY = d.swipeY < 0 ? 1 : d.swipeY > 0 ? -1 : 0;
        if (std::fabs(d.swipeX) >= std::fabs(d.swipeY))
            e.deltaY = 0;
        else
            e.deltaX = 0;
        break;
    }
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
        if (!KeyFromGdk(gdk->key, gdk->type == GDK_KEY_PRESS, e))
            return;
        if (e.type == EventType::FlagsChanged)
            break;
        e.location = window.ConvertScreenToBase(app.MouseLocation());
        break;
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY: {
        const GdkEventCrossing& c = gdk->crossing;
        e.type = gdk->type == GDK_ENTER_NOTIFY ? EventType::MouseEntered : EventType::MouseExited;
        e.location = {c.x, height - c.y};
        e.modifiers = ModifiersFromState(c.state);
        break;
    }
    case GDK_FOCUS_CHANGE:
        peer.SetFocus(gdk->focus_change.in != 0);
        if (gdk->focus_change.in) {
            LetGoKeysReleasedElsewhere(window);
            if (!peer.IsPopup())
                HandOnKeyboard(peer.Existing(), &window);
        }
        ScheduleFocusCheck();
        return;
    case GDK_CONFIGURE: {
        const GdkEventConfigure& c = gdk->configure;
        peer.Configured({c.x, c.y, c.width, c.height});
        return;
    }
    case GDK_MAP:
        peer.Mapped();
        return;
    case GDK_DELETE:
        window.HandleCloseRequest();
        return;
    default:
        return;
    }
    app.ReceiveEvent(std::move(e));
}

// A key that no window takes where the display sent it: it goes to what comes next.
void TypedAhead(const GdkEventKey& key, bool press)
{
    Event e;
    if (!KeyFromGdk(key, press, e))
        return;
    e.windowNumber = kWindowGone;
    e.timestamp = RunLoop::Main().Now();
    e.location = Application::Shared().MouseLocation();
    Application::Shared().ReceiveEvent(std::move(e));
}

void KeyOfGoneWindow(unsigned keyval, unsigned keycode, unsigned state, bool press)
{
    try {
        GdkEventKey key{};
        key.type = press ? GDK_KEY_PRESS : GDK_KEY_RELEASE;
        key.keyval = keyval;
        key.state = state;
        key.hardware_keycode = guint16(keycode);
        TypedAhead(key, press);
    } catch (...) {}
}

// GDK calls this from its event source, inside glib's dispatch: nothing may leave.
void HandleGdkEvent(GdkEvent* event, gpointer)
{
    try {
        if (g_desktop && g_desktop->clipboard && g_desktop->clipboard->Handle(event))
            return;
        if (DesktopPeer* peer = PeerOf(event->any.window)) {
            Translate(event, *peer);
            return;
        }
        // A key typed into a toolkit dialog once it has answered (after the Return that
        // chose a file) belongs to what comes next: the question it asks, the dialog.
        // So does one typed into a window of ours that has gone since (none of the
        // toolkit's), whatever asks now.
        GdkWindow* to = event->any.window;
        gpointer toolkitWidget = nullptr;
        if (to && !gdk_window_is_destroyed(to))
            gdk_window_get_user_data(to, &toolkitWidget);
        if ((event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) && g_desktop
            && (!g_desktop->askingDialog || !toolkitWidget)) {
            TypedAhead(event->key, event->type == GDK_KEY_PRESS);
            return;
        }
        if (event->type == GDK_FOCUS_CHANGE) {
            if (event->focus_change.in)
                HandOnKeyboard(event->any.window, nullptr);
            ScheduleFocusCheck();
        }
        if (g_toolkitEvents)
            g_toolkitEvents(event);
    } catch (...) {}
}

void MonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer)
{
    Screens::NotifyChanged();
}

class DesktopBackend : public Backend {
public:
    explicit DesktopBackend(GdkDisplay* display)
    {
        desktop_.display = display;
        g_desktop = &desktop_;
        gdk_event_handler_set(&HandleGdkEvent, nullptr, nullptr);
        g_signal_connect(display, "monitor-added", G_CALLBACK(&MonitorsChanged), nullptr);
        g_signal_connect(display, "monitor-removed", G_CALLBACK(&MonitorsChanged), nullptr);
        WatchTopLevels(display, &TopLevelsChanged);
        WatchKeysOfGoneWindows(display, &KeyOfGoneWindow);
        RunLoop::Main().UseRealClock();
    }
    ~DesktopBackend() override
    {
        gdk_event_handler_set(nullptr, nullptr, nullptr);
        WatchTopLevels(desktop_.display, nullptr);
        WatchKeysOfGoneWindows(desktop_.display, nullptr);
        if (desktop_.focusCheck)
            g_source_remove(desktop_.focusCheck);
        if (desktop_.stackingCheck)
            g_source_remove(desktop_.stackingCheck);
        g_desktop = nullptr;
    }
    bool IsHeadless() const override { return false; }

    std::vector<ScreenInfo> Screens() override
    {
        std::vector<ScreenInfo> out;
        GdkDisplay* display = desktop_.display;
        GdkMonitor* first = FirstMonitor(display);
        if (!first)
            return out;
        const double base = FlipBase();
        const int count = gdk_display_get_n_monitors(display);
        std::vector<GdkMonitor*> order{first};
        for (int i = 0; i < count; ++i)
            if (GdkMonitor* m = gdk_display_get_monitor(display, i); m && m != first)
                order.push_back(m);
        unsigned id = 1;
        for (GdkMonitor* m : order) {
            ScreenInfo s;
            GdkRectangle g, work;
            gdk_monitor_get_geometry(m, &g);
            gdk_monitor_get_workarea(m, &work);
            s.frame = FromGdk(g, base);
            s.visibleFrame = FromGdk(work, base);
            s.backingScale = std::max(1, gdk_monitor_get_scale_factor(m));
            GdkVisual* visual = gdk_screen_get_system_visual(gdk_display_get_default_screen(display));
            s.depth = visual ? gdk_visual_get_depth(visual) : 24;
            s.bitsPerComponent = s.depth >= 24 ? 8 : 5;
            s.colorComponents = 3;
            s.millimetres = {double(gdk_monitor_get_width_mm(m)), double(gdk_monitor_get_height_mm(m))};
            s.id = id++;
            if (const char* model = gdk_monitor_get_model(m))
                s.name = model;
            out.push_back(s);
        }
        return out;
    }

    std::unique_ptr<WindowPeer> MakePeer(Window& window) override { return std::make_unique<DesktopPeer>(window); }
    // The content lies where it is put; a window manager's decorations, when there is
    // one, lie outside it (none under a bare X server): the title bar is what the
    // window manager's frames show of themselves.
    double TitleBarHeight() const override
    {
        if (!desktop_.frameAboveKnown && g_desktop == &desktop_) {
            g_desktop->frameAboveKnown = true;
            g_desktop->frameAbove = ProbeFrameAbove(desktop_.display, DesktopPeer::kMapWait);
        }
        return desktop_.frameAbove;
    }
    bool MergesMotion() const override { return false; }
    bool InputPending() override { return gdk_events_pending() != FALSE; }
    bool HasKeyboard(const Window& window) override
    {
        const DesktopPeer* peer = PeerOf(GdkWindowOf(window));
        return peer && peer->HasFocus();
    }
    Rect AlignFrame(const Rect& f) const override
    {
        const double left = std::round(f.origin.x), bottom = std::round(f.origin.y);
        return {{left, bottom},
                {std::round(f.origin.x + f.size.width) - left, std::round(f.origin.y + f.size.height) - bottom}};
    }

    bool PointerLocation(Point& out) override
    {
        GdkSeat* seat = gdk_display_get_default_seat(desktop_.display);
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (!pointer)
            return false;
        int x = 0, y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        out = {double(x), FlipBase() - double(y)};
        return true;
    }

    void OfferClipboardText(const std::string* utf8) override { Clipboard().Offer(utf8); }
    ClipboardAnswer ClipboardText(std::string& utf8) override { return Clipboard().Text(utf8); }

private:
    DesktopClipboard& Clipboard()
    {
        if (!desktop_.clipboard)
            desktop_.clipboard = std::make_unique<DesktopClipboard>(desktop_.display);
        return *desktop_.clipboard;
    }

    Desktop desktop_;
};

GdkWindow* GdkWindowOf(const Window& window)
{
    if (!g_desktop)
        return nullptr;
    for (const auto& [gdk, peer] : g_desktop->peers)
        if (&peer->GetWindow() == &window)
            return gdk;
    return nullptr;
}

} // namespace

void ShareEventsWithToolkit(void (*handler)(void* gdkEvent))
{
    g_toolkitEvents = handler;
    if (g_desktop)
        gdk_event_handler_set(&HandleGdkEvent, nullptr, nullptr);
}

void* DisplayWindowOf(const Window& window)
{
    return GdkWindowOf(window);
}

ToolkitDialogAsking::ToolkitDialogAsking(void* dialog, void* over)
    : dialog_(dialog ? g_object_ref(dialog) : nullptr), outerDialog_(g_desktop ? g_desktop->askingDialog : nullptr),
      outerOver_(g_desktop ? g_desktop->askingOver : nullptr)
{
    if (!g_desktop)
        return;
    g_desktop->askingDialog = static_cast<GdkWindow*>(dialog);
    g_desktop->askingOver = static_cast<GdkWindow*>(over);
    ScheduleFocusCheck();
}

ToolkitDialogAsking::~ToolkitDialogAsking()
{
    if (g_desktop) {
        g_desktop->askingDialog = static_cast<GdkWindow*>(outerDialog_);
        g_desktop->askingOver = static_cast<GdkWindow*>(outerOver_);
    }
    if (dialog_)
        g_object_unref(dialog_);
}

void* ToolkitKeyEvent(const Event& e, void* window)
{
    const bool press = e.type == EventType::KeyDown
        || (e.type == EventType::FlagsChanged && (e.modifiers & ModifierFlagForVirtualKey(e.keyCode)));
    if (!window || !e.keysym || !g_desktop
        || (e.type != EventType::KeyDown && e.type != EventType::KeyUp && e.type != EventType::FlagsChanged))
        return nullptr;
    GdkEvent* gdk = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    gdk->key.window = static_cast<GdkWindow*>(g_object_ref(window));
    gdk->key.time = GDK_CURRENT_TIME;
    gdk->key.keyval = e.keysym;
    // The state before the key, as the display gives it: a modifier's own flag not yet.
    unsigned before = e.modifiers & ~kNumericPadKey;
    if (e.type == EventType::FlagsChanged)
        before ^= ModifierFlagForVirtualKey(e.keyCode);
    gdk->key.state = StateFromModifiers(before);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(g_desktop->display), e.keysym, &keys, &count)
        && count > 0) {
        gdk->key.hardware_keycode = guint16(keys[0].keycode);
        gdk->key.group = guint8(keys[0].group);
    }
    g_free(keys);
    gdk->key.is_modifier = e.type == EventType::FlagsChanged;
    if (GdkSeat* seat = gdk_display_get_default_seat(g_desktop->display))
        gdk_event_set_device(gdk, gdk_seat_get_keyboard(seat));
    return gdk;
}

bool SimulateButton(const Window& window, Point at, unsigned button, bool press, unsigned gdkState)
{
    GdkWindow* gdk = GdkWindowOf(window);
    if (!gdk)
        return false;
    const int y = int(std::lround(window.Frame().size.height - at.y));
    return gdk_test_simulate_button(gdk, int(std::lround(at.x)), y, button, GdkModifierType(gdkState),
                                    press ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
}

bool SimulateKey(const Window& window, unsigned keysym, bool press, unsigned gdkState)
{
    GdkWindow* gdk = GdkWindowOf(window);
    if (!gdk)
        return false;
    return gdk_test_simulate_key(gdk, -1, -1, keysym, GdkModifierType(gdkState),
                                 press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
}

std::unique_ptr<Backend> MakeDesktopBackend()
{
    if (g_desktop)
        return nullptr;
    // Without argv nothing names the program, which names the windows' class.
    if (!g_get_prgname())
        g_set_prgname(program_invocation_short_name);
    if (!gdk_init_check(nullptr, nullptr))
        return nullptr;
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return nullptr;
    return std::make_unique<DesktopBackend>(display);
}

} // namespace Native

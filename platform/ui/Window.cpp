/*
 * Keeps a window as a pixel buffer with its state, and tells an optional peer on the display which
 * parts of either have changed. Areas are marked dirty, and DisplayIfNeeded clips to them, runs
 * the draw handler, paints the controls on top and flushes; LockFocus gives out a second context
 * over the same pixels for drawing outside that pass. Stacking comes from the level, then from a
 * growing order stamp, with children kept beside their parents. Which window is key or main is
 * stored in the Application, and an optional delegate hears of the changes and may refuse some.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics/GraphicsContext.h"

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Screenshot.h"

namespace Native {

namespace {
int g_nextNumber = 1;
// A larger stamp stands further forward within a level; to order several windows, the code hands
// stamps out from the back to the front.
unsigned long g_nextStamp = 1;

// With ORTHELION_FIRST_FRAME=PATH, the first window of the process to show
// leaves what it shows at that moment in PATH (a PNG), and the moment, in
// seconds of the monotonic clock, in PATH.time: how soon a program's window
// first shows, and what.
void RecordFirstFrame(const Window& window)
{
    static bool recorded = false;
    const char* path = std::getenv("ORTHELION_FIRST_FRAME");
    if (recorded || !path || !*path)
        return;
    // Set before the writing, so a failed write is not tried again with a later window.
    recorded = true;
    // Read before the picture is encoded and written, so that work does not count towards the
    // time.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    WritePNG(path, WindowPicture(window));
    if (std::FILE* time = std::fopen((std::string(path) + ".time").c_str(), "w")) {
        std::fprintf(time, "%.6f\n", now);
        std::fclose(time);
    }
}
} // namespace

// The context drawing outside a display pass goes through, and the pixels under it.
struct Window::FocusSurface {
    // Shared ownership: a context still held elsewhere keeps memory to draw into after the window
    // has dropped this surface.
    std::shared_ptr<std::vector<std::uint8_t>> pixels;
    std::shared_ptr<GraphicsContext> context;
    // Null once the window has gone or made another surface.
    Window* owner = nullptr;
};

Window::Window(const Rect& contentRect) : number_(g_nextNumber++), frame_(contentRect)
{
    Application& app = Application::Shared();
    // The backend may adjust the frame, so the surface and the peer below are both made from the
    // aligned one.
    frame_ = app.GetBackend().AlignFrame(contentRect);
    // The application holds plain pointers, which the destructor has to take out again.
    app.windows_.push_back(this);
    MakeSurface();
    peer_ = app.GetBackend().MakePeer(*this);
}

Window::Window(const Rect& contentRect, unsigned styleMask, WindowKind kind) : Window(contentRect)
{
    style_ = styleMask;
    kind_ = kind;
}

Window::~Window()
{
    if (parent_)
        parent_->RemoveChildWindow(*this);
    // Runs over a copy, because RemoveChildWindow erases from children_.
    for (Window* child : std::vector<Window*>(children_))
        RemoveChildWindow(*child);
    // Locks left open give back the contexts that were current before them.
    for (; !focusLocks_.empty(); focusLocks_.pop_back())
        GraphicsContext::RestoreCurrent();
    // A context given out by LockFocus can outlive the window; with no owner its flush handler
    // does nothing.
    if (focus_)
        focus_->owner = nullptr;
    DetachControls(this);
    // There may be no application left, and then there are no lists or pointers to clean up.
    if (Application* app = Application::Existing()) {
        auto& list = app->windows_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (app->keyWindow_ == this)
            app->keyWindow_ = nullptr;
        if (app->mainWindow_ == this)
            app->mainWindow_ = nullptr;
        // A modal run outliving its window has no modal window any more.
        for (Application::RunRecord* run : app->runs_)
            if (run->window == this)
                run->window = nullptr;
    }
}

void Window::SetStyleMask(unsigned mask)
{
    if (mask == style_)
        return;
    style_ = mask;
    if (peer_)
        peer_->StyleChanged();
}

void Window::SetCanZoom(bool on)
{
    if (on == canZoom_)
        return;
    canZoom_ = on;
    if (peer_)
        peer_->StyleChanged();
}

void Window::SetTitle(const std::u16string& title)
{
    if (title == title_)
        return;
    title_ = title;
    if (peer_)
        peer_->TitleChanged();
}

void Window::SetContentSizeLimits(const Size& min, const Size& max)
{
    minSize_ = min;
    maxSize_ = max;
    if (peer_)
        peer_->SizeLimitsChanged();
}

void Window::SetFrame(const Rect& asked)
{
    Application* app = Application::Existing();
    const Rect frame = app ? app->GetBackend().AlignFrame(asked) : asked;
    const bool resized = frame.size.width != frame_.size.width || frame.size.height != frame_.size.height;
    // The children follow the top-left corner: a resize that keeps it moves none.
    const double dx = frame.origin.x - frame_.origin.x;
    // The origin is the bottom-left corner, so the top is y plus height. Going from y 100, height
    // 200 to y 50, height 250 keeps the top at 300: dy is 0 and the children stay.
    const double dy = (frame.origin.y + frame.size.height) - (frame_.origin.y + frame_.size.height);
    frame_ = frame;
    // MakeSurface overwrites scale_, so the old value is kept for BackingChanged to compare with.
    const double before = scale_;
    // A move onto a screen of another scale needs a surface of that scale.
    if (resized || ScreenScale() != scale_)
        MakeSurface();
    if (peer_)
        peer_->FrameChanged();
    BackingChanged(before);
    if (geometryHandler_) {
        // A copy: the handler may replace itself.
        const GeometryHandler handler = geometryHandler_;
        handler(resized);
    }
    if (dx != 0 || dy != 0)
        for (Window* child : std::vector<Window*>(children_))
            child->SetFrame({{child->frame_.origin.x + dx, child->frame_.origin.y + dy}, child->frame_.size});
}

namespace {

double Right(const Rect& r)
{
    return r.origin.x + r.size.width;
}
double Top(const Rect& r)
{
    return r.origin.y + r.size.height;
}
bool IsEmpty(const Rect& r)
{
    // Put as a negation so that a NaN size counts as empty, like a zero or negative one.
    return !(r.size.width > 0) || !(r.size.height > 0);
}
bool Contains(const Rect& outer, const Rect& inner)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y && Right(inner) <= Right(outer)
        && Top(inner) <= Top(outer);
}
Rect Intersection(const Rect& a, const Rect& b)
{
    const double x = std::max(a.origin.x, b.origin.x), y = std::max(a.origin.y, b.origin.y);
    // Rectangles that do not meet give a negative width or height, which IsEmpty then reports as
    // empty.
    return {{x, y}, {std::min(Right(a), Right(b)) - x, std::min(Top(a), Top(b)) - y}};
}
Rect Union(const Rect& a, const Rect& b)
{
    const double x = std::min(a.origin.x, b.origin.x), y = std::min(a.origin.y, b.origin.y);
    return {{x, y}, {std::max(Right(a), Right(b)) - x, std::max(Top(a), Top(b)) - y}};
}
constexpr std::size_t kMaxDirtyRects = 16;
// Surfaces beyond this many pixels a side are refused rather than allocated.
constexpr double kMaxPixelsPerSide = 16384;

} // namespace

double Window::ScreenScale() const
{
    Application* app = Application::Existing();
    const double scale = app ? app->GetBackend().BackingScaleFor(frame_) : 1.0;
    // Zero, negative, NaN and anything above 8 fall back to 1, so later divisions by the scale are
    // defined.
    return scale > 0 && scale <= 8 ? scale : 1;
}

// Drops the old surface and builds one for the current frame and screen scale. A frame with no
// area, or one too large, leaves the window without a surface: context_ is null, the pixel sizes
// are 0, and the drawing methods return early or do nothing.
void Window::MakeSurface()
{
    scale_ = ScreenScale();
    // Rounded up so that a partly covered pixel at the edge is included: 100.5 points at scale 1
    // take 101 pixels.
    const double w = std::ceil(std::max(0.0, frame_.size.width) * scale_);
    const double h = std::ceil(std::max(0.0, frame_.size.height) * scale_);
    context_.reset();
    // Holders of the old focus surface may go on drawing into its pixels, but that drawing no
    // longer reaches this window.
    if (focus_)
        focus_->owner = nullptr;
    focus_.reset();
    pixels_.reset();
    pixelWidth_ = pixelHeight_ = 0;
    dirty_.clear();
    // The condition is negated so that NaN sizes are refused too, before the conversion to int.
    if (!(w >= 1 && h >= 1 && w <= kMaxPixelsPerSide && h <= kMaxPixelsPerSide))
        return;
    pixelWidth_ = int(w);
    pixelHeight_ = int(h);
    pixels_ = std::make_shared<std::vector<std::uint8_t>>(BytesPerRow() * std::size_t(pixelHeight_), 0);
    context_ = GraphicsContext::MakeBitmap(pixels_->data(), pixels_->size(), pixelWidth_, pixelHeight_, 8, 32,
                                           BytesPerRow(), ColorSpace::RGB, AlphaInfo::PremultipliedFirst);
    // The new buffer is zeroed, which means transparent, so the whole window is due for drawing.
    SetNeedsDisplay();
}

void Window::UpdateBackingScale()
{
    const double before = scale_;
    // Rebuilds the surface even at an unchanged scale; the backing handler, however, runs just
    // when the scale differs from before.
    MakeSurface();
    if (peer_)
        peer_->FrameChanged();
    BackingChanged(before);
}

void Window::FollowScreenScale()
{
    if (ScreenScale() != scale_)
        UpdateBackingScale();
}

void Window::BackingChanged(double before)
{
    if (scale_ != before && backingHandler_) {
        // A copy: the handler may replace itself.
        const BackingHandler handler = backingHandler_;
        handler();
    }
}

std::uint32_t Window::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_)
        return 0;
    const std::uint8_t* p = pixels_->data() + std::size_t(y) * BytesPerRow() + std::size_t(x) * 4;
    // The bytes lie in the order alpha, red, green, blue, and are joined one by one so that the
    // result is the same on machines of either byte order.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool Window::PixelBounds(const Rect& r, int& left, int& top, int& right, int& bottom) const
{
    left = std::max(0, int(std::floor(r.origin.x * scale_)));
    right = std::min(pixelWidth_, int(std::ceil(Right(r) * scale_)));
    // Points count up from the bottom, rows down from the top. At scale 2 with 100 rows, a
    // rectangle from y 10 to 30 gives top 100 - 60 = 40 and bottom 100 - 20 = 80. Floor and ceil
    // round outwards, so partly covered pixels are included.
    top = std::max(0, pixelHeight_ - int(std::ceil(Top(r) * scale_)));
    bottom = std::min(pixelHeight_, pixelHeight_ - int(std::floor(r.origin.y * scale_)));
    return left < right && top < bottom;
}

void Window::SetNeedsDisplayInRect(const Rect& r)
{
    if (!context_)
        return;
    const Rect cut = Intersection(r, {{0, 0}, frame_.size});
    if (IsEmpty(cut))
        return;
    // An area already marked adds nothing; below, areas the new one covers are dropped, so no
    // rectangle in the list lies within another.
    for (const Rect& d : dirty_)
        if (Contains(d, cut))
            return;
    dirty_.erase(std::remove_if(dirty_.begin(), dirty_.end(), [&](const Rect& d) { return Contains(cut, d); }),
                 dirty_.end());
    dirty_.push_back(cut);
    // Past 16 rectangles the list becomes their bounding box. That may redraw more than was asked
    // for, but keeps the list and the clip short.
    if (dirty_.size() > kMaxDirtyRects) {
        Rect all = dirty_.front();
        for (const Rect& d : dirty_)
            all = Union(all, d);
        dirty_.assign(1, all);
    }
}

void Window::SetViewsNeedDisplay(bool on)
{
    if (on)
        SetNeedsDisplay();
    else
        dirty_.clear();
}

void Window::Display()
{
    SetNeedsDisplay();
    DisplayIfNeeded();
}

void Window::LockFocus()
{
    // Each lock saves the current context and pushes an entry, even a null one, so that
    // UnlockFocus can undo exactly one lock at a time.
    GraphicsContext::SaveCurrent();
    std::shared_ptr<FocusSurface> into;
    // Without a surface, or during this window's own display pass, the lock leaves no current
    // context until it is undone.
    if (context_ && pixels_ && !IsWindowDisplaying(this)) {
        if (!focus_) {
            auto made = std::make_shared<FocusSurface>();
            made->pixels = pixels_;
            made->context =
                GraphicsContext::MakeBitmap(pixels_->data(), pixels_->size(), pixelWidth_, pixelHeight_, 8, 32,
                                            BytesPerRow(), ColorSpace::RGB, AlphaInfo::PremultipliedFirst);
            if (made->context) {
                GraphicsContext& c = *made->context;
                // These steps make the units points with the origin at the top left and y
                // downwards: at height 100, y 0 maps to 100, the top edge. The display pass scales
                // but does not flip.
                c.ScaleCTM(scale_, scale_);
                c.TranslateCTM(0, frame_.size.height);
                c.ScaleCTM(1, -1);
                c.ClipToRect({{0, 0}, frame_.size});
                made->owner = this;
                FocusSurface* raw = made.get();
                // Captures a raw pointer, because a shared one would make the surface and its
                // context own each other and neither would be freed.
                c.SetFlushHandler([raw] {
                    if (raw->owner)
                        raw->owner->ShowFocusDrawing();
                });
                focus_ = std::move(made);
            }
        }
        into = focus_;
    }
    if (into)
        into->context->SaveGState();
    focusLocks_.push_back(into);
    // The pixels stay with whoever holds the context, even past a new surface.
    GraphicsContext::SetCurrent(into ? std::shared_ptr<GraphicsContext>(into, into->context.get()) : nullptr);
}

void Window::UnlockFocus()
{
    if (focusLocks_.empty())
        return;
    const std::shared_ptr<FocusSurface> from = std::move(focusLocks_.back());
    focusLocks_.pop_back();
    if (from) {
        from->context->RestoreGState();
        // If the surface was replaced while locked, the drawing went into the old pixels and there
        // is nothing of it to show.
        if (from == focus_)
            ShowFocusDrawing();
    }
    GraphicsContext::RestoreCurrent();
}

void Window::ShowFocusDrawing()
{
    int left, top, right, bottom;
    if (!focus_ || !focus_->context->TakeDrawnPixels(left, top, right, bottom) || !peer_)
        return;
    const double s = scale_;
    // Turns pixel rows counted from the top into points counted from the bottom: of 100 rows at
    // scale 2, rows 40 to 80 become y 10 with height 20.
    peer_->Flushed({{left / s, (pixelHeight_ - bottom) / s}, {(right - left) / s, (bottom - top) / s}});
}

void Window::DisplayIfNeeded()
{
    // What was drawn at once reaches the screen by the next display at the latest.
    ShowFocusDrawing();
    if (dirty_.empty() || !context_)
        return;
    // Taken first: the handler may mark more for the next display.
    std::vector<Rect> rects;
    rects.swap(dirty_);
    // The handler is given the bounding box of the areas, while the clip below keeps to the
    // separate rectangles.
    Rect bounds = rects.front();
    for (const Rect& d : rects)
        bounds = Union(bounds, d);
    {
        const DisplayPassScope pass(this);
        GraphicsContext& context = *context_;
        context.SaveGState();
        // Restoring in a destructor undoes the scale and the clip even if the drawing throws.
        struct Restore {
            GraphicsContext& context;
            ~Restore() { context.RestoreGState(); }
        } restore{context};
        context.ScaleCTM(scale_, scale_);
        context.ClipToRects(rects.data(), rects.size());
        if (drawHandler_) {
            // Whatever the content's drawing leaves set (a flip, an origin) is not the controls'.
            context.SaveGState();
            struct RestoreContent {
                GraphicsContext& context;
                ~RestoreContent() { context.RestoreGState(); }
            } restoreContent{context};
            drawHandler_(context, bounds);
        }
        // The native controls lie over the content, in child order.
        PaintControls(*this, context);
    }
    if (peer_)
        peer_->Flushed(bounds);
}

// Shifts the pixels within r by the given distance in points. What would leave r is cut off. The
// strip that is uncovered keeps its old pixels and is not marked dirty here, so redrawing it is up
// to the caller.
void Window::ScrollRect(const Rect& r, double dx, double dy)
{
    int left, top, right, bottom;
    if (!PixelBounds(r, left, top, right, bottom))
        return;
    const int ox = int(std::lround(dx * scale_)), oy = -int(std::lround(dy * scale_)); // rows go down
    const int w = right - left, h = bottom - top;
    if (ox == 0 && oy == 0)
        return;
    std::vector<std::uint8_t>& pixels = *pixels_;
    // Source and target rows can overlap, so the area is copied out before it is written back.
    std::vector<std::uint8_t> copy(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(&copy[std::size_t(y) * std::size_t(w) * 4],
                    &pixels[std::size_t(top + y) * BytesPerRow() + std::size_t(left) * 4], std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const int sy = y - oy;
        if (sy < 0 || sy >= h)
            continue;
        // With w = 10 and ox = 3, columns 0 to 6 of the copy land in columns 3 to 9; with ox = -3,
        // columns 3 to 9 land in 0 to 6. A shift of the full width or more leaves nothing to copy.
        const int x0 = std::max(0, ox), x1 = std::min(w, w + ox);
        if (x0 >= x1)
            continue;
        std::memcpy(&pixels[std::size_t(top + y) * BytesPerRow() + std::size_t(left + x0) * 4],
                    &copy[(std::size_t(sy) * std::size_t(w) + std::size_t(x0 - ox)) * 4], std::size_t(x1 - x0) * 4);
    }
    if (peer_)
        peer_->Flushed(r);
}

void Window::SetCursor(const Cursor& cursor)
{
    cursor_ = cursor;
    if (peer_)
        peer_->CursorChanged();
}

Cursor Window::ShownCursor() const
{
    // A hidden cursor wins over the shape a control asks for.
    if (!controlCursor_ || cursor_.shape == CursorShape::Hidden)
        return cursor_;
    Cursor own;
    own.shape = *controlCursor_;
    return own;
}

void Window::SetControlCursor(std::optional<CursorShape> shape)
{
    if (shape == controlCursor_)
        return;
    controlCursor_ = shape;
    if (peer_)
        peer_->CursorChanged();
}

void Window::SetShape(std::vector<Rect> rects)
{
    shape_ = std::move(rects);
    if (peer_)
        peer_->ShapeChanged();
}

bool Window::ShapeContains(Point base) const
{
    // An empty list means no shape was set, so the whole window counts. The rectangles leave out
    // their right and top edges, so neighbours do not share points.
    if (shape_.empty())
        return true;
    for (const Rect& r : shape_)
        if (base.x >= r.origin.x && base.x < r.origin.x + r.size.width && base.y >= r.origin.y
            && base.y < r.origin.y + r.size.height)
            return true;
    return false;
}

void Window::SetIgnoresMouseEvents(bool on)
{
    ignoresMouse_ = on;
    // The peer learns of this through the same call as a new shape.
    if (peer_)
        peer_->ShapeChanged();
}

void Window::OrderFront()
{
    // A child comes to the front with its parent, in front of its brothers and sisters.
    for (Window* w = this; w; w = w->parent_)
        w->orderStamp_ = g_nextStamp++;
    const bool was = visible_;
    // Set before the peer and the delegate are called and before restacking, since OrderedWindows
    // lists visible windows alone.
    visible_ = true;
    if (!was)
        Shown();
    // A window with neither parent nor children that has just been shown needs no restacking, as
    // showing it brings it to the front.
    if (parent_ || !children_.empty())
        RestackFamily();
    else if (was && peer_)
        peer_->Restack(nullptr);
}

namespace {
bool InFamilyOf(const Window* w, const Window* root)
{
    for (; w; w = w->ParentWindow())
        if (w == root)
            return true;
    return false;
}
} // namespace

void Window::AddChildWindow(Window& child, WindowOrderingMode place)
{
    // Refuses the window itself and its ancestors as children. Such a loop would keep the walks up
    // the parent chain from ending.
    if (InFamilyOf(this, &child))
        return;
    // Set before the parent is compared, so adding an existing child again can move it to the
    // other side of its parent.
    child.place_ = place;
    if (child.parent_ != this) {
        if (child.parent_)
            child.parent_->RemoveChildWindow(child);
        children_.push_back(&child);
        child.parent_ = this;
        if (child.peer_)
            child.peer_->ParentChanged();
    }
    // In front of its brothers and sisters, beside its parent wherever that stands.
    child.orderStamp_ = g_nextStamp++;
    const bool was = child.visible_;
    child.visible_ = true;
    if (!was)
        child.Shown();
    child.RestackFamily();
}

void Window::RemoveChildWindow(Window& child)
{
    const auto it = std::find(children_.begin(), children_.end(), &child);
    if (it == children_.end())
        return;
    // The order the family gives the windows now is kept once it no longer binds them.
    const std::vector<Window*> order = OrderedWindowsWithMiniaturized();
    // Goes from back to front, so the front window gets the largest stamp.
    for (auto w = order.rbegin(); w != order.rend(); ++w)
        (*w)->orderStamp_ = g_nextStamp++;
    children_.erase(it);
    child.parent_ = nullptr;
    if (child.peer_)
        child.peer_->ParentChanged();
}

void Window::RestackFamily()
{
    const Window* root = this;
    while (root->parent_)
        root = root->parent_;
    // Each one of the family just behind the window in front of it, from the front:
    // on the display the family then stands as the order has it.
    const Window* inFront = nullptr;
    for (Window* w : OrderedWindows()) {
        if (InFamilyOf(w, root) && w->peer_)
            w->peer_->Restack(inFront);
        // Windows outside the family are not moved but still count as the one in front, so the
        // family takes its place among them.
        inFront = w;
    }
}

void Window::Shown()
{
    if (peer_)
        peer_->Show();
    // Runs after the peer has shown the window and before the delegate hears of it.
    RecordFirstFrame(*this);
    if (delegate_)
        delegate_->WindowDidShow();
}

void Window::OrderOut()
{
    if (!visible_)
        return;
    const bool key = IsKeyWindow();
    visible_ = false;
    if (peer_)
        peer_->Hide();
    if (delegate_)
        delegate_->WindowDidHide();
    // Asked again because hiding or the delegate may already have moved the key status, and that
    // choice is kept. The window is no longer visible, so it is not among the candidates.
    if (key && IsKeyWindow())
        PassKeyBehind();
}

void Window::PassKeyBehind()
{
    // The front-most of the windows left that may take it.
    for (Window* w : OrderedWindows()) {
        if (w->IsPopupLike())
            continue;
        w->MakeKeyWindow();
        // The delegate may refuse, so the result is checked and the next window tried. If none
        // accepts, the key window stays as it was.
        if (!w->IsKeyWindow())
            continue;
        // The display gives it the keyboard too: a window manager may leave it with no one.
        if (w->peer_)
            w->peer_->Focus();
        return;
    }
}

void Window::SetLevel(int level)
{
    if (level == level_)
        return;
    level_ = level;
    if (peer_)
        peer_->LevelChanged();
}

void Window::SetFloatingHelper(bool on)
{
    if (on == floatingHelper_)
        return;
    floatingHelper_ = on;
    if (peer_)
        peer_->HelperChanged();
}

namespace {
double TitleBar(unsigned style)
{
    if (!(style & kTitledWindowMask))
        return 0;
    Application* app = Application::Existing();
    // Without an application to ask, the title bar counts as 22 points high.
    return app ? app->GetBackend().TitleBarHeight() : 22;
}
} // namespace

Rect Window::FrameRectForContentRect(const Rect& content) const
{
    Rect r = content;
    // The bar lies above the content and the origin is at the bottom, so the height changes and y
    // does not.
    r.size.height += TitleBar(style_);
    return r;
}

Rect Window::ContentRectForFrameRect(const Rect& frame) const
{
    Rect r = frame;
    r.size.height = std::max(0.0, r.size.height - TitleBar(style_));
    return r;
}

// Puts the window directly behind the one with the given number, among the visible windows of its
// own level, or behind all of those if the number is not found. With A, B, C from front to back,
// going below A gives A, this, B, C. A window that was hidden is shown.
void Window::OrderBelow(int number)
{
    std::vector<Window*> same;
    for (Window* w : OrderedWindows())
        if (w != this && w->level_ == level_)
            same.push_back(w);
    auto at = std::find_if(same.begin(), same.end(), [&](const Window* w) { return w->number_ == number; });
    same.insert(at == same.end() ? same.end() : at + 1, this);
    // Front to back: restamp from the back so that the order is the list's.
    for (auto it = same.rbegin(); it != same.rend(); ++it)
        (*it)->orderStamp_ = g_nextStamp++;
    const bool was = visible_;
    visible_ = true;
    if (!was)
        Shown();
    if (parent_ || !children_.empty()) {
        RestackFamily();
        return;
    }
    // A window comes onto the display in front of the others: it goes behind its place.
    const auto self = std::find(same.begin(), same.end(), this);
    // Null stands for the front here, which is the case when no other window of the level is
    // visible.
    if (peer_)
        peer_->Restack(self == same.begin() ? nullptr : *(self - 1));
}

void Window::Zoom()
{
    const Rect screen = Screens::Main().visibleFrame;
    const Rect target = delegate_ ? delegate_->WindowWillUseStandardFrame(screen) : screen;
    if (delegate_ && !delegate_->WindowShouldZoom(target))
        return;
    SetWindowFrame(target);
    // Counts as zoomed when the target has the full size of the visible screen area; the position
    // is not compared.
    zoomed_ = target.size.width == screen.size.width && target.size.height == screen.size.height;
    if (delegate_) {
        delegate_->WindowDidResize();
        delegate_->WindowDidZoom();
    }
}

Rect Window::ConstrainFrameRect(const Rect& frame, const Rect& visible) const
{
    Rect r = frame;
    // A resizable window that is too tall shrinks from below: y 0, height 900 on a visible height
    // of 800 becomes y 100, height 800, with the top still at 900. Other windows keep their size,
    // and x is left alone for all.
    if ((style_ & kResizableWindowMask) && r.size.height > visible.size.height) {
        r.origin.y += r.size.height - visible.size.height;
        r.size.height = visible.size.height;
    }
    if (Top(r) > Top(visible))
        r.origin.y -= Top(r) - Top(visible);
    if (Top(r) < visible.origin.y)
        r.origin.y += visible.origin.y - Top(r);
    return r;
}

void Window::Center()
{
    const Rect visible = Screens::ForFrame(WindowFrame()).visibleFrame;
    const Rect frame = WindowFrame();
    const double room = visible.size.height - frame.size.height;
    // Two thirds of the free height go below the window, so it sits above the middle: with 900
    // visible and a height of 300, 400 lie below and 200 above.
    SetFrameOrigin({visible.origin.x + std::floor((visible.size.width - frame.size.width) / 2),
                    visible.origin.y + std::floor(room * 2 / 3)});
}

void Window::UserResize(const Size& frameSize)
{
    Rect frame = WindowFrame();
    // The top edge stays where it is on the screen.
    frame.origin.y += frame.size.height - frameSize.height;
    frame.size = frameSize;
    UserChangeFrame(frame);
}

void Window::UserMove(const Point& frameOrigin)
{
    UserChangeFrame({frameOrigin, WindowFrame().size});
}

void Window::UserChangeFrame(const Rect& asked)
{
    const Rect before = WindowFrame();
    // A move is judged by the left and top edges. Dragging the bottom edge changes y but is a
    // resize alone, while dragging the left edge is both.
    const bool moved = asked.origin.x != before.origin.x || Top(asked) != Top(before);
    const bool resized = asked.size.width != before.size.width || asked.size.height != before.size.height;
    if (!moved && !resized)
        return;
    if (moved && delegate_)
        delegate_->WindowWillMove();
    Size size = asked.size;
    // The delegate may change the size, and its answer is what gets used.
    if (resized && delegate_)
        size = delegate_->WindowWillResizeTo(size);
    // The top-left corner stays where the user put it.
    Rect frame = asked;
    // If y 100, height 300 is asked for and the delegate makes the height 250, y becomes 150 and
    // the top stays at 400.
    frame.origin.y = Top(asked) - size.height;
    frame.size = size;
    SetWindowFrame(frame);
    if (resized && delegate_)
        delegate_->WindowDidResize();
    if (moved && delegate_)
        delegate_->WindowDidMove();
}

bool Window::IsKeyWindow() const
{
    Application* app = Application::Existing();
    return app && app->keyWindow_ == this;
}

bool Window::IsMainWindow() const
{
    Application* app = Application::Existing();
    return app && app->mainWindow_ == this;
}

// Moves the key status here, and the main status as well if the delegate allows it. Without a
// delegate a window can become key but not main. This changes the application's record alone;
// Focus on the peer is a separate step.
void Window::MakeKeyWindow()
{
    Application& app = Application::Shared();
    if (app.keyWindow_ == this)
        return;
    if (delegate_ && !delegate_->WindowCanBecomeKey())
        return;
    if (Window* old = app.keyWindow_) {
        // Cleared before the old window's delegate is told, so that IsKeyWindow is already false
        // during the call.
        app.keyWindow_ = nullptr;
        if (old->delegate_)
            old->delegate_->WindowDidResignKey();
    }
    const bool main = delegate_ && delegate_->WindowCanBecomeMain();
    if (main && app.mainWindow_ != this) {
        if (Window* old = app.mainWindow_) {
            app.mainWindow_ = nullptr;
            if (old->delegate_)
                old->delegate_->WindowDidResignMain();
        }
        app.mainWindow_ = this;
    }
    app.keyWindow_ = this;
    if (delegate_)
        delegate_->WindowDidBecomeKey();
}

// Gives up both roles without choosing a successor; OrderOut is what passes the key status on.
void Window::ResignKeyWindow()
{
    Application* app = Application::Existing();
    if (!app)
        return;
    if (app->keyWindow_ == this) {
        app->keyWindow_ = nullptr;
        if (delegate_)
            delegate_->WindowDidResignKey();
    }
    if (app->mainWindow_ == this) {
        app->mainWindow_ = nullptr;
        if (delegate_)
            delegate_->WindowDidResignMain();
    }
}

// Raises the window and asks the display for the keyboard without making it key here, unlike
// MakeKeyAndOrderFront.
void Window::Focus()
{
    OrderFront();
    if (peer_)
        peer_->Focus();
}

void Window::MakeKeyAndOrderFront()
{
    OrderFront();
    MakeKeyWindow();
    // The peer is asked for the keyboard just when the key status was really granted.
    if (IsKeyWindow() && peer_)
        peer_->Focus();
}

void Window::Miniaturize()
{
    if (miniaturized_)
        return;
    // Set before hiding, so delegate calls made meanwhile already see the window as miniaturized
    // and the wider window list still holds it.
    miniaturized_ = true;
    OrderOut();
    if (delegate_)
        delegate_->WindowDidMiniaturize();
}

void Window::Deminiaturize()
{
    if (!miniaturized_)
        return;
    miniaturized_ = false;
    OrderFront();
    if (delegate_)
        delegate_->WindowDidDeminiaturize();
}

// Asks before closing: a window without the closable style, or one whose delegate objects, stays
// open and the result is false. Close itself asks no one.
bool Window::PerformClose()
{
    if (!(style_ & kClosableWindowMask))
        return false;
    if (delegate_ && !delegate_->WindowShouldClose())
        return false;
    Close();
    return true;
}

bool Window::HandleCloseRequest()
{
    if (const Application* app = Application::Existing(); app && app->InputHeldFrom(*this))
        return false;
    // A running save or color panel blocks the request before the delegate is consulted.
    return !SavePanel::Running() && !ColorPanel::Running() && PerformClose();
}

void Window::Close()
{
    if (delegate_)
        delegate_->WindowWillClose();
    // Closing hides the window but does not destroy it, so it can be ordered front again.
    OrderOut();
}

namespace {
// The windows kept, higher levels first, then the most recently ordered front.
template <class Keep, class Stamp>
std::vector<Window*> WindowsInOrder(Keep keep, Stamp stamp)
{
    std::vector<Window*> out;
    if (Application* app = Application::Existing())
        for (Window* w : app->Windows())
            if (keep(*w))
                out.push_back(w);
    std::sort(out.begin(), out.end(), [&](const Window* a, const Window* b) {
        return a->Level() != b->Level() ? a->Level() > b->Level() : stamp(*a) > stamp(*b);
    });
    return out;
}
} // namespace

std::vector<Window*> Window::InFamilyOrder(const std::vector<Window*>& sorted)
{
    // A child goes with its parent, whatever their levels, when both are among them.
    const auto attached = [&](const Window* w) {
        // A child whose parent is not in the list is treated as a top-level window, so it still
        // appears, at the place its own level and stamp give it.
        return w->parent_ && std::find(sorted.begin(), sorted.end(), w->parent_) != sorted.end();
    };
    std::vector<Window*> out;
    out.reserve(sorted.size());
    // Goes depth first, from the front: children placed above, the window, then children placed
    // below, each with its own children. P with A and B above and C below gives A, B, P, C. The
    // lambda is passed to itself because it cannot call itself by name.
    const auto gather = [&](const auto& self, Window* w) -> void {
        for (Window* c : sorted)
            if (c->parent_ == w && c->place_ == kWindowAbove && attached(c))
                self(self, c);
        out.push_back(w);
        for (Window* c : sorted)
            if (c->parent_ == w && c->place_ == kWindowBelow && attached(c))
                self(self, c);
    };
    for (Window* w : sorted)
        if (!attached(w))
            gather(gather, w);
    return out;
}

std::vector<Window*> OrderedWindows()
{
    return Window::InFamilyOrder(
        WindowsInOrder([](const Window& w) { return w.visible_; }, [](const Window& w) { return w.orderStamp_; }));
}

std::vector<Window*> OrderedWindowsWithMiniaturized()
{
    // Miniaturized windows keep their stamps and are listed too, which lets RemoveChildWindow
    // preserve their places when it restamps.
    return Window::InFamilyOrder(WindowsInOrder([](const Window& w) { return w.visible_ || w.miniaturized_; },
                                                [](const Window& w) { return w.orderStamp_; }));
}

} // namespace Native

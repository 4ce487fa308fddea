/*
 * Scrolls a view, either by moving its view rectangle over the content or by moving limit and
 * bounds the other way under it. ScrollTo, ScrollToRect and ScrollMinToExpose work out a position
 * inside the scroll range and end in ScrollView, which copies the pixels that stay on screen and
 * paints the strips that appear. ScrollView itself does not pin its deltas. SetScrollPosition
 * moves the geometry and invalidates the view without copying pixels.
 */
#include <cstdlib>

#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CView.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

void OffsetRect(CRectL& r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

template <typename T>
T PinInto(T v, T max)
{
    if (v < 0)
        return 0;
    if (v > max)
        return max;
    return v;
}

// One axis of ScrollToRect: a range that fits is centred, one that does not is
// aligned with the edge it came from.
int RevealDelta(int a, int b, int p, int q)
{
    // For a view range 0 to 100, a target 150 to 170 fits and gives 160 - 50 = 110, which centres
    // it; a target 150 to 300 does not fit and gives 150, which puts its start at the view's
    // start. A target that lies inside, or reaches over both ends, gives 0.
    const bool fits = q - p < b - a;
    const int centre = (p + q) / 2 - (a + b) / 2;
    if (p < a && q < b)
        return fits ? centre : q - b;
    if (p >= a && q > b)
        return fits ? centre : p - a;
    return 0;
}

// One axis of ScrollMinToExpose.
int ExposeDelta(int a, int b, int p, int q, bool force)
{
    // For a view range 100 to 200, a target 80 to 130 is partly in sight: it gives 0 without force
    // and -20 with it. One too big for the view shows its near end: 0 to 150 with force gives -50,
    // so the view ends at 150.
    const bool tooBig = q - p >= b - a;
    if (p < a && (q <= a || force))
        return tooBig ? q - b : p - a;
    if (q > b && (p >= b || force))
        return tooBig ? p - a : q - b;
    return 0;
}

} // namespace

CPointL CView::GetScrollPosition() const
{
    return CPointL(GetScrollXPos(), GetScrollYPos());
}

int CView::GetScrollXMax() const
{
    // A limit 500 wide in a view 200 wide can scroll by 300.
    return (limit_.right - limit_.left) - (view_.right - view_.left);
}

int CView::GetScrollYMax() const
{
    return (limit_.bottom - limit_.top) - (view_.bottom - view_.top);
}

CPointL CView::GetScrollMax() const
{
    return CPointL(GetScrollXMax(), GetScrollYMax());
}

CPointL CView::GetScrollPage() const
{
    return CPointL(GetScrollXPage(), GetScrollYPage());
}

void CView::PinScrollPosition(CPointL& p) const
{
    p.h = PinInto(p.h, GetScrollXMax());
    p.v = PinInto(p.v, GetScrollYMax());
}

void CView::PinScrollPosition(CPointD& p) const
{
    p.h = PinInto(p.h, double(GetScrollXMax()));
    p.v = PinInto(p.v, double(GetScrollYMax()));
}

void CView::SetScrollPosition(const CPointL& position)
{
    CPointL p(position);
    PinScrollPosition(p);
    const CPointL now = GetScrollPosition();
    if (p == now)
        return;
    const CRectL oldBounds = bounds_;
    const int dx = p.h - now.h, dy = p.v - now.v;
    // Both ways change the distance between view_ and limit_ by the same amount: a scroll of 40
    // takes limit_.left from 0 to -40, or view_.left from 0 to 40.
    if (ScrollingMovesBounds()) {
        OffsetRect(limit_, -dx, -dy);
        OffsetRect(bounds_, -dx, -dy);
    } else {
        OffsetRect(view_, dx, dy);
    }
    AdjustNewBounds(oldBounds);
    if (IsVisible())
        InvalidateView();
}

void CView::ScrollView(double dx, double dy, bool setScrollBars, bool usePortState)
{
    // Fractions are cut toward zero, so 0.9 scrolls nothing and -1.7 scrolls by -1.
    const int ix = int(dx), iy = int(dy);
    if (ix == 0 && iy == 0)
        return;
    const CRectL oldBounds = bounds_;
    const bool movesBounds = ScrollingMovesBounds();
    const bool visible = IsVisible();
    auto moveGeometry = [&] {
        if (movesBounds) {
            OffsetRect(limit_, -ix, -iy);
            OffsetRect(bounds_, -ix, -iy);
        } else {
            OffsetRect(view_, ix, iy);
        }
    };
    // Pixels can be copied just for a visible view in a window port with a context; otherwise the
    // geometry moves and no strips are painted.
    CWindowPort* window = dynamic_cast<CWindowPort*>(port_);
    if (!visible || !window || !context_) {
        PreScrollView(ix, iy);
        moveGeometry();
        AdjustNewBounds(oldBounds);
    } else {
        CSaveGraphicsPort save(window);
        CPointL origin;
        CRegion visibleArea;
        if (usePortState) {
            window->GetOriginAndClip(origin, visibleArea);
        } else {
            CalcOrigin(origin);
            GetVisibleView(visibleArea);
            window->SetOriginAndClip(origin, visibleArea);
        }
        PreScrollView(ix, iy);
        CRegion scrolled(visibleArea);
        AdjustScrollRegion(scrolled, ix, iy);
        const CRectL rs = scrolled.GetBounds();
        CRegion inPort(scrolled);
        window->DrawToPort(inPort);

        CRegion exposed, across, down;
        // A scroll by the full width or height leaves no pixels to reuse, so the area is painted
        // anew.
        if (state_.IsSet(kEntireScroll) || std::abs(ix) >= rs.right - rs.left || std::abs(iy) >= rs.bottom - rs.top) {
            // All of it is painted now, so what was pending there goes.
            context_->ValidateContext(inPort);
            exposed = scrolled;
        } else {
            CSaveGraphicsPort copy(window);
            // Stale pixels must not be copied.
            context_->UpdateContext(inPort);
            window->SetOriginAndClip(origin, scrolled);
            // Pixels move against the scroll: with ix = 10 they go 10 to the left and a strip
            // opens at the right.
            window->Scroll(rs, -ix, -iy, exposed);
            if (state_.IsSet(kChunkyScroll)) {
                // For an area of 200 by 100 with ix = 10 and iy = 20, h is 190 to 200 across and 0
                // to 80 down, and w is the full width from 80 to 100. Shortening h keeps the
                // shared corner from being painted twice.
                CRectL h, w;
                bool hasH = false, hasW = false;
                if (ix > 0)
                    h = CRectL(rs.right - ix, rs.top, rs.right, rs.bottom), hasH = true;
                else if (ix < 0)
                    h = CRectL(rs.left, rs.top, rs.left - ix, rs.bottom), hasH = true;
                if (iy > 0) {
                    w = CRectL(rs.left, rs.bottom - iy, rs.right, rs.bottom), hasW = true;
                    h.bottom = rs.bottom - iy;
                } else if (iy < 0) {
                    w = CRectL(rs.left, rs.top, rs.right, rs.top - iy), hasW = true;
                    h.top = rs.top - iy;
                }
                if (hasH)
                    CRegion::IntersectF(CRegion(h), scrolled, across);
                if (hasW)
                    CRegion::IntersectF(CRegion(w), scrolled, down);
                CRegion::DifferenceF(exposed, across, exposed);
                CRegion::DifferenceF(exposed, down, exposed);
            }
        }

        // Comes after the copy and before the painting, so the strips are drawn with the new
        // geometry.
        moveGeometry();
        // When view_ moves, the origin moves with it, so the view keeps its place in the port:
        // left edge 10 less origin 10 is still 0.
        if (!movesBounds)
            origin = CPointL(origin.h + ix, origin.v + iy);
        AdjustNewBounds(oldBounds);

        auto paint = [&](CRegion area) {
            if (area.IsEmpty())
                return;
            // The strips were measured before view_ moved, so they shift with it.
            if (!movesBounds)
                area.Offset(ix, iy);
            CSaveGraphicsPort strip(window);
            window->SetOriginAndClip(origin, area);
            PaintView(CViewState(*window, area));
        };
        // The horizontal strip is at the top when iy is negative and at the bottom when it is
        // positive, so the strips are painted from top to bottom.
        if (iy < 0)
            paint(down);
        paint(across);
        paint(exposed);
        if (iy > 0)
            paint(down);

        if (usePortState) {
            if (!movesBounds)
                visibleArea.Offset(ix, iy);
            window->SetOriginAndClip(origin, visibleArea);
            window->DefaultDrawState();
        } else {
            window->SetDefaults();
        }
    }
    if (setScrollBars)
        SetScrollBars(CPointL(ix, iy), GetScrollPosition(), GetScrollMax(), GetScrollPage());
    // PostScrollView stands first in the test so that the panes are told even when the view is not
    // visible.
    if (PostScrollView(ix, iy) && visible)
        UpdateView();
    if (port_)
        port_->FlushPortBuffer();
    AfterScroll(ix, iy);
}

void CView::ScrollTo(const CPointL& position, bool setScrollBars, bool usePortState)
{
    CPointL p(position);
    PinScrollPosition(p);
    const CPointL now = GetScrollPosition();
    ScrollView(double(float(p.h - now.h)), double(float(p.v - now.v)), setScrollBars, usePortState);
}

void CView::ScrollToRect(const CRectL& r, bool setScrollBars, bool usePortState)
{
    const int dx = RevealDelta(view_.left, view_.right, r.left, r.right);
    const int dy = RevealDelta(view_.top, view_.bottom, r.top, r.bottom);
    if (dx == 0 && dy == 0)
        return;
    // Turns the distance into a position counted from the limit's edge. ScrollTo pins it, so a
    // target near the end of the range may not end up centred.
    ScrollTo(CPointL(view_.left + dx - limit_.left, view_.top + dy - limit_.top), setScrollBars, usePortState);
}

void CView::ScrollMinTo(const CRectL& r, bool setScrollBars, bool usePortState)
{
    ScrollMinToExpose(r, false, setScrollBars, usePortState);
}

void CView::ScrollMinToExpose(const CRectL& r, bool force, bool setScrollBars, bool usePortState)
{
    const int dx = ExposeDelta(view_.left, view_.right, r.left, r.right, force);
    const int dy = ExposeDelta(view_.top, view_.bottom, r.top, r.bottom, force);
    if (dx == 0 && dy == 0)
        return;
    ScrollTo(CPointL(view_.left + dx - limit_.left, view_.top + dy - limit_.top), setScrollBars, usePortState);
}

bool CView::IsAutoScrollLocation(const CPointD& p, CTracker*)
{
    const int x = int(p.h), y = int(p.v);
    // The right and bottom edges already count as outside: in a view 0 to 100, x = 99 is inside
    // and 100 is not.
    return x < view_.left || x >= view_.right || y < view_.top || y >= view_.bottom;
}

void CView::ScrollToRevealIfNecessary()
{
    CRegion visibleArea;
    GetVisibleView(visibleArea);
    const CRectL vb = visibleArea.GetBounds();
    const CRectL b = GetBounds();
    bool vertical;
    // The bottom is tested first, so a view cut off at both the bottom and the right scrolls
    // vertically.
    if (vb.bottom < b.bottom)
        vertical = true;
    else if (vb.right < b.right)
        vertical = false;
    else
        return;
    CView* enclosing = GetParent();
    while (enclosing && !(vertical ? enclosing->YScrollable() : enclosing->XScrollable()))
        enclosing = enclosing->GetParent();
    if (!enclosing)
        return;
    CRectL r = view_;
    const CPointL mine = LocalToPortOffset(), theirs = enclosing->LocalToPortOffset();
    // Goes through port coordinates: offsets of 120 for this view and 100 for the enclosing one
    // shift the rectangle by 20.
    OffsetRect(r, mine.h - theirs.h, mine.v - theirs.v);
    enclosing->ScrollMinToExpose(r, true, true, false);
}

void CView::FixupSystemControls()
{
    for (CPane* child : children_)
        child->FixupSystemControls();
}

void CView::PreScrollView(int dx, int dy)
{
    PreScroll(dx, dy);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        (*it)->PreScrollView(dx, dy);
}

bool CView::PostScrollView(int dx, int dy)
{
    bool any = PostScroll(dx, dy);
    // The call comes before any is set, so each child is told even after another has already asked
    // for an update.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->PostScrollView(dx, dy))
            any = true;
    return any;
}

} // namespace Kalvex

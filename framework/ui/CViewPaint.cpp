/*
 * Paints views and reports to the context which areas need painting. Redraw and the context's
 * updates enter at PaintView or PaintContent; DrawView shares the area out among the children and
 * the view's own content, and DrawContent then paints the content whole or split into bounds and
 * background. At each of these stages a tracker, if TrackerFor gives one, draws in place of the
 * view. The port's origin and clip are shared by the whole tree, so they are set anew before each
 * pane paints. Areas are in the view's own coordinates until LocalToPort converts them for the
 * context.
 */
#include <algorithm>
#include <vector>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/pixels/CImagePort.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CView.h"
#include "framework/ui/CViewClassState.h"

namespace Kalvex {

namespace {

void EraseArea(CSystemPort* port, const CRegion& area, const CBrush& brush)
{
    if (port && !area.IsEmpty())
        port->EraseRegion(area, brush);
}

// The context is itself a port and is preferred; the fallback serves a view that has none.
CSystemPort* WindowPortOf(CContext* context, CSystemPort* fallback)
{
    return context ? static_cast<CSystemPort*>(context) : fallback;
}

// Puts a view's port pointer back when a buffered draw ends, also by an exception.
class PortPointerRestore {
public:
    // The value to put back comes from the caller and is not read from the pointer: in
    // PaintContent the port pointer ends as the window port, whatever it was before.
    PortPointerRestore(CSystemPort*& pointer, CSystemPort* restore) : pointer_(pointer), restore_(restore) {}
    ~PortPointerRestore() { pointer_ = restore_; }
    PortPointerRestore(const PortPointerRestore&) = delete;
    PortPointerRestore& operator=(const PortPointerRestore&) = delete;

private:
    CSystemPort*& pointer_;
    CSystemPort* restore_;
};

// Restores the depth of nested backing-scale changes, also when an exception passes.
class ScaleDepth {
public:
    // Keeps the depth from before the increment, so Outer() is 0 for the outermost change and 1
    // for one nested in it.
    ScaleDepth() : saved_(ViewClass().scaleDepth) { ++ViewClass().scaleDepth; }
    ~ScaleDepth() { ViewClass().scaleDepth = saved_; }
    ScaleDepth(const ScaleDepth&) = delete;
    ScaleDepth& operator=(const ScaleDepth&) = delete;
    int Outer() const { return saved_; }

private:
    int saved_;
};

// The part of an area that no child has taken yet. With many children over a
// complex area it is kept in horizontal strips, so that each child meets only the
// boxes of the strips it spans instead of the whole area.
class UntakenArea {
public:
    UntakenArea(const CRegion& area, std::size_t children)
    {
        const CRectL b = area.GetBounds();
        const int height = b.bottom - b.top;
        // Strips cost one intersection each to set up, so few children, a low area or a simple one
        // stay in a single strip, which Take handles by the same arithmetic.
        if (children < kMinChildren || height < kStrips || area.GetCGRects(nullptr, 0) < kMinBoxes) {
            strips_.push_back(area);
            top_ = b.top;
            // Take divides by the strip height, so an empty area still gets a height of 1.
            stripHeight_ = height > 0 ? height : 1;
            return;
        }
        top_ = b.top;
        // Rounded up so that the 16 strips reach the bottom: a height of 100 gives strips of 7,
        // which span 112. Strips past the end are simply empty.
        stripHeight_ = (height + kStrips - 1) / kStrips;
        strips_.resize(kStrips);
        for (int k = 0; k < kStrips; ++k) {
            const int t = top_ + k * stripHeight_;
            CRegion::IntersectF(area, CRegion(b.left, t, b.right, t + stripHeight_), strips_[std::size_t(k)]);
        }
    }

    bool IsEmpty() const
    {
        for (const CRegion& s : strips_)
            if (!s.IsEmpty())
                return false;
        return true;
    }

    // Replaces region by its part of the untaken area and takes that part; answers
    // whether anything was taken.
    bool Take(CRegion& region)
    {
        const CRectL b = region.GetBounds();
        if (b.right <= b.left || b.bottom <= b.top)
            return false;
        const int last = int(strips_.size()) - 1;
        // The bottom edge is exclusive, hence the - 1. With top_ 50 and strips of 7, a region from
        // 60 to 75 spans strips 1 (10 / 7) to 3 (24 / 7).
        const int k0 = std::clamp((b.top - top_) / stripHeight_, 0, last);
        const int k1 = std::clamp((b.bottom - 1 - top_) / stripHeight_, 0, last);
        // Clamping would give a region wholly above or below the area an edge strip, so that case
        // is answered here with an empty region.
        if (b.bottom <= top_ || b.top >= top_ + stripHeight_ * (last + 1)) {
            region.SetEmpty();
            return false;
        }
        if (k0 == k1) {
            CRegion& strip = strips_[std::size_t(k0)];
            if (!CRegion::IntersectF(region, strip, region))
                return false;
            // The region has already been cut down to its share, so just that share leaves the
            // strip.
            CRegion::DifferenceF(strip, region, strip);
            return true;
        }
        // The pieces are gathered apart because region must stay whole until the last strip has
        // been cut with it.
        CRegion taken, part;
        for (int k = k0; k <= k1; ++k) {
            CRegion& strip = strips_[std::size_t(k)];
            if (!CRegion::IntersectF(region, strip, part))
                continue;
            CRegion::DifferenceF(strip, part, strip);
            CRegion::UnionF(taken, part, taken);
        }
        region = taken;
        return !region.IsEmpty();
    }

    bool Remaining(CRegion& out) const
    {
        out.SetEmpty();
        for (const CRegion& s : strips_)
            CRegion::UnionF(out, s, out);
        return !out.IsEmpty();
    }

private:
    static constexpr int kStrips = 16;
    static constexpr std::size_t kMinChildren = 16;
    static constexpr int kMinBoxes = 256;
    std::vector<CRegion> strips_;
    int top_ = 0;
    int stripHeight_ = 1;
};

} // namespace

// Invalidation and update

void CView::ValidateRegion(const CRegion& r)
{
    if (!context_)
        return;
    // LocalToPort changes its argument, so it works on a copy and the caller's region stays in
    // local coordinates.
    CRegion area(r);
    LocalToPort(area);
    context_->ValidateContext(area);
}

void CView::InvalidateRegion(const CRegion& r)
{
    if (!context_)
        return;
    CRegion area(r);
    LocalToPort(area);
    context_->InvalidateContext(area);
}

void CView::InvalidateView()
{
    if (!context_)
        return;
    CRegion area;
    GetVisibleView(area);
    LocalToPort(area);
    context_->InvalidateContext(area);
}

void CView::InvalidateView(const CRegion& r)
{
    if (!context_)
        return;
    CRegion area;
    GetVisibleView(area);
    // Both regions are still local here; the cut must come before the conversion to port
    // coordinates. An empty result sends nothing to the context.
    if (!CRegion::IntersectF(area, r, area))
        return;
    LocalToPort(area);
    context_->InvalidateContext(area);
}

void CView::InvalidateContent()
{
    if (!context_)
        return;
    CRegion area;
    GetVisibleContent(area);
    LocalToPort(area);
    context_->InvalidateContext(area);
}

void CView::InvalidateContent(const CRegion& r)
{
    if (!context_)
        return;
    CRegion area;
    GetVisibleContent(area);
    if (!CRegion::IntersectF(area, r, area))
        return;
    LocalToPort(area);
    context_->InvalidateContext(area);
}

void CView::UpdateRegion(const CRegion& r)
{
    if (!context_)
        return;
    CRegion area(r);
    LocalToPort(area);
    context_->UpdateContext(area);
}

void CView::UpdateView()
{
    if (!context_)
        return;
    CRegion area;
    GetVisibleView(area);
    LocalToPort(area);
    context_->UpdateContext(area);
}

void CView::UpdateContent()
{
    if (!context_)
        return;
    CRegion area;
    GetVisibleContent(area);
    LocalToPort(area);
    context_->UpdateContext(area);
}

// Immediate redraw

void CView::Redraw(CRegion& area, bool content)
{
    if (!port_ || area.IsEmpty())
        return;
    CSaveGraphicsPort save(port_);
    // The area is in this view's coordinates, so the origin must be at this view before the clip
    // is set and painting starts. The saved port state comes back on return.
    Orient();
    port_->SetClipRegion(area);
    CViewState s(*port_, area);
    if (content)
        PaintContent(s);
    else
        PaintView(s);
    port_->FlushPortBuffer();
}

void CView::RedrawView(bool now)
{
    if (!IsVisible())
        return;
    // Without now the area is just marked in the context and painted by a later update; with it
    // the paint chain runs before this call returns.
    if (!now) {
        InvalidateView();
        return;
    }
    CRegion area;
    GetVisibleView(area);
    Redraw(area, false);
}

void CView::RedrawView(const CRegion& r, bool now)
{
    if (!IsVisible())
        return;
    if (!now) {
        InvalidateView(r);
        return;
    }
    CRegion area;
    GetVisibleView(area);
    if (!CRegion::IntersectF(area, r, area))
        return;
    Redraw(area, false);
}

void CView::RedrawContent(bool now)
{
    if (!IsVisible())
        return;
    if (!now) {
        InvalidateContent();
        return;
    }
    CRegion area;
    GetVisibleContent(area);
    Redraw(area, true);
}

void CView::RedrawContent(const CRegion& r, bool now)
{
    if (!IsVisible())
        return;
    if (!now) {
        InvalidateContent(r);
        return;
    }
    CRegion area;
    GetVisibleContent(area);
    if (!CRegion::IntersectF(area, r, area))
        return;
    Redraw(area, true);
}

void CView::RedrawBounds(bool now)
{
    // Cuts the bounds to the part inside the view rectangle; RedrawContent then makes the
    // visibility test and the choice between now and later.
    CRegion inside;
    CRegion::IntersectF(CRegion(bounds_), CRegion(view_), inside);
    RedrawContent(inside, now);
}

void CView::RedrawBounds(const CRegion& r, bool now)
{
    CRegion inside;
    CRegion::IntersectF(CRegion(bounds_), CRegion(view_), inside);
    if (!CRegion::IntersectF(inside, r, inside))
        return;
    RedrawContent(inside, now);
}

// Orientation and clipping

void CView::CalcOrigin(CPointL& o) const
{
    // The origin is the offset negated: a view at (30, 40) in the port gets the origin (-30, -40),
    // so its own (0, 0) lands at (30, 40).
    const CPointL offset = LocalToPortOffset();
    o = CPointL(-offset.h, -offset.v);
}

void CView::Orient()
{
    if (!port_)
        return;
    CPointL o;
    CalcOrigin(o);
    port_->SetOrigin(o);
}

void CView::OrientChild(CPane* child)
{
    if (!port_ || !child)
        return;
    // Works from the port's present origin, so the port must already be oriented to this view, not
    // to another child.
    const CPointL o = port_->GetOrigin();
    const CPointL off = child->LocalToEnclosureOffset();
    port_->SetOrigin(CPointL(o.h - off.h, o.v - off.v));
}

void CView::ClipView()
{
    if (!port_)
        return;
    CRegion r;
    GetVisibleView(r);
    port_->SetClipRegion(r);
}

void CView::ClipContent()
{
    if (!port_)
        return;
    CRegion r;
    GetVisibleContent(r);
    port_->SetClipRegion(r);
}

void CView::ClipBounds()
{
    if (!port_)
        return;
    CRegion r;
    GetVisibleContent(r);
    CRegion inside;
    CRegion::IntersectF(CRegion(bounds_), CRegion(view_), inside);
    CRegion::IntersectF(r, inside, r);
    port_->SetClipRegion(r);
}

// The paint chain

void CView::PaintView(const CViewState& s)
{
    if (CViewPaintTracker* t = TrackerFor())
        t->DrawView(s);
    else
        DrawView(s);
}

void CView::DrawView(const CViewState& s)
{
    if (!port_)
        return;
    CSaveGraphicsPort save(port_);
    const CRegion& R = s.GetDrawArea();
    if (children_.empty()) {
        port_->SetClipRegion(R);
        PaintContent(s);
        return;
    }
    const CPointL O = port_->GetOrigin();
    CRegion P;
    if (!DrawBackToFront()) {
        // What no child in front has taken yet; each child paints its pane region's
        // share of it, so every point is painted once.
        UntakenArea rest(R, children_.size());
        // Each child is clipped to its share, so that moving the origin from child to
        // child never moves the whole area's clip.
        port_->SetClipRegion(CRegion());
        // Goes front to back and stops once the whole area is taken, so panes that are fully
        // covered get no paint call.
        for (std::size_t i = 0; i < children_.size() && !rest.IsEmpty(); ++i) {
            CPane* child = children_[i];
            if (!child->IsVisible())
                continue;
            const CPointL off = child->LocalToEnclosureOffset();
            child->GetPaneRegion(P);
            P.Offset(off.h, off.v);
            // Take has cut P to the child's share, still in this view's coordinates; a child left
            // with nothing is skipped.
            if (!rest.Take(P))
                continue;
            P.Offset(-off.h, -off.v);
            CPointL origin;
            child->CalcOrigin(origin);
            port_->SetOrigin(origin);
            port_->SetClipRegion(P);
            child->PaintPane(CViewState(child->GetPort() ? *child->GetPort() : *port_, P));
        }
        // The origin is still that of the last child painted; it must be back at this view before
        // the leftover area is used as its clip.
        port_->SetOrigin(O);
        CRegion left;
        // Content gets what the children left over; if they cover the whole area, it is not
        // painted at all.
        if (rest.Remaining(left)) {
            port_->SetClipRegion(left);
            PaintContent(CViewState(*port_, left));
        }
        return;
    }
    // Here the content covers the whole area first and the children go over it, from the last
    // index to the front pane at 0, so a point may be painted several times.
    PaintContent(s);
    for (std::size_t i = children_.size(); i-- > 0;) {
        // Painting a child may shorten the list: if five children become two while index 4 paints,
        // indices 3 and 2 are passed over and the loop goes on at 1.
        if (i >= children_.size())
            continue;
        CPane* child = children_[i];
        if (!child->IsVisible())
            continue;
        const CPointL off = child->LocalToEnclosureOffset();
        child->GetPaneRegion(P);
        P.Offset(off.h, off.v);
        if (!CRegion::IntersectF(P, R, P))
            continue;
        P.Offset(-off.h, -off.v);
        port_->SetOrigin(CPointL(O.h - off.h, O.v - off.v));
        port_->SetClipRegion(P);
        child->PaintPane(CViewState(child->GetPort() ? *child->GetPort() : *port_, P));
    }
}

void CView::PaintContent(const CViewState& s)
{
    CSystemPort* window = WindowPortOf(context_, port_);
    const CViewDrawingHooks& hooks = DrawingHooks();
    CSystemPort* image = nullptr;
    if (BufferedDrawing() && window)
        image = hooks.displayImage ? hooks.displayImage(view_) : CDrawTools::Get(true)->ViewDisplayImage(view_);
    if (image) {
        CViewState s2(s);
        s2.SetPort(image);
        {
            // While the content draws, port_ leads to the image; it is back on the window before
            // the copy, even if drawing throws.
            PortPointerRestore restore(port_, window);
            port_ = image;
            if (CViewPaintTracker* t = TrackerFor())
                t->DrawContent(s2);
            else
                DrawContent(s2);
        }
        // The image stands for the whole view, but just the bounds of the draw area are copied,
        // from and to the same place.
        const CRectL r = s.GetDrawBounds();
        if (hooks.copyImage)
            hooks.copyImage(*window, *image, r);
        else
            window->Copy(*image, r, r);
        return;
    }
    port_ = window;
    if (CViewPaintTracker* t = TrackerFor()) {
        t->DrawContent(s);
        return;
    }
    // While a tracker paints a view below this one, a back-to-front view leaves its content out,
    // since that content also covers the area of its children and would go over the tracked view.
    if (CViewPaintTracker* t = ViewClass().tracker)
        if (DrawBackToFront() && IsAncestorOf(t->GetTrackedView()))
            return;
    DrawContent(s);
}

void CView::DrawContent(const CViewState& s)
{
    if (state_.IsSet(kDrawContentParts))
        PaintContentParts(s);
    else
        Paint(s);
}

void CView::PaintContentParts(const CViewState& s)
{
    const CRegion& R = s.GetDrawArea();
    CRegion inside;
    // If no part of the bounds lies in the draw area, all of it is background and needs no split.
    if (!CRegion::IntersectF(CRegion(bounds_), CRegion(view_), inside) || !CRegion::IntersectF(inside, R, inside)) {
        PaintBackground(s);
        return;
    }
    CRegion outside;
    // With a view 100 high, bounds down to 60 and a draw area from 50 to 80, the background gets
    // 60 to 80 and the bounds get 50 to 60. If nothing lies outside, the background is not
    // painted.
    if (CRegion::DifferenceF(R, inside, outside)) {
        CSaveGraphicsPort save(port_);
        if (port_)
            port_->SetClipRegion(outside);
        PaintBackground(CViewState(s, outside));
    }
    CSaveGraphicsPort save(port_);
    if (port_)
        port_->SetClipRegion(inside);
    PaintBounds(CViewState(s, inside));
}

void CView::Paint(const CViewState& s)
{
    if (CViewPaintTracker* t = TrackerFor())
        t->Draw(s);
    else
        Draw(s);
}

void CView::PaintBounds(const CViewState& s)
{
    if (CViewPaintTracker* t = TrackerFor())
        t->DrawBounds(s);
    else
        DrawBounds(s);
}

void CView::PaintBackground(const CViewState& s)
{
    if (CViewPaintTracker* t = TrackerFor())
        t->DrawBackground(s);
    else
        DrawBackground(s);
}

void CView::Draw(const CViewState& s)
{
    // The default is a plain erase with the view's eraser, the same for the bounds and the
    // background below.
    EraseArea(port_, s.GetDrawArea(), GetEraser(nullptr));
}
void CView::DrawBounds(const CViewState& s)
{
    EraseArea(port_, s.GetDrawArea(), GetEraser(nullptr));
}
void CView::DrawBackground(const CViewState& s)
{
    EraseArea(port_, s.GetDrawArea(), GetEraser(nullptr));
}

// Backing scale

void CView::BackingScaleFactorChanged(double oldFactor, double newFactor)
{
    // A change that sets off another one inside it repaints once: the inner call finds a depth
    // above 0 and leaves the redraw to the outermost. The inner block puts the depth back before
    // that redraw starts.
    int outer;
    {
        ScaleDepth depth;
        outer = depth.Outer();
        ScaleFactorChanged(oldFactor, newFactor);
        for (std::size_t i = 0; i < children_.size(); ++i)
            children_[i]->BackingScaleFactorChanged();
    }
    if (outer == 0)
        RedrawContent(true);
}

void CView::BackingScaleFactorChanged()
{
    // Hands the notice down to the children and does no painting itself.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->BackingScaleFactorChanged();
}

void CView::ScaleFactorChanged(double, double)
{
    InvalidateAll();
}

} // namespace Kalvex

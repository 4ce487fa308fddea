/*
 * Implements a view that lives inside a parent view and may wear a border, which it owns. The pane
 * links itself into the parent when constructed, and SetParent then carries context, port, state
 * and hot key over from the parent or clears them. Drawing, invalidation and clipping start from
 * the visible plane, the part of the parent left over by other children, and narrow it to the
 * pane, view or frame region. Painting and clicks are split the same way: the view region goes to
 * the view methods and the rest to the frame methods. Questions a pane cannot settle, such as
 * fonts, tab stops and unhandled wheel turns, go up to the parent.
 */
#include "framework/ui/CPane.h"

#include <cstdint>

#include "framework/controls/native/CFrameGraphic.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/ui/CBorder.h"
#include "framework/ui/CContext.h"

namespace Kalvex {

namespace {

// The focus ring in the target-ring frame look unless another maker is set.
std::function<CBorder*()>& TargetRingMaker()
{
    // Created at first use, so a maker may be set or used before other statics of the program are
    // ready.
    static std::function<CBorder*()> maker = [] { return new CFrameBorder(kFrameTargetRing); };
    return maker;
}

} // namespace

// Gives the bounds the size of the frame: a frame from 10 to 110 across makes bounds 100 wide.
CPane::CPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id)
    : CPane(parent, frame, options, binding, frame.right - frame.left, frame.bottom - frame.top, id)
{}

CPane::CPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             int boundsWidth, int boundsHeight, CObjID id)
    : CView(&parent, parent.GetContext(), frame, options, binding, boundsWidth, boundsHeight, id), parent_(&parent)
{
    Attach(parent, parent.ChildCount());
}

CPane::CPane(CView& parent, unsigned int index, const CRectL& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CView(&parent, parent.GetContext(), frame, options, binding, boundsWidth, boundsHeight, id), parent_(&parent)
{
    Attach(parent, index);
}

// Links the pane into the parent's child list as the last step of construction. If that throws,
// ~CPane does not run because the object was never complete, so the links are cleared here before
// the CView part is destroyed.
void CPane::Attach(CView& parent, unsigned int index)
{
    try {
        parent.InsertChild(index, this);
    } catch (...) {
        // Not in the list, or detached again: the view part goes with the exception.
        parent_ = nullptr;
        SetSupervisor(nullptr);
        throw;
    }
}

CPane::~CPane()
{
    DestructPane();
}

// Takes the pane apart while it is still attached. The order matters: the dispose command needs
// the supervisor, the children go before their parent, and the hot key must be dropped while the
// context is still known. Leaving the parent comes last.
void CPane::DestructPane()
{
    if (GetSupervisor())
        SendCommand(CCommandMessage(this, kMsg_DisposePane));
    DeleteAllChildren();
    delete border_;
    border_ = nullptr;
    SetHotKey(0);
    if (CView* parent = parent_) {
        parent->RemoveChild(this);
        parent_ = nullptr;
    }
}

// Parent and tree

void CPane::SetParent(CView* view)
{
    if (view) {
        // The old supervisor must let go of this pane as its target before the supervisor link
        // changes.
        if (CMessenger* supervisor = GetSupervisor())
            supervisor->VoidTarget(this);
        SetSupervisor(view);
        parent_ = view;
        // Context and port come first, since registering the hot key and invalidating below both
        // rely on them.
        SetContextAndPort(view->GetContext(), view->GetPort());
        // These bits mirror the parent's state, so a pane added to a hidden or disabled parent
        // starts out that way too.
        SetStateBits(kSeen, view->IsVisible());
        SetStateBits(kCapable, view->IsAble());
        SetStateBits(kActive, view->IsActive());
        SetStateBits(kMinimized, view->IsMinimized());
        SetStateBits(kMaximized, view->IsMaximized());
        if (hotKey_ && GetContext())
            GetContext()->AddHotKey(this);
        AdjustEnclosure(CRectL());
        if (IsVisible())
            InvalidateAll();
        UpdateTargeting();
        return;
    }
    // Unregisters while the context is still set; once SetContextAndPort clears it, the pane could
    // no longer reach it.
    if (hotKey_ && GetContext())
        GetContext()->RemoveHotKey(this);
    if (CMessenger* supervisor = GetSupervisor())
        supervisor->VoidTarget(this);
    SetSupervisor(nullptr);
    parent_ = nullptr;
    SetContextAndPort(nullptr, nullptr);
    SetStateBits(kSeen | kCapable | kActive | kMinimized | kMaximized, false);
}

void CPane::VoidParent(CView* view)
{
    // A view that is not the current parent is ignored, so a late call from a former parent cannot
    // detach the pane.
    if (view && view == parent_)
        SetParent(nullptr);
}

unsigned int CPane::GetPaneIndex() const
{
    // A pane without a parent answers 0, the same as a first child.
    return parent_ ? parent_->GetChildIndex(const_cast<CPane*>(this)) : 0;
}

CPointL CPane::LocalToPortOffset() const
{
    if (!parent_)
        return CPointL(0, 0);
    // Recurses up the parents, adding one enclosure offset per level: a pane at (5, 5) in a parent
    // at (10, 20) gives (15, 25).
    const CPointL p = parent_->LocalToPortOffset();
    const CPointL e = LocalToEnclosureOffset();
    // Nested layout offsets may sum past the coordinate range: summed wide and pinned.
    return CPointL(PinCoordinate(std::int64_t{p.h} + e.h), PinCoordinate(std::int64_t{p.v} + e.v));
}

void CPane::GetEnclosureBounds(CRectL& r) const
{
    if (parent_)
        parent_->GetBounds(r);
    else
        r = CRectL();
}

CFont CPane::LabelFont() const
{
    // The font is looked up parent by parent, so a view further up that overrides it decides for
    // the panes below. The other font methods work alike.
    return parent_ ? parent_->LabelFont() : CView::LabelFont();
}
CFont CPane::BoldLabelFont() const
{
    return parent_ ? parent_->BoldLabelFont() : CView::BoldLabelFont();
}
CFont CPane::ControlFont() const
{
    return parent_ ? parent_->ControlFont() : CView::ControlFont();
}
CFont CPane::PushButtonFont() const
{
    return parent_ ? parent_->PushButtonFont() : CView::PushButtonFont();
}

CBrush CPane::GetEraser(CPointL* offset) const
{
    CBrush brush = CView::GetEraser(offset);
    if (offset) {
        // The base gives the offset for the enclosure; subtracting this pane's own offset keeps
        // the pattern aligned with what lies behind: 30 with the pane at 12 becomes 18.
        const CPointL e = LocalToEnclosureOffset();
        offset->h -= e.h;
        offset->v -= e.v;
    }
    return brush;
}

CView* CPane::DragTarget(CDrop& drop)
{
    return parent_ ? parent_->DragTarget(drop) : nullptr;
}

// Regions

void CPane::GetPaneRegion(CRegion& r) const
{
    if (border_)
        border_->GetBorderRegion(r, GetView());
    else
        MakeBorderRegion(r);
}

void CPane::GetViewRegion(CRegion& r) const
{
    if (border_)
        border_->GetViewRegion(r, GetView());
    else
        MakeViewRegion(r);
}

void CPane::GetFrameRegion(CRegion& r) const
{
    if (border_)
        border_->GetFrameRegion(r, GetView());
    else
        MakeFrameRegion(r);
}

void CPane::GetVisiblePlane(CRegion& r) const
{
    // Leaves r as it was when there is no parent, which is why the callers below intersect with
    // the plane only if parent_ is set.
    if (!parent_)
        return;
    // Works in the parent's coordinates until the last step: the parent's visible view, less the
    // regions of other children as SubtractChildRegions sees them, then moved into local
    // coordinates.
    parent_->GetVisibleView(r);
    parent_->SubtractChildRegions(r, this);
    EnclosureToLocal(r);
}

void CPane::GetVisibleView(CRegion& r) const
{
    CRegion plane;
    GetVisiblePlane(plane);
    GetViewRegion(r);
    if (parent_)
        CRegion::IntersectF(r, plane, r);
}

void CPane::GetVisiblePane(CRegion& r) const
{
    CRegion plane;
    GetVisiblePlane(plane);
    GetPaneRegion(r);
    if (parent_)
        CRegion::IntersectF(r, plane, r);
}

void CPane::GetVisibleFrame(CRegion& r) const
{
    CRegion plane;
    GetVisiblePlane(plane);
    GetFrameRegion(r);
    if (parent_)
        CRegion::IntersectF(r, plane, r);
}

namespace {

bool RectContains(const CRectL& r, const CPointL& p)
{
    // Left and top belong to the rectangle, right and bottom do not: from 0 to 10, 9 is inside and
    // 10 is outside. Neighbouring rectangles therefore never both claim a point.
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

} // namespace

bool CPane::PaneRegionContains(const CPointL& p) const
{
    // Without a border the view rectangle answers directly and no region is built.
    // ViewRegionContains takes the same short cut, so then the two agree.
    if (!border_)
        return RectContains(GetView(), p);
    CRegion r;
    GetPaneRegion(r);
    return r.Contains(p);
}

bool CPane::ViewRegionContains(const CPointL& p) const
{
    if (!border_)
        return RectContains(GetView(), p);
    CRegion r;
    GetViewRegion(r);
    return r.Contains(p);
}

// Hot keys

void CPane::SetHotKey(unsigned int key)
{
    if (key == hotKey_)
        return;
    // The context keeps the pane, not the key, so changing one non-zero key for another needs no
    // call. Without a context only the number is stored, and SetParent registers the pane later.
    if (CContext* context = GetContext()) {
        if (!hotKey_)
            context->AddHotKey(this);
        else if (!key)
            context->RemoveHotKey(this);
    }
    hotKey_ = key;
}

bool CPane::HandleHotKey(const CKeyboardMessage&)
{
    // A hidden, inactive or disabled pane declines the key.
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    // A pane that cannot be the bullseye, or already is, still reports the key as handled, though
    // nothing changes here.
    if (!CanBullseye())
        return true;
    if (IsBullseye())
        return true;
    return BecomeBullseyeWithSelect(DoesSupressSurrenders());
}

// Tab stops

CView* CPane::NextTabStop(CPane* from, bool forward)
{
    const unsigned int count = ChildCount();
    if (forward) {
        // With from at index 2 of 5 the search runs over 3 and 4. For the last child the start
        // equals count and the loop does not run.
        const unsigned int start = from ? std::min(GetChildIndex(from) + 1, count) : 0;
        for (unsigned int i = start; i < count; ++i)
            if (CView* t = GetChild(i)->FirstTabStop())
                return t;
    } else if (from) {
        const unsigned int index = GetChildIndex(from);
        if (index < count)
            for (unsigned int i = index; i-- > 0;)
                if (CView* t = GetChild(i)->LastTabStop())
                    return t;
        if (CanTabStop())
            return this;
    }
    return parent_ ? parent_->NextTabStop(this, forward) : nullptr;
}

// Borders and the focus ring

void CPane::GiveBorder(CBorder* border, bool update)
{
    // Giving the current border again must stop here, since going on would delete the border about
    // to be kept.
    if (border == border_)
        return;
    if (!IsVisible()) {
        if (border)
            border->SetOwner(this);
        delete border_;
        border_ = border;
        return;
    }
    CRegion f1, v1;
    try {
        // The old regions have to be measured before the swap, as they depend on the old border.
        GetFrameRegion(f1);
        GetViewRegion(v1);
    } catch (...) {
        // The new border already belongs to the pane, so it is freed when measuring fails; the old
        // one stays in place.
        delete border;
        throw;
    }
    if (border)
        border->SetOwner(this);
    delete border_;
    border_ = border;
    CRegion f2, v2;
    GetFrameRegion(f2);
    GetViewRegion(v2);
    CRegion changed, views;
    // Both frames need repainting, and so do the points that belong to just one of the two views.
    // If a 100 wide view shrinks to 96 inside the same outline, the XOR yields the band between
    // them.
    CRegion::UnionF(f1, f2, changed);
    CRegion::XOrF(v1, v2, views);
    CRegion::UnionF(changed, views, changed);
    CRegion plane;
    // Keeps the change within what is really visible, so areas under other children are not
    // invalidated.
    GetVisiblePlane(plane);
    if (CRegion::IntersectF(changed, plane, changed))
        InvalidateRegion(changed);
    if (update)
        UpdatePlane();
}

void CPane::GiveTargetRing()
{
    // An empty maker leaves the present border alone, while a maker that returns null removes it.
    if (const auto& maker = TargetRingMaker())
        GiveBorder(maker(), false);
}

void CPane::SetTargetRingMaker(std::function<CBorder*()> maker)
{
    TargetRingMaker() = std::move(maker);
}

void CPane::DoActivate()
{
    CView::DoActivate();
    // The ring needs the pane to be both active and the target. These can come about in either
    // order, so Target_Activate makes the matching test and whichever comes second gives the ring.
    if (IsTarget() && HasTargetRing())
        GiveTargetRing();
}

void CPane::Target_Activate()
{
    CView::Target_Activate();
    if (IsActive() && HasTargetRing())
        GiveTargetRing();
}

void CPane::DoDeactivate()
{
    // The ring occupies border_ like other borders, so giving null removes whatever is there. It
    // goes before the base class handles the deactivation.
    if (HasTargetRing())
        GiveBorder(nullptr, false);
    CView::DoDeactivate();
}

void CPane::Target_Deactivate()
{
    if (HasTargetRing())
        GiveBorder(nullptr, false);
    CView::Target_Deactivate();
}

void CPane::OrientParent()
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    // Converts the port's origin from this pane's coordinates to the parent's, in place of a full
    // orientation from the top.
    CPointL o = port->GetOrigin();
    LocalToEnclosure(o);
    port->SetOrigin(o);
}

void CPane::ClipPane()
{
    if (CSystemPort* port = GetPort()) {
        CRegion r;
        // The region is built in local coordinates, so the port must already be oriented to this
        // pane.
        GetVisiblePane(r);
        port->SetClipRegion(r);
    }
}

void CPane::ClipFrame()
{
    if (CSystemPort* port = GetPort()) {
        CRegion r;
        GetVisibleFrame(r);
        port->SetClipRegion(r);
    }
}

// Invalidation and update

void CPane::InvalidateVisible(CRegion& area)
{
    if (CContext* context = GetContext()) {
        // Converts the caller's region in place, so after the call it is in port coordinates and
        // no longer fits local use. UpdateVisible does the same.
        LocalToPort(area);
        context->InvalidateContext(area);
    }
}

void CPane::UpdateVisible(CRegion& area)
{
    if (CContext* context = GetContext()) {
        LocalToPort(area);
        context->UpdateContext(area);
    }
}

void CPane::InvalidatePlane()
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisiblePlane(r);
    InvalidateVisible(r);
}

void CPane::InvalidatePlane(const CRegion& area)
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisiblePlane(r);
    // When nothing of the area lies in the visible plane, the context is not bothered at all. The
    // pane and frame versions follow the same pattern with their own regions.
    if (CRegion::IntersectF(r, area, r))
        InvalidateVisible(r);
}

void CPane::InvalidatePane()
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisiblePane(r);
    InvalidateVisible(r);
}

void CPane::InvalidatePane(const CRegion& area)
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisiblePane(r);
    if (CRegion::IntersectF(r, area, r))
        InvalidateVisible(r);
}

void CPane::InvalidateFrame()
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisibleFrame(r);
    InvalidateVisible(r);
}

void CPane::InvalidateFrame(const CRegion& area)
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisibleFrame(r);
    if (CRegion::IntersectF(r, area, r))
        InvalidateVisible(r);
}

// Goes to UpdateContext rather than InvalidateContext, over the same region that InvalidatePlane
// would mark.
void CPane::UpdatePlane()
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisiblePlane(r);
    UpdateVisible(r);
}

void CPane::UpdatePane()
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisiblePane(r);
    UpdateVisible(r);
}

void CPane::UpdateFrame()
{
    if (!IsVisible())
        return;
    CRegion r;
    GetVisibleFrame(r);
    UpdateVisible(r);
}

// Immediate redraw

void CPane::RedrawArea(CRegion& area, bool frame)
{
    CSystemPort* port = GetPort();
    if (!port || area.IsEmpty())
        return;
    CSaveGraphicsPort save(port);
    // Orientation comes before the clip, because area is expressed in the coordinates that Orient
    // sets up.
    Orient();
    port->SetClipRegion(area);
    CViewState s(*port, area);
    if (frame)
        PaintFrame(s);
    else
        PaintPane(s);
}

void CPane::RedrawPane(bool now)
{
    if (!IsVisible())
        return;
    // Without now the pane is only marked, and painting is left to the next update. The other
    // redraw methods make the same choice.
    if (!now) {
        InvalidatePane();
        return;
    }
    CRegion r;
    GetVisiblePane(r);
    RedrawArea(r, false);
}

void CPane::RedrawPane(const CRegion& area, bool now)
{
    if (!IsVisible())
        return;
    if (!now) {
        InvalidatePane(area);
        return;
    }
    CRegion r;
    GetVisiblePane(r);
    if (CRegion::IntersectF(r, area, r))
        RedrawArea(r, false);
}

void CPane::RedrawFrame(bool now)
{
    if (!IsVisible())
        return;
    if (!now) {
        InvalidateFrame();
        return;
    }
    CRegion r;
    GetVisibleFrame(r);
    RedrawArea(r, true);
}

void CPane::RedrawFrame(const CRegion& area, bool now)
{
    if (!IsVisible())
        return;
    if (!now) {
        InvalidateFrame(area);
        return;
    }
    CRegion r;
    GetVisibleFrame(r);
    if (CRegion::IntersectF(r, area, r))
        RedrawArea(r, true);
}

// Painting

void CPane::PaintPane(const CViewState& s)
{
    // A tracker, if there is one, takes the place of the direct call and decides how the drawing
    // is done. PaintFrame works alike.
    if (CViewPaintTracker* t = TrackerFor())
        t->DrawPane(s);
    else
        DrawPane(s);
}

void CPane::PaintFrame(const CViewState& s)
{
    if (CViewPaintTracker* t = TrackerFor())
        t->DrawFrame(s);
    else
        DrawFrame(s);
}

// Splits the area to draw into the part inside the view region and the rest, and paints each under
// its own clip. The parts do not overlap, so the view cannot paint over the border or the border
// over the view. An empty part is skipped.
void CPane::DrawPane(const CViewState& s)
{
    CSystemPort* port = GetPort();
    const CRegion& R = s.GetDrawArea();
    CRegion V;
    GetViewRegion(V);
    CRegion inside;
    if (CRegion::IntersectF(V, R, inside)) {
        // Each part has its own save object, scoped to its block, so the clip of the first is
        // undone before the second begins.
        CSaveGraphicsPort save(port);
        if (port)
            port->SetClipRegion(inside);
        PaintView(CViewState(s, inside));
    }
    CRegion outside;
    if (CRegion::DifferenceF(R, V, outside)) {
        CSaveGraphicsPort save(port);
        if (port)
            port->SetClipRegion(outside);
        // Goes through PaintFrame and not DrawFrame, so a tracker sees the frame part as well.
        PaintFrame(CViewState(s, outside));
    }
}

void CPane::DrawFrame(const CViewState& s)
{
    if (border_)
        border_->Draw(s, GetView());
    else
        DrawBorder(s);
}

void CPane::EraseBehind(const CViewState& s)
{
    // Nothing is painted behind when the parent draws back to front; PaintBehind itself does not
    // make this test.
    if (!parent_ || parent_->DrawBackToFront())
        return;
    PaintBehind(s);
}

// Has the parent paint its content into this pane's area, so that what lies behind shows through.
// The area and the port's origin are shifted by the same offset: with the pane at (10, 20), a
// local area from (0, 0) to (50, 50) becomes (10, 20) to (60, 70) in the parent.
void CPane::PaintBehind(const CViewState& s)
{
    if (!parent_)
        return;
    CSystemPort* port = GetPort();
    CRegion area(s.GetDrawArea());
    const CPointL off = LocalToEnclosureOffset();
    area.Offset(off.h, off.v);
    CSaveGraphicsPort save(port);
    if (port) {
        port->AddOrigin(off);
        port->SetClipRegion(area);
    }
    // Without a port of its own the pane paints through the one the view state came with.
    parent_->PaintContent(CViewState(port ? *port : *s.GetPort(), area));
}

void CPane::PaintWindow(const CViewState& s)
{
    CContext* context = GetContext();
    if (!context)
        return;
    CSystemPort* port = GetPort();
    CRegion area(s.GetDrawArea());
    const CPointL mine = LocalToPortOffset();
    const CPointL root = context->LocalToPortOffset();
    // Both offsets are measured to the port, so their difference leads from this pane to the
    // context however deep the nesting: (30, 40) less (5, 5) gives (25, 35).
    const CPointL off(mine.h - root.h, mine.v - root.v);
    area.Offset(off.h, off.v);
    CSaveGraphicsPort save(port);
    if (port) {
        port->AddOrigin(off);
        port->SetClipRegion(area);
    }
    context->PaintContent(CViewState(port ? *port : *s.GetPort(), area));
}

// Mouse

CView* CPane::FindViewByLocation(const CPointD& p)
{
    // A point on the frame belongs to the pane itself, so the children are searched only for
    // points within the view region.
    if (ViewRegionContains(p.ToLPointForRectContainment()))
        return CView::FindViewByLocation(p);
    return this;
}

void CPane::MouseInPane(const CMouseState& m)
{
    if (ViewRegionContains(m.GetPosition().ToLPointForRectContainment())) {
        MouseInView(m);
        return;
    }
    // The frame part registers this pane as the view under the mouse before setting the cursor;
    // inside the view that is left to MouseInView.
    CView::SetMouseView(this, m);
    MouseInFrame(m);
}

void CPane::MouseInFrame(const CMouseState& m)
{
    CView::SetCursor(m);
}

// Routes a click to the view or the frame by where it falls, with the clip cut down to match. The
// clip in force on entry limits both: the view gets its overlap with the view region, the frame
// gets what is left of it.
void CPane::ClickPane(const CMouseClick& c)
{
    CSystemPort* port = GetPort();
    CRegion C;
    if (port)
        port->GetClipRegion(C);
    CRegion V;
    GetViewRegion(V);
    CSaveGraphicsPort save(port);
    if (V.Contains(c.GetPosition().ToLPointForRectContainment())) {
        CRegion::IntersectF(V, C, V);
        if (port)
            port->SetClipRegion(V);
        ClickView(c);
        return;
    }
    CRegion::DifferenceF(C, V, C);
    if (port)
        port->SetClipRegion(C);
    // A click on the frame first makes the pane the bullseye if it can be. If that is refused, the
    // click goes no further.
    if (CanBullseye() && !IsBullseye() && !BecomeBullseye(false))
        return;
    // A click on the frame breaks off a multiple click, so it does not count toward a double click
    // in the view.
    CView::VoidMultiClick();
    ClickFrame(c);
}

// Routes by where the button is released, not where it was pressed, so a press in the view can end
// in MouseUpFrame.
void CPane::MouseUpPane(const CMouseClick& c)
{
    CSystemPort* port = GetPort();
    CRegion C;
    if (port)
        port->GetClipRegion(C);
    CRegion V;
    GetViewRegion(V);
    CSaveGraphicsPort save(port);
    if (V.Contains(c.GetPosition().ToLPointForRectContainment())) {
        CRegion::IntersectF(V, C, V);
        if (port)
            port->SetClipRegion(V);
        MouseUpView(c);
        return;
    }
    CRegion::DifferenceF(C, V, C);
    if (port)
        port->SetClipRegion(C);
    if (CanBullseye() && !IsBullseye() && !BecomeBullseye(false))
        return;
    CView::VoidMultiClick();
    MouseUpFrame(c);
}

bool CPane::ReceiveMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int delta)
{
    if (SupportsMouseEvents() && HandleMouseWheel(m, axis, delta))
        return true;
    if (!parent_)
        return false;
    // The parent expects its own coordinates, so a copy with a converted position is passed up and
    // the caller's state stays unchanged. The delta is a distance and needs no conversion.
    CMouseState moved(m);
    CPointD p = m.GetPosition();
    LocalToEnclosure(p);
    moved.SetPosition(p);
    return parent_->ReceiveMouseWheel(moved, axis, delta);
}

bool CPane::ReceiveMouseScroll(const CMouseState& m, const CPointL& delta)
{
    // Asks this pane first and then each parent in turn; false comes back when a pane without a
    // parent is reached and has not handled it.
    if (SupportsMouseEvents() && HandleMouseScroll(m, delta))
        return true;
    if (!parent_)
        return false;
    CMouseState moved(m);
    CPointD p = m.GetPosition();
    LocalToEnclosure(p);
    moved.SetPosition(p);
    return parent_->ReceiveMouseScroll(moved, delta);
}

} // namespace Kalvex

/*
 * Builds, draws and drives the divider bars. Layout builders set default sizes and publish the
 * constants, and the bar constructors read the matching attributes. A single click starts a
 * tracker that works out every position from the rectangles saved at the start of the drag, while
 * a double click closes or reopens the snap side from the size stored in the bar. Both ways end in
 * SetPaneRect, which hides a neighbour whose rectangle has become empty. Throughout, a vertical
 * bar moves along x and a horizontal one along y, and "left" and "right" also mean top and bottom.
 */
#include "framework/controls/drawn/CSizeBar.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CViewState.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

namespace {

// GetBuilder hands out the addresses of these three objects, so callers must not delete what they
// get.
CPaneBuilder<CSizeBar> gSizeBarBuilder("CSizeBar");
CPaneBuilder<CHorizontalSizeBar> gHorizontalSizeBarBuilder("CHorizontalSizeBar");
CPaneBuilder<CVerticalSizeBar> gVerticalSizeBarBuilder("CVerticalSizeBar");

constexpr unsigned int kMouseInside = 4;
// Serves as "no upper bound": the limits and allowances of a drag start here and are only lowered
// by a neighbour that exists.
constexpr int kLargest = 2147483647;

CFlags<unsigned int> Flags(unsigned int v)
{
    return CFlags<unsigned int>(v);
}

// Bars constructed from explicit options pass through here, which includes the horizontal and
// vertical bars; a CSizeBar made from a layout alone keeps the layout's options as they are.
CFlags<unsigned int> WithInvalidOnActivate(CFlags<unsigned int> options)
{
    return Flags(options.Value() | kView_InvalidOnActivate);
}

CRectL EnclosureOf(const CView& v)
{
    CRectL r;
    v.GetEnclosureView(r);
    return r;
}

// Leading and Trailing return references into the caller's rectangle, so one piece of code can
// read or write the edge on the axis of movement for both orientations. With alongX they pick left
// and right, otherwise top and bottom.
int& Leading(CRectL& r, bool alongX)
{
    return alongX ? r.left : r.top;
}

int& Trailing(CRectL& r, bool alongX)
{
    return alongX ? r.right : r.bottom;
}

// The rectangle is taken by value, so a saved start rectangle can be passed again and again
// without drifting.
CRectL Moved(CRectL r, int d, bool alongX)
{
    Leading(r, alongX) += d;
    Trailing(r, alongX) += d;
    return r;
}

} // namespace

// --- Builders

CPaneBuilder<CSizeBar>* CSizeBar::GetBuilder()
{
    return &gSizeBarBuilder;
}
CPaneBuilder<CHorizontalSizeBar>* CHorizontalSizeBar::GetBuilder()
{
    return &gHorizontalSizeBarBuilder;
}
CPaneBuilder<CVerticalSizeBar>* CVerticalSizeBar::GetBuilder()
{
    return &gVerticalSizeBarBuilder;
}

namespace {

struct Constant {
    const char* name;
    int value;
};

void Define(CExpressView& ev, std::initializer_list<Constant> constants)
{
    for (const Constant& c : constants)
        ev.SetGlobal_num32(c.name, c.value);
}

} // namespace

// The general template has no body for SetGlobals, so each kind of bar needs its own
// specialisation. The numbers must equal the enumerators of CSizeBar, because the constructors
// clamp the layout's number and cast it straight to the enum.
template <>
void CSizeBarBuilder<CSizeBar>::SetGlobals(CExpressView& ev)
{
    Define(ev,
           {{"kSizeBar_Vertical", 0},
            {"kSizeBar_Horizontal", 1},
            {"kSizeBar_SnapNone", 0},
            {"kSizeBar_SnapLeft", 1},
            {"kSizeBar_SnapRight", 2},
            {"kSizeBar_LimitNone", 0},
            {"kSizeBar_LimitHard", 1},
            {"kSizeBar_LimitSoft", 2}});
}
// Up and down carry the numbers of kSnapTopLeft and kSnapBottomRight, since the horizontal bar
// shares the base class's snap code.
template <>
void CSizeBarBuilder<CHorizontalSizeBar>::SetGlobals(CExpressView& ev)
{
    Define(ev,
           {{"kHorizontalSizeBar_SnapNone", 0}, {"kHorizontalSizeBar_SnapUp", 1}, {"kHorizontalSizeBar_SnapDown", 2}});
}
template <>
void CSizeBarBuilder<CVerticalSizeBar>::SetGlobals(CExpressView& ev)
{
    Define(ev, {{"kVerticalSizeBar_SnapNone", 0}, {"kVerticalSizeBar_SnapLeft", 1}, {"kVerticalSizeBar_SnapRight", 2}});
}

// The orientation comes from the bar's type, and only the plain CSizeBar looks at the
// "orientation" attribute. The defaults go in before the pane's own Measure so that it finds both
// sizes set: 7 by 11 for a vertical bar, 11 by 7 for a horizontal one.
template <typename Bar>
void CSizeBarBuilder<Bar>::Measure(CContext& context, CExpressView& ev)
{
    CSizeBar::EOrientation o = std::is_same_v<Bar, CHorizontalSizeBar> ? CSizeBar::kHorizontal : CSizeBar::kVertical;
    if (std::is_same_v<Bar, CSizeBar> && ev.Get_num32("orientation", 0) == 1)
        o = CSizeBar::kHorizontal;
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = CSizeBar::DefaultWidth(o);
    if (!CLumoMetrics::IsSet(m.height))
        m.height = CSizeBar::DefaultHeight(o);
    CPaneBuilder<CPane>::Measure(context, ev);
}

template <typename Bar>
CView* CSizeBarBuilder<Bar>::Build(CView& parent, CExpressView& ev)
{
    return new Bar(parent, ev);
}

// Measure and Build have their bodies only in this source file, so they are instantiated here for
// every bar type; a new type needs its line too.
template class CSizeBarBuilder<CSizeBar>;
template class CSizeBarBuilder<CHorizontalSizeBar>;
template class CSizeBarBuilder<CVerticalSizeBar>;

// --- The bar

CSizeBar::CSizeBar(CView& parent, CExpressView& layout)
    : CPane(parent, layout), orientation_(layout.Get_num32("orientation", 0) == 1 ? kHorizontal : kVertical),
      snap_(static_cast<ESnapDirection>(std::clamp(layout.Get_num32("snap_direction", 0), 0, 2))),
      limit_(static_cast<ELimitKind>(std::clamp(layout.Get_num32("limit_kind", 0), 0, 2))),
      leftID_(layout.Get_TObjID("left_id")), rightID_(layout.Get_TObjID("right_id")),
      leftMin_(layout.Get_num32("left_min", 0)), rightMin_(layout.Get_num32("right_min", 0)),
      animated_(layout.Get_bool("animated", false)), iconOffset_(LumoIconOffset(layout, CPointL(0, 0))),
      icon_(layout.Get_CIconSet("icon")), darkIcon_(layout.Get_CIconSet("icon_dbg"))
{}

// A delegating constructor may not initialise members as well, so the icons and their offset are
// assigned in the body.
CSizeBar::CSizeBar(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                   CFlags<unsigned int> binding, CObjID id, CObjID leftID, CObjID rightID, EOrientation orientation,
                   ESnapDirection snap, ELimitKind limit, int leftMin, int rightMin, bool animated)
    : CSizeBar(parent, frame, options, binding, id, leftID, rightID, orientation, snap, limit, leftMin, rightMin,
               animated)
{
    iconOffset_ = LumoIconOffset(layout, CPointL(0, 0));
    icon_ = layout.Get_CIconSet("icon");
    darkIcon_ = layout.Get_CIconSet("icon_dbg");
}

CSizeBar::CSizeBar(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, CObjID leftID, CObjID rightID, EOrientation orientation, ESnapDirection snap,
                   ELimitKind limit, int leftMin, int rightMin, bool animated)
    : CPane(parent, frame, WithInvalidOnActivate(options), binding, id), orientation_(orientation), snap_(snap),
      limit_(limit), leftID_(leftID), rightID_(rightID), leftMin_(leftMin), rightMin_(rightMin), animated_(animated)
{}

CSizeBar::~CSizeBar() = default;

CPointL CSizeBar::GetMinSize() const
{
    return CPointL(DefaultWidth(orientation_), DefaultHeight(orientation_));
}

// Looks in the context rather than among the parent's children. A null id, or a bar without a
// context, gives null, so callers must cope with a missing neighbour: Click needs one of the two,
// SetLocation and ToggleSnapOpen need both.
CPane* CSizeBar::Find(CObjID id) const
{
    if (id.IsNull() || !GetContext())
        return nullptr;
    return GetContext()->FindChildPane(id, true);
}

CPane* CSizeBar::FindLeft() const
{
    return Find(leftID_);
}

CPane* CSizeBar::FindRight() const
{
    return Find(rightID_);
}

int CSizeBar::GetLocation() const
{
    return EnclosureOf(*this).left;
}

// A null pane is ignored, which lets callers pass a missing neighbour. The order matters: a pane
// gets its new rectangle before it is shown, and is hidden before it collapses, so it is never
// made visible with an empty one.
void CSizeBar::SetPaneRect(CPane* pane, const CRectL& rect)
{
    if (!pane)
        return;
    if (rect.left < rect.right && rect.top < rect.bottom) {
        pane->SetEnclosureView(rect);
        pane->Show();
    } else {
        pane->Hide();
        pane->SetEnclosureView(rect);
    }
}

// Only the facing edges of the neighbours move; their outer edges stay, so what one side loses the
// other gains. With a bar at 200 to 207, the left pane ends at 200 and the right one starts at
// 207.
void CSizeBar::PlaceAt(const CRectL& bar, CPane* left, CPane* right)
{
    const bool x = orientation_ == kVertical;
    SetEnclosureView(bar);
    // Leading and Trailing need a rectangle they can modify, and the parameter is const.
    CRectL b = bar;
    if (left) {
        CRectL r = EnclosureOf(*left);
        Trailing(r, x) = Leading(b, x);
        SetPaneRect(left, r);
    }
    if (right) {
        CRectL r = EnclosureOf(*right);
        Leading(r, x) = Trailing(b, x);
        SetPaneRect(right, r);
    }
}

// The location is the bar's leading edge on its axis of movement, and the thickness is kept. It is
// not checked against the minimum sizes or the neighbours' outer edges. Nothing moves unless both
// neighbours are found.
void CSizeBar::SetLocation(int location)
{
    CPane* left = FindLeft();
    CPane* right = FindRight();
    if (!left || !right)
        return;
    const bool x = orientation_ == kVertical;
    CRectL bar = EnclosureOf(*this);
    const int size = Trailing(bar, x) - Leading(bar, x);
    Leading(bar, x) = location;
    Trailing(bar, x) = location + size;
    PlaceAt(bar, left, right);
}

// A result of 0 also stands for "no snap side" and "neighbour not found", so Click calls this only
// after it has ruled those out.
int CSizeBar::MeasureSnap() const
{
    const bool x = orientation_ == kVertical;
    CRectL bar = EnclosureOf(*this);
    if (snap_ == kSnapTopLeft) {
        CPane* left = FindLeft();
        if (!left)
            return 0;
        CRectL l = EnclosureOf(*left);
        return Leading(bar, x) - Leading(l, x);
    }
    if (snap_ == kSnapBottomRight) {
        CPane* right = FindRight();
        if (!right)
            return 0;
        CRectL r = EnclosureOf(*right);
        return Trailing(r, x) - Trailing(bar, x);
    }
    return 0;
}

// The caller owns the tracker. The neighbours are looked up once here and the tracker holds plain
// pointers to them, so they must outlive the drag.
CSizeBarTracker* CSizeBar::MakeTracker()
{
    return new CSizeBarTracker(*this, FindLeft(), FindRight(), orientation_ == kVertical);
}

// Runs a whole drag and then decides whether it closed the snap side. One neighbour is enough for
// dragging, but the snap state is measured only with both neighbours and a snap direction.
void CSizeBar::Click(const CMouseClick& c)
{
    if (!IsActive() || !IsAble())
        return;
    CPane* left = FindLeft();
    CPane* right = FindRight();
    if (!left && !right)
        return;
    CMouseClick click(c);
    std::unique_ptr<CSizeBarTracker> tracker(MakeTracker());
    const CRectL before = EnclosureOf(*this);
    const bool measures = left && right && snap_ != kSnapNone;
    const int sizeBefore = measures ? MeasureSnap() : 0;
    // The bar moves during the drag and its local coordinates move with it, so the tracker gets
    // the start point in global ones.
    CPointD p = click.GetPosition();
    LocalToGlobal(p);
    click.SetPosition(p);
    tracker->Track(click);
    const int sizeAfter = measures ? MeasureSnap() : 0;
    // The side went from some width to none, so the width from before the drag is stored for
    // ToggleSnapOpen to restore. Dragging a side from 180 down to 0 stores 180.
    if (sizeBefore >= 1 && sizeAfter == 0 && snap_ != kSnapNone) {
        snapClosed_ = true;
        snapSize_ = sizeBefore;
    } else if (EnclosureOf(*this) != before) {
        // Any other real movement counts as open. A click that leaves the bar in place keeps the
        // stored state, so a closed side can still be reopened by the double click that may
        // follow.
        snapClosed_ = false;
    }
}

// Only a count of exactly two toggles. The result is true even if ToggleSnapOpen then finds
// nothing to move.
bool CSizeBar::MultiClick(const CMouseClick&, unsigned int count)
{
    if (count != 2 || !IsActive() || !IsAble())
        return false;
    ToggleSnapOpen();
    return true;
}

// Closing stores the side's present size and moves the bar by it; reopening moves the bar back by
// the stored size. With a left pane from 0 to 200 and the bar at 200 to 207, closing stores 200
// and gives m = -200, so the bar lands at 0 to 7 and the left pane is empty and hidden.
void CSizeBar::ToggleSnapOpen()
{
    if (snap_ == kSnapNone)
        return;
    CPane* left = FindLeft();
    CPane* right = FindRight();
    if (!left || !right)
        return;
    const bool x = orientation_ == kVertical;
    CRectL bar = EnclosureOf(*this);
    CRectL l = EnclosureOf(*left), r = EnclosureOf(*right);
    int m = 0;
    if (snap_ == kSnapTopLeft) {
        if (!snapClosed_) {
            snapSize_ = Leading(bar, x) - Leading(l, x);
            snapClosed_ = true;
            m = -snapSize_;
        } else {
            snapClosed_ = false;
            m = snapSize_;
        }
    } else {
        // The mirror case, with opposite signs: a bar at 200 to 207 and a right pane ending at 500
        // store 293, and the bar moves by +293 to 493 to 500.
        if (!snapClosed_) {
            snapSize_ = Trailing(r, x) - Trailing(bar, x);
            snapClosed_ = true;
            m = snapSize_;
        } else {
            snapClosed_ = false;
            m = -snapSize_;
        }
    }
    if (m == 0)
        return;
    if (animated_ && IsVisible()) {
        constexpr double kSpan = static_cast<double>(0.1f);
        const double t0 = CSystemTime::Now().GetSeconds();
        // A clock that stands still (the headless one between waits) must not hold the
        // animation: it also ends after its span of real time.
        const auto real0 = std::chrono::steady_clock::now();
        double elapsed = 0;
        while (elapsed < kSpan) {
            // The interpolation runs over the distance without its sign, which is put back below,
            // so closing and opening ease alike. Each step starts from the original bar rectangle,
            // so rounding does not add up.
            const int k = SmoothInterpolation(0, std::abs(m), elapsed / kSpan);
            PlaceAt(Moved(bar, m < 0 ? -k : k, x), left, right);
            if (CContext* context = GetContext())
                context->UpdateAll(true);
            if (CSystemPort* port = GetPort())
                port->FlushPortBuffer();
            elapsed = CSystemTime::Now().GetSeconds() - t0;
            const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - real0).count();
            // Whichever clock is ahead counts.
            elapsed = std::max(elapsed, real);
        }
    }
    // The loop ends without a step at the full distance, so this puts the bar exactly on its
    // target; it is also the only move when there is no animation.
    PlaceAt(Moved(bar, m, x), left, right);
}

// Paints either the icon set or a plain bar with two grip lines. The process's brightness, taken
// as 1 without a process and held to 0 to 1, dims the colours and selects the icon set.
void CSizeBar::Draw(const CViewState&)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    CProcess* process = CProcess::Get();
    const double b = std::clamp(process ? process->GetBrightness() : 1.0, 0.0, 1.0);
    CRectL bounds;
    GetBounds(bounds);
    // The width of the normal icon decides for both sets, so a dark icon alone does not switch to
    // icon drawing.
    if (icon_.Normal().Width() != 0) {
        port->EraseRect(bounds, GetParent() ? GetParent()->GetEraser(nullptr) : GetEraser(nullptr));
        const CIconSet& set = b < 0.47 ? darkIcon_ : icon_;
        const CIcon icon = set.ButtonState((mouseFlags_ & kMouseInside) ? kButtonState_Rollover : kButtonState_Normal);
        const CPointL at(bounds.left + iconOffset_.h, bounds.top + iconOffset_.v);
        port->Plot(icon, CRectL(at.h, at.v, at.h + icon.Width(), at.v + icon.Height()));
        return;
    }
    CDrawTools& tools = *CDrawTools::Get(true);
    // Scales each channel and makes the colour opaque. The factor must stay within 0 to 1, because
    // the mask would wrap a larger result instead of limiting it.
    auto scaled = [](CColor c, double f) {
        auto ch = [f](unsigned v) {
            return static_cast<unsigned>(static_cast<float>(v) * static_cast<float>(f)) & 0xFF;
        };
        return CColor(0xFF000000u | (ch(c.Red()) << 16) | (ch(c.Green()) << 8) | ch(c.Blue()));
    };
    const CBrush edge(scaled(tools.Color_Divider(), b), kDrawCopy);
    const CBrush face(scaled(tools.Color_3DContent(), b), kDrawCopy);
    // Below 0.47 the grip uses the inverse brightness, so it does not fade along with the face: at
    // 0.2 the face is scaled by 0.2 and the grip by 0.8.
    const CBrush grip(scaled(tools.Color_Divider(), b >= 0.47 ? b : 1.0 - b), kDrawCopy);
    const int L = bounds.left, T = bounds.top, R = bounds.right, B = bounds.bottom;
    const int cx = L + (R - L) / 2, cy = T + (B - T) / 2;
    // At the default width of 7 with L at 0, cx is 3: the edges take columns 0 and 6, the face 1
    // to 5, and the grip lines columns 2 and 4, each 11 pixels tall. A disabled bar has no grip.
    if (orientation_ == kVertical) {
        port->FillRect(CRectL(L, T, L + 1, B), edge);
        port->FillRect(CRectL(L + 1, T, cx, B), face);
        port->FillRect(CRectL(cx, T, cx + 1, B), face);
        port->FillRect(CRectL(cx + 1, T, R - 1, B), face);
        port->FillRect(CRectL(R - 1, T, R, B), edge);
        if (IsAble()) {
            port->FillRect(CRectL(cx - 1, cy - 5, cx, cy + 6), grip);
            port->FillRect(CRectL(cx + 1, cy - 5, cx + 2, cy + 6), grip);
        }
    } else {
        port->FillRect(CRectL(L, T, R, T + 1), edge);
        port->FillRect(CRectL(L, T + 1, R, cy), face);
        port->FillRect(CRectL(L, cy, R, cy + 1), face);
        port->FillRect(CRectL(L, cy + 1, R, B - 1), face);
        port->FillRect(CRectL(L, B - 1, R, B), edge);
        if (IsAble()) {
            port->FillRect(CRectL(cx - 5, cy - 1, cx + 6, cy), grip);
            port->FillRect(CRectL(cx - 5, cy + 1, cx + 6, cy + 2), grip);
        }
    }
}

// The flag matters only to the icon drawing, which picks the rollover state from it.
void CSizeBar::MouseEnter(const CMouseState&)
{
    mouseFlags_ |= kMouseInside;
    RedrawContent(false);
}

void CSizeBar::MouseLeave()
{
    mouseFlags_ &= ~kMouseInside;
    RedrawContent(false);
}

void CSizeBar::SetCursor(const CMouseState&)
{
    if (IsActive() && IsAble())
        (orientation_ == kVertical ? BarLtoRCursor() : BarTtoBCursor()).Set();
    else
        ArrowCursor().Set();
}

// --- The two orientations

namespace {

CRectL FrameOf(CView& parent, CExpressView& layout)
{
    return LumoFrame(layout, &parent);
}

} // namespace

// The top and bottom attributes fill the base class's left and right members, so the shared code
// treats the top pane as the leading neighbour.
CHorizontalSizeBar::CHorizontalSizeBar(CView& parent, CExpressView& layout)
    : CSizeBar(parent, layout, FrameOf(parent, layout), LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u),
               LumoViewID(layout, CObjID()), layout.Get_TObjID("top_id"), layout.Get_TObjID("bottom_id"), kHorizontal,
               static_cast<ESnapDirection>(std::clamp(layout.Get_num32("snap_direction", 0), 0, 2)),
               static_cast<ELimitKind>(std::clamp(layout.Get_num32("limit_kind", 0), 0, 2)),
               layout.Get_num32("top_min", 0), layout.Get_num32("bottom_min", 0), layout.Get_bool("animated", false))
{}

// Bars made in code get kLimitNone and no animation; SetAnimated can turn the easing on later, but
// the limit kind has no setter.
CHorizontalSizeBar::CHorizontalSizeBar(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                                       CFlags<unsigned int> binding, CObjID id, CObjID topID, CObjID bottomID,
                                       CSizeBar::ESnapDirection snap, int topMin, int bottomMin)
    : CSizeBar(parent, frame, options, binding, id, topID, bottomID, kHorizontal, snap, kLimitNone, topMin, bottomMin,
               false)
{}

CHorizontalSizeBar::~CHorizontalSizeBar() = default;

CVerticalSizeBar::CVerticalSizeBar(CView& parent, CExpressView& layout)
    : CSizeBar(parent, layout, FrameOf(parent, layout), LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u),
               LumoViewID(layout, CObjID()), layout.Get_TObjID("left_id"), layout.Get_TObjID("right_id"), kVertical,
               static_cast<ESnapDirection>(std::clamp(layout.Get_num32("snap_direction", 0), 0, 2)),
               static_cast<ELimitKind>(std::clamp(layout.Get_num32("limit_kind", 0), 0, 2)),
               layout.Get_num32("left_min", 0), layout.Get_num32("right_min", 0), layout.Get_bool("animated", false))
{}

CVerticalSizeBar::CVerticalSizeBar(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                                   CFlags<unsigned int> binding, CObjID id, CObjID leftID, CObjID rightID,
                                   CSizeBar::ESnapDirection snap, int leftMin, int rightMin)
    : CSizeBar(parent, frame, options, binding, id, leftID, rightID, kVertical, snap, kLimitNone, leftMin, rightMin,
               false)
{}

CVerticalSizeBar::~CVerticalSizeBar() = default;

// --- The tracker

CSizeBarTracker::CSizeBarTracker(CSizeBar& bar, CPane* topLeft, CPane* bottomRight, bool alongX)
    : CTracker(CFlags<unsigned int>(), bar.GetContext()), bar_(&bar), topLeft_(topLeft), bottomRight_(bottomRight),
      alongX_(alongX)
{
    tl_ = {{0, 0, 0}, 0, kLargest};
    br_ = {{0, 0, 0}, 0, kLargest};
}

CSizeBarTracker::~CSizeBarTracker() = default;

int CSizeBarTracker::Along(const CRectL& r) const
{
    return alongX_ ? r.right - r.left : r.bottom - r.top;
}

int CSizeBarTracker::StartSize(const CRectL& r) const
{
    return Along(r);
}

// Saves the start rectangles that all later positions are computed from, and resets the limits and
// the offset. The window is marked as resizing until TrackEnd clears it, so the two calls must
// stay paired.
bool CSizeBarTracker::TrackBegin()
{
    tl_ = {{0, 0, 0}, 0, kLargest};
    br_ = {{0, 0, 0}, 0, kLargest};
    if (topLeft_) {
        const int s = Along(topLeft_->GetView());
        tl_.size[0] = tl_.size[1] = tl_.size[2] = s;
        topLeft_->GetEnclosureView(tlStart_);
    }
    if (bottomRight_) {
        const int s = Along(bottomRight_->GetView());
        br_.size[0] = br_.size[1] = br_.size[2] = s;
        bottomRight_->GetEnclosureView(brStart_);
    }
    bar_->GetEnclosureView(barStart_);
    offset_ = 0;
    if (auto* window = dynamic_cast<CWindow*>(bar_->GetContext()))
        window->SetResizing(true);
    return true;
}

// Going through the bar's virtual SetPaneRect makes a pane that is dragged to nothing hide, and
// show again once it has room.
void CSizeBarTracker::SetTLView(const CRectL& r)
{
    bar_->SetPaneRect(topLeft_, r);
}

void CSizeBarTracker::SetBRView(const CRectL& r)
{
    bar_->SetPaneRect(bottomRight_, r);
}

// Bends the offset towards the minimum sizes. A minimum of 0 or a missing neighbour turns its side
// off. The sums are done in long long, so a far mouse position cannot overflow them.
void CSizeBarTracker::AdjustOffset(int& d)
{
    const CSizeBar::ELimitKind kind = bar_->LimitKind();
    const int m1 = bar_->LeftMinimum(), m2 = bar_->RightMinimum();
    const long long s1 = StartSize(tlStart_), s2 = StartSize(brStart_);
    if (m1 > 0 && topLeft_) {
        const long long q1 = s1 + d;
        const long long g = m1 - q1;
        // A hard limit stops the pane at its minimum: with a start size of 200, a minimum of 120
        // and d = -100 the pane would be 100, so g is 20 and d becomes -80.
        if (kind == CSizeBar::kLimitHard) {
            if (g > 0)
                d += static_cast<int>(g);
        } else if (g >= -10 && g <= 10) {
            d += static_cast<int>(g);
            return;
        } else if (q1 >= 1 && q1 <= 10) {
            d = static_cast<int>(-s1);
            return;
        }
    }
    // The right pane shrinks as d grows, hence the reversed signs. Under a hard limit this runs
    // after the left side's correction, so the right minimum wins if both cannot hold.
    if (m2 > 0 && bottomRight_) {
        const long long q2 = s2 - d;
        const long long g = q2 - m2;
        if (kind == CSizeBar::kLimitHard) {
            if (g < 0)
                d += static_cast<int>(g);
        } else if (g >= -10 && g <= 10) {
            d += static_cast<int>(g);
        } else if (q2 >= 1 && q2 <= 10) {
            d = static_cast<int>(s2);
        }
    }
}

// First holds d to what the neighbours can give up, then applies the minimums, then lays out. With
// panes of 200 and 300, d = -250 is cut to -200 and d = 400 to 300.
void CSizeBarTracker::ApplyOffset(int d)
{
    const long long tlSize = std::max(0, tl_.size[2]), brSize = std::max(0, br_.size[2]);
    if (d < 0) {
        long long allowance = kLargest;
        if (topLeft_)
            allowance = std::min(allowance, tlSize - tl_.minimum);
        if (bottomRight_)
            allowance = std::min(allowance, br_.maximum - brSize);
        allowance = std::max(0LL, allowance);
        if (d < -allowance)
            d = static_cast<int>(-allowance);
    } else {
        long long allowance = kLargest;
        if (topLeft_)
            allowance = std::min(allowance, tl_.maximum - tlSize);
        if (bottomRight_)
            allowance = std::min(allowance, brSize - br_.minimum);
        allowance = std::max(0LL, allowance);
        if (d > allowance)
            d = static_cast<int>(allowance);
    }
    // Must come before the comparison below: while the mouse moves within a snap range the
    // adjusted offset stays the same, and no new layout is done.
    AdjustOffset(d);
    if (d == offset_)
        return;
    offset_ = d;
    // All three rectangles are built from the start of the drag, not from the last step, so moving
    // the mouse back restores the earlier layout exactly.
    bar_->SetEnclosureView(Moved(barStart_, d, alongX_));
    if (topLeft_) {
        CRectL r = tlStart_;
        Trailing(r, alongX_) += d;
        SetTLView(r);
    }
    if (bottomRight_) {
        CRectL r = brStart_;
        Leading(r, alongX_) += d;
        SetBRView(r);
    }
    if (CContext* context = bar_->GetContext())
        context->UpdateAll(true);
}

bool CSizeBarTracker::TrackChange(bool, bool)
{
    const CPointD now = GetCurrentState().GetPosition(), start = GetStartClick().GetPosition();
    const double moved = alongX_ ? now.h - start.h : now.v - start.v;
    // Converting a double outside the range of int is undefined, so the distance is clamped first.
    ApplyOffset(static_cast<int>(std::clamp(moved, -2.0e9, 2.0e9)));
    return true;
}

// Settles a pane that was released between closed and its minimum. A cancelled drag skips that,
// but still ends the window's resizing state.
void CSizeBarTracker::TrackEnd(bool cancelled)
{
    if (!cancelled) {
        const int m1 = bar_->LeftMinimum(), m2 = bar_->RightMinimum();
        // Works from the current rectangles rather than the start ones, because it moves the bar
        // on from where the drag left it.
        auto settle = [this](int move) {
            CRectL bar = Moved(
                [this] {
                    CRectL r;
                    bar_->GetEnclosureView(r);
                    return r;
                }(),
                move, alongX_);
            bar_->SetEnclosureView(bar);
            if (topLeft_) {
                CRectL r;
                topLeft_->GetEnclosureView(r);
                Trailing(r, alongX_) = Leading(bar, alongX_);
                SetTLView(r);
            }
            if (bottomRight_) {
                CRectL r;
                bottomRight_->GetEnclosureView(r);
                Leading(r, alongX_) = Trailing(bar, alongX_);
                SetBRView(r);
            }
        };
        const int w1 = topLeft_ ? Along(topLeft_->GetView()) : 0;
        const int w2 = bottomRight_ ? Along(bottomRight_->GetView()) : 0;
        // Below half the minimum the pane closes, otherwise it grows to the minimum: with 100, a
        // width of 30 moves the bar by -30 and one of 70 by +30. Only one side settles, the left
        // before the right, and a pane already closed stays closed.
        if (m1 > 0 && topLeft_ && w1 > 0 && w1 < m1)
            settle(w1 < m1 / 2 ? -w1 : m1 - w1);
        else if (m2 > 0 && bottomRight_ && w2 > 0 && w2 < m2)
            settle(w2 < m2 / 2 ? w2 : w2 - m2);
    }
    if (auto* window = dynamic_cast<CWindow*>(bar_->GetContext()))
        window->SetResizing(false);
}

} // namespace Kalvex

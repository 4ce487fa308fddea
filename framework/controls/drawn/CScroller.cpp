/*
 * Frames a scroll pane with optional scroll bars and a corner box, and keeps bars and pane in
 * step. Construct lays out the controls; SetScrollPaneID then names the child to scroll.
 * SynchronizeScrollBars copies the pane's position, range and steps into the bars and, with
 * auto-hide, shows or hides them. Input flows the other way: a bar's value message makes
 * HandleValue scroll the pane, while the pane's scroll message makes HandleOther move the bars.
 * Keys act on the pane directly.
 */
#include "framework/controls/drawn/CScroller.h"

#include <cstdint>
#include <vector>

#include "framework/controls/drawn/CCustomScrollbar.h"
#include "framework/controls/native/CScrollBar.h"
#include "framework/controls/native/CSizeBox.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

// Bars and box are looked up by these ids on each use rather than kept as pointers, so callers
// must expect null for a control that was not created.
const CObjID kID_ScrollerXBar("Kalvex/Scroller/HorizontalBar");
const CObjID kID_ScrollerYBar("Kalvex/Scroller/VerticalBar");
const CObjID kID_ScrollerSizeBox("Kalvex/Scroller/SizeBox");

namespace {

CPaneBuilder<CScroller> gScrollerBuilder("CScroller");

// Framework key numbers of the keys the scroller takes.
constexpr unsigned int kKeyHome = 132, kKeyEnd = 133, kKeyPageUp = 134, kKeyPageDown = 135;

// One pair of bits per axis. Hidden records that a bar has been put away and its room given to the
// pane; hiding is set only while that is being done, so a nested synchronisation cannot start it a
// second time.
constexpr unsigned int kHiddenX = 1, kHiddenY = 2, kHidingX = 4, kHidingY = 8;

// Measure and the layout constructor both read the attributes here, so they agree on the default
// and reserve room for the same controls.
CFlags<unsigned int> ReadAttributes(const CExpressView& layout)
{
    return CFlags<unsigned int>(LumoScrollerAttributes(layout, kScroller_AllControls).Value());
}

EFrameStyle ReadFrameStyle(const CExpressView& layout)
{
    return static_cast<EFrameStyle>(LumoFrameStyle(layout, kFrameEmpty));
}

// The control model is not itself a view; the concrete bar is both, so this casts across to its
// view side. Null in gives null out.
CView* AsView(CScrollbarControl* bar)
{
    return dynamic_cast<CView*>(bar);
}

} // namespace

CPaneBuilder<CScroller>* CScroller::GetBuilder()
{
    return &gScrollerBuilder;
}

CView* CPaneBuilder<CScroller>::Build(CView& parent, CExpressView& ev)
{
    return new CScroller(parent, ev);
}

// Fills in only the metrics the layout left unset. The room kept for a bar is its thickness less
// its overlap, since the overlap lies on the frame; Construct uses the same figure for the pane's
// inset, and the two must stay equal.
void CPaneBuilder<CScroller>::Measure(CContext& context, CExpressView& ev)
{
    const CFlags<unsigned int> attributes = ReadAttributes(ev);
    const EFrameStyle style = CScroller::ScrollerFrameStyle(ReadFrameStyle(ev), attributes);
    const auto barStyle = static_cast<EScrollbarStyle>(LumoScrollbarStyle(ev, kScrollbarStyle_Default));
    const CRectL inset = LumoFrameSize(ev, CRectL(0, 0, 0, 0));
    const int thickness = CScroller::DefaultBarThickness(barStyle);
    const int e = thickness - CScroller::DefaultBarOverlap(barStyle);
    const int length = CScroller::DefaultBarLength(barStyle);
    const CRectL f = CFramePane::MeasureDelta(style, inset);
    const bool xBar = attributes.IsSet(kScroller_XBar), yBar = attributes.IsSet(kScroller_YBar);
    const bool sizeBox = attributes.IsSet(kScroller_SizeBox);
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const CRectL gaps = LumoScrollerGaps(ev, CRectL(0, 0, 0, 0));
        if (!CLumoMetrics::IsSet(m.width)) {
            // The control that runs along this axis decides the size: a horizontal bar needs its
            // length plus the gaps, and only without one does the vertical bar's thickness or the
            // size box count. Frame edges of 1 and 1, a length of 48 and gaps of 10 and 0 give 60.
            std::int64_t w = std::int64_t(f.left) + f.right;
            if (xBar)
                w += std::int64_t(length) + gaps.left + gaps.right;
            else if (yBar)
                w += thickness;
            else if (sizeBox)
                w += CSizeBox::DefaultWidth();
            m.width = PinCoordinate(w);
        }
        if (!CLumoMetrics::IsSet(m.height)) {
            std::int64_t h = std::int64_t(f.top) + f.bottom;
            if (yBar)
                h += std::int64_t(length) + gaps.top + gaps.bottom;
            else if (xBar)
                h += thickness;
            else if (sizeBox)
                h += CSizeBox::DefaultHeight();
            m.height = PinCoordinate(h);
        }
    }
    // A margin set for all sides wins over one set for an axis, and that over a single side, so
    // each level is tested before a default is written. With a frame edge of 1, thickness 16 and
    // overlap 1, the right margin beside a vertical bar becomes 16.
    if (!CLumoMetrics::IsSet(m.margin)) {
        if (!CLumoMetrics::IsSet(m.margin_width)) {
            if (!CLumoMetrics::IsSet(m.margin_left))
                m.margin_left = f.left;
            if (!CLumoMetrics::IsSet(m.margin_right))
                m.margin_right = PinCoordinate(std::int64_t(f.right) + (yBar ? e : 0));
        }
        if (!CLumoMetrics::IsSet(m.margin_height)) {
            if (!CLumoMetrics::IsSet(m.margin_top))
                m.margin_top = f.top;
            if (!CLumoMetrics::IsSet(m.margin_bottom))
                m.margin_bottom = PinCoordinate(std::int64_t(f.bottom) + (xBar ? e : 0));
        }
    }
    // Runs last so that the frame's own measuring starts from the sizes and margins settled above.
    CPaneBuilder<CFramePane>::Measure(context, ev);
}

CScroller::CScroller(CView& parent, CExpressView& layout)
    : CFramePane(parent, layout, LumoFrame(layout, &parent), LumoFrameSize(layout, CRectL(0, 0, 0, 0)),
                 LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()),
                 ScrollerFrameStyle(ReadFrameStyle(layout), ReadAttributes(layout))),
      attributes_(ReadAttributes(layout)),
      barStyle_(static_cast<EScrollbarStyle>(LumoScrollbarStyle(layout, kScrollbarStyle_Default))),
      gaps_(LumoScrollerGaps(layout, CRectL(0, 0, 0, 0))), paneInset_(0, 0, 0, 0)
{
    Construct();
}

CScroller::CScroller(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, const CRectL& gaps, CFlags<unsigned int> attributes, EFrameStyle style,
                     EScrollbarStyle barStyle)
    : CFramePane(parent, frame, CRectL(0, 0, 0, 0), options, binding, id, ScrollerFrameStyle(style, attributes)),
      attributes_(attributes), barStyle_(barStyle), gaps_(gaps), paneInset_(0, 0, 0, 0)
{
    Construct();
}

CScroller::~CScroller() = default;

// An explicit frame style takes precedence; the well attribute matters only when the style is
// empty.
EFrameStyle CScroller::ScrollerFrameStyle(EFrameStyle style, CFlags<unsigned int> attributes)
{
    if (style != kFrameEmpty)
        return style;
    return attributes.IsSet(kScroller_WellFrame) ? kFrameScrollerWell : kFrameEmpty;
}

// The default style means the native bar and any other style the drawn one. This and the next two
// methods must choose as Construct does, or the room reserved would not fit the bar created.
int CScroller::DefaultBarThickness(EScrollbarStyle style)
{
    return style == kScrollbarStyle_Default ? CScrollBar::DefaultThickness()
                                            : CCustomScrollbar::DefaultThickness(style);
}

int CScroller::DefaultBarOverlap(EScrollbarStyle style)
{
    return style == kScrollbarStyle_Default ? CScrollBar::DefaultOverlap() : CCustomScrollbar::DefaultOverlap(style);
}

int CScroller::DefaultBarLength(EScrollbarStyle style)
{
    return style == kScrollbarStyle_Default ? CScrollBar::DefaultLength() : CCustomScrollbar::DefaultLength(style);
}

CRectL CScroller::FrameInterior() const
{
    CRectL outer, inner, interior;
    CalcFrameRects(GetFrameStyle(), GetBounds(), GetInset(), outer, inner, interior);
    return interior;
}

void CScroller::Construct()
{
    // Here e is the part of a bar that lies inside the frame's interior, and e2 is shorter by one
    // more overlap, so a bar's end also overlaps the corner box. With thickness 16 and overlap 1
    // they are 15 and 14.
    const std::int64_t t = DefaultBarThickness(barStyle_), o = DefaultBarOverlap(barStyle_);
    const std::int64_t e = t - o, e2 = t - 2 * o;
    const CRectL b = GetBounds();
    const CRectL i = FrameInterior();
    const bool xBar = attributes_.IsSet(kScroller_XBar), yBar = attributes_.IsSet(kScroller_YBar);
    const bool sizeBox = attributes_.IsSet(kScroller_SizeBox);
    // The gaps come from layouts: every sum in 64 bits, every edge pinned to what a view holds.
    const auto pinned = PinRect;
    // For bounds 0, 0, 200, 100 and an interior of 1, 1, 199, 99 with both bars, e of 15 gives
    // insets of 1, 1, 16, 16, leaving the pane 1, 1, 184, 84.
    paneInset_ =
        pinned(std::int64_t(i.left) - b.left, std::int64_t(i.top) - b.top,
               std::int64_t(b.right) - i.right + (yBar ? e : 0), std::int64_t(b.bottom) - i.bottom + (xBar ? e : 0));

    // In the same example the horizontal bar runs from 0 to 185, one unit into the corner box that
    // starts at 184. With neither a vertical bar nor a size box the corner is free, and the bar
    // runs on to 200.
    std::int64_t hl = i.left - o, hr = i.right - e2;
    if (!yBar && !sizeBox)
        hr = i.right + o;
    if (gaps_.left > 0)
        hl = std::int64_t(i.left) + gaps_.left;
    // A gap also takes back the overlap, so that it begins exactly at the corner: a right gap of
    // 20 ends the bar at 164, and 164 to 184 is the strip GetInterior reports for
    // kInterior_ScrollerGapRight.
    if (gaps_.right > 0)
        hr -= gaps_.right + o;
    const CRectL h = pinned(hl, i.bottom - e, hr, i.bottom + o);
    std::int64_t vt = i.top - o, vb = i.bottom - e2;
    if (!xBar && !sizeBox)
        vb = i.bottom + o;
    if (gaps_.top > 0)
        vt = std::int64_t(i.top) + gaps_.top;
    if (gaps_.bottom > 0)
        vb -= gaps_.bottom + o;
    const CRectL v = pinned(i.right - e, vt, i.right + o, vb);
    const CRectL s = pinned(i.right - e, i.bottom - e, i.right + o, i.bottom + o);

    // Remembers the children made so far. If a later one throws, they are deleted newest first
    // before the exception leaves the constructor, because the destructor of a half-built scroller
    // does not run.
    std::vector<CPane*> made;
    try {
        auto bar = [&](const CRectL& r, unsigned int binding, CObjID id, ESliderOrient orientation) -> CPane* {
            const CFlags<unsigned int> none, bind(binding);
            if (barStyle_ == kScrollbarStyle_Default)
                return new CScrollBar(*this, r, none, bind, id, orientation, 0, 0, 0, 0);
            return new CCustomScrollbar(*this, r, none, bind, id, barStyle_, orientation, 0, 0, 0, 0, true);
        };
        if (xBar)
            made.push_back(bar(h, kBind_XSizeable | kBind_Bottom, kID_ScrollerXBar, kSlider_Horizontal));
        if (yBar)
            made.push_back(bar(v, kBind_YSizeable | kBind_Right, kID_ScrollerYBar, kSlider_Vertical));
        // Two bars leave an uncovered corner, so a box is created there even when none was asked
        // for; the last argument tells the two cases apart.
        if (sizeBox || (xBar && yBar))
            made.push_back(new CSizeBox(*this, s, CFlags<unsigned int>(), CFlags<unsigned int>(kBind_FixedBottomRight),
                                        kID_ScrollerSizeBox, true, !sizeBox));
    } catch (...) {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            delete *it;
        throw;
    }
}

// Only the id is kept. If no scroll pane with that id is found, the bars get an empty range until
// a later synchronisation finds one.
void CScroller::SetScrollPaneID(CObjID id)
{
    paneID_ = id;
    SynchronizeScrollBars();
}

CScrollPane* CScroller::GetScrollPane() const
{
    // An unset id ends the search here, so that a child without an id of its own is not taken for
    // the scroll pane.
    if (paneID_ == CObjID())
        return nullptr;
    return dynamic_cast<CScrollPane*>(FindChildPane(paneID_, false));
}

CScrollbarControl* CScroller::GetScrollBarX() const
{
    return dynamic_cast<CScrollbarControl*>(FindChildPane(kID_ScrollerXBar, false));
}

CScrollbarControl* CScroller::GetScrollBarY() const
{
    return dynamic_cast<CScrollbarControl*>(FindChildPane(kID_ScrollerYBar, false));
}

CSizeBox* CScroller::GetSizeBox() const
{
    return dynamic_cast<CSizeBox*>(FindChildPane(kID_ScrollerSizeBox, false));
}

// The base applies the new size first; the pane's page and maximum may depend on it, so the bars
// are read afterwards.
void CScroller::AdjustView(const CRectL& delta)
{
    CFramePane::AdjustView(delta);
    SynchronizeScrollBars();
}

void CScroller::GetInterior(CRectL& r, unsigned int which) const
{
    const CRectL b = GetBounds();
    const CRectL i = FrameInterior();
    const std::int64_t e = DefaultBarThickness(barStyle_) - DefaultBarOverlap(barStyle_);
    const bool sizeBox = attributes_.IsSet(kScroller_SizeBox);
    // The gaps come from layouts: every sum in 64 bits, every edge pinned.
    switch (which) {
    case kInterior_FrameInsertTop:
        r = CRectL(b.left, b.top, b.right, i.top);
        break;
    case kInterior_FrameInsertLeft:
        r = CRectL(b.left, b.top, i.left, b.bottom);
        break;
    case kInterior_FrameInsertBottom:
        r = CRectL(b.left, i.bottom, b.right, b.bottom);
        break;
    case kInterior_FrameInsertRight:
        r = CRectL(i.right, b.top, b.right, b.bottom);
        break;
    case kInterior_ScrollerGapLeft:
        r = PinRect(i.left, i.bottom - e, std::int64_t(i.left) + gaps_.left, i.bottom);
        break;
    case kInterior_ScrollerGapTop:
        r = PinRect(i.right - e, i.top, i.right, std::int64_t(i.top) + gaps_.top);
        break;
    case kInterior_ScrollerGapRight: {
        // The corner's width comes off only where a vertical bar or a box occupies it, matching
        // the bar ends chosen in Construct. A gap of 0 gives a rectangle without width.
        const std::int64_t right = i.right - ((attributes_.IsSet(kScroller_YBar) || sizeBox) ? e : 0);
        r = PinRect(right - gaps_.right, i.bottom - e, right, i.bottom);
        break;
    }
    case kInterior_ScrollerGapBottom: {
        const std::int64_t bottom = i.bottom - ((attributes_.IsSet(kScroller_XBar) || sizeBox) ? e : 0);
        r = PinRect(i.right - e, bottom - gaps_.bottom, i.right, bottom);
        break;
    }
    default:
        r = InsetPinned(b, paneInset_);
        break;
    }
}

// Copies one axis of the pane into its bar, then settles the bar's visibility. SetParameters sends
// no message, so this does not come back through HandleValue and scroll the pane.
void CScroller::SyncAxis(bool horizontal, CScrollPane& pane, const CPointL& line, const CPointL& page)
{
    CScrollbarControl* bar = horizontal ? GetScrollBarX() : GetScrollBarY();
    if (!bar)
        return;
    CScrollbarControl* other = horizontal ? GetScrollBarY() : GetScrollBarX();
    const CPointL position = pane.GetScrollPosition(), maximum = pane.GetScrollMax(), shown = pane.GetScrollPage();
    bar->SetParameters(horizontal ? position.h : position.v, 0, horizontal ? maximum.h : maximum.v,
                       horizontal ? shown.h : shown.v);
    bar->SetButtonInc(horizontal ? line.h : line.v);
    bar->SetPageInc(horizontal ? page.h : page.v);
    if (!attributes_.IsSet(kScroller_AutoHideScrollBars))
        return;
    const int t = DefaultBarThickness(barStyle_), o = DefaultBarOverlap(barStyle_);
    const unsigned int hidden = horizontal ? kHiddenX : kHiddenY, hiding = horizontal ? kHidingX : kHidingY;
    CView* barView = AsView(bar);
    CView* otherView = AsView(other);
    // Edge deltas on the side this bar runs along: the bottom for the horizontal bar,
    // the right for the vertical one.
    auto edge = [horizontal](int d) { return horizontal ? CRectL(0, 0, 0, d) : CRectL(0, 0, d, 0); };
    // Equal limits mean there is nothing to scroll. The test reads the bar after SetParameters, so
    // it sees the checked limits. Showing acts only on a bar hidden earlier, so repeated calls do
    // not shrink the pane again and again.
    if (bar->GetMinimum() != bar->GetMaximum()) {
        if (barState_ & hidden) {
            if (barView)
                barView->Show();
            if (otherView)
                otherView->ChangeEnclosureView(edge(-t));
            // Cleared before the pane shrinks, so that a synchronisation caused by the resize
            // finds the bar already shown and does not take the room twice.
            barState_ &= ~hidden;
            pane.ChangeEnclosureView(edge(o - t));
        }
    } else if (!(barState_ & (hidden | hiding))) {
        barState_ |= hiding;
        if (barView)
            barView->Hide();
        // Set before the pane grows for the same reason. The pane gains exactly what Construct had
        // reserved: 15 units for thickness 16 and overlap 1.
        barState_ |= hidden;
        pane.ChangeEnclosureView(edge(t - o));
        barState_ &= ~hiding;
        if (otherView)
            otherView->ChangeEnclosureView(edge(t));
    }
}

void CScroller::SynchronizeScrollBars()
{
    CScrollbarControl* x = GetScrollBarX();
    CScrollbarControl* y = GetScrollBarY();
    CScrollPane* pane = GetScrollPane();
    // Without a pane every value is zeroed, so the bars offer no range, and auto-hide is left as
    // it was.
    if (!pane) {
        for (CScrollbarControl* bar : {x, y})
            if (bar)
                bar->SetParameters(0, 0, 0, 0);
        return;
    }
    // Starting steps, which hold if the pane leaves either point untouched.
    CPointL line(1, 1), page(10, 10);
    pane->GetScrollIncrements(line, page);
    try {
        SyncAxis(true, *pane, line, page);
        SyncAxis(false, *pane, line, page);
    } catch (...) {
        // A hiding bit left behind by an exception would keep that bar from ever being hidden
        // again, so both are cleared before the error goes on.
        barState_ &= ~(kHidingX | kHidingY);
        throw;
    }
    if (CSizeBox* box = GetSizeBox()) {
        // The box goes only when both bars are hidden. The hidden bits are set for existing bars
        // under auto-hide alone, so with one bar, or without auto-hide, the box stays.
        if ((barState_ & (kHiddenX | kHiddenY)) == (kHiddenX | kHiddenY))
            box->Hide();
        else
            box->Show();
    }
}

// Moves relative to the position read now. The sum is not limited here; the target goes to the
// pane's ScrollTo as it is.
void CScroller::ScrollPaneBy(int dx, int dy)
{
    CScrollPane* pane = GetScrollPane();
    if (!pane)
        return;
    const CPointL p = pane->GetScrollPosition();
    pane->ScrollTo(CPointL(p.h + dx, p.v + dy), true, false);
}

// This and the next three commands ask the pane for its steps on each call, so a changed step
// applies at once. Only the vertical part is used, negated to go up: a line step of 12 at position
// 100 asks for 88.
void CScroller::DoLineUp()
{
    if (CScrollPane* pane = GetScrollPane()) {
        CPointL line(1, 1), page(10, 10);
        pane->GetScrollIncrements(line, page);
        ScrollPaneBy(0, -line.v);
    }
}

void CScroller::DoLineDown()
{
    if (CScrollPane* pane = GetScrollPane()) {
        CPointL line(1, 1), page(10, 10);
        pane->GetScrollIncrements(line, page);
        ScrollPaneBy(0, line.v);
    }
}

void CScroller::DoPageUp()
{
    if (CScrollPane* pane = GetScrollPane()) {
        CPointL line(1, 1), page(10, 10);
        pane->GetScrollIncrements(line, page);
        ScrollPaneBy(0, -page.v);
    }
}

void CScroller::DoPageDown()
{
    if (CScrollPane* pane = GetScrollPane()) {
        CPointL line(1, 1), page(10, 10);
        pane->GetScrollIncrements(line, page);
        ScrollPaneBy(0, page.v);
    }
}

void CScroller::DoHome()
{
    if (CScrollPane* pane = GetScrollPane()) {
        // The origin is only a proposal, which the pane can replace through GetScrollHome.
        CPointL target(0, 0);
        pane->GetScrollHome(target);
        pane->ScrollTo(target, true, false);
    }
}

void CScroller::DoEnd()
{
    if (CScrollPane* pane = GetScrollPane()) {
        // Starts from the maximum on both axes, so unless GetScrollEnd changes the target, End
        // moves to the far right as well as to the bottom.
        CPointL target = pane->GetScrollMax();
        pane->GetScrollEnd(target);
        pane->ScrollTo(target, true, false);
    }
}

// These four keys count as handled even when no pane is found, so they do not reach the frame;
// other keys do.
bool CScroller::HandleKeyboard(const CKeyboardMessage& k)
{
    if (k.MatchesKey(kKeyPageUp)) {
        DoPageUp();
        return true;
    }
    if (k.MatchesKey(kKeyPageDown)) {
        DoPageDown();
        return true;
    }
    if (k.MatchesKey(kKeyHome)) {
        DoHome();
        return true;
    }
    if (k.MatchesKey(kKeyEnd)) {
        DoEnd();
        return true;
    }
    return CFramePane::HandleKeyboard(k);
}

bool CScroller::HandleMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int wheelDelta)
{
    // The pane has first refusal; the frame sees the wheel only if there is no pane or the pane
    // declines.
    if (CScrollPane* pane = GetScrollPane())
        if (pane->HandleMouseWheel(m, axis, wheelDelta))
            return true;
    return CFramePane::HandleMouseWheel(m, axis, wheelDelta);
}

bool CScroller::HandleMouseScroll(const CMouseState& m, const CPointL& d)
{
    return CFramePane::HandleMouseScroll(m, d);
}

bool CScroller::HandleValue(const CValueMessage& m)
{
    const bool x = m.ID() == kID_ScrollerXBar, y = m.ID() == kID_ScrollerYBar;
    if (!x && !y)
        return CFramePane::HandleValue(m);
    auto* typed = dynamic_cast<const CValMsg<CNumber>*>(&m);
    CScrollPane* pane = GetScrollPane();
    if (typed && pane) {
        // A bar drives one axis, so the other keeps the pane's present position: from 40, 100 a
        // horizontal value of 75 scrolls to 75, 100.
        const CPointL p = pane->GetScrollPosition();
        const int v = static_cast<int>(RoundF(typed->GetValue()));
        pane->ScrollTo(x ? CPointL(v, p.v) : CPointL(p.h, v), false, false);
    }
    // Messages from the two bars end here even if the value type does not match or no pane is
    // found.
    return true;
}

bool CScroller::HandleOther(const CMessage& m)
{
    CScrollPane* pane = GetScrollPane();
    auto* scroll = dynamic_cast<const CScrollMessage*>(&m);
    // Comparing the sender keeps out scroll messages from other panes, such as one nested deeper,
    // whose positions would not suit these bars.
    if (!pane || !scroll || m.GetSender() != static_cast<CMessenger*>(pane))
        return CFramePane::HandleOther(m);
    const CPointL& delta = scroll->GetPoint(0);
    const CPointL& position = scroll->GetPoint(1);
    // The first point is the distance moved and the second the new position, and an axis that did
    // not move is left alone. Setting the bar's value sends no message, which ends the circle that
    // began with a bar's own message in HandleValue.
    if (delta.h != 0)
        if (CScrollbarControl* bar = GetScrollBarX()) {
            bar->SetValue(position.h);
            if (CView* v = AsView(bar))
                v->UpdateContent();
        }
    if (delta.v != 0)
        if (CScrollbarControl* bar = GetScrollBarY()) {
            bar->SetValue(position.v);
            if (CView* v = AsView(bar))
                v->UpdateContent();
        }
    return true;
}

} // namespace Kalvex

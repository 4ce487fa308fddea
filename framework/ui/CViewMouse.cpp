/*
 * Routes mouse hover, presses and releases down the tree of panes, and handles Tab and wheel
 * input. A pointer position goes to the first child in list order that contains it, moved into
 * that child's coordinates; if no child takes it, the view handles it as its own content. The
 * hover view and the click record live in the shared ViewClass(), so one click sequence is counted
 * at a time. ClickContent starts or extends the record at a press, and MouseUpContent checks it at
 * the release.
 */
#include <cmath>

#include "framework/controls/native/CTip.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CView.h"
#include "framework/ui/CViewClassState.h"

namespace Kalvex {

namespace {

// Tested strictly and on each axis by itself: a press 2.9 away in both directions continues a
// sequence, one 3.0 away starts a new one.
constexpr double kMultiClickDistance = 3.0;
// Seconds added to the double-click time for views that count on release: with a setting of 0.5 s,
// a release counts up to 0.7 s after the recorded time.
constexpr double kMultiOnMouseUpSlack = 0.2;

// Takes the child's offset out: with an offset of (10, 20), the point (15, 50) becomes (5, 30) in
// the child.
CPointD MovedInto(const CPointD& p, const CPointL& off)
{
    return CPointD(p.h - off.h, p.v - off.v);
}

bool PaneContains(const CPane& child, const CPointD& p)
{
    return child.PaneRegionContains(p.ToLPointForRectContainment());
}

} // namespace

// Hit testing and hover

CView* CView::FindViewByLocation(const CPointD& p)
{
    // Index 0 is the front pane, so the first hit wins. Disabled panes count here, unlike in
    // MouseInView.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        CPane* child = children_[i];
        if (!child->IsVisible())
            continue;
        const CPointD q = MovedInto(p, child->LocalToEnclosureOffset());
        if (PaneContains(*child, q))
            return child->FindViewByLocation(q);
    }
    return this;
}

void CView::MouseInView(const CMouseState& m)
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        CPane* child = children_[i];
        // A pane that is hidden, disabled or closed to the mouse lets the hover fall through to
        // what lies behind it. ClickView does not test IsAble, so a disabled pane still gets its
        // click.
        if (!child->SupportsMouseEvents() || !child->IsVisible() || !child->IsAble())
            continue;
        const CPointD q = MovedInto(m.GetPosition(), child->LocalToEnclosureOffset());
        if (!PaneContains(*child, q))
            continue;
        CMouseState moved(m);
        moved.SetPosition(q);
        child->MouseInPane(moved);
        return;
    }
    ViewClassState& s = ViewClass();
    if (s.mouseView == this) {
        MouseInContent(m);
        return;
    }
    CTip::ClearCurrentTip();
    CTip::ClearCurrentHelpText();
    // The old view hears MouseLeave while it is still recorded as the mouse view; the record
    // changes before MouseEnter runs.
    if (CView* old = s.mouseView)
        old->MouseLeave();
    s.mouseView = this;
    MouseEnter(m);
    MouseInContent(m);
}

void CView::MouseInContent(const CMouseState& m)
{
    if (state_.IsSet(kContextualClick) && m.GetModifiers().Contextual()) {
        SetContextualCursor(m);
        SetHelpText(m);
        SetTip(m);
        MouseMoveContextual(m);
    } else {
        SetCursor(m);
        SetHelpText(m);
        SetTip(m);
        MouseMove(m);
    }
}

void CView::SetCursor(const CMouseState&)
{
    if (const auto& arrow = DrawingHooks().arrowCursor)
        arrow();
    else
        ArrowCursor().Set();
}

void CView::SetContextualCursor(const CMouseState&)
{
    if (const auto& contextual = DrawingHooks().contextualCursor)
        contextual();
    else
        ContextualCursor().Set();
}

void CView::SetTip(const CMouseState& m)
{
    // A view without a tip of its own uses its parent's, with the position moved out one level per
    // step. If the top view has none either, the current tip is cleared.
    if (CTip* tip = IsAble() ? FindTip(CTip::kTipEnabled, CTip::kTip) : FindTip(CTip::kTipDisabled, CTip::kTip)) {
        CTip::SetCurrentTip(tip);
        return;
    }
    if (CView* parent = GetParent()) {
        CMouseState moved(m);
        CPointD p = m.GetPosition();
        LocalToEnclosure(p);
        moved.SetPosition(p);
        parent->SetTip(moved);
        return;
    }
    CTip::ClearCurrentTip();
}

void CView::SetHelpText(const CMouseState& m)
{
    if (CTip* tip = IsAble() ? FindTip(CTip::kHelpEnabled, CTip::kHelp) : FindTip(CTip::kHelpDisabled, CTip::kHelp)) {
        CTip::SetCurrentHelpText(tip);
        return;
    }
    if (CView* parent = GetParent()) {
        CMouseState moved(m);
        CPointD p = m.GetPosition();
        LocalToEnclosure(p);
        moved.SetPosition(p);
        parent->SetHelpText(moved);
        return;
    }
    CTip::ClearCurrentHelpText();
}

void CView::CalcTipRect(CTip&, CRectL& r)
{
    r = view_;
}

// Clicks

void CView::ClickView(const CMouseClick& c)
{
    if (children_.empty()) {
        ClickContent(c);
        return;
    }
    CSaveGraphicsPort save(port_);
    CPointL o;
    CRegion C;
    // C is the clip left over for panes further back. Without a port it stays empty, which does
    // not affect the hit test, made on the pane region before clipping.
    if (port_)
        port_->GetOriginAndClip(o, C);
    CRegion P;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        CPane* child = children_[i];
        if (!child->IsVisible())
            continue;
        const CPointL off = child->LocalToEnclosureOffset();
        child->GetPaneRegion(P);
        P.Offset(off.h, off.v);
        if (child->SupportsMouseEvents() && P.Contains(c.GetPosition().ToLPointForRectContainment())) {
            CRegion::IntersectF(P, C, P);
            P.Offset(-off.h, -off.v);
            CSaveGraphicsPort inner(port_);
            if (port_) {
                port_->SetOrigin(CPointL(o.h - off.h, o.v - off.v));
                port_->SetClipRegion(P);
            }
            CMouseState moved(c);
            moved.SetPosition(MovedInto(c.GetPosition(), off));
            child->ClickPane(CMouseClick(moved, c.GetButton(), kMsg_MouseDown));
            return;
        }
        // A visible pane that did not take the click still leaves the clip, so drawing done by a
        // later handler does not run over it.
        CRegion::DifferenceF(C, P, C);
    }
    CSaveGraphicsPort inner(port_);
    if (port_)
        port_->SetClipRegion(C);
    ClickContent(c);
}

CObjID CView::ContextualButton(const CMouseClick& c) const
{
    // The mapped button chooses the handler and is also what the click record keeps, so a
    // contextual press and a plain primary press do not continue one another.
    if (state_.IsSet(kContextualClick) && c.GetButton() == kID_PrimaryButton && c.GetModifiers().Contextual())
        return kID_ContextButton;
    return c.GetButton();
}

bool CView::ClickFocus(const CMouseClick&)
{
    if (!NoFocusOnClick() && CanBullseye()) {
        if (IsBullseye()) {
            // The focus already: its window comes to the keyboard if it is not there.
            if (WindowFocus* focus = GetWindowFocus())
                if (COSWindow window = OSWindowTarget())
                    if (!focus->IsKeyWindow(window))
                        focus->MakeKeyWindow(window);
            return true;
        }
        return BecomeBullseye(DoesSupressSurrenders());
    }
    // A view that does not take the focus still asks the present holder to give it up, unless
    // surrenders are suppressed; a refusal drops the click.
    if (!DoesSupressSurrenders() && !CMessenger::ConfirmBullseyeSurrender(false))
        return false;
    return true;
}

void CView::ClickContent(const CMouseClick& c)
{
    if (!ClickFocus(c))
        return;
    const CObjID b = ContextualButton(c);
    ViewClassState::LastClick& r = ViewClass().click;
    const CPointD& p = c.GetPosition();
    const bool continues = std::fabs(p.h - r.x) < kMultiClickDistance && std::fabs(p.v - r.y) < kMultiClickDistance
        && b == r.button && r.view == this
        && c.GetTime().GetSeconds() - r.time.GetSeconds() <= CSystemTime::DoubleClick().GetSeconds();
    if (!continues) {
        r.view = this;
        r.button = b;
        r.x = p.h;
        r.y = p.v;
        r.time = c.GetTime();
        r.count = 1;
    } else if (!state_.IsSet(kMultiOnMouseUp)) {
        // Time and place move with each counted press, so the limits apply between neighbours:
        // three presses 0.4 s apart, with a setting of 0.5 s, reach a count of 3.
        ++r.count;
        r.time = c.GetTime();
        r.x = p.h;
        r.y = p.v;
        // The record is complete before the handler runs, so a handler that calls ResetMultiClick
        // or SetFirstClick has the last word. A false answer falls back to the plain click.
        if (RunMultiClick(*this, b, c, r.count))
            return;
    }
    RunClick(*this, b, c);
}

void CView::RunClick(CView& view, CObjID b, const CMouseClick& c)
{
    if (b == kID_PrimaryButton)
        view.Click(c);
    else if (b == kID_ContextButton)
        view.ClickContextual(c);
    else if (b == kID_TertiaryButton)
        view.ClickTertiary(c);
    else if (b == kID_BackwardButton)
        view.ClickBackward(c);
    else if (b == kID_ForwardButton)
        view.ClickForward(c);
}

bool CView::RunMultiClick(CView& view, CObjID b, const CMouseClick& c, unsigned int count)
{
    if (b == kID_PrimaryButton)
        return view.MultiClick(c, count);
    if (b == kID_ContextButton)
        return view.MultiClickContextual(c, count);
    if (b == kID_TertiaryButton)
        return view.MultiClickTertiary(c, count);
    if (b == kID_BackwardButton)
        return view.MultiClickBackward(c, count);
    if (b == kID_ForwardButton)
        return view.MultiClickForward(c, count);
    return false;
}

void CView::RunMouseUp(CView& view, CObjID b, const CMouseClick& c)
{
    if (b == kID_PrimaryButton)
        view.MouseUp(c);
    else if (b == kID_ContextButton)
        view.MouseUpContextual(c);
    else if (b == kID_TertiaryButton)
        view.MouseUpTertiary(c);
    else if (b == kID_BackwardButton)
        view.MouseUpBackward(c);
    else if (b == kID_ForwardButton)
        view.MouseUpForward(c);
}

// Follows ClickView's path, but by the position of the release, so the pane reached need not be
// the one that took the press.
void CView::MouseUpView(const CMouseClick& c)
{
    if (children_.empty()) {
        MouseUpContent(c);
        return;
    }
    CSaveGraphicsPort save(port_);
    CPointL o;
    CRegion C;
    if (port_)
        port_->GetOriginAndClip(o, C);
    CRegion P;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        CPane* child = children_[i];
        if (!child->IsVisible())
            continue;
        const CPointL off = child->LocalToEnclosureOffset();
        child->GetPaneRegion(P);
        P.Offset(off.h, off.v);
        if (child->SupportsMouseEvents() && P.Contains(c.GetPosition().ToLPointForRectContainment())) {
            CRegion::IntersectF(P, C, P);
            P.Offset(-off.h, -off.v);
            CSaveGraphicsPort inner(port_);
            if (port_) {
                port_->SetOrigin(CPointL(o.h - off.h, o.v - off.v));
                port_->SetClipRegion(P);
            }
            child->MouseUpPane(CMouseClick(MovedInto(c.GetPosition(), off), c.GetModifiers(), c.GetTime(),
                                           c.GetButton(), c.GetMessage()));
            return;
        }
        CRegion::DifferenceF(C, P, C);
    }
    CSaveGraphicsPort inner(port_);
    if (port_)
        port_->SetClipRegion(C);
    MouseUpContent(c);
}

void CView::MouseUpContent(const CMouseClick& c)
{
    const CObjID b = c.GetButton();
    const bool onUp = state_.IsSet(kMultiOnMouseUp);
    const double interval = CSystemTime::DoubleClick().GetSeconds() + (onUp ? kMultiOnMouseUpSlack : 0.0);
    ViewClassState::LastClick& r = ViewClass().click;
    if (r.view != this || r.button != b || c.GetTime().GetSeconds() - r.time.GetSeconds() > interval) {
        // A release that does not match or comes too late empties the record; with no view in it,
        // the next press starts at 1.
        r = ViewClassState::LastClick();
        RunMouseUp(*this, b, c);
        return;
    }
    if (onUp) {
        // The press set the count to 1. The first release makes it 2 and reports no multi-click;
        // the second passes 2 to RunMultiClick and leaves 3; the third passes 3.
        const unsigned int before = r.count++;
        if (r.count > 2) {
            // The time moves on from the second release, so a second click is timed from the first
            // press and a third from the second release.
            r.time = c.GetTime();
            if (RunMultiClick(*this, b, c, before))
                return;
        }
    }
    RunMouseUp(*this, b, c);
}

// A view that counts at the press keeps its record with a count of 1, so the next press that
// continues the sequence is reported as 2.
void CView::ResetMultiClick()
{
    if (state_.IsSet(kMultiOnMouseUp))
        VoidMultiClick();
    else
        ViewClass().click.count = 1;
}

// Makes c the start of a sequence as if ClickContent had seen it, with the mapped button because
// ClickContent compares mapped buttons.
void CView::SetFirstClick(const CMouseClick& c)
{
    ViewClassState::LastClick& r = ViewClass().click;
    r.view = this;
    r.button = ContextualButton(c);
    r.x = c.GetPosition().h;
    r.y = c.GetPosition().v;
    r.time = c.GetTime();
    r.count = 1;
}

// Keyboard and wheel

bool CView::HandleKeyboard(const CKeyboardMessage& k)
{
    const CKeyboardMod& mods = k.GetModifiers();
    // Character 9 is Tab. Shift reverses the direction; with Command, Option or Control the key
    // goes on to CMessenger.
    if (IsVisible() && IsActive() && IsAble() && k.MatchesChar(9) && !mods.Command() && !mods.Option()
        && !mods.Control() && !NoTabNavigate()) {
        const bool forward = !mods.Shift();
        CView* t = NextTabStop(nullptr, forward);
        // With no next stop the key still counts as handled, as it does below when the surrender
        // is refused and the focus stays put.
        if (!t)
            return true;
        if (!ConfirmSurrender(false))
            return true;
        t->ScrollToRevealIfNecessary();
        t->PassFocusIn(forward);
        return true;
    }
    return CMessenger::HandleKeyboard(k);
}

bool CView::ReceiveMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int delta)
{
    return SupportsMouseEvents() && HandleMouseWheel(m, axis, delta);
}

bool CView::ReceiveMouseScroll(const CMouseState& m, const CPointL& delta)
{
    return SupportsMouseEvents() && HandleMouseScroll(m, delta);
}

} // namespace Kalvex

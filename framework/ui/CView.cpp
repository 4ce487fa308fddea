/*
 * Carries changes of state down a tree of views and answers questions about a view's place,
 * colours, tab stops and coordinates. Changes of visibility and ability follow one pattern: a bit
 * in state_ changes, the targeting rights are worked out again, a Do hook runs and the children
 * are told through their virtual setters. Colours are looked up the other way, from a view towards
 * its parents. Hover, drag, last click and paint tracker are held once for the class behind
 * ViewClass(), so a view that goes away has to withdraw itself from that record.
 */
#include "framework/ui/CView.h"

#include <algorithm>

#include "framework/controls/native/CTip.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CExecutable.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CViewClassState.h"

namespace Kalvex {

// The record is a function-local static, so it is built on first use, even when the first caller
// runs during static initialisation of another source file.
ViewClassState& ViewClass()
{
    static ViewClassState state;
    return state;
}

namespace {

// Folds a group of option bits into one state bit: a mask of several bits sets the state as soon
// as one of them is given, and clears it when none is.
void SetFrom(CFlags<unsigned int>& state, unsigned int bit, unsigned int options, unsigned int mask)
{
    state.Set(bit, (options & mask) != 0);
}

} // namespace

// The view rectangle starts at the origin with the frame's size, while location_ keeps the frame's
// corner. A frame of (10, 20, 110, 70) gives location (10, 20) and view (0, 0, 100, 50). Scroll
// limit and content bounds start out equal.
CView::CView(CMessenger* supervisor, CContext* context, const CRectL& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : context_(context), port_(context ? static_cast<CSystemPort*>(context) : nullptr),
      location_(frame.left, frame.top), view_(0, 0, frame.right - frame.left, frame.bottom - frame.top),
      limit_(0, 0, boundsWidth, boundsHeight), bounds_(0, 0, boundsWidth, boundsHeight), binding_(binding)
{
    // CMessenger is a virtual base, which the most derived class initialises, so an initialiser
    // for it here would be ignored in a subclass. Supervisor and ID are therefore set in the body.
    SetSupervisor(supervisor);
    CMessenger::ID(id);
    const unsigned int o = options.Value();
    // These two options are negative, so a view without options is shown and enabled. kSeen and
    // kCapable stay clear: they are the enclosure's half and arrive through SetSeen and
    // SetCapable.
    state_.Set(kShown, !(o & kView_Invisible));
    state_.Set(kEnabled, !(o & kView_Disabled));
    // A stronger role brings the weaker ones with it. The tab stop option (16) sets all three
    // bits, the bullseye option (8) sets bullseye and target, and the target option (4) sets
    // target alone.
    SetFrom(state_, kTargetView, o, kView_Target | kView_Bullseye | kView_TabStop);
    SetFrom(state_, kBullseyeView, o, kView_Bullseye | kView_TabStop);
    SetFrom(state_, kTabStopView, o, kView_TabStop);
    SetFrom(state_, kTargetRing, o, kView_TargetRing);
    SetFrom(state_, kInvalidOnActivate, o, kView_InvalidOnActivate);
    SetFrom(state_, kDrawBuffer, o, kView_DrawBuffer);
    SetFrom(state_, kDrawContentParts, o, kView_DrawParts);
    SetFrom(state_, kChunkyScroll, o, kView_ChunkyScroll);
    SetFrom(state_, kEntireScroll, o, kView_EntireScroll);
    SetFrom(state_, kBigCoordinates, o, kView_BigCoordinates);
    SetFrom(state_, kContextualClick, o, kView_ContextClick);
    SetFrom(state_, kIgnoreMouseEvents, o, kView_IgnoreMouseEvents);
    SetFrom(state_, kMultiOnMouseUp, o, kView_MultiOnMouseUp);
    SetFrom(state_, kNoFocusOnClick, o, kView_NoFocusOnClick);
    SetFrom(state_, kNoTabNavigate, o, kView_NoTabNavigate);
    SetFrom(state_, kSuppressSurrenders, o, kView_SupressSurrenders);
    CalcBounds();
}

CView::~CView()
{
    ViewClassState& s = ViewClass();
    // The record is cleared without a call to MouseLeave. The derived parts are gone by now, so a
    // virtual call would reach no further than this class.
    if (s.mouseView == this)
        s.mouseView = nullptr;
    if (s.dragView == this)
        s.dragView = nullptr;
    if (s.click.view == this)
        s.click.view = nullptr;
    // A popup made for this view sends its messages elsewhere from now on.
    CPopup::OwnerViewGone(this);
    DeleteAllTips();
    DeleteAllChildren();
}

// Lets go of the target and empties the state bits and rectangles, but leaves children, tips,
// colours, binding and context as they are. With the bits cleared the view counts as neither
// shown, enabled nor initialized.
void CView::SetVacant()
{
    VoidTarget(GetTarget());
    if (CMessenger* supervisor = GetSupervisor())
        supervisor->VoidTarget(this);
    state_ = CFlags<unsigned int>();
    location_ = CPointL();
    view_ = limit_ = bounds_ = CRectL();
}

// Hierarchy

void CView::InitializeHierarchy()
{
    // Children are initialized before their parent, from the back of the list to the front. The
    // index is checked again on each turn because a child's initialization may shrink the list.
    for (std::size_t i = children_.size(); i-- > 0;)
        if (i < children_.size())
            children_[i]->InitializeHierarchy();
    // The bit is set after the hook has run, so IsInitialized() is still false inside
    // InitializeView(). A later call skips the hook here but still visits the children, which
    // reaches panes added since.
    if (!IsInitialized()) {
        InitializeView();
        state_.Set(kInitialized);
    }
}

CWindow* CView::GetWindow() const
{
    return context_ ? context_->GetContextWindow() : nullptr;
}

CExecutable* CView::GetExecutable() const
{
    return context_ ? dynamic_cast<CExecutable*>(context_) : nullptr;
}

// A null pane or one that is not a child gives ChildCount(), one past the last valid index.
// Callers such as NextTabStop compare against the count to notice this.
unsigned int CView::GetChildIndex(CPane* pane) const
{
    auto it = std::find(children_.begin(), children_.end(), pane);
    return pane && it != children_.end() ? unsigned(it - children_.begin()) : ChildCount();
}

// An index beyond the end is cut to the count, so it appends. The pane is already in the list when
// SetParent runs, and it is taken out again if that call throws.
void CView::InsertChild(unsigned int index, CPane* pane)
{
    if (!pane)
        return;
    index = std::min(index, ChildCount());
    children_.insert(children_.begin() + index, pane);
    try {
        pane->SetParent(this);
    } catch (...) {
        // A pane that could not attach is not left in the list for its constructor to
        // destroy under it.
        auto it = std::find(children_.begin(), children_.end(), pane);
        if (it != children_.end())
            children_.erase(it);
        throw;
    }
}

void CView::RemoveChild(CPane* pane)
{
    if (!pane)
        return;
    // The right to be target or bullseye is withdrawn and the area invalidated while the pane is
    // still attached, since both depend on its place in the tree.
    pane->SetCanTarget(false);
    pane->SetCanBullseye(false);
    if (pane->IsVisible())
        pane->InvalidateAll();
    pane->VoidParent(this);
    // The pane is searched for after VoidParent, so the erase is right whether or not that call
    // has changed the list.
    auto it = std::find(children_.begin(), children_.end(), pane);
    if (it != children_.end())
        children_.erase(it);
}

void CView::RemoveAllChildren()
{
    // RemoveChild is virtual, so an override could leave the pane in place. Popping it here makes
    // sure that each turn shortens the list and the loop ends. The panes are detached, not
    // deleted.
    while (!children_.empty()) {
        CPane* last = children_.back();
        RemoveChild(last);
        if (!children_.empty() && children_.back() == last)
            children_.pop_back();
    }
}

void CView::DeleteAllChildren()
{
    while (!children_.empty()) {
        CPane* last = children_.back();
        delete last;
        // A pane leaves its parent's list as it goes; one that did not must not be met twice.
        if (!children_.empty() && children_.back() == last)
            children_.pop_back();
    }
}

CMessenger* CView::SubLocate(CObjID id) const
{
    for (CPane* child : children_)
        if (CMessenger* hit = child->Locate(id))
            return hit;
    return nullptr;
}

CView* CView::FindParentView(CObjID id, bool deep) const
{
    CView* parent = GetParent();
    if (!parent)
        return nullptr;
    if (parent->ID() == id)
        return parent;
    return deep ? parent->FindParentView(id, true) : nullptr;
}

CPane* CView::FindChildPane(CObjID id, bool deep) const
{
    // Direct children are compared first and only then searched in depth, so a match at this level
    // wins over one nested inside an earlier child.
    for (CPane* child : children_)
        if (child->ID() == id)
            return child;
    if (deep)
        for (CPane* child : children_)
            if (CPane* hit = child->FindChildPane(id, true))
                return hit;
    return nullptr;
}

// Tips

void CView::AddTip(const CString& text, unsigned int kind)
{
    PrependTip(new CTip(*this, text, kind));
}

void CView::AddTipRect(const CString& text, const CRectL& rect, unsigned int kind)
{
    PrependTip(new CTip(*this, text, rect, kind));
}

void CView::AddTipPlaced(const CString& text, int placement, unsigned int kind)
{
    PrependTip(new CTip(*this, text, CRectL(), ETipPlacement(placement), kind));
}

// Puts the tip at the head of the list, so the newest comes first. The list takes ownership:
// DeleteAllTips deletes what it holds.
void CView::PrependTip(CTip* tip)
{
    if (!tip)
        return;
    tip->next = tips_;
    tips_ = tip;
}

void CView::DeleteAllTips()
{
    while (CTip* tip = tips_) {
        tips_ = tip->next;
        delete tip;
    }
}

// An exact kind ends the search at once, so the newest such tip wins. The fallback is overwritten
// as the walk goes on, so there the oldest one is returned; with neither present the result is
// null.
CTip* CView::FindTip(unsigned int kind, unsigned int fallbackKind)
{
    CTip* fallback = nullptr;
    for (CTip* tip = tips_; tip; tip = tip->next) {
        if (tip->kind == kind)
            return tip;
        if (tip->kind == fallbackKind)
            fallback = tip;
    }
    return fallback;
}

// Coordinate offsets

CPointL CView::LocalToEnclosureOffset() const
{
    // Scrolling the view right moves its content left in the enclosure. With location 10 and
    // view_.left 30 the offset is -20, so local 30 lands on enclosure 10, the view's left edge.
    return CPointL(location_.h - view_.left, location_.v - view_.top);
}

CPointD CView::LocalToEnclosureOffsetInFloat() const
{
    const CPointL o = LocalToEnclosureOffset();
    return CPointD(o.h, o.v);
}

CPointL CView::LocalToGlobalOffset() const
{
    CPointL o = LocalToPortOffset();
    if (context_) {
        const CPointL g = context_->PortToGlobalOffset();
        o.h += g.h;
        o.v += g.v;
    }
    return o;
}

// Regions

namespace {

bool Overlap(const CRectL& a, const CRectL& b)
{
    // Edges are half open, so rectangles that merely touch do not overlap: 0 to 10 and 10 to 20
    // fail the test a.right > b.left.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void CView::GetViewRegion(CRegion& r) const
{
    r.SetRectangle(view_);
}

// Takes the visible children's areas out of r, which is in this view's local coordinates. Children
// lie front-most first, so stopping at a given child removes just the siblings in front of it; a
// null stop removes them all.
void CView::SubtractChildRegions(CRegion& r, const CPane* stop) const
{
    if (children_.empty())
        return;
    CRectL bounds;
    r.GetBounds(bounds);
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom)
        return;
    CRegion pane;
    for (const CPane* child : children_) {
        if (child == stop)
            break;
        if (!child->IsVisible())
            continue;
        child->GetPaneRegion(pane);
        const CPointL off = child->LocalToEnclosureOffset();
        // The child's region comes in the child's own coordinates and has to be shifted into this
        // view's before the two can be compared.
        pane.Offset(off.h, off.v);
        if (!Overlap(pane.GetBounds(), r.GetBounds()))
            continue;
        // A false result is taken as nothing being left of r, so further children cannot change
        // it.
        if (!CRegion::DifferenceF(r, pane, r))
            break;
    }
}

void CView::GetContentRegion(CRegion& r) const
{
    GetViewRegion(r);
    SubtractChildRegions(r, nullptr);
}

void CView::GetVisibleView(CRegion& r) const
{
    r.SetRectangle(view_);
}

void CView::GetVisibleContent(CRegion& r) const
{
    GetVisibleView(r);
    SubtractChildRegions(r, nullptr);
}

bool CView::IsFullyDrawable() const
{
    if (!IsVisible())
        return false;
    CRegion visible;
    GetVisibleView(visible);
    CRegion rest;
    // The content counts as drawable when subtracting the visible part from the bounds leaves
    // nothing, so a view scrolled over larger content answers false.
    return !CRegion::DifferenceF(CRegion(bounds_), visible, rest);
}

void CView::GetScrollMethod(bool& entire, bool& chunky) const
{
    entire = state_.IsSet(kEntireScroll);
    chunky = state_.IsSet(kChunkyScroll);
}

void CView::SetScrollMethod(bool entire, bool chunky)
{
    state_.Set(kEntireScroll, entire);
    state_.Set(kChunkyScroll, chunky);
}

// States

void CView::EndMouseView()
{
    ViewClassState& s = ViewClass();
    CTip::ClearCurrentTip();
    CTip::ClearCurrentHelpText();
    if (CView* old = s.mouseView) {
        old->MouseLeave();
        // MouseLeave is an overridable hook and may itself have changed the mouse view, so the
        // record is cleared only if it still names the view that was left.
        if (s.mouseView == old)
            s.mouseView = nullptr;
    }
}

// Sets the enclosure's half of visibility and passes the combined result to the children.
// Appearing works from the parent down; on disappearing the children go first, so a parent's
// DoHide finds them already unseen. A view with kShown clear passes false on even when seen is
// true.
void CView::SetSeen(bool seen)
{
    const bool was = IsVisible();
    state_.Set(kSeen, seen);
    const bool now = IsVisible();
    if (!was && now) {
        UpdateTargeting();
        DoShow();
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetSeen(now);
    if (was && !now) {
        if (ViewClass().mouseView == this)
            EndMouseView();
        DoHide();
        UpdateTargeting();
    }
}

void CView::Show()
{
    if (IsShown())
        return;
    state_.Set(kShown);
    // Inside an unseen enclosure the wish to be shown is just recorded. The hook and the children
    // follow when SetSeen(true) arrives.
    if (!IsSeen())
        return;
    UpdateTargeting();
    DoShow();
    InvalidateAll();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetSeen(true);
}

void CView::Hide()
{
    if (!IsShown())
        return;
    if (IsSeen()) {
        for (std::size_t i = 0; i < children_.size(); ++i)
            children_[i]->SetSeen(false);
        if (ViewClass().mouseView == this)
            EndMouseView();
        // This has to come before kShown is cleared, while the view still counts as visible and
        // its area can be invalidated.
        InvalidateAll();
        // Cleared before the targeting is worked out again, so that a hidden view can
        // hold neither the target nor the focus.
        state_.Clear(kShown);
        DoHide();
        UpdateTargeting();
    }
    state_.Clear(kShown);
}

void CView::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

// The same scheme as SetSeen, for ability: the enclosure's half is stored here and the children
// receive whether this view is able as a whole.
void CView::SetCapable(bool capable)
{
    const bool was = IsAble();
    state_.Set(kCapable, capable);
    const bool now = IsAble();
    if (!was && now) {
        UpdateTargeting();
        DoEnable();
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetCapable(now);
    if (was && !now) {
        DoDisable();
        UpdateTargeting();
    }
}

void CView::Enable()
{
    if (IsEnabled())
        return;
    state_.Set(kEnabled);
    if (!IsCapable())
        return;
    UpdateTargeting();
    DoEnable();
    if (IsVisible())
        InvalidateAll();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetCapable(true);
}

void CView::Disable()
{
    if (!IsEnabled())
        return;
    state_.Clear(kEnabled);
    if (!IsCapable())
        return;
    // Children lose their ability before this view's own DoDisable and targeting update, the
    // reverse of the order in Enable.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetCapable(false);
    if (IsVisible())
        InvalidateAll();
    DoDisable();
    UpdateTargeting();
}

void CView::SetAble(bool able)
{
    if (able)
        Enable();
    else
        Disable();
}

void CView::Activate()
{
    if (IsActive())
        return;
    state_.Set(kActive);
    if (state_.IsSet(kInvalidOnActivate) && IsVisible())
        InvalidateAll();
    DoActivate();
    // A view that already held the focus while inactive gets its focus activated now, after its
    // own hook and before the children.
    if (IsBullseye())
        ActivateBullseye();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->Activate();
}

void CView::Deactivate()
{
    if (!IsActive())
        return;
    state_.Clear(kActive);
    if (state_.IsSet(kInvalidOnActivate) && IsVisible())
        InvalidateAll();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->Deactivate();
    if (ViewClass().mouseView == this)
        EndMouseView();
    DoDeactivate();
}

void CView::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate();
}

// Minimized and maximized exclude each other, so setting one clears the other. Children are told
// before the hook here, whereas SetMaximized and SetNormalized run the hook first.
void CView::SetMinimized()
{
    if (IsMinimized())
        return;
    state_.Set(kMinimized);
    state_.Clear(kMaximized);
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetMinimized();
    DoMinimize();
}

void CView::SetMaximized()
{
    if (IsMaximized())
        return;
    state_.Set(kMaximized);
    state_.Clear(kMinimized);
    DoMaximize();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetMaximized();
}

void CView::SetNormalized()
{
    if (!IsMinimized() && !IsMaximized())
        return;
    state_.Clear(kMinimized | kMaximized);
    DoNormalize();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetNormalized();
}

// Targeting and tab stops

void CView::SetTargeting(bool target, bool bullseye, bool tabStop)
{
    state_.Set(kTargetView, target || bullseye || tabStop);
    state_.Set(kBullseyeView, bullseye || tabStop);
    state_.Set(kTabStopView, tabStop);
    UpdateTargeting();
}

// Turns the wish for a role into the right to hold it: the view must be visible and able as well.
// It has to run after each change of those bits, or a hidden view could keep the target.
void CView::UpdateTargeting()
{
    const bool ok = IsVisible() && IsAble();
    SetCanTarget(ok && IsTargetView());
    SetCanBullseye(ok && IsBullseyeView());
}

CView* CView::FirstTabStop()
{
    // A view that cannot be target closes off its whole subtree, so tab stops inside it are not
    // found.
    if (!CanTarget())
        return nullptr;
    if (CanTabStop())
        return IsVisible() ? this : nullptr;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (CView* t = children_[i]->FirstTabStop())
            return t;
    return nullptr;
}

// Mirrors FirstTabStop: children are tried from the back of the list and the view itself comes
// last.
CView* CView::LastTabStop()
{
    if (!CanTarget())
        return nullptr;
    for (std::size_t i = children_.size(); i-- > 0;)
        if (CView* t = children_[i]->LastTabStop())
            return t;
    return CanTabStop() && IsVisible() ? this : nullptr;
}

// Finds the stop after or before a child and wraps round at the ends. Without a child it starts
// from the first or last stop, which is how PassFocusOut uses it.
CView* CView::NextTabStop(CPane* from, bool forward)
{
    if (!CanTarget())
        return nullptr;
    const unsigned int count = ChildCount();
    if (forward) {
        // An unknown child gives the count as index; adding one and cutting back to the count
        // skips the loop and falls through to the wrap.
        const unsigned int start = from ? std::min(GetChildIndex(from) + 1, count) : 0;
        for (unsigned int i = start; i < count; ++i)
            if (CView* t = children_[i]->FirstTabStop())
                return t;
        return FirstTabStop();
    }
    const unsigned int index = from ? GetChildIndex(from) : count;
    if (from && index < count)
        for (unsigned int i = index; i-- > 0;)
            if (CView* t = children_[i]->LastTabStop())
                return t;
    // Going backward, the view itself precedes its children, so it is offered once no earlier
    // sibling has a stop.
    if (from && CanTabStop())
        return this;
    return LastTabStop();
}

bool CView::PassFocusIn(bool)
{
    return BecomeBullseyeWithSelect(false);
}

bool CView::PassFocusOut(bool forward)
{
    CView* t = NextTabStop(nullptr, forward);
    return t ? t->BecomeBullseyeWithSelect(false) : false;
}

// Colours

void CView::SetBackgroundColor(CBrush brush, bool enabledState)
{
    // Slot 0 holds the enabled colour and slot 1 the disabled one. The flag in coloursSet_ is set
    // after the brush exists, since GetEraser dereferences the slot on the strength of the flag.
    background_[enabledState ? 0 : 1] = std::make_unique<CBrush>(brush);
    coloursSet_ |= enabledState ? kBackgroundEnabled : kBackgroundDisabled;
    RedrawAll(true);
}

void CView::SetForegroundColor(CPen pen, bool enabledState)
{
    foreground_[enabledState ? 0 : 1] = std::make_unique<CPen>(pen);
    coloursSet_ |= enabledState ? kForegroundEnabled : kForegroundDisabled;
    RedrawAll(true);
}

bool CView::IsBackgroundColorSet(bool enabledState) const
{
    if (coloursSet_ & (enabledState ? kBackgroundEnabled : kBackgroundDisabled))
        return true;
    CView* parent = GetParent();
    return parent ? parent->IsBackgroundColorSet(enabledState) : false;
}

bool CView::IsForegroundColorSet(bool enabledState) const
{
    if (coloursSet_ & (enabledState ? kForegroundEnabled : kForegroundDisabled))
        return true;
    CView* parent = GetParent();
    return parent ? parent->IsForegroundColorSet(enabledState) : false;
}

// The nearest view with a colour for its own state decides. Each parent is judged by its own
// enabled bit, so a disabled child without a colour in an enabled parent takes the parent's
// enabled brush. At the root the theme's face brush is used and the offset, if asked for, is
// zeroed.
CBrush CView::GetEraser(CPointL* offset) const
{
    const bool enabled = IsEnabled();
    if (enabled && (coloursSet_ & kBackgroundEnabled))
        return *background_[0];
    if (!enabled && (coloursSet_ & kBackgroundDisabled))
        return *background_[1];
    if (CView* parent = GetParent())
        return parent->GetEraser(offset);
    if (offset)
        *offset = CPointL(0, 0);
    return CDrawTools::Get(true)->Brush_3DFace();
}

CPen CView::GetPen() const
{
    const bool enabled = IsEnabled();
    if (enabled && (coloursSet_ & kForegroundEnabled))
        return *foreground_[0];
    if (!enabled && (coloursSet_ & kForegroundDisabled))
        return *foreground_[1];
    if (CView* parent = GetParent())
        return parent->GetPen();
    return CPen(1, -1, kDrawCopy);
}

void CView::ApplyEraser()
{
    if (port_)
        port_->SetEraser(GetEraser(nullptr), false);
}

CFont CView::LabelFont() const
{
    return CDrawTools::Get(true)->Font_UI();
}

CFont CView::BoldLabelFont() const
{
    return CDrawTools::Get(true)->Font_UIBold();
}

CFont CView::ControlFont() const
{
    // The qualified call bypasses virtual dispatch, so a subclass that overrides LabelFont does
    // not change the font of controls or push buttons.
    return CView::LabelFont();
}

CFont CView::PushButtonFont() const
{
    return CView::LabelFont();
}

// Device conversions

float CView::GetBackingScaleFactor() const
{
    return context_ ? context_->GetWindowBackingScaleFactor() : 1.0f;
}

void CView::LogicalToDevice(int& v) const
{
    // The cast drops the fraction: at a factor of 1.5, 5 becomes 7 and DeviceToLogical turns 7
    // back into 4. Whole coordinates therefore may not survive a round trip.
    v = int(double(v) * GetBackingScaleFactor());
}
void CView::LogicalToDevice(double& v) const
{
    v *= GetBackingScaleFactor();
}

void CView::LogicalToDevice(CPointL& p) const
{
    LogicalToDevice(p.h);
    LogicalToDevice(p.v);
}

void CView::LogicalToDevice(CPointD& p) const
{
    LogicalToDevice(p.h);
    LogicalToDevice(p.v);
}

void CView::LogicalToDevice(CPointF& p) const
{
    const float f = GetBackingScaleFactor();
    p.h *= f;
    p.v *= f;
}

void CView::LogicalToDevice(CRectL& r) const
{
    for (int* e : {&r.left, &r.top, &r.right, &r.bottom})
        LogicalToDevice(*e);
}

void CView::LogicalToDevice(CRectD& r) const
{
    for (double* e : {&r.left, &r.top, &r.right, &r.bottom})
        LogicalToDevice(*e);
}

void CView::LogicalToDevice(CRectF& r) const
{
    const float f = GetBackingScaleFactor();
    for (float* e : {&r.left, &r.top, &r.right, &r.bottom})
        *e *= f;
}

void CView::DeviceToLogical(int& v) const
{
    const float f = GetBackingScaleFactor();
    // The test keeps a factor of zero from dividing; the value is then left unchanged.
    if (f > 0)
        v = int(double(v) / f);
}

void CView::DeviceToLogical(double& v) const
{
    const float f = GetBackingScaleFactor();
    if (f > 0)
        v /= f;
}

void CView::DeviceToLogical(CPointL& p) const
{
    DeviceToLogical(p.h);
    DeviceToLogical(p.v);
}

void CView::DeviceToLogical(CPointD& p) const
{
    DeviceToLogical(p.h);
    DeviceToLogical(p.v);
}

void CView::DeviceToLogical(CPointF& p) const
{
    const float f = GetBackingScaleFactor();
    if (f > 0) {
        p.h /= f;
        p.v /= f;
    }
}

void CView::DeviceToLogical(CRectL& r) const
{
    const float f = GetBackingScaleFactor();
    if (f <= 1.0f)
        return;
    const double inverse = 1.0 / f;
    for (int* e : {&r.left, &r.top, &r.right, &r.bottom})
        *e = int(*e * inverse);
}

void CView::DeviceToLogical(CRectD& r) const
{
    const float f = GetBackingScaleFactor();
    if (f <= 1.0f)
        return;
    const double inverse = 1.0 / f;
    for (double* e : {&r.left, &r.top, &r.right, &r.bottom})
        *e *= inverse;
}

void CView::DeviceToLogical(CRectF& r) const
{
    const float f = GetBackingScaleFactor();
    if (f <= 1.0f)
        return;
    const float inverse = 1.0f / f;
    for (float* e : {&r.left, &r.top, &r.right, &r.bottom})
        *e *= inverse;
}

// Class-wide state

CView* CView::GetMouseView()
{
    return ViewClass().mouseView;
}
CView* CView::GetDragView()
{
    return ViewClass().dragView;
}
void CView::SetDragView(CView* view)
{
    ViewClass().dragView = view;
}
CView* CView::GetMultiClickView()
{
    return ViewClass().click.view;
}
unsigned int CView::GetMultiClickCount()
{
    return ViewClass().click.count;
}
CViewPaintTracker* CView::GetPaintTracker()
{
    return ViewClass().tracker;
}
void CView::SetPaintTracker(CViewPaintTracker* tracker)
{
    ViewClass().tracker = tracker;
}
CViewDrawingHooks& CView::DrawingHooks()
{
    return ViewClass().hooks;
}
void CView::VoidMultiClick()
{
    ViewClass().click = ViewClassState::LastClick();
}
void CView::InitializeClass()
{
    VoidMultiClick();
}
void CView::SetViewTip(CTip* tip)
{
    CTip::SetCurrentTip(tip);
}
void CView::ClearViewTip()
{
    CTip::ClearCurrentTip();
}

void CView::SetMouseView(CView* view, const CMouseState& m)
{
    ViewClassState& s = ViewClass();
    if (view == s.mouseView)
        return;
    CTip::ClearCurrentTip();
    CTip::ClearCurrentHelpText();
    // The old view is told while it is still recorded as mouse view, and the new one is recorded
    // before its MouseEnter runs. GetMouseView therefore names the view concerned inside both
    // hooks.
    if (CView* old = s.mouseView)
        old->MouseLeave();
    s.mouseView = view;
    if (view)
        view->MouseEnter(m);
}

void CView::ClearMouseView()
{
    if (ViewClass().mouseView)
        EndMouseView();
}

void CView::VoidMouseView(CView* view)
{
    // The null test matters: without it a null argument would match an empty record and clear tips
    // and help text for nothing.
    if (view && view == ViewClass().mouseView)
        EndMouseView();
}

CViewPaintTracker* CView::TrackerFor() const
{
    CViewPaintTracker* t = ViewClass().tracker;
    // The tracker stands in for just the view it tracks; other views get null and draw themselves.
    return t && t->GetTrackedView() == this ? t : nullptr;
}

bool CView::IsAncestorOf(const CView* view) const
{
    // The walk starts at the parent, so a view is not its own ancestor, and null gives false.
    for (const CView* v = view ? view->GetParent() : nullptr; v; v = v->GetParent())
        if (v == this)
            return true;
    return false;
}

} // namespace Kalvex

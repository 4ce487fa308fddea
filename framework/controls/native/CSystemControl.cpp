/*
 * Hosts one native view, the partner, inside a pane and keeps the two in step. Constructors grow
 * the frame by the outset, and ControlRect takes the outset and any subclass inset off again to
 * place the partner in port coordinates. A subclass hands its view to SetPartner and then calls
 * InitializeControl; before that, and after DestructPane, partner_ is null and work on it is
 * skipped. Changes of geometry, visibility, ability and activation run the base class step and
 * also update the partner.
 */
#include "framework/controls/native/CSystemControl.h"

#include "framework/controls/native/CTip.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CRegion.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CallbackGuard.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ControlView.h"

namespace Kalvex {

namespace {

CFlags<unsigned int> WithOption(CFlags<unsigned int> flags, unsigned int add)
{
    return CFlags<unsigned int>(flags.Value() | add);
}

CPaneBuilder<CSystemControl> gSystemControlBuilder("CSystemControl");

} // namespace

CPaneBuilder<CSystemControl>* CSystemControl::GetBuilder()
{
    return &gSystemControlBuilder;
}

CView* CPaneBuilder<CSystemControl>::Build(CView& parent, CExpressView& ev)
{
    return new CSystemControl(parent, ev, CRectL(0, 0, 0, 0));
}

CSystemControl::CSystemControl(CView& parent, CExpressView& layout, const CRectL& outset)
    : CSystemControl(parent, layout, LumoFrame(layout, &parent), outset, LumoViewOptions(layout, 0u),
                     LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()), LumoControlFont(layout))
{}

CSystemControl::CSystemControl(CView& parent, CExpressView& layout, const CRectL& frame, const CRectL& outset,
                               CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, const CFont& font)
    : CPane(parent, layout, OutsetPinned(frame, outset), WithOption(options, kView_InvalidOnActivate),
            WithOption(binding, kBind_PortCoordinates), id),
      outset_(outset), font_(font)
{}

// Popups and the tip are closed inside GuardedCall too, so an exception from that step is handled
// like one from call itself. The result is the one GuardedCall gives.
bool PartnerCall(const std::function<void()>& call)
{
    return GuardedCall([&] {
        if (CPopup::PopupsAreOpen())
            CPopup::CloseAllPopups(false);
        CTip::ClearCurrentTip();
        call();
    });
}

CSystemControl::CSystemControl(CView& parent, const CRectL& frame, const CRectL& outset, CFlags<unsigned int> options,
                               CFlags<unsigned int> binding, CObjID id, const CFont& font)
    : CPane(parent, OutsetPinned(frame, outset), WithOption(options, kView_InvalidOnActivate),
            WithOption(binding, kBind_PortCoordinates), id),
      outset_(outset), font_(font)
{}

CSystemControl::~CSystemControl()
{
    // DestructPane sets partner_ to null after its own delete, so a pane torn down that way
    // deletes nothing here.
    delete partner_;
}

void CSystemControl::InitializeControl()
{
    if (!partner_)
        return;
    // The small size serves fonts up to and including the small system size. Were that 11, a font
    // of 11 would get Small and one of 12 Regular.
    partner_->SetControlSize(Native::SmallSystemFontSize() >= font_.GetSize() ? Native::ControlSize::Small
                                                                              : Native::ControlSize::Regular);
    partner_->SetFontSize(font_.GetSize());
    partner_->SetFrame(ToNativeRect(ControlRect()));
    if (CContext* context = GetContext())
        if (Native::Window* window = context->GetOSWindow())
            partner_->AddToWindow(window);
    if (!IsVisible())
        partner_->SetHidden(true);
}

Native::Rect CSystemControl::ToNativeRect(const CRectL& r)
{
    return {{double(r.left), double(r.top)}, {double(r.right - r.left), double(r.bottom - r.top)}};
}

// Takes the outset and then the inset off the local bounds. Bounds of (0, 0, 100, 20) with an
// outset of 3 on each side and no inset give (3, 3, 97, 17) before the conversion to port
// coordinates.
CRectL CSystemControl::ControlRect() const
{
    CRectL b = GetBounds();
    CRectL r(b.left + outset_.left, b.top + outset_.top, b.right - outset_.right, b.bottom - outset_.bottom);
    CRectL inset;
    InsetToControl(inset);
    r = CRectL(r.left + inset.left, r.top + inset.top, r.right - inset.right, r.bottom - inset.bottom);
    // A pane narrower than its margins gives crossed edges: width 4 with 3 off each side leaves
    // left 3 and right 1. Moving right back to 3 makes the width zero.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    LocalToPort(r);
    return r;
}

void CSystemControl::InsetToControl(CRectL& inset) const
{
    inset = CRectL(0, 0, 0, 0);
}

void CSystemControl::AdjustView(const CRectL& delta)
{
    // The base class goes first, so that ControlRect below reads the bounds after the change.
    CView::AdjustView(delta);
    if (!partner_)
        return;
    partner_->SetFrame(ToNativeRect(ControlRect()));
    if (IsVisible()) {
        // A visible pane that is not fully drawable hides its partner; a later AdjustView brings
        // it back once both tests hold.
        if (IsFullyDrawable()) {
            partner_->SetHidden(false);
            partner_->SetNeedsDisplay(true);
        } else {
            partner_->SetHidden(true);
        }
    } else {
        partner_->SetNeedsDisplay(true);
    }
}

void CSystemControl::ClipContextToVisible(Native::GraphicsContext* context)
{
    if (!context)
        return;
    CRegion visible;
    GetVisibleView(visible);
    LocalToNormal(visible);
    const CRectL b = visible.GetBounds();
    const double left = b.left - outset_.left, top = b.top - outset_.top;
    context->ClipToRect({{left, top}, {double(b.right - b.left), double(b.bottom - b.top)}});
}

void CSystemControl::ScaleFactorChanged(double oldFactor, double newFactor)
{
    CPane::ScaleFactorChanged(oldFactor, newFactor);
    // SetFont assigns its reference argument to font_, so a copy keeps the argument apart from the
    // member being written. The call is virtual, so a subclass override also runs on a scale
    // change.
    const CFont copy = font_;
    SetFont(copy);
}

void CSystemControl::GetEnclosureView(CRectL& r) const
{
    CPane::GetEnclosureView(r);
    r = CRectL(r.left + outset_.left, r.top + outset_.top, r.right - outset_.right, r.bottom - outset_.bottom);
}

void CSystemControl::InvalidateContent()
{
    if (partner_)
        partner_->SetNeedsDisplay(true);
}

void CSystemControl::InvalidateContent(const CRegion&)
{
    InvalidateContent();
}

void CSystemControl::UpdateContent()
{
    InvalidateContent();
}

void CSystemControl::Draw(const CViewState&)
{
    if (!partner_)
        return;
    Native::Window* window = partner_->GetWindow();
    if (!window || Native::IsWindowDisplaying(window))
        return;
    partner_->DisplayIfNeeded();
}

void CSystemControl::SetCursor(const CMouseState&)
{
    ArrowCursor().Set();
}

void CSystemControl::ClickControl(const CMouseClick& c)
{
    TrackControl(c, nullptr);
}

void CSystemControl::DoShow()
{
    CPane::DoShow();
    // The zero delta is passed for the side effects: the partner gets its frame again and is
    // unhidden if the pane is visible and fully drawable.
    AdjustView(CRectL(0, 0, 0, 0));
    if (partner_ && !IsFullyDrawable())
        partner_->SetHidden(true);
}

void CSystemControl::DoHide()
{
    if (partner_)
        partner_->SetHidden(true);
    CPane::DoHide();
}

void CSystemControl::DoEnable()
{
    CPane::DoEnable();
    if (!partner_)
        return;
    if (!IsVisible())
        partner_->SetHidden(true);
    partner_->SetEnabled(true);
}

void CSystemControl::DoDisable()
{
    if (partner_) {
        if (!IsVisible())
            partner_->SetHidden(true);
        partner_->SetEnabled(false);
    }
    CPane::DoDisable();
}

void CSystemControl::DoActivate()
{
    CPane::DoActivate();
    // Activation must not switch on the control of a disabled pane, so ability is checked first.
    if (partner_ && IsAble())
        partner_->SetEnabled(true);
}

void CSystemControl::DoDeactivate()
{
    if (partner_)
        partner_->SetEnabled(false);
    CPane::DoDeactivate();
}

void CSystemControl::DestructPane()
{
    if (partner_) {
        // The view leaves its superview before it is deleted, and partner_ is cleared before the
        // base class runs, so later calls find a pane without a partner.
        partner_->RemoveFromSuperview();
        delete partner_;
        partner_ = nullptr;
    }
    CPane::DestructPane();
}

void CSystemControl::SetFont(const CFont& font)
{
    font_ = font;
    if (IsVisible())
        InvalidateContent();
}

void CSystemControl::SetTitle(const CString& title)
{
    if (!partner_)
        return;
    CString resolved(title);
    resolved.ConvertTokstring();
    // Both sides are converted text, since title_ is stored after ConvertTokstring. An empty
    // title_ never counts as a match, so the first title reaches the partner even if it is empty.
    if (!title_.IsEmpty() && title_ == resolved)
        return;
    title_ = resolved;
    partner_->SetTitle(resolved.GetUTF8String());
    if (IsVisible())
        InvalidateContent();
}

void CSystemControl::GetTitle(CString& title) const
{
    title = CString();
    if (!partner_)
        return;
    // Reads the partner's text and not title_, so the answer is what the native view holds now.
    const std::string& text = partner_->Title();
    title.AssignUTF8(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()));
}

CString CSystemControl::Title() const
{
    CString t;
    GetTitle(t);
    return t;
}

// Gives each handler in the header's list the same body, so overriding HandleDefaultControlEvent
// changes the answer of every handler that is not overridden itself.
#define KALVEX_DEFINE_HANDLER(name)                                                                                    \
    int CSystemControl::name(THandlerInfo& info)                                                                       \
    {                                                                                                                  \
        return HandleDefaultControlEvent(info);                                                                        \
    }
KALVEX_CONTROL_HANDLERS(KALVEX_DEFINE_HANDLER)
#undef KALVEX_DEFINE_HANDLER

int CSystemControl::HandleControlDraw(THandlerInfo& info)
{
    ApplyEraser();
    const int result = HandleDefaultControlEvent(info);
    if (CContext* context = GetContext())
        context->DefaultDrawState();
    return result;
}

} // namespace Kalvex

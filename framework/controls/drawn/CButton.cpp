/*
 * Connects a button model with an owned look that paints its face. Each constructor widens the
 * frame by the look's cushion and then adopts a look made from the same style or layout; Draw
 * passes the current state, value and face rectangle to the look before asking it anything. The
 * look may be missing, because a registered factory can return none and DestructPane drops it, so
 * code that uses it checks first. Keyboard focus is a flag that the bullseye hooks switch and the
 * look receives as its defaulted state.
 */
#include "framework/controls/drawn/CButton.h"

#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CButton> gButtonBuilder("CButton");

constexpr unsigned int kSpaceKey = 49;

EButtonKind KindOf(int k)
{
    // Numbers from a layout are checked before the cast; one outside the enumeration becomes a
    // push button.
    return k >= kPushButton && k <= kCTAGroupButton ? EButtonKind(k) : kPushButton;
}
EButtonValue ValueOf(int v)
{
    return v >= kOff && v <= kNeutral ? EButtonValue(v) : kOff;
}

} // namespace

CPaneBuilder<CButton>* CButton::GetBuilder()
{
    return &gButtonBuilder;
}

void CPaneBuilder<CButton>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        // A temporary look is made only when a size is open, just to ask for its measures.
        // CButtonGraphic's 22 by 18 interior with its outset of 2, 2, 2 and 3 comes to 26 by 23;
        // with no look the interior is 16 and the outset 0.
        std::unique_ptr<CButtonGraphic> look(CButtonGraphic::MakeStyle(ev));
        const CRectL outset = look ? look->Outset() : CRectL(0, 0, 0, 0);
        if (!CLumoMetrics::IsSet(m.width))
            m.width = LumoInteriorWidth(ev, look ? look->DefaultInteriorWidth() : 16) + outset.left + outset.right;
        if (!CLumoMetrics::IsSet(m.height))
            m.height = LumoInteriorHeight(ev, look ? look->DefaultInteriorHeight() : 16) + outset.top + outset.bottom;
    }
    CPaneBuilder<CCustomButton>::Measure(context, ev);
}

CView* CPaneBuilder<CButton>::Build(CView& parent, CExpressView& ev)
{
    return new CButton(parent, ev);
}

CButton::CButton(CView& parent, CExpressView& layout)
    : CCustomButton(parent, layout, OutsetPinned(LumoFrame(layout, &parent), CButtonGraphic::StyleCushion(layout)),
                    LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()),
                    KindOf(LumoButtonKind(layout, kPushButton)), ValueOf(LumoButtonValue(layout, kOff))),
      style_(EButtonStyle(LumoButtonStyle(layout, kButtonStyle_Default)))
{
    // The layout may name a look class, in which case the look does not follow from style_.
    AdoptLook(CButtonGraphic::MakeStyle(layout));
}

CButton::CButton(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                 CFlags<unsigned int> binding, CObjID id, EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CCustomButton(parent, layout, OutsetPinned(frame, CButtonGraphic::StyleCushion(style)), options, binding, id,
                    kind, value),
      style_(style)
{
    AdoptLook(CButtonGraphic::MakeStyle(style));
}

CButton::CButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CCustomButton(parent, OutsetPinned(frame, CButtonGraphic::StyleCushion(style)), options, binding, id, kind,
                    value),
      style_(style)
{
    AdoptLook(CButtonGraphic::MakeStyle(style));
}

CButton::~CButton()
{
    look_.reset();
}

// Takes ownership of the look, which may be null. The owner is set so that the look can use this
// view's eraser and visible region when it paints.
void CButton::AdoptLook(CButtonGraphic* look)
{
    look_.reset(look);
    if (look_)
        look_->SetOwner(this);
}

void CButton::DestructPane()
{
    CPane::DestructPane();
    // GetMinSize and Draw can still cope afterwards: the one answers 16 by 16, the other paints
    // only the background.
    look_.reset();
}

CPointL CButton::GetMinSize() const
{
    if (!look_)
        return CPointL(16, 16);
    const CRectL c = look_->Cushion(), o = look_->Outset();
    // Adds the cushion as well as the outset, since the view's bounds include the cushion around
    // the face.
    return CPointL(look_->DefaultInteriorWidth() + c.left + c.right + o.left + o.right,
                   look_->DefaultInteriorHeight() + c.top + c.bottom + o.top + o.bottom);
}

void CButton::Draw(const CViewState& s)
{
    if (!look_) {
        PaintBehind(s);
        return;
    }
    const CRectL b = GetBounds(), c = look_->Cushion();
    const CRectL face(b.left + c.left, b.top + c.top, b.right - c.right, b.bottom - c.bottom);
    // A view no larger than its cushion has no face left to draw.
    if (face.left >= face.right || face.top >= face.bottom) {
        PaintBehind(s);
        return;
    }
    const CRegion area(s.GetDrawArea());
    const CFlags<unsigned int> state = GetButtonFlags();
    // State and bounds must be set before the calls below: the interior shifts when pressed and
    // transparency depends on the state. A button that is on counts as pressed.
    look_->SetState(IsAble(), IsActive(), state.IsSet(kPressed) || GetValue() == kOn, state.IsSet(kRollover), focused_);
    look_->SetValue(GetValue());
    look_->SetBounds(face);
    CRectL interior;
    look_->GetInterior(interior);
    if (!look_->TransparentButton()) {
        CRegion outside;
        // An opaque face covers its own rectangle, so only the part of the draw area outside it
        // needs the background.
        CRegion::DifferenceF(area, CRegion(face), outside);
        if (!outside.IsEmpty())
            PaintBehind(CViewState(s, outside));
    } else {
        PaintBehind(s);
    }
    if (CSystemPort* port = GetContext())
        port->DrawGraphic(*look_);
    // Comes after the look so that a derived class draws its content on top of the face.
    DrawInterior(area, interior);
}

bool CButton::HandleKeyboard(const CKeyboardMessage& m)
{
    // If SimulatePress declines, the key goes on to the view's handler like any other.
    if (focused_ && m.ID() == kMsg_KeyUp && m.GetKey().GetKeyCode() == kSpaceKey && SimulatePress())
        return true;
    return CView::HandleKeyboard(m);
}

void CButton::DoActivate()
{
    CPane::DoActivate();
}
void CButton::DoDeactivate()
{
    CPane::DoDeactivate();
}

void CButton::Bullseye_Activate()
{
    CCustomButton::Bullseye_Activate();
    // Redraws only when the flag really changes, so repeated calls cost nothing.
    if (!focused_) {
        focused_ = true;
        RedrawPane(true);
    }
}

void CButton::Bullseye_Deactivate()
{
    CCustomButton::Bullseye_Deactivate();
    if (focused_) {
        focused_ = false;
        RedrawPane(true);
    }
}

} // namespace Kalvex

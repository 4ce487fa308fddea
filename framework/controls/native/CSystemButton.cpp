/*
 * Funnels the ways of pressing a native button into the virtual ButtonClicked, which derived
 * classes override. SimulatePress first checks the pane's state and focus, whereas HandleAction
 * relies on the control's tracking and checks just the action and part. Both pass on the modifiers
 * and time of the last system event.
 */
#include "framework/controls/native/CSystemButton.h"

#include "framework/layout/LumoReaders.h"
#include "framework/ui/CProcess.h"

namespace Kalvex {

namespace {

CPaneBuilder<CSystemButton> gSystemButtonBuilder("CSystemButton");

CKeyboardMod LastMods()
{
    CProcess* p = CProcess::Get();
    // Without a process object, default modifiers are used, so a press still goes through.
    return p ? p->LastOSEventMods() : CKeyboardMod();
}

CSystemTime LastTime()
{
    CProcess* p = CProcess::Get();
    return p ? p->LastOSEventTime() : CSystemTime();
}

} // namespace

CSystemButton::CSystemButton(CView& parent, const CRectL& frame, const CRectL& outset, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, const CFont& font, EButtonKind kind)
    : CSystemControl(parent, frame, outset, options, binding, id, font), CButtonControl(kind)
{}

CSystemButton::CSystemButton(CView& parent, CExpressView& layout, const CRectL& outset, const CFont& font,
                             EButtonKind kind)
    : CSystemControl(parent, layout, LumoFrame(layout, &parent), outset, LumoViewOptions(layout, 0u),
                     LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()), font),
      CButtonControl(kind)
{}

CSystemButton::~CSystemButton() = default;

CPaneBuilder<CSystemButton>* CSystemButton::GetBuilder()
{
    return &gSystemButtonBuilder;
}

bool CSystemButton::SimulatePress()
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    // A button that can take the focus must get it before the press counts; if it is refused,
    // ButtonClicked is not called.
    if (CanBullseye() && !IsBullseye() && !BecomeBullseye(DoesSupressSurrenders()))
        return false;
    ButtonClicked(LastMods(), LastTime());
    return true;
}

bool CSystemButton::CanTabStop() const
{
    if (IsRadioKind() && !IsOn())
        return false;
    return CSystemControl::CanTabStop();
}

void CSystemButton::SetTitle(const CString& title)
{
    // Works on a copy, so the caller's title keeps its accelerator mark.
    CString text(title);
    text.ConvertTokstring();
    text.RemoveAccelerator();
    CSystemControl::SetTitle(text);
}

void CSystemButton::HandleAction(ETrackAction action, TTrackData&, void*, short part)
{
    // Part 0 means no part was hit, so it presses nothing.
    if (action == kTrackAction_Action && part != 0)
        ButtonClicked(LastMods(), LastTime());
}

void CSystemButton::StartIgnoringSpacebar()
{
    ++gIgnoreSpacebar;
}

void CSystemButton::StopIgnoringSpacebar()
{
    // Calls nest, and the guard stops an unmatched call from wrapping the unsigned count from 0 to
    // 4294967295.
    if (gIgnoreSpacebar != 0)
        --gIgnoreSpacebar;
}

} // namespace Kalvex

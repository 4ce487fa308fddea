#include "framework/controls/native/CGroupPane.h"

#include "framework/controls/native/CButtonControl.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CKeyboard.h"

namespace Kalvex {

namespace {

CPaneBuilder<CGroupPane> gGroupPaneBuilder("CGroupPane");

} // namespace

CPaneBuilder<CGroupPane>* CGroupPane::GetBuilder()
{
    return &gGroupPaneBuilder;
}

CView* CPaneBuilder<CGroupPane>::Build(CView& parent, CExpressView& ev)
{
    return new CGroupPane(parent, ev);
}

CGroupPane::CGroupPane(CView& parent, CExpressView& layout) : CFramePane(parent, layout) {}

CGroupPane::CGroupPane(CView& parent, const CRectL& frame, const CRectL& inset, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, EFrameStyle style)
    : CFramePane(parent, frame, inset, options, binding, id, style)
{}

CGroupPane::~CGroupPane()
{
    DestructPane();
}

CButtonControl* CGroupPane::RadioAt(unsigned int i) const
{
    auto* button = dynamic_cast<CButtonControl*>(GetChild(i));
    return button && button->IsRadioKind() ? button : nullptr;
}

CPane* CGroupPane::ButtonStopAt(unsigned int i) const
{
    CPane* child = GetChild(i);
    return dynamic_cast<CButtonControl*>(child) && child->CanBullseye() ? child : nullptr;
}

CObjID CGroupPane::GetStation() const
{
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (CButtonControl* radio = RadioAt(i); radio && radio->IsOn())
            return radio->ID();
    return kID_NULL;
}

void CGroupPane::SetStation(CObjID id)
{
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        CButtonControl* radio = RadioAt(i);
        if (!radio)
            continue;
        CPane* child = GetChild(i);
        if (radio->ID() != id && child->IsBullseye())
            child->RetireBullseye(true);
        radio->Set(radio->ID() == id);
    }
}

CPane* CGroupPane::FirstButtonStop()
{
    if (!CanTarget())
        return nullptr;
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (CPane* stop = ButtonStopAt(i))
            return stop;
    return nullptr;
}

CPane* CGroupPane::LastButtonStop()
{
    if (!CanTarget())
        return nullptr;
    for (unsigned int i = ChildCount(); i-- > 0;)
        if (CPane* stop = ButtonStopAt(i))
            return stop;
    return nullptr;
}

CPane* CGroupPane::NextButtonStop(CPane* from, bool forward)
{
    if (!CanTarget())
        return nullptr;
    const unsigned int n = ChildCount();
    unsigned int at = n;
    for (unsigned int i = 0; from && i < n; ++i)
        if (GetChild(i) == from)
            at = i;
    if (at < n) {
        if (forward) {
            for (unsigned int i = at + 1; i < n; ++i)
                if (CPane* stop = ButtonStopAt(i))
                    return stop;
        } else {
            for (unsigned int i = at; i-- > 0;)
                if (CPane* stop = ButtonStopAt(i))
                    return stop;
        }
    }
    return forward ? FirstButtonStop() : LastButtonStop();
}

void CGroupPane::HandleButton(CButtonControl* pressed)
{
    CObjID previous = kID_NULL, now = kID_NULL;
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        CButtonControl* radio = RadioAt(i);
        if (!radio)
            continue;
        // A native radio being clicked may already have turned itself on.
        if (radio->IsOn() && !radio->IsPerformingAction())
            previous = radio->ID();
        if (radio == pressed) {
            radio->SetOn();
            now = radio->ID();
        } else {
            radio->SetOff();
        }
    }
    InvalidateView();
    if (now == previous || previous == kID_NULL)
        return;
    SendValue(CValMsg<CObjID>(this, CKeyboard::Modifiers(), CSystemTime::Now(), ID(), 2, now, previous, previous));
}

bool CGroupPane::HandleCommand(const CCommandMessage& m)
{
    if (m.ID() != kMsg_DisposePane) {
        auto* button = dynamic_cast<CButtonControl*>(m.GetSender());
        if (button && button->IsRadioKind() && button->ID() == m.ID())
            HandleButton(button);
    }
    return CMessenger::HandleCommand(m);
}

bool CGroupPane::HandleKeyboard(const CKeyboardMessage& m)
{
    return CFramePane::HandleKeyboard(m);
}

} // namespace Kalvex

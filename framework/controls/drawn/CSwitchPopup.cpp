#include "framework/controls/drawn/CSwitchPopup.h"

#include "framework/controls/drawn/CSwitchPane.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CContext.h"

namespace Kalvex {

namespace {

CPaneBuilder<CSwitchPopup> gSwitchPopupBuilder("CSwitchPopup");

} // namespace

CPaneBuilder<CSwitchPopup>* CSwitchPopup::GetBuilder()
{
    return &gSwitchPopupBuilder;
}

CView* CPaneBuilder<CSwitchPopup>::Build(CView& parent, CExpressView& ev)
{
    return new CSwitchPopup(parent, ev);
}

CSwitchPopup::CSwitchPopup(CView& parent, CExpressView& layout)
    : CRadioPopup(parent, layout), switchID_(layout.Get_TObjID("switch_id", kID_NULL))
{}

CSwitchPopup::CSwitchPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, const CFont& font, CObjID switchID)
    : CRadioPopup(parent, frame, options, binding, id, font), switchID_(switchID)
{}

CSwitchPopup::~CSwitchPopup() = default;

CSwitchPane* CSwitchPopup::GetSwitchPane() const
{
    CContext* root = GetContext();
    if (switchID_.IsNull() || !root)
        return nullptr;
    return dynamic_cast<CSwitchPane*>(root->FindChildPane(switchID_, true));
}

CObjID CSwitchPopup::GetCaseID() const
{
    CSwitchPane* pane = GetSwitchPane();
    return pane ? pane->GetCaseID() : kID_NULL;
}

unsigned int CSwitchPopup::GetCaseIndex() const
{
    CSwitchPane* pane = GetSwitchPane();
    return pane ? pane->GetCaseIndex() : 0;
}

void CSwitchPopup::SetCaseID(CObjID id)
{
    CSwitchPane* pane = GetSwitchPane();
    if (pane)
        pane->SetCaseID(id);
    SetStation(pane ? pane->GetCaseIndex() : 0, false);
}

void CSwitchPopup::SetCaseIndex(unsigned int index)
{
    CSwitchPane* pane = GetSwitchPane();
    if (pane)
        pane->SetCaseIndex(index);
    SetStation(pane ? pane->GetCaseIndex() : 0, false);
}

void CSwitchPopup::BuildSwitchMenu()
{
    RemoveAllItems(true, false);
    if (CSwitchPane* pane = GetSwitchPane())
        for (unsigned int i = 1; i <= pane->GetCaseCount(); ++i) {
            CCasePane* c = pane->GetCaseByIndex(i);
            AppendItem(c ? c->Title() : CString(), true, false);
        }
    UpdateItems(false);
}

void CSwitchPopup::UpdateSwitchMenu()
{
    CSwitchPane* pane = GetSwitchPane();
    SetStation(pane ? pane->GetCaseIndex() : 0, false);
}

void CSwitchPopup::InitializeView()
{
    CRadioPopup::InitializeView();
    BuildSwitchMenu();
    UpdateSwitchMenu();
}

void CSwitchPopup::StationChanged(unsigned int first, unsigned int old, unsigned int station, bool interim, bool post)
{
    if (station == old || interim)
        return;
    if (CSwitchPane* pane = GetSwitchPane())
        pane->SetCaseIndex(station);
    CRadioPopup::StationChanged(first, old, station, false, post);
}

} // namespace Kalvex

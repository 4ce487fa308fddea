#include "framework/ui/CDialog.h"

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CSaveFile.h"
#include "platform/ui/SavePanel.h"

namespace Kalvex {

CWindow* CWindowBuilder<CDialog>::Build(CExecutable* owner, CExpressView& ev)
{
    return new CDialog(owner, ev);
}

namespace {
CWindowBuilder<CDialog> gBuilder("CDialog");
} // namespace

CWindowBuilder<CDialog>* CDialog::GetBuilder()
{
    return &gBuilder;
}

CDialog::CDialog(CExecutable* owner, CExpressView& layout) : CWindow(owner, kWin_Dialog, layout) {}

CDialog::CDialog(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id)
    : CWindow(owner, kWin_Dialog, features, state, id, false)
{}

CDialog::~CDialog()
{
    DestructWindow();
}

namespace {

// The edit commands a native file panel's fields take, with the selector each maps to.
struct PanelCommand {
    const CItemID* id;
    const char* selector;
};
const PanelCommand kPanelCommands[] = {
    {&kCmnd_Cut, "cut:"},      {&kCmnd_Copy, "copy:"},           {&kCmnd_Paste, "paste:"},
    {&kCmnd_Clear, "delete:"}, {&kCmnd_SelectAll, "selectAll:"},
};

const char* PanelSelector(unsigned int id)
{
    for (const PanelCommand& c : kPanelCommands)
        if (c.id->GetValue() == id)
            return c.selector;
    return nullptr;
}

} // namespace

bool CDialog::HandleMenu(const CMenuMessage& message)
{
    const unsigned int id = message.ID().GetValue();
    if (id == kMenu_Apple.GetValue()
        || (CNavigator::sNavIsOpen && (id == kMenu_Edit.GetValue() || PanelSelector(id)))) {
        message.SetEnabled(true);
        return true;
    }
    return CWindow::HandleMenu(message);
}

bool CDialog::HandleCommand(const CCommandMessage& message)
{
    if (CNavigator::sNavIsOpen)
        if (const char* selector = PanelSelector(message.ID().GetValue())) {
            // The panel is the key window; its field takes the command when it responds.
            Native::SavePanel::PerformEditCommand(selector);
            return true;
        }
    return CWindow::HandleCommand(message);
}

} // namespace Kalvex

#include "framework/ui/CDialog.h"

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/ui/CMenu.h"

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

bool CDialog::HandleMenu(const CMenuMessage& message)
{
    if (message.ID().GetValue() == kMenu_Apple.GetValue()) {
        message.SetEnabled(true);
        return true;
    }
    return CWindow::HandleMenu(message);
}

} // namespace Kalvex

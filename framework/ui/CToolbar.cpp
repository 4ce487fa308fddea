/*
 * Makes toolbar windows through a builder registered under the class name, and has a toolbar that
 * is the active keyboard target give that up on an OK key.
 */
#include "framework/ui/CToolbar.h"

#include "framework/foundation/CKeyboardMessage.h"

namespace Kalvex {

CWindow* CWindowBuilder<CToolbar>::Build(CExecutable* owner, CExpressView& ev)
{
    return new CToolbar(owner, ev);
}

namespace {
CWindowBuilder<CToolbar> gBuilder("CToolbar");
} // namespace

CWindowBuilder<CToolbar>* CToolbar::GetBuilder()
{
    return &gBuilder;
}

CToolbar::CToolbar(CExecutable* owner, CExpressView& layout) : CWindow(owner, kWin_Toolbar, layout) {}

CToolbar::CToolbar(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id,
                   bool autoOpen)
    : CWindow(owner, kWin_Toolbar, features, state, id, autoOpen)
{}

CToolbar::~CToolbar()
{
    // Runs here, while the object is still a CToolbar, so virtual calls still reach this class.
    DestructWindow();
}

bool CToolbar::HandleKeyboard(const CKeyboardMessage& message)
{
    if (IsVisible() && IsActive() && IsAble() && message.IsOK() && IsTarget())
        RetireTarget(false);
    // The base class gets the key in either case.
    return CWindow::HandleKeyboard(message);
}

} // namespace Kalvex

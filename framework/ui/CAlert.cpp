/*
 * Defines a window of kind kWin_Alert and the single builder object that creates it from a layout.
 */
#include "framework/ui/CAlert.h"

#include "framework/foundation/CKeyboardMessage.h"

namespace Kalvex {

CWindow* CWindowBuilder<CAlert>::Build(CExecutable* owner, CExpressView& ev)
{
    return new CAlert(owner, ev);
}

namespace {
CWindowBuilder<CAlert> gBuilder("CAlert");
} // namespace

CWindowBuilder<CAlert>* CAlert::GetBuilder()
{
    return &gBuilder;
}

CAlert::CAlert(CExecutable* owner, CExpressView& layout) : CWindow(owner, kWin_Alert, layout) {}

CAlert::CAlert(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id)
    : CWindow(owner, kWin_Alert, features, state, id, false)
{}

CAlert::~CAlert()
{
    // Called here because, once the base destructor runs, virtual calls no longer reach CAlert.
    DestructWindow();
}

} // namespace Kalvex

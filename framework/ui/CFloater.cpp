#include "framework/ui/CFloater.h"

#include "framework/foundation/CKeyboardMessage.h"

namespace Kalvex {

CWindow* CWindowBuilder<CFloater>::Build(CExecutable* owner, CExpressView& ev)
{
    return new CFloater(owner, ev);
}

namespace {
CWindowBuilder<CFloater> gBuilder("CFloater");
} // namespace

CWindowBuilder<CFloater>* CFloater::GetBuilder()
{
    return &gBuilder;
}

CFloater::CFloater(CExecutable* owner, CExpressView& layout) : CWindow(owner, kWin_Palette, layout) {}

CFloater::CFloater(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id,
                   bool autoOpen)
    : CWindow(owner, kWin_Palette, features, state, id, autoOpen)
{}

CFloater::~CFloater()
{
    DestructWindow();
}

} // namespace Kalvex

#include "framework/controls/drawn/CFlyoutPopup.h"

#include "framework/controls/drawn/CButtonGraphic.h"
#include "framework/controls/drawn/CFlyoutGraphic.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"

namespace Kalvex {

namespace {

CPaneBuilder<CFlyoutPopup> gFlyoutPopupBuilder("CFlyoutPopup");

EControlSize SizeOf(int s)
{
    return s >= kControlSize_Normal && s <= kControlSize_Large ? EControlSize(s) : kControlSize_Normal;
}

} // namespace

CPaneBuilder<CFlyoutPopup>* CFlyoutPopup::GetBuilder()
{
    return &gFlyoutPopupBuilder;
}

void CPaneBuilder<CFlyoutPopup>::Measure(CContext& context, CExpressView& ev)
{
    const EControlSize size = SizeOf(LumoControlSize(ev, kControlSize_Normal));
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = CFlyoutPopup::DefaultWidth(size);
    if (!CLumoMetrics::IsSet(m.height))
        m.height = CFlyoutPopup::DefaultHeight(size);
    CPaneBuilder<CMenuPopup>::Measure(context, ev);
}

CView* CPaneBuilder<CFlyoutPopup>::Build(CView& parent, CExpressView& ev)
{
    return new CFlyoutPopup(parent, ev);
}

CFlyoutPopup::CFlyoutPopup(CView& parent, CExpressView& layout)
    : CMenuPopup(parent, layout), size_(SizeOf(LumoControlSize(layout, kControlSize_Normal)))
{}

CFlyoutPopup::CFlyoutPopup(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CMenu* menu)
    : CMenuPopup(parent, layout, frame, options, binding, id, menu),
      size_(SizeOf(LumoControlSize(layout, kControlSize_Normal)))
{}

CFlyoutPopup::CFlyoutPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CMenu* menu, EControlSize size)
    : CMenuPopup(parent, frame, options, binding, id, menu), size_(size)
{}

CFlyoutPopup::~CFlyoutPopup() = default;

int CFlyoutPopup::DefaultWidth(EControlSize size)
{
    return CFlyoutGraphic::DefaultWidth(size);
}
int CFlyoutPopup::DefaultHeight(EControlSize size)
{
    return CFlyoutGraphic::DefaultHeight(size);
}

CPointL CFlyoutPopup::GetMinSize() const
{
    return CPointL(DefaultWidth(size_), DefaultHeight(size_));
}

void CFlyoutPopup::Draw(const CViewState& s)
{
    const bool enabled = IsAble() && GetMenu();
    const CFlags<unsigned int> state = GetPopupState();
    const EButtonState look = MakeButtonState(enabled, IsActive(), state.IsSet(kPressed), state.IsSet(kRollover));
    PaintBehind(s);
    if (CSystemPort* port = GetContext())
        port->DrawGraphic(CFlyoutGraphic(GetBounds(), look, size_));
}

} // namespace Kalvex

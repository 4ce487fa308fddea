// Text fields built from layouts: the layout constructor and the builder's measure.
#include <cstdint>

#include "framework/controls/native/CEditString.h"
#include "framework/drawing/CFont.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"

namespace Kalvex {

namespace {

CPaneBuilder<CEditString> gEditStringBuilder("CEditString");

CRectL FrameBand(CFlags<unsigned int> options)
{
    return options.IsSet(kEdit_NoFrame) ? CRectL(0, 0, 0, 0) : CEditString::DefaultFrameSize();
}

} // namespace

CPaneBuilder<CEditString>* CEditString::GetBuilder()
{
    return &gEditStringBuilder;
}

CView* CPaneBuilder<CEditString>::Build(CView& parent, CExpressView& ev)
{
    return new CEditString(parent, ev);
}

void CPaneBuilder<CEditString>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const CFlags<unsigned int> options(LumoTextOptions(ev, 0u));
        const CRectL whiteSpace = LumoWhiteSpace(ev, CEditString::DefaultWhiteSpace());
        const CFont font = LumoTextFont(ev);
        CFontMetrics metrics;
        context.FontMetrics(font, metrics);
        const CRectL frame = FrameBand(options);
        if (!CLumoMetrics::IsSet(m.width))
            m.width =
                PinCoordinate(std::int64_t(CEditString::CalcDefaultWidth(ev, context, font, metrics, frame, whiteSpace))
                              + LumoPadWidth(ev, 0));
        if (!CLumoMetrics::IsSet(m.height))
            m.height = PinCoordinate(
                std::int64_t(CEditString::CalcDefaultHeight(LumoTextLines(ev, 1), metrics, frame, whiteSpace))
                + LumoPadHeight(ev, 0));
    }
    CPaneBuilder<CSystemControl>::Measure(context, ev);
}

int CEditString::CalcDefaultWidth(CExpressView& ev, CContext& context, const CFont& font, const CFontMetrics& m,
                                  const CRectL& frame, const CRectL& whiteSpace)
{
    const int zero = context.StringWidth(CString("0"), font, CFlags<unsigned int>());
    return EditCalcDefaultWidth(LumoTextWidth(ev, 0), LumoTextDigits(ev, 0), LumoTextCharacters(ev, 0), zero,
                                int(m.widMax), frame, whiteSpace);
}

CEditString::CEditString(CView& parent, CExpressView& layout)
    : CEditString(parent, LumoFrame(layout, &parent), LumoWhiteSpace(layout, DefaultWhiteSpace()),
                  LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()),
                  CFlags<unsigned int>(LumoTextOptions(layout, 0u)), LumoTextFont(layout),
                  ETextAlign(LumoTextAlignX(layout, 0)), LumoMaxCharacters(layout, 0))
{
    LumoViewTips(layout, *this);
    SetAutoGrowOptions(LumoGrowAnchor(layout, 0), LumoMinGrowWidth(layout, 3), LumoMaxGrowWidth(layout, 128),
                       LumoMinGrowLines(layout, 1), LumoMaxGrowLines(layout, 3));
}

} // namespace Kalvex

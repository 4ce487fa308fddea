// Number fields built from layouts: a one-line text field with the number settings.
#include <climits>

#include "framework/controls/drawn/CEditNumber.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

CPaneBuilder<CEditNumber> gEditNumberBuilder("CEditNumber");

// options is a copy, so clearing the bit does not touch the caller's flags.
CFlags<unsigned int> OneLine(CFlags<unsigned int> options)
{
    options.Clear(kEdit_MultiLine);
    return options;
}

} // namespace

// Hands out the address of the one static builder, so callers must not delete it.
CPaneBuilder<CEditNumber>* CEditNumber::GetBuilder()
{
    return &gEditNumberBuilder;
}

CView* CPaneBuilder<CEditNumber>::Build(CView& parent, CExpressView& ev)
{
    return new CEditNumber(parent, ev);
}

// Reads the layout and delegates to the full constructor. A layout that gives no numbers yields 0
// with two decimal digits, a minor increment of 1 and the whole int range as limits.
CEditNumber::CEditNumber(CView& parent, CExpressView& layout)
    : CEditNumber(parent, LumoFrame(layout, &parent), LumoWhiteSpace(layout, CEditString::DefaultWhiteSpace()),
                  LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()),
                  OneLine(CFlags<unsigned int>(LumoTextOptions(layout, 0u))), LumoTextFont(layout),
                  ETextAlign(LumoTextAlignX(layout, 0)), LumoMaxCharacters(layout, 0),
                  CFlags<unsigned int>(LumoNumberFormat(layout, 0u)), LumoDecimalDigits(layout, 2),
                  LumoNumberValue(layout, 0.0), LumoNumberMin(layout, double(INT_MIN)),
                  LumoNumberMax(layout, double(INT_MAX)), LumoMinorIncrement(layout, 1.0), LumoMajorIncrement(layout))
{
    LumoViewTips(layout, *this);
    SetAutoGrowOptions(LumoGrowAnchor(layout, 0), LumoMinGrowWidth(layout, 3), LumoMaxGrowWidth(layout, 128),
                       LumoMinGrowLines(layout, 1), LumoMaxGrowLines(layout, 3));
    // Reads the text back and writes it again, which leaves value_ equal to the number the shown
    // text converts to, pinned into the limits.
    SetValue(GetValue());
}

} // namespace Kalvex

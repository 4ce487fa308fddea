/*
 * Funnels changes to a scroll bar's value, limits and page through the bar's own SetParameters,
 * with the current numbers filled in for whatever the caller leaves alone. StoreParameters does
 * the storing for it.
 */
#include "framework/controls/drawn/CScrollbarControl.h"

namespace Kalvex {

CScrollbarControl::CScrollbarControl(CNumber value, CNumber minimum, CNumber maximum, CNumber page, CNumber buttonInc,
                                     CNumber pageInc)
    : CSliderControl(value, minimum, maximum), page_(page), buttonInc_(buttonInc), pageInc_(pageInc)
{
    CheckValues();
}

CScrollbarControl::~CScrollbarControl() = default;

void CScrollbarControl::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    SetParameters(value, minimum, maximum, GetPage());
}

void CScrollbarControl::SetPage(CNumber page)
{
    SetParameters(GetValue(), GetMinimum(), GetMaximum(), page);
}

bool CScrollbarControl::StoreParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page)
{
    CNumber oldValue = value_, oldMinimum = minimum_, oldMaximum = maximum_, oldPage = page_;
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    page_ = page;
    CheckValues();
    // Compared after CheckValues, so the answer reflects the numbers really kept, not the ones
    // asked for.
    return value_ != oldValue || minimum_ != oldMinimum || maximum_ != oldMaximum || page_ != oldPage;
}

} // namespace Kalvex

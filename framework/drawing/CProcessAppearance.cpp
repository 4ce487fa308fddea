/*
 * Looks up the registered process on each call, since it may come and go. The fallback numbers
 * repeat the defaults of the base class, so the two have to change together.
 */
#include "framework/drawing/CProcessAppearance.h"

namespace Kalvex {

int GetProcessColorTheme()
{
    const CProcessAppearance* p = CProcessAppearance::Get();
    return p ? p->GetColorTheme() : 2;
}

int GetProcessHighlightColor()
{
    const CProcessAppearance* p = CProcessAppearance::Get();
    return p ? p->GetHighlightColor() : 0;
}

int GetProcessFontTheme()
{
    const CProcessAppearance* p = CProcessAppearance::Get();
    return p ? p->GetFontTheme() : 0;
}

void MakeProcessFont(EFont which, CFont& font)
{
    if (CProcessAppearance* p = CProcessAppearance::Get())
        p->MakeFont(which, font);
}

} // namespace Kalvex

/*
 * Maps any mode number, negative ones included, to a platform blend mode.
 */
#include "framework/drawing/DrawModes.h"

#include "platform/graphics/GraphicsTypes.h"

namespace Kalvex {

int OSDrawMode(EDrawMode mode)
{
    // Tested first because 2 also lies in the range below.
    if (mode == 2)
        return Native::kBlendInvert;
    if (mode >= 1 && mode <= 7)
        return Native::kBlendNormal;
    return Native::kBlendCopy;
}

int OSTextMode(ETextMode mode)
{
    return mode == 1 ? Native::kBlendCopy : Native::kBlendNormal;
}

} // namespace Kalvex

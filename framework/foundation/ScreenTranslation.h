#pragma once
// Between the framework's screen coordinates (y down from the top of the main
// screen) and the platform's (y up from its bottom). H, the main screen's
// height, is read at each call; it is 0 when there is no screen.
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "platform/system/Geometry.h"

namespace Kalvex {

Native::Point TranslateScreenCPointToCG(const CPointL& point);
Native::Point TranslateScreenCPointToCG(const CPointD& point);
CPointL TranslateScreenCGToCPoint(const Native::Point& point);
Native::Rect TranslateScreenCRecttoCG(const CRectL& rect);
Native::Rect TranslateScreenCRecttoCG(const CRectD& rect);
CRectL TranslateScreenCGtoCRect(const Native::Rect& rect);

// A region coordinate, kept in hundredths of a unit, as a platform coordinate.
double ToCGFloat(int value);

} // namespace Kalvex

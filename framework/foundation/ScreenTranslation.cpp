/*
 * Converts points and rectangles by subtracting y from H, so the same formula serves both
 * directions, while x passes through unchanged. A flipped rectangle also changes its reference
 * edge: the framework's bottom edge becomes the platform origin.
 */
#include "framework/foundation/ScreenTranslation.h"

#include "platform/system/MainScreen.h"

namespace Kalvex {

Native::Point TranslateScreenCPointToCG(const CPointL& point)
{
    double height = Native::MainScreenHeight();
    return Native::Point{static_cast<double>(point.h), height - point.v};
}

Native::Point TranslateScreenCPointToCG(const CPointD& point)
{
    double height = Native::MainScreenHeight();
    return Native::Point{point.h, height - point.v};
}

CPointL TranslateScreenCGToCPoint(const Native::Point& point)
{
    double height = Native::MainScreenHeight();
    return CPointL(ConvertField<int>(point.x), ConvertField<int>(height - point.y));
}

Native::Rect TranslateScreenCRecttoCG(const CRectL& rect)
{
    double height = Native::MainScreenHeight();
    // With H 1000, top 100 and bottom 300 give origin y 700 and height 200. Widening to double
    // before subtracting keeps far-apart int edges from overflowing.
    return Native::Rect{{static_cast<double>(rect.left), height - rect.bottom},
                        {static_cast<double>(rect.right) - rect.left, static_cast<double>(rect.bottom) - rect.top}};
}

Native::Rect TranslateScreenCRecttoCG(const CRectD& rect)
{
    double height = Native::MainScreenHeight();
    return Native::Rect{{rect.left, height - rect.bottom}, {rect.right - rect.left, rect.bottom - rect.top}};
}

CRectL TranslateScreenCGtoCRect(const Native::Rect& rect)
{
    double height = Native::MainScreenHeight();
    CRectL r;
    r.left = ConvertField<int>(rect.origin.x);
    // Undoes the flip: H 1000, origin y 700 and height 200 give top 100.
    r.top = ConvertField<int>(height - rect.origin.y - rect.size.height);
    // Right and bottom follow from the already truncated left and top.
    r.right = ConvertField<int>(r.left + rect.size.width);
    r.bottom = ConvertField<int>(r.top + rect.size.height);
    return r;
}

double ToCGFloat(int value)
{
    // 1250 gives 12.5; the double divisor keeps the fraction.
    return value / 100.0;
}

} // namespace Kalvex

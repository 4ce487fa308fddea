#pragma once
// Conversions between the framework's colour forms and the platform's colours,
// and the platform appearance manager's theme brush, theme text colour and theme
// background numbers looked up in the named colour list "System". The setters act
// on the application's current graphics context; a number without a colour leaves
// the context's colour alone.
#include <optional>

#include "framework/drawing/CColor.h"
#include "platform/graphics/GraphicsTypes.h"

namespace Kalvex {

void RGBColorToARGBColor(RGBColor c, ARGBColor& out);
Native::Color ARGBColorToNSColor(ARGBColor& c);
Native::Color RGBColorToNSColor(RGBColor c);

std::optional<Native::Color> ThemeBrushToNSColor(short brush);
std::optional<Native::Color> ThemeTextColorToNSColor(short textColor);
std::optional<Native::Color> ThemeBackgroundKindToNSColor(unsigned int kind);

void SetStrokeColor(short brush);
void SetFillColor(short brush);
// Text is filled, so its colour is a fill colour.
void SetTextColor(short textColor);

} // namespace Kalvex

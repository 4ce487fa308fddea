/*
 * Turns RGB values and theme numbers into platform colours. A brush or text number is first
 * translated into a Lookup, which says where the colour comes from, and Resolve then produces the
 * colour or nothing. The setters sit on top of this: they need a current context and a colour, and
 * do nothing when either is absent. No state is kept here between calls, so the colour list is
 * asked for again each time Resolve runs.
 */
#include "framework/drawing/NativeColors.h"

#include "platform/graphics/ColorList.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

namespace {

enum class Fixed { None, White, Black, Named };

// A default Lookup stands for a number without a colour. The key is read just for Fixed::Named and
// is not owned; the callers here pass string literals.
struct Lookup {
    Fixed kind = Fixed::None;
    const char* key = nullptr;
};

std::optional<Native::Color> Resolve(const Lookup& l)
{
    // The list is asked for first, as the platform does; white and black do not need it.
    const Native::ColorList* list = Native::ColorList::Named("System");
    switch (l.kind) {
    case Fixed::White:
        return Native::Color::White();
    case Fixed::Black:
        return Native::Color::Black();
    case Fixed::Named:
        // A missing list gives the same empty answer as a number without a colour, so callers
        // cannot tell the two apart.
        return list ? list->ColorWithKey(l.key) : std::nullopt;
    case Fixed::None:
        break;
    }
    return std::nullopt;
}

Lookup Named(const char* key)
{
    return {Fixed::Named, key};
}

// Covers -5 to -1 and 1 to 58 except 10; 0 and 10 end in the default. From 32 to 43 the colours
// repeat every four numbers, so 32, 36 and 40 share one.
Lookup BrushLookup(short b)
{
    switch (b) {
    case -5:
        return Named("alternateSelectedControlColor");
    case -4:
        return Named("secondarySelectedControlColor");
    case -3:
    case 21:
    case 31:
        return Named("selectedControlColor");
    case -2:
        return {Fixed::White};
    case -1:
        return {Fixed::Black};
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 15:
    case 16:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
        return Named("windowBackgroundColor");
    case 12:
    case 17:
    case 18:
    case 58:
        return Named("scrollBarColor");
    case 13:
    case 20:
    case 22:
    case 27:
    case 28:
    case 29:
    case 30:
    case 44:
    case 45:
    case 46:
    case 47:
        return Named("controlColor");
    case 14:
    case 33:
    case 37:
    case 41:
        return Named("controlHighlightColor");
    case 19:
        return Named("keyboardFocusIndicatorColor");
    case 23:
        return Named("knobColor");
    case 24:
        return Named("selectTextBackgroundColor");
    case 25:
    case 26:
        return Named("controlBackgroundColor");
    case 32:
    case 36:
    case 40:
        return Named("controlDarkShadowColor");
    case 34:
    case 38:
    case 42:
        return Named("controlShadowColor");
    case 35:
    case 39:
    case 43:
        return Named("controlLightHighlightColor");
    case 55:
        return Named("selectedMenuItemColor");
    case 56:
        return Named("textBackgroundColor");
    case 57:
        return Named("selectedTextBackgroundColor");
    default:
        return {};
    }
}

// Covers -2, -1 and 1 to 48. The numbering is separate from the brushes' one: 1 is
// controlTextColor here and windowBackgroundColor there, while -2 and -1 mean white and black in
// both.
Lookup TextLookup(short t)
{
    switch (t) {
    case -2:
        return {Fixed::White};
    case -1:
        return {Fixed::Black};
    case 1:
    case 3:
    case 5:
    case 9:
    case 12:
    case 15:
    case 18:
    case 21:
    case 22:
    case 31:
    case 34:
    case 37:
    case 39:
    case 40:
    case 45:
        return Named("controlTextColor");
    case 2:
    case 4:
    case 6:
    case 8:
    case 10:
    case 13:
    case 16:
    case 19:
    case 24:
    case 26:
    case 28:
    case 30:
    case 33:
    case 36:
    case 38:
    case 42:
    case 43:
    case 46:
        return Named("disabledControlTextColor");
    case 7:
    case 23:
    case 25:
    case 27:
    case 29:
        return Named("windowFrameTextColor");
    case 11:
    case 14:
    case 17:
    case 20:
    case 41:
    case 44:
        return Named("selectedControlTextColor");
    case 32:
    case 35:
        return Named("selectedMenuItemTextColor");
    case 47:
    case 48:
        return Named("textColor");
    default:
        return {};
    }
}

} // namespace

void RGBColorToARGBColor(RGBColor c, ARGBColor& out)
{
    // Dividing by 65535 makes a full component exactly 1.0; 13107 becomes 0.2.
    out.red = c.red / 65535.0;
    out.green = c.green / 65535.0;
    out.blue = c.blue / 65535.0;
    out.alpha = 1.0;
}

Native::Color ARGBColorToNSColor(ARGBColor& c)
{
    // The components are already fractions, so they pass unscaled and the caller's alpha is kept.
    return {c.red, c.green, c.blue, c.alpha};
}

Native::Color RGBColorToNSColor(RGBColor c)
{
    // Uses the same scale as RGBColorToARGBColor and must stay in step with it; the result is
    // opaque.
    return {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0};
}

std::optional<Native::Color> ThemeBrushToNSColor(short brush)
{
    return Resolve(BrushLookup(brush));
}

std::optional<Native::Color> ThemeTextColorToNSColor(short textColor)
{
    return Resolve(TextLookup(textColor));
}

std::optional<Native::Color> ThemeBackgroundKindToNSColor(unsigned int kind)
{
    // Kinds 1 to 6 share two colours; 0 and anything above 6 answer nothing without asking for the
    // list.
    if (kind == 1 || kind == 2 || kind == 5)
        return Resolve(Named("windowBackgroundColor"));
    if (kind == 3 || kind == 4 || kind == 6)
        return Resolve(Named("windowFrameColor"));
    return std::nullopt;
}

void SetStrokeColor(short brush)
{
    auto context = Native::GraphicsContext::Current();
    if (!context)
        return;
    // The optional is tested before use, as a number such as 0 has no colour to set.
    if (auto c = ThemeBrushToNSColor(brush))
        context->SetStrokeColor(*c);
}

void SetFillColor(short brush)
{
    auto context = Native::GraphicsContext::Current();
    if (!context)
        return;
    if (auto c = ThemeBrushToNSColor(brush))
        context->SetFillColor(*c);
}

void SetTextColor(short textColor)
{
    auto context = Native::GraphicsContext::Current();
    if (!context)
        return;
    // The number goes through the text table, so this is not interchangeable with SetFillColor
    // although both set the fill colour.
    if (auto c = ThemeTextColorToNSColor(textColor))
        context->SetFillColor(*c);
}

} // namespace Kalvex

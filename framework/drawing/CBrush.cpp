/*
 * Fills brush records and applies them to a port's graphics context. The setters edit through
 * Change, which works on the record Private gives and then has Update rebuild the cached platform
 * values. DoApply takes the plain fill colour and the blend mode from that cache, so an edit
 * without Update would not show. The Set overloads start from the defaults, while the SetXxx
 * methods keep the fields they don't name.
 */
#include "framework/drawing/CBrush.h"

#include <algorithm>

#include "framework/drawing/CPen.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/NativeColors.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

// The copy starts with its own count of 1 and with the cached members at their defaults, so it
// needs Update before it is applied.
CBrushData::CBrushData(const CBrushData& other)
    : foreground(other.foreground), background(other.background), texture(other.texture), mode(other.mode),
      theme(other.theme), themeBrush(other.themeBrush), themeTextColor(other.themeTextColor),
      themeBackground(other.themeBackground), themeState(other.themeState)
{}

// The count and the cached members are left out, since the cache follows from the fields compared.
// Colours compare with their top byte: 0 and 0xFF000000 both paint black but differ here.
bool CBrushData::Equals(const CBrushData& o) const
{
    return foreground == o.foreground && background == o.background && texture.Equals(o.texture) && mode == o.mode
        && theme == o.theme && themeBrush == o.themeBrush && themeTextColor == o.themeTextColor
        && themeBackground == o.themeBackground && themeState == o.themeState;
}

void CBrushData::Update()
{
    texture.GetOSTexture(cachedPattern);
    foreground.GetOSColor(cachedForeground);
    background.GetOSColor(cachedBackground);
    cachedBlendMode = OSDrawMode(mode);
    cachedPatternSize[0] = 8;
    cachedPatternSize[1] = 8;
}

// Answers the context it set up, or null when the port has none, so callers must test it before
// drawing.
Native::GraphicsContext* CBrushData::DoApply(CSystemPort& port, bool withMode, const CPen* pen) const
{
    Native::GraphicsContext* os = port.GetOSPort();
    if (!os)
        return nullptr;
    if (theme == kDrawThemed) {
        if (themeBackground != 0) {
            CRectL b;
            port.GetDrawBounds(b);
            // Takes an origin and a size, so edges 10 and 50 become a width of 40.
            os->ApplyThemeBackground(
                {{double(b.left), double(b.top)}, {double(b.right - b.left), double(b.bottom - b.top)}}, themeState,
                themeBackground);
        }
        // An erase over a theme background keeps the background as its fill.
        if ((withMode || themeBackground == 0) && themeBrush != 0) {
            if (auto c = ThemeBrushToNSColor(themeBrush))
                os->SetFillColor(*c);
        }
        // Comes after the brush, so when both give a colour the text colour is the fill that
        // remains.
        if (themeTextColor != 0) {
            if (auto c = ThemeTextColorToNSColor(themeTextColor))
                os->SetFillColor(*c);
        }
    } else if (theme == kDrawPlain) {
        ARGBColor c;
        RGBColorToARGBColor(cachedForeground, c);
        os->SetFillColor(ARGBColorToNSColor(c));
        if (texture.HasDash()) {
            // Kept in a local so that the pointer passed below stays valid through the call.
            const std::vector<double> lengths = texture.DashLengths();
            os->SetLineDash(texture.DashPhase(), lengths.data(), lengths.size());
        }
    }
    if (pen) {
        // A pen 4 wide and 2 high gives a line width of 2, half its larger side.
        const float larger = float(std::max(pen->GetWidth(), pen->GetHeight()));
        os->SetLineWidth(double(larger / 2.0f));
    }
    // An erase leaves the context's blend mode as it is.
    if (withMode)
        os->SetBlendMode(cachedBlendMode);
    return os;
}

// Leaves the cached members alone; the Set methods call it inside Change, whose Update then
// rebuilds them.
void CBrushData::Reset()
{
    foreground = 0;
    background = 0x00FFFFFF;
    texture = CTexture();
    mode = kDrawCopy;
    theme = kDrawPlain;
    themeBrush = 0;
    themeTextColor = 0;
    themeBackground = 0;
    themeState = 0;
}

template <typename F>
void CBrush::Change(F&& change)
{
    // The edit must come before Update, which reads the fields just changed.
    change(Private());
    data_->Update();
}

CBrush::CBrush(EDrawMode m)
{
    // The constructors share this order: a new record, the fields that differ from the defaults,
    // then InitializeData.
    data_ = NewData();
    data_->mode = m;
    InitializeData();
}

CBrush::CBrush(const CColor& c, EDrawMode m)
{
    data_ = NewData();
    data_->foreground = c;
    data_->mode = m;
    InitializeData();
}

CBrush::CBrush(const CTexture& t, EDrawMode m)
{
    data_ = NewData();
    data_->texture = t;
    data_->mode = m;
    InitializeData();
}

CBrush::CBrush(const CTexture& t, const CColor& fore, const CColor& back, EDrawMode m)
{
    data_ = NewData();
    data_->texture = t;
    data_->foreground = fore;
    data_->background = back;
    data_->mode = m;
    InitializeData();
}

// Colours and texture stay at their defaults; the theme numbers are used in drawing only when k is
// kDrawThemed.
CBrush::CBrush(EDrawTheme k, short brush, short textColor, unsigned int backgroundKind, unsigned int state, EDrawMode m)
{
    data_ = NewData();
    data_->theme = k;
    data_->themeBrush = brush;
    data_->themeTextColor = textColor;
    data_->themeBackground = backgroundKind;
    data_->themeState = state;
    data_->mode = m;
    InitializeData();
}

void CBrush::Set(EDrawMode m)
{
    Change([&](CBrushData& d) {
        // Reset has to come first, or it would wipe the values set after it.
        d.Reset();
        d.mode = m;
    });
}

void CBrush::Set(const CColor& c, EDrawMode m)
{
    Change([&](CBrushData& d) {
        d.Reset();
        d.foreground = c;
        d.mode = m;
    });
}

void CBrush::Set(const CTexture& t, EDrawMode m)
{
    Change([&](CBrushData& d) {
        d.Reset();
        d.texture = t;
        d.mode = m;
    });
}

void CBrush::Set(const CTexture& t, const CColor& fore, const CColor& back, EDrawMode m)
{
    Change([&](CBrushData& d) {
        d.Reset();
        d.texture = t;
        d.foreground = fore;
        d.background = back;
        d.mode = m;
    });
}

// The pattern is ignored, yet the call still resets colours, texture and theme like the other
// overloads.
void CBrush::Set(const CPattern&, EDrawMode m)
{
    Set(m);
}

void CBrush::Set(EDrawTheme k, short brush, short textColor, unsigned int backgroundKind, unsigned int state,
                 EDrawMode m)
{
    Change([&](CBrushData& d) {
        d.Reset();
        d.theme = k;
        d.themeBrush = brush;
        d.themeTextColor = textColor;
        d.themeBackground = backgroundKind;
        d.themeState = state;
        d.mode = m;
    });
}

// Changes one field only; on a themed brush the colour is stored but not painted until the theme
// is plain again.
void CBrush::SetForeground(const CColor& c)
{
    Change([&](CBrushData& d) { d.foreground = c; });
}

void CBrush::SetBackground(const CColor& c)
{
    Change([&](CBrushData& d) { d.background = c; });
}

void CBrush::SetColors(const CColor& fore, const CColor& back)
{
    Change([&](CBrushData& d) {
        d.foreground = fore;
        d.background = back;
    });
}

void CBrush::SetTexture(const CTexture& t)
{
    Change([&](CBrushData& d) { d.texture = t; });
}

void CBrush::SetPattern(const CPattern&)
{
    // The empty edit still goes through Private and Update, so the fields keep their values but
    // the brush no longer shares its record.
    Change([](CBrushData&) {});
}

void CBrush::SetMode(EDrawMode m)
{
    Change([&](CBrushData& d) { d.mode = m; });
}

// Colours, texture and mode are kept, so going back to kDrawPlain paints with the earlier
// foreground.
void CBrush::SetTheme(EDrawTheme k, short brush, short textColor, unsigned int backgroundKind, unsigned int state)
{
    Change([&](CBrushData& d) {
        d.theme = k;
        d.themeBrush = brush;
        d.themeTextColor = textColor;
        d.themeBackground = backgroundKind;
        d.themeState = state;
    });
}

} // namespace Kalvex

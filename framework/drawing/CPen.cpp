/*
 * Fills and edits pen records and carries them over to a graphics context. Constructors fill a new
 * record directly, while the setters go through CPen::Change, which edits a private record and
 * then refreshes its cached platform values. Apply reads both kinds of data: foreground and blend
 * mode from the caches, dash, size and theme numbers from the fields themselves. A colour or mode
 * changed without a following Update would therefore not reach the context.
 */
#include "framework/drawing/CPen.h"

#include <algorithm>

#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/NativeColors.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

namespace {

// Only a negative height is replaced: (3, -1) gives 3 by 3, while (3, 0) stays 3 by 0, which Apply
// still strokes at 1.5.
void Size(CPenData& d, int w, int h)
{
    d.width = w;
    d.height = h < 0 ? w : h;
}

// Takes what a pen has in common with a brush. Width, height and the caches are left alone, so the
// caller adds the size and the refresh.
void FromBrush(CPenData& d, const CBrushData& b)
{
    d.foreground = b.foreground;
    d.background = b.background;
    d.texture = b.texture;
    d.mode = b.mode;
    d.theme = b.theme;
    d.themeBrush = b.themeBrush;
    d.themeTextColor = b.themeTextColor;
}

void FromPen(CPenData& d, const CPenData& p)
{
    d.foreground = p.foreground;
    d.background = p.background;
    d.texture = p.texture;
    d.mode = p.mode;
    d.theme = p.theme;
    d.themeBrush = p.themeBrush;
    d.themeTextColor = p.themeTextColor;
}

} // namespace

// The reference count and the caches are not copied: they start from the member initialisers, so
// Update has to run before Apply can use the new record.
CPenData::CPenData(const CPenData& other)
    : foreground(other.foreground), background(other.background), texture(other.texture), width(other.width),
      height(other.height), mode(other.mode), theme(other.theme), themeBrush(other.themeBrush),
      themeTextColor(other.themeTextColor)
{}

// The caches stay out of the comparison because they follow from the fields compared here.
bool CPenData::Equals(const CPenData& o) const
{
    return foreground == o.foreground && background == o.background && texture.Equals(o.texture) && width == o.width
        && height == o.height && mode == o.mode && theme == o.theme && themeBrush == o.themeBrush
        && themeTextColor == o.themeTextColor;
}

// Has to follow any change to texture, colours or mode; width, height and the theme numbers have
// no cached form.
void CPenData::Update()
{
    texture.GetOSTexture(cachedPattern);
    foreground.GetOSColor(cachedForeground);
    background.GetOSColor(cachedBackground);
    cachedBlendMode = OSDrawMode(mode);
    cachedPatternSize[0] = 8;
    cachedPatternSize[1] = 8;
}

Native::GraphicsContext* CPenData::Apply(CSystemPort& port, float) const
{
    Native::GraphicsContext* os = port.GetOSPort();
    if (!os)
        return nullptr;
    // A theme number of 0, or one that yields no colour, leaves the context's colour as it is.
    if (theme == kDrawThemed) {
        // On the port's context, which the current one is while a port draws.
        if (themeBrush != 0) {
            if (auto c = ThemeBrushToNSColor(themeBrush))
                os->SetStrokeColor(*c);
        }
        if (themeTextColor != 0) {
            if (auto c = ThemeTextColorToNSColor(themeTextColor))
                os->SetFillColor(*c);
        }
    } else if (theme == kDrawPlain) {
        ARGBColor c;
        RGBColorToARGBColor(cachedForeground, c);
        os->SetStrokeColor(ARGBColorToNSColor(c));
        if (texture.HasDash()) {
            // The named vector keeps the lengths alive for the call that takes their pointer.
            const std::vector<double> lengths = texture.DashLengths();
            os->SetLineDash(texture.DashPhase(), lengths.data(), lengths.size());
        }
    }
    // A 3 by 2 pen gives 1.5, the default 1 by 1 pen 0.5.
    os->SetLineWidth(0.5 * double(std::max(width, height)));
    os->SetBlendMode(cachedBlendMode);
    return os;
}

// Repeats the member initialisers by hand, so a new field or a changed default has to be entered
// here too. The caches are left to the caller's Update.
void CPenData::Reset()
{
    foreground = 0;
    background = 0x00FFFFFF;
    texture = CTexture();
    width = 1;
    height = 1;
    mode = kDrawCopy;
    theme = kDrawPlain;
    themeBrush = 0;
    themeTextColor = 0;
}

// Private() may move the handle to another record, so Update goes through data_ afterwards and not
// through a pointer taken before.
template <typename F>
void CPen::Change(F&& change)
{
    change(Private());
    data_->Update();
}

CPen::CPen(int w, int h, EDrawMode m)
{
    data_ = NewData();
    Size(*data_, w, h);
    data_->mode = m;
    InitializeData();
}

CPen::CPen(const CColor& c, int w, int h, EDrawMode m)
{
    data_ = NewData();
    data_->foreground = c;
    Size(*data_, w, h);
    data_->mode = m;
    InitializeData();
}

CPen::CPen(const CTexture& t, int w, int h, EDrawMode m)
{
    data_ = NewData();
    data_->texture = t;
    Size(*data_, w, h);
    data_->mode = m;
    InitializeData();
}

CPen::CPen(const CTexture& t, const CColor& fore, const CColor& back, int w, int h, EDrawMode m)
{
    data_ = NewData();
    data_->texture = t;
    data_->foreground = fore;
    data_->background = back;
    Size(*data_, w, h);
    data_->mode = m;
    InitializeData();
}

CPen::CPen(const CPattern&, int w, int h, EDrawMode m) : CPen(w, h, m) {}

CPen::CPen(const CBrush& b, int w, int h)
{
    data_ = NewData();
    FromBrush(*data_, b.Data());
    Size(*data_, w, h);
    InitializeData();
}

CPen::CPen(const CPen& p, int w, int h)
{
    data_ = NewData();
    FromPen(*data_, p.Data());
    Size(*data_, w, h);
    InitializeData();
}

CPen::CPen(EDrawTheme k, short brush, short textColor, int w, int h, EDrawMode m)
{
    data_ = NewData();
    data_->theme = k;
    data_->themeBrush = brush;
    data_->themeTextColor = textColor;
    Size(*data_, w, h);
    data_->mode = m;
    InitializeData();
}

void CPen::Set(int w, int h, EDrawMode m)
{
    Change([&](CPenData& d) {
        d.Reset();
        Size(d, w, h);
        d.mode = m;
    });
}

void CPen::Set(const CColor& c, int w, int h, EDrawMode m)
{
    Change([&](CPenData& d) {
        d.Reset();
        d.foreground = c;
        Size(d, w, h);
        d.mode = m;
    });
}

void CPen::Set(const CTexture& t, int w, int h, EDrawMode m)
{
    Change([&](CPenData& d) {
        d.Reset();
        d.texture = t;
        Size(d, w, h);
        d.mode = m;
    });
}

void CPen::Set(const CTexture& t, const CColor& fore, const CColor& back, int w, int h, EDrawMode m)
{
    Change([&](CPenData& d) {
        d.Reset();
        d.texture = t;
        d.foreground = fore;
        d.background = back;
        Size(d, w, h);
        d.mode = m;
    });
}

void CPen::Set(const CPattern&, int w, int h, EDrawMode m)
{
    Set(w, h, m);
}

void CPen::Set(EDrawTheme k, short brush, short textColor, int w, int h, EDrawMode m)
{
    Change([&](CPenData& d) {
        d.Reset();
        d.theme = k;
        d.themeBrush = brush;
        d.themeTextColor = textColor;
        Size(d, w, h);
        d.mode = m;
    });
}

void CPen::Set(const CBrush& b, int w, int h)
{
    // Copied first: the brush's record may be about to be released.
    const CBrush keep(b);
    // No Reset is needed: FromBrush and Size together write every field that Reset would.
    Change([&](CPenData& d) {
        FromBrush(d, keep.Data());
        Size(d, w, h);
    });
}

void CPen::Set(const CPen& p, int w, int h)
{
    // The copy keeps the source record alive, so p may be this very pen.
    const CPen keep(p);
    Change([&](CPenData& d) {
        FromPen(d, keep.Data());
        Size(d, w, h);
    });
}

void CPen::SetForeground(const CColor& c)
{
    Change([&](CPenData& d) { d.foreground = c; });
}

// Apply sets no colour from the background, but it counts in Equals.
void CPen::SetBackground(const CColor& c)
{
    Change([&](CPenData& d) { d.background = c; });
}

void CPen::SetColors(const CColor& fore, const CColor& back)
{
    Change([&](CPenData& d) {
        d.foreground = fore;
        d.background = back;
    });
}

void CPen::SetTexture(const CTexture& t)
{
    Change([&](CPenData& d) { d.texture = t; });
}

// The pattern is ignored, yet the record still passes through Change and its refresh.
void CPen::SetPattern(const CPattern&)
{
    Change([](CPenData&) {});
}

void CPen::SetMode(EDrawMode m)
{
    Change([&](CPenData& d) { d.mode = m; });
}

void CPen::SetSize(int w, int h)
{
    Change([&](CPenData& d) { Size(d, w, h); });
}

// Colours and texture are kept, so a later return to kDrawPlain strokes with the earlier
// foreground.
void CPen::SetTheme(EDrawTheme k, short brush, short textColor)
{
    Change([&](CPenData& d) {
        d.theme = k;
        d.themeBrush = brush;
        d.themeTextColor = textColor;
    });
}

} // namespace Kalvex

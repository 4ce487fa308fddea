/*
 * Holds the text side of drawing: a font record with its colours and text mode, the CFont handle
 * through which it is changed, and the conversions between style flags, stored traits and native
 * font masks. Constructors fill a new record from a family name, a theme font number or a native
 * font. Later changes go to the handle's private record and end in Update, which refreshes the
 * cached system colours and mode. Apply reads those cached colours when it sets up a graphics
 * context, so a change without Update would not show.
 */
#include "framework/drawing/CFont.h"

#include <algorithm>
#include <cmath>

#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/NativeColors.h"
#include "framework/foundation/LocaleText.h"
#include "framework/foundation/NumberText.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/system/TextEncoding.h"

namespace Kalvex {

namespace {

NativeFont SystemFont()
{
    return Native::Font::SystemFontOfSize(Native::Font::SystemFontSize());
}

CString FromUTF8(const std::string& text)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<const unsigned char*>(text.c_str()));
    return s;
}

// Works on a copy because ConvertTokstring rewrites the string in place, and the callers pass
// constant references.
CString Resolved(const CString& text)
{
    CString s(text);
    s.ConvertTokstring();
    return s;
}

// Drops the fraction, so a 12.9 point font is recorded as 12, and a null font gives 0. The clamp
// has to come before the cast, since converting an out-of-range double to a 16-bit integer is
// undefined.
std::int16_t TruncatedSize(const NativeFont& font)
{
    const double size = font ? std::trunc(font->PointSize()) : 0;
    return static_cast<std::int16_t>(std::clamp(size, -32768.0, 32767.0));
}

} // namespace

// Packs the style flags by closing the gap at bit 3: bits 0 to 2 stay, bits 4 to 7 move down by
// one, and the rest are dropped. Style 0x11 becomes 0x01 | 0x08 = 0x09.
std::uint16_t StyleToTraits(CFlags<unsigned int> style)
{
    const unsigned int f = style.Value();
    return static_cast<std::uint16_t>((f & 0x07u) | ((f >> 1) & 0x78u));
}

// Opens the gap again, so 0x09 returns to 0x11. A style that had bit 3 set does not survive the
// round trip, because StyleToTraits has already discarded it.
CFlags<unsigned int> TraitsToStyle(std::uint16_t traits)
{
    return CFlags<unsigned int>((traits & 0x07u) | ((unsigned(traits) & 0x78u) << 1));
}

// Only these four traits have a native counterpart. Underline, outline and shadow yield no mask
// bits, so they live on in the stored traits and do not influence which native font is chosen.
unsigned int TraitsToNativeMask(std::uint16_t traits)
{
    unsigned int mask = 0;
    if (traits & kTraitItalic)
        mask |= Native::kItalicFontMask;
    if (traits & kTraitBold)
        mask |= Native::kBoldFontMask;
    if (traits & kTraitExtend)
        mask |= Native::kExpandedFontMask;
    if (traits & kTraitCondense)
        mask |= Native::kCondensedFontMask;
    return mask;
}

// Several numbers share a font, such as 0 and 5. An unknown number gives null and not a default,
// leaving the fallback to the caller; CFont::ThemeFont then uses the system font.
NativeFont ThemeFontToNSFont(unsigned short themeFont)
{
    using Native::Font;
    switch (themeFont) {
    case 0:
    case 5:
        return Font::SystemFontOfSize(Font::SystemFontSize());
    case 1:
        return Font::SystemFontOfSize(Font::SmallSystemFontSize());
    case 2:
        return Font::BoldSystemFontOfSize(Font::SmallSystemFontSize());
    case 3:
    case 6:
        return Font::LabelFontOfSize(Font::LabelFontSize());
    case 4:
    case 8:
        return Font::BoldSystemFontOfSize(Font::SystemFontSize());
    case 7:
    case 107:
        return Font::MessageFontOfSize(0);
    case 100:
        return Font::MenuBarFontOfSize(0);
    case 101:
    case 102:
    case 103:
        return Font::MenuFontOfSize(0);
    case 104:
        return Font::TitleBarFontOfSize(0);
    case 105:
        return Font::ControlContentFontOfSize(0);
    case 106:
        return Font::PaletteFontOfSize(0);
    case 108:
        return Font::PaletteFontOfSize(Font::SmallSystemFontSize());
    case 109:
        return Font::ToolTipsFontOfSize(0);
    default:
        return nullptr;
    }
}

CFontData::CFontData() : nativeFont(SystemFont())
{
    Update();
}

// The cached colours and mode are not carried over, so a copied record needs an Update before
// Apply can use it.
CFontData::CFontData(const CFontData& o)
    : foreground(o.foreground), background(o.background), textMode(o.textMode), nativeFont(o.nativeFont),
      style(o.style), size(o.size), traits(o.traits), themeFont(o.themeFont)
{}

// Style is represented by traits, and the cached values follow from the colours and mode, so
// neither is compared separately.
bool CFontData::Equals(const CFontData& o) const
{
    return nativeFont == o.nativeFont && size == o.size && traits == o.traits && themeFont == o.themeFont
        && foreground == o.foreground && background == o.background && textMode == o.textMode;
}

void CFontData::SetFont(const CString& newName, int newSize, CFlags<unsigned int> newStyle)
{
    name = Resolved(newName);
    style = newStyle;
    size = static_cast<std::int16_t>(newSize);
    CreateFont(name, newSize, newStyle);
    Update();
}

// The traits must be stored first, because the native mask is derived from them on the next line.
NativeFont CFontData::CreateFont(const CString& family, int fontSize, CFlags<unsigned int> fontStyle)
{
    traits = StyleToTraits(fontStyle);
    nativeFont = Native::Font::WithFamily(family.GetUTF8String(), TraitsToNativeMask(traits), double(fontSize));
    return nativeFont;
}

void CFontData::Update()
{
    foreground.GetOSColor(cachedForeground);
    background.GetOSColor(cachedBackground);
    cachedTextMode = static_cast<std::int16_t>(OSTextMode(textMode));
}

// Without a system port it returns null and sets nothing. The text colour is set as the stroke
// colour. The fill colour is touched only in opaque mode; in other modes the context keeps
// whatever fill it had.
Native::GraphicsContext* CFontData::Apply(CSystemPort& port, double) const
{
    Native::GraphicsContext* os = port.GetOSPort();
    if (!os)
        return nullptr;
    os->SetFont(nativeFont);
    ARGBColor c;
    RGBColorToARGBColor(cachedForeground, c);
    os->SetStrokeColor(ARGBColorToNSColor(c));
    if (textMode == kTextOpaque) {
        RGBColorToARGBColor(cachedBackground, c);
        os->SetFillColor(ARGBColorToNSColor(c));
    }
    return os;
}

template <typename F>
void CFont::Change(F&& change)
{
    // Private() comes first because the record may be shared with other handles, which must not
    // see the change. Update then runs on data_, the record just changed.
    change(Private());
    data_->Update();
}

// Used only by constructors. When one throws, CFont's own destructor does not run, so the record
// is released here before the exception travels on.
void CFont::InitializeFont(const CString& name, int size, CFlags<unsigned int> style)
{
    try {
        data_->SetFont(name, size, style);
    } catch (...) {
        DisposeData();
        throw;
    }
}

CFont::CFont(ETextMode m)
{
    data_ = NewData();
    data_->textMode = m;
    InitializeData();
}

CFont::CFont(const CString& name, int size, CFlags<unsigned int> style, ETextMode m)
{
    data_ = NewData();
    data_->textMode = m;
    InitializeFont(name, size, style);
    InitializeData();
}

CFont::CFont(const CString& name, int size, CFlags<unsigned int> style, const CColor& fore, ETextMode m)
{
    data_ = NewData();
    // Colours and mode go in before InitializeFont, since the SetFont it calls ends in Update and
    // caches them.
    data_->foreground = fore;
    data_->textMode = m;
    InitializeFont(name, size, style);
    InitializeData();
}

CFont::CFont(const CString& name, int size, CFlags<unsigned int> style, const CColor& fore, const CColor& back,
             ETextMode m)
{
    data_ = NewData();
    data_->foreground = fore;
    data_->background = back;
    data_->textMode = m;
    InitializeFont(name, size, style);
    InitializeData();
}

// Size is read from the native font found, so the record describes what will be drawn and not what
// was requested.
void CFont::ThemeFont(unsigned short themeFont, short traits, ETextMode m)
{
    NativeFont font = ThemeFontToNSFont(themeFont);
    if (!font)
        font = SystemFont();
    data_->nativeFont = font;
    data_->size = TruncatedSize(font);
    data_->traits = static_cast<std::uint16_t>(traits);
    data_->themeFont = themeFont;
    data_->textMode = m;
}

CFont::CFont(const CFontSpec& fontSpec, ETextMode m)
{
    data_ = NewData();
    // A spec with a theme font has its native font and size ignored; both count only in the other
    // branch.
    if (fontSpec.themeFont != kNoThemeFont) {
        ThemeFont(fontSpec.themeFont, fontSpec.traits, m);
    } else {
        data_->nativeFont = fontSpec.nativeFont;
        data_->size = fontSpec.size;
        data_->traits = static_cast<std::uint16_t>(fontSpec.traits);
        data_->textMode = m;
    }
    InitializeData();
}

CFont::CFont(unsigned short themeFont, ETextMode m)
{
    data_ = NewData();
    ThemeFont(themeFont, 0, m);
    InitializeData();
}

// The short has no name and no effect.
CFont::CFont(unsigned short themeFont, short, ETextMode m) : CFont(themeFont, m) {}

CFont::CFont(NativeFont nativeFont, short size, short traits, ETextMode m)
{
    data_ = NewData();
    data_->nativeFont = std::move(nativeFont);
    data_->size = size;
    data_->traits = static_cast<std::uint16_t>(traits);
    data_->textMode = m;
    InitializeData();
}

// Starts from the other font's record; the setters then change a private one, so the other font
// keeps its settings.
CFont::CFont(const CFont& other, int size, CFlags<unsigned int> style, ETextMode m) : CDrawHandle(other)
{
    SetSizeAndStyle(size, style, m);
}

CString CFont::GetName() const
{
    if (!data_ || !data_->nativeFont)
        return CString();
    // Asks the native font instead of the stored name, which fonts made from a theme number never
    // fill in.
    return FromUTF8(data_->nativeFont->FamilyName());
}

// A 12 point bold font reads as its name followed by "(12, B.......)" in the default wording. Each
// letter has a fixed place, with a dot for an absent trait and the fourth place always a dot.
CString CFont::GetDescription() const
{
    CString text("$$$/Kalvex/Font/Description=^0 (^1, ^2)");
    text.ConvertTokstring();
    const std::uint16_t t = data_->traits;
    char code[9] = {t & kTraitBold ? 'B' : '.',
                    t & kTraitItalic ? 'I' : '.',
                    t & kTraitUnderline ? 'U' : '.',
                    '.',
                    t & kTraitOutline ? 'O' : '.',
                    t & kTraitShadow ? 'S' : '.',
                    t & kTraitCondense ? 'C' : '.',
                    t & kTraitExtend ? 'X' : '.',
                    0};
    text.ReplaceHatParam(0, GetName());
    text.ReplaceHatParam(1, Int32ToString(data_->size));
    text.ReplaceHatParam(2, CString(code));
    return text;
}

unsigned int CFont::GetOSEncoding() const
{
    return GetSystemEncoding();
}

unsigned int CFont::GetOSBaseEncoding() const
{
    return Native::TextEncodingBase(GetSystemEncoding());
}

void CFont::SetFont(const CString& name, int size, CFlags<unsigned int> style)
{
    Private().SetFont(name, size, style);
    data_->Update();
}

void CFont::SetName(const CString& name)
{
    Change([&](CFontData& d) {
        d.name = Resolved(name);
        d.nativeFont = Native::Font::WithFamily(d.name.GetUTF8String(), TraitsToNativeMask(d.traits), double(d.size));
    });
}

void CFont::SetSize(int size)
{
    Change([&](CFontData& d) {
        const auto s = static_cast<std::int16_t>(size);
        if (s == d.size || !d.nativeFont)
            return;
        // A size the font cannot take keeps the font as it is.
        NativeFont converted = d.nativeFont->ToSize(double(s));
        // Size is updated only together with the font, so the two keep agreeing when a conversion
        // fails.
        if (converted && converted != d.nativeFont) {
            d.nativeFont = std::move(converted);
            d.size = s;
        }
    });
}

void CFont::SetStyle(CFlags<unsigned int> style)
{
    Change([&](CFontData& d) {
        const std::uint16_t t = StyleToTraits(style);
        if (t != d.traits && d.nativeFont) {
            NativeFont converted = d.nativeFont->ToHaveTrait(TraitsToNativeMask(t));
            if (converted && converted != d.nativeFont)
                d.nativeFont = std::move(converted);
        }
        // Unlike the size, the traits are stored even if the native font did not change; this is
        // how underline, outline and shadow are remembered.
        d.traits = t;
    });
}

void CFont::SetSizeAndStyle(int size, CFlags<unsigned int> style, ETextMode m)
{
    SetSize(size);
    SetStyle(style);
    SetMode(m);
}

void CFont::SetForeground(const CColor& c)
{
    Change([&](CFontData& d) { d.foreground = c; });
}

void CFont::SetBackground(const CColor& c)
{
    Change([&](CFontData& d) { d.background = c; });
}

void CFont::SetColors(const CColor& fore, const CColor& back)
{
    Change([&](CFontData& d) {
        d.foreground = fore;
        d.background = back;
    });
}

void CFont::SetMode(ETextMode m)
{
    Change([&](CFontData& d) { d.textMode = m; });
}

// Three outcomes: with both keys at default, base comes back unchanged; with only a size, base is
// resized; with a name, a new font is built.
CFont MakeFrameworkFont(const CString& nameKey, const CString& sizeKey, CFlags<unsigned int> style, const CFont& base)
{
    CFont result(base);
    const CString name = Resolved(nameKey);
    const CString size = Resolved(sizeKey);
    const bool defaultName = name.EqualsASCII("<default>"), defaultSize = size.EqualsASCII("<default>");
    if (defaultName && defaultSize)
        return result;
    if (defaultName) {
        // Text that parses to zero or less becomes 1, so the size is never below one point.
        result.SetSize(std::max(1, StringToInt32(size)));
        return result;
    }
    int points = base.GetSize();
    if (!defaultSize) {
        const int parsed = StringToInt32(size);
        points = parsed > 0 ? parsed : 1;
    }
    // Only the size can come from base here. Its colours and text mode are not carried over, and
    // the result is transparent.
    return CFont(name, points, style, kTextTransparent);
}

// Font metrics ----------------------------------------------------------------------------

CFontMetrics::CFontMetrics(CSystemPort& port)
{
    // The port writes the measurements into this object.
    port.FontMetrics(*this);
}

CFontMetrics::CFontMetrics(const CFont& font, CSystemPort& port)
{
    port.FontMetrics(font, *this);
}

} // namespace Kalvex

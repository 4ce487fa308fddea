// The port's text: metrics, widths, trimming with an ellipsis, lines at a point
// or in a rectangle, and wrapped text boxes.
#include <cmath>
#include <string>
#include <vector>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/NativeColors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

namespace {

// Rounds a measurement up to a whole unit, so 12.1 becomes 13 and -3.5 becomes -3. The clamp comes
// before the cast because converting an out-of-range double to int is undefined in C++.
int Ceil(double v)
{
    // This test has to come first: a NaN would pass through the clamp unchanged and reach the
    // cast.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::ceil(v), -2147483648.0, 2147483647.0));
}

Native::Color ToNative(CColor c)
{
    return RGBColorToNSColor(c.GetOSColor());
}

bool Underlined(const CFont& font)
{
    return font.GetStyle().IsSet(4);
}

// The first flag set wins: disabled, the brush's colour (applied first), the
// pen's (applied first); else the font's own.
Native::Color TextColor(CSystemPort& port, const CFont& font, CFlags<unsigned int> flags)
{
    if (flags.IsSet(kTextDisabled))
        return ToNative(CDrawTools::Get(true)->Color_3DTextDisabled());
    if (flags.IsSet(kTextBrushColor)) {
        // A copy is taken before the brush goes back to the port, so the colour read below does
        // not depend on what SetBrush does to the port's own brush.
        const CBrush brush = port.GetBrush();
        port.SetBrush(brush, true);
        return ToNative(brush.GetForeground());
    }
    if (flags.IsSet(kTextPenColor)) {
        const CPen pen = port.GetPen();
        port.SetPen(pen, true, 1.0f);
        return ToNative(pen.GetForeground());
    }
    return RGBColorToNSColor(font.Data().cachedForeground);
}

} // namespace

void CSystemPort::FontMetrics(const CFont& font, CFontMetrics& m)
{
    const NativeFont& f = font.GetNativeFont();
    if (!f) {
        // Without a native font the fields are reset, so the caller does not go on with values
        // from an earlier font.
        m = CFontMetrics();
        return;
    }
    m.ascent = Ceil(f->Ascender());
    // The sign is turned before rounding, which keeps the rounding outward: a descender of -3.2
    // gives 4, where rounding first would give 3.
    m.descent = Ceil(-f->Descender());
    m.leading = Ceil(f->Leading());
    m.widMax = Ceil(f->MaxAdvance());
}

int CSystemPort::StringWidth(const CString& s, const CFont& font, CFlags<unsigned int>)
{
    const NativeFont& f = font.GetNativeFont();
    if (!f || s.IsEmpty())
        return 0;
    return Ceil(Native::GraphicsContext::TextSize(s.GetUTF8String(), *f).width);
}

// Answers the width in h and the height in v, or zeros for an empty string or a missing native
// font. The width argument matters just when kTextWrap is set.
CPointL CSystemPort::TextDimensions(const CString& s, const CFont& font, int width, CFlags<unsigned int> flags)
{
    CPointL result(0, 0);
    const NativeFont& f = font.GetNativeFont();
    if (!f || s.IsEmpty())
        return result;
    const std::string text = s.GetUTF8String();
    if (!flags.IsSet(kTextWrap)) {
        const Native::Size size = Native::GraphicsContext::TextSize(text, *f);
        return CPointL(Ceil(size.width), Ceil(size.height));
    }
    const Native::Size bound = Native::GraphicsContext::TextBoundingSize(text, *f, width);
    // The wrapped width is capped by the one-line width: a bound of 200 for text that measures
    // 83.4 answers 84.
    result.h = std::min(Ceil(bound.width), StringWidth(s, font, flags));
    result.v = Ceil(bound.height);
    return result;
}

// Finds by binary search how many units of the string can stay beside the ellipsis. The search
// relies on the measured width growing with the number kept.
void CSystemPort::TrimStringToFit(CString& s, const CFont& font, int width, ETextTrim trim, CFlags<unsigned int> flags)
{
    if (trim == kTrim_None)
        return;
    // Two units are held back from the width, so 100 allows 98. Widths below 3, negative ones
    // included, allow 1.
    const int limit = width < 3 ? 1 : width - 2;
    if (StringWidth(s, font, flags) <= limit)
        return;
    CString ellipsis("$$$/Kalvex/Ellipsis=...");
    ellipsis.ConvertTokstring();
    const unsigned int n = s.Count();
    // The smallest power of two, from 2 up, that is not below n. For n = 10 it is 16, and the
    // steps run 8, 4, 2, 1; if 6 units fit at most, 8 fails, 4 and 6 fit, and 7 fails.
    unsigned int power = 2;
    while (power < n)
        power *= 2;
    auto candidate = [&](unsigned int k) {
        if (trim == kTrim_End)
            return CString(CString(s, 0, k), ellipsis);
        if (trim == kTrim_Start)
            return CString(ellipsis, CString(s, n - k, k));
        // An odd count gives the extra unit to the head: k = 5 keeps three in front and two
        // behind.
        const unsigned int head = (k + 1) / 2, tail = k / 2;
        return CString(CString(CString(s, 0, head), ellipsis), CString(s, n - tail, tail));
    };
    CString best;
    unsigned int kept = 0;
    for (unsigned int step = power / 2; step >= 1; step /= 2) {
        const unsigned int k = kept + step;
        // The full length is left out, since the untrimmed string was already found too wide.
        if (k < n) {
            CString c = candidate(k);
            if (StringWidth(c, font, flags) <= limit) {
                best = c;
                kept = k;
            }
        }
    }
    // When no candidate fitted, s becomes the default-constructed best, without even the ellipsis.
    s = best;
}

void CSystemPort::DrawString(const CString& s, const CPointL& p, const CFont& font, ETextAlign align, ETextPos pos,
                             CFlags<unsigned int> flags)
{
    if (s.IsEmpty())
        return;
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    SetFont(font, true, 1.0f);
    const NativeFont& f = font.GetNativeFont();
    if (!c || !f)
        return;
    Native::GraphicsContext::TextStyle style;
    style.font = f;
    style.underline = Underlined(font);
    style.color = TextColor(*this, font, flags);
    const std::string text = s.GetUTF8String();
    const Native::Size size = Native::GraphicsContext::TextSize(text, *f);
    const double w = size.width, h = size.height;
    double x = p.h;
    // With p.h at 100 and a width of 40, centring starts at 80 and right alignment at 60; other
    // alignments start at p.h itself.
    if (align == kAlign_Center)
        x -= 0.5 * w;
    if (align == kAlign_Right)
        x -= w;
    double y = p.v;
    // Each case turns the meaning of p.v into the y of the rectangle handed to DrawText. In case
    // 3, p.v = 50 with an ascender of 12 gives 38.
    switch (pos) {
    case 0:
        y = p.v + f->Leading();
        break;
    case 1:
        y = p.v;
        break;
    case 2:
        y = p.v - h / 2;
        break;
    case 3:
        y = p.v - f->Ascender();
        break;
    case 4:
        y = p.v - (f->Ascender() + f->Descender());
        break;
    case 5:
        y = p.v - h;
        break;
    default:
        y = p.v;
        break;
    }
    // The test stands after the font and colour have been applied, so those changes to the port
    // happen even when no text is drawn.
    if (!GetOSPort())
        return;
    c->DrawText(text, style, {{x, y}, {w, h}});
}

// Reduces the rectangle to an anchor point and leaves the offset by the text's size to the point
// overload. The rectangle is not passed on, so it neither trims nor clips the text.
void CSystemPort::DrawString(const CString& s, const CRectL& r, const CFont& font, ETextAlign h, ETextAlign v,
                             CFlags<unsigned int> flags)
{
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    CPointL p;
    p.h = h == kAlign_Right ? r.right : h == kAlign_Center ? (r.left + r.right) / 2 : r.left;
    ETextPos pos = 0;
    // The anchor and pos must change together: pos 5 subtracts the full text height from the
    // bottom edge, pos 2 half of it from the middle.
    if (v == kAlign_Bottom) {
        p.v = r.bottom;
        pos = 5;
    } else if (v == kAlign_Center) {
        p.v = (r.top + r.bottom) / 2;
        pos = 2;
    } else {
        p.v = r.top;
    }
    DrawString(s, p, font, h, pos, flags);
}

void CSystemPort::DrawTextBox(const CString& s, const CRectL& r, const CFont& font, const CBrush& eraser,
                              ETextAlign align, CFlags<unsigned int> flags)
{
    // State, eraser and font are set before the empty test, so an empty string still leaves them
    // on the port.
    DefaultDrawState();
    SetEraser(eraser, true);
    SetFont(font, true, 1.0f);
    if (s.IsEmpty())
        return;
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    SetFont(font, true, 1.0f);
    const NativeFont& f = font.GetNativeFont();
    if (!c || !f)
        return;
    Native::GraphicsContext::TextStyle style;
    style.font = f;
    style.underline = Underlined(font);
    style.color = TextColor(*this, font, flags);
    int alignment = Native::GraphicsContext::kTextAlignNatural;
    switch (align) {
    case 1:
        alignment = Native::GraphicsContext::kTextAlignLeft;
        break;
    case 2:
        alignment = Native::GraphicsContext::kTextAlignCenter;
        break;
    case 3:
        alignment = Native::GraphicsContext::kTextAlignRight;
        break;
    case 4:
        alignment = Native::GraphicsContext::kTextAlignJustified;
        break;
    default:
        break;
    }
    // The edges go through float, which is exact up to 16777216; 16777217 becomes 16777216. The
    // size is taken from the same rounded edges, so origin plus size still meets the rounded right
    // and bottom.
    const double x = double(float(r.left)), y = double(float(r.top));
    c->DrawTextBox(s.GetUTF8String(), style, alignment,
                   {{x, y}, {double(float(r.right)) - x, double(float(r.bottom)) - y}});
}

} // namespace Kalvex

/*
 * Draws the core's lines, shapes, text and images on a framework port, converting points,
 * rectangles and colours on the way. The setters change the drawer's own pen and brush and hand
 * them to the port, and later strokes and fills use what was set last, so colour, width and dashes
 * must be set before drawing. Images take another path: CopyImageToPort clips the source, splits
 * its pixels into colour planes in a temporary pixmap and has that displayed. The theme colours at
 * the end are a separate service that shares no state with the drawer.
 */
#include "plugin/adapters/PlatformDrawerImp.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/CTexture.h"
#include "framework/foundation/CString.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/adapters/KalvexConverters.h"

namespace Tavolin {

namespace {

const Kalvex::CFont& MicroFont()
{
    return Kalvex::CDrawTools::Get()->Font_UIMicro();
}

Kalvex::CString ToFramework(const std::wstring& text)
{
    return Kalvex::CString(text);
}

// One row of blue, green, red, alpha pixels into three planes of red, green and blue.
void SplitRowScalar(const unsigned char* in, unsigned char* r, unsigned char* g, unsigned char* b, int from, int to)
{
    for (int x = from; x < to; ++x) {
        const unsigned char* p = in + 4 * std::ptrdiff_t(x);
        b[x] = p[0];
        g[x] = p[1];
        r[x] = p[2];
    }
}

// Handles eight pixels a turn and leaves the rest of the row to the scalar version. The target
// attribute lets this one function use AVX2 whatever the build flags, so it may be called only
// after HasAVX2 has returned true.
__attribute__((target("avx2"))) void SplitRowAVX2(const unsigned char* in, unsigned char* r, unsigned char* g,
                                                  unsigned char* b, int width)
{
    // Within each half: the four blues, greens, reds and alphas; then the halves'
    // groups side by side, so eight of each channel lie in one 64-bit quarter.
    const __m256i gather = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                                            13, 2, 6, 10, 14, 3, 7, 11, 15);
    // After the shuffle the 32-bit groups are B0-3, G0-3, R0-3, A0-3, then the same for pixels
    // 4-7. Taking groups 0 and 4 first joins B0-7, then 1 and 5 join G0-7, so blue and green fill
    // the low half, red and alpha the high one.
    const __m256i pair = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    // The test keeps each 32-byte load inside the row. With a width of 19 the turns start at 0 and
    // 8, and pixels 16 to 18 go to the scalar loop.
    for (; x + 8 <= width; x += 8) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * std::ptrdiff_t(x)));
        v = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, gather), pair);
        const __m128i bg = _mm256_castsi256_si128(v);
        const __m128i ra = _mm256_extracti128_si256(v, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(b + x), bg);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(g + x), _mm_unpackhi_epi64(bg, bg));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(r + x), ra);
    }
    SplitRowScalar(in, r, g, b, x, width);
}

bool HasAVX2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace

Kalvex::CColor FrameworkColor(const RGBColor& c)
{
    // Each byte is widened to unsigned before its shift, so a flag of 255 does not run into the
    // sign bit of an int. Flag 255 with red 16, green 32, blue 48 gives 0xFF102030.
    return Kalvex::CColor(std::uint32_t(c.flag) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8
                          | std::uint32_t(c.b));
}

// The port is not touched here: until a setter runs, lines are drawn with whatever pen the port
// already has.
PlatformDrawerImp::PlatformDrawerImp(Kalvex::CSystemPort* port)
    : port_(port), pen_(1, 1, Kalvex::kDrawCopy), brush_(Kalvex::kDrawCopy)
{}

PlatformDrawerImp::~PlatformDrawerImp() = default;

void PlatformDrawerImp::StrokeLine(const Point<int>& from, const Point<int>& to)
{
    port_->DrawLine(CoreToFrameworkPoint(from), CoreToFrameworkPoint(to));
}

void PlatformDrawerImp::StrokeRect(const Rect<int>& rect)
{
    // The frame is one unit thick on each side and is given brush_, not pen_, so the pen's width
    // and dashes are not passed to it.
    port_->Frame(CoreToFrameworkRect(rect), Kalvex::CRectL(1, 1, 1, 1), brush_, false);
}

void PlatformDrawerImp::FillRect(const Rect<int>& rect)
{
    port_->FillRect(CoreToFrameworkRect(rect));
}

void PlatformDrawerImp::FillStrokeRect(const Rect<int>& rect, const RGBColor& stroke, const RGBColor& fill)
{
    SetPenColor(fill);
    // The fill stays one unit inside the frame on each side: a 10 by 10 rectangle at 0, 0 is
    // filled from 1, 1 with size 8 by 8.
    FillRect(Rect<int>(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2));
    SetPenColor(stroke);
    StrokeRect(rect);
}

void PlatformDrawerImp::StrokeOval(const Rect<int>& rect)
{
    port_->StrokeOval(CoreToFrameworkRect(rect));
}

void PlatformDrawerImp::FillOval(const Rect<int>& rect)
{
    port_->FillOval(CoreToFrameworkRect(rect));
}

void PlatformDrawerImp::FillStrokeOval(const Rect<int>& rect, const RGBColor& stroke, const RGBColor& fill)
{
    SetPenColor(fill);
    FillOval(rect);
    // The fill covers the whole oval, so the outline has to come second. The stroke colour stays
    // set afterwards, for later text too.
    SetPenColor(stroke);
    StrokeOval(rect);
}

void PlatformDrawerImp::StrokeBox(const Box<int>& box)
{
    ImageBox(box, false);
}

void PlatformDrawerImp::FillBox(const Box<int>& box)
{
    ImageBox(box, true);
}

void PlatformDrawerImp::StrokePolygon(const std::list<Point<int>>& points)
{
    ImagePolygon(points, false);
}

void PlatformDrawerImp::FillPolygon(const std::list<Point<int>>& points)
{
    ImagePolygon(points, true);
}

void PlatformDrawerImp::ImageBox(const Box<int>& box, bool)
{
    // Corner 3 is opposite corner 0, so the outline runs 0, 1, 3, 2.
    port_->MoveTo(CoreToFrameworkPoint(box.c0));
    port_->LineTo(CoreToFrameworkPoint(box.c1));
    port_->LineTo(CoreToFrameworkPoint(box.c3));
    port_->LineTo(CoreToFrameworkPoint(box.c2));
    port_->LineTo(CoreToFrameworkPoint(box.c0));
}

void PlatformDrawerImp::ImagePolygon(const std::list<Point<int>>& points, bool)
{
    if (points.empty())
        return;
    auto p = points.begin();
    port_->MoveTo(CoreToFrameworkPoint(*p));
    // Only neighbouring points are joined: A, B, C gives the lines AB and BC, and a closed outline
    // needs A again at the end. A single point draws no line.
    for (++p; p != points.end(); ++p)
        port_->LineTo(CoreToFrameworkPoint(*p));
}

void PlatformDrawerImp::CopyImage(const Image<ImagePixel>& image, const Rect<int>& source, const Rect<int>& destination)
{
    CopyImage(image, source, Rect<double>(destination));
}

void PlatformDrawerImp::CopyImage(const Image<ImagePixel>& image, const Rect<int>& source,
                                  const Rect<double>& destination)
{
    CopyImageToPort(image, source, *port_, destination);
}

void PlatformDrawerImp::BlendImage(const Image<ImagePixel>& image, const Rect<int>& source,
                                   const Rect<int>& destination)
{
    CopyImage(image, source, destination);
}

void PlatformDrawerImp::SetPenColor(const RGBColor& color)
{
    // Kept because DrawString colours its font from it; lines and fills get the colour through the
    // pen and brush below.
    color_ = color;
    const Kalvex::CColor c = FrameworkColor(color);
    brush_.SetForeground(c);
    pen_.SetForeground(c);
    port_->SetPen(pen_, false, 1.0f);
    port_->SetBrush(brush_, false);
}

void PlatformDrawerImp::SetPenWidth(unsigned int width)
{
    penWidth_ = width;
    pen_.SetSize(int(width), int(width));
    port_->SetPen(pen_, false, 1.0f);
}

void PlatformDrawerImp::SetPenDashed(bool dashed)
{
    dashed_ = dashed;
    if (dashed)
        pen_.SetTexture(Kalvex::CTexture(0, 0, 7.0, {4.0, 4.0, 4.0}));
    else
        pen_.SetTexture(Kalvex::CTexture(0xFFFFFFFFu, 0xFFFFFFFFu));
    port_->SetPen(pen_, false, 1.0f);
}

Point<int> PlatformDrawerImp::MeasureString(const std::wstring& text) const
{
    // The same font that DrawString uses, so the measured size fits the drawn label.
    const Kalvex::CFont& font = MicroFont();
    Kalvex::CFontMetrics metrics;
    port_->FontMetrics(font, metrics);
    const int width = port_->StringWidth(ToFramework(text), font, Kalvex::CFlags<unsigned int>(0));
    return Point<int>(width, metrics.ascent + metrics.descent + metrics.leading);
}

void PlatformDrawerImp::DrawString(const Point<int>& centre, const std::wstring& text)
{
    // The label takes the pen colour through its font, so no colour flag is needed.
    Kalvex::CFont font(MicroFont());
    // The colour goes on a local copy, since MicroFont returns a reference to the font held by the
    // draw tools.
    font.SetForeground(FrameworkColor(color_));
    port_->DrawString(ToFramework(text), CoreToFrameworkPoint(centre), font, Kalvex::kAlign_Center, 2,
                      Kalvex::CFlags<unsigned int>(0));
}

void PlatformDrawerImp::SetOrigin(const Point<int>& origin)
{
    port_->SetOrigin(CoreToFrameworkPoint(origin));
}

void PlatformDrawerImp::GetOrigin(Point<int>& origin) const
{
    origin = FrameworkToCorePoint(port_->GetOrigin());
}

void PlatformDrawerImp::SetClipBounds(const Rect<int>& clip)
{
    port_->SetClipRegion(Kalvex::CRegion(CoreToFrameworkRect(clip)));
}

void PlatformDrawerImp::GetClipBounds(Rect<int>& clip) const
{
    // Only the bounding box comes back. Passing it to SetClipBounds later restores a rectangular
    // clip exactly, but widens one of any other shape.
    Kalvex::CRegion region;
    port_->GetClipRegion(region);
    Kalvex::CRectL bounds;
    region.GetBounds(bounds);
    clip = FrameworkToCoreRect(bounds);
}

float PlatformDrawerImp::GetBackingScaleFactor() const
{
    return port_->GetBackingScaleFactor();
}

void CopyImageToPort(const Image<ImagePixel>& image, const Rect<int>& source, Kalvex::CSystemPort& port,
                     const Rect<double>& destination)
{
    // Written as negated comparisons so that a NaN size also returns here.
    if (source.width < 1 || source.height < 1 || !(destination.width > 0) || !(destination.height > 0))
        return;
    const double h = std::trunc(destination.x), v = std::trunc(destination.y);
    // Rejects NaN, infinite and huge positions, for which the conversions to int below would be
    // undefined.
    if (!(std::fabs(h) < 1e9 && std::fabs(v) < 1e9))
        return;
    // The source is in the port's units; on a dense screen the image holds that many
    // pixels per unit, as the display reads it.
    const double s = std::max(1.0, double(port.GetBackingScaleFactor()));
    const Point<int> size = image.Size();
    // Rounds down to whole units: 201 pixels at scale 2 count as 100 units.
    const int unitsWide = int(size.x / s), unitsHigh = int(size.y / s);
    const int left = std::max(source.x, 0), top = std::max(source.y, 0);
    // The sum is formed in 64 bits, as x plus width may exceed an int before the image's edge cuts
    // it down.
    const int right = int(std::min<long long>(static_cast<long long>(source.x) + source.width, unitsWide));
    const int bottom = int(std::min<long long>(static_cast<long long>(source.y) + source.height, unitsHigh));
    if (left >= right || top >= bottom)
        return;

    // Only the part shown is converted: the pixmap covers exactly its pixels.
    const Kalvex::CRectL pixels(int(left * s), int(top * s), std::min(size.x, int(right * s)),
                                std::min(size.y, int(bottom * s)));
    if (pixels.left >= pixels.right || pixels.top >= pixels.bottom)
        return;
    Kalvex::CMemoryPixmap pixmap(pixels, 8, 3, 4, 0);
    unsigned char* const red = pixmap.Base();
    if (red == nullptr)
        return;
    // Both strides come from the pixmap instead of being taken as equal to the width. The planes
    // follow one another: red, green, blue.
    const std::ptrdiff_t planeBytes = pixmap.GetPlaneBytes(), rowBytes = pixmap.GetRowBytes();
    unsigned char* const green = red + planeBytes;
    unsigned char* const blue = green + planeBytes;
    const int width = pixels.right - pixels.left;
    const bool wide = HasAVX2();
    for (int y = pixels.top; y < pixels.bottom; ++y) {
        const auto* in = reinterpret_cast<const unsigned char*>(image.At(pixels.left, y));
        // The pixmap's bounds keep the image's coordinates, so its first row belongs to
        // pixels.top, not to row 0.
        const std::ptrdiff_t row = (y - pixels.top) * rowBytes;
        if (wide)
            SplitRowAVX2(in, red + row, green + row, blue + row, width);
        else
            SplitRowScalar(in, red + row, green + row, blue + row, 0, width);
    }
    // The rectangle is in port units, while the pixmap is in pixels. What was clipped off the left
    // or top moves the place by as much: with source.x -10, left is 0, and a destination x of 5
    // becomes 15.
    DisplayCanvasPixmap(pixmap, Kalvex::CRectL(left, top, right, bottom), port, int(h) + (left - source.x),
                        int(v) + (top - source.y));
}

RGBColor KalvexInterfaceColors::DoGetInterfaceColor(InterfaceColor color) const
{
    // Any colour other than the two tested leaves the value 0 and so comes out as black. The top
    // byte of the theme's value is dropped, as the flag is always 255.
    Kalvex::CDrawTools* tools = Kalvex::CDrawTools::Get();
    std::uint32_t value = 0;
    if (color == kActiveBorderColor)
        value = tools->Color_ActiveBorder();
    else if (color == kContentColor)
        value = tools->Color_3DContent();
    RGBColor out;
    out.flag = 255;
    out.r = std::uint8_t(value >> 16);
    out.g = std::uint8_t(value >> 8);
    out.b = std::uint8_t(value);
    return out;
}

} // namespace Tavolin

/*
 * Checks how ports measure, trim, place, colour and wrap text. Measuring tests compare the port's
 * whole-number results with the fractional values of the native font. Drawing tests paint on a
 * white Canvas and then look at which pixels changed, so they depend on limits and tolerances
 * rather than on exact glyph shapes. AnchorPort paints nothing and only records how the rectangle
 * form of DrawString passes its work on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/drawing/CDrawTools.h"
#include "framework/pixels/CImagePort.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

CFont Mono(int size = 12, unsigned int style = 0)
{
    return CFont(CString("DejaVu Sans Mono"), size, CFlags<unsigned int>(style), kTextTransparent);
}

struct Canvas {
    // Painting goes through the clip, so ClipAll has to come before the erase. The white ground
    // matters to the helpers below, which treat each pixel that differs from white as ink.
    explicit Canvas(int w = 200, int h = 80) : image(kImageFormatRGB, 32, w, h)
    {
        image.ClipAll();
        image.EraseRect(CRectL(0, 0, w, h), CBrush(CColor(0xFFFFFF), kDrawCopy));
    }
    // The painted rows and columns, as a rectangle; empty when nothing is painted.
    CRectL InkBounds() const
    {
        const auto* c = image.GetOSPort();
        // r stays at -1 when no pixel is painted, which is how the return tells an empty image.
        // Right and bottom lie one past the last painted pixel: a single pixel at (3, 4) gives (3,
        // 4, 4, 5).
        int l = 1 << 20, t = 1 << 20, r = -1, b = -1;
        for (int y = 0; y < c->PixelHeight(); ++y)
            for (int x = 0; x < c->PixelWidth(); ++x)
                if (c->PixelAt(x, y) != kWhite)
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
        return r < 0 ? CRectL() : CRectL(l, t, r, b);
    }
    // Darkness summed over the pixels.
    long Ink() const
    {
        // Only the lowest colour channel is read, which is enough for dark text on white: a black
        // pixel adds 255 and a white one adds 0.
        long sum = 0;
        const auto* c = image.GetOSPort();
        for (int y = 0; y < c->PixelHeight(); ++y)
            for (int x = 0; x < c->PixelWidth(); ++x)
                sum += 255 - (c->PixelAt(x, y) & 0xFF);
        return sum;
    }
    bool Has(std::uint32_t pixel) const
    {
        const auto* c = image.GetOSPort();
        for (int y = 0; y < c->PixelHeight(); ++y)
            for (int x = 0; x < c->PixelWidth(); ++x)
                if (c->PixelAt(x, y) == pixel)
                    return true;
        return false;
    }
    CImage image;
};

TEST(PortText, MetricsRoundUpTheNativeFonts)
{
    Canvas canvas;
    const CFont font = Mono(13);
    ASSERT_TRUE(font.GetNativeFont());
    const auto& f = *font.GetNativeFont();
    CFontMetrics m;
    canvas.image.FontMetrics(font, m);
    EXPECT_EQ(m.ascent, int(std::ceil(f.Ascender())));
    // The native descender is negative below the baseline, so it is negated before rounding up:
    // -2.3 becomes a descent of 3.
    EXPECT_EQ(m.descent, int(std::ceil(-f.Descender())));
    EXPECT_EQ(m.leading, int(std::ceil(f.Leading())));
    EXPECT_EQ(m.widMax, int(std::ceil(f.MaxAdvance())));
    // Guards against a font whose native values are all zero, for which the comparisons above
    // would hold without proving anything.
    EXPECT_GT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
}

// The port's constructors measure its current font, or the given one, as its
// FontMetrics does; a port without a native font gives all zero.
TEST(PortText, MetricsMadeFromAPortMeasureItsFontOrTheOneGiven)
{
    Canvas canvas;
    const CFont small = Mono(10), large = Mono(20);
    // The port holds the large font while fromFont is given the small one, so a constructor that
    // ignored its font argument would return the wrong ascent.
    canvas.image.SetFont(large);
    CFontMetrics fromPort(canvas.image), fromFont(small, canvas.image), expected;
    canvas.image.FontMetrics(expected);
    EXPECT_TRUE(fromPort.Equals(expected));
    EXPECT_EQ(fromPort.ascent, int(std::ceil(large.GetNativeFont()->Ascender())));
    EXPECT_EQ(fromFont.ascent, int(std::ceil(small.GetNativeFont()->Ascender())));
    EXPECT_GT(fromPort.ascent, fromFont.ascent) << "the port's font is the larger";
    CFont none;
    none.SetName(CString("No Such Family At All"));
    // Stops the test if the system does supply a font for this name, since the all-zero result is
    // only expected without one.
    ASSERT_FALSE(none.GetNativeFont());
    EXPECT_TRUE(CFontMetrics(none, canvas.image).Equals(CFontMetrics()));
}

TEST(PortText, WidthsAreRoundedUpAndEmptyStringsMeasureNothing)
{
    Canvas canvas;
    const CFont font = Mono(12);
    const double one = Native::GraphicsContext::TextSize("m", *font.GetNativeFont()).width;
    // The sum is rounded once, not letter by letter: with an advance of 7.2, five letters make 36,
    // while rounding each first would make 40. The 1e-6 keeps a floating-point error just above a
    // whole number from raising the expected width by one.
    EXPECT_EQ(canvas.image.StringWidth(CString("mmmmm"), font, 0), int(std::ceil(5 * one - 1e-6)));
    EXPECT_EQ(canvas.image.StringWidth(CString(""), font, 0), 0);
    EXPECT_EQ(canvas.image.TextDimensions(CString(""), font, 100, 0), CPointL(0, 0));
}

TEST(PortText, WrappedDimensionsNeverExceedTheSingleLine)
{
    Canvas canvas;
    const CFont font = Mono(12);
    const CString text("one two three four five six");
    const CPointL line = canvas.image.TextDimensions(text, font, 0, 0);
    // At 1000 the whole text fits on one line, so equality must be allowed; the narrow widths are
    // the ones that force breaks.
    for (int width : {40, 80, 1000}) {
        const CPointL wrapped = canvas.image.TextDimensions(text, font, width, kTextWrap);
        EXPECT_LE(wrapped.h, line.h) << width;
        EXPECT_GE(wrapped.v, line.v) << width;
    }
    EXPECT_GT(canvas.image.TextDimensions(text, font, 40, kTextWrap).v, 2 * line.v);
}

TEST(PortText, TrimmingKeepsWhatFitsByTheEllipsisPlace)
{
    Canvas canvas;
    const CFont font = Mono(12);
    // Room for four letters and the ellipsis, with the two units the limit leaves.
    const int width = canvas.image.StringWidth(CString("abcd..."), font, 0) + 2;
    // Each expected string keeps four of the ten letters plus three dots, and in a monospaced font
    // these are equally wide, so one limit serves all the cases. The value 9 is expected to trim
    // like kTrim_Middle.
    struct Case {
        ETextTrim trim;
        const char* expect;
    } cases[] = {{kTrim_End, "abcd..."}, {kTrim_Start, "...ghij"}, {kTrim_Middle, "ab...ij"}, {9, "ab...ij"}};
    for (const Case& c : cases) {
        CString s("abcdefghij");
        canvas.image.TrimStringToFit(s, font, width, c.trim, 0);
        EXPECT_EQ(s.GetUTF8String(), c.expect) << c.trim;
    }
}

TEST(PortText, TrimmingLeavesFittingTextAndEmptiesHopelessText)
{
    Canvas canvas;
    const CFont font = Mono(12);
    CString s("abcdefghij");
    // Five units are far too few for ten letters, yet kTrim_None leaves the text whole.
    canvas.image.TrimStringToFit(s, font, 5, kTrim_None, 0);
    EXPECT_EQ(s.GetUTF8String(), "abcdefghij");
    const int fits = canvas.image.StringWidth(s, font, 0) + 2;
    canvas.image.TrimStringToFit(s, font, fits, kTrim_End, 0);
    EXPECT_EQ(s.GetUTF8String(), "abcdefghij");
    // Not even the ellipsis fits into two units, so the string is emptied rather than left too
    // wide.
    canvas.image.TrimStringToFit(s, font, 2, kTrim_End, 0);
    EXPECT_EQ(s.GetUTF8String(), "");
}

// Records the point form that the rectangle form calls.
class AnchorPort : public CImage {
public:
    AnchorPort() : CImage(kImageFormatRGB, 32, 10, 10) {}
    using CImage::DrawString;
    // The rectangle form reaches this override by virtual dispatch. Declaring it would hide the
    // other DrawString overloads of CImage, so the using-declaration above is needed for the tests
    // to call the rectangle form on an AnchorPort.
    void DrawString(const CString&, const CPointL& p, const CFont&, ETextAlign align, ETextPos pos,
                    CFlags<unsigned int>) override
    {
        point = p;
        this->align = align;
        this->pos = pos;
        ++calls;
    }
    CPointL point;
    // No case expects -1 for the alignment or the position, so a call that never arrives fails the
    // comparison.
    ETextAlign align = -1;
    ETextPos pos = -1;
    int calls = 0;
};

TEST(PortText, RectangleFormAnchorsByAlignment)
{
    // The rectangle (-5, 10, 0, 21) has odd sums, which shows how the centre is rounded: (-5 + 0)
    // / 2 is -2 and (10 + 21) / 2 is 15 in integer division, whereas -5 + 5 / 2 would give -3.
    // Alignments 1 and 4 anchor at the top left just as 0 does.
    struct Case {
        ETextAlign h, v;
        CPointL point;
        ETextPos pos;
    } cases[] = {
        {0, 0, {-5, 10}, 0}, {1, 1, {-5, 10}, 0}, {2, 2, {-2, 15}, 2}, {3, 3, {0, 21}, 5}, {4, 4, {-5, 10}, 0},
    };
    for (const Case& c : cases) {
        AnchorPort port;
        port.DrawString(CString("x"), CRectL(-5, 10, 0, 21), Mono(), c.h, c.v, 0);
        EXPECT_EQ(port.point, c.point) << c.h << "," << c.v;
        EXPECT_EQ(port.pos, c.pos);
        EXPECT_EQ(port.align, c.h);
    }
    AnchorPort port;
    // A rectangle without width, and then one without height, must return before the point form is
    // called.
    port.DrawString(CString("x"), CRectL(0, 0, 0, 10), Mono(), 0, 0, 0);
    port.DrawString(CString("x"), CRectL(0, 5, 10, 5), Mono(), 0, 0, 0);
    EXPECT_EQ(port.calls, 0);
}

TEST(PortText, PositionsPlaceTheLineAboutThePoint)
{
    const CFont font = Mono(20);
    Canvas top, bottom, baseline;
    top.image.DrawString(CString("Hg"), CPointL(10, 40), font, kAlign_Left, 1, 0);
    bottom.image.DrawString(CString("Hg"), CPointL(10, 40), font, kAlign_Left, 5, 0);
    // Only a capital is drawn here, because the tail of a "g" reaches below the baseline and would
    // move the lower edge of the ink.
    baseline.image.DrawString(CString("H"), CPointL(10, 40), font, kAlign_Left, 3, 0);
    EXPECT_GE(top.InkBounds().top, 40);
    EXPECT_LE(bottom.InkBounds().bottom, 40);
    EXPECT_NEAR(baseline.InkBounds().bottom, 40, 1); // a capital sits on the baseline
    Canvas right;
    right.image.DrawString(CString("Hg"), CPointL(100, 40), font, kAlign_Right, 1, 0);
    EXPECT_LE(right.InkBounds().right, 100);
    // The lower limit shows that the text really ends near x = 100; the gap allows for the space a
    // glyph leaves at its side.
    EXPECT_GT(right.InkBounds().right, 90);
    Canvas centre;
    centre.image.DrawString(CString("HH"), CPointL(100, 40), font, kAlign_Center, 1, 0);
    EXPECT_NEAR((centre.InkBounds().left + centre.InkBounds().right) / 2.0, 100, 2);
}

TEST(PortText, ColourComesFromTheFirstFlagSet)
{
    // Has looks for an exact pixel value, so the glyph must be large enough to have fully covered
    // pixels; the blended edge pixels would not match.
    const CFont font = Mono(40);
    Canvas disabled;
    disabled.image.SetBrush(CBrush(CColor(0xFF0000), kDrawCopy), false);
    // Two flags are set at once to show their order: disabled wins over brush here, and brush wins
    // over pen below.
    disabled.image.DrawString(CString("M"), CPointL(10, 10), font, kAlign_Left, 1, kTextDisabled | kTextBrushColor);
    // The colour value carries no alpha, so opaque alpha is added to match the form PixelAt
    // returns.
    const std::uint32_t grey = 0xFF000000u | CDrawTools::Get(true)->Color_3DTextDisabled().Value();
    EXPECT_TRUE(disabled.Has(grey));
    Canvas brush;
    brush.image.SetBrush(CBrush(CColor(0xFF0000), kDrawCopy), false);
    brush.image.DrawString(CString("M"), CPointL(10, 10), font, kAlign_Left, 1, kTextBrushColor | kTextPenColor);
    EXPECT_TRUE(brush.Has(0xFFFF0000u));
    Canvas pen;
    pen.image.SetPen(CPen(CColor(0x0000FF), 1, -1, kDrawCopy), false);
    pen.image.DrawString(CString("M"), CPointL(10, 10), font, kAlign_Left, 1, kTextPenColor);
    EXPECT_TRUE(pen.Has(0xFF0000FFu));
    Canvas own;
    // Without a colour flag the font's own foreground is used. It is set on a copy, so the shared
    // font stays as it was.
    CFont green = font;
    green.SetForeground(CColor(0x00FF00));
    own.image.DrawString(CString("M"), CPointL(10, 10), green, kAlign_Left, 1, 0);
    EXPECT_TRUE(own.Has(0xFF00FF00u));
}

TEST(PortText, UnderlinedFontsDrawALineUnderEveryForm)
{
    const CFont plain = Mono(20), underlined = Mono(20, 4);
    Canvas a, b, c, d;
    a.image.DrawString(CString("o"), CPointL(10, 10), plain, kAlign_Left, 1, 0);
    b.image.DrawString(CString("o"), CPointL(10, 10), underlined, kAlign_Left, 1, 0);
    // The underline must add more darkness than eight black pixels hold, 255 * 8 = 2040, so small
    // differences in the glyph can't pass for a line.
    EXPECT_GT(b.Ink(), a.Ink() + 255 * 8);
    c.image.DrawTextBox(CString("o"), CRectL(10, 10, 100, 60), plain, CBrush(), kAlign_Left, 0);
    d.image.DrawTextBox(CString("o"), CRectL(10, 10, 100, 60), underlined, CBrush(), kAlign_Left, 0);
    EXPECT_GT(d.Ink(), c.Ink() + 255 * 8);
}

TEST(PortText, TextBoxesWrapAndAlignInsideTheirRectangle)
{
    const CFont font = Mono(12);
    const CString text("alpha beta gamma delta epsilon");
    Canvas left, right;
    left.image.DrawTextBox(text, CRectL(20, 10, 120, 70), font, CBrush(), kAlign_Left, 0);
    right.image.DrawTextBox(text, CRectL(20, 10, 120, 70), font, CBrush(), kAlign_Right, 0);
    const CRectL l = left.InkBounds(), r = right.InkBounds();
    // The box runs from x = 20 to x = 120. The outer limits show that the text stays inside, the
    // inner ones, 22 and 112, that it is pushed against the side asked for.
    EXPECT_GE(l.left, 20);
    EXPECT_LE(l.left, 22);
    EXPECT_LE(r.right, 120);
    EXPECT_GE(r.right, 112);
    EXPECT_GT(l.bottom - l.top, 2 * 12); // more than one line
    // The brush became the eraser even though nothing is painted with it.
    const CBrush eraser(CColor(0x123456), kDrawCopy);
    Canvas e;
    e.image.DrawTextBox(CString(""), CRectL(0, 0, 50, 50), font, eraser, kAlign_Left, 0);
    EXPECT_TRUE(e.image.GetEraser().Equals(eraser));
    // A fill with 0x123456 would count as ink, so empty bounds prove that the box wasn't painted.
    EXPECT_EQ(e.InkBounds(), CRectL());
}

} // namespace
} // namespace Kalvex

/*
 * Checks which pixels a port touches when it draws lines, rectangles, ovals, regions, frames and
 * themed controls, and the metrics behind the themed ones. Shapes with sharp edges are compared as
 * whole sets of pixels: the canvas collects everything that is no longer white, and small helpers
 * build the expected rows, columns and rings. Curved shapes and overlapping strips are probed at
 * chosen points instead. Ports without a drawing context show which state changes even when
 * nothing can be painted, and a counting subclass records device handling and the button calls
 * made by the themed code.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "PortTestSupport.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/pixels/CImagePort.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {
namespace {

using Pixels = std::set<std::pair<int, int>>;
using Kalvex::test::SurfacePort;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// A white 32-bit image port clipped to its bounds.
struct Canvas {
    explicit Canvas(int w = 40, int h = 40) : image(kImageFormatRGB, 32, w, h)
    {
        image.ClipAll();
        image.EraseRect(CRectL(0, 0, w, h), CBrush(CColor(0xFFFFFF), kDrawCopy));
    }
    std::uint32_t At(int x, int y) const { return image.GetOSPort()->PixelAt(x, y); }
    // Collects each pixel that is not exactly white, in port pixels. Painting in white leaves no
    // trace here, so the tests that rely on it use other colours.
    Pixels Changed() const
    {
        Pixels p;
        const auto* c = image.GetOSPort();
        for (int y = 0; y < c->PixelHeight(); ++y)
            for (int x = 0; x < c->PixelWidth(); ++x)
                if (c->PixelAt(x, y) != kWhite)
                    p.insert({x, y});
        return p;
    }
    CImage image;
};

// Both ends are included, unlike the rectangles, so Row(3, 0, 9) has ten pixels.
Pixels Row(int y, int x0, int x1)
{
    Pixels p;
    for (int x = x0; x <= x1; ++x)
        p.insert({x, y});
    return p;
}

Pixels Column(int x, int y0, int y1)
{
    Pixels p;
    for (int y = y0; y <= y1; ++y)
        p.insert({x, y});
    return p;
}

// A line includes both of its end points whichever way it is drawn, and a line from a point to
// itself lights that one pixel. The pen is left at the second point, even when that is the left or
// upper end.
TEST(PortLines, LightTheIntendedPixels)
{
    struct Case {
        int x1, y1, x2, y2;
        Pixels lit;
    } cases[] = {
        {5, 5, 5, 5, {{5, 5}}},        {0, 3, 9, 3, Row(3, 0, 9)},    {9, 3, 0, 3, Row(3, 0, 9)},
        {2, 0, 2, 9, Column(2, 0, 9)}, {2, 9, 2, 0, Column(2, 0, 9)},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.image.DrawLine(c.x1, c.y1, c.x2, c.y2, CPen(CColor(0), 1, -1, kDrawCopy));
        EXPECT_EQ(canvas.Changed(), c.lit) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(canvas.image.GetPenLocation(), CPointL(c.x2, c.y2));
    }
}

// 0x10004 keeps only its low 16 bits, which are 4.
TEST(PortLines, OnlyTheLow16BitsOfCoordinatesCount)
{
    Canvas canvas;
    canvas.image.DrawLine(0x10000 + 4, 2, 0x10000 + 4, 2);
    EXPECT_EQ(canvas.Changed(), (Pixels{{4, 2}}));
}

TEST(PortLines, AtDoubleDensityAThinStrokeCoversOneDevicePixel)
{
    // Twenty units at scale 2 give 40 x 40 device pixels. The line from y 0 to y 9 includes its
    // last unit, so it spans ten units, or device rows 0 to 19.
    SurfacePort port(20, 20, 2.0);
    port.ClipAll();
    port.DrawLine(2, 0, 2, 9);
    Pixels lit;
    const auto& s = port.Surface();
    for (int y = 0; y < s.PixelHeight(); ++y)
        for (int x = 0; x < s.PixelWidth(); ++x)
            if (s.PixelAt(x, y) != 0)
                lit.insert({x, y});
    // User x 2 is device 4; the half-unit pen is one device pixel wide.
    EXPECT_EQ(lit, Column(4, 0, 19));
}

TEST(PortLines, PenLocationMovesWithoutAContext)
{
    // The last argument leaves the port without a drawing context; the pen location is kept by the
    // port itself and must still follow the calls.
    SurfacePort port(10, 10, 1.0, false);
    port.MoveTo(3, 4);
    port.LineTo(7, 8);
    EXPECT_EQ(port.GetPenLocation(), CPointL(7, 8));
    // Line moves relative to the pen, LineTo to an absolute point: (7, 8) plus (-2, 1) is (5, 9).
    port.Line(-2, 1);
    EXPECT_EQ(port.GetPenLocation(), CPointL(5, 9));
    port.Line(CPointL(1, 1));
    EXPECT_EQ(port.GetPenLocation(), CPointL(6, 10));
}

// The one-pixel border of a rectangle whose right and bottom are exclusive: for 10 to 20 the last
// lit column and row are 19, which makes 36 pixels.
Pixels Ring(int l, int t, int r, int b)
{
    Pixels p;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            if (x == l || x == r - 1 || y == t || y == b - 1)
                p.insert({x, y});
    return p;
}

TEST(PortRects, StrokeLightsTheRingInsideTheRectangle)
{
    Canvas canvas;
    canvas.image.StrokeRect(CRectL(10, 10, 20, 20));
    EXPECT_EQ(canvas.Changed(), Ring(10, 10, 20, 20));
}

// The stroke comes after the fill and lies inside the same rectangle, so the edge pixels are red
// and only the inside stays green.
TEST(PortRects, DrawFillsThenStrokesTheSameOutline)
{
    Canvas canvas;
    canvas.image.DrawRect(CRectL(10, 10, 20, 20), CBrush(CColor(0x00FF00), kDrawCopy),
                          CPen(CColor(0xFF0000), 1, -1, kDrawCopy));
    EXPECT_EQ(canvas.At(10, 10), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(19, 19), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(15, 15), 0xFF00FF00u);
    EXPECT_EQ(canvas.At(20, 15), kWhite);
    EXPECT_EQ(canvas.At(9, 15), kWhite);
}

// Passing a brush to FillRect also makes it the port's current brush, so the later call without a
// brush paints blue. Code that needs its old brush afterwards has to set it again.
TEST(PortRects, PaintingToolBecomesThePortsTool)
{
    Canvas canvas;
    const CBrush blue(CColor(0x0000FF), kDrawCopy);
    canvas.image.FillRect(CRectL(0, 0, 2, 2), blue);
    EXPECT_TRUE(canvas.image.GetBrush().Equals(blue));
    canvas.image.FillRect(CRectL(5, 5, 6, 6));
    EXPECT_EQ(canvas.At(5, 5), 0xFF0000FFu);
}

TEST(PortRects, InvertUsesTheThemeInvertBrush)
{
    Canvas canvas;
    canvas.image.FillRect(CRectL(0, 0, 4, 4), CBrush(CColor(0x102030), kDrawCopy));
    canvas.image.InvertRect(CRectL(2, 2, 6, 6));
    // Each channel is subtracted from 0xFF: 0x10, 0x20, 0x30 become 0xEF, 0xDF, 0xCF. White at (5,
    // 5) turns black in the same way.
    EXPECT_EQ(canvas.At(3, 3), 0xFFEFDFCFu);
    EXPECT_EQ(canvas.At(5, 5), 0xFF000000u);
    EXPECT_EQ(canvas.At(1, 1), 0xFF102030u);
    EXPECT_EQ(canvas.At(6, 6), kWhite);
}

TEST(PortRects, EmptyClipDrawsNothing)
{
    Canvas canvas;
    // A default-constructed region is empty, and as a clip it lets nothing through, not
    // everything.
    canvas.image.SetClipRegion(CRegion());
    canvas.image.FillRect(CRectL(0, 0, 40, 40), CBrush(CColor(0), kDrawCopy));
    EXPECT_TRUE(canvas.Changed().empty());
}

// The canvas is blackened first because the erase is white. The corners of the bounding rectangle
// lie outside the ellipse and must stay black.
TEST(PortOvals, EraseTouchesTheEllipseOnly)
{
    Canvas canvas;
    canvas.image.FillRect(CRectL(0, 0, 40, 40), CBrush(CColor(0), kDrawCopy));
    canvas.image.EraseOval(CRectL(0, 0, 40, 40), CBrush(CColor(0xFFFFFF), kDrawCopy));
    EXPECT_EQ(canvas.At(20, 20), kWhite);
    EXPECT_EQ(canvas.At(0, 0), 0xFF000000u);
    EXPECT_EQ(canvas.At(39, 39), 0xFF000000u);
}

// Without a context, FillOval still stores its brush but FillRect does not, so red survives the
// second call. With a context, FillRect does store it, as the painting tool test shows.
TEST(PortOvals, ToolsAreStoredEvenWithoutAContext)
{
    SurfacePort port(10, 10, 1.0, false);
    const CBrush red(CColor(0xFF0000), kDrawCopy);
    port.FillOval(CRectL(0, 0, 5, 5), red);
    EXPECT_TRUE(port.GetBrush().Equals(red));
    const CBrush green(CColor(0x00FF00), kDrawCopy);
    port.FillRect(CRectL(0, 0, 5, 5), green);
    EXPECT_TRUE(port.GetBrush().Equals(red)); // rectangles leave the tools alone
}

// The corner radius is half the shorter side, 10 / 2 = 5, and the requested 4 and 4 have no
// effect. The full-black top edge therefore starts at x 5.
TEST(PortRoundRects, AreCapsulesWhateverTheOvalSizes)
{
    Canvas canvas(40, 10);
    canvas.image.FillRoundRect(CRectL(0, 0, 40, 10), 4, 4, CBrush(CColor(0), kDrawCopy));
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(39, 9), kWhite);
    // A corner radius of 4 would fill (1, 1); a radius of 5 leaves it out.
    EXPECT_NE(canvas.At(1, 1), 0xFF000000u);
    EXPECT_EQ(canvas.At(20, 5), 0xFF000000u);
    EXPECT_EQ(canvas.At(5, 0), 0xFF000000u);
}

TEST(PortRegions, StrokeShowsTheBorderBetweenBoxes)
{
    Canvas canvas;
    // An L: a wide box on top of a narrow one; each box is stroked on its own.
    CRegion l;
    CRegion::UnionF(CRegion(0, 0, 20, 10), CRegion(0, 10, 10, 20), l);
    canvas.image.StrokeRegion(l, CPen(CColor(0), 1, -1, kDrawCopy));
    // Row 9 is the bottom row of the upper box. At x 5 the lower box continues beneath it, so a
    // stroke around the L as a whole would leave this pixel white.
    EXPECT_NE(canvas.At(5, 9), kWhite); // where the boxes meet
    EXPECT_NE(canvas.At(15, 9), kWhite); // the upper box's own bottom
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(5, 15), kWhite);
    EXPECT_EQ(canvas.At(15, 15), kWhite);
}

// With the origin at (100, 100), drawing coordinate 110 is port pixel 10. The gap between the two
// boxes must stay white, so filling the region's bounding box would fail.
TEST(PortRegions, FillPaintsEveryBoxInDrawCoordinates)
{
    Canvas canvas;
    canvas.image.SetOrigin(CPointL(100, 100));
    CRegion two;
    CRegion::UnionF(CRegion(100, 100, 102, 102), CRegion(110, 110, 111, 111), two);
    canvas.image.FillRegion(two, CBrush(CColor(0), kDrawCopy));
    EXPECT_EQ(canvas.Changed(), (Pixels{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {10, 10}}));
}

// Each strip gets its own blue value from 1 to 4, so a corner pixel names the strip that owns it.
// With the last argument true, left owns both left corners, top the top-right one and right the
// bottom-right one. With false, right takes the top-right corner and bottom the bottom-left one.
TEST(PortFrames, FourStripsGiveTheCornersByTheirOrder)
{
    const CBrush left(CColor(0x000001), kDrawCopy), top(CColor(0x000002), kDrawCopy),
        right(CColor(0x000003), kDrawCopy), bottom(CColor(0x000004), kDrawCopy);
    {
        Canvas canvas;
        canvas.image.Frame(CRectL(0, 0, 10, 10), CRectL(1, 1, 1, 1), &left, &top, &right, &bottom, true);
        EXPECT_EQ(canvas.At(0, 0), 0xFF000001u);
        EXPECT_EQ(canvas.At(9, 0), 0xFF000002u);
        EXPECT_EQ(canvas.At(0, 9), 0xFF000001u);
        EXPECT_EQ(canvas.At(9, 9), 0xFF000003u);
        EXPECT_EQ(canvas.At(5, 5), kWhite);
    }
    {
        Canvas canvas;
        canvas.image.Frame(CRectL(0, 0, 10, 10), CRectL(1, 1, 1, 1), &left, &top, &right, &bottom, false);
        EXPECT_EQ(canvas.At(9, 0), 0xFF000003u);
        EXPECT_EQ(canvas.At(0, 9), 0xFF000004u);
        EXPECT_EQ(canvas.At(0, 0), 0xFF000001u);
    }
}

// The brushes go clockwise from the left side: left, top-left, top, top-right, right,
// bottom-right, bottom, bottom-left. A null brush skips its piece and leaves what was there.
// Colour 0x10 + i tells which argument painted a pixel.
TEST(PortFrames, EightPiecesAndNullSkips)
{
    CBrush b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = CBrush(CColor(0x10 + i), kDrawCopy);
    Canvas canvas;
    canvas.image.Frame(CRectL(0, 0, 10, 10), CRectL(2, 2, 2, 2), &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], nullptr,
                       &b[7]);
    EXPECT_EQ(canvas.At(0, 5), 0xFF000010u); // left side
    EXPECT_EQ(canvas.At(0, 0), 0xFF000011u); // top-left
    EXPECT_EQ(canvas.At(5, 0), 0xFF000012u); // top
    EXPECT_EQ(canvas.At(9, 0), 0xFF000013u); // top-right
    EXPECT_EQ(canvas.At(9, 5), 0xFF000014u); // right
    EXPECT_EQ(canvas.At(9, 9), 0xFF000015u); // bottom-right
    EXPECT_EQ(canvas.At(5, 9), kWhite); // bottom skipped
    EXPECT_EQ(canvas.At(0, 9), 0xFF000017u); // bottom-left
    EXPECT_EQ(canvas.At(5, 5), kWhite);
}

// The insets are left, top, right, bottom. From (5, 5, 15, 15) with 1, 2, 3, 4 the hole left
// unpainted is (6, 7, 12, 11), which the four comparisons in the loop spell out.
TEST(PortFrames, BrushFormFillsTheRing)
{
    Canvas canvas;
    canvas.image.Frame(CRectL(5, 5, 15, 15), CRectL(1, 2, 3, 4), CBrush(CColor(0), kDrawCopy), false);
    Pixels expected;
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            if (x < 6 || y < 7 || x >= 12 || y >= 11)
                expected.insert({x, y});
    EXPECT_EQ(canvas.Changed(), expected);
}

// A white port that counts device calls and notes the last themed button before passing it on to
// the base class, so the button is still drawn.
class DeviceCounting : public CImage {
public:
    DeviceCounting() : CImage(kImageFormatRGB, 32, 40, 40)
    {
        ClipAll();
        EraseRect(CRectL(0, 0, 40, 40), CBrush(CColor(0xFFFFFF), kDrawCopy));
    }
    void* PrepareDevice() override
    {
        ++prepared;
        // The port itself is the token, so a test can check that RestoreDevice received exactly
        // what was returned here.
        return this;
    }
    void RestoreDevice(void* d) override
    {
        ++restored;
        last = d;
    }
    void DrawThemeButton(const CRectL& r, unsigned short kind, unsigned short value, unsigned int state,
                         unsigned short adornment) override
    {
        button = r;
        buttonKind = kind;
        // Taken during the call, because PlotDropDownButton changes the clip only for the time of
        // drawing and puts the old one back.
        GetClipRegion(clipAtButton);
        CImage::DrawThemeButton(r, kind, value, state, adornment);
    }
    int prepared = 0, restored = 0;
    void* last = nullptr;
    CRectL button;
    // Stays -1 as long as no button has been drawn.
    int buttonKind = -1;
    CRegion clipAtButton;
};

// Preparing and restoring stay paired, once each, even for a kind that paints nothing.
TEST(PortThemeFrames, UnknownKindsDrawNothingButPrepareTheDevice)
{
    for (EThemeFrame kind : {0, 10}) {
        DeviceCounting port;
        port.ClipAll();
        port.DrawThemeFrame(CRectL(5, 5, 30, 30), kind, 1, false);
        EXPECT_EQ(port.prepared, 1);
        EXPECT_EQ(port.restored, 1);
        EXPECT_EQ(port.last, &port);
        EXPECT_EQ(port.GetOSPort()->PixelAt(5, 5), kWhite);
    }
}

// The same collection as Canvas::Changed, for ports that are not wrapped in a Canvas.
Pixels Touched(const CImagePort& port)
{
    Pixels p;
    const auto* c = port.GetOSPort();
    for (int y = 0; y < c->PixelHeight(); ++y)
        for (int x = 0; x < c->PixelWidth(); ++x)
            if (c->PixelAt(x, y) != kWhite)
                p.insert({x, y});
    return p;
}

// With content set, the rectangle is what the frame surrounds and the frame grows outwards: kind 4
// goes 3 pixels out, from 10 to 7 and from 30 to 33. Otherwise the frame stays within the
// rectangle, and kind 9 even starts one pixel inside it.
TEST(PortThemeFrames, LandInsideOrAroundByKind)
{
    struct Case {
        EThemeFrame kind;
        bool content;
        CRectL reach; // the rectangle the frame may paint
    } cases[] = {
        {2, false, {10, 10, 30, 30}}, {2, true, {9, 9, 31, 31}},    {1, false, {10, 10, 30, 30}},
        {4, true, {7, 7, 33, 33}},    {3, true, {9, 9, 31, 31}},    {3, false, {10, 10, 30, 30}},
        {6, false, {10, 10, 30, 30}}, {9, false, {11, 11, 29, 29}},
    };
    for (const Case& c : cases) {
        DeviceCounting port;
        port.DrawThemeFrame(CRectL(10, 10, 30, 30), c.kind, 1, c.content);
        const Pixels touched = Touched(port);
        ASSERT_FALSE(touched.empty()) << c.kind;
        // The start values lie beyond the 40 x 40 port on either side, so the first touched pixel
        // replaces them. Adding 1 to x and y gives exclusive right and bottom edges, to match
        // CRectL.
        int l = 99, t = 99, r = -1, b = -1;
        for (const auto& [x, y] : touched) {
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
        }
        EXPECT_EQ(CRectL(l, t, r, b), c.reach) << "kind " << c.kind << " content " << c.content;
    }
}

// Theme metrics ----------------------------------------------------------------

TEST(ThemeMetrics, ItemSizesFallBackToTheTable)
{
    const std::pair<unsigned, int> cases[] = {{0, 15},  {9, 0},  {13, -1}, {19, 20}, {29, 8}, {40, 25},
                                              {49, 13}, {59, 4}, {60, 2},  {62, 1},  {63, 0}, {100, 0}};
    for (auto [metric, size] : cases)
        EXPECT_EQ(ThemeItemSize(metric), size) << metric;
}

// The inset is the same on all four sides. Kinds 0, 9 and 12 get 0, and kind 4's inset of 3 is
// also how far its frame reaches outwards around content.
TEST(ThemeMetrics, FrameSizesByKind)
{
    const std::pair<EThemeFrame, int> cases[] = {{1, 4}, {2, 1}, {3, 1}, {4, 3}, {5, 1}, {6, 1},
                                                 {7, 1}, {8, 1}, {9, 0}, {0, 0}, {12, 0}};
    for (auto [kind, inset] : cases)
        EXPECT_EQ(ThemeFrameSize(kind), CRectL(inset, inset, inset, inset)) << kind;
}

// The flags have an order. An inactive control gives 0 or 8 depending on enabled alone, whatever
// pressed and rollover say. An active but disabled one gives 7 even while pressed. Only when
// active and enabled do pressed (2) and rollover (6) count, with 1 as the plain state.
TEST(ThemeMetrics, DrawStates)
{
    struct Case {
        bool active, enabled, pressed, rollover;
        unsigned state;
    } cases[] = {{false, true, true, true, 0}, {false, false, false, false, 8}, {true, false, true, true, 7},
                 {true, true, true, false, 2}, {true, true, false, true, 6},    {true, true, false, false, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(MakeThemeDrawState(c.active, c.enabled, c.pressed, c.rollover), c.state);
    // The width changes its rule between 21 and 22: just below it is less than the argument, at 22
    // it equals it.
    EXPECT_EQ(DropDownButtonWidth(21), 18);
    EXPECT_EQ(DropDownButtonWidth(22), 22);
}

// The button is 32 wide at the right end of the bounds; at height 20 button and clip both move one
// pixel left. The clip goes 8 beyond the button to the right, above and below: 99 + 8 = 107, 0 - 8
// = -8, 20 + 8 = 28. Its left side starts at the left of the bounds, not at the button.
TEST(ThemeMetrics, DropDownButtonPlacesTheButtonAndItsClip)
{
    struct Case {
        CRectL bounds, button, clip;
    } cases[] = {{{0, 0, 100, 20}, {67, 0, 99, 20}, {-1, -8, 107, 28}},
                 {{0, 0, 100, 30}, {68, 0, 100, 30}, {0, -8, 108, 38}}};
    for (const Case& c : cases) {
        DeviceCounting port;
        // Wide enough that the port's own clip cuts nothing off the one set for the button, so the
        // recorded bounds are the function's own.
        port.SetClipRegion(CRegion(-50, -50, 200, 200));
        PlotDropDownButton(port, c.bounds, 1);
        EXPECT_EQ(port.button, c.button);
        EXPECT_EQ(port.buttonKind, 5);
        EXPECT_EQ(port.clipAtButton.GetBounds(), c.clip);
        CRegion after;
        port.GetClipRegion(after);
        // The caller's clip has to be back in place after the button is drawn.
        EXPECT_EQ(after.GetBounds(), CRectL(-50, -50, 200, 200));
    }
}

// When the port's clip does not meet the button's area, DrawThemeButton is not called at all, so
// the recorded kind keeps its start value.
TEST(ThemeMetrics, DropDownButtonMissingTheClipDrawsNothing)
{
    DeviceCounting port;
    port.SetClipRegion(CRegion(500, 500, 600, 600));
    PlotDropDownButton(port, CRectL(0, 0, 100, 20), 1);
    EXPECT_EQ(port.buttonKind, -1);
}

} // namespace
} // namespace Kalvex

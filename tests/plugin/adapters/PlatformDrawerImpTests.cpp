// The core's drawer over a framework port: colours, pen width and dashes, the shapes
// it asks the port for, text measure, origin and clip, the image copy and the theme
// colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/images/Image.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/pixels/CImagePort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CProcess.h"
#include "hostapi/FilterRecord.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/adapters/PlatformDrawerImp.h"
#include "plugin/host/CMarrowickFilter.h"

namespace {

using namespace Kalvex;
using Tavolin::PlatformDrawerImp;
using Tavolin::Point;
using Tavolin::Rect;
using Tavolin::RGBColor;

// An offscreen port that also keeps the shape calls it gets.
class RecordingPort : public CImage {
public:
    // A 64 by 64 port in 32-bit RGB, large enough for the coordinates that the pixel checks read.
    RecordingPort() : CImage(kImageFormatRGB, 32, 64, 64) {}
    // The shape overrides note the call first and then let CImage carry it out, so a test can
    // check both the list of calls and the pixels.
    void MoveTo(int h, int v) override
    {
        Add("MoveTo " + std::to_string(h) + "," + std::to_string(v));
        CImage::MoveTo(h, v);
    }
    void LineTo(int h, int v) override
    {
        Add("LineTo " + std::to_string(h) + "," + std::to_string(v));
        CImage::LineTo(h, v);
    }
    void DrawLine(int a, int b, int c, int d) override
    {
        Add("DrawLine " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ","
            + std::to_string(d));
        CImage::DrawLine(a, b, c, d);
    }
    void FillRect(const CRectL& r) override
    {
        Add("FillRect " + Text(r));
        CImage::FillRect(r);
    }
    void FillOval(const CRectL& r) override
    {
        Add("FillOval " + Text(r));
        CImage::FillOval(r);
    }
    void StrokeOval(const CRectL& r) override
    {
        Add("StrokeOval " + Text(r));
        CImage::StrokeOval(r);
    }
    void Frame(const CRectL& r, const CRectL& insets, const CBrush& brush, bool unused) override
    {
        Add("Frame " + Text(r) + " " + Text(insets));
        CImage::Frame(r, insets, brush, unused);
    }
    static std::string Text(const CRectL& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
            + std::to_string(r.bottom);
    }
    // Each entry ends with the pen and brush colours at the moment of the call, as in "FillOval
    // 5,6,12,14 FF0000FF/FF0000FF". Tests that care about the shape alone compare just the start
    // of the entry.
    void Add(std::string s)
    {
        calls.push_back(std::move(s) + " " + Hex(GetPen().GetForeground()) + "/" + Hex(GetBrush().GetForeground()));
    }
    static std::string Hex(std::uint32_t v)
    {
        char b[16];
        std::snprintf(b, sizeof b, "%08X", v);
        return b;
    }
    // Reads a drawn pixel back as 0xAARRGGBB.
    std::uint32_t At(int x, int y) const { return GetOSPort()->PixelAt(x, y); }
    std::vector<std::string> calls;
};

class DrawerTest : public ::testing::Test {
protected:
    // The background is filled through CImage::FillRect by its qualified name. That goes past the
    // recording override, so calls is still empty when a test starts.
    void SetUp() override
    {
        Native::Application::UseHeadless();
        // The port's memory starts undefined.
        port.CImage::FillRect(CRectL(0, 0, 64, 64), CBrush(CColor(0xFF000000u), kDrawCopy));
    }
    // The port is declared before the drawer that is handed its address, so it is built first and
    // destroyed last.
    RecordingPort port;
    PlatformDrawerImp drawer{&port};
};

TEST_F(DrawerTest, CoreColoursBecomeFrameworkColoursOfPenAndBrush)
{
    struct Case {
        // The core colour lists alpha, red, green and blue, so {0x80, 1, 2, 3} packs to
        // 0x80010203. The second case shows that an alpha of 0 is kept and not made opaque.
        RGBColor core;
        std::uint32_t framework;
    } cases[] = {
        {{255, 0x12, 0x34, 0x56}, 0xFF123456u},
        {{0, 255, 255, 255}, 0x00FFFFFFu},
        {{0x80, 1, 2, 3}, 0x80010203u},
    };
    for (const Case& c : cases) {
        // One call sets the foreground of both pen and brush, in the drawer's own copies and in
        // the port.
        drawer.SetPenColor(c.core);
        EXPECT_EQ(std::uint32_t(Tavolin::FrameworkColor(c.core)), c.framework);
        EXPECT_EQ(std::uint32_t(drawer.GetPen().GetForeground()), c.framework);
        EXPECT_EQ(std::uint32_t(drawer.GetBrush().GetForeground()), c.framework);
        EXPECT_EQ(std::uint32_t(port.GetPen().GetForeground()), c.framework);
        EXPECT_EQ(std::uint32_t(port.GetBrush().GetForeground()), c.framework);
        EXPECT_EQ(drawer.GetColor(), c.core);
    }
}

TEST_F(DrawerTest, PenWidthAndDashesReachThePort)
{
    drawer.SetPenWidth(3);
    EXPECT_EQ(port.GetPen().GetWidth(), 3);
    EXPECT_EQ(port.GetPen().GetHeight(), 3);
    // Dashes live in the pen's texture: the pattern rows become 0 and the lengths are filled. A
    // solid pen has all bits set in the rows and no lengths.
    drawer.SetPenDashed(true);
    const CTexture& dashed = port.GetPen().Data().texture;
    EXPECT_EQ(dashed.Rows0To3(), 0u);
    EXPECT_EQ(dashed.Rows4To7(), 0u);
    EXPECT_DOUBLE_EQ(dashed.DashPhase(), 7.0);
    EXPECT_EQ(dashed.DashLengths(), (std::vector<double>{4.0, 4.0, 4.0}));
    EXPECT_TRUE(drawer.IsDashed());
    drawer.SetPenDashed(false);
    const CTexture& solid = port.GetPen().Data().texture;
    EXPECT_EQ(solid.Rows0To3(), 0xFFFFFFFFu);
    EXPECT_EQ(solid.Rows4To7(), 0xFFFFFFFFu);
    EXPECT_TRUE(solid.DashLengths().empty());
    // Switching the dashes on and off must leave the width set earlier alone.
    EXPECT_EQ(port.GetPen().GetWidth(), 3);
}

TEST_F(DrawerTest, FilledAndStrokedRectanglesAndOvalsEndInTheStrokeColour)
{
    const RGBColor stroke{255, 255, 0, 0}, fill{255, 0, 0, 255};
    // Rect holds x, y, width and height while the port takes edges, so 10, 20, 30, 40 becomes 10,
    // 20, 40, 60. The fill is drawn one pixel in from each side, at 11, 21, 39, 59, and the frame
    // covers the ring left around it.
    drawer.FillStrokeRect(Rect<int>(10, 20, 30, 40), stroke, fill);
    // StrokeLine is given no colour. That it comes out red shows that FillStrokeRect leaves the
    // stroke colour in the pen and brush.
    drawer.StrokeLine(Point<int>(1, 2), Point<int>(3, 4));
    // Unlike the rectangle, the oval is filled and stroked over the same bounds, 5, 6, 12, 14,
    // with no inset for the fill.
    drawer.FillStrokeOval(Rect<int>(5, 6, 7, 8), stroke, fill);
    const std::vector<std::string> expected = {
        "FillRect 11,21,39,59 FF0000FF/FF0000FF", "Frame 10,20,40,60 1,1,1,1 FFFF0000/FFFF0000",
        "DrawLine 1,2,3,4 FFFF0000/FFFF0000",     "FillOval 5,6,12,14 FF0000FF/FF0000FF",
        "StrokeOval 5,6,12,14 FFFF0000/FFFF0000",
    };
    EXPECT_EQ(port.calls, expected);
    // The frame lies inside the rectangle: one pixel of stroke, then the fill.
    EXPECT_EQ(port.At(10, 20), 0xFFFF0000u);
    EXPECT_EQ(port.At(11, 21), 0xFF0000FFu);
    // Right and bottom edges are exclusive: 39, 59 is the last pixel of the frame, and 40, 60
    // still has the black background.
    EXPECT_EQ(port.At(39, 59), 0xFFFF0000u);
    EXPECT_EQ(port.At(40, 60), 0xFF000000u);
}

TEST_F(DrawerTest, QuadsAreClosedOutlinesAndPolygonsOpenPolylines)
{
    // The box takes its corners as top left, top right, bottom left, bottom right. The outline has
    // to visit the last two in swapped order, or its sides would cross.
    const Tavolin::Box<int> box(Point<int>(1, 1), Point<int>(9, 1), Point<int>(1, 9), Point<int>(9, 9));
    drawer.StrokeBox(box);
    const std::vector<std::string> outline = port.calls;
    const std::vector<std::string> expected = {"MoveTo 1,1", "LineTo 9,1", "LineTo 9,9", "LineTo 1,9", "LineTo 1,1"};
    ASSERT_EQ(outline.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(outline[i].substr(0, expected[i].size()), expected[i]);
    port.calls.clear();
    drawer.FillBox(box);
    // The whole entries are compared here, colours included: FillBox sends the port the same calls
    // as StrokeBox.
    EXPECT_EQ(port.calls, outline);

    port.calls.clear();
    // An empty list must not reach the port at all, not even as a MoveTo.
    drawer.StrokePolygon({});
    drawer.FillPolygon({});
    EXPECT_TRUE(port.calls.empty());
    const std::list<Point<int>> points = {{2, 3}, {20, 3}, {20, 30}};
    drawer.StrokePolygon(points);
    const std::vector<std::string> open = port.calls;
    // Three points give one MoveTo and two LineTo calls. A fourth call would be a closing line
    // back to the start, which a box has and a polygon does not.
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open[0].substr(0, 10), "MoveTo 2,3");
    EXPECT_EQ(open[2].substr(0, 12), "LineTo 20,30");
    port.calls.clear();
    drawer.FillPolygon(points);
    EXPECT_EQ(port.calls, open);
}

TEST_F(DrawerTest, TextIsMeasuredInTheMicroFontsLineHeight)
{
    CFontMetrics m;
    port.FontMetrics(CDrawTools::Get()->Font_UIMicro(), m);
    // The height comes from the font alone, so an empty string is as high as a long one although
    // its width is 0.
    const int height = m.ascent + m.descent + m.leading;
    ASSERT_GT(height, 0);
    for (const std::wstring text : {L"", L"1", L"12.5 cm", L"WWWWWWWWWW"})
        EXPECT_EQ(drawer.MeasureString(text).y, height);
    EXPECT_LT(drawer.MeasureString(L"1").x, drawer.MeasureString(L"WWWWWWWWWW").x);
    EXPECT_EQ(drawer.MeasureString(L"").x, 0);
}

TEST_F(DrawerTest, OriginAndClipRoundTrip)
{
    drawer.SetOrigin(Point<int>(-5, 7));
    Point<int> origin;
    drawer.GetOrigin(origin);
    EXPECT_EQ(origin, Point<int>(-5, 7));
    drawer.SetClipBounds(Rect<int>(2, 3, 10, 20));
    Rect<int> clip;
    drawer.GetClipBounds(clip);
    EXPECT_EQ(clip, Rect<int>(2, 3, 10, 20));
    EXPECT_FLOAT_EQ(drawer.GetBackingScaleFactor(), port.GetBackingScaleFactor());
}

// Keeps what reaches the display instead of drawing it.
class DisplayRecorder : public Tavolin::CanvasShell {
public:
    // Install returns the shell that was there before, and the destructor puts it back. A recorder
    // therefore takes the display for just its own scope, and later tests find the earlier state.
    DisplayRecorder() { previous = Install(this); }
    ~DisplayRecorder() override { Install(previous); }
    Tavolin::Document* GetCanvasDocument() const override { return nullptr; }
    void DisplayCanvasPixmap(const CMemoryPixmap& pixmap, const CRectL& rect, CSystemPort&, int h, int v) override
    {
        shown.push_back({pixmap.Bounds(), rect, h, v, pixmap.GetPlanes()});
        // The samples are taken plane by plane for each pixel, giving red, green, blue. Base holds
        // the planes one after another, GetPlaneBytes apart, and its first byte belongs to the top
        // left of the bounds, so the bounds' origin is subtracted from x and y.
        const CRectL b = pixmap.Bounds();
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                for (int p = 0; p < 3; ++p)
                    samples.push_back(
                        pixmap.Base()[std::size_t(p) * pixmap.GetPlaneBytes()
                                      + std::size_t(y - b.top) * pixmap.GetRowBytes() + std::size_t(x - b.left)]);
    }
    struct Shown {
        CRectL bounds, rect;
        int h, v, planes;
    };
    std::vector<Shown> shown;
    std::vector<int> samples;
    Tavolin::CanvasShell* previous = nullptr;
};

// Every pixel tells its own position, so a shifted copy or swapped channels show up in the
// samples. The fields are blue, green, red and alpha: the pixel at 2, 1 has blue 2, green 1 and
// red 2 + 10 * 1 = 12.
Tavolin::Image<Tavolin::ImagePixel> Numbered(Point<int> size)
{
    Tavolin::Image<Tavolin::ImagePixel> image(size, true);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            image.Set(Tavolin::ImagePixel{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + 10 * y), 77}, x, y);
    return image;
}

TEST_F(DrawerTest, ImageCopyConvertsOnlyTheSourceRectangle)
{
    DisplayRecorder display;
    const auto image = Numbered(Point<int>(8, 6));
    // The source is 3 by 2 and the destination 1 by 1, yet the full 3 by 2 pixels arrive: the
    // destination gives the place and does not scale the copy.
    drawer.CopyImage(image, Rect<int>(2, 1, 3, 2), Rect<double>(20.9, -3.7, 1, 1));
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].bounds, CRectL(2, 1, 5, 3));
    EXPECT_EQ(display.shown[0].rect, CRectL(2, 1, 5, 3));
    EXPECT_EQ(display.shown[0].h, 20); // truncated, not rounded
    EXPECT_EQ(display.shown[0].v, -3);
    EXPECT_EQ(display.shown[0].planes, 3);
    std::vector<int> expected;
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 5; ++x)
            expected.insert(expected.end(), {x + 10 * y, y, x}); // red, green, blue
    EXPECT_EQ(display.samples, expected);
}

TEST_F(DrawerTest, WideRowsSplitIntoTheSamePlanes)
{
    // Rows long enough for the wide path, with a tail it leaves to the plain one.
    DisplayRecorder display;
    const auto image = Numbered(Point<int>(61, 3));
    // The first three widths stop short of the 61-pixel image row, so a step from row to row that
    // used the copied width instead of the image's would give wrong samples.
    for (int width : {8, 16, 23, 61}) {
        display.shown.clear();
        display.samples.clear();
        drawer.CopyImage(image, Rect<int>(0, 0, width, 3), Rect<int>(0, 0, width, 3));
        ASSERT_EQ(display.shown.size(), 1u);
        std::vector<int> expected;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                expected.insert(expected.end(), {(x + 10 * y) & 255, y, x});
        EXPECT_EQ(display.samples, expected) << width;
    }
}

TEST_F(DrawerTest, ImageCopyIgnoresEmptyRectanglesAndKeepsToTheImage)
{
    DisplayRecorder display;
    const auto image = Numbered(Point<int>(8, 6));
    // The first three cases are an empty source, an empty destination and a negative destination
    // width; the fourth source starts at x 9, beyond the 8-pixel image. None of them may reach the
    // display. In the fifth, x runs from -2 to 3 and y from 4 to 9, which is cut to 0..3 and 4..6.
    // Two columns are lost on the left, so h moves from 10 to 12. In the last, one row is lost at
    // the top, so v moves from 0 to 1.
    struct Case {
        Rect<int> source;
        Rect<double> destination;
        bool shown;
        CRectL bounds;
        int h, v;
    } cases[] = {
        {{0, 0, 0, 4}, {0, 0, 5, 5}, false, {}, 0, 0},
        {{0, 0, 4, 4}, {0, 0, 5, 0}, false, {}, 0, 0},
        {{0, 0, 4, 4}, {0, 0, -1, 5}, false, {}, 0, 0},
        {{9, 0, 4, 4}, {0, 0, 5, 5}, false, {}, 0, 0},
        // Only the part inside the image, at the place it has within the source.
        {{-2, 4, 5, 5}, {10, 10, 5, 5}, true, {0, 4, 3, 6}, 12, 10},
        {{6, -1, 100, 3}, {0, 0, 1, 1}, true, {6, 0, 8, 2}, 0, 1},
    };
    for (const Case& c : cases) {
        display.shown.clear();
        drawer.CopyImage(image, c.source, c.destination);
        ASSERT_EQ(display.shown.size(), c.shown ? 1u : 0u) << c.source.x << "," << c.source.y;
        if (!c.shown)
            continue;
        EXPECT_EQ(display.shown[0].bounds, c.bounds);
        EXPECT_EQ(display.shown[0].h, c.h);
        EXPECT_EQ(display.shown[0].v, c.v);
    }
    display.shown.clear();
    // BlendImage reaches the display by the same route as CopyImage, with its destination at 1, 1.
    drawer.BlendImage(image, Rect<int>(0, 0, 2, 2), Rect<int>(1, 1, 2, 2));
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].h, 1);
}

TEST_F(DrawerTest, WithoutAShellTheImageIsDrawnOnThePort)
{
    // No DisplayRecorder is made in this test, so the drawer has to put the image on its own port.
    const auto image = Numbered(Point<int>(8, 6));
    drawer.CopyImage(image, Rect<int>(2, 1, 3, 2), Rect<int>(30, 40, 3, 2));
    // The source pixel at 2, 1 has red 12, green 1 and blue 2, which gives 0xFF0C0102. The image's
    // alpha of 77 does not show in the result.
    EXPECT_EQ(port.At(30, 40), 0xFF000000u | std::uint32_t(2 + 10) << 16 | 1u << 8 | 2u);
    EXPECT_EQ(port.At(32, 41), 0xFF000000u | std::uint32_t(4 + 20) << 16 | 2u << 8 | 4u);
    // The two last reads lie just right of and just below the 3 by 2 copy and must still be
    // background.
    EXPECT_EQ(port.At(33, 41), 0xFF000000u);
    EXPECT_EQ(port.At(30, 42), 0xFF000000u);
}

TEST_F(DrawerTest, InterfaceColoursComeFromTheTheme)
{
    Tavolin::KalvexInterfaceColors colors;
    // The source is a local object, so the previous one has to be put back before the test
    // returns.
    Tavolin::InterfaceColorSource* previous = Tavolin::InterfaceColorSource::Install(&colors);
    const std::uint32_t border = CDrawTools::Get()->Color_ActiveBorder();
    const std::uint32_t content = CDrawTools::Get()->Color_3DContent();
    const RGBColor b = Tavolin::GetInterfaceColor(Tavolin::kActiveBorderColor);
    const RGBColor c = Tavolin::GetInterfaceColor(Tavolin::kContentColor);
    // The theme's colour is split into its red, green and blue bytes, and the alpha is expected to
    // be 255 whatever the theme's top byte holds.
    EXPECT_EQ(b, (RGBColor{255, std::uint8_t(border >> 16), std::uint8_t(border >> 8), std::uint8_t(border)}));
    EXPECT_EQ(c, (RGBColor{255, std::uint8_t(content >> 16), std::uint8_t(content >> 8), std::uint8_t(content)}));
    Tavolin::InterfaceColorSource::Install(previous);
}

} // namespace

namespace {

struct HostDisplayCall {
    std::int32_t mode;
    HostRect32 bounds;
    HostRect source;
    std::int32_t row, column;
};
// The host's display function is a plain function pointer, so the recorder reaches the test's list
// through this global. It is set before the filter starts and cleared after the filter has gone.
std::vector<HostDisplayCall>* gHostCalls = nullptr;

std::int16_t RecordHostDisplay(const QXPixelMap* map, const HostRect* source, std::int32_t row, std::int32_t column,
                               void*)
{
    // The fields are copied out during the call, so the checks need nothing of the map or the
    // source rectangle afterwards. The 0 returned reports success to the caller.
    gHostCalls->push_back({map->imageMode, map->bounds, *source, row, column});
    return 0;
}

class DisplayFilter : public Kalvex::CMarrowickFilter {
public:
    DisplayFilter() : Kalvex::CMarrowickFilter(Kalvex::CFlags<unsigned int>(0), Kalvex::CFlags<unsigned int>(0)) {}
};

TEST_F(DrawerTest, WithAHostDisplayTheImageGoesThroughItInRGBMode)
{
    std::vector<HostDisplayCall> calls;
    gHostCalls = &calls;
    FilterRecord record{};
    record.displayPixels = &RecordHostDisplay;
    void* data = nullptr;
    {
        DisplayFilter filter;
        // The dispatch gives the filter the record that holds the display function. The copy has
        // to come after it and within the filter's lifetime.
        ASSERT_EQ(filter.DispatchParameters(&record, &data), 0);
        const auto image = Numbered(Point<int>(8, 6));
        drawer.CopyImage(image, Rect<int>(2, 1, 3, 2), Rect<int>(30, 40, 3, 2));
    }
    gHostCalls = nullptr;
    ASSERT_FALSE(calls.empty());
    // At least one call is required and the first is examined. Its bounds are the source rectangle
    // in the image's coordinates, 2, 1 to 5, 3, not the place on the port.
    EXPECT_EQ(calls[0].mode, 3);
    EXPECT_EQ(calls[0].bounds.left, 2);
    EXPECT_EQ(calls[0].bounds.top, 1);
    EXPECT_EQ(calls[0].bounds.right, 5);
    EXPECT_EQ(calls[0].bounds.bottom, 3);
}

} // namespace

namespace {

// A port over a surface of two pixels per unit, as on a dense screen.
class DenseContext : public CContext {
public:
    DenseContext() : CContext(nullptr, CRectL(0, 0, 32, 32), CFlags<unsigned int>(kView_Target), kID_NULL)
    {
        // The surface measures 32 by 32 units at a scale of 2, and this scale is what the drawer
        // reports as its backing scale factor.
        SetOSPort(Native::GraphicsContext::MakeSurface(32, 32, 2.0, true));
    }
};

class DenseDrawerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        process = std::make_unique<CProcess>(false);
        port = std::make_unique<DenseContext>();
        drawer = std::make_unique<PlatformDrawerImp>(port.get());
    }
    // Members are destroyed in reverse order, so the drawer goes before the port it points to, and
    // the port before the process.
    std::unique_ptr<CProcess> process;
    std::unique_ptr<DenseContext> port;
    std::unique_ptr<PlatformDrawerImp> drawer;
};

TEST_F(DenseDrawerTest, OnADenseScreenTheSourcesPixelsAreTwiceItsUnits)
{
    ASSERT_FLOAT_EQ(drawer->GetBackingScaleFactor(), 2.0f);
    DisplayRecorder display;
    const auto image = Numbered(Point<int>(16, 12));
    // The 16 by 12 pixel image counts as 8 by 6 units here. The source of 2, 1, 3, 2 units is read
    // from pixels 4, 2 to 10, 6, while the display rectangle and the destination stay in units.
    drawer->CopyImage(image, Rect<int>(2, 1, 3, 2), Rect<int>(7, 9, 3, 2));
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].bounds, CRectL(4, 2, 10, 6));
    EXPECT_EQ(display.shown[0].rect, CRectL(2, 1, 5, 3));
    EXPECT_EQ(display.shown[0].h, 7);
    EXPECT_EQ(display.shown[0].v, 9);
    std::vector<int> expected;
    for (int y = 2; y < 6; ++y)
        for (int x = 4; x < 10; ++x)
            expected.insert(expected.end(), {x + 10 * y, y, x});
    EXPECT_EQ(display.samples, expected);

    // A source reaching past the image keeps to the image's units.
    display.shown.clear();
    // The source is cut to the image's 8 by 6 units, which leaves 6, 4 to 8, 6, or pixels 12, 8 to
    // 16, 12. Cutting against 16 by 12 instead would let it read past the image.
    drawer->CopyImage(image, Rect<int>(6, 4, 10, 10), Rect<int>(0, 0, 10, 10));
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].bounds, CRectL(12, 8, 16, 12));
    EXPECT_EQ(display.shown[0].rect, CRectL(6, 4, 8, 6));
}

} // namespace

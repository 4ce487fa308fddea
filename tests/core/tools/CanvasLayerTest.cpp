/*
 * Drives the canvas layer through a PlaneCanvas and checks what it draws, which keys it takes,
 * which trackers it hands out and which areas it asks to have redrawn. Painting tests pass a
 * recording drawer to DoImageRect and read back the draw calls or the device pixels. Key tests
 * share a fixture that sends events straight to the layer and then looks at the document, the view
 * and the recorded exports. Redraw tests change the document and read the rectangles collected by
 * canvas.fake, clearing its records first so that setup does not count.
 */
#include "core/tools/CanvasLayer.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/model/ActionListDeed.h"
#include "core/tools/ExportCommands.h"
#include "core/tools/EyedropperTracker.h"
#include "core/tools/HandTracker.h"
#include "core/tools/InterfaceColor.h"
#include "core/tools/ZoomTracker.h"
#include "support/BoxBuilders.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Tavolin::test {
namespace {

RGBColor const kContent{255, 30, 40, 50};
RGBColor const kBlack{255, 0, 0, 0};

// Installs itself as the source of interface colours for its lifetime and puts the former source
// back at the end. Objects of this type must therefore end in the reverse order of their creation,
// as locals do.
struct ThemeColors : InterfaceColorSource {
    ThemeColors() : previous(Install(this)) {}
    ~ThemeColors() override { Install(previous); }
    RGBColor DoGetInterfaceColor(InterfaceColor color) const override
    {
        // Any colour but the content colour gets a different value, so a fill with the wrong named
        // colour shows up in the test.
        return color == kContentColor ? kContent : RGBColor{255, 1, 2, 3};
    }
    InterfaceColorSource* previous;
};

// Swaps itself in for the export commands in the same way, and keeps the names of the exports in
// call order instead of writing files.
struct RecordedExports : ExportCommands {
    RecordedExports() : previous(Install(this)) {}
    ~RecordedExports() override { Install(previous); }
    void DocumentTo3ds(Document&) override { calls.push_back("3ds"); }
    void DocumentToDXF(Document const&) override { calls.push_back("dxf"); }
    std::vector<std::string> calls;
    ExportCommands* previous;
};

// Also keeps a few pixels of every image copied to the screen.
struct PixelDrawer : RecordingDrawer {
    // The override reads pixel (79, 79), so it suits only copies whose image is at least 80 pixels
    // in both directions.
    PixelDrawer(DrawLog& log, float scale, Rect<int> const& clip) : RecordingDrawer(log, scale, clip) {}
    void CopyImage(Image<ImagePixel> const& image, Rect<int> const& source, Rect<int> const& destination) override
    {
        RecordingDrawer::CopyImage(image, source, destination);
        corners.push_back(image.Get(0, 0));
        corners.push_back(image.Get(79, 79));
    }
    std::vector<ImagePixel> corners;
};

// An image whose pixel (x, y) holds x in blue and y in green.
std::unique_ptr<SourceImage> Gradient(Point<int> size)
{
    // The casts keep the low eight bits, so coordinates repeat every 256 pixels: x = 300 is stored
    // as 44. The test reads no further than 79, where the values are still unique.
    auto image = std::make_unique<TiledImage<ImagePixel>>(size, true);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            image->Set(ImagePixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 100}, x, y);
    return std::make_unique<SourceImage>(std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr),
                                         L"image");
}

// Pixels absent: only the size matters.
std::unique_ptr<SourceImage> Blank(Point<int> size)
{
    return std::make_unique<SourceImage>(std::make_unique<ImageReference<TiledImage>>(kReference8Bit, size), L"image");
}

TEST(CanvasLayer, PaintsTheImageAtTheBackingScaleWithMarginsAndFrame)
{
    ThemeColors theme;
    // 400 x 300 pixels at backing scale 2: 200 x 150 data units, centred in a
    // 400 x 300 pane at zoom 1, so its local rectangle is {100, 75, 200, 150}.
    PlaneCanvas canvas(Point<int>(200, 150), Point<int>(400, 300));
    // The image is larger than its data size by the backing scale, 400 / 200 = 2, so that one
    // image pixel falls on one device pixel at zoom 1.
    canvas.Data().InstallSourceImage(Gradient(Point<int>(400, 300)));
    DrawLog log;
    PixelDrawer drawer(log, 2.0f, Rect<int>(0, 0, 400, 300));
    // The area starts 10 units outside the image on the left and top. Data {-10, -10, 50, 50} is
    // local {90, 65, 50, 50}, of which {100, 75, 40, 40} is image and the rest is margin.
    canvas.canvasLayer->DoImageRect(Rect<double>(-10, -10, 50, 50), drawer);

    std::vector<DrawCall> const copies = log.Of(DrawCall::kCopyImage);
    ASSERT_EQ(copies.size(), 1u);
    // The 80 x 80 device pixels of data {0, 0, 40, 40}, drawn in local units.
    EXPECT_EQ(copies[0].source, Rect<int>(0, 0, 40, 40));
    EXPECT_EQ(copies[0].rect, Rect<int>(100, 75, 40, 40));
    EXPECT_EQ(copies[0].origin, Point<int>(0, 0));
    ASSERT_EQ(drawer.corners.size(), 2u);
    // One image pixel per device pixel, alpha made opaque.
    EXPECT_EQ(drawer.corners[0], (ImagePixel{0, 0, 7, 255}));
    EXPECT_EQ(drawer.corners[1], (ImagePixel{79, 79, 7, 255}));

    std::vector<DrawCall> const fills = log.Of(DrawCall::kFillRect);
    ASSERT_EQ(fills.size(), 2u);
    // The parts of the area {90, 65, 50, 50} left of and above the image.
    EXPECT_EQ(fills[0].rect, Rect<int>(90, 65, 10, 50));
    EXPECT_EQ(fills[1].rect, Rect<int>(100, 65, 40, 10));
    EXPECT_EQ(fills[0].pen, kContent);
    EXPECT_EQ(fills[1].pen, kContent);

    std::vector<DrawCall> const frames = log.Of(DrawCall::kStrokeRect);
    ASSERT_EQ(frames.size(), 1u);
    // The frame lies one unit outside the image on each side: 100 - 1 = 99 and 200 + 2 = 202.
    EXPECT_EQ(frames[0].rect, Rect<int>(99, 74, 202, 152));
    EXPECT_EQ(frames[0].pen, kBlack);
}

// Puts every image the layer copies into a picture of the screen's device pixels, and
// marks which it wrote; nothing else is drawn.
struct ScreenDrawer : RecordingDrawer {
    ScreenDrawer(DrawLog& log, float scale, Point<int> localSize)
        : RecordingDrawer(log, scale, Rect<int>(0, 0, localSize.x, localSize.y)),
          width(static_cast<int>(localSize.x * scale)), height(static_cast<int>(localSize.y * scale)),
          pixels(std::size_t(width) * std::size_t(height)), written(pixels.size(), false)
    {}
    // Does not pass the call on to RecordingDrawer, so copies leave no entry in the log and only
    // the pixels count.
    void CopyImage(Image<ImagePixel> const& image, Rect<int> const& source, Rect<int> const& destination) override
    {
        // A local coordinate becomes a device pixel by taking off the drawer's origin and
        // multiplying by the scale: with origin 0 and scale 2, local 101 is device pixel 202.
        float const s = GetBackingScaleFactor();
        Point<int> origin;
        GetOrigin(origin);
        // The source rectangle and the place are in local units, the image in device pixels.
        int const left = static_cast<int>((destination.x - origin.x) * s);
        int const top = static_cast<int>((destination.y - origin.y) * s);
        int const x0 = static_cast<int>(source.x * s), y0 = static_cast<int>(source.y * s);
        for (int y = 0; y < static_cast<int>(source.height * s); ++y)
            for (int x = 0; x < static_cast<int>(source.width * s); ++x) {
                int const X = left + x, Y = top + y;
                // A copy may reach past the screen; those pixels are dropped, as a real screen
                // would clip them.
                if (X < 0 || Y < 0 || X >= width || Y >= height)
                    continue;
                std::size_t const at = std::size_t(Y) * std::size_t(width) + std::size_t(X);
                pixels[at] = image.Get(x0 + x, y0 + y);
                written[at] = true;
            }
    }
    // The order of these members matters: pixels is sized from width and height, and written from
    // pixels, and members are initialised in the order of declaration.
    int width, height;
    std::vector<ImagePixel> pixels;
    std::vector<bool> written;
};

// Blue x mod 256, green y mod 256, red x / 256 and y / 256 in its nibbles.
std::unique_ptr<SourceImage> Places(Point<int> size)
{
    // The red nibbles keep pixels unique up to 4096 in each direction, where blue and green alone
    // repeat after 256. Pixel (529, 309) gets blue 529 - 512 = 17, green 309 - 256 = 53 and red 2
    // * 16 + 1 = 33.
    auto image = std::make_unique<TiledImage<ImagePixel>>(size, true);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            image->Set(ImagePixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                  static_cast<std::uint8_t>((x >> 8) << 4 | (y >> 8)), 100},
                       x, y);
    return std::make_unique<SourceImage>(std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr),
                                         L"places");
}

// The view at a zoom num / den over a picture at a backing scale, sampled from the
// full picture or from a proxy of scale pNum / pDen.
struct SamplingCase {
    // Zoom and proxy scale are kept as fractions so that the expected source pixel can be worked
    // out in whole numbers, free of rounding.
    long num, den;
    float scale;
    long pNum = 1, pDen = 1;
};

// Paints the whole image once for each case and checks every device pixel against the formula,
// then repaints small areas and checks them against that full paint. A repaint that sampled from
// its own corner instead of the image's would shift pixels and show as a seam.
TEST(CanvasLayer, EveryDevicePixelShowsTheSourcePixelUnderItsCentreInEveryRepaint)
{
    ThemeColors theme;
    Point<int> const size(530, 310);
    SamplingCase const cases[] = {
        {1, 2, 1},       {2, 3, 1},        {1, 1, 1}, {2, 1, 1}, {3, 1, 1},       {3, 7, 1},
        {1, 2, 2},       {2, 3, 2},        {1, 1, 2}, {3, 1, 2}, {2, 3, 1, 1, 2}, {2, 1, 1, 1, 2},
        {1, 1, 2, 1, 2}, {3, 1, 1, 3, 10}, {3, 4, 1}, {3, 4, 2}, {5, 7, 1, 1, 2},
    };
    // Data rectangles a repaint might name, edges between the units.
    Rect<double> const parts[] = {{3.3, 4.6, 20.2, 9.9}, {0, 0, 1.5, 1.5},       {101.25, 77.5, 0.5, 33},
                                  {200.8, 140.1, 64, 3}, {250.5, 150.2, 90, 90}, {17, 33, 11, 6}};
    for (SamplingCase const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.num << "/" << c.den << ", backing scale " << c.scale
                                          << ", proxy " << c.pNum << "/" << c.pDen);
        // The data size is the image size over the backing scale, so 530 x 310 pixels are 265 x
        // 155 units at scale 2. Some of the repaint areas then reach past the image.
        Point<int> const data(static_cast<int>(size.x / c.scale), static_cast<int>(size.y / c.scale));
        PlaneCanvas canvas(data, Point<int>(200, 150));
        canvas.Data().InstallSourceImage(Places(size));
        SourceImage* const image = canvas.Data().GetSourceImage();
        if (c.pNum != c.pDen)
            image->CreateProxy(double(c.pNum) / double(c.pDen));
        double const z = double(c.num) / double(c.den);
        canvas.view.SetZoomFactor(Point<double>(z, z), Point<double>(0, 0));
        Point<int> const t = canvas.view.GetTranslation();
        // The screen ends two units beyond the image's far edges, so that the last row and column
        // are on it whatever way the layer rounds.
        Point<int> const local(t.x + static_cast<int>(std::ceil(data.x * z)) + 2,
                               t.y + static_cast<int>(std::ceil(data.y * z)) + 2);
        // Taken after CreateProxy, so that in the proxy cases this is the picture the layer
        // samples from.
        TiledImage<ImagePixel> const& shown = *image->GetImage()->Get8();

        DrawLog log;
        ScreenDrawer full(log, c.scale, local);
        canvas.canvasLayer->DoImageRect(Rect<double>(0, 0, data.x, data.y), full);
        // Device pixel D from the image's edge shows the pixel floor((D + 1/2) p / z) of
        // the picture sampled (the proxy while there is one, p its scale), in whole numbers.
        auto const sourceOf = [&](long d) { return (2 * d + 1) * c.den * c.pNum / (2 * c.num * c.pDen); };
        int const left = static_cast<int>(t.x * c.scale), top = static_cast<int>(t.y * c.scale);
        int wrong = 0, compared = 0;
        std::string first;
        for (int Y = top; Y < full.height; ++Y)
            for (int X = left; X < full.width; ++X) {
                long const u = sourceOf(X - left), v = sourceOf(Y - top);
                // Device pixels past the picture's edge have no source pixel to compare with.
                if (u >= shown.Size().x || v >= shown.Size().y)
                    continue;
                ++compared;
                std::size_t const at = std::size_t(Y) * std::size_t(full.width) + std::size_t(X);
                ImagePixel expected = shown.Get(static_cast<int>(u), static_cast<int>(v));
                // The pictures hold alpha 100 and the layer paints them opaque.
                expected.a = 255;
                // wrong goes up only on a mismatch, and only the first one is put into words,
                // which keeps the failure text short.
                if ((!full.written[at] || !(full.pixels[at] == expected)) && wrong++ == 0)
                    first = "device pixel (" + std::to_string(X) + ", " + std::to_string(Y) + ") is not source ("
                        + std::to_string(u) + ", " + std::to_string(v) + ")";
            }
        // Guards against a loop that skips everything and so passes. At zoom 1/2 the image covers
        // 265 x 155 = 41075 device pixels, and more than 20537 of them must have been compared.
        EXPECT_GT(compared, static_cast<int>(size.x * z * size.y * z / 2));
        EXPECT_EQ(wrong, 0) << first;

        for (Rect<double> const& r : parts) {
            SCOPED_TRACE(::testing::Message()
                         << "repaint of {" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}");
            // A fresh screen for each area, so that written marks only what this repaint drew.
            ScreenDrawer part(log, c.scale, local);
            canvas.canvasLayer->DoImageRect(r, part);
            int differ = 0, missing = 0;
            Rect<double> l = r;
            // Converts the rectangle in place, so l is the asked area in local units and r stays
            // in data units.
            canvas.view.DataToLocal(l);
            for (int Y = 0; Y < part.height; ++Y)
                for (int X = 0; X < part.width; ++X) {
                    std::size_t const at = std::size_t(Y) * std::size_t(part.width) + std::size_t(X);
                    // Also counts pixels written outside the asked area: a repaint may draw more
                    // than it was asked for, but what it draws must equal the full paint.
                    if (part.written[at] && (!full.written[at] || !(part.pixels[at] == full.pixels[at])))
                        ++differ;
                    double const x = X / c.scale, y = Y / c.scale;
                    // The area is widened to whole local units. With x from 3.3 to 23.5 beyond the
                    // image's edge, units 3 to 23 must all be painted.
                    bool const asked = x >= std::floor(l.x) && x < std::ceil(l.x + l.width) && y >= std::floor(l.y)
                        && y < std::ceil(l.y + l.height);
                    // Pixels the full paint left alone are outside the image and need no copy.
                    if (asked && full.written[at] && !part.written[at])
                        ++missing;
                }
            EXPECT_EQ(differ, 0) << "pixels unlike the full paint's";
            EXPECT_EQ(missing, 0) << "pixels of the area not painted";
        }
    }
}

TEST(CanvasLayer, WithoutAnImageTheAreaIsFilledAndNotFramed)
{
    ThemeColors theme;
    PlaneCanvas canvas(Point<int>(200, 150), Point<int>(400, 300));
    DrawLog log;
    RecordingDrawer drawer(log, 1.0f, Rect<int>(0, 0, 400, 300));
    canvas.canvasLayer->DoImageRect(Rect<double>(10.5, 20, 30, 40), drawer);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].op, DrawCall::kFillRect);
    // The area moves by the centring offset (100, 75) and grows outward to whole units: 110.5 to
    // 140.5 becomes 110 to 141, a width of 31.
    EXPECT_EQ(log.calls[0].rect, Rect<int>(110, 95, 31, 40));
    EXPECT_EQ(log.calls[0].pen, kContent);
}

TEST(InterfaceColor, NamedColoursCarryTheFlagAndOthersAreZero)
{
    EXPECT_EQ(GetInterfaceColor(static_cast<InterfaceColor>(2)), RGBColor{});
    EXPECT_EQ(GetInterfaceColor(kContentColor).flag, 255);
    // Installed only now, since the two checks above are about the colours given without this
    // source.
    ThemeColors theme;
    EXPECT_EQ(GetInterfaceColor(kContentColor), kContent);
    EXPECT_EQ(GetInterfaceColor(kActiveBorderColor), (RGBColor{255, 1, 2, 3}));
}

// Holds an image larger than the pane, one posted deed whose redo and undo actions count their
// runs, and a recorder for exports.
struct CanvasKeysTest : ::testing::Test {
    CanvasKeysTest()
    {
        canvas.Data().InstallSourceImage(Blank(Point<int>(4000, 3000)));
        canvas.Undoer().PostDeed(std::make_shared<ActionListDeed>(
            ActionListDeed::ActionList{[this] { ++redone; }}, ActionListDeed::ActionList{[this] { ++undone; }}, false));
        // Set back to zero so that the count covers only redos caused by keys, whatever posting
        // the deed did.
        redone = 0;
    }

    // Returns what the layer returns, true when it took the key. A key can have an effect and
    // still give false, so the tests check both.
    bool Key(std::int32_t code, EKeyModifiers modifiers, KeyEvent::Kind kind = KeyEvent::kKeyDown)
    {
        return canvas.canvasLayer->DoProcessKeyEvent(KeyEvent{code, modifiers, kind});
    }

    // Declared first, so it exists before the constructor body posts the deed and outlives the
    // export recorder.
    PlaneCanvas canvas{Point<int>(4000, 3000), Point<int>(800, 600)};
    RecordedExports exports;
    int redone = 0;
    int undone = 0;
};

TEST_F(CanvasKeysTest, CommandKeysActOnKeyDownAndAreTaken)
{
    EXPECT_TRUE(Key('Z', kCommandKey));
    EXPECT_EQ(undone, 1);
    // A held key must not undo again and again: the repeat is refused, and undone is still 1
    // further down.
    EXPECT_FALSE(Key('Z', kCommandKey, KeyEvent::kKeyRepeat));
    EXPECT_TRUE(Key('Z', kCommandKey | kShiftKey));
    EXPECT_EQ(redone, 1);
    EXPECT_EQ(undone, 1);

    EXPECT_TRUE(Key('H', kCommandKey));
    EXPECT_FALSE(canvas.Data().GetShowEdges());
    EXPECT_TRUE(canvas.Data().GetShowMeasurements());
    EXPECT_TRUE(Key('H', kCommandKey | kShiftKey));
    EXPECT_FALSE(canvas.Data().GetShowMeasurements());

    EXPECT_TRUE(Key('E', kCommandKey));
    EXPECT_TRUE(Key('E', kCommandKey | kShiftKey));
    EXPECT_TRUE(Key('E', kCommandKey | kOptionKey));
    // Plain and option-modified E both lead to the DXF export, and shift leads to the 3ds one.
    EXPECT_EQ(exports.calls, (std::vector<std::string>{"dxf", "3ds", "dxf"}));

    canvas.Data().SetCurTool(kToolMeasure);
    // The answer for this key depends on the current tool, unlike the keys above.
    EXPECT_FALSE(Key('D', kCommandKey));
    canvas.Data().SetCurTool(kToolEditPlane);
    EXPECT_TRUE(Key('D', kCommandKey));

    // With the command key, X and V are left for others to handle. The last two checks show that Z
    // and H do nothing here without it.
    EXPECT_FALSE(Key('X', kCommandKey));
    EXPECT_FALSE(Key('V', kCommandKey));
    EXPECT_FALSE(Key('Z', kNoModifiers));
    EXPECT_FALSE(Key('H', kShiftKey));
}

TEST_F(CanvasKeysTest, ZoomKeysStepTheLadderAndFitKeysActWithoutBeingTaken)
{
    double const z = canvas.view.GetZoomFactor().x;
    // Codes 187 and 107 step up, 189 and 109 step down. The pairs are crossed on purpose of
    // coverage: a step by one code is taken back by the other pair's code, and the zoom must
    // return to exactly the same rung.
    EXPECT_TRUE(Key(187, kCommandKey));
    double const up = canvas.view.GetZoomFactor().x;
    EXPECT_GT(up, z);
    EXPECT_TRUE(Key(109, kCommandKey));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, z);
    EXPECT_TRUE(Key(189, kCommandKey));
    EXPECT_LT(canvas.view.GetZoomFactor().x, z);
    EXPECT_TRUE(Key(107, kCommandKey));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, z);

    // Fit: (800 - 4) / 4000 against (600 - 4) / 3000.
    EXPECT_FALSE(Key('0', kCommandKey));
    // The height decides: 596 / 3000 is about 0.1987 and 796 / 4000 is 0.199, and the smaller one
    // lets both directions fit.
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 596.0 / 3000);
    EXPECT_FALSE(Key('0', kCommandKey | kOptionKey));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 1.0);
}

TEST_F(CanvasKeysTest, TheXKeyZoomsInWhileHeldKeepingTheMousePoint)
{
    canvas.fake.ViewPortDataPos(Point<double>(1500, 1000), true);
    Point<double> const mouse(1700, 1200);
    canvas.fake.SetMouseData(mouse);
    // The mouse's place within the pane: its local position less the scroll position. This offset
    // stays fixed while the zoom changes.
    Point<double> paneOffset = mouse;
    canvas.view.DataToLocal(paneOffset);
    paneOffset -= Point<double>(canvas.fake.ScrollPosition());
    // Goes the other way, from the current scroll position plus that offset back to data. If the
    // zoom holds the mouse point still, the result stays near mouse.
    auto const underMouse = [&] {
        Point<double> p = Point<double>(canvas.fake.ScrollPosition()) + paneOffset;
        canvas.view.LocalToData(p);
        return p;
    };

    EXPECT_TRUE(Key('X', kNoModifiers));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 2.0);
    EXPECT_NEAR(underMouse().x, mouse.x, 0.5);
    EXPECT_NEAR(underMouse().y, mouse.y, 0.5);
    // Neither a repeat nor a second press doubles the zoom again while the key is held, yet both
    // are taken.
    EXPECT_TRUE(Key('X', kNoModifiers, KeyEvent::kKeyRepeat));
    EXPECT_TRUE(Key('X', kNoModifiers));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 2.0);
    // The fake keeps the mouse in data units. The point under the fixed pane offset may have moved
    // by up to half a unit, so it is set again before the release.
    canvas.fake.SetMouseData(underMouse());
    // The release counts even with the command key down; otherwise the view would stay zoomed in
    // if a modifier were pressed during the hold.
    EXPECT_TRUE(Key('X', kCommandKey, KeyEvent::kKeyUp));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 1.0);
    EXPECT_NEAR(underMouse().x, mouse.x, 1);
    EXPECT_NEAR(underMouse().y, mouse.y, 1);
    // A second release is taken but must not halve the zoom again.
    EXPECT_TRUE(Key('X', kNoModifiers, KeyEvent::kKeyUp));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 1.0);
}

TEST_F(CanvasKeysTest, AtTheTopZoomTheXKeyDoesNothingGoingDownButHalvesComingUp)
{
    // A press would double 16, but the zoom stays there. The release still halves it, so press and
    // release do not cancel out at this zoom.
    canvas.view.SetZoom(16, Point<double>(2000, 1500));
    canvas.fake.SetMouseData(Point<double>(2000, 1500));
    EXPECT_TRUE(Key('X', kNoModifiers));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 16.0);
    EXPECT_TRUE(Key('X', kNoModifiers, KeyEvent::kKeyUp));
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 8.0);
}

TEST_F(CanvasKeysTest, TheXKeyLeavesTheViewAloneWhileAProxyIsInUse)
{
    canvas.Data().GetSourceImage()->CreateProxy(0.5);
    ASSERT_TRUE(canvas.Data().GetSourceImage()->HasProxy());
    EXPECT_TRUE(Key('X', kNoModifiers));
    // The held state is tracked apart from the zoom itself: it turns on and off with the key
    // although the zoom stays at 1.
    EXPECT_TRUE(canvas.canvasLayer->GetTemporaryZoom());
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 1.0);
    EXPECT_TRUE(Key('X', kNoModifiers, KeyEvent::kKeyUp));
    EXPECT_FALSE(canvas.canvasLayer->GetTemporaryZoom());
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 1.0);
}

TEST_F(CanvasKeysTest, SpaceHoldsTheHandOrZoomToolAndGivesTheFirstToolBack)
{
    canvas.Data().SetCurTool(kToolMarquee);
    // Space switches the tool but is reported as not taken, on the press, the repeat and the
    // release alike.
    EXPECT_FALSE(Key(' ', kNoModifiers));
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolHand);
    EXPECT_TRUE(canvas.Data().GetHandToolMode());
    EXPECT_FALSE(Key(' ', kNoModifiers, KeyEvent::kKeyRepeat));
    // Already in hand-tool mode: the remembered tool stays the marquee.
    EXPECT_FALSE(Key(' ', kCommandKey));
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolHand);
    EXPECT_FALSE(Key(' ', kNoModifiers, KeyEvent::kKeyUp));
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolMarquee);
    EXPECT_FALSE(canvas.Data().GetHandToolMode());

    EXPECT_FALSE(Key(' ', kOptionKey));
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolZoom);
    // The release ends the hold without the option key, so the modifier may be let go first.
    EXPECT_FALSE(Key(' ', kNoModifiers, KeyEvent::kKeyUp));
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolMarquee);
}

TEST(CanvasLayer, ASpaceReleaseWithoutAPressSelectsTheCreatePlaneTool)
{
    PlaneCanvas canvas;
    EXPECT_FALSE(canvas.canvasLayer->DoProcessKeyEvent(KeyEvent{' ', kNoModifiers, KeyEvent::kKeyUp}));
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolCreatePlane);
}

TEST(CanvasLayer, HandsOutTheViewToolsOnly)
{
    PlaneCanvas canvas;
    struct Case {
        ToolID tool;
        char const* tracker;
    } const cases[] = {{kToolHand, "hand"},
                       {kToolZoom, "zoom"},
                       {kToolEyedropper, "eyedropper"},
                       {kToolEditPlane, "none"},
                       {kToolMarquee, "none"}};
    for (Case const& c : cases) {
        canvas.Data().SetCurTool(c.tool);
        // Disabled first, to show that the three view tools are handed out even then.
        canvas.canvasLayer->Enabled(false);
        std::unique_ptr<Tracker> const t = canvas.canvasLayer->DoAcquireTracker(Point<double>(1, 1), false);
        // A dynamic_cast of a null pointer gives null, so having no tracker falls through to the
        // last test and reads "none". An unexpected kind of tracker reads "other" instead of
        // passing for none.
        std::string const got = dynamic_cast<HandTracker*>(t.get()) ? "hand"
            : dynamic_cast<ZoomTracker*>(t.get())                   ? "zoom"
            : dynamic_cast<EyedropperTracker*>(t.get())             ? "eyedropper"
            : t                                                     ? "other"
                                                                    : "none";
        EXPECT_EQ(got, c.tracker) << c.tool;
    }
}

TEST(CanvasLayer, ChangedImageAreasAreRedrawnTogetherWhenTheyOverlap)
{
    PlaneCanvas canvas;
    MarqueeModeManager const& marquee = *canvas.Data().GetMarqueeModeManager();
    // Each area grows by 4 on every side: {10, 10, 20, 20} becomes {6, 6, 28, 28}. Overlapping
    // areas are joined first, here to {10, 10, 30, 30}. Areas that only touch, as at x = 30, stay
    // separate, and one with no width or height is dropped even if its other side is 5.
    struct Case {
        Rect<int> first;
        Rect<int> second;
        std::vector<Rect<double>> redrawn;
    } const cases[] = {
        {{10, 10, 20, 20}, {20, 20, 20, 20}, {{6, 6, 38, 38}}},
        {{10, 10, 20, 20}, {30, 10, 20, 20}, {{6, 6, 28, 28}, {26, 6, 28, 28}}},
        {{10, 10, 20, 20}, {0, 0, 0, 0}, {{6, 6, 28, 28}}},
        {{0, 0, 0, 5}, {50, 50, 5, 5}, {{46, 46, 13, 13}}},
    };
    for (Case const& c : cases) {
        canvas.fake.ClearRecords();
        marquee.BroadCastChange(c.first, c.second, true);
        EXPECT_EQ(canvas.fake.invalidated, c.redrawn);
    }
    // Not deferred: drawn at once.
    canvas.fake.ClearRecords();
    marquee.BroadCastChange(Rect<int>(10, 10, 20, 20), Rect<int>(), false);
    EXPECT_TRUE(canvas.fake.invalidated.empty());
    EXPECT_EQ(canvas.fake.validated, (std::vector<Rect<double>>{{6, 6, 28, 28}}));
}

TEST(CanvasLayer, OnlyTheDisplaySettingsRedrawTheViewPort)
{
    PlaneCanvas canvas;
    canvas.Data().SetCurTool(kToolMarquee);
    // Clears whatever the tool change recorded, so that the three calls below start from an empty
    // list.
    canvas.fake.ClearRecords();
    canvas.Data().SetDoMultiSurfaceSelection(true);
    canvas.Data().SetClipEditsToSurface(true);
    canvas.Data().BroadcastGenericKickControls();
    EXPECT_TRUE(canvas.fake.invalidated.empty());

    // Each of the three settings must redraw the whole visible area once, with no merging of equal
    // rectangles.
    Rect<double> const port = canvas.fake.ViewPortDataArea();
    canvas.Data().SetShowEdges(false);
    canvas.Data().SetShowMeasurements(false);
    canvas.Data().SetCalcProjection(false);
    EXPECT_EQ(canvas.fake.invalidated, (std::vector<Rect<double>>{port, port, port}));

    // A disabled layer no longer answers changes to these settings.
    canvas.canvasLayer->Enabled(false);
    canvas.fake.ClearRecords();
    canvas.Data().SetShowEdges(true);
    EXPECT_TRUE(canvas.fake.invalidated.empty());
}

TEST(CanvasLayer, APlaneWhoseSelectionFlipsIsRedrawnWhileEdgesShow)
{
    PlaneCanvas canvas;
    Surface* const plane =
        canvas.Add(PerspectiveBox(Point<double>(300, 500), Point<double>(600, 480), Point<double>(310, 300),
                                  Point<double>(1800, 400), Point<double>(400, -1500)));
    Box<double> const b = plane->GetSurfaceBox().GetBox();
    // In perspective no fixed corner is the leftmost or topmost, so the bounds are taken over all
    // four.
    double const left = std::min({b.c0.x, b.c1.x, b.c2.x, b.c3.x});
    double const top = std::min({b.c0.y, b.c1.y, b.c2.y, b.c3.y});
    double const right = std::max({b.c0.x, b.c1.x, b.c2.x, b.c3.x});
    double const bottom = std::max({b.c0.y, b.c1.y, b.c2.y, b.c3.y});
    // Adding the plane may have recorded redraws of its own.
    canvas.fake.ClearRecords();
    canvas.SelectOnly(plane);
    ASSERT_EQ(canvas.fake.invalidated.size(), 1u);
    Rect<double> const r = canvas.fake.invalidated[0];
    EXPECT_DOUBLE_EQ(r.x, left - 4);
    EXPECT_DOUBLE_EQ(r.y, top - 4);
    // Four units of margin on both sides make the width grow by 8.
    EXPECT_DOUBLE_EQ(r.width, right - left + 8);
    EXPECT_DOUBLE_EQ(r.height, bottom - top + 8);

    canvas.Data().SetShowEdges(false);
    // Hiding the edges redraws the view port by itself, so the records are cleared after it and
    // before the selection changes.
    canvas.fake.ClearRecords();
    canvas.Planes().DeselectAll();
    EXPECT_TRUE(canvas.fake.invalidated.empty());
}

} // namespace
} // namespace Tavolin::test

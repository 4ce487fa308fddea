/*
 * Draws widget shapes into off-screen images and reads single pixels back, checking the colours of
 * four themes, the clip to the view rectangle and the restoring of the graphics state. The fixture
 * puts a process appearance with a settable theme in place of the current one and puts the old one
 * back afterwards. Each drawing goes through a CWidgetSkin made for one image and one view
 * rectangle. The drawing tools are reset on both sides of a test because they are shared by the
 * whole process.
 */
#include "framework/controls/native/CWidgetSkin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CProcessAppearance.h"
#include "framework/pixels/CImagePort.h"
#include "platform/graphics/GraphicsContext.h"

using namespace Kalvex;

namespace {

// An appearance whose theme a test can change between two drawings, without making a new one or
// resetting the drawing tools.
class ThemeProcess : public CProcessAppearance {
public:
    int GetColorTheme() const override { return theme; }
    // Tests that do not set a theme draw in theme 2, which is why the slider track there is
    // expected as 0x757575.
    int theme = 2;
};

class WidgetSkin : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = CProcessAppearance::Get();
        process = std::make_unique<ThemeProcess>();
        CDrawTools::Reset();
    }
    void TearDown() override
    {
        // The test's appearance goes first, then the old one is made current again. The tools are
        // reset last, so that they do not keep anything from the theme just removed.
        process.reset();
        Restore(previous);
        CDrawTools::Reset();
    }
    static void Restore(CProcessAppearance* p)
    {
        // Reinstate is reached through a static member of a derived class, so no further
        // appearance object has to be made to call it.
        struct Reinstater : CProcessAppearance {
            static void Do(CProcessAppearance* q) { Reinstate(q); }
        };
        Reinstater::Do(p);
    }
    // Drops the top byte, the alpha, so that the colours compare as plain RGB.
    std::uint32_t Pixel(CImage& port, int x, int y) { return port.GetOSPort()->PixelAt(x, y) & 0xFFFFFF; }

    CProcessAppearance* previous = nullptr;
    std::unique_ptr<ThemeProcess> process;
};

// The theme table's colours, written out per theme 0 to 3.
struct Expect {
    const char* shape;
    std::function<void(CWidgetSkin&)> draw;
    int x, y;
    // Indexed by the theme number.
    std::uint32_t colour[4];
};

TEST_F(WidgetSkin, FillsInsideEachShapeAreTheThemeColoursOfEveryTheme)
{
    // Each case draws one shape and samples one pixel well inside the part it names. The progress
    // bar is 101 wide and half done, so x 20 lies in the finished part and x 80 in the rest.
    const Expect cases[] = {
        // The box 12 by 12 at (2, 2) of a 16-high rect; the tick leaves its middle-right alone.
        {"check box off",
         [](CWidgetSkin& s) { s.DrawCheckButton(CRectL(0, 0, 40, 16), CWidgetSkin::kCB_Off, true, false, false); },
         8,
         5,
         {0xFCFCFC, 0xD1D1D1, 0x454545, 0x323232}},
        {"check box on",
         [](CWidgetSkin& s) { s.DrawCheckButton(CRectL(0, 0, 40, 16), CWidgetSkin::kCB_On, true, false, false); },
         12,
         11,
         {0x6C6C6C, 0x535353, 0xB3B3B3, 0xCCCCCC}},
        // The dot 4 by 4 at (6, 6).
        {"radio dot",
         [](CWidgetSkin& s) { s.DrawRadioButton(CRectL(0, 0, 40, 16), true, true, false, false); },
         7,
         7,
         {0xFFFFFF, 0xFFFFFF, 0x3F3F3F, 0x323232}},
        {"pressed capsule",
         [](CWidgetSkin& s) { s.DrawCapsuleButton(CRectL(0, 0, 80, 22), true, true, false, false, false); },
         40,
         11,
         {0xADADAD, 0x878787, 0x7D7D7D, 0x7D7D7D}},
        {"pressed default capsule",
         [](CWidgetSkin& s) { s.DrawCapsuleButton(CRectL(0, 0, 80, 22), true, true, false, true, false); },
         40,
         11,
         {0x4B4B4B, 0x4B4B4B, 0xE1E1E1, 0xE1E1E1}},
        {"capsule background",
         [](CWidgetSkin& s) { s.DrawCapsuleButton(CRectL(0, 0, 80, 22), true, false, false, false, false); },
         1,
         1,
         {0xF0F0F0, 0xB8B8B8, 0x535353, 0x323232}},
        {"drop-down",
         [](CWidgetSkin& s) { s.DrawDropDown(CRectL(0, 0, 80, 22), true, false, false); },
         20,
         11,
         {0xFCFCFC, 0xD1D1D1, 0x454545, 0x292929}},
        {"progress done",
         [](CWidgetSkin& s) { s.DrawProgressBar(CRectL(0, 0, 101, 20), 0.5f); },
         20,
         9,
         {0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2}},
        {"progress remaining",
         [](CWidgetSkin& s) { s.DrawProgressBar(CRectL(0, 0, 101, 20), 0.5f); },
         80,
         9,
         {0xE8E8E8, 0xB0B0B0, 0x4D4D4D, 0x2B2B2B}},
        {"slider track",
         [](CWidgetSkin& s) { s.DrawSliderTrack(CRectL(0, 0, 80, 6)); },
         40,
         3,
         {0xCCCCCC, 0x8F8F8F, 0x757575, 0x575757}},
    };
    for (int theme = 0; theme < 4; ++theme) {
        process->theme = theme;
        for (const Expect& c : cases) {
            // A new image and skin for every case, so no pixel or state of an earlier shape can
            // make a later one pass.
            CImage port(kImageFormatRGB, 32, 120, 40);
            port.ClipAll();
            CWidgetSkin skin(nullptr, CRectL(0, 0, 120, 40), &port);
            c.draw(skin);
            EXPECT_EQ(c.colour[theme], Pixel(port, c.x, c.y)) << c.shape << " in theme " << theme;
        }
    }
}

// Both shapes start at x 60 while the view rectangle ends at 50, so there is nothing to draw. The
// image is filled with white first, and a grid of points from x 50 on must stay white.
TEST_F(WidgetSkin, ARectOutsideTheViewRectDrawsNothingAndRestoresTheState)
{
    CImage port(kImageFormatRGB, 32, 120, 40);
    port.ClipAll();
    Native::GraphicsContext* g = port.GetOSPort();
    g->SetFillColor(Native::Color::White());
    g->FillRect({{0, 0}, {120, 40}});
    const int depth = g->GStateDepth();
    CWidgetSkin skin(nullptr, CRectL(0, 0, 50, 40), &port);
    skin.DrawRoundedRectButton(CRectL(60, 0, 110, 22), true, true, false, false, false);
    skin.DrawCheckButton(CRectL(60, 0, 110, 16), CWidgetSkin::kCB_On, true, false, false);
    for (int x = 50; x < 120; x += 5)
        for (int y = 0; y < 40; y += 5)
            ASSERT_EQ(0xFFFFFFu, Pixel(port, x, y)) << x << ", " << y;
    // An early way out must still undo what it began: no saved state left on the stack, no open
    // bracket, no context held, and the fill colour as it was.
    EXPECT_EQ(depth, g->GStateDepth());
    EXPECT_EQ(0u, skin.Depth());
    EXPECT_EQ(nullptr, skin.Context());
    EXPECT_EQ(Native::Color::White(), g->GetFillColor());
}

// BeginDrawing saves the graphics state once. A draw call inside it opens its own bracket but
// reuses that state, so the stack stays one deeper until EndDrawing, and the skin's depth is back
// at 1 after the call.
TEST_F(WidgetSkin, NestedBracketsShareOneSavedStateAndClipToTheViewRect)
{
    CImage port(kImageFormatRGB, 32, 120, 40);
    port.ClipAll();
    Native::GraphicsContext* g = port.GetOSPort();
    g->SetFillColor(Native::Color::White());
    g->FillRect({{0, 0}, {120, 40}});
    const int depth = g->GStateDepth();
    CWidgetSkin skin(nullptr, CRectL(0, 0, 30, 40), &port);
    // The rectangle asked for is wider than the view rectangle, so the clip must come from the
    // view rectangle, 30 wide.
    skin.BeginDrawing(CRectL(0, 0, 120, 40), nullptr, &port);
    EXPECT_EQ(depth + 1, g->GStateDepth());
    skin.DrawSliderTrack(CRectL(0, 0, 80, 6));
    EXPECT_EQ(depth + 1, g->GStateDepth());
    EXPECT_EQ(1u, skin.Depth());
    skin.EndDrawing(nullptr, &port);
    EXPECT_EQ(depth, g->GStateDepth());
    // The track reaches x 80, the view rect only 30.
    EXPECT_EQ(0x757575u, Pixel(port, 20, 3));
    EXPECT_EQ(0xFFFFFFu, Pixel(port, 40, 3));
}

} // namespace

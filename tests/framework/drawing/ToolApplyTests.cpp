#include <gtest/gtest.h>

#include "PortTestSupport.h"
#include "framework/drawing/CDrawState.h"
#include "framework/drawing/NativeColors.h"
#include "platform/graphics/ColorList.h"
#include "platform/graphics/Font.h"

namespace {

using namespace Kalvex;
using Kalvex::test::SurfacePort;

const Native::Color kStart{0.25, 0.5, 0.75, 1};

struct Fixture : ::testing::Test {
    Fixture() : port(8, 8)
    {
        ctx().SetFillColor(kStart);
        ctx().SetStrokeColor(kStart);
        ctx().SetBlendMode(99);
        ctx().SetLineWidth(42);
    }
    Native::GraphicsContext& ctx() { return port.Surface(); }
    Native::Color Named(const char* key) { return *Native::ColorList::Named("System")->ColorWithKey(key); }
    SurfacePort port;
};

using ToolApply = Fixture;

TEST_F(ToolApply, PlainBrushSetsFillColourAndBlendMode)
{
    port.SetBrush(CBrush(CColor(0xFF8000u), kDrawNormal), true);
    EXPECT_EQ(ctx().GetFillColor(), (Native::Color{1.0, 0x8080 / 65535.0, 0.0, 1.0}));
    EXPECT_EQ(ctx().GetBlendMode(), 0);
    EXPECT_EQ(ctx().GetStrokeColor(), kStart);
    EXPECT_EQ(ctx().GetLineWidth(), 42);
    EXPECT_TRUE(port.GetBrush().Equals(CBrush(CColor(0xFF8000u), kDrawNormal)));
}

TEST_F(ToolApply, WithoutApplyTheToolIsOnlyKept)
{
    port.SetBrush(CBrush(CColor(0xFFu), kDrawXor), false);
    port.SetPen(CPen(CColor(0xFFu), 5, 5, kDrawXor), false);
    port.SetFont(CFont(kTextOpaque), false);
    EXPECT_EQ(ctx().GetFillColor(), kStart);
    EXPECT_EQ(ctx().GetStrokeColor(), kStart);
    EXPECT_EQ(ctx().GetBlendMode(), 99);
    EXPECT_EQ(port.GetPen().GetWidth(), 5);
    EXPECT_EQ(port.GetFont().GetMode(), kTextOpaque);
}

TEST_F(ToolApply, DashesNeedTwoLengths)
{
    port.SetBrush(CBrush(CTexture(~0u, ~0u, 1, {4}), kDrawCopy), true);
    EXPECT_TRUE(ctx().GetLineDash().empty());
    port.SetBrush(CBrush(CTexture(~0u, ~0u, 1, {4, 2}), kDrawCopy), true);
    EXPECT_EQ(ctx().GetLineDash(), (std::vector<double>{4, 2}));
    EXPECT_EQ(ctx().GetLineDashPhase(), 1);
}

TEST_F(ToolApply, PenWidthIsHalfTheLargerSide)
{
    const struct {
        int w, h;
        double width;
    } cases[] = {{1, -1, 0.5}, {3, 0, 1.5}, {2, 5, 2.5}, {0, 0, 0}};
    for (const auto& c : cases) {
        port.SetPen(CPen(CColor(0x00FF00u), c.w, c.h, kDrawXor), true, 2.0f);
        EXPECT_EQ(ctx().GetLineWidth(), c.width) << c.w << "x" << c.h;
    }
    EXPECT_EQ(ctx().GetStrokeColor(), (Native::Color{0, 1, 0, 1}));
    EXPECT_EQ(ctx().GetBlendMode(), 25);
    EXPECT_EQ(ctx().GetFillColor(), kStart);
}

TEST_F(ToolApply, ModesAreThirtyTwoBitNumbers)
{
    port.SetPen(CPen(3, 0, 0), true);
    EXPECT_EQ(ctx().GetLineWidth(), 1.5);
    EXPECT_EQ(ctx().GetBlendMode(), 17);
    port.SetBrush(CBrush(CColor(0u), 9), true);
    EXPECT_EQ(ctx().GetBlendMode(), 17);
    port.SetBrush(CBrush(CColor(0u), 5), true);
    EXPECT_EQ(ctx().GetBlendMode(), 0);
    CFont themed(50, 0);
    EXPECT_EQ(themed.Data().themeFont, 50);
}

TEST_F(ToolApply, BrushWithPenSetsTheLineWidthAndKeepsBoth)
{
    port.SetBrushWithPen(CBrush(CColor(0u), kDrawNormal), CPen(CColor(0u), 3, 7, kDrawCopy), true);
    EXPECT_EQ(ctx().GetLineWidth(), 3.5);
    EXPECT_EQ(port.GetPen().GetHeight(), 7);
    EXPECT_EQ(ctx().GetBlendMode(), 0);
}

TEST_F(ToolApply, EraserNeverChangesTheBlendMode)
{
    port.SetEraser(CBrush(CColor(0xFFFFFFu), kDrawXor), true);
    EXPECT_EQ(ctx().GetFillColor(), Native::Color::White());
    EXPECT_EQ(ctx().GetBlendMode(), 99);
    EXPECT_EQ(port.GetEraser().GetMode(), kDrawXor);
}

TEST_F(ToolApply, ThemeBrushes)
{
    // No numbers: no colour; the blend mode still applies.
    port.SetBrush(CBrush(kDrawThemed, 0, 0, 0, 0, kDrawNormal), true);
    EXPECT_EQ(ctx().GetFillColor(), kStart);
    EXPECT_EQ(ctx().GetBlendMode(), 0);
    // A kind that is neither: nothing but the blend mode.
    port.SetBrush(CBrush(EDrawTheme(1), 5, 1, 1, 0, kDrawXor), true);
    EXPECT_EQ(ctx().GetFillColor(), kStart);
    EXPECT_EQ(ctx().GetBlendMode(), 25);
    // Brush and text colour: the text colour wins.
    port.SetBrush(CBrush(kDrawThemed, 5, -2, 0, 0, kDrawCopy), true);
    EXPECT_EQ(ctx().GetFillColor(), Native::Color::White());
    port.SetBrush(CBrush(kDrawThemed, 23, 0, 0, 0, kDrawCopy), true);
    EXPECT_EQ(ctx().GetFillColor(), Named("knobColor"));
    // A theme background fills with its colour; an erase keeps it over the brush.
    port.SetBrush(CBrush(kDrawThemed, 23, 0, 3, 1, kDrawCopy), true);
    EXPECT_EQ(ctx().GetFillColor(), Named("knobColor"));
    port.SetEraser(CBrush(kDrawThemed, 23, 0, 3, 1, kDrawCopy), true);
    EXPECT_EQ(ctx().GetFillColor(), Named("windowFrameColor"));
}

TEST_F(ToolApply, ThemePens)
{
    port.SetPen(CPen(kDrawThemed, -1, 0, 1, 1, kDrawCopy), true);
    EXPECT_EQ(ctx().GetStrokeColor(), Native::Color::Black());
    EXPECT_EQ(ctx().GetFillColor(), kStart);
    port.SetPen(CPen(kDrawThemed, 0, 47, 1, 1, kDrawCopy), true); // a text colour fills
    EXPECT_EQ(ctx().GetFillColor(), Named("textColor"));
    port.SetPen(CPen(EDrawTheme(5), -2, -2, 4, 4, kDrawNormal), true);
    EXPECT_EQ(ctx().GetStrokeColor(), Native::Color::Black());
    EXPECT_EQ(ctx().GetLineWidth(), 2);
    EXPECT_EQ(ctx().GetBlendMode(), 0);
}

TEST_F(ToolApply, FontsSetTheFontTheStrokeAndInOpaqueModeTheFill)
{
    CFont f(CString("DejaVu Sans"), 15, 0, CColor(0xFF0000u), CColor(0x0000FFu), kTextTransparent);
    port.SetFont(f, true);
    EXPECT_EQ(ctx().GetFont(), f.GetNativeFont());
    EXPECT_EQ(ctx().GetStrokeColor(), (Native::Color{1, 0, 0, 1}));
    EXPECT_EQ(ctx().GetFillColor(), kStart);
    f.SetMode(kTextOpaque);
    port.SetFont(f, true, 2.0f);
    EXPECT_EQ(ctx().GetFillColor(), (Native::Color{0, 0, 1, 1}));
    EXPECT_EQ(ctx().GetBlendMode(), 99);
    CFont missing(CString("No Such Family"), 12, 0, kTextTransparent);
    port.SetFont(missing, true);
    EXPECT_EQ(ctx().GetFont(), nullptr);
}

TEST(ToolApplyDetached, WithoutAContextNothingHappens)
{
    SurfacePort port(4, 4, 1.0, false);
    EXPECT_EQ(CBrush(CColor(1u), kDrawNormal).Data().Apply(port), nullptr);
    EXPECT_EQ(CPen().Data().Apply(port, 1), nullptr);
    EXPECT_EQ(CFont().Data().Apply(port, 1), nullptr);
    port.SetBrush(CBrush(CColor(2u), kDrawNormal), true);
    EXPECT_EQ(port.GetBrush().GetForeground().Value(), 2u);
    EXPECT_EQ(CDrawState().Apply(port), nullptr);
}

TEST_F(ToolApply, DrawStateAppliesColoursAndModeOnceAtTheEnd)
{
    CDrawState defaults;
    EXPECT_EQ(defaults.foreground, (RGBColor{0, 0, 0}));
    EXPECT_EQ(defaults.background, (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(defaults.blendMode, 17);
    EXPECT_EQ(defaults.textSize, 12);
    EXPECT_EQ(defaults.pattern1.pat[0], 0xFF);
    EXPECT_EQ(defaults.pattern2.pat[0], 0);
    port.SetDrawState(defaults);
    EXPECT_EQ(ctx().GetStrokeColor(), Native::Color::Black());
    EXPECT_EQ(ctx().GetFillColor(), Native::Color::White());
    EXPECT_EQ(ctx().GetBlendMode(), 17);
    ctx().SetBlendMode(99);
    {
        CDrawState made(port, true);
        made.blendMode = 0;
        CDrawState copy(made);
        EXPECT_EQ(copy.flags & 1u, 0u);
        EXPECT_EQ(copy.port, &port);
        copy.blendMode = 25;
        {
            CDrawState inner(copy);
        }
        EXPECT_EQ(ctx().GetBlendMode(), 99); // copies never apply themselves
    }
    EXPECT_EQ(ctx().GetBlendMode(), 0); // the one made on the port did
    CDrawState recorded;
    port.GetDrawState(recorded);
    EXPECT_EQ(recorded.blendMode, 17); // recording reads nothing
}

} // namespace

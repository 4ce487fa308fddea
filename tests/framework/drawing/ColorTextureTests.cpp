/*
 * Pins the exact numbers that colour, pattern and theme conversions produce. Colours go from
 * 16-bit channels to a packed 32-bit value and back, or to doubles from 0 to 1, so loss and gain
 * of bits are checked with worked values. Theme numbers are compared with named entries of the
 * system colour list, and the setters are then tried with such numbers on a current graphics
 * context that the test installs and removes.
 */
#include <gtest/gtest.h>

#include "framework/drawing/CColor.h"
#include "framework/drawing/CTexture.h"
#include "framework/drawing/NativeColors.h"
#include "framework/foundation/CContainer.h"
#include "platform/graphics/ColorList.h"
#include "platform/graphics/GraphicsContext.h"

namespace {

using namespace Kalvex;

TEST(CColor, FromThePlatformColourKeepsTheHighBytes)
{
    // The low byte of a channel is dropped without rounding, so 0x00FF becomes 00, and the top
    // byte of the value is filled with FF.
    CColor c(RGBColor{0xFFFF, 0x8000, 0x00FF});
    EXPECT_EQ(c.Value(), 0xFFFF8000u);
    CColor d;
    EXPECT_EQ(d.SetOSColor({0x1234, 0xABCD, 0x0100}), 0xFF12AB01u);
}

TEST(CColor, ToThePlatformColourRepeatsEachByte)
{
    // The top byte has no influence on the result. Repeating a byte equals multiplying it by 257,
    // which takes 0xFF to the full 0xFFFF.
    for (std::uint32_t top : {0x00000000u, 0xFF000000u}) {
        const RGBColor c = CColor(top | 0x123456u).GetOSColor();
        EXPECT_EQ(c, (RGBColor{0x1212, 0x3434, 0x5656}));
    }
    EXPECT_EQ(CColor(0x00FF00u).GetOSColor(), (RGBColor{0, 65535, 0}));
    // There and back: red, green and blue kept, the top byte gained.
    EXPECT_EQ(CColor(CColor(0x00ABCDEFu).GetOSColor()).Value(), 0xFFABCDEFu);
}

TEST(CColor, MakeOSColorAndTheConversionToFourDoubles)
{
    // Here too the factor is 257: 128 * 257 = 32896.
    EXPECT_EQ(MakeOSColor(255, 0, 128), (RGBColor{65535, 0, 32896}));
    ARGBColor a;
    RGBColorToARGBColor({65535, 0, 32768}, a);
    EXPECT_EQ(a.red, 1.0);
    EXPECT_EQ(a.green, 0.0);
    // Exact comparison works because the expected value is the same division by 65535, the divisor
    // that makes a full channel exactly 1.0.
    EXPECT_EQ(a.blue, 32768 / 65535.0);
    EXPECT_EQ(a.alpha, 1.0);
    EXPECT_EQ(RGBColorToNSColor({65535, 0, 32768}), (Native::Color{1.0, 0.0, 32768 / 65535.0, 1.0}));
    ARGBColor half{0.25, 0.5, 0.75, 0.5};
    EXPECT_EQ(ARGBColorToNSColor(half), (Native::Color{0.25, 0.5, 0.75, 0.5}));
}

TEST(CColor, StreamsAsOne32BitValueHonouringTheSwap)
{
    for (bool swap : {false, true}) {
        CMemoryContainer container;
        container.SetSwap(swap);
        CColor(0xFF102030u).PutStream(container);
        // Writing and reading share one container, so the position must go back to the start.
        // Without the swap the lowest byte, 0x30, is stored first; with it, the highest.
        container.SetReadPosition(0);
        const unsigned char* bytes = container.GetData();
        EXPECT_EQ(bytes[0], swap ? 0xFF : 0x30);
        CColor back;
        back.GetStream(container);
        EXPECT_EQ(back.Value(), 0xFF102030u);
    }
}

TEST(CTexture, PatternBytesAreTheWordsMostSignificantFirst)
{
    Pattern solid = CTexture().GetOSTexture();
    for (unsigned char b : solid.pat)
        EXPECT_EQ(b, 0xFF);
    CTexture t(0x01020304u, 0x05060708u, 1.5, {4, 2});
    // The first word fills bytes 0 to 3 and the second bytes 4 to 7, so 0x01020304 and 0x05060708
    // come out as 1 to 8.
    const Pattern p = t.GetOSTexture();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p.pat[i], i + 1);
    CTexture back;
    back.SetDash(2, {1, 1});
    back.SetOSTexture(p);
    EXPECT_EQ(back.Rows0To3(), 0x01020304u);
    EXPECT_EQ(back.Rows4To7(), 0x05060708u);
    EXPECT_EQ(back.DashPhase(), 2); // the dash is left alone
    EXPECT_EQ(back.DashLengths().size(), 2u);
}

TEST(NativeColors, ThemeBrushNumbers)
{
    const Native::ColorList* list = Native::ColorList::Named("System");
    // The lookups below go through list, so the test stops here if it was not found. Several brush
    // numbers may share one key.
    ASSERT_TRUE(list);
    auto key = [&](const char* k) { return list->ColorWithKey(k); };
    const struct {
        short brush;
        const char* key;
    } named[] = {{-5, "alternateSelectedControlColor"},
                 {-4, "secondarySelectedControlColor"},
                 {-3, "selectedControlColor"},
                 {21, "selectedControlColor"},
                 {31, "selectedControlColor"},
                 {1, "windowBackgroundColor"},
                 {11, "windowBackgroundColor"},
                 {54, "windowBackgroundColor"},
                 {58, "scrollBarColor"},
                 {47, "controlColor"},
                 {41, "controlHighlightColor"},
                 {19, "keyboardFocusIndicatorColor"},
                 {23, "knobColor"},
                 {24, "selectTextBackgroundColor"},
                 {26, "controlBackgroundColor"},
                 {40, "controlDarkShadowColor"},
                 {42, "controlShadowColor"},
                 {43, "controlLightHighlightColor"},
                 {55, "selectedMenuItemColor"},
                 {56, "textBackgroundColor"},
                 {57, "selectedTextBackgroundColor"}};
    for (const auto& n : named) {
        auto c = ThemeBrushToNSColor(n.brush);
        ASSERT_TRUE(c) << n.brush;
        EXPECT_EQ(*c, *key(n.key)) << n.brush;
    }
    EXPECT_EQ(*ThemeBrushToNSColor(-2), Native::Color::White());
    EXPECT_EQ(*ThemeBrushToNSColor(-1), Native::Color::Black());
    // Numbers just past both ends of the table, -6 and 59, and ones in its gaps give no colour,
    // not a default.
    for (short none : {0, 10, -6, 59, 1000})
        EXPECT_FALSE(ThemeBrushToNSColor(none)) << none;
}

TEST(NativeColors, ThemeTextColourAndBackgroundNumbers)
{
    const Native::ColorList* list = Native::ColorList::Named("System");
    const struct {
        short text;
        const char* key;
    } named[] = {{1, "controlTextColor"},
                 {45, "controlTextColor"},
                 {2, "disabledControlTextColor"},
                 {46, "disabledControlTextColor"},
                 {7, "windowFrameTextColor"},
                 {29, "windowFrameTextColor"},
                 {11, "selectedControlTextColor"},
                 {44, "selectedControlTextColor"},
                 {32, "selectedMenuItemTextColor"},
                 {35, "selectedMenuItemTextColor"},
                 {47, "textColor"},
                 {48, "textColor"}};
    for (const auto& n : named)
        EXPECT_EQ(*ThemeTextColorToNSColor(n.text), *list->ColorWithKey(n.key)) << n.text;
    EXPECT_EQ(*ThemeTextColorToNSColor(-2), Native::Color::White());
    for (short none : {0, -3, 49})
        EXPECT_FALSE(ThemeTextColorToNSColor(none)) << none;
    // Kinds 1 to 6 map to just two colours, window background or window frame; 0 and 7 lie outside
    // and give none.
    for (unsigned k : {1u, 2u, 5u})
        EXPECT_EQ(*ThemeBackgroundKindToNSColor(k), *list->ColorWithKey("windowBackgroundColor"));
    for (unsigned k : {3u, 4u, 6u})
        EXPECT_EQ(*ThemeBackgroundKindToNSColor(k), *list->ColorWithKey("windowFrameColor"));
    for (unsigned k : {0u, 7u})
        EXPECT_FALSE(ThemeBackgroundKindToNSColor(k));
}

TEST(NativeColors, SettersActOnTheCurrentContext)
{
    auto context = Native::GraphicsContext::MakeSurface(2, 2, 1, true);
    Native::GraphicsContext::SetCurrent(context);
    // Neither black nor white, so a setter that changes the wrong colour, or fails to change the
    // right one, is noticed.
    const Native::Color start{0.5, 0.5, 0, 1};
    context->SetFillColor(start);
    context->SetStrokeColor(start);
    SetTextColor(1); // the fill, not the stroke
    // Holds because the system list's text colour for number 1 is black.
    EXPECT_EQ(context->GetFillColor(), Native::Color::Black());
    EXPECT_EQ(context->GetStrokeColor(), start);
    SetStrokeColor(-2);
    EXPECT_EQ(context->GetStrokeColor(), Native::Color::White());
    SetFillColor(0); // no colour: unchanged
    EXPECT_EQ(context->GetFillColor(), Native::Color::Black());
    SetFillColor(-2);
    EXPECT_EQ(context->GetFillColor(), Native::Color::White());
    // Besides preparing the last call, this keeps later tests from drawing into this test's
    // surface.
    Native::GraphicsContext::SetCurrent(nullptr);
    SetFillColor(-1); // no current context: nothing
}

} // namespace

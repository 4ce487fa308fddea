/*
 * Builds small images over hand-written byte arrays, looks up fonts and system colors, and checks
 * the exact values that come back. Pixels are read as 0xAARRGGBB, so an expected value can be
 * worked out from the bytes in the array. Image::Make and MakeSubImage answer null for a layout or
 * area they refuse. An image reads the memory it was given, so the array has to outlive it unless
 * an owner is handed over as the last argument. Fonts are compared by pointer, since equal
 * requests share one object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/graphics/ColorList.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace {

using namespace Native;

TEST(NativeImage, LiesOverCallerMemoryWithoutACopy)
{
    std::vector<unsigned char> px = {255, 10, 20, 30, 128, 255, 0, 0}; // A, R, G, B twice
    auto premultiplied =
        Image::Make(px.data(), px.size(), 2, 1, 8, 32, 8, ColorSpace::RGB, AlphaInfo::PremultipliedFirst, true);
    auto plain = Image::Make(px.data(), px.size(), 2, 1, 8, 32, 8, ColorSpace::RGB, AlphaInfo::First, false);
    auto skip = Image::Make(px.data(), px.size(), 2, 1, 8, 32, 8, ColorSpace::RGB, AlphaInfo::NoneSkipFirst, false);
    ASSERT_TRUE(premultiplied && plain && skip);
    EXPECT_TRUE(premultiplied->Interpolates());
    EXPECT_EQ(premultiplied->Data(), px.data());
    // The bytes 255, 10, 20, 30 pack into FF 0A 14 1E, alpha in the top byte and blue in the
    // lowest.
    EXPECT_EQ(premultiplied->PixelAt(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(plain->PixelAt(1, 0), 0x80800000u); // 255 x 128 / 255
    // Here the first byte is padding, so the 128 that was alpha above is passed over: the pixel is
    // opaque and red stays 255.
    EXPECT_EQ(skip->PixelAt(1, 0), 0xFFFF0000u);
    px[1] = 99;
    // The write made after Make shows through, which proves the image holds no copy. The shift
    // binds tighter than the mask, so this picks bits 16 to 23, the red byte.
    EXPECT_EQ(premultiplied->PixelAt(0, 0) >> 16 & 0xFF, 99u);
}

TEST(NativeImage, GrayAndRGBLayouts)
{
    std::vector<unsigned char> gray = {7, 200};
    std::vector<unsigned char> rgb = {1, 2, 3, 4, 5, 6};
    auto g = Image::Make(gray.data(), gray.size(), 2, 1, 8, 8, 2, ColorSpace::Gray, AlphaInfo::None, false);
    auto c = Image::Make(rgb.data(), rgb.size(), 2, 1, 8, 24, 6, ColorSpace::RGB, AlphaInfo::None, false);
    ASSERT_TRUE(g && c);
    // One gray byte fills all three channels: 200 is 0xC8, with full alpha added.
    EXPECT_EQ(g->PixelAt(1, 0), 0xFFC8C8C8u);
    EXPECT_EQ(c->PixelAt(1, 0), 0xFF040506u);
    // Column 2 is one past the width of 2. A read outside the image gives 0 and does not touch the
    // memory behind the row.
    EXPECT_EQ(c->PixelAt(2, 0), 0u);
}

TEST(NativeImage, RefusesOtherLayoutsAndShortMemory)
{
    std::vector<unsigned char> px(64);
    // The array stays at 64 bytes; bytes is only the size that Make is told.
    auto make = [&](std::size_t bytes, int w, int h, int bpc, int bpp, std::size_t row, ColorSpace s, AlphaInfo a) {
        return Image::Make(px.data(), bytes, w, h, bpc, bpp, row, s, a, false);
    };
    // The accepted case: 4 rows of 4 pixels at 4 bytes need exactly 64 bytes. The two checks after
    // it take one byte from the total and then one from the row.
    EXPECT_NE(make(64, 4, 4, 8, 32, 16, ColorSpace::RGB, AlphaInfo::First), nullptr);
    EXPECT_EQ(make(63, 4, 4, 8, 32, 16, ColorSpace::RGB, AlphaInfo::First), nullptr);
    EXPECT_EQ(make(64, 4, 4, 8, 32, 15, ColorSpace::RGB, AlphaInfo::First), nullptr);
    // Three row steps of max / 3 reach the maximum exactly, and the 16 bytes of the last row would
    // wrap the sum to 15, which a plain comparison with 64 lets through.
    EXPECT_EQ(make(64, 4, 4, 8, 32, std::numeric_limits<std::size_t>::max() / 3, ColorSpace::RGB, AlphaInfo::First),
              nullptr);
    // From here on the memory suffices and the formats disagree: a fourth byte without a role,
    // gray at 16 bits, 5-bit components, and RGB squeezed into 8 bits.
    EXPECT_EQ(make(64, 4, 4, 8, 32, 16, ColorSpace::RGB, AlphaInfo::None), nullptr);
    EXPECT_EQ(make(64, 4, 4, 8, 16, 16, ColorSpace::Gray, AlphaInfo::None), nullptr);
    EXPECT_EQ(make(64, 4, 4, 5, 16, 16, ColorSpace::RGB, AlphaInfo::NoneSkipFirst), nullptr);
    EXPECT_EQ(make(64, 4, 4, 8, 8, 4, ColorSpace::RGB, AlphaInfo::None), nullptr);
}

TEST(NativeImage, SubImageSharesThePixelsAndKeepsTheOwner)
{
    auto memory = std::make_shared<std::vector<unsigned char>>(4 * 4);
    // Each byte holds its own index, so the gray value at (x, y) is 4 * y + x and tells where a
    // pixel came from.
    for (int i = 0; i < 16; ++i)
        (*memory)[i] = static_cast<unsigned char>(i);
    auto image =
        Image::Make(memory->data(), memory->size(), 4, 4, 8, 8, 4, ColorSpace::Gray, AlphaInfo::None, false, memory);
    // The weak pointer watches the bytes without keeping them alive. After the reset below, the
    // image holds the remaining reference.
    std::weak_ptr<std::vector<unsigned char>> watch = memory;
    memory.reset();
    // x spans 1.5 to 3.5 and widens to 1..4, while y spans 1 to 6 and is cut at the height of 4.
    auto sub = image->MakeSubImage({{1.5, 1}, {2, 5}}); // made whole and cut: x 1..4, y 1..4
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Width(), 3);
    EXPECT_EQ(sub->Height(), 3);
    // Sub-image (0, 0) is (1, 1) in the whole, byte 4 * 1 + 1 = 5; (2, 2) is (3, 3), byte 15.
    EXPECT_EQ(sub->PixelAt(0, 0), 0xFF050505u);
    EXPECT_EQ(sub->PixelAt(2, 2), 0xFF0F0F0Fu);
    // With the parent gone, the sub-image alone must hold the owner.
    image.reset();
    EXPECT_FALSE(watch.expired());
    sub.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(NativeImage, SubImageOutsideIsNull)
{
    std::vector<unsigned char> px(16);
    auto image = Image::Make(px.data(), px.size(), 4, 4, 8, 8, 4, ColorSpace::Gray, AlphaInfo::None, false);
    // The area starts at x 4, just past the last column, so nothing overlaps. The next one has no
    // width.
    EXPECT_EQ(image->MakeSubImage({{4, 0}, {2, 2}}), nullptr);
    EXPECT_EQ(image->MakeSubImage({{0, 0}, {0, 2}}), nullptr);
}

TEST(NativeFont, SameFamilySizeAndTraitsGiveTheSameObject)
{
    auto a = Font::WithFamily("DejaVu Sans", kBoldFontMask, 12);
    auto b = Font::WithFamily("dejavu sans", kBoldFontMask, 12);
    ASSERT_TRUE(a);
    // Family names match without regard to case, and both requests must yield the very same
    // object.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->FamilyName(), "DejaVu Sans");
    EXPECT_NE(a, Font::WithFamily("DejaVu Sans", 0, 12));
    EXPECT_NE(a, Font::WithFamily("DejaVu Sans", kBoldFontMask, 13));
    EXPECT_EQ(a->ToSize(12), a);
    EXPECT_EQ(a->ToSize(20), Font::WithFamily("DejaVu Sans", kBoldFontMask, 20));
    EXPECT_EQ(a->ToHaveTrait(kItalicFontMask)->Traits(), kBoldFontMask | kItalicFontMask);
    EXPECT_EQ(a->ToHaveTrait(kBoldFontMask), a);
    auto condensed = a->ToHaveTrait(kCondensedFontMask);
    // Condensed and expanded exclude each other: adding one drops the other, and bold survives.
    EXPECT_EQ(condensed->ToHaveTrait(kExpandedFontMask)->Traits(), kBoldFontMask | kExpandedFontMask);
}

TEST(NativeFont, AnUnknownFamilyGivesNoFont)
{
    EXPECT_EQ(Font::WithFamily("Lucida Grande", 0, 12), nullptr);
    EXPECT_EQ(Font::WithFamily("No Such Family At All", 0, 12), nullptr);
    // A size of zero or less is refused here, whereas the interface font functions take 0 to mean
    // their usual size.
    EXPECT_EQ(Font::WithFamily("DejaVu Sans", 0, 0), nullptr);
    EXPECT_EQ(Font::WithFamily("DejaVu Sans", 0, -3), nullptr);
}

TEST(NativeFont, MetricsScaleWithTheSize)
{
    auto small = Font::WithFamily("DejaVu Sans", 0, 10);
    auto large = Font::WithFamily("DejaVu Sans", 0, 20);
    EXPECT_EQ(small->PointSize(), 10);
    EXPECT_GT(small->Ascender(), 5);
    EXPECT_LT(small->Ascender(), 12);
    // The descender is negative, below the baseline, so a line's height is ascender minus
    // descender.
    EXPECT_LT(small->Descender(), 0);
    EXPECT_GE(small->Leading(), 0);
    EXPECT_GT(small->MaxAdvance(), 5);
    EXPECT_NEAR(large->Ascender(), 2 * small->Ascender(), 0.5);
    EXPECT_NEAR(large->Descender(), 2 * small->Descender(), 0.5);
}

TEST(NativeFont, InterfaceFontsAreOneFamilyAtTheirUsualSizes)
{
    EXPECT_EQ(Font::SystemFontOfSize(0)->PointSize(), Font::SystemFontSize());
    EXPECT_EQ(Font::SystemFontOfSize(0)->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(Font::BoldSystemFontOfSize(Font::SmallSystemFontSize())->Traits(), kBoldFontMask);
    EXPECT_EQ(Font::LabelFontOfSize(0)->PointSize(), Font::LabelFontSize());
    EXPECT_EQ(Font::PaletteFontOfSize(9)->PointSize(), 9);
    for (auto f : {Font::MessageFontOfSize(0), Font::MenuBarFontOfSize(0), Font::MenuFontOfSize(0),
                   Font::TitleBarFontOfSize(0), Font::ControlContentFontOfSize(0), Font::ToolTipsFontOfSize(0)}) {
        ASSERT_TRUE(f);
        EXPECT_EQ(f->FamilyName(), "DejaVu Sans");
        EXPECT_GT(f->PointSize(), 0);
    }
}

TEST(NativeColorList, SystemListHasTheInterfaceKeys)
{
    // Named returns a plain pointer that the caller does not delete, or null for a list it does
    // not have.
    const ColorList* list = ColorList::Named("System");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Name(), "System");
    for (const char* key : {"alternateSelectedControlColor",
                            "secondarySelectedControlColor",
                            "selectedControlColor",
                            "windowBackgroundColor",
                            "scrollBarColor",
                            "controlColor",
                            "controlHighlightColor",
                            "keyboardFocusIndicatorColor",
                            "knobColor",
                            "selectTextBackgroundColor",
                            "controlBackgroundColor",
                            "controlDarkShadowColor",
                            "controlShadowColor",
                            "controlLightHighlightColor",
                            "selectedMenuItemColor",
                            "textBackgroundColor",
                            "selectedTextBackgroundColor",
                            "controlTextColor",
                            "disabledControlTextColor",
                            "windowFrameTextColor",
                            "selectedControlTextColor",
                            "selectedMenuItemTextColor",
                            "textColor",
                            "windowFrameColor"}) {
        auto c = list->ColorWithKey(key);
        ASSERT_TRUE(c) << key;
        EXPECT_EQ(c->alpha, 1) << key;
    }
    // A light look: dark text on a light window.
    EXPECT_GT(list->ColorWithKey("windowBackgroundColor")->red, 0.8);
    EXPECT_LT(list->ColorWithKey("controlTextColor")->red, 0.2);
    // An unknown key gives an empty result, not a substitute color.
    EXPECT_FALSE(list->ColorWithKey("noSuchColor"));
    EXPECT_EQ(ColorList::Named("Apple"), nullptr);
}

} // namespace

namespace {

using namespace Native;

// A row long enough for the wide conversion and its tail, whose skipped bytes
// differ from pixel to pixel: drawn one to one, each pixel shows opaque.
TEST(NativeImage, SkippedFirstBytesDrawOpaque)
{
    // 37 is odd, so a step of 2, 4, 8 or 16 pixels leaves some over for the tail.
    const int w = 37;
    std::vector<unsigned char> px(std::size_t(w) * 4);
    // The skipped byte moves on by 4 * 29 = 116 for each pixel, modulo 256: 3, 119, 235, 95.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<unsigned char>(i * 29 + 3);
    auto image =
        Image::Make(px.data(), px.size(), w, 1, 8, 32, px.size(), ColorSpace::RGB, AlphaInfo::NoneSkipFirst, false);
    auto surface = GraphicsContext::MakeSurface(w, 1, 1, false);
    ASSERT_TRUE(image && surface);
    surface->DrawImage({{0, 0}, {double(w), 1}}, *image);
    for (int x = 0; x < w; ++x) {
        const unsigned char* p = px.data() + 4 * x;
        // For the first pixel the bytes are 3, 32, 61, 90, so 0xFF203D5A is wanted and the 3 must
        // leave no trace.
        const std::uint32_t want = 0xFF000000u | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        EXPECT_EQ(surface->PixelAt(x, 0), want) << x;
    }
}

} // namespace

/*
 * Checks colour arithmetic with hand-worked numbers and checks the handing of a colour to the
 * host's picker. The first tests convert single pixels between 8 bits, where full is 255, and 16
 * bits, where full is 32768. The conversion tests then go from RGB to YUV and back, and
 * AdjustColor's results combine both directions. The picker tests install a source that hands out
 * a procedure, call ColorPicker, and look at the request sent and the colour left behind. That
 * source is shared state that outlasts a test body, so the fixture clears it.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/images/ColorConversion.h"
#include "core/images/ColorPicker.h"
#include "core/images/ImagePixel.h"

using namespace Tavolin;

TEST(PixelTypes, DefaultsAndDepthConversions)
{
    EXPECT_EQ(ImagePixel{}, (ImagePixel{255, 255, 255, 0}));
    EXPECT_EQ(ImagePixel16{}, (ImagePixel16{255, 255, 255, 0})); // not widened
    EXPECT_EQ(PixelTraits<MattePixel>::Default(), 0);

    struct Case {
        std::uint32_t in, widened;
    };
    // The expected values agree with in * 32768 / 255 with the fraction cut off: 128 * 32768 / 255
    // = 16448.25 gives 16448. Both ends must be exact, so that full stays full.
    for (Case c : {Case{0, 0}, Case{1, 128}, Case{128, 16448}, Case{255, 32768}})
        EXPECT_EQ(Widen8To16(c.in), c.widened) << c.in;
    struct Narrow {
        std::uint32_t in, narrowed;
    };
    // Narrowing cuts off too: 32767 * 255 / 32768 = 254.99 gives 254, so only 32768 itself reaches
    // 255. Rounding to nearest would give 255 here and fail.
    for (Narrow c : {Narrow{32768, 255}, Narrow{32767, 254}, Narrow{128, 0}, Narrow{16448, 127}, Narrow{0, 0}})
        EXPECT_EQ(Narrow16To8(c.in), c.narrowed) << c.in;
    // The rules are not inverse: 1 widens to 128, which narrows back to 0, and
    // 128 comes back as 127.
    EXPECT_EQ(Narrow16To8(Widen8To16(1)), 0);
    EXPECT_EQ(Narrow16To8(Widen8To16(128)), 127);

    // Each channel, alpha included, goes through the same rule: 16384 * 255 / 32768 = 127.5
    // becomes 127.
    EXPECT_EQ(ConvertPixel<ImagePixel>(ImagePixel16{32768, 16384, 0, 32768}), (ImagePixel{255, 127, 0, 255}));
    EXPECT_EQ(ConvertPixel<ImagePixel16>(ImagePixel{255, 1, 128, 0}), (ImagePixel16{32768, 128, 16448, 0}));
}

TEST(ColorConversion, RGBtoYUVExamples)
{
    struct Case {
        const char* name;
        ImagePixel pixel; // b, g, r, a
        YUVColorSpace<std::uint8_t> yuv;
    };
    std::vector<Case> cases = {
        {"white", {255, 255, 255, 9}, {77, 255, 127, 127}},
        // Y 76, U 127 + trunc(-76 * 0.495) = 90, V 127 + 156 = 283 clamped.
        {"red", {0, 0, 255, 9}, {77, 76, 90, 255}},
        // Y 29, U 127 + trunc(226 * 0.495) = 238 (the top of the U range), V 127 - 25 = 102.
        {"blue", {255, 0, 0, 9}, {77, 29, 238, 102}},
        {"black", {0, 0, 0, 9}, {77, 0, 127, 127}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        YUVColorSpace<std::uint8_t> yuv{77, 1, 1, 1}; // the leading channel must survive
        RGBtoYUV(c.pixel, yuv);
        EXPECT_EQ(yuv, c.yuv);
    }

    YUVColorSpace<std::uint16_t> yuv16{7, 0, 0, 0};
    RGBtoYUV(ImagePixel16{0, 0, 32768, 0}, yuv16); // pure red at 16 bits
    // Y = 299 * 32768 / 1000 = 9797; U = -9797 * 495 / 1000 + 16384 = 11535;
    // V = 22971 * 877 / 1000 + 16384 = 36529, clamped to 32768.
    EXPECT_EQ(yuv16, (YUVColorSpace<std::uint16_t>{7, 9797, 11535, 32768}));
}

TEST(ColorConversion, YUVtoRGBClampsNeverWraps)
{
    struct Case {
        const char* name;
        YUVColorSpace<std::uint8_t> yuv;
        ImagePixel rgb;
    };
    std::vector<Case> cases = {
        {"black stays black", {0, 0, 127, 127}, {0, 0, 0, 42}},
        // R = (1140 * 111 + 255000) / 1000 = 381 and B = 480: both clamped;
        // G = (255000 - 43845 - 64380) / 1000 = 146.
        {"over the top", {0, 255, 238, 238}, {255, 146, 255, 42}},
        // R and B sums are negative and clamp to 0; G = (43845 + 64380) / 1000 = 108.
        {"under the bottom", {0, 0, 16, 16}, {0, 108, 0, 42}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The three colour values are there to be overwritten, while alpha 42 must come back
        // untouched because YUV carries no alpha.
        ImagePixel p{1, 2, 3, 42};
        YUVtoRGB(c.yuv, p);
        EXPECT_EQ(p, c.rgb);
    }

    ImagePixel16 p16{1, 2, 3, 500};
    YUVtoRGB(YUVColorSpace<std::uint16_t>{0, 32768, 32768, 32768}, p16);
    // R = (1140 * 16384 + 32768000) / 1000 = 51445 and B = 66060: clamped to
    // 32768, not 65535; G = (32768000 - 975 * 16384) / 1000 = 16793.
    EXPECT_EQ(p16, (ImagePixel16{32768, 16793, 32768, 500}));
}

TEST(ColorConversion, AdjustColorScalesLumaAndKeepsTheFlag)
{
    struct Case {
        const char* name;
        RGBColor in;
        double factor;
        RGBColor out;
    };
    // Only luma is scaled; the colour offsets stay. For 79, 128, 255 at 0.6, Y is 127 and becomes
    // 76, while U stays 63 above its middle and V 42 below. Then R = 76 - 47.88 = 28, G = 76 -
    // 24.885 + 24.36 = 75 and B = 76 + 128.016 = 204, each cut to a whole number.
    std::vector<Case> cases = {
        {"factor 0 gives luma 1", {255, 0, 0, 0}, 0.0, {255, 1, 1, 1}},
        {"mid grey doubled", {0, 128, 128, 128}, 2.0, {0, 255, 255, 255}},
        {"plane blue darkened", {255, 79, 128, 255}, 0.6, {255, 28, 75, 204}},
        {"flag byte kept", {7, 79, 128, 255}, 0.6, {7, 28, 75, 204}},
        {"factor 1 on grey", {3, 100, 100, 100}, 1.0, {3, 100, 100, 100}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdjustColor(c.in, c.factor), c.out);
    }
}

namespace {

// Clears the source even when an assertion ends a test early. One test's callbacks refer to a
// local of its body, so a source left installed could be called after that local is gone.
struct PickerFixture : ::testing::Test {
    ~PickerFixture() override { SetColorServicesSource(nullptr); }
};

} // namespace

TEST_F(PickerFixture, NoHostOrNoProcedureMeansNoPick)
{
    RGBColor c{9, 1, 2, 3};
    EXPECT_FALSE(ColorPicker(c));
    // Here a source exists but hands out an empty procedure, which ColorPicker has to notice
    // before calling it.
    SetColorServicesSource([] { return ColorServicesProc(); });
    EXPECT_FALSE(ColorPicker(c));
    EXPECT_EQ(c, (RGBColor{9, 1, 2, 3}));
}

TEST_F(PickerFixture, CancelLeavesTheColour)
{
    SetColorServicesSource([] {
        return ColorServicesProc([](ColorServicesRequest* r) -> std::int16_t {
            // The request is changed before the non-zero result is returned, so the test fails if
            // components are copied back without looking at the result first.
            r->components[0] = 200;
            return -128;
        });
    });
    RGBColor c{9, 1, 2, 3};
    EXPECT_FALSE(ColorPicker(c));
    EXPECT_EQ(c, (RGBColor{9, 1, 2, 3}));
}

TEST_F(PickerFixture, PickSendsTheColourUnscaledAndTakesTheLowBytes)
{
    ColorServicesRequest seen;
    SetColorServicesSource([&] {
        return ColorServicesProc([&](ColorServicesRequest* r) -> std::int16_t {
            // Copied before the answers overwrite the components; otherwise the checks below would
            // see the picked colour, not the one sent.
            seen = *r;
            r->components[0] = 0x1234;
            r->components[1] = 0x0056;
            r->components[2] = 0xFFFF;
            return 0;
        });
    });
    RGBColor c{9, 10, 20, 250};
    EXPECT_TRUE(ColorPicker(c));
    // 0x1234 comes back as 0x34 because the high byte is dropped, not scaled. The leading 9 takes
    // no part in the exchange and stays.
    EXPECT_EQ(c, (RGBColor{9, 0x34, 0x56, 0xFF}));
    EXPECT_EQ(seen.infoSize, 56);
    EXPECT_EQ(seen.selector, 0);
    EXPECT_EQ(seen.sourceSpace, 0);
    EXPECT_EQ(seen.resultSpace, 0);
    EXPECT_EQ(seen.components[0], 10);
    EXPECT_EQ(seen.components[1], 20);
    EXPECT_EQ(seen.components[2], 250);
    EXPECT_EQ(seen.components[3], 0);
    EXPECT_EQ(seen.prompt, nullptr);
    EXPECT_EQ(seen.reservedSourceInfo, nullptr);
}

// Icon references drawn by the graphics context: the system's alert icons and pictures,
// as large as fit, placed by the alignment, upright in y-up space, dimmed by the
// transform, at the device's pixels; and the holders counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/IconReferences.h"
#include "platform/graphics/Image.h"

namespace {

using namespace Native;

// A transparent bitmap of y-up user space, as the framework's ports hand one to
// PlotIconRef after mapping the destination.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h), bytes(std::size_t(w) * std::size_t(h) * 4, 0)
    {
        context = GraphicsContext::MakeBitmap(bytes.data(), bytes.size(), w, h, 8, 32, std::size_t(w) * 4,
                                              ColorSpace::RGB, AlphaInfo::PremultipliedFirst);
    }
    // From the top-left, as the screen shows it.
    std::uint32_t At(int x, int y) const { return context->PixelAt(x, y); }
    std::uint32_t Alpha(int x, int y) const { return At(x, y) >> 24; }
    // The inked pixels' bounds (left, top, right, bottom, exclusive), -1s for none.
    std::vector<int> Ink() const
    {
        std::vector<int> b = {width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Alpha(x, y) > 64) {
                    b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
                    b[2] = std::max(b[2], x + 1), b[3] = std::max(b[3], y + 1);
                }
        return b[2] < 0 ? std::vector<int>{-1, -1, -1, -1} : b;
    }
    int width, height;
    std::vector<unsigned char> bytes;
    std::shared_ptr<GraphicsContext> context;
};

TEST(IconReferences, SystemIconsAreSharedAndCountTheirHolders)
{
    const void* note = GetIconRef(kNoteIconType);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(GetIconRef(kNoteIconType), note);
    const int held = IconRefCount(note);
    ReleaseIconRef(note);
    EXPECT_EQ(IconRefCount(note), held - 1);
    ReleaseIconRef(note);
    EXPECT_NE(GetIconRef(kStopIconType), GetIconRef(kCautionIconType));
    EXPECT_EQ(GetIconRef(0x61626364), nullptr) << "an unknown type";
    EXPECT_EQ(MakeIconRef(nullptr), nullptr);
    AcquireIconRef(nullptr);
    ReleaseIconRef(nullptr);
    EXPECT_EQ(IconRefCount(nullptr), 0);
    // An address the platform made no reference at is none: ignored and drawn as nothing.
    static const int notAnIcon = 7;
    AcquireIconRef(&notAnIcon);
    EXPECT_EQ(IconRefCount(&notAnIcon), 0);
    EXPECT_EQ(notAnIcon, 7);
}

// The stop icon, a red octagon, is a square as large as fits, placed by the alignment.
TEST(IconReferences, TheIconIsTheLargestSquareThatFitsPlacedByTheAlignment)
{
    const void* stop = GetIconRef(kStopIconType);
    const struct {
        int w, h, alignment;
        int left, top; // of the 40-point square on the screen
    } cases[] = {
        {100, 40, kIconAlignCentre, 30, 0},
        {100, 40, kIconAlignNone, 30, 0},
        {100, 40, 1 | 8, 0, 0},
        {100, 40, 1 | 12, 60, 0},
        {40, 100, kIconAlignCentre, 0, 30},
        {40, 100, 4 | 2, 0, 0},
        {40, 100, 4 | 3, 0, 60},
        {40, 100, kIconAlignTopLeft, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " alignment " << c.alignment);
        Canvas canvas(c.w, c.h);
        canvas.context->PlotIconRef(stop, {{0, 0}, {double(c.w), double(c.h)}}, c.alignment, kIconTransformNone);
        const std::vector<int> ink = canvas.Ink();
        // The octagon stands 2 of 64 units inside its square: about 1 point here.
        EXPECT_NEAR(ink[0], c.left + 1, 1);
        EXPECT_NEAR(ink[1], c.top + 1, 1);
        EXPECT_NEAR(ink[2], c.left + 39, 1);
        EXPECT_NEAR(ink[3], c.top + 39, 1);
        const std::uint32_t middle = canvas.At(c.left + 20, c.top + 8);
        EXPECT_EQ(middle >> 24, 255u);
        EXPECT_GT((middle >> 16) & 0xFF, 150u) << "red";
        EXPECT_LT((middle >> 8) & 0xFF, 80u);
    }
    ReleaseIconRef(stop);
}

// Upright in y-up space: the caution triangle's point is at the top of the screen.
TEST(IconReferences, IconsAreUprightAndTheDimmedTransformHalvesThem)
{
    const void* caution = GetIconRef(kCautionIconType);
    Canvas plain(64, 64), dimmed(64, 64);
    plain.context->PlotIconRef(caution, {{0, 0}, {64, 64}}, kIconAlignCentre, kIconTransformNone);
    dimmed.context->PlotIconRef(caution, {{0, 0}, {64, 64}}, kIconAlignCentre, kIconTransformDimmed);
    int top = 0, bottom = 0;
    for (int x = 0; x < 64; ++x) {
        top += plain.Alpha(x, 10) > 128;
        bottom += plain.Alpha(x, 55) > 128;
    }
    EXPECT_LT(top, bottom / 3) << "narrow at the top, wide at the bottom";
    EXPECT_EQ(plain.Alpha(32, 30), 255u);
    EXPECT_NEAR(int(dimmed.Alpha(32, 30)), 127, 1);
    ReleaseIconRef(caution);
}

// A picture of two pixels, red and blue, keeps its shape and lies upright; its
// reference lives for as long as someone holds it.
TEST(IconReferences, APictureKeepsItsShapeAndItsHolders)
{
    std::vector<unsigned char> px = {255, 255, 0, 0, 255, 0, 0, 255}; // A, R, G, B: red, blue
    auto image = Image::Make(px.data(), px.size(), 2, 1, 8, 32, 8, ColorSpace::RGB, AlphaInfo::PremultipliedFirst,
                             false, std::make_shared<std::vector<unsigned char>>(px));
    ASSERT_TRUE(image);
    const void* ref = MakeIconRef(image);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(IconRefCount(ref), 1);
    AcquireIconRef(ref);
    EXPECT_EQ(IconRefCount(ref), 2);
    Canvas canvas(40, 40);
    canvas.context->PlotIconRef(ref, {{0, 0}, {40, 40}}, kIconAlignCentre, kIconTransformNone);
    EXPECT_EQ(canvas.Ink(), (std::vector<int>{0, 10, 40, 30})) << "40 by 20 in the middle";
    EXPECT_EQ(canvas.At(5, 20), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(35, 20), 0xFF0000FFu);
    ReleaseIconRef(ref);
    EXPECT_EQ(IconRefCount(ref), 1);
    ReleaseIconRef(ref); // the last holder frees it
    EXPECT_EQ(IconRefCount(ref), 0) << "and it is no reference any more";
}

// On a dense surface the icon is drawn at the device's pixels: its edge steps by one
// device pixel, not by one point.
TEST(IconReferences, ADenseSurfaceGetsTheIconAtItsPixels)
{
    auto dense = GraphicsContext::MakeSurface(32, 32, 2.0, false);
    ASSERT_TRUE(dense);
    const void* note = GetIconRef(kNoteIconType);
    dense->PlotIconRef(note, {{0, 0}, {32, 32}}, kIconAlignCentre, kIconTransformNone);
    ReleaseIconRef(note);
    ASSERT_EQ(dense->PixelWidth(), 64);
    // The disc's left edge along the middle row: partly covered pixels one device
    // pixel wide, not pairs of equal pixels.
    int partial = 0;
    for (int x = 0; x < 8; ++x) {
        const std::uint32_t a = dense->PixelAt(x, 32) >> 24;
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 1);
    EXPECT_EQ(dense->PixelAt(32, 4) >> 24, 255u) << "the disc reaches near the top";
}

} // namespace

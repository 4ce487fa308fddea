/*
 * Paints measurements into a plain picture with WriteMeasurements and checks handles and labels
 * pixel by pixel. Scene supplies the document with its source picture, and BoxRenderer stands in
 * for the text renderer: it records the texts asked for and returns boxes of a known size and
 * colour, so a label's place can be read from the picture. The tests cover which labels appear at
 * which length, where they sit, 16-bit colours, painting order, number format and a measurement of
 * zero length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "CommaLocale.h"
#include "MeasurementScene.h"
#include "core/exchange/WriteMeasurements.h"
#include "core/images/SourceImage.h"

using namespace Tavolin;

namespace {

// Members are in the order blue, green, red, alpha, so the red of kDistanceBox is 3.
ImagePixel const kGrey{90, 90, 90, 255};
ImagePixel const kDistanceBox{1, 2, 3, 255};
ImagePixel const kAngleBox{4, 5, 6, 255};

// Labels as boxes of one colour, 9 x 5 for distances and 7 x 3 for angles.
struct BoxRenderer : MeasurementLabelRenderer {
    // Install returns the renderer that was active before, and the destructor puts it back. A
    // BoxRenderer must therefore outlive the WriteMeasurements call that is to use it, and nested
    // ones must end in reverse order.
    BoxRenderer() : previous(Install(this)) {}
    ~BoxRenderer() override { Install(previous); }
    std::unique_ptr<Image<ImagePixel>> RenderLabel(std::wstring const& text) override
    {
        texts.push_back(text);
        // The two kinds of label are told apart by their text alone: angle texts end in a degree
        // sign.
        bool const angle = !text.empty() && text.back() == L'\u00B0';
        auto image = std::make_unique<Image<ImagePixel>>(angle ? Point<int>(7, 3) : Point<int>(9, 5), false);
        for (auto it = image->begin(); it != image->end(); ++it)
            **it = angle ? kAngleBox : kDistanceBox;
        return image;
    }
    // In the order of the calls; the first test relies on the distance text coming first.
    std::vector<std::wstring> texts;
    MeasurementLabelRenderer* previous;
};

struct Scene : support::MeasurementScene {
    explicit Scene(bool sixteen = false)
    {
        auto picture = std::make_unique<ImageReference<TiledImage>>(sixteen ? kReference16Bit : kReference8Bit,
                                                                    Point<int>(800, 700));
        picture->CreateArea(picture->Bounds());
        // Get8 is null for the 16-bit picture, which stays as CreateArea made it.
        if (auto* p = picture->Get8())
            for (auto it = p->begin(); it != p->end(); ++it)
                **it = kGrey;
        Data().InstallSourceImage(std::make_unique<SourceImage>(std::move(picture), L""));
    }
    ImageReference<TiledImage>& Image() { return *Data().GetSourceImage()->GetImage(); }
};

// Widens character by character, which is enough for the digits, point and sign that the number
// formats give.
std::wstring Expected(char const* format, double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return std::wstring(buffer, buffer + std::string(buffer).size());
}

// O is the outline colour, W is white, and the dots are corners that the test does not look at.
// The 6 x 6 model reaches from 3 pixels before the rounded end point to 2 after it, in both
// directions.
constexpr char const* kHandleModel[6] = {".OOOO.", "OOWWOO", "OWWWWO", "OWWWWO", "OOWWOO", ".OOOO."};

TEST(WriteMeasurements, HandlesAtBothEndsAndLabelsFromTheirLengths)
{
    struct Case {
        double length;
        std::size_t labels;
    };
    // The lengths sit on both sides of the two limits: a distance label appears from 15 on, and
    // the angle label joins it from 50 on.
    for (Case c : {Case{14, 0}, Case{15, 1}, Case{49, 1}, Case{50, 2}}) {
        Scene scene;
        BoxRenderer renderer;
        Point<double> const e1(300, 400);
        Point<double> const e2(300 + c.length, 400);
        scene.Add(e1, e2);
        WriteMeasurements(scene.document);
        EXPECT_EQ(renderer.texts.size(), c.labels) << c.length;
        if (c.labels >= 1) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.2f", scene.LengthOf(e1, e2));
            EXPECT_EQ(renderer.texts[0], std::wstring(buffer, buffer + std::string(buffer).size()));
        }
        ImagePixel const outline{255, 128, 79, 255};
        ImagePixel const white{255, 255, 255, 255};
        for (Point<double> e : {e1, e2}) {
            int const x = static_cast<int>(std::lround(e.x));
            int const y = static_cast<int>(std::lround(e.y));
            for (int row = 0; row < 6; ++row)
                for (int col = 0; col < 6; ++col) {
                    char const m = kHandleModel[row][col];
                    if (m == '.')
                        continue;
                    // For the end at (300, 400), row 0 and column 2 is the pixel (299, 397), an O.
                    EXPECT_EQ(scene.Image().Get8()->Get(x - 3 + col, y - 3 + row), m == 'O' ? outline : white)
                        << c.length << " " << row << " " << col;
                }
        }
    }
}

TEST(WriteMeasurements, LabelsSitAlongTheLineFromTheStart)
{
    struct Case {
        double length, distanceAt, angleAt;
    };
    // distanceAt and angleAt are distances from the start to the centres of the two labels, in
    // pixels along the line.
    for (Case c : {Case{60, 45, 23}, Case{100, 60, 30}, Case{300, 150, 30}}) {
        Scene scene;
        BoxRenderer renderer;
        // A slanted line: the places are along it, rounded.
        double const dx = 0.6;
        // (0.6, -0.8) has length 1, so c.length is the line's true length and place(d) is exactly
        // d along it. For length 60 the distance label at 45 is centred on (227.2, 464.4), rounded
        // to (227, 464).
        double const dy = -0.8;
        Point<double> const e1(200.2, 500.4);
        scene.Add(e1, Point<double>(e1.x + dx * c.length, e1.y + dy * c.length));
        WriteMeasurements(scene.document);
        auto place = [&](double d) {
            return Point<int>(static_cast<int>(std::lround(e1.x + dx * d)),
                              static_cast<int>(std::lround(e1.y + dy * d)));
        };
        ImageReference<TiledImage>& image = scene.Image();
        Point<int> const dp = place(c.distanceAt);
        // The 9 x 5 box's corners are at centre - (4, 2) and centre + (4, 2).
        EXPECT_EQ(image.Get8()->Get(dp.x - 4, dp.y - 2), kDistanceBox) << c.length;
        EXPECT_EQ(image.Get8()->Get(dp.x + 4, dp.y + 2), kDistanceBox) << c.length;
        // One pixel further out must not be box colour; with the two corners above this fixes the
        // label's place and not just its presence.
        EXPECT_NE(image.Get8()->Get(dp.x - 5, dp.y - 2), kDistanceBox) << c.length;
        Point<int> const ap = place(c.angleAt);
        EXPECT_EQ(image.Get8()->Get(ap.x - 3, ap.y - 1), kAngleBox) << c.length;
        EXPECT_EQ(image.Get8()->Get(ap.x + 3, ap.y + 1), kAngleBox) << c.length;
        EXPECT_NE(image.Get8()->Get(ap.x + 3, ap.y + 2), kAngleBox) << c.length;
    }
}

TEST(WriteMeasurements, SixteenBitColoursAreWidened)
{
    Scene scene(true);
    BoxRenderer renderer;
    scene.Add(Point<double>(300, 400), Point<double>(400, 400));
    WriteMeasurements(scene.document);
    // Row 0, column 2 of the handle at (300, 400), an outline pixel. Its red is 79 * 32768 / 255,
    // rounded down to 10151.
    ImagePixel16 const rim = scene.Image().Get16()->Get(299, 397);
    EXPECT_EQ(rim.r, 10151);
    EXPECT_EQ(rim.g, 16448);
    EXPECT_EQ(rim.b, 32768);
    EXPECT_EQ(rim.a, 32768);
    // Row 2, column 3 of the handle at (400, 400), which is white.
    ImagePixel16 const centre = scene.Image().Get16()->Get(400, 399);
    EXPECT_EQ(centre.r, 32768);
    EXPECT_EQ(centre.b, 32768);
    // The distance label, 9 x 5 around (360, 400), with each channel v as v x 32768 / 255.
    ASSERT_EQ(renderer.texts.size(), 2u);
    // The product is formed in int before the division, so it neither overflows nor loses the
    // fraction early.
    auto widened = [](int v) { return static_cast<std::uint16_t>(v * 32768 / 255); };
    for (Point<int> at : {Point<int>(356, 398), Point<int>(364, 402), Point<int>(360, 400)}) {
        ImagePixel16 const p = scene.Image().Get16()->Get(at.x, at.y);
        EXPECT_EQ(p.b, widened(kDistanceBox.b)) << at.x << "," << at.y;
        EXPECT_EQ(p.g, widened(kDistanceBox.g)) << at.x << "," << at.y;
        EXPECT_EQ(p.r, widened(kDistanceBox.r)) << at.x << "," << at.y;
        EXPECT_EQ(p.a, 32768) << at.x << "," << at.y;
    }
    // Ties the formula to a fixed number: 3 * 32768 / 255 is 385.5 and is cut to 385.
    EXPECT_EQ(widened(kDistanceBox.r), 385);
    // Just outside the box the picture is as it was: the label covers no more.
    EXPECT_NE(scene.Image().Get16()->Get(355, 398).r, widened(kDistanceBox.r));
}

TEST(WriteMeasurements, OfTwoOverlappingMeasurementsTheLaterInHitTestOrderIsPaintedOver)
{
    ImagePixel const outline{255, 128, 79, 255};
    for (bool firstSelected : {true, false}) {
        Scene scene;
        BoxRenderer renderer;
        // The first's distance label (9 x 5 around (360, 400)) holds the second's end
        // handle, whose lower rim passes (357, 401).
        Measurement* first = scene.Add(Point<double>(300, 400), Point<double>(400, 400));
        Measurement* second = scene.Add(Point<double>(360, 300), Point<double>(360, 400));
        // Selection changes the place in the hit-test list: the selected measurement comes first
        // there and is painted first, so the other one ends up on top.
        first->selected = firstSelected;
        std::list<Measurement*> const order = scene.Measures().GetHitTestOrderedList();
        ASSERT_EQ(order.size(), 2u);
        // The expectation is taken from the list itself, and the next line makes sure that the
        // order really flips between the two rounds.
        Measurement* const later = order.back();
        ASSERT_EQ(later, firstSelected ? second : first);
        WriteMeasurements(scene.document);
        // Pixel (357, 401) is row 4, column 0 of the second's handle and also lies in the first's
        // label, which spans x 356 to 364 and y 398 to 402. Whichever was painted last shows
        // there.
        ImagePixel const rim = scene.Image().Get8()->Get(357, 401);
        EXPECT_EQ(rim, later == second ? outline : kDistanceBox) << firstSelected;
        // The handle's top rim lies above the label: it is there either way.
        EXPECT_EQ(scene.Image().Get8()->Get(358, 397), outline) << firstSelected;
    }
}

TEST(WriteMeasurements, TextsInThePosixNumberFormWhateverTheLocale)
{
    // Stays in force until the end of the test, so all the texts below are formed under it.
    support::CommaLocale comma;
    EXPECT_EQ(DistanceLabelText(12.3456), L"12.35");
    EXPECT_EQ(DistanceLabelText(3), L"3.00");
    EXPECT_EQ(DistanceLabelText(2), L"2.00");
    EXPECT_EQ(DistanceLabelText(12345.5), Expected("%.2f", 12345.5));
    EXPECT_EQ(AngleLabelText(45), L"45.0\u00B0");
    EXPECT_EQ(AngleLabelText(90), L"90.0\u00B0");
}

TEST(WriteMeasurements, ZeroLengthPaintsBothHandlesAtOnePointAndNoLabel)
{
    Scene scene;
    BoxRenderer renderer;
    scene.Add(Point<double>(300, 400), Point<double>(300, 400));
    WriteMeasurements(scene.document);
    EXPECT_TRUE(renderer.texts.empty());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The pixel is row 3, column 3 of the handle, which is white; the next one is
    // column 0 of the same row, its outline.
    EXPECT_EQ(scene.Image().Get8()->Get(300, 400), (ImagePixel{255, 255, 255, 255}));
    EXPECT_EQ(scene.Image().Get8()->Get(297, 400), (ImagePixel{255, 128, 79, 255}));
}

} // namespace

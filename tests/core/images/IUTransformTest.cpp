/*
 * Checks the filtered colour warp and the alpha warp against pixels worked out in the tests.
 * Builders make images whose pixels vary by position, some with absent tiles; a test warps one
 * into another and reads the result back with Get. Expected colours come from the source's own
 * samplers, at positions stepped along the row, and then the alpha rule is applied. The
 * comparisons are exact, so those positions must start at the same column and add up in the same
 * order as the warp's. Warps write in place, so tests that need the old pixels copy or rebuild the
 * destination.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "core/images/IUTransformAlpha.h"
#include "core/images/IUTransformArea.h"
#include "core/images/ImageReference.h"
#include "core/images/RowPool.h"
#include "core/model/Box.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/RectOps.h"
#include "core/model/TransformMatrix.h"
#include "support/ProgressRecorder.h"

using namespace Tavolin;

namespace {

using Tiled8 = TiledImage<ImagePixel>;
using Tiled16 = TiledImage<ImagePixel16>;

// 8-pixel checks of two colours with alphas that vary by position, over
// several tiles.
std::unique_ptr<Tiled8> Checkerboard(int w, int h)
{
    auto image = std::make_unique<Tiled8>(Point<int>(w, h), true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The parity of the two check indices picks the colour: (7, 0) is dark, (8, 0) light,
            // (8, 8) dark again. Dark alphas run from 150 to 249 and light ones from 206 to 255,
            // so no pixel is transparent.
            bool const dark = ((x / 8) + (y / 8)) % 2 == 0;
            image->Set(dark ? ImagePixel{20, 40, 60, std::uint8_t(150 + x % 100)}
                            : ImagePixel{230, 210, 190, std::uint8_t(255 - y % 50)},
                       x, y);
        }
    return image;
}

using testing_support::Filled;

// The destination-to-source matrix that takes the destination rectangle onto quad.
TransformMatrix OntoQuad(Point<int> size, Box<double> const& quad)
{
    // The corners go top left, top right, bottom left, bottom right, not round the outline. kQuad
    // and the other quads use the same order; swapping the last two would twist the mapping.
    Box<double> const rect({0, 0}, {double(size.x), 0}, {0, double(size.y)}, {double(size.x), double(size.y)});
    // The right-hand factor acts first: it takes a destination point back to the shape that
    // CreateMatrix maps onto a box, and the left-hand one carries it onto the quad.
    return CreateMatrix(quad) * CreateInverseMatrix(CreateMatrix(rect));
}

// Lies wholly inside the 300 x 280 source that the perspective test reads. It is no parallelogram,
// which would need (280.5, 271.75) as its last corner, so the mapping can't be affine.
Box<double> const kQuad({12.5, 8.25}, {290.0, 30.0}, {3.0, 250.0}, {260.0, 270.5});

ImageFilterType const kFilters[] = {kNearestFilter, kBilinearFilter, kBicubicFilter};

} // namespace

TEST(IUTransformArea, IdentityCopiesExactly)
{
    auto source = Checkerboard(300, 270);
    // The plain identity, and the same mapping through the projective path.
    for (TransformMatrix const& m : {CreateTransMatrix::Identity(), TransformMatrix(2, 0, 0, 0, 2, 0, 0, 0, 2)}) {
        // At whole-number positions the three filters must give the source pixel itself, so one
        // expected value serves them all, the pixels on the borders included.
        for (ImageFilterType filter : kFilters) {
            SCOPED_TRACE(::testing::Message() << "filter " << filter << " m8 " << m[8]);
            auto destination = Filled(source->Size(), ImagePixel{0, 0, 0, 77});
            IUTransformArea(*source, *destination, destination->Bounds(), m, filter, false, false, nullptr);
            Image<ImagePixel> flat(source->Size(), true);
            for (int y = 0; y < 270; ++y)
                for (int x = 0; x < 300; ++x)
                    flat.Set(ImagePixel{0, 0, 0, 255}, x, y);
            IUTransformArea(*source, flat, flat.Bounds(), m, filter, false, true, nullptr);
            for (int y = 0; y < 270; ++y)
                for (int x = 0; x < 300; ++x) {
                    ImagePixel want = source->Get(x, y);
                    ASSERT_EQ(flat.Get(x, y), want) << x << ", " << y; // multiplied by 255 / 255
                    want.a = 77; // inside the source: the old coverage stays
                    ASSERT_EQ(destination->Get(x, y), want) << x << ", " << y;
                }
        }
    }
}

TEST(IUTransformArea, PerspectiveWarpEqualsPointSampling)
{
    auto source = Checkerboard(300, 280);
    Point<int> const size(270, 260);
    TransformMatrix const m = OntoQuad(size, kQuad);
    // If the quad became a parallelogram, this test would quietly run the affine path and prove
    // nothing about the division.
    ASSERT_FALSE(m.IsAffine());
    for (ImageFilterType filter : kFilters) {
        for (bool multiply : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "filter " << filter << " multiply " << multiply);
            auto destination = Filled(size, ImagePixel{1, 1, 1, 200});
            // The area overhangs the destination at the left, right and bottom. The expected
            // positions start at column 0, the clipped edge, and not at -10.
            IUTransformArea(*source, *destination, Rect<int>(-10, 0, 400, 300), m, filter, false, multiply, nullptr);
            for (int y = 0; y < size.y; ++y) {
                // The three sums are stepped along the row and then divided, as the exact
                // comparison needs. Transform, which works out each point afresh, is held to 1e-9
                // only, because its last bits may differ.
                double X = m[0] * 0 + m[1] * y + m[2], Y = m[3] * 0 + m[4] * y + m[5], D = m[6] * 0 + m[7] * y + m[8];
                for (int x = 0; x < size.x; ++x, X += m[0], Y += m[3], D += m[6]) {
                    double const sx = X / D, sy = Y / D;
                    Point<double> p;
                    Transform(Point<double>(x, y), p, m);
                    ASSERT_NEAR(p.x, sx, 1e-9);
                    ASSERT_NEAR(p.y, sy, 1e-9);
                    auto rnd = [](double v) { return int(v > 0 ? v + 0.5 : v - 0.5); };
                    ImagePixel want = filter == kNearestFilter ? source->Get(rnd(sx), rnd(sy))
                        : filter == kBilinearFilter            ? source->Get(sx, sy)
                                                               : source->BicubicGet(sx, sy);
                    // The lower bound is tested before rounding and the upper one after it. -0.4
                    // rounds to column 0 and yet is outside; 299.4 is inside, and 299.5 rounds to
                    // 300 and is outside.
                    bool const inside = sx >= 0 && sy >= 0 && rnd(sx) < 300 && rnd(sy) < 280;
                    if (multiply)
                        want.a = std::uint8_t(200.0 / 255.0 * want.a);
                    else if (inside)
                        want.a = 200;
                    ASSERT_EQ(destination->Get(x, y), want) << x << ", " << y;
                }
            }
        }
    }
}

// Noise over several tiles: no two neighbours alike, so any slip in a sample shows.
template <class Image8>
void FillNoise(Image8& image, std::uint32_t seed)
{
    for (int y = 0; y < image.Size().y; ++y)
        for (int x = 0; x < image.Size().x; ++x) {
            // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on every
            // machine. It moves on for each pixel, even where the write is dropped into an absent
            // tile, so images of one size and seed agree wherever both have pixels.
            seed = seed * 1664525u + 1013904223u;
            image.Set(ImagePixel{std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(seed >> 8),
                                 std::uint8_t(seed >> 3)},
                      x, y);
        }
}

// The flags of one call.
struct WarpFlags {
    bool skip, multiply;
};
// The four combinations of skip and multiply; the tests run their matrices through each of them.
WarpFlags const kWarpFlags[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// Counts the pixels of after (the destination warped over area, before
// holding it as it was) that differ from the rule worked out pixel by pixel
// through the source's own samplers, reporting the first few.
template <class Source, class Destination>
int WarpMismatches(Source const& source, Destination const& before, Destination const& after, Rect<int> area,
                   TransformMatrix const& m, ImageFilterType filter, WarpFlags f, bool absentColumn = false)
{
    int mismatches = 0;
    Point<int> const size = before.Size();
    // The limit is looked at between rows, so a row that has begun is reported to its end and the
    // count can pass 5.
    for (int y = 0; y < size.y && mismatches < 5; ++y) {
        // Positions start at area.x without clipping, and the loop below starts at column 0. The
        // area must therefore not begin left of the destination, or the first steps would be
        // missed.
        double X = m[0] * area.x + m[1] * y + m[2], Y = m[3] * area.x + m[4] * y + m[5];
        double D = m[6] * area.x + m[7] * y + m[8];
        for (int x = 0; x < size.x; ++x) {
            ImagePixel want = before.Get(x, y);
            bool const inArea = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            if (inArea) {
                double const sx = m.IsAffine() ? X : X / D, sy = m.IsAffine() ? Y : Y / D;
                // The step comes before the skip test, so a transparent pixel that is passed over
                // still moves the position on for its right-hand neighbours.
                X += m[0];
                Y += m[3];
                D += m[6];
                std::uint8_t const old = want.a;
                if (!(f.skip && old == 0)) {
                    // Anything but bilinear is taken as bicubic here, so this helper can't judge
                    // the nearest filter.
                    want = filter == kBilinearFilter ? source.Get(sx, sy) : source.BicubicGet(sx, sy);
                    // Rounds in double and leaves out the cast to int, as a vanishing divisor
                    // gives positions that are infinite or NaN, where the cast would be undefined.
                    // NaN fails the comparisons below and so counts as outside.
                    auto rnd = [](double v) { return v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); };
                    if (f.multiply)
                        want.a = std::uint8_t(old / 255.0 * want.a);
                    else if (sx >= 0 && sy >= 0 && rnd(sx) < source.Size().x && rnd(sy) < source.Size().y)
                        want.a = old;
                }
            }
            // Overrides whatever was worked out for tile column 1: the warp must neither create
            // that tile nor write to it, so the default pixel is read there.
            if (absentColumn && x >= 256 && x < 512)
                want = ImagePixel{};
            if (after.Get(x, y) != want) {
                ++mismatches;
                ADD_FAILURE() << "at " << x << ", " << y;
            }
        }
    }
    return mismatches;
}

TEST(IUTransformArea, EveryMatrixAndFlagMatchesTheSamplers)
{
    Tiled8 tiled(Point<int>(600, 530), true);
    FillNoise(tiled, 7);
    Image<ImagePixel> flat(Point<int>(600, 530), false);
    FillNoise(flat, 7);
    // The same picture with two tiles missing, which read as the default pixel.
    Tiled8 holey(Point<int>(600, 530), false);
    // Present are the top row of tiles, the left column and the bottom right corner. Since the
    // noise runs through the same sequence, the pixels that exist equal those of tiled.
    holey.CreateArea(Rect<int>(0, 0, 600, 256));
    holey.CreateArea(Rect<int>(0, 256, 256, 274));
    holey.CreateArea(Rect<int>(512, 512, 88, 18));
    FillNoise(holey, 7);
    Point<int> const size(520, 300);
    struct Case {
        char const* name;
        TransformMatrix m;
    };
    // Positions a hair above or below multiples of 1 / 256 (the divisor is 3).
    double const hair = std::ldexp(1.0, -30);
    // With the hair case, column 1 reads (0.75 + 30) / 3 = 10.25, which is 64 / 256 past a whole
    // pixel, plus or minus the hair. Beyond the horizon the divisor is 0.004 * y - 0.5: negative
    // above row 125, about zero there and positive below.
    std::vector<Case> const cases = {
        {"perspective onto a quad",
         OntoQuad(size, Box<double>({12.5, 8.25}, {590.0, 30.0}, {3.0, 500.0}, {560.0, 520.5}))},
        {"magnifying", OntoQuad(size, Box<double>({250.0, 240.0}, {330.0, 236.0}, {251.0, 281.0}, {333.0, 290.0}))},
        {"shrinking past the edges",
         OntoQuad(size, Box<double>({-90.0, -50.0}, {700.0, 10.0}, {-40.0, 640.0}, {650.0, 600.0}))},
        {"rotated affine", TransformMatrix(0.8, -0.6, 250.0, 0.6, 0.8, 10.0, 0, 0, 1)},
        {"towards the horizon", TransformMatrix(1.0, 0.2, 5.0, 0.05, 1.3, 2.0, 0.0009, 0.0031, 0.7)},
        {"beyond the horizon", TransformMatrix(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.004, -0.5)},
        {"a hair above the fixed-point steps", TransformMatrix(0.75, 0, 30.0 + hair, 0, 2.25, 6.0 + hair, 0, 0, 3)},
        {"a hair below the fixed-point steps", TransformMatrix(2.25, 0, 30.0 - hair, 0, 0.75, 6.0 - hair, 0, 0, 3)},
        {"mirrored and turned", TransformMatrix(-0.7, 0.6, 560.0, 0.6, 0.7, 5.0, -0.0002, 0.0001, 1.0)},
        {"sixteen rows a pixel", TransformMatrix(0.5, 0.0, 10.0, 16.0, 0.01, 5.0, 0, 0, 1)},
        // Bicubic sums in multiples of 1 / 256, whole numbers among them.
        {"half a pixel over", TransformMatrix(1.0, 0.0, 20.5, 0.0, 1.0, 3.5, 0, 0, 1)},
    };
    for (auto const& c : cases)
        for (ImageFilterType filter : {kBilinearFilter, kBicubicFilter})
            for (WarpFlags f : kWarpFlags) {
                SCOPED_TRACE(::testing::Message()
                             << c.name << ", filter " << filter << ", skip " << f.skip << ", multiply " << f.multiply);
                // Tile column 1 of the destination is absent; alphas vary, zeros included.
                Tiled8 destination(size, false);
                // Tile columns 0 and 2 are created over the full height; the last one is just 8
                // pixels wide at this size.
                destination.CreateArea(Rect<int>(0, 0, 256, size.y));
                destination.CreateArea(Rect<int>(512, 0, 8, size.y));
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                        destination.Set(ImagePixel{3, 4, 5, std::uint8_t((x * 7 + y) % 5 == 0 ? 0 : 60 + x % 190)}, x,
                                        y);
                // The expected values need the alphas from before the warp, and destination is
                // overwritten in place, so the copy has to hold its own pixels.
                Tiled8 const before(destination, true);
                Image<ImagePixel> flatBefore(size, true);
                // Read through Get, the absent column becomes real pixels of the default value,
                // with alpha 0. In the flat images those columns are therefore warped, or passed
                // over when skip is set, instead of being dropped.
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                        flatBefore.Set(before.Get(x, y), x, y);
                Image<ImagePixel> flatDestination(flatBefore);
                Image<ImagePixel> fromHoley(flatBefore);
                // Leaves three columns at the left, two at the right and one row at the top and
                // bottom untouched, so that a write outside the area shows up.
                Rect<int> const area(3, 1, 515, 298);
                IUTransformArea(tiled, destination, area, c.m, filter, f.skip, f.multiply, nullptr);
                IUTransformArea(flat, flatDestination, area, c.m, filter, f.skip, f.multiply, nullptr);
                IUTransformArea(holey, fromHoley, area, c.m, filter, f.skip, f.multiply, nullptr);
                // The comparisons stop at the first that fails, as a fault common to the three
                // sources would otherwise be reported three times.
                if (WarpMismatches(tiled, before, destination, area, c.m, filter, f, true) == 0
                    && WarpMismatches(tiled, flatBefore, flatDestination, area, c.m, filter, f) == 0)
                    WarpMismatches(holey, flatBefore, fromHoley, area, c.m, filter, f);
            }
}

TEST(IUTransformArea, SmoothGradientsMatchTheSamplers)
{
    // Gradients so gentle that most 4 x 4 windows hold a single value in some
    // channels (their sums land a hair from whole numbers) beside a texture
    // in another, as in a photograph's sky.
    Tiled8 source(Point<int>(700, 600), true);
    // x * 255 / 2000 grows by one about every eight pixels and y / 9 every nine rows, so windows
    // of one value are common there, while x ^ y changes at each pixel. The alpha is flat on the
    // left half and falls slowly on the right.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 700; ++x)
            source.Set(ImagePixel{std::uint8_t(x * 255 / 2000), std::uint8_t((x ^ y) & 255), std::uint8_t(40 + y / 9),
                                  std::uint8_t(x < 350 ? 255 : 255 - y / 20)},
                       x, y);
    Point<int> const size(400, 300);
    TransformMatrix const m = OntoQuad(size, Box<double>({20.5, 10.25}, {680.0, 40.0}, {5.0, 590.0}, {650.0, 560.5}));
    for (WarpFlags f : kWarpFlags) {
        SCOPED_TRACE(::testing::Message() << "skip " << f.skip << ", multiply " << f.multiply);
        Image<ImagePixel> before(size, true);
        // One pixel in seven is transparent, so the skip flag makes a difference in every row.
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                before.Set(ImagePixel{7, 8, 9, std::uint8_t((x + y) % 7 == 0 ? 0 : 30 + x % 200)}, x, y);
        Image<ImagePixel> destination(before);
        IUTransformArea(source, destination, destination.Bounds(), m, kBicubicFilter, f.skip, f.multiply, nullptr);
        WarpMismatches(source, before, destination, destination.Bounds(), m, kBicubicFilter, f);
    }
}

TEST(IUTransformArea, FlatSourceWiderThanItsFastRowsMatchesTheSamplers)
{
    // Rows of more than 32767 bytes: the sampled pixels' addresses are worked
    // out another way.
    Image<ImagePixel> source(Point<int>(8300, 6), false);
    FillNoise(source, 3);
    Point<int> const size(310, 4);
    // The columns spread over nearly the whole row: column 0 reads 5.5, and column 309 reads
    // 8348.5 / 1.0309, about 8098. The rows stay between 0.3 and 3.
    TransformMatrix const m(27.0, 0.0, 5.5, 0.0, 0.9, 0.3, 0.0001, 0.0, 1.0);
    for (ImageFilterType filter : {kBilinearFilter, kBicubicFilter})
        for (WarpFlags f : kWarpFlags) {
            SCOPED_TRACE(::testing::Message()
                         << "filter " << filter << ", skip " << f.skip << ", multiply " << f.multiply);
            Image<ImagePixel> before(size, true);
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    before.Set(ImagePixel{7, 8, 9, std::uint8_t(x % 3 == 0 ? 0 : 90 + x % 160)}, x, y);
            Image<ImagePixel> destination(before);
            IUTransformArea(source, destination, destination.Bounds(), m, filter, f.skip, f.multiply, nullptr);
            WarpMismatches(source, before, destination, destination.Bounds(), m, filter, f);
        }
}

TEST(IUTransformArea, AlphaRuleAtTheSourceEdges)
{
    // A 4 x 4 opaque source, read at x = dx + offset by an affine shift.
    auto source = Filled(Point<int>(4, 4), ImagePixel{9, 9, 9, 255});
    struct Case {
        char const* name;
        double shift;
        ImageFilterType filter;
        int column; // destination column checked
        ImagePixel want;
    };
    // The old alpha is 100, so a 100 in the result means "inside" and anything else is the
    // sample's own alpha. Column 3 shifted by 0.5 is at 3.5, which rounds to 4, the width: nearest
    // then gives alpha 0, while bilinear still finds the opaque edge pixel.
    std::vector<Case> const cases = {
        {"inside keeps the old alpha", 0, kNearestFilter, 2, {9, 9, 9, 100}},
        {"x = -0.4 reads column 0 but is outside", -0.4, kNearestFilter, 0, {9, 9, 9, 255}},
        {"x = width - 0.5 is outside: the edge colour with alpha 0", 0.5, kNearestFilter, 3, {9, 9, 9, 0}},
        {"bilinear still reads the edge pixel there", 0.5, kBilinearFilter, 3, {9, 9, 9, 255}},
        {"bicubic falls back to bilinear there", 0.5, kBicubicFilter, 3, {9, 9, 9, 255}},
        {"beyond the edge nearest gives the edge colour, alpha 0", 0, kNearestFilter, 5, {9, 9, 9, 0}},
        {"beyond the edge bilinear gives the outside value", 0, kBilinearFilter, 5, {255, 255, 255, 0}},
        {"left of the image nearest gives the default pixel", -3, kNearestFilter, 0, {255, 255, 255, 0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto destination = Filled(Point<int>(8, 1), ImagePixel{0, 0, 0, 100});
        TransformMatrix const m = CreateTransMatrix::Translate(c.shift, 0, 0);
        IUTransformArea(*source, *destination, destination->Bounds(), m, c.filter, false, false, nullptr);
        EXPECT_EQ(destination->Get(c.column, 0), c.want);
    }
}

TEST(IUTransformArea, MultiplyAlphaScalesTheOldCoverage)
{
    struct Case {
        int old, sample, want;
    };
    // Both matrices map a pixel to itself, but the second has to be divided by 3 first, which
    // takes the rule through the projective path as well.
    for (TransformMatrix const& m : {CreateTransMatrix::Identity(), TransformMatrix(3, 0, 0, 0, 3, 0, 0, 0, 3)}) {
        // The product is old / 255 * sample, truncated. 100 * 51 / 255 is exactly 20, so a result
        // a hair too small would show as 19.
        for (Case c : {Case{255, 90, 90}, Case{0, 200, 0}, Case{128, 255, 128}, Case{100, 51, 20}}) {
            auto source = Filled(Point<int>(3, 3), ImagePixel{5, 6, 7, std::uint8_t(c.sample)});
            auto destination = Filled(Point<int>(3, 3), ImagePixel{0, 0, 0, std::uint8_t(c.old)});
            IUTransformArea(*source, *destination, destination->Bounds(), m, kBilinearFilter, false, true, nullptr);
            EXPECT_EQ(destination->Get(1, 1), (ImagePixel{5, 6, 7, std::uint8_t(c.want)}))
                << c.old << " x " << c.sample;
        }
    }
    auto deep = Filled(Point<int>(3, 3), ImagePixel16{1, 2, 3, 32768});
    // Half of full coverage times a fully opaque sample stays at half: 16384 / 32768 * 32768 =
    // 16384.
    auto target = Filled(Point<int>(3, 3), ImagePixel16{0, 0, 0, 16384});
    IUTransformArea(*deep, *target, target->Bounds(), CreateTransMatrix::Identity(), kNearestFilter, false, true,
                    nullptr);
    EXPECT_EQ(target->Get(2, 2), (ImagePixel16{1, 2, 3, 16384}));
}

TEST(IUTransformArea, SkipsTransparentPixelsAndAbsentTiles)
{
    auto source = Checkerboard(300, 10);
    Tiled8 destination(Point<int>(300, 10), false);
    // One pixel creates the tile of columns 0 to 255; columns 256 to 299 stay absent, and the warp
    // must not create them.
    destination.CreateArea(Rect<int>(0, 0, 1, 1));
    // Two neighbours that differ in whether their alpha is 0: with skip set, the first keeps its
    // colour as well, and the second takes the source's colour and keeps its alpha of 5.
    destination.Set(ImagePixel{1, 2, 3, 0}, 4, 4);
    destination.Set(ImagePixel{1, 2, 3, 5}, 5, 4);
    IUTransformArea(*source, destination, destination.Bounds(), CreateTransMatrix::Identity(), kBilinearFilter, true,
                    false, nullptr);
    EXPECT_EQ(destination.Get(4, 4), (ImagePixel{1, 2, 3, 0}));
    ImagePixel want = source->Get(5, 4);
    want.a = 5;
    EXPECT_EQ(destination.Get(5, 4), want);
    EXPECT_EQ(destination.GetTile(256, 0), nullptr);

    // Any other filter samples nothing; only the alpha rule runs.
    auto kept = Filled(Point<int>(2, 2), ImagePixel{1, 2, 3, 128});
    // Position (1, 1) is inside the source, so the rule keeps the old alpha and the pixel stays as
    // it was.
    IUTransformArea(*source, *kept, kept->Bounds(), CreateTransMatrix::Identity(), ImageFilterType(3), false, false,
                    nullptr);
    EXPECT_EQ(kept->Get(1, 1), (ImagePixel{1, 2, 3, 128}));
    IUTransformArea(*source, *kept, kept->Bounds(), CreateTransMatrix::Identity(), ImageFilterType(3), false, true,
                    nullptr);
    // With no sample taken, the pixel's own alpha stands in for it and is multiplied by itself:
    // 128 / 255 * 128 = 64.25, stored as 64.
    EXPECT_EQ(kept->Get(1, 1), (ImagePixel{1, 2, 3, std::uint8_t(128.0 / 255 * 128)}));
}

TEST(IUTransformArea, ConvertsBetweenDepths)
{
    auto eight = Filled(Point<int>(2, 2), ImagePixel{255, 128, 0, 255});
    // The old alpha equals the widened one, so this call checks the colours: 128 becomes 128 *
    // 32768 / 255, truncated to 16448.
    auto sixteen = Filled(Point<int>(2, 2), ImagePixel16{0, 0, 0, 32768});
    IUTransformArea(*eight, *sixteen, sixteen->Bounds(), CreateTransMatrix::Identity(), kNearestFilter, false, false,
                    nullptr);
    EXPECT_EQ(sixteen->Get(1, 1), (ImagePixel16{32768, 16448, 0, 32768}));

    auto wide = Filled(Point<int>(2, 2), ImagePixel16{32768, 16384, 0, 32768});
    Image<ImagePixel> narrow(Point<int>(2, 2), true);
    IUTransformArea(*wide, narrow, narrow.Bounds(), CreateTransMatrix::Identity(), kBicubicFilter, false, true,
                    nullptr);
    EXPECT_EQ(narrow.Get(0, 1), (ImagePixel{255, 127, 0, 0})); // old alpha 0 multiplies to 0

    // The reference dispatch; an empty side does nothing.
    ImageReference<TiledImage> from(nullptr, Filled(Point<int>(2, 2), ImagePixel16{32768, 0, 0, 32768}));
    ImageReference<Image> to(kReference8Bit, Point<int>(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            to.Get8()->Set(ImagePixel{0, 0, 0, 255}, x, y);
    IUTransformArea(from, to, to.Bounds(), CreateTransMatrix::Identity(), kNearestFilter, false, false, nullptr);
    EXPECT_EQ(to.Get8()->Get(1, 1), (ImagePixel{255, 0, 0, 255}));
    ImageReference<TiledImage> empty(kReferenceEmpty, Point<int>(2, 2));
    ImageReference<TiledImage> tiled(kReference8Bit, Point<int>(2, 2));
    tiled.CreateArea(tiled.Bounds());
    IUTransformArea(empty, tiled, tiled.Bounds(), CreateTransMatrix::Identity(), kNearestFilter, false, false, nullptr);
    // The new tile's zeros must survive, where a warp that ran would have had to write something
    // over them.
    EXPECT_EQ(tiled.Get8()->Get(0, 0), (ImagePixel{0, 0, 0, 0}));
}

TEST(IUTransformArea, PositionsWithoutAnIntSampleAsOutside)
{
    auto source = Filled(Point<int>(8, 8), ImagePixel{9, 9, 9, 255});
    struct Case {
        char const* name;
        TransformMatrix m;
        int column;
    };
    // In the first case the divisor is x - 3, so column 3 divides by zero. Nearest otherwise
    // repeats the edge colour to the right of a source, but at 1e12 the default colour is expected
    // from it too, since no int holds that position.
    std::vector<Case> const cases = {
        {"divisor 0 at column 3", TransformMatrix(1, 0, 0, 0, 1, 0, 1, 0, -3), 3},
        {"far beyond the int range", CreateTransMatrix::Translate(1e12, 0, 0), 0},
        {"far below it", CreateTransMatrix::Translate(0, -1e15, 0), 2},
        {"not a number", TransformMatrix(1, 0, NAN, 0, 1, 0, 0, 0, 1), 1},
    };
    for (auto const& c : cases)
        for (ImageFilterType filter : kFilters) {
            SCOPED_TRACE(::testing::Message() << c.name << ", filter " << filter);
            auto destination = Filled(Point<int>(6, 2), ImagePixel{0, 0, 0, 100});
            IUTransformArea(*source, *destination, destination->Bounds(), c.m, filter, false, false, nullptr);
            // Row 1 is read so that the vertical position is also non-zero over a zero divisor: 1
            // / 0 is infinite, while 0 / 0 in row 0 would be NaN.
            EXPECT_EQ(destination->Get(c.column, 1), (ImagePixel{255, 255, 255, 0}));
        }
}

TEST(IUTransformArea, BicubicReportsEveryWholePercent)
{
    support::ProgressRecorder recorder;
    auto source = Checkerboard(120, 120);
    // 100 x 100 pixels make 10000, so one percent is 100 pixels, which is the step of the
    // reference loop below.
    auto destination = Filled(Point<int>(100, 100), ImagePixel{0, 0, 0, 255});
    TransformMatrix const m = OntoQuad(Point<int>(100, 100), kQuad);
    {
        PlatformProgress scope;
        scope.SetProgress(0.5); // so that the first report, 0, shows too
        recorder.shown.clear();
        IUTransformArea(*source, *destination, destination->Bounds(), m, kBicubicFilter, false, false, &scope);
    }
    // The reports the operation owes: 0, next * 100 / N / 100 for next = 100,
    // 200 .. 9900, then 1; shown through a root of their own, the same ones.
    std::vector<double> const owed = recorder.shown;
    recorder.shown.clear();
    {
        // Replaying the values through PlatformProgress puts both lists through the same
        // treatment, so the test needn't know what it does to a value before showing it.
        PlatformProgress reference;
        reference.SetProgress(0.5);
        recorder.shown.clear();
        reference.SetProgress(0.0);
        for (int next = 100; next < 10000; next += 100)
            reference.SetProgress(next * 100.0 / 10000 / 100);
        reference.SetProgress(1.0);
    }
    EXPECT_EQ(owed, recorder.shown);
    // Two lists that were both nearly empty would also be equal; this makes sure that the reports
    // really came.
    EXPECT_GE(owed.size(), 90u);
    EXPECT_EQ(owed.front(), 0.0);
    EXPECT_EQ(owed.back(), 1.0);

    // Only the bicubic filter reports; an area outside still reports 0 and 1.
    for (ImageFilterType filter : {kNearestFilter, kBilinearFilter, kBicubicFilter}) {
        PlatformProgress scope;
        scope.SetProgress(0.5);
        recorder.shown.clear();
        // The area starts at 500 in a destination 100 wide, so no pixel is warped, yet bicubic
        // still owes its first and last report.
        IUTransformArea(*source, *destination, Rect<int>(500, 500, 10, 10), m, filter, false, false, &scope);
        EXPECT_EQ(recorder.shown, filter == kBicubicFilter ? std::vector<double>({0.0, 1.0}) : std::vector<double>())
            << filter;
    }
}

// Covered pixels in a ring and scattered patches, with rows of none: sampling
// only the columns of each row from its first to its last covered pixel gives
// exactly what one warp over the whole area gives (positions step from the
// area's left edge either way), in both depths, on both paths and with every
// filter. A covered pixel left outside the spans stays as it was; an area
// reaching past the destination is warped whole.
TEST(IUTransformCovered, SamplingTheCoveredSpansEqualsTheWarpOverTheArea)
{
    auto source = std::make_unique<Tiled8>(Point<int>(620, 560), true);
    FillNoise(*source, 11);
    // A flat patch, where a bicubic sum sits on a whole number and the least
    // change of position shows.
    for (int y = 100; y < 300; ++y)
        for (int x = 150; x < 400; ++x)
            source->Set(ImagePixel{90, 140, 200, 255}, x, y);
    // The reference takes over the image, and source is null from here on.
    ImageReference<TiledImage> const from(std::move(source), nullptr);
    Point<int> const size(540, 420);
    Rect<int> const area(37, 21, 470, 380);
    // A ring of radii 70 to 180 about (300.5, 210.5), cut off at the left of x = 231, together
    // with patches in the rows above 120. Both leave gaps inside a span, so transparent pixels
    // between covered ones are tested too.
    auto covered = [&](int x, int y) {
        double const dx = x - 300.5, dy = y - 210.5, d = std::sqrt(dx * dx + dy * dy);
        return (d > 70 && d < 180 && x > 230) || ((x / 9 + y / 13) % 7 == 0 && y < 120);
    };
    std::vector<std::pair<int, int>> spans;
    for (int y = area.y; y < area.Bottom(); ++y) {
        // A span is the first and last covered column, both included. It starts out reversed, as
        // (507, 36) for this area, so that min and max work from the first hit and a row without
        // coverage stays empty, with first beyond last.
        std::pair<int, int> span(area.Right(), area.x - 1);
        for (int x = area.x; x < area.Right(); ++x)
            if (covered(x, y))
                span = {std::min(span.first, x), std::max(span.second, x)};
        spans.push_back(span);
    }
    // One covered pixel the spans leave out.
    Point<int> const outside(area.x + 2, area.y + 200);
    ASSERT_GT(spans[200].first, outside.x);
    auto destination = [&](bool sixteen) {
        auto image = sixteen
            ? std::make_unique<ImageReference<TiledImage>>(nullptr, std::make_unique<Tiled16>(size, false))
            : std::make_unique<ImageReference<TiledImage>>(std::make_unique<Tiled8>(size, false), nullptr);
        image->CreateArea(area);
        for (int y = area.y; y < area.Bottom(); ++y)
            for (int x = area.x; x < area.Right(); ++x) {
                // Covered pixels get alphas from 40 to 239 and the rest 0, so skipping transparent
                // pixels is what confines both warps to the shape. The odd pixel at outside gets
                // 40 + 260 % 200 = 100.
                int const a = covered(x, y) || Point<int>(x, y) == outside ? 40 + (x + y) % 200 : 0;
                if (sixteen)
                    image->Get16()->Set(ImagePixel16{1, 2, 3, std::uint16_t(a * 128)}, x, y);
                else
                    image->Get8()->Set(ImagePixel{1, 2, 3, std::uint8_t(a)}, x, y);
            }
        return image;
    };
    auto pixel = [](ImageReference<TiledImage> const& image, int x, int y) {
        return image.Get8() ? std::vector<int>{image.Get8()->Get(x, y).b, image.Get8()->Get(x, y).a}
                            : std::vector<int>{image.Get16()->Get(x, y).b, image.Get16()->Get(x, y).a};
    };
    TransformMatrix const matrices[] = {
        TransformMatrix(0.8, -0.6, 250.0, 0.6, 0.8, 10.0, 0, 0, 1),
        TransformMatrix(1.27, 0.013, -40.25, -0.009, 1.31, -60.5, 0.00011, -0.00007, 1.02),
    };
    for (bool sixteen : {false, true})
        for (TransformMatrix const& m : matrices)
            for (ImageFilterType filter : kFilters) {
                SCOPED_TRACE(::testing::Message()
                             << "16-bit " << sixteen << ", affine " << m.IsAffine() << ", filter " << filter);
                auto spanned = destination(sixteen), whole = destination(sixteen), before = destination(sixteen);
                IUTransformCovered(from, *spanned, area, spans, m, filter);
                // skip is true here because the spans also contain uncovered pixels, which must
                // stay as they were in both results.
                IUTransformArea(from, *whole, area, m, filter, true, false, nullptr);
                int changed = 0;
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x) {
                        // This pixel is where the two must differ: the spans leave it out, while
                        // the whole warp finds an alpha of 100 there and samples it.
                        if (Point<int>(x, y) == outside) {
                            EXPECT_EQ(pixel(*spanned, x, y), pixel(*before, x, y));
                            EXPECT_NE(pixel(*whole, x, y), pixel(*before, x, y));
                            continue;
                        }
                        ASSERT_EQ(pixel(*spanned, x, y), pixel(*whole, x, y)) << x << ", " << y;
                        changed += pixel(*spanned, x, y) != pixel(*before, x, y);
                    }
                // Guards against an empty success: two warps that did nothing would agree as well.
                EXPECT_GT(changed, 20000);
                // Past the destination's edge the spans no longer fit the rows.
                Rect<int> const beyond(area.x, area.y, area.width + size.x, area.height);
                auto wide = destination(sixteen);
                // The wider area runs past column 539, so the spans are set aside and even the
                // pixel they leave out gets warped.
                IUTransformCovered(from, *wide, beyond, spans, m, filter);
                EXPECT_EQ(pixel(*wide, outside.x, outside.y), pixel(*whole, outside.x, outside.y));
            }
}

TEST(IsIdentityOrWholePixelTranslate, ExactWholeNumbersOnly)
{
    struct Case {
        TransformMatrix m;
        bool want;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // Nothing is forgiven: a shift of 3e9 is whole but fits no int, a shear of 1e-12 counts, and a
    // matrix with 2 in the last place is refused although dividing it through might seem to help.
    // NaN fails wherever it stands.
    for (Case c :
         {Case{CreateTransMatrix::Identity(), true}, Case{CreateTransMatrix::Translate(-7, 12, 0), true},
          Case{CreateTransMatrix::Translate(0.5, 0, 0), false}, Case{CreateTransMatrix::Translate(3e9, 0, 0), false},
          Case{TransformMatrix(1, 0, 2, 0, 1, 3, 0, 0, 2), false},
          Case{TransformMatrix(1, 1e-12, 2, 0, 1, 3, 0, 0, 1), false},
          Case{TransformMatrix(1, 0, nan, 0, 1, 0, 0, 0, 1), false},
          Case{TransformMatrix(1, 0, 0, 0, 1, 0, nan, 0, 1), false}}) {
        EXPECT_EQ(IsIdentityOrWholePixelTranslate(c.m), c.want) << c.m[2] << " " << c.m[8];
    }
}

TEST(IUTransformAlpha, ReplacesOrMergesByMaximum)
{
    // A matte ramp: value 10 x + y.
    TiledImage<MattePixel> matte(Point<int>(20, 20), true);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            matte.Set(MattePixel(10 * x + y), x, y);
    // Keeps the samples inside the 20 x 20 matte: over 18 x 18 pixels x runs from 0.3 to 17.3 and
    // y from 0.5 to 15.8. The edges are left to the later tests.
    TransformMatrix const affine(0.9, 0.1, 0.3, -0.1, 0.8, 2.2, 0, 0, 1);
    TransformMatrix projective = affine;
    // Changing just the last row keeps the two matrices close together, but the second now takes
    // the projective path, where the filter asked for matters and the maximum rule applies.
    projective[6] = 0.002;
    projective[7] = -0.001;
    projective[8] = 1.01;
    struct Case {
        char const* name;
        TransformMatrix m;
        ImageFilterType filter;
        bool maximum, nearest;
    };
    // The last two columns say what is expected: maximum, whether the old alpha of 120 wins over a
    // smaller sample, and nearest, whether the sample is taken at a rounded position. Replacing
    // can lower the alpha, which is how the two rules are told apart.
    std::vector<Case> const cases = {
        {"affine, nearest asked: bilinear, replaces", affine, kNearestFilter, false, false},
        {"affine, bicubic asked: bilinear, replaces", affine, kBicubicFilter, false, false},
        {"projective nearest replaces", projective, kNearestFilter, false, true},
        {"projective bilinear keeps the maximum", projective, kBilinearFilter, true, false},
        {"projective bicubic keeps the maximum", projective, kBicubicFilter, true, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto destination = Filled(Point<int>(18, 18), ImagePixel{1, 2, 3, 120});
        IUTransformAlpha(matte, *destination, destination->Bounds(), c.m, c.filter);
        for (int y = 0; y < 18; ++y) {
            double X = c.m[1] * y + c.m[2], Y = c.m[4] * y + c.m[5], D = c.m[7] * y + c.m[8];
            for (int x = 0; x < 18; ++x, X += c.m[0], Y += c.m[3], D += c.m[6]) {
                double const sx = c.m.IsAffine() ? X : X / D, sy = c.m.IsAffine() ? Y : Y / D;
                auto rnd = [](double v) { return int(v > 0 ? v + 0.5 : v - 0.5); };
                // The int overload of Get reads one pixel and the double overload blends its
                // neighbours, so the rounding here also selects the sampler.
                int v = c.nearest ? matte.Get(rnd(sx), rnd(sy)) : matte.Get(sx, sy);
                if (c.maximum)
                    v = std::max(v, 120);
                ASSERT_EQ(destination->Get(x, y), (ImagePixel{1, 2, 3, std::uint8_t(v)})) << x << ", " << y;
            }
        }
    }
}

TEST(IUTransformAlpha, WidensIntoSixteenBitsAndSkipsAbsentTiles)
{
    auto full = Filled(Point<int>(4, 4), MattePixel(255));
    // The colours of 7 must come through unchanged, as an alpha warp writes the alpha channel
    // alone.
    ImageReference<TiledImage> deep(nullptr, Filled(Point<int>(4, 4), ImagePixel16{7, 7, 7, 0}));
    IUTransformAlpha(*full, deep, deep.Bounds(), CreateTransMatrix::Identity(), kBilinearFilter);
    EXPECT_EQ(deep.Get16()->Get(1, 1), (ImagePixel16{7, 7, 7, 32768}));

    // On the maximum path 200 widens to 25700: above 300, below 30000.
    auto two = Filled(Point<int>(4, 4), MattePixel(200));
    // The identity times 2: the same mapping, but by way of the division, which is where the
    // maximum rule holds.
    TransformMatrix const projective(2, 0, 0, 0, 2, 0, 0, 0, 2);
    for (int old : {300, 30000}) {
        auto target = Filled(Point<int>(4, 4), ImagePixel16{0, 0, 0, std::uint16_t(old)});
        IUTransformAlpha(*two, *target, target->Bounds(), projective, kBilinearFilter);
        EXPECT_EQ(target->Get(2, 2).a, std::max(old, 25700));
    }

    TiledImage<MattePixel> sparse(Point<int>(300, 4), false);
    // Columns 0 to 255 exist after this. Pixel (255, 3) is the last that can be written in that
    // row, and the warp must not bring in the tile beside it.
    sparse.CreateArea(Rect<int>(0, 0, 1, 1));
    auto wide = Filled(Point<int>(300, 4), MattePixel(90));
    IUTransformAlpha(*wide, sparse, sparse.Bounds(), CreateTransMatrix::Identity(), kNearestFilter);
    EXPECT_EQ(sparse.Get(255, 3), 90);
    EXPECT_EQ(sparse.GetTile(256, 0), nullptr);

    // An image source gives its alpha; colours are never written.
    auto image = Filled(Point<int>(4, 4), ImagePixel{1, 1, 1, 33});
    auto onto = Filled(Point<int>(4, 4), ImagePixel{5, 6, 7, 0});
    IUTransformAlpha(*image, *onto, onto->Bounds(), CreateTransMatrix::Identity(), kNearestFilter);
    EXPECT_EQ(onto->Get(3, 3), (ImagePixel{5, 6, 7, 33}));
}

namespace {

// A matte of 300 x 270 over four tiles, the lower left one absent, with
// values that change at every pixel and runs of 0 and 255.
std::unique_ptr<TiledImage<MattePixel>> PatchyMatte()
{
    auto matte = std::make_unique<TiledImage<MattePixel>>(Point<int>(300, 270), false);
    matte->CreateArea(Rect<int>(0, 0, 300, 256));
    matte->CreateArea(Rect<int>(256, 256, 44, 14));
    for (int y = 0; y < 270; ++y)
        for (int x = 0; x < 300; ++x) {
            int v = (x * 37 + y * 91 + (x * y) % 17) % 256;
            // Blocks of 20 x 20 in diagonal bands: of every five, one is all 0 and the next all
            // 255. Blends inside such a block must give exactly 0 or 255, and those at its border
            // mix with the noise.
            if ((x / 20 + y / 20) % 5 == 0)
                v = 0;
            else if ((x / 20 + y / 20) % 5 == 1)
                v = 255;
            matte->Set(MattePixel(v), x, y);
        }
    return matte;
}

// Old alphas that vary by position; one tile of each destination is absent.
template <class P>
std::unique_ptr<TiledImage<P>> PatchyDestination(Point<int> size)
{
    auto image = std::make_unique<TiledImage<P>>(size, false);
    image->CreateArea(Rect<int>(0, 0, size.x, 256));
    // At the 270 x 300 the tests ask for, this leaves the lower right tile absent, 14 columns by
    // 44 rows.
    image->CreateArea(Rect<int>(0, 256, 256, size.y - 256));
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            std::uint32_t const a = (x * 5 + y * 3) % 256;
            // The branches are chosen at compile time, because a Set with another pixel type would
            // not compile for P. Times 128, the 16-bit alphas reach 255 * 128 = 32640, just short
            // of opaque.
            if constexpr (std::is_same_v<P, MattePixel>)
                image->Set(MattePixel(a), x, y);
            else if constexpr (std::is_same_v<P, ImagePixel16>)
                image->Set(ImagePixel16{1, 2, 3, std::uint16_t(a * 128)}, x, y);
            else
                image->Set(ImagePixel{1, 2, 3, std::uint8_t(a)}, x, y);
        }
    return image;
}

// Compares an alpha warp with the matte's own double sampler, over the area and round it. Nearest
// may be asked for with an affine matrix only, where the warp samples bilinearly; projective
// nearest rounds its positions and would not match.
template <class P>
void ExpectWarpedAlpha(TiledImage<MattePixel> const& matte, TransformMatrix const& m, ImageFilterType filter,
                       Rect<int> const& area)
{
    Point<int> const size(270, 300);
    auto before = PatchyDestination<P>(size);
    auto after = PatchyDestination<P>(size);
    IUTransformAlpha(matte, *after, area, m, filter);
    // The area (-7, -5, 281, 290) becomes columns 0 to 269 and rows 0 to 284, so the last 15 rows
    // must keep their old alphas.
    int const x0 = std::max(area.x, 0), x1 = std::min(area.x + area.width, size.x);
    int const y0 = std::max(area.y, 0), y1 = std::min(area.y + area.height, size.y);
    bool const maximum = !m.IsAffine() && filter != kNearestFilter;
    for (int y = 0; y < size.y; ++y) {
        // Starts at the clipped column x0 and steps only inside the area, so position and column
        // stay together.
        double X = m[0] * x0 + m[1] * y + m[2], Y = m[3] * x0 + m[4] * y + m[5], D = m[6] * x0 + m[7] * y + m[8];
        for (int x = 0; x < size.x; ++x) {
            std::uint32_t want = PixelTraits<P>::Alpha(before->Get(x, y));
            if (y >= y0 && y < y1 && x >= x0 && x < x1) {
                double const sx = m.IsAffine() ? X : X / D, sy = m.IsAffine() ? Y : Y / D;
                X += m[0];
                Y += m[3];
                D += m[6];
                std::uint32_t v = matte.Get(sx, sy);
                // The sample is widened before it is compared with the old alpha, as the maximum
                // has to be taken at the destination's depth.
                if constexpr (std::is_same_v<P, ImagePixel16>)
                    v = v * 32768 / 255;
                if (before->GetTile(x, y) != nullptr && (!maximum || v > want))
                    want = v;
            }
            ASSERT_EQ(PixelTraits<P>::Alpha(after->Get(x, y)), want) << x << ", " << y;
        }
    }
    EXPECT_EQ(after->GetTile(260, 260), nullptr);
}

} // namespace

TEST(IUTransformAlpha, EveryPixelMatchesTheMatteSamplerAcrossTilesAndDepths)
{
    auto const matte = PatchyMatte();
    // A turn by 0.3 radians; multiplied by 1.27 below, it also shrinks the picture.
    double const c = std::cos(0.3), s = std::sin(0.3);
    struct Case {
        char const* name;
        TransformMatrix m;
    };
    // Positions that run off every side of the matte, cross its tile seams
    // and land on its last column and row.
    Case const cases[] = {
        {"affine, shrinking and turned", TransformMatrix(1.27 * c, -1.27 * s, -20, 1.27 * s, 1.27 * c, -35, 0, 0, 1)},
        {"affine, enlarging", TransformMatrix(0.31, 0.02, 230.3, -0.01, 0.29, 190.7, 0, 0, 1)},
        {"whole-pixel shift onto the last column", TransformMatrix(1, 0, 40, 0, 1, -10, 0, 0, 1)},
        {"nearly parallel plane",
         TransformMatrix(0.787376, 4.47e-05, -2.5, 3.83e-05, 0.78737, -4.0, -5.03e-08, -5.03e-08, 0.62003)},
        {"strong perspective", TransformMatrix(1.1, 0.2, -15, 0.05, 0.9, -12, 0.0011, 0.0007, 0.8)},
        {"divisor through zero", TransformMatrix(1, 0, 0, 0, 1, 0, -0.01, 0, 1.5)},
    };
    // Overhangs the destination at the left, top and right and ends 15 rows above its bottom.
    Rect<int> const area(-7, -5, 281, 290);
    for (Case const& k : cases) {
        for (ImageFilterType filter : {kBilinearFilter, kBicubicFilter}) {
            SCOPED_TRACE(::testing::Message() << k.name << ", filter " << filter);
            ExpectWarpedAlpha<ImagePixel>(*matte, k.m, filter, area);
            ExpectWarpedAlpha<ImagePixel16>(*matte, k.m, filter, area);
            ExpectWarpedAlpha<MattePixel>(*matte, k.m, filter, area);
        }
        // The nearest filter on an affine matrix samples bilinearly too.
        if (k.m.IsAffine()) {
            SCOPED_TRACE(k.name);
            // Rows 250 to 269 straddle the tile seam at 256 in both images' coordinates, and a
            // narrow area is enough, since the filter is what changes.
            ExpectWarpedAlpha<ImagePixel>(*matte, k.m, kNearestFilter, Rect<int>(3, 250, 200, 20));
        }
    }
}

namespace {

// A noisy source with one absent tile, in either depth.
ImageReference<TiledImage> NoisySource(bool sixteen)
{
    // Three tile columns by two rows, of which the lower left is absent. The 16-bit copy creates
    // the same two areas, so both depths have their hole in the same place.
    auto image8 = std::make_unique<Tiled8>(Point<int>(530, 470), false);
    image8->CreateArea(Rect<int>(0, 0, 530, 256));
    image8->CreateArea(Rect<int>(256, 256, 274, 214));
    FillNoise(*image8, 29);
    if (!sixteen)
        return ImageReference<TiledImage>(std::move(image8), nullptr);
    auto image16 = std::make_unique<Tiled16>(image8->Size(), false);
    image16->CreateArea(Rect<int>(0, 0, 530, 256));
    image16->CreateArea(Rect<int>(256, 256, 274, 214));
    for (int y = 0; y < 470; ++y)
        for (int x = 0; x < 530; ++x) {
            ImagePixel const p = image8->Get(x, y);
            // Adding r to one channel gives values between the multiples of 128, which working
            // through eight bits would lose.
            image16->Set(ImagePixel16{std::uint16_t(p.b * 128), std::uint16_t(p.g * 128 + p.r),
                                      std::uint16_t(p.r * 128), std::uint16_t(p.a * 128)},
                         x, y);
        }
    return ImageReference<TiledImage>(nullptr, std::move(image16));
}

} // namespace

// The covered warp shares its rows among the row pool's threads for every
// filter; whichever thread does a row, and in whatever order, it comes out
// as the one-thread warp makes it: in every pairing of depths, on both paths,
// over positions off every side of the source (where the nearest filter
// continues the edge's colour) and over its absent tile.
TEST(IUTransformCovered, SharedRowsComeOutAsTheOneThreadWarpMakesThem)
{
    // With no helper thread the rows could not be shared, and the comparison would say nothing
    // about sharing.
    ASSERT_GT(RowPool::Helpers(), 0) << "no second thread on this machine";
    Point<int> const size(610, 540);
    Rect<int> const area(-12, 9, 640, 500);
    // Clips to columns 0 to 609 and rows 9 to 508. The spans have to match the clipped rows one
    // for one, so the clipped area is what goes to both warps.
    Rect<int> const clipped = Intersection(area, Rect<int>(0, 0, size.x, size.y));
    // One span for each of the 500 rows, running from the first column to the last, both included.
    // With full spans the covered warp owes the same pixels as the plain warp over the area.
    std::vector<std::pair<int, int>> const spans(static_cast<std::size_t>(clipped.height),
                                                 {clipped.x, clipped.Right() - 1});
    auto destination = [&](bool sixteen) {
        auto image = sixteen
            ? std::make_unique<ImageReference<TiledImage>>(nullptr, std::make_unique<Tiled16>(size, false))
            : std::make_unique<ImageReference<TiledImage>>(std::make_unique<Tiled8>(size, false), nullptr);
        image->CreateArea(Rect<int>(0, 0, size.x, 256));
        image->CreateArea(Rect<int>(0, 256, 256, size.y - 256));
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                // One pixel in nine is transparent and is to be skipped; the others have alphas
                // from 1 to 255.
                int const a = (x * 7 + y * 3) % 9 == 0 ? 0 : 1 + (x * 5 + y) % 255;
                if (sixteen)
                    image->Get16()->Set(ImagePixel16{1, 2, 3, std::uint16_t(a * 128)}, x, y);
                else
                    image->Get8()->Set(ImagePixel{1, 2, 3, std::uint8_t(a)}, x, y);
            }
        return image;
    };
    TransformMatrix const matrices[] = {
        TransformMatrix(1.06, -0.21, 10.5, 0.19, 1.0, -70.25, 0, 0, 1),
        TransformMatrix(1.12, 0.07, -60.5, -0.04, 1.05, -25.75, 0.0001, 0.00015, 0.9),
    };
    // Both matrices take the area's corners off the source's sides.
    for (TransformMatrix const& m : matrices) {
        Point<double> left, right;
        Transform(Point<double>(clipped.x, clipped.y), left, m);
        Transform(Point<double>(clipped.Right() - 1, clipped.Bottom() - 1), right, m);
        // For the first matrix the top left corner (0, 9) reads y = 9 - 70.25 = -61.25, and the
        // bottom right one (609, 508) reads x = 549.36, past the width of 530.
        ASSERT_TRUE(left.x < 0 || left.y < 0);
        ASSERT_TRUE(right.x > 530 || right.y > 470);
    }
    for (bool from16 : {false, true}) {
        ImageReference<TiledImage> const from = NoisySource(from16);
        for (bool to16 : {false, true})
            for (TransformMatrix const& m : matrices)
                for (ImageFilterType filter : kFilters) {
                    SCOPED_TRACE(::testing::Message() << "from 16-bit " << from16 << ", to 16-bit " << to16
                                                      << ", affine " << m.IsAffine() << ", filter " << filter);
                    auto shared = destination(to16), alone = destination(to16);
                    IUTransformCovered(from, *shared, clipped, spans, m, filter);
                    // Makes the result to compare with; skip is set, as the covered warp passes
                    // over transparent pixels too.
                    IUTransformArea(from, *alone, clipped, m, filter, true, false, nullptr);
                    for (int y = 0; y < size.y; ++y)
                        for (int x = 0; x < size.x; ++x) {
                            if (to16)
                                ASSERT_EQ(shared->Get16()->Get(x, y), alone->Get16()->Get(x, y)) << x << ", " << y;
                            else
                                ASSERT_EQ(shared->Get8()->Get(x, y), alone->Get8()->Get(x, y)) << x << ", " << y;
                        }
                }
    }
    // Shows that pool threads did start, without which equal results would not prove that sharing
    // works.
    EXPECT_GT(RowPool::RunningThreads(), 0);
}

// The projective nearest alpha warp shares its rows too, and comes out as
// the same warp band by band (bands too short to share).
TEST(IUTransformAlpha, SharedNearestRowsComeOutAsBandByBand)
{
    auto const matte = PatchyMatte();
    TransformMatrix const m(0.61, 0.05, -20.5, -0.03, 0.57, -12.25, 0.0003, 0.0005, 1.01);
    Rect<int> const area(-3, -4, 280, 310);
    // The tag's type picks the destination's pixel type; its value isn't used. A fatal failure
    // returns from the lambda alone, so the other depths are still checked.
    auto check = [&](auto tag) {
        using P = decltype(tag);
        auto shared = PatchyDestination<P>(Point<int>(270, 300));
        auto banded = PatchyDestination<P>(Point<int>(270, 300));
        IUTransformAlpha(*matte, *shared, area, m, kNearestFilter);
        // Bands of 20 rows from -4 up to 306, the last one 10 rows high. A row's positions depend
        // on its own y and on the left edge, which the bands share, so cutting the area up must
        // not change a pixel.
        for (int y = area.y; y < area.Bottom(); y += 20)
            IUTransformAlpha(*matte, *banded, Rect<int>(area.x, y, area.width, std::min(20, area.Bottom() - y)), m,
                             kNearestFilter);
        int changed = 0;
        auto before = PatchyDestination<P>(Point<int>(270, 300));
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 270; ++x) {
                ASSERT_EQ(PixelTraits<P>::Alpha(shared->Get(x, y)), PixelTraits<P>::Alpha(banded->Get(x, y)))
                    << x << ", " << y;
                changed += PixelTraits<P>::Alpha(shared->Get(x, y)) != PixelTraits<P>::Alpha(before->Get(x, y));
            }
        // Of the 81000 pixels a good part must really change, or two warps that did nothing would
        // pass for equal.
        EXPECT_GT(changed, 20000);
    };
    check(ImagePixel{});
    check(ImagePixel16{});
    check(MattePixel{});
}

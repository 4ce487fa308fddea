// The nearest-pixel scaler against its definition, pixel by pixel: each row
// starts at the matrix's image of its first pixel and steps by m0 and m3, each
// position rounds half away from zero and reads the source as TiledImage::Get
// does; writes into absent destination tiles are dropped. Both vector paths.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/images/IUQuickScale.h"
#include "core/images/WarpPath.h"
#include "core/model/Rounding.h"

using namespace Tavolin;

namespace {

// Holds a choice that is global to the process for as long as the object lives. The destructor
// goes back to kAuto and not to whatever was forced before, so two of these must not overlap. It
// also runs when an ASSERT leaves the function early, which keeps a forced path from leaking into
// the next test.
struct ForcedPath {
    explicit ForcedPath(warp::VectorPath path) { warp::ForceVectorPath(path); }
    ~ForcedPath() { warp::ForceVectorPath(warp::VectorPath::kAuto); }
    // A copy would reset the path to kAuto when it died, while the first object still counted on
    // it.
    ForcedPath(ForcedPath const&) = delete;
    ForcedPath& operator=(ForcedPath const&) = delete;
};

std::vector<warp::VectorPath> Paths()
{
    std::vector<warp::VectorPath> paths{warp::VectorPath::kSSE2};
    // AVX2 joins the list only where the processor has it, so a machine without it runs the
    // comparison once, with SSE2.
    if (warp::HasAVX2())
        paths.push_back(warp::VectorPath::kAVX2);
    return paths;
}

TransformMatrix Matrix(double m0, double m1, double m2, double m3, double m4, double m5)
{
    return TransformMatrix(m0, m1, m2, m3, m4, m5, 0, 0, 1);
}

template <class P>
P Coded(int x, int y);

template <>
ImagePixel Coded<ImagePixel>(int x, int y)
{
    // The third byte packs the bits above 255, x in the low half and y in the high half, so
    // positions 256 apart still differ. For (300, 515) the bytes are 44, 3, 1 | 2 << 4 = 33, and
    // 3645 mod 256 = 61.
    return ImagePixel{std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) | (y >> 8) << 4),
                      std::uint8_t(x * 7 + y * 3)};
}

template <>
ImagePixel16 Coded<ImagePixel16>(int x, int y)
{
    // The modulus 32769 keeps values within 0 to 32768, the full range of a 16-bit channel here.
    // The third channel needs none: x + y stays below 3600 even for the shifted marks of
    // Destination.
    return ImagePixel16{std::uint16_t(x * 37 % 32769), std::uint16_t(y * 53 % 32769), std::uint16_t(x + y),
                        std::uint16_t((x * 7 + y * 3) % 32769)};
}

template <>
MattePixel Coded<MattePixel>(int x, int y)
{
    // A single value can't name a position uniquely: (11, 0) and (0, 5) both give 55. Neighbours
    // still differ, by 5 across and by 11 down.
    return MattePixel(x * 5 + y * 11);
}

// A source crossing tiles both ways, every pixel naming its position; the
// tiles at (1, 0) and (0, 2) are absent.
template <class P>
struct Source : TiledImage<P> {
    explicit Source(Point<int> size) : TiledImage<P>(size, false)
    {
        TiledImage<P>& image = *this;
        // Creating one pixel at a tile's corner brings in the whole 256 x 256 tile. The later loop
        // sets pixels in the absent tiles too, and those writes are dropped.
        for (int row = 0; row < image.TileRows(); ++row)
            for (int col = 0; col < image.TileColumns(); ++col)
                if (!(row == 0 && col == 1) && !(row == 2 && col == 0))
                    image.CreateArea(Rect<int>(col * 256, row * 256, 1, 1));
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                image.Set(Coded<P>(x, y), x, y);
    }
};

// A destination of marked pixels with the tile at (0, 1) absent, so that what
// is not written shows.
template <class P>
struct Destination : TiledImage<P> {
    explicit Destination(Point<int> size) : TiledImage<P>(size, false)
    {
        TiledImage<P>& image = *this;
        for (int row = 0; row < image.TileRows(); ++row)
            for (int col = 0; col < image.TileColumns(); ++col)
                if (!(row == 1 && col == 0))
                    image.CreateArea(Rect<int>(col * 256, row * 256, 1, 1));
        // The marks are offset by 1000 and 2000 so that an untouched pixel can't pass for a
        // correctly copied one: under the identity, destination (0, 0) should hold the code of (0,
        // 0), not that of (1000, 2000).
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                image.Set(Coded<P>(x + 1000, y + 2000), x, y);
    }
};

template <class To, class From>
To Converted(From const& p)
{
    return ConvertPixel<To>(p);
}

// The reference that the scaler is held to, written with plain Get and Set. It has to do its
// floating-point work in the same order as the scaler, because a last-bit difference at a half
// moves the read by a whole pixel.
template <class Source, class Dest>
void Definition(Source const& source, Dest& destination, Rect<int> const& area, TransformMatrix const& matrix,
                bool opaque, bool translateFirst)
{
    using DP = typename Dest::PixelType;
    double const* m = matrix.m.data();
    Point<int> const size = destination.Size();
    int const x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    // The sum is taken in 64 bits so that a wide area can't overflow int before the clip. The area
    // (-20, -10, 290, 700) becomes columns 0 to 269 and rows 0 to 269; (600, 0, 10, 10) gives x0 =
    // 600 and x1 = 300, so its loop does nothing.
    int const x1 = int(std::min<long long>(static_cast<long long>(area.x) + area.width, size.x));
    int const y1 = int(std::min<long long>(static_cast<long long>(area.y) + area.height, size.y));
    for (int y = y0; y < y1; ++y) {
        double u, v;
        // With the translation first, the offsets pass through the linear part too. With m0 = 2
        // and m2 = 3, column 0 reads 2 * (0 + 3) = 6 this way and 3 the other.
        if (translateFirst) {
            u = m[0] * (x0 + m[2]) + m[1] * (y + m[5]);
            v = m[3] * (x0 + m[2]) + m[4] * (y + m[5]);
        } else {
            u = m[0] * x0 + m[1] * y + m[2];
            v = m[3] * x0 + m[4] * y + m[5];
        }
        for (int x = x0; x < x1; ++x) {
            // Conversion comes before the opaque step, because kMax is the maximum of the
            // destination's depth. A plain cast of NaN or 1e12 to int is undefined in C++, and the
            // matrices below produce both, hence RoundToInt.
            DP pixel = Converted<DP>(source.Get(RoundToInt(u), RoundToInt(v)));
            if (opaque)
                PixelTraits<DP>::SetAlpha(pixel, PixelTraits<DP>::kMax);
            destination.Set(pixel, x, y);
            // Adding the step gathers rounding error along the row, which m0 * x would not. With a
            // step such as 1.37 the two can differ in the last bits, so the additions are part of
            // the definition.
            u += m[0];
            v += m[3];
        }
    }
}

// Gives an empty string for equal images, so that ASSERT_EQ against "" prints the position of the
// first bad pixel. It scans row by row over the size of want, and got has to be as large.
template <class Image>
std::string FirstDifference(Image const& got, Image const& want)
{
    for (int y = 0; y < want.Size().y; ++y)
        for (int x = 0; x < want.Size().x; ++x)
            if (!(got.Get(x, y) == want.Get(x, y)))
                return "first difference at " + std::to_string(x) + ", " + std::to_string(y);
    return "";
}

struct MatrixCase {
    char const* name;
    TransformMatrix m;
};

// In IEEE doubles this comes out as exactly 3.0: the error of 1.0 / 3.0 is too small to survive
// the second division.
double const kThird = 1.0 / (1.0 / 3.0);
double const kNaN = std::numeric_limits<double>::quiet_NaN();
double const kInf = std::numeric_limits<double>::infinity();

std::vector<MatrixCase> Matrices()
{
    // 0.49999999999999994 is the largest double below 0.5, and adding 0.5 to it gives 1.0, so
    // scaler and definition must agree on how they round and not just on the rule. The huge,
    // infinite and NaN entries test positions that fit no int.
    return {
        {"identity", Matrix(1, 0, 0, 0, 1, 0)},
        {"shifted by whole pixels across tiles", Matrix(1, 0, 37, 0, 1, 250)},
        {"shifted by halves", Matrix(1, 0, 0.5, 0, 1, -0.5)},
        {"just under a half", Matrix(1, 0, 0.49999999999999994, 0, 1, 2.5)},
        {"canvas at a third", Matrix(kThird, 0, 3, 0, kThird, 1)},
        {"reduced by three", Matrix(3, 0, 0, 0, 3, 0)},
        {"enlarged by two", Matrix(0.5, 0, 10.25, 0, 0.5, 20.75)},
        {"enlarged by sixteen", Matrix(1.0 / 16, 0, 300, 0, 1.0 / 16, 100)},
        {"uneven steps", Matrix(1.37, 0, -2.2, 0, 0.71, 3.3)},
        {"mirrored", Matrix(-1, 0, 520, 0, -1.5, 600)},
        {"partly left of and above the source", Matrix(1, 0, -40, 0, 1, -30)},
        {"right of and below the source", Matrix(1.25, 0, 200, 0, 1, 400)},
        {"far beyond the integers", Matrix(1, 0, 1e12, 0, 1, -1e12)},
        {"far before the integers", Matrix(1, 0, -1e12, 0, 1, 1e12)},
        {"a row of nothing", Matrix(0, 0, 5, 0, 0, 7)},
        {"not a number", Matrix(kNaN, 0, 3, 0, 1, kNaN)},
        {"infinite translation", Matrix(1, 0, kInf, 0, 1, -kInf)},
        {"negative zeros", Matrix(1, -0.0, -0.0, -0.0, 1, -0.0)},
        {"transposed", Matrix(0, 1, 0, 1, 0, 0)},
        {"rotated a little", Matrix(0.99, 0.14, -12, -0.14, 0.99, 30)},
        {"sheared", Matrix(1, 0.5, 0, 0, 1, 0)},
    };
}

Point<int> const kDestinationSize(300, 270);

std::vector<Rect<int>> Areas()
{
    // In order: the whole destination; one overhanging at the left, top and bottom; the four
    // pixels where the four tiles meet, one of them in the absent tile; a strip across the column
    // seam that stops a row short; one wholly outside.
    return {Rect<int>(0, 0, 300, 270), Rect<int>(-20, -10, 290, 700), Rect<int>(255, 255, 2, 2),
            Rect<int>(250, 0, 20, 269), Rect<int>(600, 0, 10, 10)};
}

template <class P, class DP>
void CompareEverywhere()
{
    // 600 x 520 makes three tiles by three, the last column 88 pixels wide and the last row 8
    // high. A height of 512 or less would lose the absent tile at (0, 2).
    Source<P> const source(Point<int>(600, 520));
    for (MatrixCase const& c : Matrices()) {
        SCOPED_TRACE(c.name);
        for (Rect<int> const& area : Areas()) {
            SCOPED_TRACE(std::to_string(area.x) + ", " + std::to_string(area.y) + ", " + std::to_string(area.width)
                         + " x " + std::to_string(area.height));
            for (int flags = 0; flags < 4; ++flags) {
                // Bit 0 is opaque and bit 1 is translateFirst, so flags = 2 means translation
                // first with the source's alpha kept.
                bool const opaque = flags & 1, translateFirst = flags & 2;
                Destination<DP> want(kDestinationSize);
                Definition(source, want, area, c.m, opaque, translateFirst);
                for (warp::VectorPath path : Paths()) {
                    ForcedPath forced(path);
                    // A fresh destination for each path, since marks overwritten by the first run
                    // would hide pixels that the second one misses.
                    Destination<DP> got(kDestinationSize);
                    IUQuickScale(source, static_cast<TiledImage<DP>&>(got), area, c.m, opaque, translateFirst);
                    ASSERT_EQ(FirstDifference(got, want), "")
                        << (path == warp::VectorPath::kSSE2 ? "SSE2" : "AVX2") << ", opaque " << opaque
                        << ", translate first " << translateFirst;
                }
            }
        }
    }
}

} // namespace

TEST(IUQuickScalePaths, EightBitPixelsAsDefined)
{
    CompareEverywhere<ImagePixel, ImagePixel>();
}

TEST(IUQuickScalePaths, SixteenBitPixelsAsDefined)
{
    CompareEverywhere<ImagePixel16, ImagePixel16>();
}

TEST(IUQuickScalePaths, DepthChangesAsDefined)
{
    // A fatal failure inside the helper leaves just that call, so the opposite direction is still
    // tried.
    CompareEverywhere<ImagePixel16, ImagePixel>();
    CompareEverywhere<ImagePixel, ImagePixel16>();
}

TEST(IUQuickScalePaths, MattesAsDefined)
{
    CompareEverywhere<MattePixel, MattePixel>();
}

TEST(IUQuickScalePaths, FlatDestinationAsDefined)
{
    Source<ImagePixel> const source(Point<int>(600, 520));
    for (warp::VectorPath path : Paths()) {
        ForcedPath forced(path);
        for (MatrixCase const& c : Matrices()) {
            SCOPED_TRACE(c.name);
            for (Rect<int> const& area : Areas()) {
                // Both images are built the same way, because the pixels outside the area are
                // compared as well.
                Image<ImagePixel> got(kDestinationSize, true), want(kDestinationSize, true);
                IUQuickScale(source, got, area, c.m, true, false);
                Definition(source, want, area, c.m, true, false);
                ASSERT_EQ(FirstDifference(got, want), "") << area.x << ", " << area.y;
            }
        }
    }
}

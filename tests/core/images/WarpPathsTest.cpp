// The perspective warp on each of its vector paths (AVX-512 and AVX2 where
// this processor has them, and SSE2) against the rule worked out pixel by
// pixel through the source's own samplers: every filter, both depths, tiled,
// flat and holey sources, every flag.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/images/IUTransformArea.h"
#include "core/images/WarpPath.h"
#include "core/model/Box.h"
#include "core/model/TransformMatrix.h"

using namespace Tavolin;

namespace {

// Restores the automatic choice when a test ends.
struct ForcedPath {
    // The forced path lives outside this object, as state shared by the whole process, and each
    // warp that runs while the guard lives takes it.
    explicit ForcedPath(warp::VectorPath path) { warp::ForceVectorPath(path); }
    // Goes back to kAuto rather than to the path set before, so guards must not be nested: the
    // inner one's end would also lift the outer one's choice.
    ~ForcedPath() { warp::ForceVectorPath(warp::VectorPath::kAuto); }
    // A copy's destructor would put the automatic choice back while the first guard is still in
    // scope.
    ForcedPath(ForcedPath const&) = delete;
    ForcedPath& operator=(ForcedPath const&) = delete;
};

struct PathCase {
    char const* name;
    warp::VectorPath path;
};

std::vector<PathCase> Paths()
{
    // SSE2 needs no check and stands first, so it is the walk whose bytes EveryWalkOn holds the
    // others against.
    std::vector<PathCase> paths{{"SSE2", warp::VectorPath::kSSE2}};
    if (warp::HasAVX2()) {
        // Both AVX2 entries hang on the one check, so a processor with AVX2 yields at least three
        // paths; EveryWalkGivesTheSameBytes counts on that number.
        paths.push_back({"AVX2", warp::VectorPath::kAVX2});
        paths.push_back({"AVX2 in 128-bit halves", warp::VectorPath::kAVX2Halves});
    }
    if (warp::HasAVX512())
        paths.push_back({"AVX-512", warp::VectorPath::kAVX512});
    return paths;
}

// Builds the matrix that takes destination pixels to source positions: the inverse brings the
// size.x by size.y rectangle back to the common base shape, and the quad's matrix carries that
// onto the quad. Here size is the destination's and quad is in source coordinates.
TransformMatrix OntoQuad(Point<int> size, Box<double> const& quad)
{
    // The corners go top left, top right, bottom left, bottom right, not round the outline. Quads
    // passed in must keep this order, or the picture comes out crossed over.
    Box<double> const rect({0, 0}, {double(size.x), 0}, {0, double(size.y)}, {double(size.x), double(size.y)});
    return CreateMatrix(quad) * CreateInverseMatrix(CreateMatrix(rect));
}

// Noise in the depth's range, with runs of one value in the blue channel (so
// that bicubic sums land near whole numbers) and alphas of every kind.
template <class Picture>
void FillNoise(Picture& image, std::uint32_t seed)
{
    using P = typename Picture::PixelType;
    using C = typename PixelTraits<P>::Channel;
    // The top level is 255 in 8 bits and 32768 in 16 bits, so the remainder by kMax + 1 takes in
    // the top level itself and never passes it.
    constexpr std::uint32_t kMax = PixelTraits<P>::kMax;
    for (int y = 0; y < image.Size().y; ++y)
        for (int x = 0; x < image.Size().x; ++x) {
            // The seed moves on once a pixel in row order, by unsigned arithmetic that wraps.
            // Images of one size and one seed therefore get the same noise whether tiled, flat or
            // holey, which lets their results be judged by one rule.
            seed = seed * 1664525u + 1013904223u;
            auto level = [](std::uint32_t v) { return static_cast<C>(v % (kMax + 1)); };
            // Blocks 5 wide and 7 high: at y = 0, x from 0 to 4 gives 0 and the top level, x from
            // 5 to 14 gives 1 or 2 and noise, and x = 15 gives 3 and the top level again.
            C const flat = (x / 5 + y / 7) % 3 == 0 ? C(kMax) : level(seed >> 3);
            // The top byte alone would reach no further than 255; times 131 it spreads over the
            // 16-bit range, and in 8 bits it still reaches each level, 131 being odd.
            image.Set(P{flat, level(seed >> 16), level(seed >> 8), level((seed >> 24) * 131)}, x, y);
        }
}

// The alpha-keeping and alpha-multiplying rules over the samplers, for one
// destination pixel whose old value is old.
template <class Source, class P>
P Expected(Source const& source, P old, double sx, double sy, ImageFilterType filter, bool skip, bool multiply)
{
    using C = typename PixelTraits<P>::Channel;
    // Comes before any sampling: with skip set, a destination pixel of alpha 0 keeps its colour as
    // well as its alpha.
    if (skip && old.a == 0)
        return old;
    // Halves go away from zero: 2.5 gives 3 and -0.5 gives -1, while -0.4 gives 0. The sum with
    // 0.5 is itself rounded, so the double just below 0.5 gives 1, where std::round would give 0.
    auto rnd = [](double v) { return v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); };
    P want;
    if (filter == kNearestFilter) {
        double const rx = rnd(sx), ry = rnd(sy);
        // Converting a double outside the int range is undefined, so the range is tested first.
        // Infinities and NaN, which a zero divisor yields, fail these comparisons too and get the
        // default pixel.
        bool const ints = rx >= -2147483648.0 && rx <= 2147483647.0 && ry >= -2147483648.0 && ry <= 2147483647.0;
        want = ints ? source.Get(static_cast<int>(rx), static_cast<int>(ry)) : PixelTraits<P>::Default();
    } else {
        // Get with two doubles interpolates and Get with two ints reads one pixel, so the casts in
        // the nearest branch also choose the overload.
        want = filter == kBilinearFilter ? source.Get(sx, sy) : source.BicubicGet(sx, sy);
    }
    // Multiplying scales the sampled alpha by the old one and cuts off the fraction: in 8 bits,
    // 128 over 200 is 128 / 255 * 200 = 100.39, so 100. Otherwise the old alpha stays where the
    // position is inside the source, and the sampler's alpha stands outside. The two edges are
    // tested differently: -0.3 is outside though it rounds to 0, while for a width of 600, 599.4
    // is inside and 599.5 is not.
    if (multiply)
        want.a = static_cast<C>(old.a / double(PixelTraits<P>::kMax) * want.a);
    else if (sx >= 0 && sy >= 0 && rnd(sx) < source.Size().x && rnd(sy) < source.Size().y)
        want.a = old.a;
    return want;
}

// Counts (and reports the first few of) the pixels of after that differ from
// the rule applied to before over area.
template <class Source, class Destination>
int Mismatches(Source const& source, Destination const& before, Destination const& after, Rect<int> area,
               TransformMatrix const& m, ImageFilterType filter, bool skip, bool multiply)
{
    using P = typename Destination::PixelType;
    int mismatches = 0;
    // The limit is looked at between rows, so a bad row is reported to its end and the count may
    // pass 5. The result tells whether there were differences, not how many there are in the area.
    for (int y = area.y; y < area.y + area.height && mismatches < 5; ++y) {
        // The start of each row is multiplied out afresh, and positions along it come from
        // repeated addition. The rounding of those sums is part of the rule: m[0] * x worked out
        // directly could differ in the last bits and tip a pixel that lies on a half or a whole
        // number.
        double X = m[0] * area.x + m[1] * y + m[2], Y = m[3] * area.x + m[4] * y + m[5];
        double D = m[6] * area.x + m[7] * y + m[8];
        for (int x = area.x; x < area.x + area.width; ++x) {
            // D may come to zero or change sign within the area. The division then gives an
            // infinity, a NaN or a mirrored position, which Expected must be able to take.
            double const sx = m.IsAffine() ? X : X / D, sy = m.IsAffine() ? Y : Y / D;
            X += m[0];
            Y += m[3];
            D += m[6];
            P const want = Expected(source, before.Get(x, y), sx, sy, filter, skip, multiply);
            P const got = after.Get(x, y);
            // Equality is exact in all four channels, with no tolerance for a level's difference.
            if (!(got == want)) {
                ++mismatches;
                ADD_FAILURE() << "at " << x << ", " << y << ": " << got.b << " " << got.g << " " << got.r << " "
                              << got.a << " for " << want.b << " " << want.g << " " << want.r << " " << want.a;
            }
        }
    }
    return mismatches;
}

// The matrix maps a destination pixel to a source position, so a coefficient above 1 shrinks the
// picture and one below 1 magnifies it.
struct MatrixCase {
    char const* name;
    TransformMatrix m;
};

std::vector<MatrixCase> Matrices(Point<int> size)
{
    // About 9.3e-10, yet 30 + 2^-30 is still exact in a double, so the offset is not lost when the
    // matrix is built.
    double const hair = std::ldexp(1.0, -30);
    // Some cases by their numbers: the halves take pixel (3, 1) to (2.5, 1.5), which the nearest
    // filter rounds to (3, 2). Beyond the horizon the divisor is 0.004 * y - 0.5, negative above
    // row 125 and about zero on it. Sixteen rows a pixel passes 256 source rows in 16 destination
    // pixels. With 1e7, x = 215 gives 2.15e9, past the largest int.
    return {
        {"perspective onto a quad",
         OntoQuad(size, Box<double>({12.5, 8.25}, {590.0, 30.0}, {3.0, 500.0}, {560.0, 520.5}))},
        {"magnifying", OntoQuad(size, Box<double>({250.0, 240.0}, {330.0, 236.0}, {251.0, 281.0}, {333.0, 290.0}))},
        {"shrinking past the edges",
         OntoQuad(size, Box<double>({-90.0, -50.0}, {700.0, 10.0}, {-40.0, 640.0}, {650.0, 600.0}))},
        {"rotated affine", TransformMatrix(0.8, -0.6, 250.0, 0.6, 0.8, 10.0, 0, 0, 1)},
        {"beyond the horizon", TransformMatrix(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.004, -0.5)},
        {"a hair above the fixed-point steps", TransformMatrix(0.75, 0, 30.0 + hair, 0, 2.25, 6.0 + hair, 0, 0, 3)},
        {"halves, for the rounding", TransformMatrix(1.0, 0.0, -0.5, 0.0, 1.0, 0.5, 0, 0, 1)},
        {"mirrored and turned", TransformMatrix(-0.7, 0.6, 560.0, 0.6, 0.7, 5.0, -0.0002, 0.0001, 1.0)},
        {"sixteen rows a pixel", TransformMatrix(0.5, 0.0, 10.0, 16.0, 0.01, 5.0, 0, 0, 1)},
        {"half a pixel over", TransformMatrix(1.0, 0.0, 20.5, 0.0, 1.0, 3.5, 0, 0, 1)},
        {"on whole pixels", TransformMatrix(1.0, 0.0, 20.0, 0.0, 1.0, 3.0, 0, 0, 1)},
        {"past the int range", TransformMatrix(1e7, 0.0, 0.0, 0.0, 1e7, 0.0, 0, 0, 1)},
    };
}

// Runs twelve matrices, three filters and four flag pairs on each path, three warps a round, and
// stops at the first round that differs, so that one broken path doesn't flood the log.
template <class P>
void EveryFilterAndFlag(char const* depth)
{
    using Tiled = TiledImage<P>;
    using Flat = Image<P>;
    Point<int> const sourceSize(600, 530);
    Tiled tiled(sourceSize, true);
    FillNoise(tiled, 7);
    Flat flat(sourceSize, false);
    FillNoise(flat, 7);
    // The same picture with two tiles missing, which read as the default pixel.
    Tiled holey(sourceSize, false);
    // Together the three areas leave out columns 256 to 511 from row 256 down, and columns 512 to
    // 599 from row 256 to 511. Warps thus cross from stored tiles into absent ones in both
    // directions.
    holey.CreateArea(Rect<int>(0, 0, 600, 256));
    holey.CreateArea(Rect<int>(0, 256, 256, 274));
    holey.CreateArea(Rect<int>(512, 512, 88, 18));
    FillNoise(holey, 7);

    Point<int> const size(300, 150);
    using C = typename PixelTraits<P>::Channel;
    // One pixel in five has alpha 0, so that the skip flag has something to skip. The other alphas
    // run from 60 to 249 and fit both depths.
    Tiled before(size, true);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            before.Set(P{3, 4, 5, C((x * 7 + y) % 5 == 0 ? 0 : 60 + x % 190)}, x, y);
    // The area starts off the image's edge at an odd column, and its 295 pixels leave a remainder
    // of 7 after groups of 8 or of 16, so the ends of rows are walked too.
    Rect<int> const area(3, 1, 295, 148);
    for (PathCase const& path : Paths()) {
        ForcedPath const forced(path.path);
        for (MatrixCase const& c : Matrices(size))
            for (ImageFilterType filter : {kNearestFilter, kBilinearFilter, kBicubicFilter})
                for (int flags = 0; flags < 4; ++flags) {
                    // The two low bits of flags: 0 is neither, 1 skip, 2 multiply and 3 both.
                    bool const skip = flags & 1, multiply = flags & 2;
                    SCOPED_TRACE(::testing::Message() << depth << ", " << path.name << ", " << c.name << ", filter "
                                                      << filter << ", skip " << skip << ", multiply " << multiply);
                    // The warp writes into its destination, and the rule needs the old pixels, so
                    // each round starts from new images made from before, which itself stays as
                    // painted.
                    Tiled fromTiled(before, true);
                    Tiled fromHoley(before, true);
                    Flat intoFlat(size, false);
                    for (int y = 0; y < size.y; ++y)
                        for (int x = 0; x < size.x; ++x)
                            intoFlat.Set(before.Get(x, y), x, y);
                    Flat const flatBefore(intoFlat);
                    IUTransformArea(tiled, fromTiled, area, c.m, filter, skip, multiply, nullptr);
                    IUTransformArea(holey, fromHoley, area, c.m, filter, skip, multiply, nullptr);
                    // The flat destination is fed from the flat source in 8 bits and from the
                    // tiled one in 16 bits. With if constexpr the pairing not taken is never
                    // instantiated for that depth.
                    if constexpr (std::is_same_v<P, ImagePixel>) {
                        IUTransformArea(flat, intoFlat, area, c.m, filter, skip, multiply, nullptr);
                        if (Mismatches(flat, flatBefore, intoFlat, area, c.m, filter, skip, multiply) != 0)
                            return;
                    } else {
                        IUTransformArea(tiled, intoFlat, area, c.m, filter, skip, multiply, nullptr);
                        if (Mismatches(tiled, flatBefore, intoFlat, area, c.m, filter, skip, multiply) != 0)
                            return;
                    }
                    // The failures are already recorded inside Mismatches, so a plain return is
                    // enough here. The holey picture is compared only once the tiled one agrees.
                    if (Mismatches(tiled, before, fromTiled, area, c.m, filter, skip, multiply) != 0
                        || Mismatches(holey, before, fromHoley, area, c.m, filter, skip, multiply) != 0)
                        return;
                }
    }
}

TEST(WarpPaths, EveryFilterAndFlagMatchesTheSamplersIn8Bits)
{
    EveryFilterAndFlag<ImagePixel>("8 bits");
}

TEST(WarpPaths, EveryFilterAndFlagMatchesTheSamplersIn16Bits)
{
    EveryFilterAndFlag<ImagePixel16>("16 bits");
}

TEST(WarpPaths, ForcingAPathIsHeededAndUndone)
{
    {
        // The inner scopes matter: each guard must be gone before the next is made, and the checks
        // after this block see the automatic choice again.
        ForcedPath const forced(warp::VectorPath::kSSE2);
        EXPECT_FALSE(warp::UsesAVX2());
        EXPECT_FALSE(warp::UsesAVX512());
    }
    EXPECT_EQ(warp::UsesAVX2(), warp::HasAVX2());
    EXPECT_EQ(warp::UsesAVX512(), warp::HasAVX512());
    {
        ForcedPath const forced(warp::VectorPath::kAVX2);
        // A forced path is a wish within the processor's means: without AVX2 the request is not
        // honoured, and the test passes on either kind of machine.
        EXPECT_EQ(warp::UsesAVX2(), warp::HasAVX2());
        EXPECT_FALSE(warp::UsesAVX512());
    }
    {
        ForcedPath const forced(warp::VectorPath::kAVX2Halves);
        EXPECT_EQ(warp::UsesAVX2(), warp::HasAVX2());
        EXPECT_FALSE(warp::UsesAVX512());
        // Both AVX2 walks answer true to UsesAVX2, so CurrentPath is what tells the halves apart.
        // Asked for without AVX2, they fall back to SSE2.
        EXPECT_EQ(warp::CurrentPath(), warp::HasAVX2() ? warp::VectorPath::kAVX2Halves : warp::VectorPath::kSSE2);
    }
    ForcedPath const forced(warp::VectorPath::kAVX512);
    // UsesAVX2 stays true while the AVX-512 path is taken: it means AVX2 or better, not the AVX2
    // path alone.
    EXPECT_EQ(warp::UsesAVX2(), warp::HasAVX2());
    EXPECT_EQ(warp::UsesAVX512(), warp::HasAVX512());
}

// The automatic walk by vendor, family and model: 128-bit halves where the
// processor splits 256-bit work (AMD before Zen 2, and Hygon's), whole AVX2
// elsewhere, AVX-512 wherever it is there.
TEST(WarpPaths, TheAutomaticWalkFollowsTheProcessorsFamily)
{
    // The processor's values are, in order, amd, family, model, avx2 and avx512. Made-up
    // processors let each branch of the choice be tested on whatever machine runs this.
    struct Case {
        char const* name;
        warp::Processor p;
        warp::VectorPath want;
    };
    using V = warp::VectorPath;
    // Models 0x2F and 0x31 of family 0x17 stand on the two sides of the split between halves and
    // whole AVX2. The row with amd false but family 0x17 and model 0x01 has the first row's
    // numbers, so it shows that the vendor counts as well.
    Case const cases[] = {
        {"Zen, family 17h model 1", {true, 0x17, 0x01, true, false}, V::kAVX2Halves},
        {"Zen+, model 8", {true, 0x17, 0x08, true, false}, V::kAVX2Halves},
        {"the last Zen 1 model, 2Fh", {true, 0x17, 0x2F, true, false}, V::kAVX2Halves},
        {"Hygon, family 18h", {true, 0x18, 0x00, true, false}, V::kAVX2Halves},
        {"Excavator, family 15h", {true, 0x15, 0x60, true, false}, V::kAVX2Halves},
        {"Zen 2, model 31h", {true, 0x17, 0x31, true, false}, V::kAVX2},
        {"Zen 3, family 19h", {true, 0x19, 0x01, true, false}, V::kAVX2},
        {"Zen 4 with AVX-512", {true, 0x19, 0x61, true, true}, V::kAVX512},
        {"Intel with AVX2", {false, 6, 0x9E, true, false}, V::kAVX2},
        {"Intel, family 6 model 1 too", {false, 0x17, 0x01, true, false}, V::kAVX2},
        {"Intel with AVX-512", {false, 6, 0x55, true, true}, V::kAVX512},
        {"AMD without AVX2", {true, 0x10, 0x04, false, false}, V::kSSE2},
    };
    for (Case const& c : cases)
        EXPECT_EQ(warp::AutomaticPath(c.p), c.want) << c.name;
    // This processor takes its own.
    warp::Processor const here = warp::ThisProcessor();
    // This holds only while no path is forced, so it relies on the other tests having let go of
    // their guards.
    EXPECT_EQ(warp::CurrentPath(), warp::AutomaticPath(here));
    EXPECT_EQ(here.avx2, warp::HasAVX2());
    EXPECT_EQ(here.avx512, warp::HasAVX512());
}

// The names the benchmark takes from its environment, each to its walk.
TEST(WarpPaths, WalksAreNamed)
{
    for (warp::VectorPath path : {warp::VectorPath::kAuto, warp::VectorPath::kSSE2, warp::VectorPath::kAVX2,
                                  warp::VectorPath::kAVX2Halves, warp::VectorPath::kAVX512}) {
        // A name must survive the way there and back: PathName writes it and ParsePath must read
        // the same path from it.
        warp::VectorPath parsed = warp::VectorPath::kSSE2;
        EXPECT_TRUE(warp::ParsePath(warp::PathName(path), parsed)) << warp::PathName(path);
        EXPECT_EQ(parsed, path);
    }
    // Set beforehand to a path that a failed parse must leave alone, as the last check confirms: a
    // refused name does not touch the caller's value.
    warp::VectorPath parsed = warp::VectorPath::kAVX2;
    EXPECT_FALSE(warp::ParsePath("avx3", parsed));
    EXPECT_FALSE(warp::ParsePath("", parsed));
    EXPECT_EQ(parsed, warp::VectorPath::kAVX2);
}

// The paths on offer are the ones the kernel lists for this processor.
TEST(WarpPaths, TheProcessorsFlagsChooseThePaths)
{
    // Where this file does not exist, the stream fails at once, the set stays empty and the test
    // is skipped below.
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    std::set<std::string> flags;
    std::string vendor;
    int family = -1, model = -1;
    // Stops at the first flags line, so one processor's block is read. Vendor, family and model
    // stand before the flags in that block and are known by then.
    while (flags.empty() && std::getline(cpuinfo, line)) {
        // A line without a colon gives the position at its end, where substr returns an empty
        // string instead of throwing.
        std::string const value = line.substr(line.find(':') == std::string::npos ? line.size() : line.find(':') + 1);
        // Each rfind from position 0 asks whether the line starts with the word. "model" also
        // starts the "model name" line, whose text would fail to read as a number and set model to
        // 0, hence the extra test.
        if (line.rfind("vendor_id", 0) == 0)
            std::istringstream(value) >> vendor;
        else if (line.rfind("cpu family", 0) == 0)
            std::istringstream(value) >> family;
        else if (line.rfind("model", 0) == 0 && line.rfind("model name", 0) != 0)
            std::istringstream(value) >> model;
        if (line.rfind("flags", 0) != 0)
            continue;
        std::istringstream words(value);
        for (std::string word; words >> word;)
            flags.insert(word);
    }
    if (flags.empty())
        GTEST_SKIP() << "no processor flags listed here";
    // The walk is chosen by the family and model the kernel reads too.
    warp::Processor const here = warp::ThisProcessor();
    // Two vendor strings set the one amd flag, as AutomaticPath expects.
    EXPECT_EQ(here.amd, vendor == "AuthenticAMD" || vendor == "HygonGenuine") << vendor;
    // The kernel prints these in decimal, 23 for 0x17, with the extended parts added in.
    // ThisProcessor must therefore do the same sum, as the base family field alone ends at 15.
    EXPECT_EQ(here.family, family);
    EXPECT_EQ(here.model, model);
    auto all = [&](std::initializer_list<char const*> names) {
        return std::all_of(names.begin(), names.end(), [&](char const* name) { return flags.count(name) != 0; });
    };
    // HasAVX2 stands for three flags, not one: a processor with avx2 but without fma or bmi2 has
    // to stay on SSE2.
    bool const avx2 = all({"avx2", "fma", "bmi2"});
    EXPECT_EQ(warp::HasAVX2(), avx2);
    // AVX-512 asks for the whole AVX2 set as well as its own four flags, so the AVX-512 path never
    // appears in Paths without the two AVX2 ones.
    EXPECT_EQ(warp::HasAVX512(), avx2 && all({"avx512f", "avx512bw", "avx512dq", "avx512vl"}));
}

// Each filter with each alpha rule, keeping and multiplying.
std::vector<std::pair<ImageFilterType, bool>> Runs(std::initializer_list<ImageFilterType> filters)
{
    // Two runs for each filter, the keeping rule first: two filters give four runs.
    std::vector<std::pair<ImageFilterType, bool>> runs;
    for (ImageFilterType filter : filters)
        for (bool multiply : {false, true})
            runs.emplace_back(filter, multiply);
    return runs;
}

template <class P>
struct PictureCase {
    char const* name;
    // A plain function pointer, so a picture is a captureless lambda and its pixel depends on
    // nothing but x and y.
    P (*at)(int x, int y);
};

// Rows of every length up to maxLength over each picture, by each filter
// and with both alpha rules, each area against the rule pixel by pixel.
template <class P>
void EveryRowLength(std::vector<PictureCase<P>> const& pictures, Point<int> sourceSize,
                    std::vector<MatrixCase> const& matrices, int maxLength,
                    std::initializer_list<ImageFilterType> filters = {kBicubicFilter})
{
    using C = typename PixelTraits<P>::Channel;
    for (PathCase const& path : Paths()) {
        ForcedPath const forced(path.path);
        for (PictureCase<P> const& picture : pictures) {
            TiledImage<P> source(sourceSize, true);
            for (int y = 0; y < sourceSize.y; ++y)
                for (int x = 0; x < sourceSize.x; ++x)
                    source.Set(picture.at(x, y), x, y);
            for (MatrixCase const& c : matrices)
                for (int length = 1; length <= maxLength; ++length)
                    for (std::pair<ImageFilterType, bool> run : Runs(filters)) {
                        auto const [filter, multiply] = run;
                        SCOPED_TRACE(::testing::Message()
                                     << path.name << ", " << picture.name << ", " << c.name << ", rows of " << length
                                     << ", filter " << filter << ", multiply " << multiply);
                        // Wide enough for the longest row, which starts at 2 * maxLength and ends
                        // before 3 * maxLength: for 9 the image is 33 wide and the last area
                        // covers columns 18 to 26.
                        Point<int> const size(3 * maxLength + 6, 40);
                        TiledImage<P> before(size, true);
                        // Alphas from 150 up differ from column to column, so an alpha taken from
                        // the wrong pixel shows. The widest image here is 57 pixels, which ends at
                        // 206 and still fits 8 bits.
                        for (int y = 0; y < size.y; ++y)
                            for (int x = 0; x < size.x; ++x)
                                before.Set(P{9, 8, 7, C(150 + x)}, x, y);
                        TiledImage<P> after(before, true);
                        // The start moves with the length, so rows of different lengths also begin
                        // at different source positions. The skip flag stays off in these runs.
                        Rect<int> const area(2 * length, 1, length, 38);
                        IUTransformArea(source, after, area, c.m, filter, false, multiply, nullptr);
                        if (Mismatches(source, before, after, area, c.m, filter, false, multiply) != 0)
                            return;
                    }
        }
    }
}

// Rows of every length from one to nine pixels (so that the vector walks end
// on every remainder of their groups) over pictures whose 4 x 4 windows are
// level at 0, at the top and between, or step by one level, where the
// bicubic sums land a hair from whole numbers or beyond the range.
TEST(WarpPaths, LevelAndSteppedWindowsMatchTheSamplersOnEveryRemainder)
{
    std::vector<PictureCase<ImagePixel>> const pictures{
        {"level at 0 and at the top",
         [](int x, int) {
             return ImagePixel{0, 255, std::uint8_t(x < 40 ? 0 : 255), 255};
         }},
        {"level between",
         [](int, int) {
             return ImagePixel{17, 128, 254, 1};
         }},
        {"one-level steps",
         [](int x, int y) {
             // The steps come every 9 columns, every 7 rows and every 11 pixels along x + y, so a
             // window of four is often level and otherwise holds two neighbouring levels.
             return ImagePixel{std::uint8_t(x / 9), std::uint8_t(200 + y / 7), std::uint8_t((x + y) / 11), 90};
         }},
        {"edges that overshoot",
         [](int x, int y) {
             // Blue has bands three columns wide, so a window of four columns always holds an edge
             // between 0 and 255. Alpha has bands of four and three, so some of its windows are
             // level: levelness must be judged channel by channel.
             return ImagePixel{std::uint8_t(x % 6 < 3 ? 0 : 255), std::uint8_t(y % 5 < 2 ? 255 : 0),
                               std::uint8_t((x + y) % 4 < 2 ? 3 : 252), std::uint8_t(x % 7 < 4 ? 255 : 0)};
         }},
    };
    // In the last case x lies just above a whole number and y just below one: row 1 gives 7 -
    // 2^-21, whose whole part is 6 with a fraction of nearly 1. In the magnifying case nine pixels
    // span about one source pixel, so neighbours share windows.
    std::vector<MatrixCase> const matrices{
        {"slightly turned", TransformMatrix(0.93, 0.011, 3.3, -0.017, 0.97, 4.1, 0.0001, -0.00005, 1.0)},
        {"magnifying", TransformMatrix(0.13, 0.0, 20.02, 0.0, 0.11, 20.001, 0, 0, 1)},
        {"a hair past whole pixels",
         TransformMatrix(1.0, 0.0, 5.0 + std::ldexp(1.0, -20), 0.0, 1.0, 6.0 - std::ldexp(1.0, -21), 0, 0, 1)},
    };
    // The source is smaller than a tile, so no seams come into play here, and the default filter,
    // bicubic, is the only one run.
    EveryRowLength(pictures, Point<int>(90, 70), matrices, 9);
}

// The same in 16 bits, bilinear too, over rows long enough for two groups
// of eight and every remainder, with channels at 0, at the top (32768) and
// beyond it up to 65535, which a level window keeps and any other clamps;
// over a source with tile seams and edges for the walk to cross, and
// positions on halves and whole pixels, where the sums come to whole numbers
// exactly.
TEST(WarpPaths, LevelAndSteppedWindowsMatchTheSamplersOnEveryRemainderIn16Bits)
{
    using C = std::uint16_t;
    std::vector<PictureCase<ImagePixel16>> const pictures{
        {"level at 0, at the top and beyond it",
         [](int x, int y) {
             // Values above 32768 come from pictures like this one, since FillNoise stops at the
             // top level.
             return ImagePixel16{0, 32768, C(x < 40 ? 0 : 65535), C(y < 30 ? 32768 : 65535)};
         }},
        {"level between",
         [](int, int) {
             return ImagePixel16{17, 12345, 32767, 1};
         }},
        {"one-level steps",
         [](int x, int y) {
             // Alpha climbs through the top level: x = 40 gives 32760 + 8 = 32768 and x = 45 gives
             // 32769, so one-level steps lie on both sides of the clamp.
             return ImagePixel16{C(x / 9), C(32000 + y / 7), C((x + y) / 11), C(32760 + x / 5)};
         }},
        {"edges that overshoot",
         [](int x, int y) {
             return ImagePixel16{C(x % 6 < 3 ? 0 : 65535), C(y % 5 < 2 ? 32768 : 0), C((x + y) % 4 < 2 ? 3 : 65532),
                                 C(x % 7 < 4 ? 32768 : 0)};
         }},
        {"noise over the whole range",
         [](int x, int y) {
             // The hash is worked out from x and y alone, with unsigned products that wrap. The
             // narrowing casts keep the low 16 bits, so blue and green reach past the top level
             // while red stays within 0 to 32768.
             std::uint32_t const v = (std::uint32_t(x) * 2654435761u) ^ (std::uint32_t(y) * 40503u + 977u);
             return ImagePixel16{C(v >> 16), C(v * 7919u), C((v >> 3) % 32769), C(v % 3 == 0 ? 65535 : v >> 8)};
         }},
    };
    // On halves, pixel (2, 1) falls on (8, 4) and pixel (3, 2) on (8.5, 4.5), so whole and half
    // positions alternate within one group. The case across the seams starts near (236, 238),
    // passes 256 in both directions and runs off the right edge at 270.
    std::vector<MatrixCase> const matrices{
        {"slightly turned", TransformMatrix(0.93, 0.011, 3.3, -0.017, 0.97, 4.1, 0.0001, -0.00005, 1.0)},
        {"turned across the seams and past the edges",
         TransformMatrix(0.93, 0.011, 236.3, -0.017, 0.97, 238.1, 0.0001, -0.00005, 1.0)},
        {"magnifying", TransformMatrix(0.13, 0.0, 20.02, 0.0, 0.11, 20.001, 0, 0, 1)},
        {"a hair past whole pixels",
         TransformMatrix(1.0, 0.0, 5.0 + std::ldexp(1.0, -20), 0.0, 1.0, 6.0 - std::ldexp(1.0, -21), 0, 0, 1)},
        {"on halves", TransformMatrix(0.5, 0.0, 7.0, 0.0, 0.5, 3.5, 0, 0, 1)},
        {"on whole pixels", TransformMatrix(1.0, 0.0, 3.0, 0.0, 1.0, 2.0, 0, 0, 1)},
    };
    // 270 by 262 leaves a last tile of 14 columns and 6 rows. Rows of up to 17 pixels make two
    // groups of eight and one pixel over.
    EveryRowLength(pictures, Point<int>(270, 262), matrices, 17, {kBilinearFilter, kBicubicFilter});
}

// The pixels of an image, row by row.
template <class Picture>
std::vector<typename Picture::PixelType> PixelsOf(Picture const& image)
{
    // Takes in the whole image, also the border outside the warped area, which Mismatches does not
    // look at; comparing two such lists shows a walk that writes beyond its area.
    std::vector<typename Picture::PixelType> pixels;
    for (int y = 0; y < image.Size().y; ++y)
        for (int x = 0; x < image.Size().x; ++x)
            pixels.push_back(image.Get(x, y));
    return pixels;
}

struct WalkCase {
    char const* name;
    ImageFilterType filter;
    bool flat; // into a flat destination (from a flat source in 8 bits)
    TransformMatrix m;
};

// One case on every walk: each walk's bytes are the pixel-by-pixel rule's,
// and so the same as every other walk's.
template <class P>
void EveryWalkOn(WalkCase const& c, char const* depth)
{
    using C = typename PixelTraits<P>::Channel;
    Point<int> const sourceSize(300, 280); // a tile seam in each direction
    TiledImage<P> tiled(sourceSize, true);
    FillNoise(tiled, 3);
    Image<P> flat(sourceSize, false);
    FillNoise(flat, 3);
    Point<int> const size(150, 90);
    // A row of 147 pixels leaves 3 over after groups of 8 or of 16, and a border stays on each
    // side of the image.
    Rect<int> const area(1, 2, 147, 87);
    std::vector<P> first;
    std::vector<PathCase> walks = Paths();
    // The automatic walk repeats one of the others, but gets there through the processor's own
    // choice instead of by force.
    walks.push_back({"automatic", warp::VectorPath::kAuto});
    for (PathCase const& path : walks) {
        ForcedPath const forced(path.path);
        SCOPED_TRACE(::testing::Message() << depth << ", " << c.name << ", " << path.name);
        // Old alphas of every kind, 0 among them.
        auto paint = [](auto& before) {
            // One alpha in seven is 0 and the rest run from 50 to 199. With skip off, the pixels
            // of alpha 0 are warped like the others.
            for (int y = 0; y < before.Size().y; ++y)
                for (int x = 0; x < before.Size().x; ++x)
                    before.Set(P{1, 2, 3, C((x + 3 * y) % 7 == 0 ? 0 : 50 + x)}, x, y);
        };
        std::vector<P> bytes;
        if (c.flat) {
            Image<P> before(size, false);
            paint(before);
            Image<P> after(before);
            if constexpr (std::is_same_v<P, ImagePixel>) {
                IUTransformArea(flat, after, area, c.m, c.filter, false, false, nullptr);
                // An EXPECT without a return, so the remaining walks still run and the trace tells
                // which of them differ.
                EXPECT_EQ(Mismatches(flat, before, after, area, c.m, c.filter, false, false), 0);
            } else {
                IUTransformArea(tiled, after, area, c.m, c.filter, false, false, nullptr);
                EXPECT_EQ(Mismatches(tiled, before, after, area, c.m, c.filter, false, false), 0);
            }
            bytes = PixelsOf(after);
        } else {
            TiledImage<P> before(size, true);
            paint(before);
            TiledImage<P> after(before, true);
            IUTransformArea(tiled, after, area, c.m, c.filter, false, false, nullptr);
            EXPECT_EQ(Mismatches(tiled, before, after, area, c.m, c.filter, false, false), 0);
            bytes = PixelsOf(after);
        }
        // The image is never empty, so an empty list means the first walk, whose bytes become the
        // measure for the later ones.
        if (first.empty())
            first = bytes;
        else
            EXPECT_TRUE(bytes == first) << "differs from " << walks.front().name;
    }
}

// Every walk this processor can take (the automatic one among them) gives
// the same bytes as the rule and as each other: both depths, each filter,
// tiled and flat, over tile seams, past the source's edges and magnified at
// its corner.
TEST(WarpPaths, EveryWalkGivesTheSameBytes)
{
    // Must be the same as the destination size inside EveryWalkOn, since the quads' corners are
    // laid on the corners of this rectangle.
    Point<int> const size(150, 90);
    // The quads are placed for a source of 300 by 280. At the corner, 150 destination pixels cover
    // about 9 source pixels right up to the last column, so bicubic windows there reach past the
    // edge.
    std::vector<std::pair<char const*, TransformMatrix>> const matrices{
        {"across the seams",
         OntoQuad(size, Box<double>({180.0, 200.0}, {295.0, 230.0}, {200.0, 276.0}, {299.0, 279.0}))},
        {"past the edges", OntoQuad(size, Box<double>({-20.0, -15.0}, {320.0, 5.0}, {-5.0, 300.0}, {310.0, 290.0}))},
        {"magnified at the corner",
         OntoQuad(size, Box<double>({290.0, 270.0}, {299.5, 270.5}, {290.5, 279.5}, {299.9, 279.9}))},
        {"turned, affine", TransformMatrix(0.9, -0.4, 120.0, 0.4, 0.9, 100.0, 0, 0, 1)},
    };
    for (auto const& [name, m] : matrices)
        for (ImageFilterType filter : {kNearestFilter, kBilinearFilter, kBicubicFilter})
            for (bool flatPictures : {false, true}) {
                WalkCase const c{name, filter, flatPictures, m};
                SCOPED_TRACE(::testing::Message() << "filter " << filter << (flatPictures ? ", flat" : ", tiled"));
                EveryWalkOn<ImagePixel>(c, "8 bits");
                EveryWalkOn<ImagePixel16>(c, "16 bits");
            }
    EXPECT_GE(Paths().size(), warp::HasAVX2() ? 3u : 1u);
}

// A flat source whose rows are too long for the offsets' 16-bit steps.
TEST(WarpPaths, WideFlatSourcesMatchTheSamplers)
{
    // At four bytes a pixel a row takes 8300 * 4 = 33200 bytes, more than the 32767 a signed
    // 16-bit number can hold.
    Image<ImagePixel> source(Point<int>(8300, 40), false);
    FillNoise(source, 5);
    Point<int> const size(120, 30);
    // The first quad stays near the right end, where byte offsets within the row are largest. The
    // second moves about 69 source pixels for each destination pixel, so the windows of a group
    // lie far apart.
    std::vector<MatrixCase> const matrices{
        {"magnifying far along the row",
         OntoQuad(size, Box<double>({8030.0, 6.0}, {8090.0, 5.5}, {8031.0, 30.0}, {8092.0, 31.0}))},
        {"across the whole row", OntoQuad(size, Box<double>({2.0, 1.0}, {8295.0, 6.0}, {5.0, 38.0}, {8290.0, 36.0}))},
    };
    for (PathCase const& path : Paths()) {
        ForcedPath const forced(path.path);
        for (MatrixCase const& c : matrices)
            for (ImageFilterType filter : {kNearestFilter, kBilinearFilter, kBicubicFilter})
                for (int flags = 0; flags < 4; ++flags) {
                    bool const skip = flags & 1, multiply = flags & 2;
                    SCOPED_TRACE(::testing::Message() << path.name << ", " << c.name << ", filter " << filter
                                                      << ", skip " << skip << ", multiply " << multiply);
                    Image<ImagePixel> before(size, false);
                    for (int y = 0; y < size.y; ++y)
                        for (int x = 0; x < size.x; ++x)
                            before.Set(ImagePixel{3, 4, 5, std::uint8_t((x * 7 + y) % 5 == 0 ? 0 : 60 + x)}, x, y);
                    Image<ImagePixel> after(before);
                    IUTransformArea(source, after, Rect<int>(0, 0, size.x, size.y), c.m, filter, skip, multiply,
                                    nullptr);
                    if (Mismatches(source, before, after, Rect<int>(0, 0, size.x, size.y), c.m, filter, skip, multiply)
                        != 0)
                        return;
                }
    }
}

// A source of one pixel's row or column: the fast walks need windows that the
// source may not have, and fall back pixel by pixel.
TEST(WarpPaths, TinySourcesMatchTheSamplers)
{
    for (PathCase const& path : Paths()) {
        ForcedPath const forced(path.path);
        // The first three have no room for a 4 x 4 window, 3 x 3 falls just short of one and 4 x 4
        // holds exactly one.
        for (Point<int> s :
             {Point<int>(1, 1), Point<int>(1, 9), Point<int>(9, 1), Point<int>(3, 3), Point<int>(4, 4)}) {
            TiledImage<ImagePixel> source(s, true);
            FillNoise(source, 11);
            Point<int> const size(40, 30);
            // The quad reaches up to a pixel beyond the source on each side, so that rows run from
            // outside to inside and out again even over a single pixel.
            TransformMatrix const m =
                OntoQuad(size, Box<double>({-1.0, -1.0}, {s.x + 1.0, -0.5}, {-0.5, s.y + 1.0}, {s.x + 0.5, s.y + 0.5}));
            for (ImageFilterType filter : {kNearestFilter, kBilinearFilter, kBicubicFilter}) {
                SCOPED_TRACE(::testing::Message() << path.name << ", " << s.x << " x " << s.y << ", filter " << filter);
                TiledImage<ImagePixel> before(size, true);
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                        before.Set(ImagePixel{1, 2, 3, std::uint8_t(100 + x)}, x, y);
                TiledImage<ImagePixel> after(before, true);
                IUTransformArea(source, after, after.Bounds(), m, filter, false, false, nullptr);
                // The count is not needed: Mismatches has recorded its failures itself, and the
                // loop goes on to the next filter.
                Mismatches(source, before, after, after.Bounds(), m, filter, false, false);
            }
        }
    }
}

// Groups of 8-bit bicubic windows that cross into a last tile narrower than a
// window, or that lie in three rows of tiles, which the walks take another
// way than two tiles' seams.
TEST(WarpPaths, BicubicWindowsOverANarrowLastTileOrThreeTilesMatchTheSamplers)
{
    struct Case {
        char const* name;
        Point<int> source;
        TransformMatrix m;
    };
    Point<int> const size(40, 30);
    // 259 is one tile of 256 columns and 3 more, so a window starting at column 255 takes its
    // other three columns from the narrow tile. In the second case source rows go up by 170 a
    // pixel: 2, 172, 342 and 512 for the first four, which lie in three rows of tiles.
    std::vector<Case> const cases{
        {"into a last column three pixels wide", Point<int>(259, 258),
         OntoQuad(size, Box<double>({244.0, 243.0}, {258.5, 243.5}, {244.5, 257.5}, {258.9, 257.9}))},
        {"a tile and more apart", Point<int>(300, 530), TransformMatrix(0.5, 0.0, 10.0, 170.0, 0.01, 2.0, 0, 0, 1)},
    };
    for (PathCase const& path : Paths()) {
        ForcedPath const forced(path.path);
        for (Case const& c : cases) {
            SCOPED_TRACE(::testing::Message() << path.name << ", " << c.name);
            TiledImage<ImagePixel> source(c.source, true);
            FillNoise(source, 13);
            TiledImage<ImagePixel> before(size, true);
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    before.Set(ImagePixel{1, 2, 3, std::uint8_t(100 + x)}, x, y);
            TiledImage<ImagePixel> after(before, true);
            IUTransformArea(source, after, after.Bounds(), c.m, kBicubicFilter, false, false, nullptr);
            EXPECT_EQ(Mismatches(source, before, after, after.Bounds(), c.m, kBicubicFilter, false, false), 0);
        }
    }
}

} // namespace

/*
 * Checks the 8-bit point operations against one-line models in plain int arithmetic. Tables of
 * cases pair each operation with its model, and the tests run them over random maps, views of
 * differing position and row length, and in place. ExpectView compares the whole block of the
 * destination, so a write outside the view fails as much as a wrong sample. The bytes must
 * therefore be saved before the operation runs. Random generators have fixed seeds, so a failure
 * repeats.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "KernelTestSupport.h"
#include "framework/pixels/PointOps8.h"

using namespace Kalvex;
using namespace kernel_test;

namespace {

int Pin(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// op changes the destination view; model gives the same result for one sample, from the
// destination's old value d and the source s.
struct TwoViewCase {
    std::string name;
    std::function<void(CPixels&, const CPixels&)> op;
    std::function<int(int d, int s)> model;
};

// Shared by the cases below, which read them when they run and not when they are built. FillTables
// must come before those cases are run.
int gMap[256];
unsigned char gLut[256];

// The subtraction model adds 256 because % keeps the sign in C++: 100 - 200 would give -100
// instead of 156.
std::vector<TwoViewCase> TwoViewCases()
{
    return {
        {"MapLUT", [](CPixels& d, const CPixels& s) { MapLUT_8(d, s, gLut); }, [](int, int s) { return gLut[s]; }},
        {"AddMod", [](CPixels& d, const CPixels& s) { AddMod_8(d, s); }, [](int d, int s) { return (d + s) % 256; }},
        {"AddPin", [](CPixels& d, const CPixels& s) { AddPin_8(d, s); }, [](int d, int s) { return Pin(d + s); }},
        {"AddMap", [](CPixels& d, const CPixels& s) { AddMap_8(d, s, gMap); },
         [](int d, int s) { return Pin(d + gMap[s]); }},
        {"SubMod", [](CPixels& d, const CPixels& s) { SubMod_8(d, s); },
         [](int d, int s) { return (d - s + 256) % 256; }},
        {"SubPin", [](CPixels& d, const CPixels& s) { SubPin_8(d, s); }, [](int d, int s) { return Pin(d - s); }},
        {"Average", [](CPixels& d, const CPixels& s) { Average_8(d, s); }, [](int d, int s) { return (d + s) / 2; }},
    };
}

// The model is not given the old destination value, so the result may depend on the two sources
// alone.
struct ThreeViewCase {
    std::string name;
    std::function<void(CPixels&, const CPixels&, const CPixels&)> op;
    std::function<int(int a, int b)> model;
};

std::vector<ThreeViewCase> ThreeViewCases()
{
    return {
        {"AddMod", [](CPixels& d, const CPixels& a, const CPixels& b) { AddMod_8(d, a, b); },
         [](int a, int b) { return (a + b) % 256; }},
        {"AddPin", [](CPixels& d, const CPixels& a, const CPixels& b) { AddPin_8(d, a, b); },
         [](int a, int b) { return Pin(a + b); }},
        {"AddMap", [](CPixels& d, const CPixels& a, const CPixels& b) { AddMap_8(d, a, b, gMap); },
         [](int a, int b) { return Pin(a + gMap[b]); }},
        {"SubMod", [](CPixels& d, const CPixels& a, const CPixels& b) { SubMod_8(d, a, b); },
         [](int a, int b) { return (a - b + 256) % 256; }},
        {"SubPin", [](CPixels& d, const CPixels& a, const CPixels& b) { SubPin_8(d, a, b); },
         [](int a, int b) { return Pin(a - b); }},
    };
}

void FillTables(std::mt19937& rng)
{
    for (int i = 0; i < 256; ++i) {
        gLut[i] = static_cast<unsigned char>(rng());
        // Gives -400 to 400, enough to push any sample past both ends and make the pinning count.
        // The cast comes before the subtraction, which would otherwise wrap as unsigned.
        gMap[i] = static_cast<int>(rng() % 801) - 400;
    }
}

// Every sample of the view's planes and rectangle against the model; every
// other byte of the map unchanged.
template <typename Model>
void ExpectView(const CMemoryPixmap& map, const std::vector<unsigned char>& before, const CPixels& view, Model model)
{
    // Starts from the saved bytes and replaces only the samples of the view, so padding, other
    // rows and other planes must be as they were.
    std::vector<unsigned char> want = before;
    for (int p = 0; p < view.planeCount; ++p)
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) {
                // The plane pointer already includes the view's position. With rows of 12 bytes, a
                // view starting at column 2 of row 1 begins at 14, and its sample (3, 2) is at 14
                // + 24 + 3 = 41.
                std::size_t off = static_cast<std::size_t>(view.planes[p] - map.Base()) + y * view.rowBytes + x;
                want[off] = static_cast<unsigned char>(model(p, x, y));
            }
    ASSERT_EQ(Bytes(map), want);
}

TEST(PointOps, TwoViewFormsMatchTheModelAcrossRowWidths)
{
    std::mt19937 rng(1);
    FillTables(rng);
    for (const auto& c : TwoViewCases()) {
        // A single sample, a short row and a long one.
        for (int width : {1, 7, 40}) {
            // The two maps differ in size, and the views in where they start and in their first
            // plane, so an operation must step through each view by its own row length and
            // pointers.
            auto dmap = RandomMap(rng, 8, width + 3, 6, 3, 4);
            auto smap = RandomMap(rng, 8, width + 1, 5, 4, 1);
            CPixels d = View(*dmap, 2, 1, width, 4, 0, 3);
            CPixels s = View(*smap, 1, 1, width, 4, 1, 3);
            auto before = Bytes(*dmap);
            c.op(d, s);
            ExpectView(*dmap, before, d, [&](int p, int x, int y) {
                // The old value has to come from the saved bytes, since the map holds the result
                // by now. The source is another map and can still be read directly.
                std::size_t off = static_cast<std::size_t>(d.planes[p] - dmap->Base()) + y * d.rowBytes + x;
                return c.model(before[off], At(s, p, x, y));
            });
        }
    }
}

TEST(PointOps, InPlaceFormsUseTheSampleTwice)
{
    std::mt19937 rng(2);
    FillTables(rng);
    for (const auto& c : TwoViewCases()) {
        auto map = RandomMap(rng, 8, 37, 3, 2, 4);
        CPixels v = View(*map, 0, 0, 0, 0);
        auto before = Bytes(*map);
        // Both operands are the same sample: for 200, AddMod gives 144, AddPin 255 and SubMod 0.
        c.op(v, v);
        ExpectView(*map, before, v, [&](int p, int x, int y) {
            std::size_t off = static_cast<std::size_t>(v.planes[p] - map->Base()) + y * v.rowBytes + x;
            return c.model(before[off], before[off]);
        });
    }
}

TEST(PointOps, OverlappingSourceFollowsTheVisitOrder)
{
    // The source is the destination moved one sample right: visited from the
    // right, each sample sees its right neighbour already changed.
    std::mt19937 rng(3);
    auto map = RandomMap(rng, 8, 50, 2, 1, 1);
    CPixels d = View(*map, 0, 0, 49, 2);
    CPixels s = View(*map, 1, 0, 49, 2);
    // Changed in place in the same order as the operation. For a row ending 1, 2, 3 the 2 becomes
    // 5 first and then the 1 becomes 6; from the left the 1 would become 3.
    auto model = Bytes(*map);
    for (int y = 1; y >= 0; --y)
        for (int x = 48; x >= 0; --x)
            model[y * 50 + x] = static_cast<unsigned char>(model[y * 50 + x] + model[y * 50 + x + 1]);
    AddMod_8(d, s);
    EXPECT_EQ(Bytes(*map), model);
}

TEST(PointOps, ThreeViewFormsMatchTheModel)
{
    std::mt19937 rng(4);
    FillTables(rng);
    for (const auto& c : ThreeViewCases()) {
        // Three maps of different widths, with b also starting at another column, row and plane.
        auto dmap = RandomMap(rng, 8, 35, 4, 2, 4);
        auto amap = RandomMap(rng, 8, 33, 4, 2, 1);
        auto bmap = RandomMap(rng, 8, 40, 5, 3, 8);
        CPixels d = View(*dmap, 2, 0, 33, 4);
        CPixels a = View(*amap, 0, 0, 33, 4);
        CPixels b = View(*bmap, 5, 1, 33, 4, 1, 2);
        auto before = Bytes(*dmap);
        c.op(d, a, b);
        ExpectView(*dmap, before, d, [&](int p, int x, int y) { return c.model(At(a, p, x, y), At(b, p, x, y)); });
        // In place on the first operand.
        CPixels a2 = View(*amap, 0, 0, 33, 4);
        // The first operand is overwritten, so its old samples are saved again for the model.
        auto abefore = Bytes(*amap);
        c.op(a2, a2, b);
        ExpectView(*amap, abefore, a2, [&](int p, int x, int y) {
            // Indexes the block directly, which works because amap has 4 rows of exactly 33 bytes
            // per plane.
            return c.model(abefore[static_cast<std::size_t>(p * 4 * 33 + y * 33 + x)], At(b, p, x, y));
        });
    }
}

TEST(PointOps, PartsExamples)
{
    CMemoryPixmap a(8, 1, 1, 1, 1, 0), b(8, 1, 1, 1, 1, 0);
    CPixels va = View(a, 0, 0, 1, 1), vb = View(b, 0, 0, 1, 1);
    // Puts one sample in each map and returns what the operation leaves in the first. The type of
    // op also picks the two-view form where a name has several.
    auto run = [&](int x, int y, void (*op)(CPixels&, const CPixels&)) {
        a.Base()[0] = static_cast<unsigned char>(x);
        b.Base()[0] = static_cast<unsigned char>(y);
        op(va, vb);
        return static_cast<int>(a.Base()[0]);
    };
    // 300 - 256 = 44 when wrapping, while pinning stops at 255.
    EXPECT_EQ(run(200, 100, AddMod_8), 44);
    EXPECT_EQ(run(200, 100, AddPin_8), 255);
    EXPECT_EQ(run(100, 200, SubMod_8), 156);
    EXPECT_EQ(run(100, 200, SubPin_8), 0);
    // The average rounds down: 509 / 2 is 254, and 1 / 2 is 0.
    EXPECT_EQ(run(255, 254, Average_8), 254);
    EXPECT_EQ(run(0, 1, Average_8), 0);
    int map[256] = {};
    map[7] = -300;
    map[8] = 300;
    a.Base()[0] = 100;
    b.Base()[0] = 7;
    AddMap_8(va, vb, map);
    EXPECT_EQ(a.Base()[0], 0);
    // The destination carries over from call to call: 100 - 300 pins to 0, 0 + 300 pins to 255,
    // and the 0 in entry 9 leaves 255 as it is.
    b.Base()[0] = 8;
    AddMap_8(va, vb, map);
    EXPECT_EQ(a.Base()[0], 255);
    b.Base()[0] = 9;
    AddMap_8(va, vb, map);
    EXPECT_EQ(a.Base()[0], 255);
}

TEST(PointOps, PlaneCountConversions)
{
    // One sample per plane and the expected average. Two planes add 1 before dividing, three and
    // four add 2. So a third rounds up, (1 + 2) / 3 = 1, but a quarter rounds down, (1 + 2) / 4 =
    // 0, and a half goes up, (2 + 2) / 4 = 1.
    struct Case {
        std::vector<int> s;
        int want;
    } cases[] = {{{1, 2}, 2},
                 {{0, 0, 1}, 1},
                 {{0, 0, 2}, 1},
                 {{0, 1, 1}, 1},
                 {{1, 0, 0, 0}, 0},
                 {{2, 0, 0, 0}, 1},
                 {{255, 255, 255, 255}, 255},
                 {{255, 254}, 255},
                 {{255, 255, 254}, 255}};
    for (const Case& c : cases) {
        int n = static_cast<int>(c.s.size());
        CMemoryPixmap src(8, 1, 1, n, 1, 0), dst(8, 1, 1, 1, 1, 0);
        // With one sample per plane and no padding, byte i of the block is plane i.
        for (int i = 0; i < n; ++i)
            src.Base()[i] = static_cast<unsigned char>(c.s[i]);
        CPixels d = View(dst, 0, 0, 1, 1), s = View(src, 0, 0, 1, 1);
        if (n == 2)
            SumAve2_8(d, s);
        if (n == 3)
            SumAve3_8(d, s);
        if (n == 4)
            SumAve4_8(d, s);
        EXPECT_EQ(dst.Base()[0], c.want) << n;
    }

    std::mt19937 rng(5);
    auto smap = RandomMap(rng, 8, 41, 3, 4, 4);
    CPixels s = View(*smap, 0, 0, 0, 0);
    auto d1 = RandomMap(rng, 8, 41, 3, 1, 1);
    CPixels d = View(*d1, 0, 0, 0, 0);
    // The source has four planes, but only the first three may enter the sum.
    SumAve3_8(d, s);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 41; ++x)
            ASSERT_EQ(At(d, 0, x, y), (At(s, 0, x, y) + At(s, 1, x, y) + At(s, 2, x, y) + 2) / 3);
    SumAve4_8(d, s);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 41; ++x)
            ASSERT_EQ(At(d, 0, x, y), (At(s, 0, x, y) + At(s, 1, x, y) + At(s, 2, x, y) + At(s, 3, x, y) + 2) / 4);

    for (int n = 2; n <= 4; ++n) {
        auto out = RandomMap(rng, 8, 41, 3, 4, 8);
        CPixels o = View(*out, 0, 0, 0, 0);
        auto before = Bytes(*out);
        if (n == 2)
            Replicate2_8(o, s);
        if (n == 3)
            Replicate3_8(o, s);
        if (n == 4)
            Replicate4_8(o, s);
        // The view covers just the first n planes of four, so ExpectView also checks that the
        // planes after them are untouched.
        ExpectView(*out, before, View(*out, 0, 0, 0, 0, 0, n), [&](int, int x, int y) { return At(s, 0, x, y); });
    }
    // In place: plane 0 into planes 0 to 2 of the same map.
    auto same = RandomMap(rng, 8, 9, 2, 3, 1);
    CPixels v = View(*same, 0, 0, 0, 0);
    auto before = Bytes(*same);
    // Plane 0 is both source and destination: it must keep its samples while the other two take
    // them.
    Replicate3_8(v, v);
    ExpectView(*same, before, v, [&](int, int x, int y) { return before[static_cast<std::size_t>(y * 9 + x)]; });
}

TEST(PointOps, TablesAndDimming)
{
    const auto& blend = BlendTable();
    std::mt19937 rng(6);
    auto map = RandomMap(rng, 8, 20, 4, 2, 4);
    CPixels v = View(*map, 0, 0, 0, 0);
    auto before = Bytes(*map);
    // Level 255 must change nothing, and so must the identity table below; the later check can
    // thus still start from the same saved bytes.
    DimPix_8(v, blend.data(), 255);
    EXPECT_EQ(Bytes(*map), before);
    unsigned char identity[256];
    for (int i = 0; i < 256; ++i)
        identity[i] = static_cast<unsigned char>(i);
    MapLUT_8(v, identity);
    EXPECT_EQ(Bytes(*map), before);
    DimPix_8(v, blend.data(), 100);
    // Level 100 scales by 100 / 255, rounded to nearest: 200 becomes (20000 + 127) / 255 = 78.
    ExpectView(*map, before, v, [&](int p, int x, int y) {
        return (100 * before[static_cast<std::size_t>(p * 4 * 20 + y * 20 + x)] + 127) / 255;
    });
    // Only the plane given: the second.
    auto two = RandomMap(rng, 8, 20, 4, 2, 4);
    auto twoBefore = Bytes(*two);
    CPixels second = View(*two, 0, 0, 0, 0, 1, 1);
    DimPix_8(second, blend.data(), 0);
    ExpectView(*two, twoBefore, second, [](int, int, int) { return 0; });

    FillTables(rng);
    auto m1 = RandomMap(rng, 8, 13, 3, 2, 4);
    // A copy with the same bytes, so that the one-view form and the two-view form used in place
    // can be compared directly.
    auto m2 = std::make_unique<CMemoryPixmap>(*m1);
    CPixels v1 = View(*m1, 0, 0, 0, 0), v2 = View(*m2, 0, 0, 0, 0);
    MapLUT_8(v1, gLut);
    MapLUT_8(v2, v2, gLut);
    EXPECT_EQ(Bytes(*m1), Bytes(*m2));
}

TEST(PointOps, IdleViewsChangeNothing)
{
    std::mt19937 rng(7);
    auto map = RandomMap(rng, 8, 5, 5, 4, 4);
    auto before = Bytes(*map);
    CPixels src = View(*map, 0, 0, 0, 0);
    // Each view is copied, since the operations take their destination by non-const reference.
    for (CPixels v : IdleViews(*map)) {
        AddMod_8(v, src);
        AddPin_8(v, src, src);
        MapLUT_8(v, gLut);
        Average_8(v, src);
        // The fixed plane-count operations run only on idle views that have a plane array.
        if (v.planes) {
            SumAve4_8(v, src);
            Replicate4_8(v, src);
        }
    }
    // Compared once after the loop, so a failure here does not say which view or operation caused
    // it.
    EXPECT_EQ(Bytes(*map), before);
}

} // namespace

// Boolean operations on band regions beside pixman's 32-bit regions, over the
// same two regions of about a thousand boxes each.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "framework/drawing/XQGRegion.h"

namespace {

// Bands of random heights, each of boxes at random, apart positions.
std::vector<XQGRegionBox> RandomBands(unsigned seed, int bands, int perBand)
{
    // The output of mt19937 is fixed by the standard, so a given seed yields the same boxes on
    // every run and platform.
    std::mt19937 rng(seed);
    std::vector<XQGRegionBox> boxes;
    int y = 0;
    for (int b = 0; b < bands; ++b) {
        int h = 3 + static_cast<int>(rng() % 20);
        int x = static_cast<int>(rng() % 10);
        for (int i = 0; i < perBand; ++i) {
            int w = 2 + static_cast<int>(rng() % 30);
            boxes.push_back({x, x + w, y, y + h});
            // The next box starts 1 to 20 pixels after the end of this one, so boxes in a band
            // never touch and cannot merge. A box from 5 to 15 is followed by one starting between
            // 16 and 35.
            x += w + 1 + static_cast<int>(rng() % 20);
        }
        // The next band starts 0 to 2 rows below this one: bands may adjoin but never overlap.
        y += h + static_cast<int>(rng() % 3);
    }
    return boxes;
}

// Holds the same two box lists as regions of both libraries, so that each pair of benchmarks works
// on equal input. It owns all four regions and releases them in its destructor.
struct Operands {
    XQGRegion* a;
    XQGRegion* b;
    pixman_region32_t pa;
    pixman_region32_t pb;
    Operands()
    {
        auto ba = RandomBands(1, 32, 32);
        auto bb = RandomBands(2, 32, 32);
        a = Make(ba);
        b = Make(bb);
        // The converted boxes are a temporary that lives until the end of this statement, which is
        // enough because pixman copies them into the region.
        pixman_region32_init_rects(&pa, Boxes32(ba).data(), static_cast<int>(ba.size()));
        pixman_region32_init_rects(&pb, Boxes32(bb).data(), static_cast<int>(bb.size()));
    }
    ~Operands()
    {
        XQGDestroyRegion(a);
        XQGDestroyRegion(b);
        pixman_region32_fini(&pa);
        pixman_region32_fini(&pb);
    }
    static XQGRegion* Make(const std::vector<XQGRegionBox>& boxes)
    {
        XQGRegion* r = XQGCreateRegion();
        for (const XQGRegionBox& box : boxes) {
            XQGRect rect{box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1};
            // The region is both operand and result, so it grows by one box per call.
            XQGUnionRectWithRegion(&rect, r, r);
        }
        return r;
    }
    static std::vector<pixman_box32_t> Boxes32(const std::vector<XQGRegionBox>& boxes)
    {
        std::vector<pixman_box32_t> out;
        // pixman's box lists both coordinates of the first corner and then those of the second,
        // whereas RandomBands fills its boxes with the x pair first.
        for (const XQGRegionBox& b : boxes)
            out.push_back({b.x1, b.y1, b.x2, b.y2});
        return out;
    }
};

Operands& Shared()
{
    // Built on the first call, which the benchmarks make ahead of their loops, and then reused by
    // all six of them.
    static Operands operands;
    return operands;
}

// The operation is a template argument, so one body times union, intersection and subtraction
// alike. The result goes last here but first in pixman's functions.
template <int (*Op)(XQGRegion*, XQGRegion*, XQGRegion*)>
void BM_Band(benchmark::State& state)
{
    Operands& o = Shared();
    XQGRegion* out = XQGCreateRegion();
    for (auto _ : state) {
        Op(o.a, o.b, out);
        benchmark::DoNotOptimize(out->count);
    }
    state.counters["boxes"] = out->count;
    state.counters["operand boxes"] = o.a->count + o.b->count;
    XQGDestroyRegion(out);
}

template <pixman_bool_t (*Op)(pixman_region32_t*, const pixman_region32_t*, const pixman_region32_t*)>
void BM_Pixman(benchmark::State& state)
{
    Operands& o = Shared();
    pixman_region32_t out;
    pixman_region32_init(&out);
    for (auto _ : state) {
        Op(&out, &o.pa, &o.pb);
        benchmark::DoNotOptimize(pixman_region32_n_rects(&out));
    }
    state.counters["boxes"] = pixman_region32_n_rects(&out);
    pixman_region32_fini(&out);
}

BENCHMARK_TEMPLATE(BM_Band, XQGUnionRegion)->Name("Union/XQG");
BENCHMARK_TEMPLATE(BM_Pixman, pixman_region32_union)->Name("Union/pixman");
BENCHMARK_TEMPLATE(BM_Band, XQGIntersectRegion)->Name("Intersect/XQG");
BENCHMARK_TEMPLATE(BM_Pixman, pixman_region32_intersect)->Name("Intersect/pixman");
BENCHMARK_TEMPLATE(BM_Band, XQGSubtractRegion)->Name("Subtract/XQG");
BENCHMARK_TEMPLATE(BM_Pixman, pixman_region32_subtract)->Name("Subtract/pixman");

} // namespace

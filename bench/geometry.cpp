// Per-point costs of the plane geometry that brush strokes and selection
// outlines pay: point mapping and polygon clipping.
#include "core/model/CreateTransMatrix.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/TransformMatrix.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <list>

using namespace Tavolin;

namespace {

// Times single point mappings through a projective and an affine matrix, and the clipping of a
// many-sided polygon to a rectangle. This quadrilateral is 300 wide at the top and 340 at the
// bottom, so its matrix needs a perspective part.
TransformMatrix const kProjective = CreateMatrix(Box<double>({100, 100}, {400, 120}, {80, 360}, {420, 380}));

void TransformPointProjective(benchmark::State& state)
{
    Point<double> p(0.25, 0.75);
    for (auto _ : state) {
        Point<double> out;
        Transform(p, out, kProjective);
        benchmark::DoNotOptimize(out);
        // Changes the input so that the call cannot be moved out of the loop, yet a million passes
        // shift x by only 0.001.
        p.x += 1e-9;
    }
}
BENCHMARK(TransformPointProjective);

void TransformPointAffineInt(benchmark::State& state)
{
    TransformMatrix const m = CreateTransMatrix::Translate(3.5, -2.25, 0) * CreateTransMatrix::Scale(1.5, 1.5);
    Point<int> p(17, 42);
    for (auto _ : state) {
        Point<int> out;
        Transform(p, out, m);
        benchmark::DoNotOptimize(out);
        ++p.x;
    }
}
BENCHMARK(TransformPointAffineInt);

void ClipCircleToRect(benchmark::State& state)
{
    std::list<Point<double>> circle;
    int const n = static_cast<int>(state.range(0));
    // A radius of 60 about the centre of the 100 x 100 rectangle reaches from -10 to 110, so the
    // outline crosses all four sides.
    for (int i = 0; i < n; ++i) {
        double const a = 2 * 3.141592653589793 * i / n;
        circle.push_back({50 + 60 * std::cos(a), 50 + 60 * std::sin(a)});
    }
    Rect<double> const r(0, 0, 100, 100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ClipPolyToRect(r, circle));
    }
    // Counts input vertices, so the runs with 64 and 1024 compare per point.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ClipCircleToRect)->Arg(64)->Arg(1024);

} // namespace

// A clone-stamp stroke of 20 dabs a tenth of the brush apart on a plane
// parallel to the image, from the press to the posted undo step, with and
// without the heal at its end; reported in milliseconds per dab.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/TransformMatrix.h"
#include "core/model/VanishRay.h"
#include "core/tools/SurfacesModeManager.h"

using namespace Tavolin;

namespace {

// Sets up a document with one source image and one plane, marks a patch of that plane as the clone
// source, and paints the same stroke to the right of it in every iteration. Positions are written
// in image pixels and pass through InPlane before they reach the brush. A stroke is one
// EnterBrushing, a run of ContinueBrushing and one ExitBrushing, in that order, and is undone
// before the next begins.
constexpr int kDabs = 20;

struct StrokeScene {
    StrokeScene()
    {
        Point<int> const size(2400, 1600);
        auto image = std::make_unique<TiledImage<ImagePixel>>(size, true);
        // Red and blue are ramps, green a fine pattern. At x = 1200, y = 800 the pixel is 127,
        // 144, 127. The ramps end at 254, so no channel overflows its byte.
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                image->Set(ImagePixel{std::uint8_t(x * 255 / size.x), std::uint8_t((x ^ y) & 255),
                                      std::uint8_t(y * 255 / size.y), 0},
                           x, y);
        DocumentData& data = *document.GetDocumentData();
        data.InstallSourceImage(std::make_unique<SourceImage>(
            std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr), L"image"));
        SurfacesModeManager& planes = *data.GetSurfacesModeManager();
        group = std::make_shared<SurfaceRelations>(&planes, &document, 30, 30, true, nullptr);
        // Corners run top left, top right, bottom left, bottom right. The top and bottom edges
        // share one vanishing point and the sides the other; opposite edges are parallel, so the
        // plane has no foreshortening.
        Point<double> const c0(100, 100), c1(2300, 100), c2(100, 1500), c3(2300, 1500);
        SurfaceBox const box(
            VanishRay(c0, c1, true, kVP0, VanishRay::kRay1), VanishRay(c2, c3, true, kVP0, VanishRay::kRay5),
            VanishRay(c0, c2, true, kVP1, VanishRay::kRay7), VanishRay(c1, c3, true, kVP1, VanishRay::kRay3));
        auto p = std::make_unique<Surface>(box, group, nullptr, false);
        // The pointer is taken before p is passed to AddSurface by reference, since p need not
        // hold the surface afterwards.
        plane = p.get();
        planes.AddSurface(p);
    }

    Point<double> InPlane(Point<double> const& p) const
    {
        Point<double> q;
        Transform(p, q, plane->DataToSurfaceXForm(plane));
        return q;
    }

    Document document;
    std::shared_ptr<SurfaceRelations> group;
    Surface* plane = nullptr;
};

void CloneStroke(benchmark::State& state)
{
    int const width = int(state.range(0));
    int const blending = int(state.range(1));
    StrokeScene scene;
    DocumentData& data = *scene.document.GetDocumentData();
    CloneBrushModeManager& clone = *data.GetCloneBrushModeManager();
    clone.SetBrushWidth(width);
    clone.SetHardness(50);
    clone.SetBlending(blending);
    Point<double> const source(500, 800);
    // The brush size is measured in plane units at the source point, because the selection
    // rectangle below is in plane coordinates and is centred on that point.
    Point<double> const size = clone.CalcBrushSizeOnSurface(source, width, scene.plane);
    Point<double> const at = scene.InPlane(source);
    std::shared_ptr<PseudoClipboard> noClip;
    clone.CreateNewSelection(SurfaceSelection(data.GetSourceImage(), data.GetSourceImage(), scene.plane,
                                              {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y}, noClip, true,
                                              true));
    // Image pixels between dabs: width 100 gives 10, so the last dab lands at x = 1090; width 200
    // gives 20 and ends at 1280.
    double const step = width / 10.0;
    double total = 0;
    std::int64_t dabs = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        // This press is the first dab, so the loop below starts at 1 to reach kDabs in total.
        clone.EnterBrushing(scene.plane, scene.InPlane({900, 800}), false);
        for (int i = 1; i < kDabs; ++i)
            clone.ContinueBrushing(scene.plane, scene.InPlane({900 + step * i, 800}), false);
        // Stays inside the timed span, so the work done at the end of the stroke is spread over
        // the dabs in ms_per_dab.
        clone.ExitBrushing();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        dabs += kDabs;
        state.PauseTiming();
        // Takes the stroke back outside the timing; otherwise later iterations would paint over
        // earlier strokes.
        data.GetMultiUndoer()->Undo();
        state.ResumeTiming();
    }
    // The guard avoids dividing by zero when no iteration ran.
    state.counters["ms_per_dab"] = dabs > 0 ? total / double(dabs) : 0;
    state.SetItemsProcessed(dabs);
}

} // namespace

BENCHMARK(CloneStroke)
    ->ArgNames({"width", "heal"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({200, 2})
    ->Unit(benchmark::kMillisecond);

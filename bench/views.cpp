// The view tree's costs on the headless back end: one update of a window of 200
// panes with 1,000 scattered invalid rectangles, painted front to back into the
// window's surface, and the hit test of a point six levels down.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

using namespace Kalvex;

class BenchContext : public CContext {
public:
    BenchContext(int width, int height)
        : CContext(nullptr, CRectL(0, 0, width, height), CFlags<unsigned int>(kView_Target), kID_NULL),
          window_(std::make_unique<Native::Window>(Native::Rect{{0, 0}, {double(width), double(height)}}))
    {
        SetOSPort(Native::GraphicsContext::MakeSurface(width, height, 1.0, true));
        SetSeen(true);
        SetCapable(true);
        Activate();
    }
    ~BenchContext() override { DeleteAllChildren(); }
    Native::Window* GetOSWindow() const override { return window_.get(); }

private:
    std::unique_ptr<Native::Window> window_;
};

// An opaque pane: erases its own area, as most controls paint theirs.
class Opaque : public CPane {
public:
    using CPane::CPane;
    void Draw(const CViewState& s) override { CView::Draw(s); }
};

void BM_UpdateContext200Panes1000Rects(benchmark::State& state)
{
    Native::Application::UseHeadless();
    CProcess process(false);
    BenchContext root(1000, 800);
    // 20 x 10 panes of 46 x 76 with gaps between them, some of them holding a child.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 20; ++col) {
            auto* p =
                new Opaque(root, CRectL(col * 50 + 2, row * 80 + 2, col * 50 + 48, row * 80 + 78), 0, 0, kID_NULL);
            if ((row + col) % 4 == 0)
                new Opaque(*p, CRectL(4, 4, 30, 20), 0, 0, kID_NULL);
        }
    std::mt19937 random(7);
    CRegion scattered;
    for (int i = 0; i < 1000; ++i) {
        const int x = int(random() % 990), y = int(random() % 790), w = 2 + int(random() % 9),
                  h = 2 + int(random() % 9);
        CRegion::UnionF(scattered, CRegion(x, y, x + w, y + h), scattered);
    }
    const CRegion all(0, 0, 1000, 800);
    for (auto _ : state) {
        root.InvalidateContext(scattered);
        root.UpdateContext(all);
    }
    state.counters["boxes"] = double(scattered.GetCGRects(nullptr, 0));
}
BENCHMARK(BM_UpdateContext200Panes1000Rects)->Unit(benchmark::kMillisecond);

void BM_FindViewByLocationSixDeep(benchmark::State& state)
{
    Native::Application::UseHeadless();
    CProcess process(false);
    BenchContext root(1000, 800);
    // Each level holds four panes side by side; the point lies in the last of each.
    CView* parent = &root;
    int size = 4096;
    for (int depth = 0; depth < 6; ++depth) {
        CPane* last = nullptr;
        const int w = size / 4;
        for (int i = 0; i < 4; ++i)
            last = new CPane(*parent, CRectL(i * w, 0, i * w + w, w), 0, 0, kID_NULL);
        parent = last;
        size = w;
    }
    // The last pane of every level ends where its parent ends.
    const CPointD p(4095.5, 0.5);
    CView* found = nullptr;
    for (auto _ : state) {
        found = root.FindViewByLocation(p);
        benchmark::DoNotOptimize(found);
    }
    if (found != parent)
        state.SkipWithError("the point did not reach the deepest pane");
}
BENCHMARK(BM_FindViewByLocationSixDeep);

} // namespace

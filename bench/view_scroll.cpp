// Scrolling a 1000 x 800 view on the headless back end by one line: the pixel copy
// in the window's surface and the repaint of the uncovered strip.
#include <benchmark/benchmark.h>

#include <memory>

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

// Erases what it is asked to paint, as most content does.
class Opaque : public CPane {
public:
    using CPane::CPane;
    void Draw(const CViewState& s) override { CView::Draw(s); }
};

void BM_ScrollViewOneLine(benchmark::State& state)
{
    Native::Application::UseHeadless();
    CProcess process(false);
    BenchContext root(1000, 800);
    auto* pane = new Opaque(root, CRectL(0, 0, 1000, 800), 0, kBind_Scrollable, 1000, 100000, kID_NULL);
    pane->SetScrollPosition(CPointL(0, 50000));
    const CRegion all(0, 0, 1000, 800);
    root.InvalidateContext(all);
    root.UpdateContext(all);
    int step = 16;
    for (auto _ : state) {
        pane->ScrollView(0, step, false, false);
        step = -step;
    }
}
BENCHMARK(BM_ScrollViewOneLine)->Unit(benchmark::kMillisecond);

} // namespace

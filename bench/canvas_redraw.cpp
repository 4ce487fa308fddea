// A full redraw of the editing dialog's canvas, 1600 x 1000 on the headless back end,
// at zoom 1 (a 1600 x 1000 picture), at 1/3 (a 4800 x 3000 picture filling the canvas)
// and at 2/3 and 2 (part of the picture), beside a memcpy of the canvas's display bytes
// (1600 x 1000 x 4) in the same run. The canvas is the shell's pane with its seven
// layers over a document with no planes, drawn by the window's update into its surface.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CProcess.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/adapters/CanvasViewPane.h"
#include "plugin/adapters/KalvexDialogServices.h"

namespace {

using namespace Kalvex;

constexpr int kWidth = 1600, kHeight = 1000;

// Draws into an offscreen surface of the drawing library, or with windowSurface into
// the native window's own backing pixels as a window's update does.
class BenchContext : public CContext {
public:
    BenchContext(int width, int height, bool windowSurface)
        : CContext(nullptr, CRectL(0, 0, width, height), CFlags<unsigned int>(kView_Target), kID_NULL),
          window_(std::make_unique<Native::Window>(Native::Rect{{0, 0}, {double(width), double(height)}}))
    {
        if (windowSurface) {
            // Not owned: the window keeps its backing context; flipped as its content view is.
            Native::GraphicsContext* c = window_->BackingContext();
            c->TranslateCTM(0, height);
            c->ScaleCTM(1, -1);
            SetOSPort(std::shared_ptr<Native::GraphicsContext>(c, [](Native::GraphicsContext*) {}));
        } else {
            SetOSPort(Native::GraphicsContext::MakeSurface(width, height, 1.0, true));
        }
        SetSeen(true);
        SetCapable(true);
        Activate();
    }
    ~BenchContext() override { DeleteAllChildren(); }
    Native::Window* GetOSWindow() const override { return window_.get(); }

private:
    std::unique_ptr<Native::Window> window_;
};

class BenchShell : public Tavolin::CanvasShell {
public:
    explicit BenchShell(Tavolin::Document* document) : document_(document) { previous_ = Install(this); }
    ~BenchShell() override { Install(previous_); }
    Tavolin::Document* GetCanvasDocument() const override { return document_; }

private:
    Tavolin::Document* document_;
    Tavolin::CanvasShell* previous_ = nullptr;
};

std::unique_ptr<Tavolin::SourceImage> Picture(Tavolin::Point<int> size)
{
    using namespace Tavolin;
    auto image = std::make_unique<TiledImage<ImagePixel>>(size, true);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            image->Set(ImagePixel{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), 255}, x, y);
    return std::make_unique<SourceImage>(std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr),
                                         L"picture");
}

void Redraw(benchmark::State& state, double zoom, bool windowSurface = false)
{
    Native::Application::UseHeadless();
    CProcess process(false);
    CView::InitializeClass();
    Tavolin::Document document;
    const int factor = zoom < 1 ? 3 : 1;
    document.GetDocumentData()->InstallSourceImage(Picture(Tavolin::Point<int>(kWidth * factor, kHeight * factor)));
    BenchShell shell(&document);
    Tavolin::KalvexDialogServices services;
    BenchContext root(kWidth, kHeight, windowSurface);
    auto* pane = new Tavolin::CanvasViewPane(root, CRectL(0, 0, kWidth, kHeight), 0, kBind_Scrollable, kID_NULL);
    pane->InitializeView();
    pane->SetZoom(zoom, Tavolin::Point<double>(kWidth * factor / 2.0, kHeight * factor / 2.0));
    const CRegion all(0, 0, kWidth, kHeight);
    root.InvalidateContext(all);
    root.UpdateContext(all);
    for (auto _ : state) {
        root.InvalidateContext(all);
        root.UpdateContext(all);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 4);
    state.counters["zoom"] = pane->GetZoom();
}

void BM_CanvasRedraw1600x1000Zoom1(benchmark::State& state)
{
    Redraw(state, 1.0);
}
BENCHMARK(BM_CanvasRedraw1600x1000Zoom1)->Unit(benchmark::kMillisecond);

void BM_CanvasRedraw1600x1000ZoomThird(benchmark::State& state)
{
    Redraw(state, 1.0 / 3.0);
}
BENCHMARK(BM_CanvasRedraw1600x1000ZoomThird)->Unit(benchmark::kMillisecond);

// Between the whole steps: every canvas pixel reads its own place of the picture.
void BM_CanvasRedraw1600x1000ZoomTwoThirds(benchmark::State& state)
{
    Redraw(state, 2.0 / 3.0);
}
BENCHMARK(BM_CanvasRedraw1600x1000ZoomTwoThirds)->Unit(benchmark::kMillisecond);

void BM_CanvasRedraw1600x1000Zoom2(benchmark::State& state)
{
    Redraw(state, 2.0);
}
BENCHMARK(BM_CanvasRedraw1600x1000Zoom2)->Unit(benchmark::kMillisecond);

void BM_CanvasRedraw1600x1000Zoom1WindowPixels(benchmark::State& state)
{
    Redraw(state, 1.0, true);
}
BENCHMARK(BM_CanvasRedraw1600x1000Zoom1WindowPixels)->Unit(benchmark::kMillisecond);

void BM_CanvasRedraw1600x1000ZoomThirdWindowPixels(benchmark::State& state)
{
    Redraw(state, 1.0 / 3.0, true);
}
BENCHMARK(BM_CanvasRedraw1600x1000ZoomThirdWindowPixels)->Unit(benchmark::kMillisecond);

void BM_MemcpyCanvasDisplayBytes(benchmark::State& state)
{
    std::vector<unsigned char> from(std::size_t(kWidth) * kHeight * 4, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.size()));
}
BENCHMARK(BM_MemcpyCanvasDisplayBytes)->Unit(benchmark::kMillisecond);

} // namespace

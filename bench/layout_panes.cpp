// Panes built from a layout text of 150 panes in rows of columns under a context:
// the layout context's generator, the pane builder, the readers and the pane's own
// layout constructor on top of the layout language; and the window built from the
// same layout kept as a 'LUMf' resource, found by id in the framework's file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/foundation/KalvexStartup.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"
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

// One root, 7 rows of 3 columns of 6 panes, and the rows and columns: 1 + 7 + 21 + 126 = 155.
std::string Definition()
{
    std::string text = "gap = 4;\nCPane(placement: place_column, margin: 12, view_id: 'Bench/Layout/Root') {\n";
    for (int row = 0; row < 7; ++row) {
        text += "  CPane(placement: place_row, horizontal: align_fill, spacing: gap) {\n";
        for (int column = 0; column < 3; ++column) {
            text += "    CPane(placement: place_column, horizontal: align_proportional, cushion: 1) {\n";
            for (int pane = 0; pane < 6; ++pane)
                text += "      CPane(width: 40 + " + std::to_string(pane) + " * 3, height: 16, view_tip: 'Pane "
                    + std::to_string(pane) + "', view_options: kView_TabStop, view_binding: kBind_FixedTopLeft);\n";
            text += "    }\n";
        }
        text += "  }\n";
    }
    return text + "}\n";
}

// The same definition with a document window as its root.
std::string WindowDefinition()
{
    std::string text = Definition();
    text.replace(0, text.find("CPane(") + 6, "gap = 4;\nCWindow(window_style: kWin_Document, ");
    return text;
}

void BM_MakePane155Panes(benchmark::State& state)
{
    Native::Application::UseHeadless();
    CProcess process(false);
    BenchContext root(1000, 800);
    const std::string text = Definition();
    for (auto _ : state) {
        CExpressView ev;
        std::unique_ptr<CPane> pane(ev.MakePane(text.c_str(), root));
        benchmark::DoNotOptimize(pane.get());
    }
}
BENCHMARK(BM_MakePane155Panes)->Unit(benchmark::kMillisecond);

// The same panes in a window made while its definition is measured.
void BM_MakeWindow155Panes(benchmark::State& state)
{
    Native::Application::UseHeadless();
    CProcess process(false);
    const std::string text = WindowDefinition();
    for (auto _ : state) {
        CExpressView ev;
        std::unique_ptr<CWindow> window(ev.MakeWindow(text.c_str(), &process));
        benchmark::DoNotOptimize(window.get());
    }
}
BENCHMARK(BM_MakeWindow155Panes)->Unit(benchmark::kMillisecond);

// The window's layout read from a resource file open on the chain, as the program
// keeps its layouts.
void BM_MakeWindow155PanesFromResource(benchmark::State& state)
{
    Native::Application::UseHeadless();
    CProcess process(false);
    const std::string text = WindowDefinition();
    const std::string marker = "Kalvex";
    Native::ResourceFile file;
    file.Add(Native::FourCharCode("Klvx"), 0, "Kalvex",
             std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(marker.data()), marker.size()));
    file.Add(Native::FourCharCode("LUMf"), 310, "Bench Window",
             std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    Native::ResourceManager& manager = Native::ResourceManager::Get();
    const short refNum = manager.OpenFile(std::move(file));
    ClearResourceRefNum();
    for (auto _ : state) {
        CExpressView ev;
        std::unique_ptr<CWindow> window(ev.MakeWindowFromResourceID(310, &process));
        if (!window)
            state.SkipWithError("the layout resource built no window");
        benchmark::DoNotOptimize(window.get());
    }
    manager.CloseFile(refNum);
    ClearResourceRefNum();
}
BENCHMARK(BM_MakeWindow155PanesFromResource)->Unit(benchmark::kMillisecond);

} // namespace

// A native mouse-down on a framework window reaching the pane's click handler six
// levels down, through the content view, the window's dispatch and the view tree,
// on the headless back end.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "platform/ui/Application.h"

namespace {

using namespace Kalvex;

class Counting : public CPane {
public:
    using CPane::CPane;
    void Click(const CMouseClick&) override { ++clicks; }
    long clicks = 0;
};

void BM_NativeClickToPaneSixDeep(benchmark::State& state)
{
    Native::Application& app = Native::Application::UseHeadless();
    CProcess process(false);
    CWindow window(nullptr, kWin_Document, CFlags<unsigned int>(),
                   CWindowState(kWinState_Normal, CRectL(100, 100, 500, 400)), kID_NULL, false);
    window.Open();
    CView* parent = &window;
    Counting* leaf = nullptr;
    // Each level 10 units in from its enclosure; the leaf at depth six.
    for (int depth = 1; depth <= 6; ++depth) {
        auto* pane = new Counting(*parent, CRectL(10, 10, 300 - 20 * depth, 250 - 20 * depth), 0, 0, kID_NULL);
        pane->Show();
        parent = leaf = pane;
    }
    Native::Event e;
    e.type = Native::EventType::LeftMouseDown;
    e.windowNumber = window.GetOSWindow()->Number();
    e.location = {75, 300 - 75};
    e.clickCount = 1;
    auto event = std::make_shared<Native::Event>(e);
    for (auto _ : state) {
        app.SendEvent(event);
        CView::VoidMultiClick();
    }
    if (leaf->clicks != long(state.iterations()))
        state.SkipWithError("the click missed the leaf");
    window.DeleteAllChildren();
}
BENCHMARK(BM_NativeClickToPaneSixDeep);

} // namespace

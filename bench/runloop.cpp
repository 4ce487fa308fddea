// The run loop's costs on the headless back end: posting and dispatching process
// events, and one idle pass of the loop with the process's observer installed.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/foundation/CProcessEvent.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"

namespace {

class Count : public Kalvex::CProcessEvent {
public:
    Count(long& n, signed char priority) : CProcessEvent(priority), n_(n) {}
    void Execute() override { ++n_; }

private:
    long& n_;
};

// 100,000 events of mixed priorities posted, then dispatched one by one.
void BM_PostAndDispatch100k(benchmark::State& state)
{
    Native::Application::UseHeadless();
    Kalvex::CProcess process(false);
    long ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i)
            process.PostProcessEvent(new Count(ran, static_cast<signed char>(i % 5 - 2)));
        while (process.NextProcessEvent())
            process.DispatchProcessEvent();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_PostAndDispatch100k)->Unit(benchmark::kMillisecond);

// One pass that waits: the observers run, the virtual clock moves to the deadline.
void BM_IdleHeadlessPass(benchmark::State& state)
{
    Native::Application::UseHeadless();
    Kalvex::CProcess process(false);
    Native::RunLoop& loop = Native::RunLoop::Main();
    for (auto _ : state)
        loop.RunOnce(Native::kDefaultRunLoopMode, loop.Now() + 0.001);
}
BENCHMARK(BM_IdleHeadlessPass)->Unit(benchmark::kMicrosecond);

} // namespace

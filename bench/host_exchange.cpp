// Loading a 4K RGBA host document into the working image and saving it back through
// the stand-in host, 8 and 16 bits, each beside a memcpy of the picture's bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/exchange/HostPixels.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "host/HostDocument.h"
#include "host/HostSession.h"
#include "plugin/host/CHostAccess.h"

namespace {

// Run builds the host side once per benchmark from a generated noise picture, and the load and
// save loops then exchange that picture with a new Document in each iteration. The benchmark
// argument is the bit depth, which reaches the picture through Run. BM_Memcpy uses no host and
// gives a plain copy time to compare the other two with.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

Host::PngImage Picture(int depth)
{
    Host::PngImage p;
    p.width = kWidth;
    p.height = kHeight;
    p.depth = depth;
    p.channels = 4;
    p.pixels.resize(p.RowBytes() * kHeight);
    std::uint32_t seed = 2024;
    for (auto& b : p.pixels) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator modulo 2^32 repeat after
        // short periods.
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return p;
}

// The members stand in order of dependency: the setup takes a raw pointer to the document and the
// access one to the session's record. Destruction runs in reverse, so the document goes last.
struct Run {
    std::unique_ptr<Host::HostDocument> document;
    std::unique_ptr<Host::Session> session;
    std::unique_ptr<Kalvex::CHostAccess> access;

    explicit Run(int depth)
    {
        document = Host::HostDocument::FromPng(Picture(depth), "image");
        Host::SessionSetup setup;
        setup.document = document.get();
        setup.fileName = "image.png";
        session = std::make_unique<Host::Session>(setup);
        access = std::make_unique<Kalvex::CHostAccess>(&session->Record());
    }
};

void BM_DoLoadImage(benchmark::State& state)
{
    Run run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Tavolin::Document document;
        benchmark::DoNotOptimize(Tavolin::DoLoadImage(document));
    }
}

// Each save writes a freshly loaded, untouched document, as a run without edits does.
void BM_SaveImage(benchmark::State& state)
{
    Run run(static_cast<int>(state.range(0)));
    std::unique_ptr<Tavolin::Document> document;
    for (auto _ : state) {
        state.PauseTiming();
        // The assignment also destroys the previous iteration's document, here where the clock is
        // stopped.
        document = std::make_unique<Tavolin::Document>();
        Tavolin::DoLoadImage(*document);
        state.ResumeTiming();
        Tavolin::SaveImage(*document);
    }
}

void BM_Memcpy(benchmark::State& state)
{
    // Depth 8 gives 33,177,600 bytes and depth 16 gives 66,355,200.
    std::size_t const bytes = std::size_t(kWidth) * kHeight * 4 * std::size_t(state.range(0) / 8);
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_DoLoadImage)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveImage)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

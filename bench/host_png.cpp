// The host's PNG reading and writing of a 4K picture in 8 and 16 bits, and its writer
// (banded on up to eight threads) against libpng's default settings and its fastest
// level with the Sub filter on the same picture into the same memory; and a large
// input file read whole.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host/PngFile.h"
#include "host/PrivateFiles.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// Something like a photograph: smooth shading, edges and grain.
const Host::PngImage& Picture(int depth)
{
    static Host::PngImage pictures[2];
    Host::PngImage& p = pictures[depth == 16];
    if (!p.pixels.empty())
        return p;
    p.width = kWidth;
    p.height = kHeight;
    p.depth = depth;
    p.channels = 3;
    p.pixels.resize(p.RowBytes() * kHeight);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            double grain = (static_cast<int>(seed >> 29) - 4) / 255.0;
            double shade = 0.5 + 0.23 * std::sin(x * 0.004) * std::cos(y * 0.006);
            double brick = ((x / 97 + y / 41) % 2) * 0.12;
            double rgb[3] = {shade * 0.8 + brick, shade * 0.9, shade + brick};
            for (int k = 0; k < 3; ++k) {
                double v = std::fmin(1, std::fmax(0, rgb[k] + grain));
                std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 3 + std::size_t(k);
                if (depth == 8) {
                    p.pixels[i] = std::uint8_t(std::lround(v * 255));
                } else {
                    std::uint16_t s = std::uint16_t(std::lround(v * 65535));
                    std::memcpy(p.pixels.data() + 2 * i, &s, 2);
                }
            }
        }
    return p;
}

void Write(benchmark::State& state, const Host::PngWriteOptions& options)
{
    const Host::PngImage& picture = Picture(int(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string png = Host::EncodePng(picture, options);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["MB_out"] = double(bytes) / 1e6;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(picture.pixels.size()));
}

void BM_HostPngWrite(benchmark::State& state)
{
    Write(state, Host::HostPngOptions());
}
void BM_LibpngDefaultWrite(benchmark::State& state)
{
    Write(state, Host::PngWriteOptions{});
}

void BM_LibpngLevel1Write(benchmark::State& state)
{
    Host::PngWriteOptions options;
    options.level = 1;
    options.filters = 0x10; // Sub
    Write(state, options);
}

void BM_HostPngRead(benchmark::State& state)
{
    std::string png = Host::EncodePng(Picture(int(state.range(0))), Host::HostPngOptions());
    for (auto _ : state) {
        Host::PngImage image = Host::DecodePng(png, "picture", Host::PngForm::kColor);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations())
                            * std::int64_t(Picture(int(state.range(0))).pixels.size()));
}

// A large input file read whole, as the host reads an image: the memory it holds for
// the bytes, per byte of the file (1 when the buffer is sized from the file once;
// up to 2 when it grows by doubling).
void BM_HostReadLargeFile(benchmark::State& state)
{
    const std::string path = "/tmp/orth-bench-read-" + std::to_string(getpid()) + ".bin";
    const std::size_t size = std::size_t(state.range(0)) << 20 | 1;
    {
        std::ofstream out(path, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (std::size_t written = 0; written < size; written += block.size())
            out.write(block.data(), std::streamsize(std::min(block.size(), size - written)));
    }
    std::size_t held = 0;
    for (auto _ : state) {
        std::string bytes = Host::ReadInputFile(path, Host::kMaxPngFileBytes);
        held = bytes.capacity();
        benchmark::DoNotOptimize(bytes.data());
    }
    std::remove(path.c_str());
    state.counters["held_per_byte"] = double(held) / double(size);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

BENCHMARK(BM_HostPngWrite)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngDefaultWrite)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngLevel1Write)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostPngRead)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostReadLargeFile)->Arg(96)->Unit(benchmark::kMillisecond);

} // namespace

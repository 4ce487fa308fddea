// Time and size of a 4K plane texture written as PNG: the exporter's WritePNG
// side by side with libpng at its defaults, at level 1 (what WritePNG used to
// set: level 1 with the Sub filter) and at level 1 with the Z_RLE strategy, on
// the same picture and through the same buffered stream. Each iteration times
// all four, so that they see the same machine; the counters give each one's
// best time (ms), its size (MB) and WritePNG's best time over the others'.
// Three pictures: noise over gradients, a rectified brick wall with grain,
// and a photograph-like mix of smooth shading, texture and sensor noise.
#include <benchmark/benchmark.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/exchange/WritePNG.h"
#include "core/model/OBufferedByteStream.h"

using namespace Tavolin;

namespace {

constexpr int k4KWidth = 3840;
constexpr int k4KHeight = 2160;

// Counts the bytes and keeps none, so that the encoder is what is timed.
class Sink : public OByteStream {
public:
    void Put(unsigned char) override { ++pos_; }
    void WriteBlock(unsigned char const*, unsigned int count) override { pos_ += count; }
    unsigned long long CurPos() const override { return pos_; }
    void CurPos(unsigned long long position) override { pos_ = position; }

private:
    unsigned long long pos_ = 0;
};

std::uint8_t Clamp8(double v)
{
    return static_cast<std::uint8_t>(std::fmin(255, std::fmax(0, v)));
}

struct Lcg {
    std::uint32_t seed;
    std::uint32_t Next() { return seed = seed * 1664525u + 1013904223u; }
};

using Painter = std::function<ImagePixel(int x, int y, Lcg& random)>;

ImageReference<Image> Paint(Painter const& paint)
{
    ImageReference<Image> ref(kReference8Bit, Point<int>(k4KWidth, k4KHeight));
    Lcg random{12345};
    for (int y = 0; y < k4KHeight; ++y)
        for (int x = 0; x < k4KWidth; ++x)
            ref.Get8()->Set(paint(x, y, random), x, y);
    return ref;
}

// Gradients under noise of up to 24 levels in every colour channel.
ImagePixel Noisy(int x, int y, Lcg& random)
{
    auto noisy = [&](double v) { return Clamp8(v + static_cast<int>(random.Next() >> 24) % 49 - 24); };
    return ImagePixel{noisy(255.0 * x / k4KWidth), noisy(255.0 * y / k4KHeight), noisy((x ^ y) & 255), 255};
}

// A rectified brick wall: smooth shading, edges and grain.
ImagePixel Wall(int x, int y, Lcg& random)
{
    int const grain = static_cast<int>(random.Next() >> 29) - 4;
    double const shade = 128 + 60 * std::sin(x * 0.004) * std::cos(y * 0.006);
    int const brick = ((x / 97 + y / 41) % 2) * 30;
    return ImagePixel{Clamp8(shade * 0.8 + brick + grain), Clamp8(shade * 0.9 + grain), Clamp8(shade + brick + grain),
                      255};
}

// Smooth value noise at several scales, like the shading and texture of a
// photographed surface, with a sky-like gradient at the top and a little
// sensor noise.
double ValueNoise(double x, double y, std::uint32_t salt)
{
    auto corner = [salt](int i, int j) {
        std::uint32_t h =
            static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u + salt;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    int const i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    double const fx = x - i, fy = y - j;
    double const sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double const top = corner(i, j) + (corner(i + 1, j) - corner(i, j)) * sx;
    double const bottom = corner(i, j + 1) + (corner(i + 1, j + 1) - corner(i, j + 1)) * sx;
    return top + (bottom - top) * sy;
}

ImagePixel Photograph(int x, int y, Lcg& random)
{
    double detail = 0, amplitude = 1, scale = 1.0 / 300;
    for (std::uint32_t octave = 0; octave < 5; ++octave, amplitude *= 0.5, scale *= 2.3)
        detail += amplitude * ValueNoise(x * scale, y * scale, octave * 7919u);
    double const sensor = static_cast<double>(static_cast<int>(random.Next() >> 30) - 1.5);
    if (y < 600) {
        double const sky = 200 - y * 0.08 + 10 * detail;
        return ImagePixel{Clamp8(sky + 30 + sensor), Clamp8(sky * 0.85 + sensor), Clamp8(sky * 0.6 + sensor), 255};
    }
    double const v = 60 + 70 * detail;
    return ImagePixel{Clamp8(v * 0.7 + sensor), Clamp8(v * 0.9 + sensor), Clamp8(v + 15 * detail + sensor), 255};
}

void WriteBack(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<OByteStream*>(png_get_io_ptr(png))->WriteBlock(data, static_cast<unsigned int>(length));
}
void NoFlush(png_structp) {}

// libpng with the given level, filters and strategy (-1: its default).
bool EncodeLibpng(png_structp png, png_infop info, OByteStream* out, png_bytepp rows, int level, int filters,
                  int strategy)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, WriteBack, NoFlush);
    png_set_IHDR(png, info, k4KWidth, k4KHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (level >= 0)
        png_set_compression_level(png, level);
    if (filters >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    if (strategy >= 0)
        png_set_compression_strategy(png, strategy);
    png_write_info(png, info);
    png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

struct Side {
    char const* name;
    int level, filters, strategy; // libpng's settings; level -2 for WritePNG
    double best = 1e300;
    unsigned long long bytes = 0;
};

void SideBySide(benchmark::State& state, Painter const& paint)
{
    auto image = Paint(paint);
    std::vector<png_bytep> rows(k4KHeight);
    for (int y = 0; y < k4KHeight; ++y)
        rows[y] = reinterpret_cast<png_bytep>(image.Get8()->At(0, y));
    Side sides[] = {{"writepng", -2, -1, -1},
                    {"default", -1, -1, -1},
                    {"level1_sub", 1, PNG_FILTER_SUB, -1},
                    {"level1_rle", 1, PNG_FILTER_SUB, Z_RLE}};
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (Side& side : sides) {
            Sink sink;
            OBufferedByteStream out(sink, 131072, 16384);
            auto const start = Clock::now();
            bool ok;
            if (side.level == -2) {
                ok = WritePNG(image, out, nullptr);
            } else {
                png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
                png_infop info = png_create_info_struct(png);
                ok = EncodeLibpng(png, info, &out, rows.data(), side.level, side.filters, side.strategy);
                png_destroy_write_struct(&png, &info);
            }
            out.Flush();
            side.best = std::min(side.best, std::chrono::duration<double>(Clock::now() - start).count());
            side.bytes = sink.CurPos();
            if (!ok)
                state.SkipWithError("an encoder failed");
        }
    }
    for (Side const& side : sides) {
        state.counters[std::string(side.name) + "_ms"] = side.best * 1e3;
        state.counters[std::string(side.name) + "_MB"] = static_cast<double>(side.bytes) / 1e6;
        if (side.level != -2)
            state.counters["writepng_over_" + std::string(side.name)] = sides[0].best / side.best;
    }
}

void BM_TexturePNG_Noisy(benchmark::State& state)
{
    SideBySide(state, Noisy);
}
void BM_TexturePNG_Wall(benchmark::State& state)
{
    SideBySide(state, Wall);
}
void BM_TexturePNG_Photograph(benchmark::State& state)
{
    SideBySide(state, Photograph);
}
BENCHMARK(BM_TexturePNG_Noisy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TexturePNG_Wall)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TexturePNG_Photograph)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

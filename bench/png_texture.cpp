// Time to write a 4K plane texture as PNG: the exporter's settings against
// libpng's defaults on the same picture and through the same buffered stream.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cmath>
#include <cstdint>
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

// Something like a rectified photograph: smooth shading, edges and grain.
ImageReference<Image> Texture8()
{
    ImageReference<Image> ref(kReference8Bit, Point<int>(k4KWidth, k4KHeight));
    std::uint32_t seed = 12345;
    for (int y = 0; y < k4KHeight; ++y)
        for (int x = 0; x < k4KWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            int grain = static_cast<int>(seed >> 29) - 4;
            double shade = 128 + 60 * std::sin(x * 0.004) * std::cos(y * 0.006);
            int brick = ((x / 97 + y / 41) % 2) * 30;
            auto c = [&](double v) { return static_cast<std::uint8_t>(std::fmin(255, std::fmax(0, v + grain))); };
            ref.Get8()->Set(ImagePixel{c(shade * 0.8 + brick), c(shade * 0.9), c(shade + brick), 255}, x, y);
        }
    return ref;
}

void WriteBack(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<OByteStream*>(png_get_io_ptr(png))->WriteBlock(data, static_cast<unsigned int>(length));
}
void NoFlush(png_structp) {}

bool EncodeDefault(png_structp png, png_infop info, OByteStream* out, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, WriteBack, NoFlush);
    png_set_IHDR(png, info, k4KWidth, k4KHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

void BM_TexturePNG_LibpngDefaults(benchmark::State& state)
{
    auto image = Texture8();
    std::vector<png_bytep> rows(k4KHeight);
    for (int y = 0; y < k4KHeight; ++y)
        rows[y] = reinterpret_cast<png_bytep>(image.Get8()->At(0, y));
    unsigned long long bytes = 0;
    for (auto _ : state) {
        Sink sink;
        OBufferedByteStream out(sink, 131072, 16384);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (!EncodeDefault(png, info, &out, rows.data()))
            state.SkipWithError("libpng failed");
        png_destroy_write_struct(&png, &info);
        out.Flush();
        bytes = sink.CurPos();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_TexturePNG_LibpngDefaults)->Unit(benchmark::kMillisecond);

void BM_TexturePNG_WritePNG(benchmark::State& state)
{
    auto image = Texture8();
    unsigned long long bytes = 0;
    for (auto _ : state) {
        Sink sink;
        OBufferedByteStream out(sink, 131072, 16384);
        if (!WritePNG(image, out, nullptr))
            state.SkipWithError("WritePNG failed");
        out.Flush();
        bytes = sink.CurPos();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_TexturePNG_WritePNG)->Unit(benchmark::kMillisecond);

} // namespace

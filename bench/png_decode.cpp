// Decoding a 1024 x 1024 RGBA PNG with the framework's reader beside libpng decoding
// the same bytes (libpng's rows interleaved, the reader's output planar).
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/foundation/CContainer.h"
#include "framework/pixels/CPNGDecoder.h"

using namespace Kalvex;

namespace {

// Both benchmarks count kSide * kSide * 4 = 4,194,304 bytes per iteration, the size of the decoded
// pixels rather than of the PNG, so their rates compare directly.
constexpr int kSide = 1024;

// libpng calls this with successive pieces of the file, so each must go at the end of the vector
// that png_set_write_fn registered as the io pointer.
void Append(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// A picture with smooth areas and noise, so that every filter type is chosen.
const std::vector<unsigned char>& File()
{
    // Encoded once, on the first call, and shared from then on. Both benchmarks call File() before
    // their loops, which keeps the encoding out of the timings.
    static const std::vector<unsigned char> file = [] {
        std::vector<unsigned char> pixels(std::size_t(kSide) * kSide * 4);
        unsigned int seed = 1;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                unsigned char* p = &pixels[(std::size_t(y) * kSide + x) * 4];
                seed = seed * 1103515245u + 12345u;
                // The top five bits of the seed give noise of 0 to 31, but only in 64-pixel tiles
                // whose column and row numbers add up to a multiple of 3. The pixel (130, 64) is
                // in tile 2, 1 and gets noise; (0, 64) is in tile 0, 1 and stays smooth.
                const int noise = (x / 64 + y / 64) % 3 == 0 ? int(seed >> 27) : 0;
                // The cast wraps instead of clamping: x = 1023 with noise 31 gives 255 + 31 = 286,
                // stored as 30.
                p[0] = static_cast<unsigned char>(x / 4 + noise);
                p[1] = static_cast<unsigned char>(y / 4);
                p[2] = static_cast<unsigned char>((x + y) / 8 + noise);
                p[3] = static_cast<unsigned char>(255 - noise);
            }
        std::vector<unsigned char> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, Append, nullptr);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kSide; ++y)
            png_write_row(png, &pixels[std::size_t(y) * kSide * 4]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return file;
}

void Reader_Decode(benchmark::State& state)
{
    const auto& file = File();
    CMemoryContainer c;
    c.Put(file.data(), file.size());
    for (auto _ : state) {
        CPNGDecoder decoder;
        // The decoder and the pixmap both live for one iteration, so allocating and freeing them
        // is part of the measured time, as it is for libpng's structures and buffers below.
        std::unique_ptr<CMemoryPixmap> map(decoder.ContainerToPixmap(c));
        benchmark::DoNotOptimize(map->Base());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(Reader_Decode)->Unit(benchmark::kMillisecond);

struct Source {
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

void ReadFrom(png_structp png, png_bytep data, png_size_t size)
{
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    std::memcpy(data, s->bytes->data() + s->at, size);
    s->at += size;
}

void Libpng_Decode(benchmark::State& state)
{
    const auto& file = File();
    for (auto _ : state) {
        // A new Source starts again at offset 0; ReadFrom moves the offset on as libpng asks for
        // consecutive pieces.
        Source source{&file, 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &source, ReadFrom);
        png_read_info(png, info);
        std::vector<unsigned char> pixels(std::size_t(kSide) * kSide * 4);
        // The row pointers lead into the single block of pixels, row 1 starting at byte 4096, so
        // that vector must not be resized before png_read_image has filled it.
        std::vector<png_bytep> rows(kSide);
        for (int y = 0; y < kSide; ++y)
            rows[y] = &pixels[std::size_t(y) * kSide * 4];
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(Libpng_Decode)->Unit(benchmark::kMillisecond);

} // namespace

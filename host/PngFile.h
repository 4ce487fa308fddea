#pragma once
// PNG in and out through libpng. Images are interleaved, 8 or 16 bits per sample
// (16-bit samples in native byte order). Read errors, limits included, are HostFailure
// with a message that names the file.
#include <cstdint>
#include <string>
#include <vector>

namespace Host {

constexpr int kMaxPngSide = 30000;

struct PngImage {
    int width = 0;
    int height = 0;
    int depth = 8; // bits per sample
    int channels = 3; // 1 gray, 3 RGB, 4 RGBA
    std::vector<std::uint8_t> pixels;

    std::size_t SampleBytes() const { return std::size_t(depth / 8); }
    std::size_t RowBytes() const { return std::size_t(width) * std::size_t(channels) * SampleBytes(); }
};

enum class PngForm {
    kColor, // RGB, or RGBA when the file has any transparency; gray and palette become RGB
    kGray, // one channel; colour is reduced to its luminance and transparency dropped
};

PngImage ReadPng(const std::string& path, PngForm form);
PngImage DecodePng(const std::string& bytes, const std::string& name, PngForm form);

// Compression: level -1 and filters -1 are libpng's defaults.
struct PngWriteOptions {
    int level = -1;
    int filters = -1;
    int strategy = -1;
};
// What the host writes with: quick to make, still well compressed for photographs.
PngWriteOptions HostPngOptions();

// The encoded file. Throws HostFailure for an image libpng refuses.
std::string EncodePng(const PngImage& image, const PngWriteOptions& options);

} // namespace Host

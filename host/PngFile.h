#pragma once
// PNG in and out through libpng. Images are interleaved, 8 or 16 bits per sample
// (16-bit samples in native byte order). Read errors, limits included, are HostFailure
// with a message that names the file.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Host {

constexpr int kMaxPngSide = 30000;
// The most an image may take decoded, as the host keeps it (interleaved samples).
constexpr std::size_t kMaxImageBytes = std::size_t(1) << 30;
// The longest PNG file read: a little over the largest image stored without compression.
constexpr std::size_t kMaxPngFileBytes = kMaxImageBytes + (kMaxImageBytes >> 4);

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

// Shown the width and height a file's header gives before the rest of it is read; it
// may throw HostFailure to refuse the image without reading or decoding it.
using PngHeaderCheck = std::function<void(std::uint32_t width, std::uint32_t height)>;

PngImage ReadPng(const std::string& path, PngForm form, const PngHeaderCheck& header = {});
PngImage DecodePng(const std::string& bytes, const std::string& name, PngForm form);

// Compression: level -1 and filters -1 are libpng's defaults. With threads
// above 0 the rows are filtered by the byte to their left and compressed in
// bands of about a megabyte, that many at a time, into one stream.
struct PngWriteOptions {
    int level = -1;
    int filters = -1;
    int strategy = -1;
    int threads = 0;
};
// What the host writes with: quick to make on every core, and smaller than
// libpng's fastest levels make photographs.
PngWriteOptions HostPngOptions();

// Told the share of the rows written so far, from 0 to 1, now and then during
// a banded write (after each run of bands).
using PngProgress = std::function<void(double)>;

// Prints the share written as a percentage on one line of out ("writing
// name: 40%"), once the write has gone on for after seconds, and ends the line
// at 100%: a short write shows nothing.
PngProgress TerminalProgress(std::ostream& out, const std::string& name, double after = 0.3);

// The most bytes EncodePng can give an image of this size and form: its rows stored
// uncompressed, with what deflate and the chunks add to them.
std::uint64_t MaxPngBytes(int width, int height, int channels, int depth);

// The encoded file. Throws HostFailure for an image libpng refuses.
std::string EncodePng(const PngImage& image, const PngWriteOptions& options, const PngProgress& progress = {});

} // namespace Host

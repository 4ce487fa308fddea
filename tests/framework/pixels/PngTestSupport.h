/*
 * Makes PNG data in memory and decodes it with libpng, so tests have a reference result to compare
 * with. WritePng encodes a PngImage through libpng, while MakeFile joins chunks from PutChunk,
 * whose contents may break the format on purpose. LibpngDecode turns a file into one byte plane
 * per channel. The callbacks given to libpng append to or read from a byte vector, and a libpng
 * error comes out of both directions as std::runtime_error.
 */
#pragma once
// PNG files made in the tests: with libpng (the reference encoder and decoder) and
// chunk by chunk with zlib, for data libpng would not write.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace pngtest {

using Bytes = std::vector<unsigned char>;

// The caller must size pixels to width * height * Channels(colorType) bytes; rows have no padding.
// The samples of an indexed image are palette indices.
struct PngImage {
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    Bytes pixels; // interleaved samples, one byte each
    std::vector<png_color> palette;
    Bytes paletteAlpha; // tRNS of an indexed image
    bool hasKey = false; // tRNS of a gray or RGB image
    png_color_16 key{};
};

inline int Channels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        return 1;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    // Stands for RGB with alpha, the one PNG colour type not named above.
    default:
        return 4;
    }
}

// libpng calls this many times per file, so it adds to what is there. The I/O pointer is the
// vector given to png_set_write_fn.
inline void Append(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

inline Bytes WritePng(const PngImage& image)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors with a longjmp back to here, which then frees its structures and
    // throws.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test image");
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, image.width, image.height, 8, image.colorType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Every filter type in play, so that each reconstruction is exercised.
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    // The palette and transparency must be set before png_write_info, which writes these chunks
    // ahead of the image data.
    if (!image.palette.empty())
        png_set_PLTE(png, info, const_cast<png_color*>(image.palette.data()), static_cast<int>(image.palette.size()));
    // May be shorter than the palette; the entries left over are opaque.
    if (!image.paletteAlpha.empty())
        png_set_tRNS(png, info, const_cast<png_byte*>(image.paletteAlpha.data()),
                     static_cast<int>(image.paletteAlpha.size()), nullptr);
    if (image.hasKey)
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&image.key));
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * Channels(image.colorType);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.pixels.data() + y * rowBytes);
    // Takes the full rows and does the Adam7 passes itself, so interlaced images need no other
    // layout.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// libpng's decode, palettes expanded and tRNS turned into alpha, as planes.
struct Decoded {
    int width = 0;
    int height = 0;
    // One entry per channel; sample (x, y) is at y * width + x.
    std::vector<Bytes> planes;
};

// The read position in a file it does not own; the vector must outlive the decode.
struct Reader {
    const Bytes* bytes;
    std::size_t at;
};

inline void ReadFrom(png_structp png, png_bytep data, png_size_t size)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in LibpngDecode, so a file cut short ends
    // in an exception.
    if (r->at + size > r->bytes->size())
        png_error(png, "short");
    std::memcpy(data, r->bytes->data() + r->at, size);
    r->at += size;
}

inline Decoded LibpngDecode(const Bytes& bytes)
{
    Decoded d;
    Reader reader{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng could not read the test image");
    }
    png_set_read_fn(png, &reader, ReadFrom);
    png_read_info(png, info);
    // Must precede png_read_update_info, which makes the channel count match: an indexed image
    // with tRNS then has 4 channels, not 1.
    png_set_expand(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    d.width = static_cast<int>(png_get_image_width(png, info));
    d.height = static_cast<int>(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    // One byte per sample, so the file must not have 16-bit samples.
    Bytes all(static_cast<std::size_t>(d.width) * d.height * channels);
    std::vector<png_bytep> rows(d.height);
    for (int y = 0; y < d.height; ++y)
        rows[y] = all.data() + static_cast<std::size_t>(y) * d.width * channels;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    d.planes.assign(channels, Bytes(static_cast<std::size_t>(d.width) * d.height));
    // Splits the interleaved samples: in an RGB image, green of pixel 2 is at 2 * 3 + 1 = 7.
    for (std::size_t i = 0; i < static_cast<std::size_t>(d.width) * d.height; ++i)
        for (int c = 0; c < channels; ++c)
            d.planes[c][i] = all[i * channels + c];
    return d;
}

// Chunk by chunk.
inline void PutU32(Bytes& out, std::uint32_t v)
{
    // Highest byte first, as PNG wants it: 258 becomes 0, 0, 1, 2.
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<unsigned char>(v >> s));
}

inline void PutChunk(Bytes& out, const char* type, const Bytes& data, bool badCrc = false)
{
    // The length counts the data alone, but the CRC below covers the type as well.
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    // The complement differs in every bit, so it can never match by chance.
    PutU32(out, badCrc ? ~crc : crc);
}

inline Bytes Signature()
{
    return Bytes{137, 80, 78, 71, 13, 10, 26, 10};
}

inline Bytes Header(std::uint32_t w, std::uint32_t h, int depth, int colorType, int interlace = 0, int filter = 0)
{
    // Values are stored unchecked, so a test can ask for an invalid header.
    Bytes d;
    PutU32(d, w);
    PutU32(d, h);
    d.push_back(static_cast<unsigned char>(depth));
    d.push_back(static_cast<unsigned char>(colorType));
    d.push_back(0);
    // Filter goes before interlace in the chunk, the reverse of the parameter order.
    d.push_back(static_cast<unsigned char>(filter));
    d.push_back(static_cast<unsigned char>(interlace));
    return d;
}

inline Bytes Deflate(const Bytes& raw)
{
    // Goes in as the room available and comes back as the bytes used, hence the resize below.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        throw std::runtime_error("zlib could not compress");
    out.resize(size);
    return out;
}

// A whole file: signature, IHDR, the extra chunks, one IDAT of the raw (filtered) rows, IEND.
inline Bytes MakeFile(const Bytes& header, const Bytes& raw,
                      const std::vector<std::pair<std::string, Bytes>>& extra = {})
{
    Bytes out = Signature();
    PutChunk(out, "IHDR", header);
    // Kept in the given order and not checked, so repeated or misplaced chunks are possible.
    for (const auto& [type, data] : extra)
        PutChunk(out, type.c_str(), data);
    PutChunk(out, "IDAT", Deflate(raw));
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace pngtest

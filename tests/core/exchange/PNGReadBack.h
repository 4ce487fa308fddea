/*
 * Turns a whole PNG held in memory into a flat list of RGBA samples. DecodeFile loads the bytes,
 * Decode checks the signature and owns the buffers, and DecodeInto makes the libpng calls while
 * Read feeds them from the byte vector. Input that is empty, truncated or not RGBA comes back with
 * ok false and no samples.
 */
#pragma once
// Decodes a PNG with libpng's own reader, for checking what the exporters wrote.

#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pngcheck {

struct Decoded {
    bool ok = false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = -1;
    // Samples in file order (R, G, B, A), widened to 16 bits for 16-bit files.
    std::vector<std::uint16_t> samples;

    // The caller keeps x below width, y below height and channel within 0 to 3, on a result whose
    // ok is true. In a picture 10 wide, (3, 2) channel 1 is sample (2 * 10 + 3) * 4 + 1 = 93.
    std::uint16_t At(png_uint_32 x, png_uint_32 y, int channel) const
    {
        return samples[(static_cast<std::size_t>(y) * width + x) * 4 + static_cast<std::size_t>(channel)];
    }
};

namespace detail {

struct Source {
    std::vector<unsigned char> const* bytes;
    std::size_t pos;
};

inline void Read(png_structp png, png_bytep out, png_size_t n)
{
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // pos never passes the size, so this subtraction cannot wrap, as pos + n could. With 100 bytes
    // and pos 96, a request for 8 exceeds the 4 left.
    if (n > s->bytes->size() - s->pos)
        png_error(png, "truncated");
    std::memcpy(out, s->bytes->data() + s->pos, n);
    s->pos += n;
}

// When an error handler returns, libpng goes on to its default one, which jumps to the setjmp
// point in DecodeInto.
inline void Quiet(png_structp, png_const_charp) {}

// All heap data is in the caller's frame; nothing here has a destructor.
inline bool DecodeInto(png_structp png, png_infop info, Source* src, Decoded* d, std::vector<png_bytep>* rows,
                       std::vector<unsigned char>* raw)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, src, Read);
    png_read_info(png, info);
    d->width = png_get_image_width(png, info);
    d->height = png_get_image_height(png, info);
    d->bitDepth = png_get_bit_depth(png, info);
    d->colorType = png_get_color_type(png, info);
    if (d->colorType != PNG_COLOR_TYPE_RGB_ALPHA)
        return false;
    std::size_t rowBytes = png_get_rowbytes(png, info);
    raw->resize(rowBytes * d->height);
    rows->resize(d->height);
    // The row pointers lead into raw, so raw must have its final size before they are taken.
    for (png_uint_32 y = 0; y < d->height; ++y)
        (*rows)[y] = raw->data() + y * rowBytes;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace detail

inline Decoded Decode(std::vector<unsigned char> const& bytes)
{
    Decoded d;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::Quiet, detail::Quiet);
    png_infop info = png_create_info_struct(png);
    detail::Source src{&bytes, 0};
    std::vector<png_bytep> rows;
    std::vector<unsigned char> raw;
    d.ok = detail::DecodeInto(png, info, &src, &d, &rows, &raw);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!d.ok)
        return d;
    std::size_t count = static_cast<std::size_t>(d.width) * d.height * 4;
    d.samples.resize(count);
    // PNG stores 16-bit samples high byte first: bytes 0x12, 0x34 give 0x1234.
    for (std::size_t i = 0; i < count; ++i)
        d.samples[i] = d.bitDepth == 16 ? static_cast<std::uint16_t>(raw[2 * i] << 8 | raw[2 * i + 1]) : raw[i];
    return d;
}

inline Decoded DecodeFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

} // namespace pngcheck

#include "host/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "host/HostFailure.h"

namespace Host {

namespace {

struct ErrorState {
    char message[256] = {};
};

void OnError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct MemorySource {
    const std::string* bytes;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (src->bytes->size() - src->at < length)
        png_error(png, "the file ends before the image does");
    std::memcpy(out, src->bytes->data() + src->at, length);
    src->at += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

bool LittleEndian()
{
    const std::uint16_t one = 1;
    return *reinterpret_cast<const std::uint8_t*>(&one) == 1;
}

// Everything libpng may jump out of happens here, with no object that needs
// destroying between the setjmp and the jump.
bool DecodeInto(png_structp png, png_infop info, PngForm form, PngImage& image, std::vector<png_bytep>& rows,
                ErrorState& error)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (width > png_uint_32(kMaxPngSide) || height > png_uint_32(kMaxPngSide)) {
        std::snprintf(error.message, sizeof error.message, "%ux%u is larger than the %d pixels a side allowed",
                      unsigned(width), unsigned(height), kMaxPngSide);
        return false;
    }
    png_set_expand(png); // palette to RGB, gray below 8 bits to 8, tRNS to alpha
    if (form == PngForm::kColor) {
        png_set_gray_to_rgb(png);
    } else {
        if (colorType & PNG_COLOR_MASK_COLOR)
            png_set_rgb_to_gray_fixed(png, 1, -1, -1);
        png_set_strip_alpha(png);
    }
    if (bitDepth == 16 && LittleEndian())
        png_set_swap(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.width = int(width);
    image.height = int(height);
    image.depth = png_get_bit_depth(png, info) == 16 ? 16 : 8;
    image.channels = png_get_channels(png, info);
    if (png_get_rowbytes(png, info) != image.RowBytes()) {
        std::snprintf(error.message, sizeof error.message, "unexpected sample layout");
        return false;
    }
    const std::size_t rowBytes = image.RowBytes();
    if (interlace == PNG_INTERLACE_NONE) {
        // Row by row, the memory filled only as rows arrive: a small file that claims a
        // huge image fails at its end of data before it has cost that much.
        image.pixels.reserve(rowBytes * std::size_t(height));
        for (png_uint_32 y = 0; y < height; ++y) {
            image.pixels.resize(rowBytes * (std::size_t(y) + 1));
            png_read_row(png, image.pixels.data() + rowBytes * y, nullptr);
        }
    } else {
        image.pixels.resize(rowBytes * std::size_t(height));
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = image.pixels.data() + rowBytes * y;
        png_read_image(png, rows.data());
    }
    png_read_end(png, nullptr);
    return true;
}

bool EncodeInto(png_structp png, png_infop info, const PngImage& image, const PngWriteOptions& options,
                std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    int colorType = image.channels == 4 ? PNG_COLOR_TYPE_RGBA
        : image.channels == 3           ? PNG_COLOR_TYPE_RGB
        : image.channels == 2           ? PNG_COLOR_TYPE_GRAY_ALPHA
                                        : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), image.depth, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options.level >= 0)
        png_set_compression_level(png, options.level);
    if (options.filters >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, options.filters);
    if (options.strategy >= 0)
        png_set_compression_strategy(png, options.strategy);
    png_write_info(png, info);
    if (image.depth == 16 && LittleEndian())
        png_set_swap(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

PngImage DecodePng(const std::string& bytes, const std::string& name, PngForm form)
{
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        throw HostFailure(name + ": not a PNG file");
    // libpng reports an image over the limits only as bad IHDR data; say what is wrong.
    if (bytes.size() >= 24 && bytes.compare(12, 4, "IHDR") == 0) {
        auto be32 = [&](std::size_t at) {
            return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16
                | std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
        };
        std::uint32_t w = be32(16), h = be32(20);
        if (w > std::uint32_t(kMaxPngSide) || h > std::uint32_t(kMaxPngSide))
            throw HostFailure(name + ": cannot read the PNG: " + std::to_string(w) + "x" + std::to_string(h)
                              + " is larger than the " + std::to_string(kMaxPngSide) + " pixels a side allowed");
    }
    ErrorState error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png)
        throw HostFailure(name + ": out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw HostFailure(name + ": out of memory");
    }
    MemorySource source{&bytes};
    png_set_read_fn(png, &source, ReadFromMemory);
    PngImage image;
    std::vector<png_bytep> rows;
    bool ok = false;
    try {
        ok = DecodeInto(png, info, form, image, rows, error);
    } catch (const std::bad_alloc&) {
        std::snprintf(error.message, sizeof error.message, "not enough memory for the image");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        throw HostFailure(name + ": cannot read the PNG: " + error.message);
    return image;
}

PngImage ReadPng(const std::string& path, PngForm form)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        throw HostFailure(path + ": " + std::strerror(errno));
    std::string bytes;
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, n);
    if (std::ferror(file.get()))
        throw HostFailure(path + ": cannot read the file");
    return DecodePng(bytes, path, form);
}

PngWriteOptions HostPngOptions()
{
    PngWriteOptions o;
    o.level = 2;
    o.filters = PNG_FILTER_SUB;
    return o;
}

std::string EncodePng(const PngImage& image, const PngWriteOptions& options)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != image.RowBytes() * std::size_t(image.height))
        throw HostFailure("cannot write an image without pixels");
    ErrorState error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png)
        throw HostFailure("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw HostFailure("out of memory");
    }
    std::string out;
    out.reserve(image.pixels.size() / 2);
    png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
    std::vector<png_bytep> rows(std::size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(image.pixels.data() + image.RowBytes() * std::size_t(y));
    bool ok = false;
    try {
        ok = EncodeInto(png, info, image, options, rows);
    } catch (const std::bad_alloc&) {
        std::snprintf(error.message, sizeof error.message, "not enough memory");
    }
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw HostFailure(std::string("cannot write the PNG: ") + error.message);
    return out;
}

} // namespace Host

#include "core/exchange/WritePNG.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace Tavolin {

namespace {

// Everything the callbacks reach. It lives in WritePNG's frame, above the
// setjmp, so that a longjmp out of libpng leaves it intact.
struct PNGWriteState {
    OByteStream* stream = nullptr;
    PlatformProgress* progress = nullptr;
    double totalRows = 0;
    double countdown = 0;
};

bool WriteBlockCaught(PNGWriteState& state, png_bytep data, std::size_t length) noexcept
{
    try {
        while (length > 0) {
            auto count = static_cast<unsigned int>(std::min<std::size_t>(length, UINT_MAX));
            state.stream->WriteBlock(data, count);
            data += count;
            length -= count;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool ReportRowCaught(PNGWriteState& state, png_uint_32 row) noexcept
{
    try {
        state.countdown -= 1;
        if (state.countdown <= 0) {
            state.progress->SetProgress(row / state.totalRows);
            state.countdown = state.totalRows / 10;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// The callbacks hold no object with a destructor when they leave through
// png_error: the longjmp skips their frames.
void WriteCallback(png_structp png, png_bytep data, png_size_t length)
{
    if (!WriteBlockCaught(*static_cast<PNGWriteState*>(png_get_io_ptr(png)), data, length))
        png_error(png, "output stream failed");
}

void FlushCallback(png_structp) {}

void RowCallback(png_structp png, png_uint_32 row, int)
{
    if (!ReportRowCaught(*static_cast<PNGWriteState*>(png_get_io_ptr(png)), row))
        png_error(png, "progress report failed");
}

[[noreturn]] void ErrorHandler(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void WarningHandler(png_structp, png_const_charp) {}

void Rescale16(Image<ImagePixel16>& image)
{
    Point<int> size = image.Size();
    for (int y = 0; y < size.y; ++y) {
        auto* sample = reinterpret_cast<std::uint16_t*>(image.At(0, y));
        for (int i = 0; i < 4 * size.x; ++i)
            sample[i] = static_cast<std::uint16_t>((std::uint32_t{sample[i]} * 65535u) >> 15);
    }
}

// The only frame that calls setjmp. Nothing here or below, up to libpng's
// error exit, has a destructor to run.
bool EncodeRows(png_structp png, png_infop info, PNGWriteState* state, png_bytepp rows, Point<int> size,
                Image<ImagePixel16>* image16)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, state, WriteCallback, FlushCallback);
    if (state->progress)
        png_set_write_status_fn(png, RowCallback);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size.x), static_cast<png_uint_32>(size.y), image16 ? 16 : 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Speed over size: one cheap filter and fast deflate; textures are
    // written once and read by other programs.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_write_info(png, info);
    png_set_bgr(png);
    if (image16) {
        png_set_swap(png);
        Rescale16(*image16);
    }
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool WritePNG(ImageReference<Image>& image, OByteStream& stream, PlatformProgress* progress)
{
    EReferenceType type = image.GetReferenceType();
    if (type != kReference8Bit && type != kReference16Bit)
        throw -99;
    Point<int> size = image.Size();

    std::vector<png_bytep> rows;
    if (size.x > 0 && size.y > 0) {
        rows.resize(static_cast<std::size_t>(size.y));
        for (int y = 0; y < size.y; ++y)
            rows[static_cast<std::size_t>(y)] = type == kReference8Bit
                ? reinterpret_cast<png_bytep>(image.Get8()->At(0, y))
                : reinterpret_cast<png_bytep>(image.Get16()->At(0, y));
    }

    PNGWriteState state;
    state.stream = &stream;
    state.progress = progress;
    state.totalRows = size.y;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorHandler, WarningHandler);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool written =
        info && EncodeRows(png, info, &state, rows.data(), size, type == kReference16Bit ? image.Get16() : nullptr);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written;
}

} // namespace Tavolin

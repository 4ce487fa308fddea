#include "core/exchange/WritePNG.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "core/images/RowPool.h"

namespace Tavolin {

namespace {

// Each row is filtered by the byte to its left.
constexpr unsigned char kFilterSub = 1;
// Raw bytes a band compresses on its own: so large that the flush ending it
// costs nothing measurable, so small that a texture spreads over the threads.
constexpr std::size_t kBandBytes = std::size_t{1} << 20;
// Deflate's window: each band starts knowing the bytes before it, so that
// splitting the picture loses no match.
constexpr std::size_t kWindow = 32768;
// The level with lazy matching that costs least: on photographs and on noise
// it packs tighter than the fastest levels, and, the bands shared among the
// threads, it writes in a small part of the time libpng's defaults take.
constexpr int kLevel = 4;
// The raw bytes at the start of a band that choose how it is packed.
constexpr std::size_t kSampleBytes = 65536;
// The zlib header for that level (deflate with a 32K window, level flag 1).
constexpr unsigned char kZlibHeader[2] = {0x78, 0x5E};

// Everything the callbacks reach. It lives in WritePNG's frame, above the
// setjmp, so that a longjmp out of libpng leaves it intact.
struct PNGWriteState {
    OByteStream* stream = nullptr;
    PlatformProgress* progress = nullptr;
    double totalRows = 0;
    double countdown = 0;
};

// The picture as the file's rows see it.
struct Rows {
    unsigned char const* const* at; // row y's first pixel
    int width = 0;
    int height = 0;
    bool sixteen = false;
    std::size_t Samples() const { return static_cast<std::size_t>(width) * (sixteen ? 8 : 4); }
    std::size_t FileRow() const { return Samples() + 1; } // with its filter byte
};

// What the bands of one run of the row pool leave, in order, and the
// buffers they reuse.
struct Bands {
    std::vector<std::vector<unsigned char>> out;
    std::vector<uLong> adler;
    std::vector<std::size_t> length; // raw bytes
};

// Row y of the file (its samples R, G, B, A, 16-bit ones most significant
// byte first), without the filter byte.
void FileSamples(Rows const& rows, int y, unsigned char* out)
{
    unsigned char const* p = rows.at[y];
    if (!rows.sixteen) {
        for (int x = 0; x < rows.width; ++x, p += 4, out += 4) {
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            out[3] = p[3];
        }
        return;
    }
    for (int x = 0; x < rows.width; ++x, p += 8, out += 8) {
        static constexpr int kFrom[4] = {4, 2, 0, 6}; // B, G, R, A little-endian in memory
        for (int c = 0; c < 4; ++c) {
            out[2 * c] = p[kFrom[c] + 1];
            out[2 * c + 1] = p[kFrom[c]];
        }
    }
}

// Row y filtered, with its filter byte.
void FilterRow(Rows const& rows, int y, unsigned char* out)
{
    out[0] = kFilterSub;
    unsigned char* const samples = out + 1;
    FileSamples(rows, y, samples);
    std::size_t const pixel = rows.sixteen ? 8 : 4;
    for (std::size_t i = rows.Samples(); i-- > pixel;)
        samples[i] = static_cast<unsigned char>(samples[i] - samples[i - pixel]);
}

// The bytes of raw deflate that data comes to at a level and strategy.
std::size_t Deflated(std::vector<unsigned char>& data, int level, int strategy)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        throw std::bad_alloc();
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
    z.next_in = data.data();
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int const r = deflate(&z, Z_FINISH);
    std::size_t const size = out.size() - z.avail_out;
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw std::bad_alloc();
    return size;
}

// Whether the band starting at row first is better packed by runs alone:
// where looking for matches finds none worth having (noise, grain), runs pack
// its first rows no larger, in a fraction of the time.
bool RunsPay(Rows const& rows, int first, int end)
{
    std::vector<unsigned char> sample;
    std::vector<unsigned char> row(rows.FileRow());
    for (int y = first; y < end && sample.size() < kSampleBytes; ++y) {
        FilterRow(rows, y, row.data());
        sample.insert(sample.end(), row.begin(), row.end());
    }
    return Deflated(sample, 1, Z_RLE) <= Deflated(sample, kLevel, Z_DEFAULT_STRATEGY);
}

// Rows [first, end) as raw deflate, primed with the filtered bytes before
// first; the last band finishes the stream, the others end on a byte with a
// flush, so that the bands join into one stream.
void CompressBand(Rows const& rows, int first, int end, bool last, std::vector<unsigned char>& out, uLong& adler,
                  std::size_t& length)
{
    std::size_t const fileRow = rows.FileRow();
    std::vector<unsigned char> row(fileRow);
    z_stream z{};
    bool const runs = RunsPay(rows, first, end);
    if (deflateInit2(&z, runs ? 1 : kLevel, Z_DEFLATED, -15, 8, runs ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    struct Ender {
        z_stream* z;
        ~Ender() { deflateEnd(z); }
    } ender{&z};
    int const primers = static_cast<int>(std::min<std::size_t>(first, (kWindow + fileRow - 1) / fileRow));
    std::vector<unsigned char> window;
    for (int y = first - primers; y < first; ++y) {
        FilterRow(rows, y, row.data());
        window.insert(window.end(), row.begin(), row.end());
    }
    if (window.size() > kWindow)
        window.erase(window.begin(), window.end() - static_cast<std::ptrdiff_t>(kWindow));
    if (!window.empty() && deflateSetDictionary(&z, window.data(), static_cast<uInt>(window.size())) != Z_OK)
        throw std::bad_alloc();

    length = fileRow * static_cast<std::size_t>(end - first);
    out.resize(deflateBound(&z, static_cast<uLong>(length)) + 64);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    adler = adler32(0, nullptr, 0);
    for (int y = first; y < end; ++y) {
        FilterRow(rows, y, row.data());
        adler = adler32(adler, row.data(), static_cast<uInt>(fileRow));
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(fileRow);
        int const flush = y + 1 < end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        // Done with the row when deflate leaves room in the output (or, at
        // the finish, ends the stream).
        for (;;) {
            if (z.avail_out == 0) {
                std::size_t const used = out.size();
                out.resize(used * 2);
                z.next_out = out.data() + used;
                z.avail_out = static_cast<uInt>(out.size() - used);
            }
            int const r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR)
                throw std::bad_alloc();
            if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_out != 0)
                break;
        }
    }
    out.resize(out.size() - z.avail_out);
}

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

// After row `row` (counted from 1) has gone out.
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

[[noreturn]] void ErrorHandler(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void WarningHandler(png_structp, png_const_charp) {}

void Rescale16(Image<ImagePixel16>& image)
{
    Point<int> size = image.Size();
    RowPool::ForEachRange(size.y, 64, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            auto* sample = reinterpret_cast<std::uint16_t*>(image.At(0, y));
            for (int i = 0; i < 4 * size.x; ++i)
                sample[i] = static_cast<std::uint16_t>((std::uint32_t{sample[i]} * 65535u) >> 15);
        }
    });
}

// Bands [first, end) of bandRows rows each, compressed on the row pool's
// threads into bands.out[0 ..]. Exceptions leave from here, never through libpng.
void CompressBands(Rows const& rows, int bandRows, int first, int end, Bands& bands)
{
    int const count = end - first;
    if (static_cast<int>(bands.out.size()) < count) {
        bands.out.resize(static_cast<std::size_t>(count));
        bands.adler.resize(static_cast<std::size_t>(count));
        bands.length.resize(static_cast<std::size_t>(count));
    }
    RowPool::ForEachRange(count, 1, [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b) {
            int const top = (first + b) * bandRows;
            int const bottom = std::min(rows.height, top + bandRows);
            auto const i = static_cast<std::size_t>(b);
            CompressBand(rows, top, bottom, bottom == rows.height, bands.out[i], bands.adler[i], bands.length[i]);
        }
    });
}

// The only frame that calls setjmp. Nothing here or below, up to libpng's
// error exit, has a destructor to run: the bands and their buffers belong to
// the caller, and the compressing, which may throw, happens between libpng's calls.
bool EncodeRows(png_structp png, png_infop info, PNGWriteState* state, Rows const* rows, Bands* bands,
                Image<ImagePixel16>* image16)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, state, WriteCallback, FlushCallback);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows->width), static_cast<png_uint_32>(rows->height),
                 image16 ? 16 : 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (image16)
        Rescale16(*image16);

    // The image data: one zlib stream (header, the bands' deflate, the
    // checksum of all their bytes), one IDAT chunk per band.
    int const bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rows->FileRow()));
    int const bandCount = (rows->height + bandRows - 1) / bandRows;
    int const perRun = 2 * (RowPool::Helpers() + 1);
    uLong adler = adler32(0, nullptr, 0);
    png_uint_32 row = 0;
    for (int first = 0; first < bandCount; first += perRun) {
        int const end = std::min(bandCount, first + perRun);
        CompressBands(*rows, bandRows, first, end, *bands);
        for (int b = first; b < end; ++b) {
            auto const i = static_cast<std::size_t>(b - first);
            std::vector<unsigned char>& data = bands->out[i];
            adler = adler32_combine(adler, bands->adler[i], static_cast<z_off_t>(bands->length[i]));
            if (b == 0)
                data.insert(data.begin(), std::begin(kZlibHeader), std::end(kZlibHeader));
            if (b + 1 == bandCount)
                data.insert(data.end(),
                            {static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
                             static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)});
            png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), data.data(), data.size());
            int const last = std::min(rows->height, (b + 1) * bandRows);
            while (state->progress && row < static_cast<png_uint_32>(last))
                if (!ReportRowCaught(*state, ++row))
                    return false;
        }
    }
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

} // namespace

bool WritePNG(ImageReference<Image>& image, OByteStream& stream, PlatformProgress* progress)
{
    EReferenceType type = image.GetReferenceType();
    if (type != kReference8Bit && type != kReference16Bit)
        throw -99;
    Point<int> size = image.Size();
    if (size.x <= 0 || size.y <= 0)
        return false;

    PNGWriteState state;
    state.stream = &stream;
    state.progress = progress;
    state.totalRows = size.y;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorHandler, WarningHandler);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool written = false;
    try {
        std::vector<unsigned char const*> at(static_cast<std::size_t>(size.y));
        for (int y = 0; y < size.y; ++y)
            at[static_cast<std::size_t>(y)] = type == kReference8Bit
                ? reinterpret_cast<unsigned char const*>(image.Get8()->At(0, y))
                : reinterpret_cast<unsigned char const*>(image.Get16()->At(0, y));
        Rows rows{at.data(), size.x, size.y, type == kReference16Bit};
        Bands bands;
        written =
            info && EncodeRows(png, info, &state, &rows, &bands, type == kReference16Bit ? image.Get16() : nullptr);
    } catch (std::bad_alloc const&) {
        written = false;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written;
}

} // namespace Tavolin

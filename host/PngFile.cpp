#include "host/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "host/HostFailure.h"
#include "host/PrivateFiles.h"
#include "host/Utf.h"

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

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16
        | std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// What the chunks say of the image, read before libpng sees them.
struct PngOutline {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    bool transparency = false; // a tRNS chunk
    std::uint64_t compressedBytes = 0; // all IDAT data
};

bool FourLetters(const char* type)
{
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(type[i]);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// Walks the chunks to IEND or the end of the data, as far as the bytes go: it can be
// given the file as it is read, so that a file whose chunks are wrong is refused long
// before it has been read whole. Every length is checked against the bytes the file
// holds, so that libpng never allocates for data that is not there. The limits are read
// from the header, so it must come first and once: libpng takes a header after other
// chunks, which would pass every limit unread.
class ChunkWalk {
public:
    ChunkWalk() = default;
    // header is shown the image's size as soon as the header has come, before any other
    // chunk is looked at, and may refuse it by throwing.
    explicit ChunkWalk(PngHeaderCheck header) : header_(std::move(header)) {}

    // Checks each chunk whose header (and, for IHDR, data) the bytes hold, from where
    // the last call stopped; fileBytes is the length of the whole file. With complete,
    // the bytes are the whole file, and one that ends inside a header is refused.
    void Over(const std::string& bytes, std::uint64_t fileBytes, bool complete)
    {
        if (at_ >= bytes.size() && complete && at_ == 8)
            throw std::invalid_argument("the file ends before its IHDR chunk");
        fileBytes = std::max<std::uint64_t>(fileBytes, bytes.size());
        while (!ended_ && at_ < fileBytes) {
            if (bytes.size() - std::min(at_, bytes.size()) < 8) {
                if (complete || fileBytes - at_ < 8)
                    throw std::invalid_argument("the file ends inside a chunk header at byte " + std::to_string(at_));
                return;
            }
            const std::uint32_t length = BigEndian32(bytes, at_);
            const char* type = bytes.data() + at_ + 4;
            const std::uint64_t left = fileBytes - at_ - 8;
            // Made only for a message: a file of many small chunks is walked quickly.
            const auto chunk = [&] {
                return "the " + Printable(std::string(type, 4)) + " chunk at byte " + std::to_string(at_);
            };
            if (!FourLetters(type))
                throw std::invalid_argument(chunk() + " has a type that is not four letters");
            const bool header = std::memcmp(type, "IHDR", 4) == 0;
            if (at_ == 8 && (!header || length != 13))
                throw std::invalid_argument("a PNG begins with a 13-byte IHDR chunk, not " + chunk() + " ("
                                            + std::to_string(length) + " bytes)");
            if (at_ != 8 && header)
                throw std::invalid_argument(chunk() + " is a second header");
            if (length > 0x7FFFFFFFu)
                throw std::invalid_argument(chunk() + " claims " + std::to_string(length)
                                            + " bytes, more than a chunk may hold");
            if (std::uint64_t(length) + 4 > left)
                throw std::invalid_argument("the file ends before " + chunk() + " does: it claims "
                                            + std::to_string(length) + " bytes, "
                                            + std::to_string(left < 4 ? 0 : left - 4) + " are left");
            if (header) {
                if (bytes.size() - at_ < 8 + 13)
                    return;
                o_.width = BigEndian32(bytes, at_ + 8);
                o_.height = BigEndian32(bytes, at_ + 12);
                o_.bitDepth = std::uint8_t(bytes[at_ + 16]);
                o_.colorType = std::uint8_t(bytes[at_ + 17]);
                o_.interlace = std::uint8_t(bytes[at_ + 20]);
                if (header_)
                    header_(o_.width, o_.height);
            } else if (std::memcmp(type, "IDAT", 4) == 0) {
                o_.compressedBytes += length;
            } else if (std::memcmp(type, "tRNS", 4) == 0) {
                o_.transparency = true;
            }
            ended_ = std::memcmp(type, "IEND", 4) == 0;
            at_ += 12 + std::size_t(length);
        }
    }
    const PngOutline& Outline() const { return o_; }

private:
    std::size_t at_ = 8; // the next chunk, after the signature
    bool ended_ = false;
    PngOutline o_;
    PngHeaderCheck header_;
};

PngOutline Outline(const std::string& bytes)
{
    ChunkWalk walk;
    walk.Over(bytes, bytes.size(), true);
    return walk.Outline();
}

// Bytes of filtered rows the compressed data must give: a filter byte and the packed
// samples of each row, of each of the seven passes when interlaced.
std::uint64_t FilteredBytes(const PngOutline& o)
{
    static const int kSamplesOf[7] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
    const std::uint64_t bits = std::uint64_t(o.colorType < 7 ? kSamplesOf[o.colorType] : 4) * std::uint64_t(o.bitDepth);
    auto rows = [&](std::uint64_t w, std::uint64_t h) { return w == 0 ? 0 : h * (1 + (w * bits + 7) / 8); };
    if (o.interlace == 0)
        return rows(o.width, o.height);
    static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}; // x0, y0, dx, dy
    std::uint64_t sum = 0;
    for (const auto& p : kPass) {
        const std::uint64_t w = o.width > std::uint32_t(p[0]) ? (o.width - p[0] + p[2] - 1) / p[2] : 0;
        const std::uint64_t h = o.height > std::uint32_t(p[1]) ? (o.height - p[1] + p[3] - 1) / p[3] : 0;
        sum += h == 0 ? 0 : rows(w, h);
    }
    return sum;
}

// Deflate gives at most 1032 bytes for one (a 258-byte match in two bits).
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// libpng's own allocation for one ancillary chunk, and how many of them it keeps.
constexpr std::size_t kMaxAncillaryBytes = 1u << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 64;

// Refuses, before anything is allocated for it, an image over the limits or one its
// compressed data cannot hold. Bad fields are left to libpng, which names them.
void CheckOutline(const PngOutline& o, PngForm form)
{
    if (o.width > std::uint32_t(kMaxPngSide) || o.height > std::uint32_t(kMaxPngSide))
        throw std::invalid_argument(std::to_string(o.width) + "x" + std::to_string(o.height) + " is larger than the "
                                    + std::to_string(kMaxPngSide) + " pixels a side allowed");
    if (o.width == 0 || o.height == 0 || o.bitDepth == 0)
        return;
    if (FilteredBytes(o) > o.compressedBytes * kMaxDeflateRatio)
        throw std::invalid_argument(std::to_string(o.compressedBytes) + " bytes of compressed data cannot hold a "
                                    + std::to_string(o.width) + "x" + std::to_string(o.height) + " image");
    const std::uint64_t sampleBytes = o.bitDepth == 16 ? 2 : 1;
    const bool alpha = (o.colorType & 4) != 0 || o.transparency;
    const std::uint64_t channels = form == PngForm::kGray ? 1 : alpha ? 4 : 3;
    const std::uint64_t needs = std::uint64_t(o.width) * o.height * channels * sampleBytes;
    if (needs > kMaxImageBytes)
        throw std::invalid_argument("a " + std::to_string(o.width) + "x" + std::to_string(o.height) + " image needs "
                                    + std::to_string(needs) + " bytes, more than the " + std::to_string(kMaxImageBytes)
                                    + " the host allows");
}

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
    png_set_chunk_malloc_max(png, kMaxAncillaryBytes);
    png_set_chunk_cache_max(png, kMaxAncillaryChunks);
    // The host reads pixels only: every chunk but IHDR, PLTE, tRNS, IDAT and IEND (text,
    // profiles, suggested palettes, unknown chunks) is skipped without being kept.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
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

// Raw bytes a band compresses on its own: so large that the flush ending it
// costs nothing measurable, so small that an image spreads over the threads.
constexpr std::size_t kBandBytes = std::size_t(1) << 20;
// Deflate's window: each band starts knowing the bytes before it, so that
// splitting the image loses no match.
constexpr std::size_t kWindow = 32768;
// The raw bytes at the start of a band that choose how it is packed.
constexpr std::size_t kSampleBytes = 65536;

std::size_t FileRowBytes(const PngImage& image)
{
    return image.RowBytes() + 1;
}

// Row y as the file holds it (16-bit samples most significant byte first),
// filtered by the byte to the left, after its filter byte.
void FilterRow(const PngImage& image, int y, unsigned char* out)
{
    const std::size_t n = image.RowBytes();
    const std::size_t pixel = std::size_t(image.channels) * image.SampleBytes();
    const std::uint8_t* p = image.pixels.data() + n * std::size_t(y);
    out[0] = PNG_FILTER_VALUE_SUB;
    unsigned char* samples = out + 1;
    if (image.depth == 16 && LittleEndian()) {
        for (std::size_t i = 0; i < n; i += 2) {
            samples[i] = p[i + 1];
            samples[i + 1] = p[i];
        }
    } else {
        std::memcpy(samples, p, n);
    }
    for (std::size_t i = n; i-- > pixel;)
        samples[i] = static_cast<unsigned char>(samples[i] - samples[i - pixel]);
}

// Deflate with a 32K window, and the level flag zlib itself gives the level.
const char* ZlibHeader(int level)
{
    if (level < 0 || level == 6)
        return "\x78\x9C";
    return level < 2 ? "\x78\x01" : level < 6 ? "\x78\x5E" : "\x78\xDA";
}

struct Band {
    std::string out; // raw deflate
    uLong adler = 0; // of the band's filtered bytes
    std::size_t length = 0; // filtered bytes
};

// The bytes of raw deflate that data comes to at a level and strategy.
std::size_t Deflated(std::vector<unsigned char>& data, int level, int strategy)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        throw HostFailure("cannot write the PNG: not enough memory");
    std::vector<unsigned char> out(deflateBound(&z, uLong(data.size())) + 64);
    z.next_in = data.data();
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int r = deflate(&z, Z_FINISH);
    const std::size_t size = out.size() - z.avail_out;
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw HostFailure("cannot write the PNG: the compressor failed");
    return size;
}

// Without a strategy asked for: whether the band starting at row first is
// better packed by runs alone. Where looking for matches finds none worth
// having (noise, grain), runs pack its first rows no larger, in a fraction of
// the time.
bool RunsPay(const PngImage& image, const PngWriteOptions& options, int first, int end)
{
    if (options.strategy >= 0)
        return false;
    std::vector<unsigned char> sample;
    std::vector<unsigned char> row(FileRowBytes(image));
    for (int y = first; y < end && sample.size() < kSampleBytes; ++y) {
        FilterRow(image, y, row.data());
        sample.insert(sample.end(), row.begin(), row.end());
    }
    return Deflated(sample, 1, Z_RLE)
        <= Deflated(sample, options.level < 0 ? Z_DEFAULT_COMPRESSION : options.level, Z_DEFAULT_STRATEGY);
}

// Rows [first, end) as raw deflate, primed with the filtered bytes before
// first; the last band finishes the stream, the others end on a byte with a
// flush, so that the bands join into one stream.
void CompressBand(const PngImage& image, const PngWriteOptions& options, int first, int end, Band& band)
{
    const std::size_t fileRow = FileRowBytes(image);
    const bool last = end == image.height;
    std::vector<unsigned char> row(fileRow);
    z_stream z{};
    const bool runs = RunsPay(image, options, first, end);
    const int level = runs ? 1 : options.level < 0 ? Z_DEFAULT_COMPRESSION : options.level;
    const int strategy = runs ? Z_RLE : options.strategy < 0 ? Z_DEFAULT_STRATEGY : options.strategy;
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        throw HostFailure("cannot write the PNG: not enough memory");
    std::unique_ptr<z_stream, int (*)(z_stream*)> ender(&z, deflateEnd);
    const int primers = int(std::min<std::size_t>(std::size_t(first), (kWindow + fileRow - 1) / fileRow));
    std::vector<unsigned char> window;
    for (int y = first - primers; y < first; ++y) {
        FilterRow(image, y, row.data());
        window.insert(window.end(), row.begin(), row.end());
    }
    if (window.size() > kWindow)
        window.erase(window.begin(), window.end() - std::ptrdiff_t(kWindow));
    if (!window.empty())
        deflateSetDictionary(&z, window.data(), uInt(window.size()));
    band.length = fileRow * std::size_t(end - first);
    band.out.resize(deflateBound(&z, uLong(band.length)) + 64);
    band.adler = adler32(0, nullptr, 0);
    z.next_out = reinterpret_cast<Bytef*>(band.out.data());
    z.avail_out = uInt(band.out.size());
    for (int y = first; y < end; ++y) {
        FilterRow(image, y, row.data());
        band.adler = adler32(band.adler, row.data(), uInt(fileRow));
        z.next_in = row.data();
        z.avail_in = uInt(fileRow);
        const int flush = y + 1 < end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            if (z.avail_out == 0) {
                const std::size_t used = band.out.size();
                band.out.resize(used * 2);
                z.next_out = reinterpret_cast<Bytef*>(band.out.data() + used);
                z.avail_out = uInt(band.out.size() - used);
            }
            const int r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR)
                throw HostFailure("cannot write the PNG: the compressor failed");
            if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_out != 0)
                break;
        }
    }
    band.out.resize(band.out.size() - z.avail_out);
}

// Bands [first, end) of bandRows rows each into bands[0 ..], on up to
// threads threads; the first failure is passed on once all have ended.
void CompressBands(const PngImage& image, const PngWriteOptions& options, int bandRows, int first, int end,
                   std::vector<Band>& bands)
{
    std::atomic<int> next{first};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (int b; !failed && (b = next++) < end;) {
            try {
                CompressBand(image, options, b * bandRows, std::min(image.height, (b + 1) * bandRows),
                             bands[std::size_t(b - first)]);
            } catch (...) {
                if (!failed.exchange(true))
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const int wanted = std::min(options.threads, end - first) - 1;
    try {
        for (int i = 0; i < wanted; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the rest is done here.
    }
    work();
    for (std::thread& t : helpers)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

// The image data of a banded write: one zlib stream (header, the bands'
// deflate, the checksum of all their bytes), one IDAT chunk per band. The
// compressing, which may throw, happens between libpng's calls; the bands
// belong to the caller, so that libpng's jump out of here skips no destructor.
bool WriteBands(png_structp png, const PngImage& image, const PngWriteOptions& options, const PngProgress& progress,
                std::vector<Band>& bands)
{
    const int bandRows = int(std::max<std::size_t>(1, kBandBytes / FileRowBytes(image)));
    const int bandCount = (image.height + bandRows - 1) / bandRows;
    const int perRun = 2 * std::max(1, options.threads);
    bands.resize(std::size_t(perRun));
    uLong adler = adler32(0, nullptr, 0);
    for (int first = 0; first < bandCount; first += perRun) {
        const int end = std::min(bandCount, first + perRun);
        CompressBands(image, options, bandRows, first, end, bands);
        for (int b = first; b < end; ++b) {
            Band& band = bands[std::size_t(b - first)];
            adler = adler32_combine(adler, band.adler, z_off_t(band.length));
            if (b == 0)
                band.out.insert(0, ZlibHeader(options.level), 2);
            if (b + 1 == bandCount) {
                const char check[4] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
                band.out.append(check, 4);
            }
            png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"),
                            reinterpret_cast<png_const_bytep>(band.out.data()), band.out.size());
        }
        if (progress)
            progress(double(std::min(image.height, end * bandRows)) / image.height);
    }
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

bool EncodeInto(png_structp png, png_infop info, const PngImage& image, const PngWriteOptions& options,
                std::vector<png_bytep>& rows, const PngProgress& progress, std::vector<Band>& bands)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    int colorType = image.channels == 4 ? PNG_COLOR_TYPE_RGBA
        : image.channels == 3           ? PNG_COLOR_TYPE_RGB
        : image.channels == 2           ? PNG_COLOR_TYPE_GRAY_ALPHA
                                        : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), image.depth, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options.threads > 0) {
        png_write_info(png, info);
        return WriteBands(png, image, options, progress, bands);
    }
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
    // libpng reports an image over the limits only as bad IHDR data, and allocates for
    // chunks and images whose data is not there: say what is wrong before it starts.
    try {
        CheckOutline(Outline(bytes), form);
    } catch (const std::invalid_argument& e) {
        throw HostFailure(name + ": cannot read the PNG: " + e.what());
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

PngImage ReadPng(const std::string& path, PngForm form, const PngHeaderCheck& header)
{
    // The signature first, so that a file of another kind is never read whole, then the
    // chunks as they come, so that a PNG whose chunks are wrong (or whose size the caller
    // refuses) is not either.
    ChunkWalk walk(header);
    std::string bytes = ReadInputFile(path, kMaxPngFileBytes, 8, [&](const std::string& read, std::uint64_t length) {
        if (read.size() <= 8) {
            if (read.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(read.data()), 0, 8) != 0)
                throw HostFailure(path + ": not a PNG file");
            return;
        }
        try {
            walk.Over(read, length, false);
        } catch (const std::invalid_argument& e) {
            throw HostFailure(path + ": cannot read the PNG: " + e.what());
        }
    });
    return DecodePng(bytes, path, form);
}

std::uint64_t MaxPngBytes(int width, int height, int channels, int depth)
{
    const std::uint64_t rows = std::uint64_t(std::max(0, height));
    const std::uint64_t row = 1
        + std::uint64_t(std::max(0, width)) * std::uint64_t(std::max(0, channels))
            * std::uint64_t(std::max(8, depth) / 8);
    const std::uint64_t raw = rows * row;
    // Deflate adds at most 5 bytes to each stored block of 16 KB or more, and every band
    // ends its stream's part with a flush; each band is an IDAT chunk of its own.
    const std::uint64_t bands = raw / kBandBytes + rows / std::max<std::uint64_t>(1, kBandBytes / row) + 2;
    return raw + raw / 2048 + bands * 64 + 4096;
}

PngWriteOptions HostPngOptions()
{
    PngWriteOptions o;
    // The cheapest level with lazy matching: tighter than levels 1 to 3 on
    // photographs and on noise, and on eight threads still quick.
    o.level = 4;
    o.filters = PNG_FILTER_SUB;
    o.threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    return o;
}

std::string EncodePng(const PngImage& image, const PngWriteOptions& options, const PngProgress& progress)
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
    std::vector<Band> bands;
    bool ok = false;
    try {
        ok = EncodeInto(png, info, image, options, rows, progress, bands);
    } catch (const std::bad_alloc&) {
        std::snprintf(error.message, sizeof error.message, "not enough memory");
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw HostFailure(std::string("cannot write the PNG: ") + error.message);
    return out;
}

PngProgress TerminalProgress(std::ostream& out, const std::string& name, double after)
{
    struct Shown {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        bool any = false;
    };
    auto shown = std::make_shared<Shown>();
    // The name as a message shows it: a file's name never drives the terminal.
    return [&out, name = Printable(name), after, shown](double done) {
        if (!shown->any
            && std::chrono::duration<double>(std::chrono::steady_clock::now() - shown->start).count() < after)
            return;
        shown->any = true;
        out << "\rmarrowick-host: writing " << name << ": " << int(done * 100 + 0.5) << "%";
        if (done >= 1)
            out << "\n";
        out.flush();
    };
}

} // namespace Host

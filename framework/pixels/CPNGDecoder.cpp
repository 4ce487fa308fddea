/*
 * Decodes a PNG stream into a pixel map with one 8-bit plane per channel. StreamToPixmap drives
 * the steps: ReadHeader works out the sizes of the image and its interlace passes, the chunk
 * handlers gather compressed bytes, palette and transparency in members, and the data is then
 * inflated, unfiltered in place and spread over the planes. Later steps rely on what earlier ones
 * stored, above all layout, samplesPerPixel and transparencyCount, so their order matters. Reset
 * runs before and after a decode, also when one throws.
 */
#include "framework/pixels/CPNGDecoder.h"

#include <emmintrin.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "framework/foundation/CError.h"

namespace Kalvex {

namespace {

const char kInvalidSig[] =
    "$$$/Kalvex/PNGDecoder/Error/InvalidSig=This is not valid PNG data. It does not begin with a proper signature.";
const char kInvalidHeader[] = "$$$/Kalvex/PNGDecoder/Error/InvalidHeader=The PNG header data is not valid.";
const char kInvalidDepth[] = "$$$/Kalvex/PNGDecoder/Error/InvalidDepth=The PNG pixel depth is not supported.";
const char kMemoryError[] = "$$$/Kalvex/CPNGDecoder/Error/MemoryError=PNG Decoder Memory Error.";

// Packs a four-letter chunk name, first letter highest, to compare with the type ReadChunk
// returns: "IHDR" gives 0x49484452. The array has five elements because of the closing null, and
// constexpr lets the result serve as a case label.
constexpr unsigned int Tag(const char (&t)[5])
{
    return (static_cast<unsigned int>(static_cast<unsigned char>(t[0])) << 24)
        | (static_cast<unsigned int>(static_cast<unsigned char>(t[1])) << 16)
        | (static_cast<unsigned int>(static_cast<unsigned char>(t[2])) << 8)
        | static_cast<unsigned int>(static_cast<unsigned char>(t[3]));
}

constexpr std::uint64_t kMaxChunk = 0x7FFFFFFFu;

// The left neighbour's offset, which lies in front of the row for the first pixel.
inline std::ptrdiff_t Left(unsigned int i, unsigned int bytesPerPixel)
{
    // Signed arithmetic keeps the result negative at the row's start: byte 1 of a 3-byte pixel
    // gives -2, where unsigned arithmetic would wrap to a huge offset.
    return static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(bytesPerPixel);
}

[[noreturn]] void Raise(const char* text)
{
    throw CError(text, false, true);
}

// Passes over the pixels of one pass: source pixel i of row j lands at column
// firstColumn + i x columnStep, row firstRow + j x rowStep of every plane.
template <typename Put>
inline void ForEachPixel(CPixels& pixels, const unsigned char* source, const CPNGFormat::LayoutInfo& pass, int samples,
                         Put put)
{
    const std::ptrdiff_t rowBytes = pixels.rowBytes;
    for (std::int32_t j = 0; j < pass.height; ++j) {
        // The source points behind the first row's filter byte and pass.rowBytes counts that byte,
        // so each step lands on the first pixel of the next row.
        const unsigned char* s = source + static_cast<std::ptrdiff_t>(j) * pass.rowBytes;
        // With firstRow 0, rowStep 8, firstColumn 4 and columnStep 8, pixel 1 of row 1 goes to row
        // 8, column 12.
        const std::ptrdiff_t at =
            (static_cast<std::ptrdiff_t>(pass.firstRow) + static_cast<std::ptrdiff_t>(j) * pass.rowStep) * rowBytes
            + pass.firstColumn;
        for (std::int32_t i = 0; i < pass.width; ++i, s += samples)
            put(at + static_cast<std::ptrdiff_t>(i) * pass.columnStep, s);
    }
}

// Paeth over whole 4-byte pixels, four bytes at once in 16-bit lanes; the bytes of
// a last partial pixel go one by one.
inline __m128i Load4(const unsigned char* p)
{
    // The memcpy allows an unaligned address and touches just four bytes. Interleaving with zeros
    // widens them to 16 bits, leaving room for negative differences and for sums above 255.
    int v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}

inline __m128i Abs16(__m128i x)
{
    // Differences here stay within -510 to 510, so the one value that has no positive counterpart,
    // -32768, does not come up.
    return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

inline __m128i Choose(__m128i mask, __m128i yes, __m128i no)
{
    // Every mask lane must be all ones or all zeros, as the compares deliver them; the result then
    // takes each lane whole from one side.
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

void PaethRow4(unsigned char* cur, const unsigned char* up, std::size_t n)
{
    // Here a is the rebuilt pixel to the left and c the one above it. Both start at zero because
    // nothing lies left of the first pixel, which makes its predictor the byte above.
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i b = Load4(up + i);
        const __m128i x = Load4(cur + i);
        // The Paeth estimate is a + b - c, so its distances to a, b and c shorten to |b - c|, |a -
        // c| and |a + b - 2c|. For a = 10, b = 20, c = 12 they are 8, 2 and 6, and b is the
        // predictor.
        const __m128i pa = Abs16(_mm_sub_epi16(b, c));
        const __m128i pb = Abs16(_mm_sub_epi16(a, c));
        const __m128i pc = Abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
        // SSE2 has no 16-bit "less or equal", but min(pa, pb) == pa says the same. Equality counts
        // as a win, so ties go to a first, then b, then c; another order would rebuild wrong
        // bytes.
        const __m128i useA =
            _mm_and_si128(_mm_cmpeq_epi16(_mm_min_epi16(pa, pb), pa), _mm_cmpeq_epi16(_mm_min_epi16(pa, pc), pa));
        const __m128i useB = _mm_cmpeq_epi16(_mm_min_epi16(pb, pc), pb);
        const __m128i predictor = Choose(useA, a, Choose(useB, b, c));
        // The mask does the wrap modulo 256 and must come before the pack, which saturates: 200 +
        // 100 is 300 and must become 44, not 255.
        const __m128i d = _mm_and_si128(_mm_add_epi16(x, predictor), _mm_set1_epi16(0xFF));
        const int out = _mm_cvtsi128_si32(_mm_packus_epi16(d, d));
        std::memcpy(cur + i, &out, 4);
        // The next pixel's left neighbour is the rebuilt value, not the stored one, so pixels must
        // be handled one after another; only the four bytes inside a pixel are independent.
        a = d;
        c = b;
    }
    for (; i < n; ++i) {
        const int l = i >= 4 ? cur[i - 4] : 0, u = up[i], ul = i >= 4 ? up[i - 4] : 0;
        const int pa = std::abs(u - ul), pb = std::abs(l - ul), pc = std::abs(l + u - 2 * ul);
        const int predictor = (pa <= pb && pa <= pc) ? l : (pb <= pc ? u : ul);
        cur[i] = static_cast<unsigned char>(cur[i] + predictor);
    }
}

// The previous row never overlaps the row being rebuilt.
void UpRow(unsigned char* cur, const unsigned char* up, std::size_t n)
{
    std::size_t i = 0;
    // Up has no dependence inside the row, so sixteen bytes can go at once. The 8-bit add wraps
    // modulo 256, as the filter requires.
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cur + i), _mm_add_epi8(x, u));
    }
    for (; i < n; ++i)
        cur[i] = static_cast<unsigned char>(cur[i] + up[i]);
}

void SubRow4(unsigned char* cur, std::size_t n)
{
    __m128i a = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        int v;
        std::memcpy(&v, cur + i, 4);
        // A running sum per channel: a holds the last rebuilt pixel and each stored pixel is a
        // difference to it. A channel at 250 with a stored 10 wraps to 4.
        a = _mm_add_epi8(a, _mm_cvtsi32_si128(v));
        v = _mm_cvtsi128_si32(a);
        std::memcpy(cur + i, &v, 4);
    }
    for (; i < n; ++i)
        cur[i] = static_cast<unsigned char>(cur[i] + (i >= 4 ? cur[i - 4] : 0));
}

void AverageRow4(unsigned char* cur, const unsigned char* up, std::size_t n)
{
    __m128i a = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // The sum can reach 510, so it is made in 16-bit lanes and then halved, rounding down: 3
        // and 4 give 3. The SSE2 byte average would round up to 4 and damage the row.
        const __m128i avg = _mm_srli_epi16(_mm_add_epi16(a, Load4(up + i)), 1);
        a = _mm_and_si128(_mm_add_epi16(Load4(cur + i), avg), _mm_set1_epi16(0xFF));
        const int out = _mm_cvtsi128_si32(_mm_packus_epi16(a, a));
        std::memcpy(cur + i, &out, 4);
    }
    for (; i < n; ++i)
        cur[i] = static_cast<unsigned char>(cur[i] + (((i >= 4 ? cur[i - 4] : 0) + up[i]) >> 1));
}

// Four planes from whole rows of RGBA pixels, sixteen pixels at a time.
void Deinterleave4(const unsigned char* s, unsigned char* r, unsigned char* g, unsigned char* b, unsigned char* a,
                   std::int32_t width)
{
    std::int32_t i = 0;
    for (; i + 16 <= width; i += 16, s += 64) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
        // Three rounds of interleaving sort 16 pixels by channel. After this one t0 starts R0 R4
        // G0 G4 B0 B4 A0 A4; after the next, u0 starts R0 R2 R4 R6 and u1 starts R1 R3 R5 R7.
        const __m128i t0 = _mm_unpacklo_epi8(v0, v1), t1 = _mm_unpackhi_epi8(v0, v1);
        const __m128i t2 = _mm_unpacklo_epi8(v2, v3), t3 = _mm_unpackhi_epi8(v2, v3);
        const __m128i u0 = _mm_unpacklo_epi8(t0, t1), u1 = _mm_unpackhi_epi8(t0, t1);
        const __m128i u2 = _mm_unpacklo_epi8(t2, t3), u3 = _mm_unpackhi_epi8(t2, t3);
        // Now w0 holds R0 to R7 and then G0 to G7, and w1 the same for B and A, while w2 and w3
        // hold pixels 8 to 15. Joining the matching 64-bit halves gives sixteen bytes for each
        // plane.
        const __m128i w0 = _mm_unpacklo_epi8(u0, u1), w1 = _mm_unpackhi_epi8(u0, u1);
        const __m128i w2 = _mm_unpacklo_epi8(u2, u3), w3 = _mm_unpackhi_epi8(u2, u3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r + i), _mm_unpacklo_epi64(w0, w2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(g + i), _mm_unpackhi_epi64(w0, w2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), _mm_unpacklo_epi64(w1, w3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i), _mm_unpackhi_epi64(w1, w3));
    }
    for (; i < width; ++i, s += 4) {
        r[i] = s[0];
        g[i] = s[1];
        b[i] = s[2];
        a[i] = s[3];
    }
}

} // namespace

CPNGDecoder::CPNGDecoder() = default;

CPNGDecoder::~CPNGDecoder() = default;

void CPNGDecoder::Reset()
{
    CPNGFormat::Reset();
    // Process_IDAT appends to this block, so bytes left from an earlier image would end up in
    // front of the next one's data.
    compressed.BaseFree();
}

bool CPNGDecoder::ReadSignature(CStream& s)
{
    static const unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    CMemoryBlock bytes(8);
    s.GetBlock(bytes);
    return std::memcmp(bytes.GetData(), kSignature, 8) == 0;
}

// A wrong signature raises an error, so a return is always true.
bool CPNGDecoder::TestSignature(CStream& s)
{
    if (!ReadSignature(s))
        Raise(kInvalidSig);
    return true;
}

// Reads one chunk in stream order: length, type, data, then the stored checksum, which is the
// return value. Reading the checksum also brings the stream to the next chunk's length field.
unsigned int CPNGDecoder::ReadChunk(CStream& s, CMemoryContainer& data, unsigned int& type, unsigned int& length)
{
    length = s.Get_unum32();
    type = s.Get_sig32();
    // No chunk of the format is longer; a larger count is damage, refused before
    // anything is sized by it.
    if (length > kMaxChunk)
        CContainer::ThrowEndOfData();
    s.GetBuffer(data, length);
    return s.Get_unum32();
}

void CPNGDecoder::ReadHeader(CStream& s)
{
    CMemoryContainer chunk(4096);
    unsigned int type = 0;
    unsigned int length = 0;
    ReadChunk(s, chunk, type, length);
    // The header must be the first chunk. The fields below take 4 + 4 + 5 = 13 bytes, so a shorter
    // chunk is refused before any is read; bytes beyond the 13 are ignored.
    if (type != Tag("IHDR") || length < 13)
        Raise(kInvalidHeader);
    width = chunk.Get_unum32();
    height = chunk.Get_unum32();
    bitDepth = chunk.Get_unum8();
    colorType = chunk.Get_unum8();
    compressionMethod = chunk.Get_unum8();
    filterMethod = chunk.Get_unum8();
    interlaceMethod = chunk.Get_unum8();

    // Every size below is checked in 64 bits before any buffer is made from it.
    const std::uint32_t kMaxSide = 0x7FFFFFFFu;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        Raise(kInvalidHeader);
    if (filterMethod != 0)
        Raise(kInvalidHeader);

    // From here on the sides are signed 64-bit values, so that sums such as W + 7 cannot overflow
    // even at the largest side.
    const std::int64_t W = static_cast<std::int32_t>(width);
    const std::int64_t H = static_cast<std::int32_t>(height);
    layout[0].width = static_cast<std::int32_t>(W);
    layout[0].height = static_cast<std::int32_t>(H);
    if (interlaceMethod == 1) {
        // Columns and rows of the seven Adam7 passes, rounded so that together they cover each
        // pixel once. A 5 x 5 image gives 1x1, 1x1, 2x1, 1x2, 3x1, 2x3 and 5x2, in all 25 pixels.
        // Small images have empty passes: with W = 1 the second has (1 + 3) / 8 = 0 columns.
        const std::int64_t sizes[7][2] = {{(W + 7) / 8, (H + 7) / 8},
                                          {(W + 3) / 8, (H + 7) / 8},
                                          {(W + 3) / 4, (H + 3) / 8},
                                          {(W + 1) / 4, (H + 3) / 4},
                                          {(W + 1) / 2, (H + 1) / 4},
                                          {W / 2, (H + 1) / 2},
                                          {W, H / 2}};
        // Entry 0 describes the whole image, so pass p goes to entry p + 1; ReverseFilter and
        // RenderImage walk entries 1 to 7 in the same order.
        for (int p = 0; p < 7; ++p) {
            layout[p + 1].width = static_cast<std::int32_t>(sizes[p][0]);
            layout[p + 1].height = static_cast<std::int32_t>(sizes[p][1]);
        }
    }

    switch (colorType) {
    case 0:
        samplesPerPixel = 1;
        break;
    case 2:
        samplesPerPixel = 3;
        break;
    case 3:
        samplesPerPixel = 1;
        break;
    case 4:
        samplesPerPixel = 2;
        break;
    case 6:
        samplesPerPixel = 4;
        break;
    default:
        // An unknown colour type is not refused here. With zero samples its rows count as a filter
        // byte alone, and at depth 8 StreamToPixmap finds no planes for it and returns null.
        samplesPerPixel = 0;
        break;
    }

    const std::int64_t kMaxField = std::numeric_limits<std::int32_t>::max();
    std::uint64_t whole = 0;
    std::uint64_t passes = 0;
    for (int e = 0; e < 8; ++e) {
        LayoutInfo& l = layout[e];
        if (l.width > 0 && l.height > 0) {
            // Bits are rounded up to whole bytes, plus one for the filter type in front of each
            // row. Five RGB pixels of 8 bits take 15 + 1 = 16 bytes; ten 1-bit gray pixels take 2
            // + 1 = 3.
            const std::int64_t rowBytes =
                (static_cast<std::int64_t>(samplesPerPixel) * l.width * bitDepth + 7) / 8 + (filterMethod == 0 ? 1 : 0);
            const std::int64_t bytes = rowBytes * l.height;
            if (rowBytes > kMaxField || bytes > kMaxField)
                Raise(kInvalidHeader);
            l.rowBytes = static_cast<std::int32_t>(rowBytes);
            l.bytes = static_cast<std::int32_t>(bytes);
            if (e == 0)
                whole = static_cast<std::uint64_t>(bytes);
            else
                passes += static_cast<std::uint64_t>(bytes);
        } else {
            // An empty pass has no bytes in the stream, not even filter bytes. Zeroing the whole
            // entry lets later steps recognise it by bytes == 0.
            l.width = l.height = l.rowBytes = l.bytes = 0;
        }
    }
    // Interlaced data is longer than the whole image stored plainly, since every pass row has its
    // own filter byte. A 5 x 5 gray image of 8 bits takes 30 bytes plain, but 25 + 11 pass rows =
    // 36 interlaced.
    const std::uint64_t total = interlaceMethod == 1 ? passes : whole;
    if (total > std::numeric_limits<std::uint32_t>::max())
        Raise(kInvalidHeader);
    // The pixel map addresses a plane with 32-bit offsets.
    if (H * ((W + 3) & ~std::int64_t(3)) > kMaxField)
        Raise(kInvalidHeader);
    // StreamToPixmap makes the inflate buffer exactly this large, so it has to match the walk over
    // layout in ReverseFilter and RenderImage.
    totalBytes = static_cast<std::uint32_t>(total);
}

// The IDAT chunks of a file form one zlib stream that may be cut at any byte, so they are joined
// here and inflated after the last chunk.
bool CPNGDecoder::Process_IDAT(CMemoryContainer& data, unsigned int length)
{
    // The insert below reads through a plain pointer, so the length is checked against what the
    // container holds first.
    if (length > data.GetLength())
        CContainer::ThrowEndOfData();
    if (length)
        compressed.Insert(compressed.GetSize(), data.GetData(), 0, length);
    return true;
}

bool CPNGDecoder::Process_PLTE(CMemoryContainer& data, unsigned int length)
{
    // Three bytes make an entry, and leftover bytes are ignored: 14 bytes give 4 entries. Lengths
    // up to 770 divide to at most 256; from 771 on the quotient would be 257 or more, hence the
    // fixed limit.
    const unsigned int entries = length > 770 ? 256 : length / 3;
    for (unsigned int i = 0; i < entries; ++i) {
        paletteRed[i] = data.Get_unum8();
        paletteGreen[i] = data.Get_unum8();
        paletteBlue[i] = data.Get_unum8();
    }
    return true;
}

// Like the other handlers that merely return true, this accepts its chunk without using it.
// ReadChunk has already taken the data from the stream, so nothing needs skipping, and true lets
// ProcessChunks go on.
bool CPNGDecoder::Process_cHRM(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_gAMA(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_iCCP(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_sBIT(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_sRGB(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_bKGD(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_hIST(CMemoryContainer&, unsigned int)
{
    return true;
}

// What the chunk means depends on colorType, so the header must have been read. A nonzero
// transparencyCount also decides later that the pixel map gets an alpha plane and which renderer
// fills it.
bool CPNGDecoder::Process_tRNS(CMemoryContainer& data, unsigned int length)
{
    switch (colorType) {
    case 3:
        // For palette images this is the number of alpha entries, at most 256. An empty chunk
        // leaves it at 0, and the image is then treated as opaque.
        transparencyCount = length < 256 ? length : 256;
        if (transparencyCount)
            data.GetArrayN<1>(paletteAlpha, transparencyCount);
        break;
    case 2:
        transparencyCount = 1;
        keyRed = data.Get_unum16();
        keyGreen = data.Get_unum16();
        keyBlue = data.Get_unum16();
        break;
    case 0:
        transparencyCount = 1;
        // Gray has a single key value; RenderGrayKeyAlpha compares with keyRed.
        keyRed = keyGreen = keyBlue = data.Get_unum16();
        break;
    default:
        // Colour types 4 and 6 carry alpha in their own samples, so the chunk changes nothing for
        // them.
        break;
    }
    return true;
}

bool CPNGDecoder::Process_pHYs(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_sPLT(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_tIME(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_iTXt(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_tEXt(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::Process_zTXt(CMemoryContainer&, unsigned int)
{
    return true;
}
bool CPNGDecoder::ProcessOther(CMemoryContainer&, unsigned int, unsigned int)
{
    return true;
}

// Hands a chunk to the handler for its type. A handler that returns false makes ProcessChunks stop
// there without an error, and decoding goes on with what has been gathered so far.
bool CPNGDecoder::ProcessChunk(CMemoryContainer& data, unsigned int type, unsigned int length)
{
    switch (type) {
    case Tag("IDAT"):
        return Process_IDAT(data, length);
    case Tag("PLTE"):
        return Process_PLTE(data, length);
    case Tag("tRNS"):
        return Process_tRNS(data, length);
    case Tag("cHRM"):
        return Process_cHRM(data, length);
    case Tag("gAMA"):
        return Process_gAMA(data, length);
    case Tag("iCCP"):
        return Process_iCCP(data, length);
    case Tag("sBIT"):
        return Process_sBIT(data, length);
    case Tag("sRGB"):
        return Process_sRGB(data, length);
    case Tag("bKGD"):
        return Process_bKGD(data, length);
    case Tag("hIST"):
        return Process_hIST(data, length);
    case Tag("pHYs"):
        return Process_pHYs(data, length);
    case Tag("sPLT"):
        return Process_sPLT(data, length);
    case Tag("tIME"):
        return Process_tIME(data, length);
    case Tag("iTXt"):
        return Process_iTXt(data, length);
    case Tag("tEXt"):
        return Process_tEXt(data, length);
    case Tag("zTXt"):
        return Process_zTXt(data, length);
    default:
        return ProcessOther(data, type, length);
    }
}

void CPNGDecoder::ProcessChunks(CStream& s)
{
    CMemoryContainer chunk(4096);
    for (;;) {
        unsigned int type = 0;
        unsigned int length = 0;
        ReadChunk(s, chunk, type, length);
        // IEND is the normal end. It is tested after ReadChunk, so its checksum has been consumed
        // too and the stream stands just behind the image.
        if (type == Tag("IEND"))
            return;
        if (!ProcessChunk(chunk, type, length))
            return;
    }
}

int CPNGDecoder::InflateData(CMemoryBlock& source, CMemoryBlock& destination)
{
    // On the way in this is the room available, on return the bytes written. The header check
    // keeps totalBytes within 32 bits, so the value fits even where uLongf has no more.
    uLongf produced = static_cast<uLongf>(destination.GetSize());
    const int result =
        uncompress(destination.GetData(), &produced, source.GetData(), static_cast<uLong>(source.GetSize()));
    // Every zlib failure ends here, including data that would need more room than the header
    // promised. The result codes are small numbers, so the narrowing cast does not change them.
    if (static_cast<std::int16_t>(result) != 0)
        Raise(kMemoryError);
    // Data that inflates short leaves zero rows, never old memory.
    if (produced < destination.GetSize())
        destination.Fill(produced, destination.GetSize() - produced, 0);
    return result;
}

// Needs bytesPerPixel readable bytes in front of the row, because Left points there for the first
// pixel; they must be zero to give the PNG result.
void CPNGDecoder::ReverseSubFilter(unsigned char* row, unsigned int bytesPerPixel, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        row[i] = static_cast<unsigned char>(row[i] + row[Left(i, bytesPerPixel)]);
}

void CPNGDecoder::ReverseUpFilter(unsigned char* previous, unsigned char* row, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        row[i] = static_cast<unsigned char>(row[i] + previous[i]);
}

void CPNGDecoder::ReverseAverageFilter(unsigned char* previous, unsigned char* row, unsigned int bytesPerPixel,
                                       unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        row[i] = static_cast<unsigned char>(row[i] + ((row[Left(i, bytesPerPixel)] + previous[i]) >> 1));
}

void CPNGDecoder::ReversePaethFilter(unsigned char* previous, unsigned char* row, unsigned int bytesPerPixel,
                                     unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        const int a = row[Left(i, bytesPerPixel)];
        const int b = previous[i];
        const int c = previous[Left(i, bytesPerPixel)];
        const int p = a + b - c;
        const int pa = std::abs(p - a);
        const int pb = std::abs(p - b);
        const int pc = std::abs(p - c);
        const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        row[i] = static_cast<unsigned char>(row[i] + predictor);
    }
}

// Undoes the filters of one image or one interlace pass, where rowBytes includes the filter byte.
// Four-byte pixels go to the SSE2 helpers, which give the same bytes as the loops here.
void CPNGDecoder::ReverseFilterImage(unsigned char* data, int bytesPerPixel, int rowBytes, int rows)
{
    if (rowBytes < 1 || rows < 1 || bytesPerPixel < 0)
        return;
    const std::size_t b = static_cast<std::size_t>(bytesPerPixel);
    const std::size_t n = static_cast<std::size_t>(rowBytes) - 1;
    // Rows are rebuilt in place: a row's bytes, rebuilt or left as stored, are the
    // previous row of the next; the first row's previous row is zeros. The first
    // pixel has zeros for its left and upper-left neighbours, so its bytes take the
    // plain up (Paeth) or half up (Average) predictor and Sub leaves them.
    CMemoryBlock zeros(n, 0, 1);
    const unsigned char* previous = zeros.GetData();
    // A row can be shorter than one pixel's bytes; the first-pixel loops must then stop at the
    // row's end.
    const std::size_t first = std::min(b, n);
    for (int r = 0; r < rows; ++r) {
        // Skips the filter byte, which is then cur[-1]. With rowBytes 16, row 2 has its filter
        // byte at offset 32 and its pixels from 33.
        unsigned char* cur = data + static_cast<std::size_t>(r) * rowBytes + 1;
        const unsigned char* up = previous;
        switch (cur[-1]) {
        case 1:
            if (b == 4) {
                SubRow4(cur, n);
                break;
            }
            // The order must be left to right, since cur[i - b] has to be rebuilt already. With b
            // = 3, stored bytes 10 20 30 5 5 5 become 10 20 30 15 25 35.
            for (std::size_t i = b; i < n; ++i)
                cur[i] = static_cast<unsigned char>(cur[i] + cur[i - b]);
            break;
        case 2:
            UpRow(cur, up, n);
            break;
        case 3:
            if (b == 4) {
                AverageRow4(cur, up, n);
                break;
            }
            for (std::size_t i = 0; i < first; ++i)
                cur[i] = static_cast<unsigned char>(cur[i] + (up[i] >> 1));
            for (std::size_t i = b; i < n; ++i)
                cur[i] = static_cast<unsigned char>(cur[i] + ((cur[i - b] + up[i]) >> 1));
            break;
        case 4:
            if (b == 4) {
                PaethRow4(cur, up, n);
                break;
            }
            for (std::size_t i = 0; i < first; ++i)
                cur[i] = static_cast<unsigned char>(cur[i] + up[i]);
            for (std::size_t i = b; i < n; ++i) {
                const int a = cur[i - b], u = up[i], c = up[i - b];
                const int pa = std::abs(u - c), pb = std::abs(a - c), pc = std::abs(a + u - 2 * c);
                const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? u : c);
                cur[i] = static_cast<unsigned char>(cur[i] + predictor);
            }
            break;
        // Type 0 means the row was stored unfiltered. Unknown types are treated the same way and
        // raise no error.
        default:
            break;
        }
        previous = cur;
    }
}

void CPNGDecoder::ReverseFilter(CMemoryBlock& data)
{
    // The filters look back by whole bytes, so a pixel smaller than a byte counts as one: 1-bit
    // gray gives 1, 8-bit RGB gives 3, 16-bit RGB gives 6.
    const int bytesPerPixel = (bitDepth * samplesPerPixel + 7) / 8;
    unsigned char* p = data.GetData();
    if (interlaceMethod == 1) {
        for (int e = 1; e < 8; ++e) {
            if (layout[e].bytes == 0)
                continue;
            // Each pass is filtered as an image of its own, so its first row again has zeros above
            // it and not the last row of the pass before.
            ReverseFilterImage(p, bytesPerPixel, layout[e].rowBytes, layout[e].height);
            p += layout[e].bytes;
        }
    } else {
        ReverseFilterImage(p, bytesPerPixel, layout[0].rowBytes, layout[0].height);
    }
}

void CPNGDecoder::RenderGray(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (bitDepth != 8)
        return;
    unsigned char* g = pixels.GetPtr(0);
    ForEachPixel(pixels, source, pass, 1, [=](std::ptrdiff_t at, const unsigned char* s) { g[at] = s[0]; });
}

// Gray and alpha alternate in the source, two bytes a pixel; gray goes to plane 0 and alpha to
// plane 1, the order the keyed gray renderer uses too.
void CPNGDecoder::RenderGrayAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (bitDepth != 8)
        return;
    unsigned char* g = pixels.GetPtr(0);
    unsigned char* a = pixels.GetPtr(1);
    ForEachPixel(pixels, source, pass, 2, [=](std::ptrdiff_t at, const unsigned char* s) {
        g[at] = s[0];
        a[at] = s[1];
    });
}

void CPNGDecoder::RenderGrayKeyAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (bitDepth != 8)
        return;
    unsigned char* g = pixels.GetPtr(0);
    unsigned char* a = pixels.GetPtr(1);
    ForEachPixel(pixels, source, pass, 1, [=, this](std::ptrdiff_t at, const unsigned char* s) {
        g[at] = s[0];
        // The key makes its gray value fully transparent and leaves every other opaque: with key
        // 5, a sample of 5 gets alpha 0 and a sample of 6 gets 255.
        a[at] = s[0] == keyRed ? 0 : 255;
    });
}

void CPNGDecoder::RenderRGB(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (bitDepth != 8)
        return;
    unsigned char* r = pixels.GetPtr(0);
    unsigned char* g = pixels.GetPtr(1);
    unsigned char* b = pixels.GetPtr(2);
    ForEachPixel(pixels, source, pass, 3, [=](std::ptrdiff_t at, const unsigned char* s) {
        r[at] = s[0];
        g[at] = s[1];
        b[at] = s[2];
    });
}

void CPNGDecoder::RenderRGBAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (bitDepth != 8)
        return;
    unsigned char* r = pixels.GetPtr(0);
    unsigned char* g = pixels.GetPtr(1);
    unsigned char* b = pixels.GetPtr(2);
    unsigned char* a = pixels.GetPtr(3);
    // When the pass fills its rows without gaps, the quick split can write whole runs of columns.
    // In Adam7 this holds for the last pass; its rows still lie rowStep apart, so the target is
    // worked out row by row.
    if (pass.columnStep == 1 && pass.firstColumn == 0) {
        for (std::int32_t j = 0; j < pass.height; ++j) {
            const std::ptrdiff_t at =
                (static_cast<std::ptrdiff_t>(pass.firstRow) + static_cast<std::ptrdiff_t>(j) * pass.rowStep)
                * pixels.rowBytes;
            Deinterleave4(source + static_cast<std::ptrdiff_t>(j) * pass.rowBytes, r + at, g + at, b + at, a + at,
                          pass.width);
        }
        return;
    }
    ForEachPixel(pixels, source, pass, 4, [=](std::ptrdiff_t at, const unsigned char* s) {
        r[at] = s[0];
        g[at] = s[1];
        b[at] = s[2];
        a[at] = s[3];
    });
}

void CPNGDecoder::RenderRGBKeyAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (bitDepth != 8)
        return;
    unsigned char* r = pixels.GetPtr(0);
    unsigned char* g = pixels.GetPtr(1);
    unsigned char* b = pixels.GetPtr(2);
    unsigned char* a = pixels.GetPtr(3);
    ForEachPixel(pixels, source, pass, 3, [=, this](std::ptrdiff_t at, const unsigned char* s) {
        r[at] = s[0];
        g[at] = s[1];
        b[at] = s[2];
        // All three samples must match the key. With key 255, 0, 255 a pixel of 255, 0, 254 stays
        // opaque.
        a[at] = (s[0] == keyRed && s[1] == keyGreen && s[2] == keyBlue) ? 0 : 255;
    });
}

// Each source byte is an index into the palette from Process_PLTE. The colours are looked up here,
// so the finished pixel map needs no palette.
void CPNGDecoder::RenderIndex(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (bitDepth != 8)
        return;
    unsigned char* r = pixels.GetPtr(0);
    unsigned char* g = pixels.GetPtr(1);
    unsigned char* b = pixels.GetPtr(2);
    ForEachPixel(pixels, source, pass, 1, [=, this](std::ptrdiff_t at, const unsigned char* s) {
        r[at] = paletteRed[s[0]];
        g[at] = paletteGreen[s[0]];
        b[at] = paletteBlue[s[0]];
    });
}

void CPNGDecoder::RenderIndexAlpha(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (bitDepth != 8)
        return;
    unsigned char* r = pixels.GetPtr(0);
    unsigned char* g = pixels.GetPtr(1);
    unsigned char* b = pixels.GetPtr(2);
    unsigned char* a = pixels.GetPtr(3);
    ForEachPixel(pixels, source, pass, 1, [=, this](std::ptrdiff_t at, const unsigned char* s) {
        r[at] = paletteRed[s[0]];
        g[at] = paletteGreen[s[0]];
        b[at] = paletteBlue[s[0]];
        // The same index picks the alpha that Process_tRNS stored for that palette entry.
        a[at] = paletteAlpha[s[0]];
    });
}

// The choice of renderer must agree with the plane count in StreamToPixmap, which tests the same
// colorType and transparencyCount; otherwise a renderer would ask for a plane the pixel map does
// not have.
void CPNGDecoder::RenderPass(CPixels& pixels, const unsigned char* source, const LayoutInfo& pass)
{
    if (colorType > 6 || bitDepth != 8)
        return;
    switch (colorType) {
    case 0:
        if (transparencyCount)
            RenderGrayKeyAlpha(pixels, source, pass);
        else
            RenderGray(pixels, source, pass);
        break;
    case 2:
        if (transparencyCount)
            RenderRGBKeyAlpha(pixels, source, pass);
        else
            RenderRGB(pixels, source, pass);
        break;
    case 3:
        if (transparencyCount)
            RenderIndexAlpha(pixels, source, pass);
        else
            RenderIndex(pixels, source, pass);
        break;
    case 4:
        RenderGrayAlpha(pixels, source, pass);
        break;
    case 6:
        RenderRGBAlpha(pixels, source, pass);
        break;
    default:
        break;
    }
}

void CPNGDecoder::RenderImage(CMemoryPixmap& pixmap, CMemoryBlock& data)
{
    CPixels view;
    pixmap.Pixels(view);
    // Starts behind the first filter byte. The row stride includes that byte, so the offset of one
    // carries through all rows and passes.
    const unsigned char* source = data.GetData() + (filterMethod == 0 ? 1 : 0);
    if (interlaceMethod != 1) {
        RenderPass(view, source, layout[0]);
        return;
    }
    for (int e = 1; e < 8; ++e) {
        if (layout[e].bytes == 0)
            continue;
        RenderPass(view, source, layout[e]);
        // Leads to the first pixel byte of the next pass. After a pass of 9 bytes the source moves
        // from offset 1 to 10, just behind the filter byte at 9.
        source += layout[e].bytes;
    }
}

// The caller owns the returned pixel map. At depth 8 an unknown colour type gives null; damaged
// data and other depths throw.
CMemoryPixmap* CPNGDecoder::StreamToPixmap(CStream& s)
{
    std::unique_ptr<CMemoryPixmap> pixmap;
    try {
        Reset();
        // PNG stores its numbers with the high byte first, so this must be set before the first
        // length or size is read.
        s.swap = true;
        TestSignature(s);
        ReadHeader(s);
        ProcessChunks(s);
        CMemoryBlock image(totalBytes);
        InflateData(compressed, image);
        // The compressed bytes are no longer needed, and freeing them now keeps them from sharing
        // memory with the pixel map made below.
        compressed.BaseFree();
        ReverseFilter(image);
        if (bitDepth != 8)
            Raise(kInvalidDepth);
        // Alpha adds a plane when the file has transparency: gray goes from 1 to 2, RGB and
        // palette from 3 to 4. Types 4 and 6 always have theirs.
        int planes = 0;
        switch (colorType) {
        case 0:
            planes = transparencyCount ? 2 : 1;
            break;
        case 2:
            planes = transparencyCount ? 4 : 3;
            break;
        case 3:
            planes = transparencyCount ? 4 : 3;
            break;
        case 4:
            planes = 2;
            break;
        case 6:
            planes = 4;
            break;
        default:
            break;
        }
        if (planes) {
            // Row alignment 4 matches the padded width that ReadHeader checked, so a width of 5
            // takes 8 bytes a row. Quantum 0 gives the block the exact size.
            pixmap =
                std::make_unique<CMemoryPixmap>(8, static_cast<int>(width), static_cast<int>(height), planes, 4, 0);
            RenderImage(*pixmap, image);
        }
        Reset();
    } catch (...) {
        // Drops the partly gathered state before passing the error on, so the decoder can be used
        // again; the unique_ptr frees a pixel map that was already made.
        Reset();
        throw;
    }
    return pixmap.release();
}

CMemoryPixmap* CPNGDecoder::ContainerToPixmap(CContainer& c)
{
    // Decoding has to begin at the signature, wherever earlier reads left the container's
    // position.
    c.SetReadPosition(0);
    return StreamToPixmap(c);
}

} // namespace Kalvex

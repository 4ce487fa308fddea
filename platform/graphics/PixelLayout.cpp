/*
 * Converts runs of pixels between their stored layouts and native 32-bit words, 0xAARRGGBB with
 * premultiplied colour. ForContext and ForImage reduce a format's numbers to a Kind, and the other
 * functions work from that. Fits is the only bounds check: ToWords, FromWords and Read trust the
 * pointers and counts they get. Layouts without alpha read as opaque, and writing to them drops
 * the word's alpha.
 */
#include "platform/graphics/PixelLayout.h"

#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Native::PixelLayout {

namespace {

inline std::uint32_t Load32BE(const unsigned char* p)
{
    // The casts come before the shifts because a byte promotes to int, and a value of 0x80 or more
    // shifted by 24 would not fit in one.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// SwapWords reverses bytes unconditionally, which gives the right word only on a little-endian
// machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the drawing library's words are native-endian");

// Reverses the bytes of n 32-bit words: A, R, G, B bytes to and from native words.
// Byte-reversed words, with the bits of set added to each.
inline void SwapWords(const unsigned char* from, unsigned char* to, int n, std::uint32_t set = 0)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i bits = _mm_set1_epi32(static_cast<int>(set));
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
        // Swaps the bytes in each 16-bit half, then the next line swaps the halves. Bytes 11 22 33
        // 44 load as 0x44332211, become 0x33441122 and end as 0x11223344.
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i), _mm_or_si128(v, bits));
    }
#endif
    // Handles the last one to three words, or the whole run without SSE2. memcpy is used because
    // pixel rows need not be aligned to four bytes.
    for (; i < n; ++i) {
        std::uint32_t w;
        std::memcpy(&w, from + 4 * i, 4);
        w = __builtin_bswap32(w) | set;
        std::memcpy(to + 4 * i, &w, 4);
    }
}

inline unsigned Expand5(unsigned v)
{
    // Repeating the top bits at the bottom spreads 0 to 31 over the full 0 to 255: 31 gives 248 +
    // 7 = 255 and 16 gives 128 + 4 = 132.
    return (v << 3) | (v >> 2);
}

// Rec. 601 weights in 256ths; equal components give the component back exactly.
inline unsigned Luma(std::uint32_t w)
{
    return (77u * ((w >> 16) & 0xFF) + 150u * ((w >> 8) & 0xFF) + 29u * (w & 0xFF) + 128u) >> 8;
}

inline unsigned Gray16To8(unsigned v)
{
    // Rounds to the nearest value, and a byte repeated twice, such as 0x8080, comes back as that
    // byte. The largest product still fits in 32 bits.
    return (v * 255u + 32767u) / 65535u;
}

inline unsigned Premultiply(unsigned c, unsigned a)
{
    // Rounded to nearest: 200 at alpha 128 is (25600 + 127) / 255 = 100.
    return (c * a + 127u) / 255u;
}

inline std::uint32_t PremultiplyWord(std::uint32_t w)
{
    unsigned a = w >> 24;
    if (a == 255)
        return w;
    return a << 24 | Premultiply((w >> 16) & 0xFF, a) << 16 | Premultiply((w >> 8) & 0xFF, a) << 8
        | Premultiply(w & 0xFF, a);
}

// Reverses PremultiplyWord only approximately, since rounding loses detail: 200 at alpha 128 is
// stored as 100 and comes back as (25500 + 64) / 128 = 199.
inline std::uint32_t UnpremultiplyWord(std::uint32_t w)
{
    unsigned a = w >> 24;
    if (a == 255)
        return w;
    // Avoids dividing by zero; a fully transparent pixel has no colour to recover.
    if (a == 0)
        return 0;
    auto un = [a](unsigned c) {
        unsigned v = (c * 255u + a / 2) / a;
        // A component larger than its alpha would exceed 255 and spill into the neighbouring
        // channel.
        return v > 255 ? 255u : v;
    };
    return a << 24 | un((w >> 16) & 0xFF) << 16 | un((w >> 8) & 0xFF) << 8 | un(w & 0xFF);
}

} // namespace

// Contexts take premultiplied alpha only: unpremultiplied and skipped-alpha 32-bit pixels are
// Invalid here, though ForImage accepts them.
Kind ForContext(int bitsPerComponent, int bitsPerPixel, ColorSpace space, AlphaInfo alpha)
{
    if (space == ColorSpace::RGB) {
        if (bitsPerComponent == 8 && bitsPerPixel == 32 && alpha == AlphaInfo::PremultipliedFirst)
            return Kind::ARGBPremultiplied;
        if (bitsPerComponent == 8 && bitsPerPixel == 24 && alpha == AlphaInfo::None)
            return Kind::RGB;
        if (bitsPerComponent == 5 && bitsPerPixel == 16 && alpha == AlphaInfo::NoneSkipFirst)
            return Kind::XRGB555;
    } else if (space == ColorSpace::Gray && alpha == AlphaInfo::None) {
        if (bitsPerComponent == 8 && bitsPerPixel == 8)
            return Kind::Gray;
        if (bitsPerComponent == 16 && bitsPerPixel == 16)
            return Kind::Gray16;
    }
    return Kind::Invalid;
}

Kind ForImage(int bitsPerComponent, int bitsPerPixel, ColorSpace space, AlphaInfo alpha)
{
    if (bitsPerComponent != 8)
        return Kind::Invalid;
    if (space == ColorSpace::Gray && bitsPerPixel == 8 && alpha == AlphaInfo::None)
        return Kind::Gray;
    if (space != ColorSpace::RGB)
        return Kind::Invalid;
    if (bitsPerPixel == 24 && alpha == AlphaInfo::None)
        return Kind::RGB;
    if (bitsPerPixel == 32) {
        switch (alpha) {
        case AlphaInfo::PremultipliedFirst:
            return Kind::ARGBPremultiplied;
        case AlphaInfo::First:
            return Kind::ARGB;
        case AlphaInfo::NoneSkipFirst:
            return Kind::XRGB;
        case AlphaInfo::None:
            break;
        }
    }
    return Kind::Invalid;
}

int BytesPerPixel(Kind kind)
{
    switch (kind) {
    case Kind::ARGBPremultiplied:
    case Kind::ARGB:
    case Kind::XRGB:
        return 4;
    case Kind::RGB:
        return 3;
    case Kind::XRGB555:
    case Kind::Gray16:
        return 2;
    case Kind::Gray:
        return 1;
    case Kind::Invalid:
        break;
    }
    return 0;
}

bool HasAlpha(Kind kind)
{
    return kind == Kind::ARGBPremultiplied || kind == Kind::ARGB;
}

bool Fits(Kind kind, std::size_t byteCount, int width, int height, std::size_t bytesPerRow)
{
    if (kind == Kind::Invalid || width <= 0 || height <= 0)
        return false;
    // Computed in 64 bits, because width times pixel size could overflow an int.
    const std::uint64_t rowNeed = std::uint64_t(width) * std::uint64_t(BytesPerPixel(kind));
    if (std::uint64_t(bytesPerRow) < rowNeed)
        return false;
    const std::uint64_t rows = std::uint64_t(height);
    // Tests by division before the multiplication below, which could otherwise wrap round and
    // pass. The last row must be complete, padding included: four 32-byte rows need 128 bytes even
    // if the pixels fill only 30 of each.
    if (bytesPerRow != 0 && rows > std::numeric_limits<std::uint64_t>::max() / bytesPerRow)
        return false;
    return std::uint64_t(bytesPerRow) * rows <= std::uint64_t(byteCount);
}

void ToWords(Kind kind, const unsigned char* s, std::uint32_t* w, int n)
{
    switch (kind) {
    case Kind::ARGBPremultiplied:
        SwapWords(s, reinterpret_cast<unsigned char*>(w), n);
        break;
    case Kind::ARGB:
        for (int i = 0; i < n; ++i)
            w[i] = PremultiplyWord(Load32BE(s + 4 * i));
        break;
    case Kind::XRGB:
        // The skipped byte lands in the top byte, which is set.
        SwapWords(s, reinterpret_cast<unsigned char*>(w), n, 0xFF000000u);
        break;
    case Kind::RGB:
        for (int i = 0; i < n; ++i, s += 3)
            w[i] = 0xFF000000u | std::uint32_t(s[0]) << 16 | std::uint32_t(s[1]) << 8 | s[2];
        break;
    case Kind::XRGB555:
        for (int i = 0; i < n; ++i, s += 2) {
            // The word is big-endian and its top bit is ignored: 0x7C00 is pure red and becomes
            // 0xFFFF0000.
            unsigned v = unsigned(s[0]) << 8 | s[1];
            w[i] = 0xFF000000u | Expand5((v >> 10) & 31) << 16 | Expand5((v >> 5) & 31) << 8 | Expand5(v & 31);
        }
        break;
    case Kind::Gray:
        for (int i = 0; i < n; ++i)
            w[i] = 0xFF000000u | std::uint32_t(s[i]) * 0x010101u;
        break;
    case Kind::Gray16:
        for (int i = 0; i < n; ++i, s += 2)
            w[i] = 0xFF000000u | std::uint32_t(Gray16To8(unsigned(s[0]) << 8 | s[1])) * 0x010101u;
        break;
    case Kind::Invalid:
        break;
    }
}

// For XRGB, XRGB555 and Gray16 the destination's old contents matter, so d must already hold valid
// pixels.
void FromWords(Kind kind, const std::uint32_t* w, unsigned char* d, int n)
{
    switch (kind) {
    case Kind::ARGBPremultiplied:
        SwapWords(reinterpret_cast<const unsigned char*>(w), d, n);
        break;
    case Kind::ARGB:
        for (int i = 0; i < n; ++i) {
            std::uint32_t v = UnpremultiplyWord(w[i]);
            d[4 * i] = v >> 24;
            d[4 * i + 1] = v >> 16;
            d[4 * i + 2] = v >> 8;
            d[4 * i + 3] = v;
        }
        break;
    case Kind::XRGB:
        // Byte 0 of each pixel, the skipped one, keeps what it held.
        for (int i = 0; i < n; ++i) {
            std::uint32_t v = w[i];
            d[4 * i + 1] = v >> 16;
            d[4 * i + 2] = v >> 8;
            d[4 * i + 3] = v;
        }
        break;
    case Kind::RGB:
        for (int i = 0; i < n; ++i, d += 3) {
            d[0] = w[i] >> 16;
            d[1] = w[i] >> 8;
            d[2] = w[i];
        }
        break;
    case Kind::XRGB555:
        for (int i = 0; i < n; ++i, d += 2) {
            std::uint32_t v = w[i];
            // Keeps the destination's unused top bit and takes the upper five bits of each
            // component. That undoes Expand5 exactly: 132 >> 3 is 16 again.
            unsigned p = (d[0] & 0x80u) << 8 | ((v >> 19) & 31) << 10 | ((v >> 11) & 31) << 5 | ((v >> 3) & 31);
            d[0] = p >> 8;
            d[1] = p;
        }
        break;
    case Kind::Gray:
        for (int i = 0; i < n; ++i)
            d[i] = Luma(w[i]);
        break;
    case Kind::Gray16:
        for (int i = 0; i < n; ++i, d += 2) {
            unsigned g = Luma(w[i]);
            // A pixel whose 8-bit gray has not changed keeps its finer 16-bit value. 0x8012 reads
            // as 128, and writing 128 back leaves it alone instead of making it 0x8080.
            if (g == Gray16To8(unsigned(d[0]) << 8 | d[1]))
                continue;
            d[0] = g;
            d[1] = g;
        }
        break;
    case Kind::Invalid:
        break;
    }
}

std::uint32_t Read(Kind kind, const unsigned char* pixel)
{
    // Stays 0 for an Invalid kind, as ToWords then writes nothing.
    std::uint32_t w = 0;
    ToWords(kind, pixel, &w, 1);
    return w;
}

} // namespace Native::PixelLayout

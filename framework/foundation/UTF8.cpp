/*
 * Walks, decodes and encodes UTF-8 one sequence at a time, and builds the array conversions on
 * those steps. A sequence's length comes from its first byte alone, through the lead-byte table;
 * the conversion loops step over a byte that starts no sequence singly, so they keep advancing.
 * The decoding forms work out how many bytes they may read and then share Decode, while code
 * points are encoded by EncodeUTF8. Output arrays must have room for the worst case, since the
 * counts passed in describe the input.
 */
#include "framework/foundation/UTF8.h"

namespace Kalvex {

namespace {
constexpr unsigned int kReplacement = 0xFFFD;

// 0xC3 starts two bytes and 0xA9, a continuation byte, none. Five- and six-byte leads are accepted
// too, with 0xFE and 0xFF taken as six. Being constexpr, it lets the table be filled at compile
// time.
constexpr unsigned char LeadLength(unsigned b)
{
    return b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : b < 0xFC ? 5 : 6;
}

// Offsets removed from the summed six-bit groups, by sequence length.
constexpr unsigned int kOffsets[7] = {0, 0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};

// Adds the raw bytes, marker bits included, and takes the markers' sum off at the end: C3 A9 gives
// 0x3169, less 0x3080 is 0xE9. For long sequences the sums wrap modulo 2^32, and the difference
// still holds. Needs available to be at least 1, as *p is read first.
unsigned int Decode(const unsigned char* p, unsigned int available, unsigned int& size)
{
    unsigned int n = gUTF8Bytes[*p];
    if (n == 0) {
        size = 0;
        return kReplacement;
    }
    if (n > available) {
        // Reporting the remaining bytes as the size lets a caller step straight to the end.
        size = available;
        return kReplacement;
    }
    size = n;
    unsigned int value = 0;
    for (unsigned int i = 0; i < n; ++i) {
        if (i)
            value <<= 6;
        value += p[i];
    }
    return value - kOffsets[n];
}

// Without bounded the source has no known end: decoding then stops at NUL bytes
// inside a sequence. (A null end cannot say so: an empty source may be null.)
template <typename Unit>
unsigned int ToUTF16(const unsigned char* src, bool bounded, const unsigned char* end, Unit* out, unsigned int count)
{
    // count is in characters, yet one may take two units, so out needs room for up to twice count
    // units.
    const unsigned char* p = src;
    unsigned int written = 0;
    for (unsigned int i = 0; i < count && (!bounded || p < end); ++i) {
        unsigned int size;
        unsigned int c = bounded ? Decode(p, static_cast<unsigned int>(end - p), size) : DecodeUTF8(p, size);
        p += size ? size : 1;
        if (c < 0x10000) {
            out[written++] = static_cast<Unit>(c);
        } else if (c < 0x110000) {
            // 0x1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
            c -= 0x10000;
            out[written++] = static_cast<Unit>(0xD800 + (c >> 10));
            out[written++] = static_cast<Unit>(0xDC00 + (c & 0x3FF));
        } else {
            out[written++] = static_cast<Unit>(kReplacement);
        }
    }
    return written;
}

template <typename Unit>
unsigned int FromUTF16(const Unit* src, unsigned char* out, unsigned int& count)
{
    unsigned int written = 0;
    unsigned int characters = 0;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int c = static_cast<unsigned int>(src[i]);
        // A high surrogate joins only with a low one right after it: D83D DE00 becomes 0x1F600 and
        // four bytes. One left alone is encoded by itself in three bytes.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            unsigned int low = static_cast<unsigned int>(src[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = (c - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
                ++i;
            }
        }
        written += EncodeUTF8(c, out + written);
        ++characters;
    }
    count = characters;
    return written;
}

} // namespace

const unsigned char gUTF8Bytes[256] = {
#define K_ROW16(b)                                                                                                     \
    LeadLength(b), LeadLength(b + 1), LeadLength(b + 2), LeadLength(b + 3), LeadLength(b + 4), LeadLength(b + 5),      \
        LeadLength(b + 6), LeadLength(b + 7), LeadLength(b + 8), LeadLength(b + 9), LeadLength(b + 10),                \
        LeadLength(b + 11), LeadLength(b + 12), LeadLength(b + 13), LeadLength(b + 14), LeadLength(b + 15)
    K_ROW16(0x00), K_ROW16(0x10), K_ROW16(0x20), K_ROW16(0x30), K_ROW16(0x40), K_ROW16(0x50),
    K_ROW16(0x60), K_ROW16(0x70), K_ROW16(0x80), K_ROW16(0x90), K_ROW16(0xA0), K_ROW16(0xB0),
    K_ROW16(0xC0), K_ROW16(0xD0), K_ROW16(0xE0), K_ROW16(0xF0)
#undef K_ROW16
};

unsigned int SizeUTF8Char(const unsigned char* p)
{
    return gUTF8Bytes[*p];
}

unsigned int SizeUTF8Range(const unsigned char* p, unsigned int count)
{
    unsigned int total = 0;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int n = gUTF8Bytes[p[total]];
        total += n ? n : 1;
    }
    return total;
}

unsigned int SizeUTF8Range(const unsigned char* p, unsigned int bytes, unsigned int count)
{
    unsigned int total = 0;
    for (unsigned int i = 0; i < count && total < bytes; ++i) {
        unsigned int n = gUTF8Bytes[p[total]];
        if (n == 0)
            n = 1;
        // Compares with what is left rather than adding first, so total can neither overflow nor
        // pass bytes.
        total = n > bytes - total ? bytes : total + n;
    }
    return total;
}

unsigned int CountUTF8Chars(unsigned char* p, unsigned int bytes, bool repair, unsigned char replacement)
{
    unsigned int count = 0;
    unsigned int i = 0;
    while (i < bytes) {
        unsigned int n = gUTF8Bytes[p[i]];
        if (n != 0) {
            ++count;
            // A last sequence cut short still counts as one character.
            i = n > bytes - i ? bytes : i + n;
        } else if (p[i] == 0xA9) {
            // Done even when repair is false: 41 A9 80 then counts 2 and stops at 80.
            p[i] = 'c';
            ++count;
            ++i;
        } else if (repair) {
            p[i] = replacement;
            ++count;
            ++i;
        } else {
            break;
        }
    }
    return count;
}

unsigned int DecodeUTF8(const unsigned char* p, unsigned int& size)
{
    unsigned int n = gUTF8Bytes[*p];
    // Starts at 1 because the first byte may itself be NUL, which is a one-byte sequence. E2 82 00
    // gives available 2, so the size is 2 and the NUL is left for the next step.
    unsigned int available = 1;
    while (available < n && p[available] != 0)
        ++available;
    return Decode(p, available, size);
}

unsigned int DecodeUTF8(const unsigned char* p, const unsigned char* end, unsigned int& size)
{
    // Size 0 also comes back for a continuation byte, so a walking caller must test for the end
    // itself.
    if (p >= end) {
        size = 0;
        return kReplacement;
    }
    return Decode(p, static_cast<unsigned int>(end - p), size);
}

unsigned int EncodeUTF8(unsigned int c, unsigned char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c >= 0x7FFFFFFFu)
        c = kReplacement;
    unsigned int n = EncodeUTF8Size(c);
    static constexpr unsigned char kLeadMarks[7] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    // Fills from the back, six bits a byte; what remains goes beside the lead mark. 0xE9 gives A9,
    // then 3 is left for C3.
    for (unsigned int i = n - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<unsigned char>(kLeadMarks[n] | c);
    return n;
}

unsigned int EncodeUTF8Size(unsigned int c)
{
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000)
        return 3;
    if (c < 0x200000)
        return 4;
    if (c < 0x4000000)
        return 5;
    if (c < 0x7FFFFFFFu)
        return 6;
    // The size of U+FFFD, which EncodeUTF8 writes for these values.
    return 3;
}

void RepeatUTF8Char(const unsigned char* sequence, unsigned int length, unsigned int count, unsigned char* out)
{
    if (length < 1 || length > 6)
        return;
    for (unsigned int i = 0; i < count; ++i) {
        for (unsigned int j = 0; j < length; ++j)
            *out++ = sequence[j];
    }
}

unsigned int UTF8_Unicode(const unsigned char* src, unsigned int* out, unsigned int count)
{
    unsigned int offset = 0;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int size;
        out[i] = DecodeUTF8(src + offset, size);
        offset += size ? size : 1;
    }
    return count;
}

unsigned int UTF8_Unicode(const unsigned char* src, unsigned int bytes, unsigned int* out, unsigned int count)
{
    unsigned int done = 0;
    unsigned int offset = 0;
    for (; done < count && offset < bytes; ++done) {
        unsigned int size;
        out[done] = Decode(src + offset, bytes - offset, size);
        offset += size ? size : 1;
    }
    // Slots of out past the returned number stay unwritten.
    return done;
}

unsigned int UTF8_UTF16(const unsigned char* src, unsigned short* out, unsigned int count)
{
    return ToUTF16(src, false, nullptr, out, count);
}
unsigned int UTF8_UTF16(const unsigned char* src, unsigned int bytes, unsigned short* out, unsigned int count)
{
    return ToUTF16(src, true, src + bytes, out, count);
}
unsigned int UTF8_WChar(const unsigned char* src, wchar_t* out, unsigned int count)
{
    return ToUTF16(src, false, nullptr, out, count);
}
unsigned int UTF8_WChar(const unsigned char* src, unsigned int bytes, wchar_t* out, unsigned int count)
{
    return ToUTF16(src, true, src + bytes, out, count);
}

unsigned int Unicode_UTF8(const unsigned int* src, unsigned char* out, unsigned int count)
{
    unsigned int written = 0;
    for (unsigned int i = 0; i < count; ++i)
        written += EncodeUTF8(src[i], out + written);
    return written;
}

unsigned int UTF16_UTF8(const unsigned short* src, unsigned char* out, unsigned int& count)
{
    return FromUTF16(src, out, count);
}
unsigned int WChar_UTF8(const wchar_t* src, unsigned char* out, unsigned int& count)
{
    return FromUTF16(src, out, count);
}

unsigned int ASCII_UTF8(const char* src, unsigned char* out, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        // Each source byte yields exactly one, so a two-byte character comes out as two question
        // marks.
        unsigned char b = static_cast<unsigned char>(src[i]);
        out[i] = b < 0x80 ? b : '?';
    }
    return count;
}

} // namespace Kalvex

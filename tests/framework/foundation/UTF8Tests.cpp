/*
 * Checks the UTF-8 encoder, decoders, counters and UTF-16 converters against byte sequences
 * written out by hand. Most tests run a table of inputs through a call and compare both the result
 * and the size it reports. The rest cover the edges: cut-off sequences, null sources with length
 * zero, stray continuation bytes, lone surrogates and values too large to encode.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/UTF8.h"

namespace {

using namespace Kalvex;
using Bytes = std::vector<unsigned char>;

TEST(UTF8, LeadByteLengths)
{
    struct Case {
        unsigned int first, last, length;
    };
    // The six ranges cover all 256 byte values without a gap. Continuation bytes have length 0,
    // because they cannot start a character.
    const Case cases[] = {{0x00, 0x7F, 1}, {0x80, 0xBF, 0}, {0xC0, 0xDF, 2}, {0xE0, 0xEF, 3},
                          {0xF0, 0xF7, 4}, {0xF8, 0xFB, 5}, {0xFC, 0xFF, 6}};
    for (const Case& c : cases) {
        for (unsigned int b = c.first; b <= c.last; ++b)
            EXPECT_EQ(gUTF8Bytes[b], c.length) << b;
    }
}

TEST(UTF8, EncodesAndDecodesEveryLength)
{
    struct Case {
        unsigned int codePoint;
        Bytes bytes;
    };
    // 0x10000, 0x200000 and 0x4000000 are the smallest values needing four, five and six bytes.
    // 0x20AC splits into the bits 0010, 000010 and 101100, which gives E2 82 AC.
    const Case cases[] = {
        {0x41, {0x41}},
        {0xE9, {0xC3, 0xA9}},
        {0x20AC, {0xE2, 0x82, 0xAC}},
        {0x10000, {0xF0, 0x90, 0x80, 0x80}},
        {0xD800, {0xED, 0xA0, 0x80}}, // surrogates are encoded like any value
        {0x200000, {0xF8, 0x88, 0x80, 0x80, 0x80}},
        {0x4000000, {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}},
        {0x7FFFFFFE, {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoint);
        unsigned char out[8] = {};
        unsigned int n = EncodeUTF8(c.codePoint, out);
        EXPECT_EQ(Bytes(out, out + n), c.bytes);
        EXPECT_EQ(EncodeUTF8Size(c.codePoint), n);
        unsigned int size = 0;
        EXPECT_EQ(DecodeUTF8(c.bytes.data(), c.bytes.data() + c.bytes.size(), size), c.codePoint);
        EXPECT_EQ(size, n);
    }
}

TEST(UTF8, TheLargestValuesBecomeTheReplacementCharacter)
{
    // 0x7FFFFFFF would still fit the 31 bits of a six-byte form, yet it is replaced by U+FFFD, so
    // 0x7FFFFFFE is the last value that survives a round trip.
    for (unsigned int c : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
        unsigned char out[8] = {};
        EXPECT_EQ(EncodeUTF8(c, out), 3u);
        EXPECT_EQ(Bytes(out, out + 3), (Bytes{0xEF, 0xBF, 0xBD}));
        EXPECT_EQ(EncodeUTF8Size(c), 3u);
    }
}

TEST(UTF8, DecodingNeverPassesTheEnd)
{
    const unsigned char stray[] = {0x80};
    // The 9 proves that size is written. A stray byte reports size 0, so a loop advancing by size
    // alone would stand still here.
    unsigned int size = 9;
    EXPECT_EQ(DecodeUTF8(stray, size), 0xFFFDu);
    EXPECT_EQ(size, 0u);
    const unsigned char cut[] = {0xE2, 0x82};
    EXPECT_EQ(DecodeUTF8(cut, cut + 2, size), 0xFFFDu);
    EXPECT_EQ(size, 2u);
    // F0 announces four bytes. This form takes no end pointer, so the NUL ends the read and size
    // covers just F0 and 90.
    const unsigned char terminated[] = {0xF0, 0x90, 0x00, 0x41};
    EXPECT_EQ(DecodeUTF8(terminated, size), 0xFFFDu); // stops at the NUL
    EXPECT_EQ(size, 2u);
    unsigned int out[4] = {};
    EXPECT_EQ(UTF8_Unicode(cut, 2, out, 4), 1u);
    EXPECT_EQ(out[0], 0xFFFDu);
    unsigned short units[4] = {};
    EXPECT_EQ(UTF8_UTF16(cut, 1, units, 4), 1u);
    EXPECT_EQ(SizeUTF8Range(cut, 2, 5), 2u);
}

TEST(UTF8, AnEmptyBoundedSourceMayBeNull)
{
    // An empty array's data is null; a bounded decoder must not touch it.
    unsigned int points[2] = {7, 7};
    unsigned short units[2] = {7, 7};
    wchar_t wide[2] = {7, 7};
    EXPECT_EQ(UTF8_Unicode(nullptr, 0, points, 2), 0u);
    EXPECT_EQ(UTF8_UTF16(nullptr, 0, units, 2), 0u);
    EXPECT_EQ(UTF8_WChar(nullptr, 0, wide, 2), 0u);
    EXPECT_EQ(SizeUTF8Range(nullptr, 0, 2), 0u);
    EXPECT_EQ(units[0], 7u);
    EXPECT_EQ(wide[0], 7);
}

TEST(UTF8, CountingRepairsStrayBytes)
{
    struct Case {
        Bytes input;
        bool repair;
        unsigned int count;
        Bytes after;
    };
    const Case cases[] = {
        {{0x61, 0x80, 0x62}, true, 3, {0x61, 0x3F, 0x62}},
        {{0x61, 0x80, 0x62}, false, 1, {0x61, 0x80, 0x62}},
        {{0x41, 0xA9, 0x42}, false, 3, {0x41, 'c', 0x42}},
        {{0xE2, 0x82}, true, 1, {0xE2, 0x82}}, // cut off by the end, still one character
        {{0xC3, 0xA9, 0x21}, true, 2, {0xC3, 0xA9, 0x21}},
    };
    // Counting can rewrite the buffer, hence the copy. With repair off, 0x80 ends the count at 1,
    // but 0xA9 still becomes 'c' and counting goes on to 3.
    for (const Case& c : cases) {
        Bytes bytes = c.input;
        EXPECT_EQ(CountUTF8Chars(bytes.data(), static_cast<unsigned int>(bytes.size()), c.repair, '?'), c.count);
        EXPECT_EQ(bytes, c.after);
    }
}

TEST(UTF8, SurrogatePairsJoinAndSplit)
{
    const unsigned short pair[] = {0xD800, 0xDC00, 0x41, 0xDC00};
    unsigned char out[16];
    // count goes in as four UTF-16 units and comes back as three characters, while the return
    // value is the byte total, 4 + 1 + 3 = 8.
    unsigned int count = 4;
    unsigned int bytes = UTF16_UTF8(pair, out, count);
    EXPECT_EQ(count, 3u); // the pair, A, and a lone low surrogate
    EXPECT_EQ(Bytes(out, out + bytes), (Bytes{0xF0, 0x90, 0x80, 0x80, 0x41, 0xED, 0xB0, 0x80}));
    unsigned short back[8];
    // The limit 3 counts characters, not units: the first one needs two units, so four are
    // written.
    EXPECT_EQ(UTF8_UTF16(out, bytes, back, 3), 4u);
    EXPECT_EQ(back[0], 0xD800);
    EXPECT_EQ(back[1], 0xDC00);
    EXPECT_EQ(back[3], 0xDC00);
    const unsigned char beyond[] = {0xF7, 0xBF, 0xBF, 0xBF}; // 0x1FFFFF, past Unicode
    EXPECT_EQ(UTF8_UTF16(beyond, 4, back, 1), 1u);
    EXPECT_EQ(back[0], 0xFFFD);
}

TEST(UTF8, SevenBitCopyAndRepeats)
{
    unsigned char out[8];
    EXPECT_EQ(ASCII_UTF8("caf\xE9", out, 4), 4u);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{'c', 'a', 'f', '?'}));
    const unsigned char euro[] = {0xE2, 0x82, 0xAC};
    unsigned char repeated[9];
    RepeatUTF8Char(euro, 3, 3, repeated);
    EXPECT_EQ(Bytes(repeated, repeated + 9), (Bytes{0xE2, 0x82, 0xAC, 0xE2, 0x82, 0xAC, 0xE2, 0x82, 0xAC}));
    // With 7 here the target stays as it was; a write would replace the 1 by 0xE2.
    unsigned char untouched[2] = {1, 2};
    RepeatUTF8Char(euro, 7, 1, untouched);
    EXPECT_EQ(untouched[0], 1);
}

} // namespace

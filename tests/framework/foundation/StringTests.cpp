/*
 * Checks CString as a value: building it from several encodings, converting it back, sharing
 * storage, comparing and hashing. The text is held as UTF-8 with separate byte and character
 * counts, so many tests check both. Input that is not valid is repaired on the way in, which lets
 * CStrPos walk the stored text in whole characters. Copies share one buffer until one of them is
 * changed.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/CStrPos.h"
#include "framework/foundation/CString.h"
#include "platform/system/TextEncoding.h"

namespace {

using namespace Kalvex;
using Bytes = std::vector<unsigned char>;

Bytes BytesOf(const CString& s)
{
    return Bytes(s.GetBytes(), s.GetBytes() + s.Bytes());
}

// Text with high bytes has to come in this way, because the plain constructor turns them into
// question marks.
CString UTF8(const char* text)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<const unsigned char*>(text));
    return s;
}

TEST(String, SevenBitTextReplacesHighBytes)
{
    CString s("caf\xE9");
    EXPECT_EQ(s.Count(), 4u);
    EXPECT_EQ(s.Bytes(), 4u);
    EXPECT_EQ(s.GetUTF8String(), "caf?");
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    // Start 2, length 3: c, d and e.
    EXPECT_EQ(CString("abcdef", 2, 3).GetUTF8String(), "cde");
}

TEST(String, ForeignUTF8IsRepairedAndRecounted)
{
    struct Case {
        Bytes input;
        std::string text;
        unsigned int count;
    };
    // Repair keeps the neighbours of a bad byte: after the broken lead 0xE2, A and B survive and
    // the count is 3. A stray 0x80 becomes a question mark, but a stray 0xA9 becomes the letter c.
    const Case cases[] = {
        {{0x41, 0x80, 0x42}, "A?B", 3}, {{0x41, 0xA9, 0x42}, "AcB", 3},
        {{0x41, 0xC3}, "A?", 2}, // a sequence cut off by the end
        {{0xE2, 0x41, 0x42}, "?AB", 3}, // a lead whose sequence is broken
        {{0xC3, 0xA9}, "\xC3\xA9", 1},
    };
    for (const Case& c : cases) {
        CString s;
        s.AssignUTF8(c.input.data(), static_cast<unsigned int>(c.input.size()));
        EXPECT_EQ(s.GetUTF8String(), c.text);
        EXPECT_EQ(s.Count(), c.count);
        // Walking the whole text forwards and back lands on the counted ends.
        CStrPos at = s.First();
        unsigned int steps = 0;
        while (at.NotEnd()) {
            at.Increment();
            ++steps;
        }
        EXPECT_EQ(steps, c.count);
        // Moving goes by character while the offset counts bytes, so both ends agree only if the
        // stored count matches the text.
        EXPECT_EQ(at.ByteOffset(), s.Bytes());
        while (at.NotBegin())
            at.Decrement();
        EXPECT_EQ(at.ByteOffset(), 0u);
    }
}

TEST(String, WideSurrogatePairIsOneCharacter)
{
    // The lowest surrogate pair, which stands for U+10000 and takes four bytes in UTF-8.
    const wchar_t pair[] = {0xD800, 0xDC00, 0};
    CString s(pair);
    EXPECT_EQ(s.Count(), 1u);
    EXPECT_EQ(BytesOf(s), (Bytes{0xF0, 0x90, 0x80, 0x80}));
    EXPECT_EQ(s.First().Character(), 0x10000u);
    CArray<wchar_t, CObjectBlock> back;
    EXPECT_EQ(s.GetWChar(back), 2u);
    EXPECT_EQ(back[0], 0xD800);
    EXPECT_EQ(back[1], 0xDC00);
    // In a braced list this value compiles only where wchar_t is wider than 16 bits.
    const wchar_t large[] = {0x1F600, 0x41, 0}; // a value above U+FFFF taken whole
    EXPECT_EQ(CString(large).Count(), 2u);
}

TEST(String, UTF16AndUTF32RoundTrip)
{
    // Four units but three characters: 0xD83D and 0xDE00 together are 0x1F600.
    const unsigned short units[] = {0x48, 0xE9, 0xD83D, 0xDE00, 0};
    CString s;
    s.AssignUTF16(units);
    EXPECT_EQ(s.Count(), 3u);
    CArray<unsigned short, CObjectBlock> back;
    EXPECT_EQ(s.GetUTF16(back), 4u);
    // Compares 8 bytes, that is four 16-bit units; the terminator is not part of the returned
    // count.
    EXPECT_EQ(std::memcmp(back.Data(), units, 8), 0);
    const unsigned short* terminated = s.AsUTF16();
    EXPECT_EQ(terminated[4], 0);
    CArray<unsigned int, CObjectBlock> points;
    EXPECT_EQ(s.GetUnicode(points), 3u);
    EXPECT_EQ(points[2], 0x1F600u);
    CString again;
    again.AssignUTF32(points.Data(), 3);
    EXPECT_TRUE(again.Equals(s));
}

TEST(String, BufferTooSmallForTheBytesIsRefused)
{
    CString s("abcd");
    unsigned short buffer[3] = {7, 7, 7};
    // The failure value is 0xFFFFFFFF, and the buffer keeps its old contents. Four slots are
    // enough for abcd, so no room for a terminator is needed.
    EXPECT_EQ(s.GetUTF16(buffer, 3), 0xFFFFFFFFu);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(CString().GetUTF16(buffer, 3), 0u);
    unsigned short enough[4];
    EXPECT_EQ(s.GetUTF16(enough, 4), 4u);
}

TEST(String, EncodedTextConvertsBothWays)
{
    CString s;
    s.AssignMultibyte("caf\x8E", Native::kEncodingRoman); // 0x8E is e acute in Roman
    EXPECT_EQ(s.GetUTF8String(), "caf\xC3\xA9");
    EXPECT_EQ(s.Count(), 4u);
    EXPECT_EQ(s.GetCString(Native::kEncodingLatin1), "caf\xE9");
    EXPECT_EQ(UTF8("\xE2\x82\xAC").GetCString(Native::kEncodingASCII), "EUR"); // a close match
    // One length byte plus up to 255 bytes of text.
    unsigned char pascal[256];
    EXPECT_TRUE(s.GetPString(pascal, 255, Native::kEncodingRoman));
    EXPECT_EQ(pascal[0], 4);
    CString back;
    back.SetPString(pascal, Native::kEncodingRoman);
    EXPECT_TRUE(back.Equals(s));
    CString none;
    none.AssignMultibyte("abc", 0x7777); // no such encoding
    EXPECT_TRUE(none.IsEmpty());
}

TEST(String, PascalStringsHoldAtMost255Bytes)
{
    CString s(static_cast<unsigned int>('x'), 300);
    // Room for a length byte and 300 characters, so it is the length byte that sets the limit: the
    // call reports false and stores 255.
    unsigned char buffer[301];
    EXPECT_FALSE(s.GetPString(buffer, 300, Native::kEncodingRoman));
    EXPECT_EQ(buffer[0], 255);
    EXPECT_TRUE(CString("x").GetQXPString(buffer, 10));
}

TEST(String, CopiesShareUntilOneIsWritten)
{
    CString a("hello");
    EXPECT_EQ(a.ShareCount(), 1);
    CString b(a);
    EXPECT_EQ(a.ShareCount(), 2);
    EXPECT_EQ(a.GetBytes(), b.GetBytes());
    // The write gives b its own buffer, so a keeps its text and its share count falls from 2 to 1.
    b.Append(CString(" world"));
    EXPECT_EQ(a.GetUTF8String(), "hello");
    EXPECT_EQ(a.ShareCount(), 1);
    EXPECT_EQ(b.GetUTF8String(), "hello world");
    CString& alias = a;
    // Self-assignment must neither release the storage nor raise the count.
    a = alias;
    EXPECT_EQ(a.ShareCount(), 1);
    CString c(a);
    a = c; // the same storage: the count stays
    EXPECT_EQ(a.ShareCount(), 2);
    // Detaches c without changing its text, leaving a as sole owner of the old buffer.
    c.Copy();
    EXPECT_EQ(a.ShareCount(), 1);
    EXPECT_NE(a.GetBytes(), c.GetBytes());
    EXPECT_NE(CopyString(a).GetBytes(), a.GetBytes());
    CString emptied("x");
    emptied.Clear();
    EXPECT_EQ(emptied.GetBytes(), nullptr);
}

TEST(String, ZeroTerminationAddsOneNulCharacter)
{
    CString s("ab");
    s.ZeroTerminate();
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_EQ(s.Bytes(), 3u);
    // A second call finds the NUL already there and adds nothing.
    s.ZeroTerminate();
    EXPECT_EQ(s.Count(), 3u);
    s.UnZeroTerminate();
    EXPECT_EQ(s.GetUTF8String(), "ab");
    CString e;
    e.ZeroTerminate();
    // The NUL counts as a character, even in a string that was empty before.
    EXPECT_EQ(e.Count(), 1u);
}

TEST(String, EqualityAndByteComparison)
{
    EXPECT_TRUE(CString().Equals(CString()));
    EXPECT_FALSE(CString().Equals(CString("a")));
    EXPECT_TRUE(CString("abc").Equals(CString("abc")));
    EXPECT_TRUE(CString().EqualsASCII(static_cast<const void*>(nullptr)));
    EXPECT_FALSE(CString().EqualsASCII(""));
    EXPECT_TRUE(CString("abc").EqualsASCII("abc"));
    EXPECT_FALSE(CString("abc").EqualsASCII("abcd"));
    EXPECT_FALSE(CString("abc").EqualsASCII("ab"));
    struct Case {
        const char* a;
        const char* b;
        bool caseSensitive;
        int expected;
    };
    // Results are exactly -1, 0 or 1. A prefix sorts before the longer text, and with case
    // respected ABC comes before abc because capitals have the lower codes.
    const Case cases[] = {
        {"abc", "abd", true, -1}, {"ab", "abc", true, -1}, {"ABC", "abc", false, 0}, {"ABC", "abc", true, -1},
        {"b", "a", true, 1},      {"", "", true, 0},       {"a", "", true, 1},       {"", "a", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
        EXPECT_EQ(CString(c.a).CompareASCII(CString(c.b), c.caseSensitive), c.expected);
        EXPECT_EQ(CString(c.a).CompareASCII(c.b, c.caseSensitive), c.expected);
    }
}

TEST(String, CollationHonoursCaseAndDiacriticOptions)
{
    CString lower("a");
    CString upper("A");
    // The first flag makes case count and the second makes diacritics count; turning one off makes
    // the matching pair equal.
    EXPECT_NE(lower.Compare(upper, true, true, false), 0);
    EXPECT_EQ(lower.Compare(upper, false, true, false), 0);
    CString accented = UTF8("\xC3\xA9"); // e acute
    CString plain("e");
    EXPECT_NE(accented.Compare(plain, true, true, false), 0);
    EXPECT_EQ(accented.Compare(plain, true, false, false), 0);
    EXPECT_EQ(CString().Compare(CString("x")), -1);
    EXPECT_EQ(CString().Compare(CString()), 0);
    EXPECT_EQ(CString("x").Compare(CString()), 1);
    EXPECT_TRUE(CString("abc").LessThan(CString("abd")));
    EXPECT_TRUE(CString("b").GreaterOrEquals(CString("b")));
    CString decomposed = UTF8("e\xCC\x81"); // e and a combining acute
    // Canonically equivalent spellings compare equal although their bytes and character counts
    // differ.
    EXPECT_EQ(accented.Compare(decomposed), 0);
    EXPECT_EQ(UTF8("\xEF\xBC\xA1").Compare(CString("A")), 0); // full-width A
}

TEST(String, HashFollowsTheWordAndByteMix)
{
    // An independent statement of the hash: words of the first half, then bytes.
    auto reference = [](const std::string& s) -> unsigned int {
        if (s.empty())
            return 0;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
        unsigned int n = static_cast<unsigned int>(s.size());
        // Half the length, rounded down to a multiple of 16. It is 0 for texts under 32 bytes; for
        // the 56-byte sentence, 56 / 2 = 28 gives 16.
        unsigned int x = (n / 2) / 16 * 16;
        unsigned int h = 0;
        for (unsigned int i = 0; i < x; i += 4) {
            unsigned int w = 0;
            // Builds the word with its lowest byte first, so the result does not depend on the
            // byte order of the machine.
            for (int k = 3; k >= 0; --k)
                w = w * 256 + p[i + k];
            h ^= w;
        }
        unsigned int i = x;
        while (n - i >= 4) {
            unsigned int t = h;
            for (int k = 0; k < 4; ++k)
                t = t * 31 + p[i + k];
            // Folds the upper half of the old hash into the new value after each group of four
            // bytes.
            h = (h >> 16) ^ t;
            i += 4;
        }
        // Without this return, a text with no leftover bytes would be mixed once more.
        if (i == n)
            return h;
        unsigned int t = h;
        while (i < n)
            t = t * 31 + p[i++];
        return (h >> 16) ^ t;
    };
    EXPECT_EQ(CString().HashCode32(), 0u);
    // The lengths take different paths: a tail only, one group, a group plus a tail, and the word
    // part followed by ten groups.
    for (const char* text : {"a", "abcd", "abcde", "The quick brown fox jumps over the lazy dog, twice over."}) {
        EXPECT_EQ(CString(text).HashCode32(), reference(text)) << text;
    }
    // "abcd": h = 0, t = ((97*31+98)*31+99)*31+100.
    EXPECT_EQ(CString("abcd").HashCode32(), ((97u * 31 + 98) * 31 + 99) * 31 + 100);
}

TEST(String, RepeatedCharactersAndConcatenation)
{
    // The euro sign takes three bytes in UTF-8, so three of them make nine.
    EXPECT_EQ(CString(0x20ACu, 3).Bytes(), 9u);
    EXPECT_EQ(CString(0x20ACu, 3).Count(), 3u);
    EXPECT_TRUE(CString(0x41u, 0).IsEmpty());
    CString joined(CString("ab"), CString("cd"));
    EXPECT_EQ(joined.GetUTF8String(), "abcd");
    joined.Append(0x21u, 2);
    EXPECT_EQ(joined.GetUTF8String(), "abcd!!");
    EXPECT_EQ(CString(joined, 1, 2).GetUTF8String(), "bc");
    // A start beyond the six characters gives an empty string, not an error.
    EXPECT_EQ(CString(joined, 9, 2).Count(), 0u);
    EXPECT_STREQ(joined.AsUTF8(), "abcd!!");
}

} // namespace

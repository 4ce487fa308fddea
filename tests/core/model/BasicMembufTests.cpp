/*
 * Checks a stream buffer laid over a caller-owned character range. Formatted text goes straight
 * into the array through an ostream, or comes out of a constant array through an istream, and the
 * tests then compare the array itself. The get and put positions can move apart, so the seek tests
 * name the side they move and read -1 as a refusal. The array is declared before the buffer and
 * the buffer before the stream, because each refers to the one above it.
 */
#include "core/model/basic_membuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace {

using Tavolin::basic_membuf;

TEST(BasicMembuf, WritesTheDataHandleTextInPlaceAndLeavesTheRestAlone)
{
    char block[40];
    // The fill exposes stray writes: the text takes bytes 0 to 3, so bytes 4 and 39 must still be
    // 'x'.
    std::memset(block, 'x', sizeof block);
    basic_membuf<char> buf(block, sizeof block);
    std::ostream out(&buf);
    out.seekp(0);
    out << 0u << std::endl << false << '\0';
    ASSERT_TRUE(out.good());
    // The explicit length keeps the final null, which would otherwise end the string.
    EXPECT_EQ(std::string(block, 4), std::string("0\n0\0", 4));
    EXPECT_EQ(block[4], 'x');
    EXPECT_EQ(block[39], 'x');
}

TEST(BasicMembuf, WritingPastTheEndFailsWithoutTouchingMemoryBeyond)
{
    char block[6] = {'a', 'b', 'c', 'd', '-', '-'};
    basic_membuf<char> buf(block, 4);
    std::ostream out(&buf);
    out << "12345";
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(std::string(block, 6), "1234--");
}

TEST(BasicMembuf, ReadsTheStampAndFlagFromAConstantRange)
{
    const char text[] = "4294967295\n1\nrest";
    // Leaving out the terminator makes the read after "rest" meet the end of the range instead of
    // a null character.
    basic_membuf<char const> buf(text, sizeof text - 1);
    std::istream in(&buf);
    unsigned stamp = 0;
    bool flag = false;
    in >> stamp >> flag;
    EXPECT_EQ(stamp, 4294967295u);
    EXPECT_TRUE(flag);
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest");
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

TEST(BasicMembuf, TheReadingBufferHasNoPutArea)
{
    const char text[] = "abc";
    basic_membuf<char const> buf(text, 3);
    EXPECT_EQ(buf.sputc('z'), std::char_traits<char>::eof());
    EXPECT_EQ(std::string(text), "abc");
}

struct SeekCase {
    long offset;
    std::ios_base::seekdir dir;
    long expected; // -1: refused
};

TEST(BasicMembuf, SeeksByOffsetFromEachDirectionWithinTheRange)
{
    // From a get position of 3 in a range of 10.
    const SeekCase cases[] = {
        {0, std::ios_base::beg, 0},   {10, std::ios_base::beg, 10}, {11, std::ios_base::beg, -1},
        {-1, std::ios_base::beg, -1}, {2, std::ios_base::cur, 5},   {-3, std::ios_base::cur, 0},
        {-4, std::ios_base::cur, -1}, {7, std::ios_base::cur, 10},  {0, std::ios_base::end, 10},
        {-10, std::ios_base::end, 0}, {1, std::ios_base::end, -1},
    };
    for (const SeekCase& c : cases) {
        char block[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
        basic_membuf<char> buf(block, sizeof block);
        ASSERT_EQ(long(buf.pubseekpos(3, std::ios_base::in)), 3);
        // With both sides named, cur counts from the get position: 3 + 2 gives 5.
        const long got = long(buf.pubseekoff(c.offset, c.dir, std::ios_base::in | std::ios_base::out));
        EXPECT_EQ(got, c.expected) << c.offset << " " << int(c.dir);
        // Position 10 is a valid target but holds no character to compare.
        if (c.expected >= 0 && c.expected < 10) {
            EXPECT_EQ(buf.sgetc(), '0' + c.expected);
        }
    }
}

TEST(BasicMembuf, AnInputOnlySeekLeavesThePutPosition)
{
    char block[6] = {};
    basic_membuf<char> buf(block, sizeof block);
    std::ostream out(&buf);
    out << "ab";
    ASSERT_EQ(long(buf.pubseekpos(5, std::ios_base::in)), 5);
    out << "c";
    EXPECT_EQ(std::string(block, 3), "abc");
    // Moving both sides to 4 skips index 3, which keeps its initial zero.
    ASSERT_EQ(long(buf.pubseekpos(4, std::ios_base::in | std::ios_base::out)), 4);
    out << "de";
    EXPECT_EQ(std::string(block, 6), std::string("abc\0de", 6));
    EXPECT_EQ(buf.sputc('f'), std::char_traits<char>::eof());
}

} // namespace

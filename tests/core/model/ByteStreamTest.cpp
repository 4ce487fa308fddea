/*
 * Checks binary streams from the byte layout of single values up to buffering and adapters for
 * standard streams. Values are written to a memory stream, compared byte by byte, and read back
 * from the same bytes. Buffered input is compared with its source under many seeks, while buffered
 * output is judged by the sizes of the blocks that reach its target. The error tests separate
 * running out of input, reported as eof_error, from refused or failed operations, reported as
 * byte_stream_exception. A last test covers the per-stream cells and callbacks of the common base.
 */
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/ByteStreamOperators.h"
#include "core/model/IBufferedByteStream.h"
#include "core/model/IStdByteStream.h"
#include "core/model/OBufferedByteStream.h"
#include "core/model/OStdByteStream.h"
#include "core/model/byte_stream_exception.h"
#include "support/CommaLocale.h"
#include "support/MemoryByteStreams.h"

using support::MemoryInStream;
using support::MemoryOutStream;
using Bytes = std::vector<unsigned char>;

namespace {

// Builds the expected form of a text: its length in two bytes, high byte first, then the
// characters. A length of 300 gives 1 and 44. Lengths above 65535 would lose their upper bits
// here.
Bytes LengthPrefixed(std::string const& s)
{
    Bytes b(s.size() + 2);
    b[0] = static_cast<unsigned char>(s.size() >> 8);
    b[1] = static_cast<unsigned char>(s.size() & 0xFF);
    std::copy(s.begin(), s.end(), b.begin() + 2);
    return b;
}

// The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256 is
// 1. Data read from 256 bytes too early or too late therefore does not match.
Bytes Counting(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i * 7 + i / 256);
    return b;
}

} // namespace

TEST(ByteStreams, WireFormsAndReadBack)
{
    // Each case fixes the exact bytes as well as the round trip, because a writer and reader that
    // share the same wrong byte order would still agree with each other.
    struct Case {
        const char* name;
        std::function<void(OByteStream&)> write;
        Bytes bytes;
        std::function<bool(IByteStream&)> readsBack;
    };
    // Integers go out high byte first in two's complement: 258 is 1 * 256 + 2, hence 0, 0, 1, 2.
    // Floating-point values go out as length-prefixed decimal text, so 1.5 takes five bytes. In
    // the empty text case the string starts as "x", which shows that reading a length of zero
    // clears old content.
    std::vector<Case> cases = {
        {"unsigned 258",
         [](OByteStream& o) { o << 258u; },
         {0, 0, 1, 2},
         [](IByteStream& i) {
             unsigned v;
             i >> v;
             return v == 258u;
         }},
        {"short -2",
         [](OByteStream& o) { o << short(-2); },
         {0xFF, 0xFE},
         [](IByteStream& i) {
             short v;
             i >> v;
             return v == -2;
         }},
        {"unsigned long long 1",
         [](OByteStream& o) { o << 1ull; },
         {0, 0, 0, 0, 0, 0, 0, 1},
         [](IByteStream& i) {
             unsigned long long v;
             i >> v;
             return v == 1;
         }},
        {"int -1",
         [](OByteStream& o) { o << -1; },
         {0xFF, 0xFF, 0xFF, 0xFF},
         [](IByteStream& i) {
             int v;
             i >> v;
             return v == -1;
         }},
        {"long long",
         [](OByteStream& o) { o << -0x0102030405060708ll; },
         {0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xF8},
         [](IByteStream& i) {
             long long v;
             i >> v;
             return v == -0x0102030405060708ll;
         }},
        {"unsigned short",
         [](OByteStream& o) { o << static_cast<unsigned short>(0xABCD); },
         {0xAB, 0xCD},
         [](IByteStream& i) {
             unsigned short v;
             i >> v;
             return v == 0xABCD;
         }},
        {"bool and chars",
         [](OByteStream& o) { o << true << false << 'x' << static_cast<signed char>(-1); },
         {1, 0, 'x', 0xFF},
         [](IByteStream& i) {
             bool t, f;
             char c;
             signed char s;
             i >> t >> f >> c >> s;
             return t && !f && c == 'x' && s == -1;
         }},
        {"text abc",
         [](OByteStream& o) { o << std::string("abc"); },
         {0, 3, 0x61, 0x62, 0x63},
         [](IByteStream& i) {
             std::string s;
             i >> s;
             return s == "abc";
         }},
        {"literal text",
         [](OByteStream& o) { o << "abc"; },
         {0, 3, 0x61, 0x62, 0x63},
         [](IByteStream& i) {
             std::string s;
             i >> s;
             return s == "abc";
         }},
        {"empty text",
         [](OByteStream& o) { o << std::string(); },
         {0, 0},
         [](IByteStream& i) {
             std::string s = "x";
             i >> s;
             return s.empty();
         }},
        {"double 1.5",
         [](OByteStream& o) { o << 1.5; },
         {0, 3, 0x31, 0x2E, 0x35},
         [](IByteStream& i) {
             double v;
             i >> v;
             return v == 1.5;
         }},
    };
    for (auto const& tc : cases) {
        SCOPED_TRACE(tc.name);
        MemoryOutStream out;
        tc.write(out);
        EXPECT_EQ(out.bytes, tc.bytes);
        MemoryInStream in(out.bytes);
        EXPECT_TRUE(tc.readsBack(in));
        // The position catches a reader that returns the right value but takes too few or too many
        // bytes, which would shift everything after it.
        EXPECT_EQ(in.CurPos(), tc.bytes.size());
    }
}

TEST(ByteStreams, FloatingPointTextIgnoresTheGlobalLocale)
{
    // The object lives until the end of the test, so the reads at the bottom happen under it as
    // well as the writes.
    support::CommaLocale const comma;

    struct Case {
        const char* name;
        std::function<void(OByteStream&)> write;
        std::string text;
    };
    // A named variable is needed because constFloatAsText takes a pointer; the lambda captures it
    // by reference.
    float const tenthF = 0.1f;
    // The texts carry up to 36 significant digits with trailing zeros dropped, so -2.0 becomes
    // "-2". The exponent form begins when the exponent reaches 36 or falls below -4, which is why
    // 1234567.25 stays plain while 1e36 and 1e-05 do not.
    std::vector<Case> cases = {
        {"1.5", [](OByteStream& o) { o << 1.5; }, "1.5"},
        {"-2.0",
         [](OByteStream& o) {
             double v = -2.0;
             o << constDoubleAsText(&v);
         },
         "-2"},
        {"double 0.1", [](OByteStream& o) { o << 0.1; }, "0.100000000000000005551115123125782702"},
        {"1e-05", [](OByteStream& o) { o << 1e-05; }, "1.00000000000000008180305391403130955e-05"},
        // The exact value of the float nearest 0.1, all 27 of its digits.
        {"float 0.1", [&](OByteStream& o) { o << constFloatAsText(&tenthF); }, "0.100000001490116119384765625"},
        {"1234567.25", [](OByteStream& o) { o << 1234567.25; }, "1234567.25"},
        {"1e36 takes the exponent form", [](OByteStream& o) { o << 1e36; },
         "1.00000000000000004242063737401796198e+36"},
    };
    for (auto const& tc : cases) {
        SCOPED_TRACE(tc.name);
        MemoryOutStream out;
        tc.write(out);
        EXPECT_EQ(out.bytes, LengthPrefixed(tc.text));
    }
    // These lengths guard the long literals above: 36 digits and "0." make 38 characters, while 36
    // digits, a point and "e-05" make 41.
    EXPECT_EQ(std::string("0.100000000000000005551115123125782702").size(), 38u);
    EXPECT_EQ(std::string("1.00000000000000008180305391403130955e-05").size(), 41u);

    // A double needs 17 significant digits and a float 9 to survive a trip through text, so exact
    // equality is a fair demand here.
    MemoryOutStream out;
    out << 0.1 << constFloatAsText(&tenthF);
    MemoryInStream in(out.bytes);
    double d = 0;
    float f = 0;
    in >> doubleAsText(&d) >> floatAsText(&f);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(f, 0.1f);
}

TEST(ByteStreams, ReadingDecimalTextIsLenient)
{
    struct Case {
        std::string text;
        double value;
    };
    // Leading blanks and trailing letters are ignored, text without a number reads as 0, and
    // values out of range become infinity or 0 instead of an error.
    std::vector<Case> cases = {
        {"  2.5xyz", 2.5}, {"abc", 0}, {"", 0},
        {"-1e3", -1000},   {"+7", 7},  {"1e999", std::numeric_limits<double>::infinity()},
        {"1e-999", 0},
    };
    for (auto const& tc : cases) {
        SCOPED_TRACE(tc.text);
        MemoryInStream in(LengthPrefixed(tc.text));
        // No case expects -99, so a read that leaves the variable untouched is noticed.
        double v = -99;
        in >> v;
        EXPECT_EQ(v, tc.value);
    }
}

TEST(ByteStreams, TextBeyondSixteenBitLengthIsRefused)
{
    MemoryOutStream out;
    // 65535 is the largest length two bytes can hold, giving 65537 bytes with the prefix. One
    // character more must be refused before the prefix goes out, otherwise the target would keep
    // half a record.
    out << std::string(65535, 'a');
    EXPECT_EQ(out.bytes.size(), 65537u);
    MemoryOutStream refused;
    EXPECT_THROW(refused << std::string(65536, 'a'), byte_stream_exception);
    EXPECT_TRUE(refused.bytes.empty());
}

TEST(ByteStreams, ReadingPastTheEndThrowsEof)
{
    // An int needs four bytes and only two are there.
    MemoryInStream in({0, 1});
    int v = 0;
    EXPECT_THROW(in >> v, eof_error);
    // The prefix promises five characters but only one follows.
    MemoryInStream shortText({0, 5, 'a'});
    std::string s;
    EXPECT_THROW(shortText >> s, eof_error);
}

TEST(ByteStreams, CopyRunsToTheLengthOrToTheEnd)
{
    Bytes data = Counting(1000);
    // When the length is unknown, the copy finds the end only by running into it. That has to
    // finish the copy quietly instead of escaping as eof_error.
    for (bool knowsLength : {true, false}) {
        SCOPED_TRACE(knowsLength ? "known length" : "unknown length");
        MemoryInStream in(data, knowsLength);
        MemoryOutStream out;
        EXPECT_NO_THROW(out << in);
        EXPECT_EQ(out.bytes, data);
    }
}

TEST(BufferedInput, ReturnsEveryByteThenThrowsEof)
{
    Bytes data = Counting(10);
    MemoryInStream source(data);
    // Ten bytes do not fit into a buffer of 8, so the loop cannot pass without a refill.
    IBufferedByteStream in(source, 8, 4);
    for (unsigned char expected : data)
        EXPECT_EQ(in.Get(), expected);
    EXPECT_THROW(in.Get(), eof_error);
    // The position just behind the last byte is allowed, although nothing can be read there; one
    // further is not.
    EXPECT_NO_THROW(in.CurPos(10));
    EXPECT_THROW(in.CurPos(11), eof_error);
    in.CurPos(3);
    unsigned char block[8];
    // Seven bytes remain after position 3, so a request for 8 fails as a whole. The position must
    // not move, which lets the following read of 7 start at the same place.
    EXPECT_THROW(in.ReadBlock(block, 8), eof_error);
    EXPECT_EQ(in.CurPos(), 3u);
    in.ReadBlock(block, 7);
    EXPECT_EQ(0, std::memcmp(block, data.data() + 3, 7));
}

TEST(BufferedInput, AnyPatternOfSeeksAndReadsSeesTheSourceBytes)
{
    Bytes data = Counting(5000);
    struct Config {
        unsigned buffer, block;
    };
    // The pairs cover a block that divides the buffer, one that fills it, one that does not divide
    // it (100 and 7), a buffer that holds most of the data, and the smallest sizes possible.
    for (Config c : {Config{64, 16}, Config{64, 64}, Config{100, 7}, Config{4096, 512}, Config{1, 1}}) {
        SCOPED_TRACE(::testing::Message() << "buffer " << c.buffer << " block " << c.block);
        MemoryInStream source(data);
        IBufferedByteStream in(source, c.buffer, c.block);
        // A fixed seed gives the same sequence on every run, so a failing step number can be
        // reproduced. The unsigned multiplication wraps by definition, and the upper bits are used
        // because the low bits of such a generator repeat quickly.
        unsigned long long seed = 12345;
        auto next = [&](unsigned long long n) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            return (seed >> 33) % n;
        };
        for (int step = 0; step < 2000; ++step) {
            // Two steps in three replace this position with one at most 39 bytes behind the
            // current one: from 100 the result lies between 61 and 100. Near the start it becomes
            // 0, and it is capped at the last byte.
            unsigned long long pos = next(data.size());
            // Mostly near the last read, sometimes a jump backwards or forwards.
            if (step % 3 != 0)
                pos = std::min<unsigned long long>(data.size() - 1, in.CurPos() > 40 ? in.CurPos() - next(40) : 0);
            in.CurPos(pos);
            // Cutting the count to the bytes left keeps each read inside the data, so no step
            // should throw.
            unsigned count = static_cast<unsigned>(std::min<unsigned long long>(next(200), data.size() - pos));
            if (step % 2 == 0) {
                Bytes got(count);
                in.ReadBlock(got.data(), count);
                ASSERT_TRUE(std::equal(got.begin(), got.end(), data.begin() + static_cast<long>(pos)))
                    << "step " << step;
            } else if (count > 0) {
                ASSERT_EQ(in.Get(), data[pos]) << "step " << step;
            }
        }
    }
}

TEST(BufferedInput, RejectsABlockSizeOutsideTheBuffer)
{
    // A block has to be at least 1 and at most the buffer size; with a buffer of 8, both 0 and 9
    // are refused.
    MemoryInStream source({1, 2, 3});
    EXPECT_THROW(IBufferedByteStream(source, 8, 0), byte_stream_exception);
    EXPECT_THROW(IBufferedByteStream(source, 8, 9), byte_stream_exception);
}

TEST(BufferedOutput, WritesNothingUntilTheBufferOverflows)
{
    MemoryOutStream target;
    {
        // Exactly 32768 bytes fit without a write. The next Put sends the full buffer out as one
        // block, and its own byte waits until Flush.
        OBufferedByteStream out(target, 32768, 4096);
        for (int i = 0; i < 32768; ++i)
            out.Put(static_cast<unsigned char>(i));
        EXPECT_TRUE(target.bytes.empty());
        out.Put(0xAA);
        ASSERT_EQ(target.blockSizes, (std::vector<unsigned>{32768}));
        EXPECT_EQ(target.bytes.size(), 32768u);
        out.Flush();
        EXPECT_EQ(target.blockSizes, (std::vector<unsigned>{32768, 1}));
    }
    // The destructor ran after an explicit Flush and must not write the last byte a second time.
    EXPECT_EQ(target.bytes.size(), 32769u);
    EXPECT_EQ(target.bytes.back(), 0xAA);
}

TEST(BufferedOutput, WriterPatchesUnflushedBytes)
{
    MemoryOutStream target;
    OBufferedByteStream out(target, 64, 16);
    // The number takes positions 0 to 3 and the letters 4 and 5. Going back to 0 overwrites the
    // number, and going to 6 resumes behind the letters. Each position lies within the buffered
    // range, so the target sees one finished block.
    out << 0u << 'x' << 'y';
    out.CurPos(0);
    out << 6u; // a length known only after the payload, as chunk writers do
    out.CurPos(6);
    EXPECT_TRUE(target.bytes.empty());
    out << 'z';
    out.Flush();
    EXPECT_EQ(target.bytes, (Bytes{0, 0, 0, 6, 'x', 'y', 'z'}));
    EXPECT_EQ(target.blockSizes.size(), 1u);
}

TEST(BufferedOutput, SeekOutsideTheBufferFlushesAndLargeBlocksBypassIt)
{
    MemoryOutStream target;
    // Position 100 lies outside the buffered range, so the two pending bytes must go out before
    // the move. The 40 bytes exceed the buffer of 16 and reach the target as a single write.
    OBufferedByteStream out(target, 16, 4);
    out << 'a' << 'b';
    out.CurPos(100);
    EXPECT_EQ(target.bytes.size(), 2u);
    Bytes big = Counting(40);
    out.WriteBlock(big.data(), 40);
    EXPECT_EQ(target.blockSizes, (std::vector<unsigned>{2, 40}));
    EXPECT_EQ(Bytes(target.bytes.begin() + 100, target.bytes.end()), big);
}

TEST(BufferedOutput, FlushReportsTheTargetsFailureTheDestructorDoesNot)
{
    MemoryOutStream target;
    target.failWrites = true;
    {
        OBufferedByteStream out(target, 16, 4);
        out << 1u;
        // A caller who needs to learn about a failed write has to call Flush, since an exception
        // leaving the destructor would normally end the program.
        EXPECT_THROW(out.Flush(), byte_stream_exception);
    } // the destructor's last attempt fails quietly
    EXPECT_TRUE(target.bytes.empty());
}

TEST(StdByteStreams, InputThrowsEofAtTheEndAndKnowsItsLength)
{
    std::istringstream text(std::string("\x01\x02\xFF", 3));
    IStdByteStream in(text);
    EXPECT_EQ(in.Length(), 3u);
    EXPECT_EQ(in.Get(), 1);
    EXPECT_EQ(in.Get(), 2);
    // 0xFF must come back as 255; taken as a signed char it would be -1 and look like the end of
    // the stream.
    EXPECT_EQ(in.Get(), 0xFF);
    EXPECT_THROW(in.Get(), eof_error);
    // The end is reported again on a repeated read, and the seek below must still bring the stream
    // back into use.
    EXPECT_THROW(in.Get(), eof_error);
    in.CurPos(1);
    EXPECT_EQ(in.CurPos(), 1u);
    EXPECT_EQ(in.Get(), 2);
}

TEST(StdByteStreams, OutputWritesAndReportsFailure)
{
    std::ostringstream text;
    {
        OStdByteStream out(text);
        out << 258u << "ab";
        // Four bytes for the number, two for the text length and two letters make 8.
        EXPECT_EQ(out.CurPos(), 8u);
    }
    // The literal is split because a and b are hex digits and would otherwise be taken into the
    // \x02 escape.
    EXPECT_EQ(text.str(),
              std::string("\0\0\x01\x02\0\x02"
                          "ab",
                          8));

    std::ostringstream broken;
    broken.setstate(std::ios_base::badbit);
    OStdByteStream out(broken);
    EXPECT_THROW(out.Put(1), byte_stream_exception);
}

namespace {
// The callback is a plain function without captures, so its record lives outside it and has to be
// cleared before use.
std::vector<int> gCallbackOrder;
void RecordCallback(ByteStream_base::event e, ByteStream_base&, int index)
{
    EXPECT_EQ(e, ByteStream_base::erase_event);
    gCallbackOrder.push_back(index);
}
} // namespace

TEST(ByteStreamBase, CellsGrowAndCallbacksRunAtDestruction)
{
    int first = ByteStream_base::xalloc();
    EXPECT_EQ(ByteStream_base::xalloc(), first + 1);
    gCallbackOrder.clear();
    {
        MemoryOutStream s;
        // A cell that was never set reads as zero, and asking for index 5 makes it available
        // without any prior allocation.
        EXPECT_EQ(s.iword(5), 0);
        s.iword(5) = 42;
        EXPECT_EQ(s.iword(5), 42);
        EXPECT_EQ(s.pword(3), nullptr);
        EXPECT_THROW(s.iword(-1), byte_stream_exception);
        s.register_callback(RecordCallback, 7);
        s.register_callback(RecordCallback, 2);
        EXPECT_TRUE(gCallbackOrder.empty());
    }
    // Callbacks run in the order of registration, unlike those of std::ios_base, which run in
    // reverse.
    EXPECT_EQ(gCallbackOrder, (std::vector<int>{7, 2}));
}

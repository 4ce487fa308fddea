/*
 * Pins the exact bytes that the little-endian wrappers put on and take off an underlying byte
 * stream. A table runs each type through a fresh writer and a fresh reader. The later tests cover
 * doubles by their bits, the position shared with the wrapped stream, and text whose closing zero
 * is missing, the last with a memory source and with one that shows its end by Length alone.
 */
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exchange/iLittleEndByteStream.h"
#include "core/exchange/oLittleEndByteStream.h"
#include "core/model/byte_stream_exception.h"
#include "support/MemoryByteStreams.h"

using support::MemoryInStream;
using support::MemoryOutStream;
using Bytes = std::vector<unsigned char>;

TEST(LittleEndStreams, WireFormsAndReadBack)
{
    struct Case {
        const char* name;
        std::function<void(oLittleEndByteStream&)> write;
        Bytes bytes;
        // Is given the expected bytes and not what the writer produced, so an error made alike in
        // both directions still fails.
        std::function<bool(iLittleEndByteStream&)> readsBack;
    };
    std::vector<Case> cases = {
        {"float 1.0",
         [](oLittleEndByteStream& o) { o << 1.0f; },
         {0x00, 0x00, 0x80, 0x3F},
         [](iLittleEndByteStream& i) {
             float v;
             i >> v;
             return v == 1.0f;
         }},
        {"short 512",
         [](oLittleEndByteStream& o) { o << short(512); },
         {0x00, 0x02},
         [](iLittleEndByteStream& i) {
             short v;
             i >> v;
             return v == 512;
         }},
        {"short -2",
         [](oLittleEndByteStream& o) { o << short(-2); },
         {0xFE, 0xFF},
         [](iLittleEndByteStream& i) {
             // The bytes form 0xFFFE, which is -2 only when taken as a signed 16-bit value.
             short v;
             i >> v;
             return v == -2;
         }},
        {"unsigned short",
         [](oLittleEndByteStream& o) { o << static_cast<unsigned short>(0xABCD); },
         {0xCD, 0xAB},
         [](iLittleEndByteStream& i) {
             unsigned short v;
             i >> v;
             return v == 0xABCD;
         }},
        {"unsigned int",
         [](oLittleEndByteStream& o) { o << 0x01020304u; },
         {4, 3, 2, 1},
         [](iLittleEndByteStream& i) {
             unsigned v;
             i >> v;
             return v == 0x01020304u;
         }},
        {"int -30",
         [](oLittleEndByteStream& o) { o << -30; },
         {0xE2, 0xFF, 0xFF, 0xFF},
         [](iLittleEndByteStream& i) {
             int v;
             i >> v;
             return v == -30;
         }},
        {"chars",
         [](oLittleEndByteStream& o) { o << static_cast<unsigned char>(200) << static_cast<signed char>(-1); },
         {200, 0xFF},
         [](iLittleEndByteStream& i) {
             unsigned char u;
             signed char s;
             i >> u >> s;
             return u == 200 && s == -1;
         }},
        {"text",
         [](oLittleEndByteStream& o) { o << std::string("Camera"); },
         {'C', 'a', 'm', 'e', 'r', 'a', 0},
         [](iLittleEndByteStream& i) {
             // Starts filled to show that reading replaces the string and does not append to it.
             std::string s = "old";
             i >> s;
             return s == "Camera";
         }},
        {"empty text",
         [](oLittleEndByteStream& o) { o << std::string(); },
         {0},
         [](iLittleEndByteStream& i) {
             std::string s = "old";
             i >> s;
             return s.empty();
         }},
        // 1.0 is 3FF00000 00000000: the high word first, each word low byte first.
        {"double 1.0",
         [](oLittleEndByteStream& o) { o << 1.0; },
         {0x00, 0x00, 0xF0, 0x3F, 0, 0, 0, 0},
         [](iLittleEndByteStream& i) {
             double v;
             i >> v;
             return v == 1.0;
         }},
        {"double halves",
         [](oLittleEndByteStream& o) { o << std::bit_cast<double>(0x0102030405060708ull); },
         {4, 3, 2, 1, 8, 7, 6, 5},
         [](iLittleEndByteStream& i) {
             // Eight different bytes make the word order visible: 01020304 goes out first as 4, 3,
             // 2, 1, then 05060708 as 8, 7, 6, 5. A plain little-endian double would begin with 8.
             double v;
             i >> v;
             return std::bit_cast<std::uint64_t>(v) == 0x0102030405060708ull;
         }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryOutStream target;
        oLittleEndByteStream out(target);
        c.write(out);
        EXPECT_EQ(target.bytes, c.bytes);
        MemoryInStream source(c.bytes);
        iLittleEndByteStream in(source);
        EXPECT_TRUE(c.readsBack(in));
        // Each form must be used up completely, the zero after a text included, or the next value
        // would be read from the wrong byte.
        EXPECT_EQ(in.CurPos(), c.bytes.size());
    }
}

TEST(LittleEndStreams, DoublesComeBackBitForBit)
{
    // Kept and compared as bits, since == calls -0.0 equal to 0.0 and a NaN unequal to itself.
    std::uint64_t const patterns[] = {
        std::bit_cast<std::uint64_t>(-0.0),
        std::bit_cast<std::uint64_t>(std::numeric_limits<double>::denorm_min()),
        std::bit_cast<std::uint64_t>(-std::numeric_limits<double>::infinity()),
        0x7FF8000000000123ull, // a NaN with a payload
        std::bit_cast<std::uint64_t>(0.3937009871),
    };
    MemoryOutStream target;
    oLittleEndByteStream out(target);
    for (auto p : patterns)
        out << std::bit_cast<double>(p);
    MemoryInStream source(target.bytes);
    iLittleEndByteStream in(source);
    for (auto p : patterns) {
        double v;
        in >> v;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(v), p);
    }
}

TEST(LittleEndStreams, WrapperForwardsPositionAndOwnsNothing)
{
    MemoryOutStream target;
    {
        oLittleEndByteStream out(target);
        out << 0x11223344u;
        // Goes back to the second of the bytes 44 33 22 11. The next byte overwrites 33 and leaves
        // the position at 2, while the length stays 4.
        out.CurPos(1);
        out << static_cast<unsigned char>(0xAA);
        EXPECT_EQ(target.CurPos(), 2u);
    }
    // The wrapper has been destroyed by now, so reading target here relies on its not having been
    // taken along.
    EXPECT_EQ(target.bytes, (Bytes{0x44, 0xAA, 0x22, 0x11}));
    // Every byte went through the target's Put.
    EXPECT_EQ(target.puts, 5);
}

TEST(LittleEndStreams, TextWithoutTerminatorFailsAtTheEnd)
{
    MemoryInStream source(Bytes{'a', 'b'});
    iLittleEndByteStream in(source);
    std::string s;
    EXPECT_THROW(in >> s, eof_error);
}

namespace {

// Knows its length but answers reads past it with filler, as a careless source
// might; gives up with a logic_error long after the end so that a reader that
// reads on cannot hang.
class ReadsOnSource : public IByteStream {
public:
    explicit ReadsOnSource(Bytes data) : data_(std::move(data)) {}
    unsigned char Get() override
    {
        // This is not the eof_error the test waits for, so a reader that runs on fails the test.
        if (pos_ >= data_.size() + 4096)
            throw std::logic_error("read far past the end");
        // The filler is not zero, or a text read could take it for the terminator and end by luck.
        unsigned char c = pos_ < data_.size() ? data_[pos_] : 'x';
        ++pos_;
        return c;
    }
    unsigned long long CurPos() const override { return pos_; }
    void CurPos(unsigned long long position) override { pos_ = position; }
    // The one sign of the end this source gives, so a reader has to hold CurPos against it before
    // each Get.
    unsigned long long Length() const override { return data_.size(); }

private:
    Bytes data_;
    unsigned long long pos_ = 0;
};

} // namespace

TEST(LittleEndStreams, TextStopsAtTheEndOfASourceThatReadsOn)
{
    for (Bytes const& bytes : {Bytes{'a'}, Bytes{'a', 'b'}, Bytes{'C', 'a', 'm'}}) {
        ReadsOnSource source(bytes);
        iLittleEndByteStream in(source);
        std::string s = "old";
        EXPECT_THROW(in >> s, eof_error);
        // A failed read must not hand over the characters gathered so far, and the position below
        // shows that no filler was fetched.
        EXPECT_EQ(s, "old");
        EXPECT_EQ(in.CurPos(), bytes.size());
    }
    // The zero comes before the end here, so the read succeeds and the x after it is not part of
    // the text.
    ReadsOnSource source(Bytes{'o', 'k', 0, 'x'});
    iLittleEndByteStream in(source);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "ok");
}

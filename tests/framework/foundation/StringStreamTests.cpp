/*
 * Checks the stream form of CString: a 32-bit byte count, a 32-bit character count, then the UTF-8
 * bytes. Memory containers cover exact output and damaged input; EndlessStream covers a source
 * that cannot tell how much is left.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CString.h"
#include "platform/system/Memory.h"

namespace {

using namespace Kalvex;

std::vector<unsigned char> Contents(const CMemoryContainer& c)
{
    return std::vector<unsigned char>(c.GetData(), c.GetData() + c.GetLength());
}

CMemoryContainer Holding(const std::vector<unsigned char>& bytes)
{
    CMemoryContainer c;
    c.Put(bytes.data(), bytes.size());
    // Rewinds, so the string under test reads from the first byte.
    c.SetReadPosition(0);
    return c;
}

TEST(StringStream, EmptyStringIsOneZeroWord)
{
    CMemoryContainer c;
    CString().PutStream(c);
    EXPECT_EQ(Contents(c), (std::vector<unsigned char>{0, 0, 0, 0}));
}

TEST(StringStream, WritesCountsThenBytesInTheStreamsOrder)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<const unsigned char*>("a\xC3\xA9"));
    CMemoryContainer little;
    s.PutStream(little);
    // Three bytes but two characters, because e acute takes two bytes. With swapping on, the
    // counts turn round and the text bytes keep their order.
    EXPECT_EQ(Contents(little), (std::vector<unsigned char>{3, 0, 0, 0, 2, 0, 0, 0, 'a', 0xC3, 0xA9}));
    CMemoryContainer big;
    big.SetSwap(true);
    s.PutStream(big);
    EXPECT_EQ(Contents(big), (std::vector<unsigned char>{0, 0, 0, 3, 0, 0, 0, 2, 'a', 0xC3, 0xA9}));
    big.SetReadPosition(0);
    CString back;
    back.GetStream(big);
    EXPECT_TRUE(back.Equals(s));
}

TEST(StringStream, ReadTextIsRecountedAndRepaired)
{
    // A character count of 99 for three bytes holding a stray byte.
    CMemoryContainer c = Holding({3, 0, 0, 0, 99, 0, 0, 0, 'A', 0x80, 'B'});
    CString s;
    s.GetStream(c);
    EXPECT_EQ(s.GetUTF8String(), "A?B");
    EXPECT_EQ(s.Count(), 3u);
}

TEST(StringStream, AByteCountBeyondTheDataIsRefusedBeforeAllocating)
{
    // Announces 0xFFFFFFF0 bytes with a single one present.
    CMemoryContainer c = Holding({0xF0, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'x'});
    CString s("old");
    Native::FailNextMemoryRequests(0);
    EXPECT_THROW(s.GetStream(c), CError);
    // A failed read leaves the string empty rather than with its old text.
    EXPECT_TRUE(s.IsEmpty());
    CMemoryContainer cut = Holding({5, 0, 0, 0, 5, 0, 0, 0, 'a', 'b'});
    EXPECT_THROW(s.GetStream(cut), CError);
    EXPECT_TRUE(s.IsEmpty());
}

// A stream that does not know its end: pieces are read until the data runs out.
class EndlessStream : public CStream {
public:
    explicit EndlessStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    void Get(void* buffer, std::uint64_t size) override
    {
        // Subtracting from the total cannot overflow, since at_ never passes the end; at_ + size
        // could.
        if (size > bytes_.size() - at_)
            throw CError("end");
        std::memcpy(buffer, bytes_.data() + at_, size);
        at_ += size;
        largest = size > largest ? size : largest;
    }
    void Put(const void*, std::uint64_t) override {}
    void Skip(std::uint64_t) override {}
    void Pad(std::uint64_t) override {}
    std::uint64_t largest = 0;

private:
    std::vector<unsigned char> bytes_;
    std::uint64_t at_ = 0;
};

TEST(StringStream, AStreamWithoutALengthIsReadInPieces)
{
    EndlessStream stream({0xF0, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'x', 'y'});
    CString s;
    EXPECT_THROW(s.GetStream(stream), CError);
    // The announced count is close to 4 GB, yet no read that succeeds may exceed 64 KiB.
    EXPECT_LE(stream.largest, 64u * 1024);
    EXPECT_TRUE(s.IsEmpty());
}

} // namespace

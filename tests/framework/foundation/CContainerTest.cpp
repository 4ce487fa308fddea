#include "framework/foundation/CContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "framework/foundation/CError.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"

using namespace Kalvex;

namespace {

// Records the size of every Put that reaches the container.
class RecordingContainer : public CMemoryContainer {
public:
    void Put(const void* buffer, std::uint64_t size) override
    {
        puts.push_back(size);
        CMemoryContainer::Put(buffer, size);
    }
    std::vector<std::uint64_t> puts;
};

std::vector<unsigned char> Contents(const CMemoryContainer& c)
{
    return std::vector<unsigned char>(c.GetData(), c.GetData() + c.GetLength());
}

bool IsEndOfData(const CError& e)
{
    CString text;
    e.GetError(text);
    return text.StartsWith(CString("$$$/Kalvex/Container/Error/EndOfData="));
}

// A stream that does not know its end: it gives its bytes, then the end-of-data error.
class ShortStream : public CStream {
public:
    explicit ShortStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    void Get(void* buffer, std::uint64_t size) override
    {
        if (size > bytes_.size() - at_)
            CContainer::ThrowEndOfData();
        std::memcpy(buffer, bytes_.data() + at_, size);
        at_ += size;
    }
    void Put(const void*, std::uint64_t) override {}
    void Skip(std::uint64_t size) override { at_ += size; }
    void Pad(std::uint64_t) override {}

private:
    std::vector<unsigned char> bytes_;
    std::size_t at_ = 0;
};

} // namespace

TEST(CContainer, ReadingPastTheEndThrowsBeforeReading)
{
    CMemoryContainer c;
    EXPECT_EQ(c.GetLength(), 0u);
    const unsigned char ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    c.Put(ten, 10);
    EXPECT_EQ(c.GetLength(), 10u);
    EXPECT_EQ(c.GetPosition(), 10u);
    c.SetReadPosition(0);
    unsigned char buffer[11] = {};
    try {
        c.Get(buffer, 11);
        ADD_FAILURE() << "read past the end";
    } catch (const CError& e) {
        EXPECT_TRUE(IsEndOfData(e));
        EXPECT_FALSE(e.IsSilent());
        EXPECT_TRUE(e.ShowAlert());
    }
    EXPECT_EQ(c.GetPosition(), 0u);
    EXPECT_EQ(buffer[0], 0u);
    EXPECT_THROW(c.Skip(11), CError);
    EXPECT_THROW(c.SetReadPosition(11), CError);
    EXPECT_THROW(c.GetAt(buffer, 2, 9), CError);
    EXPECT_EQ(c.GetPosition(), 9u); // GetAt moved before its read failed
    EXPECT_THROW(c.Get_unum32(), CError);
    c.Skip(1);
    EXPECT_TRUE(c.AtEnd());
}

TEST(CContainer, TypedValuesFollowTheSwapFlag)
{
    CMemoryContainer c;
    const unsigned char bytes[] = {0x00, 0x00, 0x01, 0x02};
    c.Put(bytes, 4);
    c.SetReadPosition(0);
    c.swap = true;
    EXPECT_EQ(c.Get_unum32(), 258u);
    c.SetReadPosition(0);
    c.swap = false;
    std::uint32_t native;
    std::memcpy(&native, bytes, 4);
    EXPECT_EQ(c.Get_unum32(), native);

    CMemoryContainer w;
    w.swap = true;
    w.Put_bool16(true);
    w.swap = false;
    w.Put_bool16(true);
    std::int16_t minus = -2;
    w.swap = true;
    w << minus;
    EXPECT_EQ(minus, -2); // the caller's value is left alone
    EXPECT_EQ(Contents(w), (std::vector<unsigned char>{0x00, 0x01, 0x01, 0x00, 0xFF, 0xFE}));

    w.SetReadPosition(0);
    EXPECT_TRUE(w.Get_bool16());
    std::uint16_t u = 0;
    w.swap = false;
    w >> u;
    EXPECT_EQ(u, 1u);
    w.swap = true;
    std::int16_t back = 0;
    w >> back;
    EXPECT_EQ(back, -2);

    CMemoryContainer d;
    d.swap = true;
    d.Put_float64(1.5);
    d.SetReadPosition(0);
    EXPECT_EQ(d.Get_float64(), 1.5);
}

TEST(CContainer, ArraysSwapEachElement)
{
    const std::uint32_t values[3] = {0x01020304, 0x0A0B0C0D, 0x11223344};
    CMemoryContainer c;
    c.swap = true;
    c.PutArrayN<4>(values, 3);
    ASSERT_EQ(c.GetLength(), 12u);
    EXPECT_EQ(c.GetData()[0], 0x01); // big-endian on the stream
    EXPECT_EQ(c.GetData()[7], 0x0D);
    c.SetReadPosition(0);
    std::uint32_t back[3] = {};
    c.GetArrayN<4>(back, 3);
    EXPECT_EQ(std::vector<std::uint32_t>(back, back + 3), std::vector<std::uint32_t>(values, values + 3));
    c.GetArrayN<4>(nullptr, 0);
}

TEST(CContainer, AnArrayReadWithoutABufferIsPassedOver)
{
    const std::uint32_t values[3] = {0x01020304, 0x0A0B0C0D, 0x11223344};
    for (bool swap : {false, true}) {
        CMemoryContainer c;
        c.swap = swap;
        c.PutArrayN<4>(values, 3);
        c.SetReadPosition(0);
        c.GetArrayN<4>(nullptr, 2);
        EXPECT_EQ(c.GetPosition(), 8u) << swap;
        std::uint32_t third = 0;
        c.GetArrayN<4>(&third, 1);
        EXPECT_EQ(third, values[2]) << swap;
        // Past the end it is the end-of-data error, as a read into a buffer is.
        EXPECT_THROW(c.GetArrayN<4>(nullptr, 1), CError) << swap;
    }
}

TEST(CContainer, PositionsLengthsAndAlignment)
{
    CMemoryContainer c;
    const unsigned char abc[3] = {'a', 'b', 'c'};
    c.PutAt(abc, 3, 5); // extends to 5 first
    EXPECT_EQ(c.GetLength(), 8u);
    EXPECT_EQ(c.GetData()[5], 'a');
    c.Fill(2, 'z');
    c.SetLength(10);
    c.SetWritePosition(8);
    EXPECT_EQ(c.GetPosition(), 8u);
    c.SetLength(4);
    EXPECT_EQ(c.GetPosition(), 4u);
    EXPECT_EQ(c.GetLength(), 4u);

    c.SetWritePosition(1);
    c.PadAlign(4);
    EXPECT_EQ(c.GetPosition(), 4u);
    c.Pad(1);
    EXPECT_EQ(c.GetLength(), 5u);
    c.PadAlign(4);
    EXPECT_EQ(c.GetPosition(), 8u);
    EXPECT_EQ(c.GetLength(), 8u);
    c.PadAlign(4);
    EXPECT_EQ(c.GetPosition(), 8u);
    c.SetReadPosition(5);
    c.SkipAlign(1);
    EXPECT_EQ(c.GetPosition(), 5u);
    c.SkipAlign(8);
    EXPECT_EQ(c.GetPosition(), 8u);
    c.SetWritePosition(6);
    c.FillAlign(4, 0x2A);
    EXPECT_EQ(c.GetData()[6], 0x2A);
    EXPECT_EQ(c.GetData()[7], 0x2A);
}

TEST(CContainer, FillAndCopyMoveFixedPieces)
{
    const struct {
        std::uint64_t count;
        std::vector<std::uint64_t> puts;
    } fills[] = {{40000, {16384, 16384, 7232}}, {100, {100}}, {16384, {16384}}, {0, {}}};
    for (const auto& f : fills) {
        RecordingContainer c;
        c.Fill(f.count, 0x20);
        EXPECT_EQ(c.puts, f.puts) << f.count;
        EXPECT_EQ(c.GetLength(), f.count);
    }

    const std::uint64_t mib = 1048576;
    CMemoryContainer source;
    source.Fill(3 * mib + 5, 0x11);
    source.SetWritePosition(3 * mib + 4);
    source.Put_unum8(0x99);
    source.SetReadPosition(0);
    RecordingContainer destination;
    destination.Fill(10, 0x77);
    destination.puts.clear();
    Copy(destination, source);
    EXPECT_EQ(destination.puts, (std::vector<std::uint64_t>{5, mib, mib, mib}));
    EXPECT_EQ(destination.GetLength(), 3 * mib + 5);
    EXPECT_EQ(destination.GetData()[0], 0x11); // the old bytes are gone
    EXPECT_EQ(destination.GetData()[3 * mib + 4], 0x99); // read in order from the start
}

TEST(CContainer, BuffersAndBlocks)
{
    CMemoryContainer c;
    c.swap = true;
    CMemoryContainer buffer;
    buffer.Put_unum8(1);
    c.GetBuffer(buffer, 0);
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_EQ(buffer.GetPosition(), 0u);
    EXPECT_TRUE(buffer.swap);

    c.Put_unum32(0xA1B2C3D4);
    c.SetReadPosition(0);
    c.GetBuffer(buffer, 4);
    EXPECT_EQ(buffer.Get_unum32(), 0xA1B2C3D4u);
    CMemoryContainer out;
    out.PutBuffer(buffer);
    EXPECT_EQ(Contents(out), Contents(c));

    CObjectBlock block;
    CBlockContainer onBlock(block);
    onBlock.Put_unum16(7);
    EXPECT_EQ(block.GetSize(), 2u);
    block.Resize(5, 0);
    EXPECT_EQ(onBlock.SyncWithBlock(), 5u);
    EXPECT_EQ(onBlock.Get_unum16(), 7u);

    CBlockContainer none;
    EXPECT_EQ(none.SyncWithBlock(), 0u);
    EXPECT_THROW(none.Get_unum8(), CError);
}

TEST(CContainer, BufferSizesBeyondWhatRemainsFailBeforeAnyAllocation)
{
    CMemoryContainer c;
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    c.Put(eight, 8);
    c.SetReadPosition(2);
    CMemoryContainer buffer;
    buffer.Put("abc", 3);
    for (const std::uint64_t size :
         {std::uint64_t(7), std::uint64_t(1) << 40, std::numeric_limits<std::uint64_t>::max()}) {
        try {
            c.GetBuffer(buffer, size);
            ADD_FAILURE() << "a buffer of " << size << " from 6 bytes";
        } catch (const CError& e) {
            EXPECT_TRUE(IsEndOfData(e)) << size;
        }
        EXPECT_EQ(c.GetPosition(), 2u);
        EXPECT_EQ(Contents(buffer), (std::vector<unsigned char>{'a', 'b', 'c'}));
    }
    c.GetBuffer(buffer, 6);
    EXPECT_EQ(Contents(buffer), (std::vector<unsigned char>{3, 4, 5, 6, 7, 8}));

    // A stream of no known end: a false size fails at the end of its bytes.
    ShortStream shortStream(std::vector<unsigned char>(10, 9));
    try {
        shortStream.GetBuffer(buffer, std::uint64_t(1) << 40);
        ADD_FAILURE() << "a buffer of 2^40 bytes from 10";
    } catch (const CError& e) {
        EXPECT_TRUE(IsEndOfData(e));
    }
    ShortStream exact(std::vector<unsigned char>{4, 5});
    exact.GetBuffer(buffer, 2);
    EXPECT_EQ(Contents(buffer), (std::vector<unsigned char>{4, 5}));
    EXPECT_EQ(buffer.GetPosition(), 0u);
}

TEST(CContainer, BlockRangesOutsideTheBlockAreRefusedBeforeCopying)
{
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    const struct {
        std::uint64_t offset, length;
    } ranges[] = {{5, 0}, {4, 1}, {2, 3}, {huge, 2}, {1, huge}};
    for (const auto& r : ranges) {
        CMemoryContainer c;
        c.Put("0123456789", 10);
        c.SetReadPosition(0);
        CObjectBlock block;
        block.Assign("wxyz", 0, 4);
        try {
            c.GetBlock(block, r.offset, r.length);
            ADD_FAILURE() << "read into " << r.offset << "+" << r.length << " of 4 bytes";
        } catch (const CSystemError& e) {
            EXPECT_EQ(e.Code(), -50);
        }
        EXPECT_THROW(c.PutBlock(block, r.offset, r.length), CSystemError);
        EXPECT_EQ(c.GetPosition(), 0u);
        EXPECT_EQ(c.GetLength(), 10u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.GetData()), 4), "wxyz");
    }
    CMemoryContainer c;
    c.Put("0123456789", 10);
    c.SetReadPosition(0);
    CObjectBlock block;
    block.Assign("wxyz", 0, 4);
    c.GetBlock(block, 1, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.GetData()), 4), "w012");
    c.GetBlock(block, 4, 0);
}

TEST(CContainer, ArrayCountsWhoseBytesOverflowAreEndOfData)
{
    CMemoryContainer c;
    c.Put("0123456789abcdef", 16);
    c.SetReadPosition(0);
    std::uint32_t values[4] = {};
    const std::uint64_t wraps = std::uint64_t(1) << 62; // 2^62 values of 4 bytes: 2^64, that is 0
    for (const bool swapped : {false, true}) {
        c.swap = swapped;
        try {
            c.GetArrayN<4>(values, wraps);
            ADD_FAILURE() << "read 2^62 values from 16 bytes";
        } catch (const CError& e) {
            EXPECT_TRUE(IsEndOfData(e));
        }
        EXPECT_THROW(c.GetArrayN<8>(values, std::uint64_t(1) << 61), CError);
        EXPECT_EQ(c.GetPosition(), 0u);
        EXPECT_EQ(values[0], 0u);
    }
    c.swap = false;
    EXPECT_THROW(c.PutArrayN<4>(values, wraps), CError);
    EXPECT_EQ(c.GetLength(), 16u);
}

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "framework/foundation/CFile.h"
#include "framework/foundation/CFileContainer.h"

TEST(CContainer, FlagsTravelInTheirWidths)
{
    CMemoryContainer c;
    c.swap = true;
    c.Put_CFlags16(CFlags<std::uint16_t>(0x0102));
    c << CFlags<std::uint32_t>(0xA0B0C0D0u);
    c.Put_CFlags8(CFlags<std::uint8_t>(0x7F));
    EXPECT_EQ(Contents(c), (std::vector<unsigned char>{0x01, 0x02, 0xA0, 0xB0, 0xC0, 0xD0, 0x7F}));
    c.SetReadPosition(0);
    EXPECT_EQ(c.Get_CFlags16().Value(), 0x0102);
    CFlags<std::uint32_t> word;
    c >> word;
    EXPECT_EQ(word.Value(), 0xA0B0C0D0u);
    EXPECT_EQ(c.Get_CFlags8().Value(), 0x7F);
}

TEST(CFileContainer, OpeningNeverCutsTheFile)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("container-" + std::to_string(::getpid()) + ".bin");
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += char('A' + i % 26);
    std::ofstream(path, std::ios::binary) << hundred;
    {
        CFileContainer c(CFile(CString(path.c_str())), kFileAccess_ReadWrite, kFilePort_Data, CFlags<unsigned int>());
        EXPECT_EQ(c.GetLength(), 100u);
        EXPECT_EQ(c.GetPosition(), 0u);
        c.Put("0123456789", 10);
        EXPECT_EQ(c.GetLength(), 100u);
        c.SetReadPosition(98);
        unsigned char tail[2];
        c.Get(tail, 2);
        EXPECT_EQ(tail[0], hundred[98]);
        EXPECT_THROW(c.Get(tail, 1), CError);
        c.PutAt("end", 3, 120); // extends to 120 first
        EXPECT_EQ(c.GetLength(), 123u);
        c.Flush();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(back.size(), 123u);
    EXPECT_EQ(back.substr(0, 10), "0123456789");
    EXPECT_EQ(back.substr(10, 90), hundred.substr(10));
    EXPECT_EQ(back.substr(120), "end");

    CMemoryContainer copy;
    CFilePort port(CFile(CString(path.c_str())), kFileAccess_Read, kFilePort_Data, CFlags<unsigned int>());
    CFileContainer borrowed(port);
    Copy(copy, borrowed);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.GetData()), copy.GetLength()), back);
    std::filesystem::remove(path);
}

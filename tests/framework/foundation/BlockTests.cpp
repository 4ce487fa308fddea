#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/CArray.h"
#include "framework/foundation/CBlock.h"
#include "framework/foundation/CList.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/Memory.h"
#include "platform/system/Memory.h"

namespace {

using namespace Kalvex;

std::string Bytes(const CBlock& b)
{
    return b.GetSize() ? std::string(reinterpret_cast<const char*>(b.GetData()), b.GetSize()) : std::string();
}

CObjectBlock Text(const std::string& s, std::uint64_t granularity = 1)
{
    return CObjectBlock(s.data(), 0, s.size(), granularity);
}

TEST(Block, StorageFollowsTheGranularity)
{
    // Pointer blocks report their real size, so the storage can be read back.
    CPointerBlock b(0, 16);
    b.BaseAlloc(1, true);
    unsigned char* first = b.GetData();
    EXPECT_EQ(PtrSize(first), 16u);
    for (std::uint64_t n = 2; n <= 16; ++n) {
        b.Resize(n, 0);
        EXPECT_EQ(b.GetData(), first) << n;
    }
    EXPECT_EQ(PtrSize(b.GetData()), 16u);
    b.Resize(17, 0);
    EXPECT_EQ(PtrSize(b.GetData()), 32u);
    b.Shrink(1);
    EXPECT_EQ(PtrSize(b.GetData()), 16u);
    b.Shrink(16);
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST(Block, GranularityZeroMeansOne)
{
    CMemoryBlock b(5, 0);
    EXPECT_EQ(b.GetGranularity(), 1u);
    EXPECT_EQ(b.Capacity(), 5u);
    EXPECT_EQ(CBlock::Pad(17, 16), 32u);
    EXPECT_EQ(CBlock::Pad(17, 1), 17u);
    EXPECT_EQ(CBlock::Pad(0, 16), 0u);
}

TEST(Block, AllocateFillsEveryByteWithoutMovingTheStorage)
{
    CObjectBlock b(6, 'x', 1);
    unsigned char* data = b.GetData();
    b.Allocate(6, 'y');
    EXPECT_EQ(b.GetData(), data);
    EXPECT_EQ(Bytes(b), "yyyyyy");
}

TEST(Block, ResizeKeepsTheOldBytesAndFillsTheNew)
{
    CObjectBlock b = Text("abc");
    b.Resize(8, 0xFF);
    EXPECT_EQ(Bytes(b), std::string("abc") + std::string(5, '\xFF'));
}

// Each edit applied to a block and to a string holding the same bytes.
struct Edit {
    const char* name;
    std::function<void(CBlock&)> onBlock;
    std::function<void(std::string&)> onModel;
};

TEST(Block, EditsMatchAStringModel)
{
    const Edit edits[] = {
        {"Add at end", [](CBlock& b) { b.Add(b.GetSize(), 3, '-'); }, [](std::string& s) { s.append(3, '-'); }},
        {"Add inside", [](CBlock& b) { b.Add(2, 2, '+'); }, [](std::string& s) { s.insert(2, 2, '+'); }},
        {"Insert", [](CBlock& b) { b.Insert(1, "XYZW", 1, 2); }, [](std::string& s) { s.insert(1, "YZ"); }},
        {"Insert block", [](CBlock& b) { b.Insert(0, Text("pq"), 0, 2); }, [](std::string& s) { s.insert(0, "pq"); }},
        {"Remove", [](CBlock& b) { b.Remove(1, 3); }, [](std::string& s) { s.erase(1, 3); }},
        {"Remove all", [](CBlock& b) { b.Remove(0, b.GetSize()); }, [](std::string& s) { s.clear(); }},
        {"Shrink", [](CBlock& b) { b.Shrink(2); }, [](std::string& s) { s.resize(s.size() - 2); }},
        {"Shrink past", [](CBlock& b) { b.Shrink(100); }, [](std::string& s) { s.clear(); }},
        {"Set", [](CBlock& b) { b.Set(2, 2, "..", 0); }, [](std::string& s) { s.replace(2, 2, ".."); }},
        {"Fill", [](CBlock& b) { b.Fill(0, 3, '#'); }, [](std::string& s) { s.replace(0, 3, "###"); }},
        {"Assign part", [](CBlock& b) { b.Assign(Text("0123456789"), 3, 4); }, [](std::string& s) { s = "3456"; }},
        {"Assign self", [](CBlock& b) { b.Assign(b, 0, b.GetSize()); }, [](std::string&) {}},
        {"Extract raw",
         [](CBlock& b) {
             char out[4] = {};
             b.Extract(1, 2, out, 1);
         },
         [](std::string& s) { s.erase(1, 2); }},
    };
    for (std::uint64_t granularity : {1u, 4u, 64u}) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(e.name) + " / " + std::to_string(granularity));
            CObjectBlock block = Text("abcdefgh", granularity);
            std::string model = "abcdefgh";
            e.onBlock(block);
            e.onModel(model);
            EXPECT_EQ(Bytes(block), model);
            EXPECT_EQ(block.GetData() == nullptr, model.empty());
            EXPECT_EQ(block.GetGranularity(), granularity);
        }
    }
}

TEST(Block, ExtractMovesTheRangeOut)
{
    CObjectBlock b = Text("abcdef");
    CObjectBlock out = Text("zzzzzzzz");
    b.Extract(1, 3, out);
    EXPECT_EQ(Bytes(b), "aef");
    EXPECT_EQ(Bytes(out), "bcd");
    b.Extract(0, 0, out);
    EXPECT_EQ(Bytes(b), "aef");
    EXPECT_EQ(out.GetSize(), 0u);
    EXPECT_EQ(out.GetData(), nullptr);
}

TEST(Block, EqualsComparesSizeAndEveryByte)
{
    EXPECT_TRUE(CObjectBlock().Equals(CMemoryBlock()));
    EXPECT_TRUE(Text("abc").Equals(Text("abc", 16)));
    EXPECT_FALSE(Text("abc").Equals(Text("xbc")));
    EXPECT_FALSE(Text("abc").Equals(Text("ab")));
}

TEST(Block, CopiesTakeTheBytesAndTheirOwnGranularity)
{
    CObjectBlock source = Text("hello", 8);
    CMemoryBlock copy(source);
    EXPECT_EQ(Bytes(copy), "hello");
    EXPECT_EQ(copy.GetGranularity(), 8u);
    CPointerBlock part(source, 1, 3, 2);
    EXPECT_EQ(Bytes(part), "ell");
    EXPECT_EQ(part.GetGranularity(), 2u);
    CObjectBlock assigned(0, 32);
    assigned = source;
    EXPECT_EQ(Bytes(assigned), "hello");
    EXPECT_EQ(assigned.GetGranularity(), 32u);
}

TEST(Block, FailedGrowthLeavesTheBlockAsItWas)
{
    CMemoryBlock b = CMemoryBlock(Text("abc"));
    unsigned char* data = b.GetData();
    Native::FailNextMemoryRequests(1);
    EXPECT_THROW(b.Resize(4096, 0), CSystemError);
    Native::FailNextMemoryRequests(0);
    EXPECT_EQ(b.GetData(), data);
    EXPECT_EQ(Bytes(b), "abc");
}

TEST(Block, ArraysAndListsCountItems)
{
    CArray<unsigned int, CObjectBlock> values;
    for (unsigned int i = 0; i < 5; ++i)
        values.Append(i * 10);
    values.Insert(0, values[4]);
    EXPECT_EQ(values.Count(), 6u);
    EXPECT_EQ(values[0], 40u);
    values.RemoveItems(1, 2);
    EXPECT_EQ(values.Count(), 4u);
    EXPECT_EQ(values[1], 20u);

    int a = 1, b = 2, c = 3;
    CList<int, CMemoryBlock> list;
    list.Append(&a);
    list.Append(&c);
    list.Insert(1, &b);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list.IndexOf(&c), 2);
    EXPECT_TRUE(list.RemoveItem(&a));
    list.RemoveLast();
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.First(), &b);
    EXPECT_EQ(list.Get(5), nullptr);
}

} // namespace

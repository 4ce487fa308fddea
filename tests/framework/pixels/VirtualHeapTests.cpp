/*
 * Exercises the virtual heap from its number rules up to random use, mostly by way of
 * CVirtualData: a check-out loads a slot's tile into a block and locks it, and a check-in unlocks
 * it and says whether it changed. Shrinking the budget with SetVirtualMaximum is the usual way to
 * push tiles out, and the counters and failure switches in fake_.port show which swap reads and
 * writes that caused. Sizes follow from classes, where class c means 256 << c bytes. Tests check
 * tiles in before their data goes away, and many finish with ExpectSound on the heap's lists.
 */
#include <algorithm>
#include <cstring>
#include <random>

#include "VirtualTestSupport.h"
#include "framework/foundation/Memory.h"

namespace {

using namespace Kalvex;
using namespace vtest;

constexpr const char* kAcquireTileError =
    "$$$/Kalvex/VirtualHeap/AcquireTileError=No more virtual tiles can be allocated.";

// The pattern depends on both seed and position, so shifted or mixed-up content shows. Sums wrap
// at 256: seed 250 gives 250 at byte 0 and 1 at byte 1. Holds has to use the same formula.
void Fill(CVirtualBlock* block, unsigned char seed)
{
    for (std::uint32_t i = 0; i < block->GetBytes(); ++i)
        block->GetData()[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const CVirtualBlock* block, unsigned char seed)
{
    for (std::uint32_t i = 0; i < block->GetBytes(); ++i)
        if (block->GetData()[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    return true;
}

// Loads slot i, writes the pattern and checks it in changed.
void Write(CVirtualData& data, unsigned int slot, unsigned char seed)
{
    CVirtualBlock* block = nullptr;
    data.CheckOut(slot, block, true);
    Fill(block, seed);
    data.CheckIn(slot, block, true, true);
}

// Checks in as unchanged, so verifying a tile never makes it due for another write and the write
// counts in the tests stay exact.
bool Reads(CVirtualData& data, unsigned int slot, unsigned char seed)
{
    CVirtualBlock* block = nullptr;
    data.CheckOut(slot, block, true);
    const bool same = Holds(block, seed);
    data.CheckIn(slot, block, false, true);
    return same;
}

// Leaves the tile loaded, unlocked, unchanged and at the recent end of the list, which makes it a
// candidate for unloading without a write.
void Load(CVirtualData& data, unsigned int slot)
{
    CVirtualBlock* block = nullptr;
    data.CheckOut(slot, block, true);
    data.CheckIn(slot, block, false, true);
}

// The list runs from the least recently used block at the head, so the first entry is the next one
// to be unloaded.
std::vector<const CVirtualTile*> LoadedInOrder(const CVirtualHeap& heap)
{
    std::vector<const CVirtualTile*> tiles;
    for (const CVirtualBlock* b = heap.GetLRUHead(); b; b = b->GetNext())
        tiles.push_back(b->GetTile());
    return tiles;
}

TEST(VirtualHeapNumbers, DefaultMaximumIsHalfThePhysicalMemoryAtLeast16MiB)
{
    // Half of 24 MiB is 12 MiB, which is raised to the floor of 16 MiB; 32 MiB is the point where
    // the half meets the floor.
    const struct {
        std::uint64_t physical;
        std::uint64_t maximum;
    } cases[] = {
        {8 * kGiB, 4 * kGiB},
        {24 * kMiB, 16 * kMiB},
        {32 * kMiB, 16 * kMiB},
        {32 * kMiB + 2, 16 * kMiB + 1},
        {32 * kMiB + 3, 16 * kMiB + 2}, // 16 MiB + 1.5 rounds away from zero
        {0, 16 * kMiB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVirtualHeap::DefaultVirtualMaximum(c.physical), c.maximum) << c.physical;
}

TEST(VirtualHeapNumbers, MinPackSizeIsASixtyFourthOfTheBlock)
{
    // Up to class 6 a 64th of the block is no more than 256 bytes, the smallest slot, so the pack
    // size stays 0. Class 7 is 32768 bytes, whose 64th is 512, or pack size 1.
    for (unsigned char c = 0; c <= 6; ++c)
        EXPECT_EQ(CVirtualHeap::MinPackSize(c), 0) << int(c);
    for (unsigned char c = 7; c <= 15; ++c)
        EXPECT_EQ(CVirtualHeap::MinPackSize(c), c - 6) << int(c);
    // A slot of 1/64 of the block from class 7 on.
    for (unsigned char c = 7; c <= 15; ++c)
        EXPECT_EQ(256u << CVirtualHeap::MinPackSize(c), (256u << c) / 64);
}

using VirtualHeap = HeapTest;

TEST_F(VirtualHeap, IsAServiceThatRelievesMemoryWhileItLives)
{
    // Get(false) only looks and Get(true) creates, so the checks for null have to come before the
    // first creating call.
    EXPECT_EQ(CVirtualHeap::Get(false), nullptr);
    EXPECT_EQ(CMemoryReliever::Get(), nullptr);
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(CVirtualHeap::Get(false), heap);
    EXPECT_NE(CMemoryReliever::Get(), nullptr);
    EXPECT_EQ(heap->GetVirtualMaximum(), CVirtualHeap::DefaultVirtualMaximum(GetPhysicalRAM()));
    CService::DisposeAll();
    EXPECT_EQ(CVirtualHeap::Get(false), nullptr);
    EXPECT_EQ(CMemoryReliever::Get(), nullptr);
}

TEST_F(VirtualHeap, FirstAcquirePreAllocatesSixtyFourKiBOfSmallSlots)
{
    // The number made is the larger of the count asked for and what fills 64 KiB. Pack size 3 has
    // slots of 2048 bytes, so 2 become 32; pack size 0 would make 256, so a request for 300 gets
    // 300; pack size 8 fills 64 KiB with one slot, so 5 stay 5.
    const struct {
        unsigned char pack;
        unsigned int count;
        unsigned int made;
    } cases[] = {
        {0, 1, 256}, {4, 1, 16}, {7, 1, 2}, {8, 1, 1}, {8, 5, 5}, {15, 1, 1}, {0, 300, 300}, {3, 2, 32},
    };
    for (const auto& c : cases) {
        // A new heap for each case, so that free tiles and swap length left from the previous case
        // don't enter the numbers.
        CService::DisposeAll();
        CVirtualHeap& heap = Heap();
        CVirtualTile* tile = heap.AcquireTile(c.pack, c.pack, c.count);
        ASSERT_NE(tile, nullptr);
        // One of the tiles made is the one handed out, hence the minus one. The swap already has
        // its full length here, although nothing has been written.
        EXPECT_EQ(heap.GetFreeTileCount(c.pack), c.made - 1) << int(c.pack) << " " << c.count;
        EXPECT_EQ(heap.GetSwap(0)->GetLength(), std::uint64_t(c.made) << (8 + c.pack));
        EXPECT_EQ(tile->GetFlags(), CVirtualTile::kInUse);
        heap.ReleaseTile(tile);
        ExpectSound();
    }
}

TEST_F(VirtualHeap, AcquiredTilesAreInUseAndPackedOnlyWhenTheBlockIsLarger)
{
    CVirtualHeap& heap = Heap();
    CVirtualTile* plain = heap.AcquireTile(9, 9, 1);
    // The block is 256 << 9 = 131072 bytes and the slot 256 << 3 = 2048 bytes, so content must
    // shrink to fit, and the tile is marked packed.
    CVirtualTile* packed = heap.AcquireTile(9, 3, 1);
    EXPECT_EQ(plain->GetFlags(), CVirtualTile::kInUse);
    EXPECT_EQ(packed->GetFlags(), CVirtualTile::kInUse | CVirtualTile::kPacked);
    EXPECT_EQ(packed->GetPackSize(), 3);
    EXPECT_EQ(packed->GetBlockClass(), 9);
    heap.ReleaseTile(packed);
    EXPECT_EQ(packed->GetFlags(), 0);
    // A released tile falls back to the class of its slot, 3, and no longer remembers the block
    // class 9 it last served.
    EXPECT_EQ(packed->GetBlockClass(), 3);
    heap.ReleaseTile(plain);
    heap.ReleaseTile(nullptr);
    ExpectSound();
}

TEST_F(VirtualHeap, ReleasedTilesComeBackFirstLastReleasedFirstWithFlagsCleared)
{
    CVirtualHeap& heap = Heap();
    CVirtualTile* a = heap.AcquireTile(2, 2, 1);
    CVirtualTile* b = heap.AcquireTile(2, 2, 1);
    // The free list works as a stack. With next at its head, releasing a and then b leaves b, a,
    // next, which is the order the three acquisitions below expect.
    CVirtualTile* next = heap.GetFreeTiles(2);
    const std::uint32_t slotOfB = b->GetSwapPosition();
    // Set by hand to stand for content in the slot. If the flag outlived the release, the next
    // owner's load would read the former owner's bytes.
    a->SetFlags(a->GetFlags() | CVirtualTile::kStored);
    heap.ReleaseTile(a);
    heap.ReleaseTile(b);
    CVirtualTile* again = heap.AcquireTile(2, 2, 1);
    EXPECT_EQ(again, b);
    EXPECT_EQ(again->GetSwapPosition(), slotOfB);
    EXPECT_EQ(heap.AcquireTile(2, 2, 1), a);
    EXPECT_EQ(a->GetFlags(), CVirtualTile::kInUse); // stored is gone: the content was not kept
    EXPECT_EQ(heap.AcquireTile(2, 2, 1), next);
    for (CVirtualTile* tile : {a, b, next})
        heap.ReleaseTile(tile);
    ExpectSound();
}

TEST_F(VirtualHeap, NoSlotAnywhereRaisesTheAcquireErrorAndChangesNothing)
{
    fake_.fileFree = CVirtualSwap::kReserve + 255; // less than one slot above the reserve
    CVirtualHeap& heap = Heap();
    EXPECT_EQ(ThrownError([&] { heap.AcquireTile(0, 0, 1); }), kAcquireTileError);
    EXPECT_EQ(heap.GetFreeTileCount(0), 0u);
    EXPECT_EQ(heap.GetSwap(0)->GetLength(), 0u);
    EXPECT_EQ(heap.GetTotalBytes(), 0u);
    ExpectSound();
    // Building the object succeeds even though no slot can be had; the error comes at check-out,
    // which must leave both the tile and the caller's pointer null.
    CVirtualData data(3, 4, false, false);
    CVirtualBlock* block = nullptr;
    EXPECT_EQ(ThrownError([&] { data.CheckOut(1, block, true); }), kAcquireTileError);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(data.GetTile(1), nullptr);
    ExpectSound();
}

TEST_F(VirtualHeap, ReleaseOfALoadedTileDropsItsBlockToTheFreeList)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(2, 3, false, true);
    Write(data, 0, 1);
    CVirtualTile* tile = data.GetTile(0);
    CVirtualBlock* block = tile->GetBlock();
    // The tile is changed at this point, so an unload would write it. Releasing it drops the
    // content instead, and the count must not move.
    const int writes = fake_.port.writes;
    data.SetTileCount(0);
    EXPECT_EQ(fake_.port.writes, writes); // nothing written back
    EXPECT_EQ(heap.GetFreeBlocks(3), block);
    EXPECT_EQ(heap.GetFreeBytes(), 2048u);
    // Free blocks still count towards the total: the one block of 2048 bytes shows up in both
    // figures.
    EXPECT_EQ(heap.GetTotalBytes(), 2048u);
    ExpectSound();
}

TEST_F(VirtualHeap, LoadsTouchesAndCheckOutsMoveTheBlockToTheRecentEnd)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(3, 0, false, true);
    for (unsigned int i = 0; i < 3; ++i)
        Load(data, i);
    const CVirtualTile* t0 = data.GetTile(0);
    const CVirtualTile* t1 = data.GetTile(1);
    const CVirtualTile* t2 = data.GetTile(2);
    EXPECT_EQ(LoadedInOrder(heap), (std::vector<const CVirtualTile*>{t0, t1, t2}));
    data.TouchTile(0);
    EXPECT_EQ(LoadedInOrder(heap), (std::vector<const CVirtualTile*>{t1, t2, t0}));
    CVirtualBlock* block = nullptr;
    data.CheckOut(1, block, false); // without touching the order stays
    EXPECT_EQ(LoadedInOrder(heap), (std::vector<const CVirtualTile*>{t1, t2, t0}));
    // The last argument asks for no touch, yet t1 moves to the recent end because the tile is
    // reported as changed.
    data.CheckIn(1, block, true, false); // a change touches
    EXPECT_EQ(LoadedInOrder(heap), (std::vector<const CVirtualTile*>{t2, t0, t1}));
    ExpectSound();
}

TEST_F(VirtualHeap, AChangedTileSurvivesUnloadAndReload)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(4, 6, false, true);
    for (unsigned int i = 0; i < 4; ++i)
        Write(data, i, static_cast<unsigned char>(10 + i));
    // A budget of zero unloads every tile that isn't checked out and deletes the blocks, so each
    // of the four changed tiles must reach its slot first.
    heap.SetVirtualMaximum(0);
    EXPECT_EQ(heap.GetTotalBytes(), 0u);
    for (unsigned int i = 0; i < 4; ++i) {
        const CVirtualTile* tile = data.GetTile(i);
        EXPECT_FALSE(tile->IsLoaded());
        EXPECT_EQ(tile->GetFlags(), CVirtualTile::kInUse | CVirtualTile::kStored);
    }
    heap.SetVirtualMaximum(64 * kMiB);
    // Read back in reverse order of writing, so a slot mix-up would show. With i = 4 this is slot
    // 3 and seed 13, the 10 + 3 written above.
    for (unsigned int i = 4; i > 0; --i)
        EXPECT_TRUE(Reads(data, i - 1, static_cast<unsigned char>(9 + i)));
    EXPECT_EQ(fake_.port.writes, 4);
    EXPECT_EQ(fake_.port.reads, 4);
    ExpectSound();
}

TEST_F(VirtualHeap, ANeverWrittenTileLoadsWithoutReadingItsSlot)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(1, 2, false, false);
    Load(data, 0);
    heap.SetVirtualMaximum(0); // clean: unloaded without a write
    Load(data, 0);
    EXPECT_EQ(fake_.port.reads, 0);
    EXPECT_EQ(fake_.port.writes, 0);
    // A flush writes the changed content but keeps the tile loaded; from now on kStored tells a
    // later load that the slot holds something to read.
    data.ChangedTile(0);
    data.FlushTile(0);
    EXPECT_EQ(fake_.port.writes, 1);
    EXPECT_EQ(data.GetTile(0)->GetFlags(), CVirtualTile::kInUse | CVirtualTile::kStored);
    heap.SetVirtualMaximum(0);
    heap.SetVirtualMaximum(kMiB);
    Load(data, 0);
    EXPECT_EQ(fake_.port.reads, 1);
    // The slot still holds content, but this flag makes the next load skip it, so the read count
    // stays at 1.
    data.GetTile(0)->SetFlags(data.GetTile(0)->GetFlags() | CVirtualTile::kNoReload);
    heap.SetVirtualMaximum(0);
    Load(data, 0);
    EXPECT_EQ(fake_.port.reads, 1);
    ExpectSound();
}

TEST_F(VirtualHeap, OverBudgetWhenEveryLoadedTileIsCheckedOut)
{
    CVirtualHeap& heap = Heap();
    // Room for four blocks of 256 bytes. Locked tiles can't be unloaded, so the eight check-outs
    // go over the budget rather than fail.
    heap.SetVirtualMaximum(1024);
    CVirtualData data(8, 0, false, true);
    std::vector<CVirtualBlock*> held(8, nullptr);
    for (unsigned int i = 0; i < 8; ++i)
        data.CheckOut(i, held[i], true);
    EXPECT_EQ(heap.GetTotalBytes(), 2048u);
    for (unsigned int i = 0; i < 8; ++i)
        EXPECT_TRUE(data.GetTile(i)->IsLoaded());
    ExpectSound();
    for (unsigned int i = 0; i < 8; ++i)
        data.CheckIn(i, held[i], false, true);
    EXPECT_EQ(heap.GetTotalBytes(), 2048u); // until something brings it down
    // Setting the same value again is enough to bring the total down, since the call unloads
    // whatever exceeds the budget it is given.
    heap.SetVirtualMaximum(1024);
    EXPECT_EQ(heap.GetTotalBytes(), 1024u);
    // The least recently used four went.
    for (unsigned int i = 0; i < 8; ++i)
        EXPECT_EQ(data.GetTile(i)->IsLoaded(), i >= 4) << i;
    ExpectSound();
}

TEST_F(VirtualHeap, ALoadUnderTheBudgetReusesFreeBlocksBeforeUnloading)
{
    CVirtualHeap& heap = Heap();
    heap.SetVirtualMaximum(1024);
    CVirtualData data(6, 0, false, true);
    for (unsigned int i = 0; i < 4; ++i)
        Load(data, i);
    EXPECT_EQ(heap.GetTotalBytes(), 1024u);
    Load(data, 4); // over the budget: the least recently used tile makes room
    EXPECT_FALSE(data.GetTile(0)->IsLoaded());
    EXPECT_EQ(heap.GetTotalBytes(), 1024u);
    EXPECT_EQ(heap.GetFreeBytes(), 0u);
    // Tile 1's block moves to the free list while the total stays at 1024. Tile 2 is now the least
    // recently used, so it would be the one to go if the next load unloaded a tile instead of
    // taking the free block.
    data.GetTile(1)->Unload();
    EXPECT_EQ(heap.GetFreeBytes(), 256u);
    Load(data, 5); // takes the free block
    EXPECT_EQ(heap.GetFreeBytes(), 0u);
    EXPECT_EQ(heap.GetTotalBytes(), 1024u);
    EXPECT_TRUE(data.GetTile(2)->IsLoaded());
    ExpectSound();
}

TEST_F(VirtualHeap, ALargerBlockDeletesFreeBlocksOfTheSmallestClassesFirst)
{
    CVirtualHeap& heap = Heap();
    heap.SetVirtualMaximum(4096);
    CVirtualData small(4, 0, false, true); // 4 x 256
    CVirtualData middle(1, 2, false, true); // 1024
    for (unsigned int i = 0; i < 4; ++i)
        Load(small, i);
    Load(middle, 0);
    // Both objects give up their tiles, leaving 4 x 256 + 1024 = 2048 free bytes. None of these
    // blocks has the size of class 3, so the loads below can't reuse them and need new memory.
    small.SetTileCount(0);
    middle.SetTileCount(0);
    EXPECT_EQ(heap.GetFreeBytes(), 2048u);
    CVirtualData large(1, 3, false, true); // 2048: headroom 2048, so no deletion
    Load(large, 0);
    EXPECT_EQ(heap.GetTotalBytes(), 4096u);
    CVirtualData larger(1, 3, false, true); // another 2048: the four class-0 blocks go, then class 2
    Load(larger, 0);
    EXPECT_EQ(heap.GetFreeBlocks(0), nullptr);
    EXPECT_EQ(heap.GetFreeBlocks(2), nullptr);
    EXPECT_EQ(heap.GetTotalBytes(), 4096u);
    ExpectSound();
}

TEST_F(VirtualHeap, DisposeAndDeleteAndFreeCountWhatTheyDid)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(8, 1, false, true); // 512 each
    for (unsigned int i = 0; i < 8; ++i)
        Load(data, i);
    EXPECT_EQ(heap.DisposeVirtualBytes(0), 0u);
    EXPECT_EQ(heap.FreeVirtualBytes(0), 0u);
    EXPECT_EQ(heap.DeleteVirtualBytes(0), 0u);
    // Freeing unloads tiles to the free list and leaves the total alone; deleting takes blocks off
    // that list and lowers the total; disposing does both. Each works in whole blocks, so 700
    // becomes 2 x 512.
    EXPECT_EQ(heap.FreeVirtualBytes(700), 1024u); // two unloaded, none deleted
    EXPECT_EQ(heap.GetTotalBytes(), 4096u);
    EXPECT_EQ(heap.GetFreeBytes(), 1024u);
    EXPECT_EQ(heap.DeleteVirtualBytes(100), 512u);
    EXPECT_EQ(heap.GetTotalBytes(), 3584u);
    // 512 free already; 1500 asks one more unload of 1000 - and deletes 1536.
    EXPECT_EQ(heap.DisposeVirtualBytes(1500), 1536u);
    EXPECT_EQ(heap.GetTotalBytes(), 2048u);
    // Asking for more than there is isn't an error: the answer is the 2048 bytes that were really
    // given back.
    EXPECT_EQ(heap.DisposeVirtualBytes(100000), 2048u);
    EXPECT_EQ(heap.GetTotalBytes(), 0u);
    ExpectSound();
}

TEST_F(VirtualHeap, MemoryNeededAsksForTheRequestPlusItsMargin)
{
    // Free 256-byte blocks are deleted until the request is met, so what is deleted
    // is the request rounded up to 256.
    const struct {
        // The margin is a sixteenth of the request, held between 4096 and 65536: 1000 gets 4096,
        // 160000 gets 10000 and 4000000 gets 65536. The last three cases sit at the two limits;
        // 1048592 / 16 is 65537, just over the upper one.
        std::uint64_t bytes;
        std::uint64_t asked;
    } cases[] = {{1000, 5096},   {160000, 170000}, {4000000, 4065536},
                 {65535, 69631}, {65536, 69632},   {1048592, 1114128}};
    for (const auto& c : cases) {
        CService::DisposeAll();
        CVirtualHeap& heap = Heap();
        // Eight blocks or so more than will be asked for, so the answer is bounded by the request
        // and not by what the heap holds. For 5096 that is 19 + 8 = 27 blocks, of which 20 go.
        const unsigned int tiles = static_cast<unsigned int>(c.asked / 256 + 8);
        {
            // The scope ends the object's life, which leaves its blocks on the free list, ready to
            // be deleted.
            CVirtualData data(tiles, 0, false, true);
            for (unsigned int i = 0; i < tiles; ++i)
                Load(data, i);
        }
        const std::uint64_t before = heap.GetTotalBytes();
        const std::uint64_t expected = (c.asked + 255) / 256 * 256;
        EXPECT_EQ(heap.MemoryNeeded(c.bytes), expected) << c.bytes;
        EXPECT_EQ(heap.GetTotalBytes(), before - expected);
    }
}

TEST_F(VirtualHeap, TheFoundationsRetryReachesTheHeap)
{
    CVirtualHeap& heap = Heap();
    {
        CVirtualData data(40, 0, false, true);
        for (unsigned int i = 0; i < 40; ++i)
            Load(data, i);
    }
    ASSERT_NE(CMemoryReliever::Get(), nullptr);
    // Goes through the registered reliever instead of the heap. The 1000 bytes become 5096 with
    // the margin, which takes 20 blocks of 256, or 5120 bytes.
    CMemoryReliever::Get()->MemoryNeeded(1000);
    EXPECT_EQ(heap.GetTotalBytes(), 40 * 256u - 5120u);
}

TEST_F(VirtualHeap, MemoryNeededInsideTheHeapsOwnWriteBackAnswersZero)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(6, 0, false, true);
    for (unsigned int i = 0; i < 6; ++i)
        Write(data, i, 3);
    std::vector<std::uint64_t> answers;
    // The write happens while the heap is in the middle of unloading. A request for memory at that
    // moment must not start a second round on the same lists, so the answer is 0.
    fake_.port.onWrite = [&] { answers.push_back(CVirtualHeap::Get(false)->MemoryNeeded(100000)); };
    // Six blocks are 1536 bytes; getting down to 512 writes four tiles, hence four answers.
    heap.SetVirtualMaximum(512);
    EXPECT_EQ(answers, std::vector<std::uint64_t>(4, 0));
    EXPECT_EQ(heap.GetTotalBytes(), 512u);
    ExpectSound();
    // Reading back under the budget of 512 unloads the two tiles that are still changed, and those
    // writes should not add answers.
    fake_.port.onWrite = nullptr;
    for (unsigned int i = 0; i < 6; ++i)
        EXPECT_TRUE(Reads(data, i, 3));
}

TEST_F(VirtualHeap, SetVirtualMaximumBelowTheTotalKeepsOnlyCheckedOutTiles)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(5, 0, false, true);
    for (unsigned int i = 0; i < 5; ++i)
        Load(data, i);
    CVirtualBlock* held = nullptr;
    data.CheckOut(1, held, true);
    heap.SetVirtualMaximum(0);
    EXPECT_EQ(heap.GetTotalBytes(), 256u);
    // The blocks of the four unlocked tiles are deleted as well, not kept as free ones.
    EXPECT_EQ(heap.GetFreeBytes(), 0u);
    EXPECT_TRUE(data.GetTile(1)->IsLoaded());
    data.CheckIn(1, held, false, true);
    ExpectSound();
}

// The allocator refuses beyond 20 MiB while the budget is 64 MiB, so it is the allocator and not
// the budget that runs out first.
class FivePercentCut : public HeapTest {
protected:
    void SetUp() override
    {
        HeapTest::SetUp();
        CVirtualBlock::SetAllocator(new CountingAllocator(counts_, 20 * kMiB));
        Heap().SetVirtualMaximum(64 * kMiB);
    }
    CountingAllocator::Counts counts_;
};

TEST_F(FivePercentCut, LowersTheBudgetAndPassesTheSecondFailure)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(21, 12, false, true); // 1 MiB blocks
    std::vector<CVirtualBlock*> held(21, nullptr);
    for (unsigned int i = 0; i < 20; ++i)
        data.CheckOut(i, held[i], true);
    // With all 20 tiles locked nothing can be unloaded after the first refusal. The budget is cut
    // to 5 % below the 20 MiB in use, the retry is refused too, and that second failure reaches
    // the caller.
    EXPECT_EQ(ThrownCode([&] { data.CheckOut(20, held[20], true); }), -108);
    EXPECT_EQ(held[20], nullptr);
    EXPECT_FALSE(data.GetTile(20)->IsLoaded());
    EXPECT_EQ(heap.GetTotalBytes(), 20 * kMiB);
    EXPECT_EQ(heap.GetVirtualMaximum(), 20 * kMiB - 1048576); // 5 % of 20 MiB
    EXPECT_EQ(counts_.refusals, 2);
    ExpectSound();
    for (unsigned int i = 0; i < 20; ++i)
        data.CheckIn(i, held[i], false, false);
}

TEST_F(FivePercentCut, FreesWhatItCanAndSucceedsOnTheRetry)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(21, 12, false, true);
    for (unsigned int i = 0; i < 20; ++i)
        Load(data, i);
    Load(data, 20);
    // The first refusal unloads and deletes one block (19 MiB); the cut is
    // RoundF(19 MiB x 0.05) and takes one more; the retry fits.
    const std::uint64_t cut = 996147;
    EXPECT_EQ(heap.GetVirtualMaximum(), 19 * kMiB - cut);
    // Tiles 0 and 1 went, leaving 18 MiB, and the new block makes it 19. That is above the lowered
    // budget, which doesn't stop the retry.
    EXPECT_EQ(heap.GetTotalBytes(), 19 * kMiB);
    EXPECT_FALSE(data.GetTile(0)->IsLoaded());
    EXPECT_FALSE(data.GetTile(1)->IsLoaded());
    EXPECT_TRUE(data.GetTile(20)->IsLoaded());
    EXPECT_EQ(counts_.refusals, 1);
    ExpectSound();
}

TEST_F(VirtualHeap, AnAllocatorWithNothingToGiveFailsAfterTheRetry)
{
    CountingAllocator::Counts counts;
    CVirtualBlock::SetAllocator(new CountingAllocator(counts, 0));
    CVirtualHeap& heap = Heap();
    CVirtualData data(1, 4, false, true);
    CVirtualBlock* block = nullptr;
    EXPECT_EQ(ThrownCode([&] { data.CheckOut(0, block, true); }), -108);
    // The first attempt and one retry. With nothing in use there is no total to take 5 % of, and
    // the budget checked below keeps its default.
    EXPECT_EQ(counts.allocations, 2);
    EXPECT_EQ(block, nullptr);
    EXPECT_FALSE(data.GetTile(0)->IsLoaded());
    EXPECT_EQ(data.GetTile(0)->GetLockCount(), 0u);
    EXPECT_EQ(heap.GetTotalBytes(), 0u);
    EXPECT_EQ(heap.GetVirtualMaximum(), CVirtualHeap::DefaultVirtualMaximum(GetPhysicalRAM()));
    ExpectSound();
}

TEST_F(VirtualHeap, AFailedWriteBackPassesAndLeavesTheTileLoadedAndChanged)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(3, 1, false, true);
    for (unsigned int i = 0; i < 3; ++i)
        Write(data, i, 5);
    data.GetTile(0)->Unload(); // clean and on the free list before the failure
    fake_.port.failWrites = true;
    // Tile 1 is now the least recently used, so its write is the one that fails. It has to stay
    // loaded and changed, because the block holds the only copy of its content.
    EXPECT_EQ(ThrownCode([&] { heap.SetVirtualMaximum(0); }), -34);
    const CVirtualTile* tile = data.GetTile(1);
    EXPECT_TRUE(tile->IsLoaded());
    EXPECT_TRUE(tile->Has(CVirtualTile::kChanged));
    EXPECT_FALSE(tile->Has(CVirtualTile::kStored));
    EXPECT_EQ(tile->GetLockCount(), 0u);
    EXPECT_FALSE(data.GetTile(0)->IsLoaded());
    // The free block left by tile 0 is still there: the error ended the call before free blocks
    // were deleted.
    EXPECT_EQ(heap.GetFreeBytes(), 512u);
    ExpectSound();
    EXPECT_EQ(ThrownCode([&] { data.FlushTile(2); }), -34);
    EXPECT_EQ(data.GetTile(2)->GetLockCount(), 0u);
    fake_.port.failWrites = false;
    heap.SetVirtualMaximum(0);
    EXPECT_EQ(heap.GetTotalBytes(), 0u);
    heap.SetVirtualMaximum(kMiB);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_TRUE(Reads(data, i, 5));
}

TEST_F(VirtualHeap, AFailedReadGivesTheBlockBackAndALaterLoadRetries)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(1, 2, false, true);
    Write(data, 0, 77);
    heap.SetVirtualMaximum(0);
    heap.SetVirtualMaximum(kMiB);
    fake_.port.failReads = true;
    CVirtualBlock* block = nullptr;
    EXPECT_EQ(ThrownCode([&] { data.CheckOut(0, block, true); }), -36);
    const CVirtualTile* tile = data.GetTile(0);
    EXPECT_EQ(block, nullptr);
    EXPECT_FALSE(tile->IsLoaded());
    // kStored survives the failed read, so the slot still counts as valid and the next load tries
    // it again. The block goes to the free list instead of staying with a tile that holds no
    // content.
    EXPECT_EQ(tile->GetFlags(), CVirtualTile::kInUse | CVirtualTile::kStored);
    EXPECT_EQ(tile->GetLockCount(), 0u);
    EXPECT_EQ(heap.GetFreeBytes(), 1024u);
    ExpectSound();
    fake_.port.failReads = false;
    EXPECT_TRUE(Reads(data, 0, 77));
}

TEST_F(VirtualHeap, DisposeLeavesItEmptyDeletesTheFilesAndRefusesLaterTiles)
{
    CVirtualHeap& heap = Heap();
    // The path is taken now because after the disposal there is no swap left to ask.
    const std::string path = heap.GetSwap(0)->GetFile()->Path().GetUTF8String();
    {
        CVirtualData data(3, 5, false, true);
        Write(data, 0, 1);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    auto late = std::make_unique<CVirtualData>(2, 5, false, true); // outlives the disposal
    Load(*late, 0);
    heap.Dispose();
    // Disposal has to cut the surviving object off from the heap and take its tiles, so that
    // destroying it later, at the reset, finds nothing to release.
    EXPECT_EQ(heap.GetFirstData(), nullptr);
    EXPECT_EQ(late->GetTile(0), nullptr);
    late.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(heap.CountSwaps(), 0u);
    EXPECT_EQ(heap.GetTotalBytes(), 0u);
    EXPECT_EQ(heap.GetFreeBytes(), 0u);
    for (unsigned char c = 0; c < 16; ++c) {
        EXPECT_EQ(heap.GetFreeTileCount(c), 0u);
        EXPECT_EQ(heap.GetFreeBlocks(c), nullptr);
    }
    EXPECT_TRUE(heap.IsSwapReady());
    // A disposed heap doesn't open new swap files on demand; with no swap left, the request ends
    // in the ordinary acquire error.
    EXPECT_EQ(ThrownError([&] { heap.AcquireTile(5, 5, 1); }), kAcquireTileError);
    ExpectSound();
}

TEST_F(VirtualHeap, ServiceShutDownDeletesTheSwapFiles)
{
    const std::string path = Heap().GetSwap(0)->GetFile()->Path().GetUTF8String();
    ASSERT_TRUE(std::filesystem::exists(path));
    CService::DisposeAll();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Random acquisitions, check-outs and check-ins with and without change, releases
// and budget changes, each followed by the consistency walk; contents are checked
// against what was last written.
TEST_F(VirtualHeap, KeepsItsInvariantsUnderRandomUse)
{
    CVirtualHeap& heap = Heap();
    // A fixed seed makes each run take the same steps, so the step number in a failure message
    // leads back to the same state.
    std::mt19937 random(2024);
    struct Object {
        std::unique_ptr<CVirtualData> data;
        // An int, so that -1 stays apart from the real seeds 0 to 255.
        std::vector<int> written; // seed last written per slot, -1 for none
        std::vector<CVirtualBlock*> held;
    };
    std::vector<Object> objects;
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 4000; ++step) {
        // 0 adds an object, 1 drops one, 2 resizes one and 3 sets the budget. The other six
        // values, and 1 when only one object is left, check a slot in or out.
        const int op = pick(10);
        if (op == 0 || objects.empty()) {
            Object o;
            const unsigned int count = 1 + pick(12);
            const unsigned char sizeClass = static_cast<unsigned char>(pick(4));
            o.data = std::make_unique<CVirtualData>(count, sizeClass, false, pick(2) == 0);
            o.written.assign(count, -1);
            o.held.assign(count, nullptr);
            objects.push_back(std::move(o));
        } else if (op == 1 && objects.size() > 1) {
            const int i = pick(static_cast<int>(objects.size()));
            for (unsigned int s = 0; s < objects[i].held.size(); ++s)
                objects[i].data->CheckIn(s, objects[i].held[s], false, false);
            objects.erase(objects.begin() + i);
        } else if (op == 2) {
            Object& o = objects[pick(static_cast<int>(objects.size()))];
            const unsigned int count = 1 + pick(12);
            // Slots about to be cut off are checked in first, because their tiles are released by
            // SetTileCount. Slots that aren't held pass a null pointer here.
            for (unsigned int s = count; s < o.held.size(); ++s)
                o.data->CheckIn(s, o.held[s], false, false);
            o.data->SetTileCount(count);
            o.written.resize(count, -1);
            o.held.resize(count, nullptr);
        } else if (op == 3) {
            // From 256 to 16384 bytes, against blocks of 256 to 2048, so budgets are often too
            // small for the loaded tiles and force unloading.
            heap.SetVirtualMaximum(256u * (1 + pick(64)));
        } else {
            Object& o = objects[pick(static_cast<int>(objects.size()))];
            const unsigned int s = pick(static_cast<int>(o.held.size()));
            // A non-null pointer means the slot is checked out. Nothing here resets it, so the
            // test counts on CheckIn to clear the pointer it is given.
            if (o.held[s]) {
                const bool change = pick(2) == 0;
                if (change) {
                    o.written[s] = pick(256);
                    Fill(o.held[s], static_cast<unsigned char>(o.written[s]));
                }
                o.data->CheckIn(s, o.held[s], change, pick(2) == 0);
            } else {
                o.data->CheckOut(s, o.held[s], pick(2) == 0);
                // A slot that was never filled has no defined content, so there is nothing to
                // compare.
                if (o.written[s] >= 0) {
                    ASSERT_TRUE(Holds(o.held[s], static_cast<unsigned char>(o.written[s]))) << step;
                }
            }
        }
        const std::string fault = heap.CheckLists();
        ASSERT_EQ(fault, "") << "step " << step;
        if (op == 3) {
            // Checked only right after a budget change, since later check-outs may go over it
            // while tiles are locked. With a budget of 512 and three locked blocks of 2048, the
            // total may be up to 6144.
            std::uint64_t locked = 0;
            for (const CVirtualBlock* b = heap.GetLRUHead(); b; b = b->GetNext())
                if (b->GetTile()->GetLockCount() > 0)
                    locked += b->GetBytes();
            // A new budget is kept unless what is checked out alone exceeds it.
            ASSERT_LE(heap.GetTotalBytes(), std::max(heap.GetVirtualMaximum(), locked)) << step;
        }
    }
    for (Object& o : objects)
        for (unsigned int s = 0; s < o.held.size(); ++s)
            o.data->CheckIn(s, o.held[s], false, false);
    objects.clear();
    ExpectSound();
    // The walk went through the swap files, both ways.
    EXPECT_GT(fake_.port.writes, 100);
    // Makes sure the run really unloaded and reloaded tiles; with everything kept in memory the
    // content checks would prove little.
    EXPECT_GT(fake_.port.reads, 100);
}

} // namespace

/*
 * Exercises three layers of paged sample storage: blocks that hold memory, tiles that load and
 * lock a block, and data objects whose slots hold tiles taken from a shared heap. Slots can be
 * filled one at a time on first use or all together, and tiles given up go back to the heap's free
 * lists. The block allocator is static state shared by all blocks. The tests that construct data
 * call Heap() first, and some watch file traffic through the counters in fake_.
 */
#include <cstring>

#include "VirtualTestSupport.h"

namespace {

using namespace Kalvex;
using namespace vtest;

// The allocator is static and would carry over from one test to the next, so it is set back to
// none on both sides of each test.
class BlockAllocator : public ::testing::Test {
protected:
    void SetUp() override { CVirtualBlock::SetAllocator(nullptr); }
    void TearDown() override { CVirtualBlock::SetAllocator(nullptr); }
};

TEST_F(BlockAllocator, WithoutAnAllocatorBlocksComeFromTheCHeap)
{
    CVirtualBlock block(4);
    EXPECT_TRUE(block.OwnsMemory());
    // A size class c stands for 256 << c bytes: class 4 gives 4096, class 0 gives 256 and class 15
    // gives 8388608.
    EXPECT_EQ(block.GetBytes(), 4096u);
    EXPECT_EQ(block.GetSizeClass(), 4);
    EXPECT_EQ(block.GetTile(), nullptr);
    std::memset(block.GetData(), 0xA5, 4096); // the whole block is writable
    EXPECT_EQ(block.GetData()[4095], 0xA5);
}

TEST_F(BlockAllocator, AnInstalledAllocatorGivesAndTakesEveryBlock)
{
    CountingAllocator::Counts counts;
    CVirtualBlock::SetAllocator(new CountingAllocator(counts));
    {
        // The inner scope destroys both blocks before the totals are checked, so the frees can be
        // counted.
        CVirtualBlock small(0);
        CVirtualBlock large(15);
        EXPECT_FALSE(small.OwnsMemory());
        // The lookup by address throws for an unknown pointer, so this also shows that the memory
        // came from the installed allocator.
        EXPECT_EQ(counts.blocks.at(small.GetData()), 256u);
        EXPECT_EQ(counts.blocks.at(large.GetData()), 8388608u);
    }
    EXPECT_EQ(counts.allocations, 2);
    EXPECT_EQ(counts.frees, 2);
    EXPECT_TRUE(counts.blocks.empty());
}

// One refusal is final: the allocator is asked once, and the constructor throws instead of turning
// to the C heap.
TEST_F(BlockAllocator, ARefusingAllocatorRaisesNotEnoughMemoryWithoutTryingTheCHeap)
{
    CountingAllocator::Counts counts;
    CVirtualBlock::SetAllocator(new CountingAllocator(counts, 0));
    EXPECT_EQ(ThrownCode([] { CVirtualBlock block(3); }), -108);
    EXPECT_EQ(counts.allocations, 1);
}

TEST_F(BlockAllocator, SetAllocatorKeepsTheSameOneAndDeletesAnotherFirst)
{
    CountingAllocator::Counts first, second;
    auto* a = new CountingAllocator(first);
    CVirtualBlock::SetAllocator(a);
    // Setting the same pointer again must not delete it, or the static would be left pointing at a
    // destroyed allocator.
    CVirtualBlock::SetAllocator(a);
    EXPECT_FALSE(first.deleted);
    EXPECT_EQ(CVirtualBlock::GetAllocator(), a);
    auto* b = new CountingAllocator(second);
    CVirtualBlock::SetAllocator(b);
    EXPECT_TRUE(first.deleted);
    EXPECT_EQ(CVirtualBlock::GetAllocator(), b);
    // Null deletes the current allocator too, and leaves none installed.
    CVirtualBlock::SetAllocator(nullptr);
    EXPECT_TRUE(second.deleted);
    EXPECT_EQ(CVirtualBlock::GetAllocator(), nullptr);
}

using VirtualTiles = HeapTest;

TEST_F(VirtualTiles, PositionsCarryTheSwapIndexAndTheSlotOffset)
{
    CVirtualTile tile(5, 7, 0x123400);
    // The swap index sits in bits 28 and up, and the offset below it in units of 256 bytes:
    // 0x123400 becomes 0x1234, and with index 7 the position is 0x70001234.
    EXPECT_EQ(tile.GetSwapPosition(), (7u << 28) | 0x1234u);
    EXPECT_EQ(tile.GetPackSize(), 5);
    EXPECT_EQ(tile.GetBlockClass(), 5);
    EXPECT_EQ(tile.GetLockCount(), 0u);
    EXPECT_EQ(tile.GetFlags(), 0);
    EXPECT_EQ(tile.GetBlock(), nullptr);
}

// Each check-out adds a lock and hands out the same block, and each check-in with a real block
// takes one lock away. The tile can be unloaded only once the count is back at zero.
TEST_F(VirtualTiles, CheckOutLocksAndCheckInWithANullBlockChangesNothing)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(1, 0, false, true);
    CVirtualTile* tile = data.GetTile(0);
    CVirtualBlock* block = nullptr;
    tile->CheckOut(block, true);
    CVirtualBlock* again = nullptr;
    tile->CheckOut(again, true);
    EXPECT_EQ(block, again);
    EXPECT_EQ(tile->GetLockCount(), 2u);
    EXPECT_FALSE(tile->IsUnloadable());
    CVirtualBlock* none = nullptr;
    // A null block means there is nothing to return, so neither the lock count nor the changed
    // mark moves, although the call asks for a change.
    tile->CheckIn(none, true, true);
    EXPECT_EQ(tile->GetLockCount(), 2u);
    EXPECT_FALSE(tile->Has(CVirtualTile::kChanged));
    // Checking in clears the caller's pointer, so it can't be used after its lock is gone. One
    // lock remains, held through block.
    tile->CheckIn(again, false, false);
    EXPECT_EQ(again, nullptr);
    tile->CheckIn(block, true, false);
    EXPECT_EQ(tile->GetLockCount(), 0u);
    EXPECT_TRUE(tile->Has(CVirtualTile::kChanged));
    EXPECT_TRUE(tile->IsUnloadable());
    // A limit of zero forces the unlocked tile out. Its changed samples are saved first, which is
    // why the flags end as stored and no longer changed.
    heap.SetVirtualMaximum(0);
    EXPECT_FALSE(tile->IsLoaded());
    EXPECT_EQ(tile->GetFlags(), CVirtualTile::kInUse | CVirtualTile::kStored);
}

// The tile has its place in the heap but no block, so there are no samples to mark, write or drop.
// All four calls must leave the flags alone and cause no write.
TEST_F(VirtualTiles, ChangedOnAnUnloadedTileDoesNotMarkIt)
{
    Heap();
    CVirtualData data(1, 1, false, true);
    CVirtualTile* tile = data.GetTile(0);
    tile->Changed();
    tile->Touch();
    tile->Flush();
    tile->Unload();
    EXPECT_EQ(tile->GetFlags(), CVirtualTile::kInUse);
    EXPECT_FALSE(tile->IsLoaded());
    EXPECT_EQ(fake_.port.writes, 0);
}

TEST_F(VirtualTiles, PackedTilesStayLoadedAndKeepTheirSamples)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(2, 8, true, true);
    // Here the pack size differs from the block class: pack size 2 with blocks of class 8. For the
    // unpacked data in ACopyHasTheShapeAndNoTiles both are 5.
    EXPECT_EQ(data.GetPackSize(), 2);
    CVirtualBlock* block = nullptr;
    data.CheckOut(0, block, true);
    EXPECT_EQ(block->GetBytes(), 65536u);
    // 13 is odd, so the pattern runs through all 256 byte values before it repeats; a cleared
    // block, or one shifted by less than 256 bytes, would not match.
    for (std::uint32_t i = 0; i < 65536; ++i)
        block->GetData()[i] = static_cast<unsigned char>(i * 13);
    data.CheckIn(0, block, true, true);
    CVirtualTile* tile = data.GetTile(0);
    EXPECT_TRUE(tile->Has(CVirtualTile::kPacked));
    tile->Flush();
    EXPECT_EQ(tile->GetFlags(), CVirtualTile::kInUse | CVirtualTile::kPacked | CVirtualTile::kStored);
    // Three separate ways of pushing a tile out: a limit of zero, a request to free bytes, and a
    // direct unload. The packed tile has to stay loaded through all of them.
    heap.SetVirtualMaximum(0);
    heap.FreeVirtualBytes(1 << 20);
    tile->Unload();
    ASSERT_TRUE(tile->IsLoaded());
    data.CheckOut(0, block, true);
    // The comparison is gathered in one flag so that a mismatch is reported once instead of up to
    // 65536 times.
    bool same = true;
    for (std::uint32_t i = 0; i < 65536; ++i)
        same = same && block->GetData()[i] == static_cast<unsigned char>(i * 13);
    EXPECT_TRUE(same);
    data.CheckIn(0, block, false, false);
    EXPECT_EQ(fake_.port.writes + fake_.port.reads, 0);
    ExpectSound();
}

using VirtualData = HeapTest;

// The heap links its data objects both ways in order of construction, and a copy joins the list
// like any other. Removing the middle, the head and then the last one checks that the neighbours
// and the head pointer are relinked.
TEST_F(VirtualData, RegistersWithTheHeapInOrderOfConstruction)
{
    CVirtualHeap& heap = Heap();
    auto a = std::make_unique<CVirtualData>(3, false);
    auto b = std::make_unique<CVirtualData>(2, 3, false, false);
    auto c = std::make_unique<CVirtualData>(*b);
    EXPECT_EQ(heap.GetFirstData(), a.get());
    EXPECT_EQ(a->GetNextData(), b.get());
    EXPECT_EQ(b->GetNextData(), c.get());
    EXPECT_EQ(c->GetPreviousData(), b.get());
    b.reset();
    EXPECT_EQ(a->GetNextData(), c.get());
    EXPECT_EQ(c->GetPreviousData(), a.get());
    ExpectSound();
    a.reset();
    EXPECT_EQ(heap.GetFirstData(), c.get());
    c.reset();
    EXPECT_EQ(heap.GetFirstData(), nullptr);
    ExpectSound();
}

TEST_F(VirtualData, ACopyHasTheShapeAndNoTiles)
{
    Heap();
    CVirtualData data(4, 5, false, true);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_NE(data.GetTile(i), nullptr);
    CVirtualData copy(data);
    EXPECT_EQ(copy.GetTileCount(), 4u);
    EXPECT_EQ(copy.GetBlockClass(), 5);
    EXPECT_EQ(copy.GetTileBytes(), 8192u);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.GetTile(i), nullptr);
    CVirtualBlock* block = nullptr;
    // Checking out an empty slot acquires a tile for it on the spot. It must be a new one, because
    // sharing a tile with the source would let one object overwrite the other's samples.
    copy.CheckOut(2, block, true);
    ASSERT_NE(copy.GetTile(2), nullptr);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_NE(copy.GetTile(2), data.GetTile(i));
    copy.CheckIn(2, block, false, true);
    CVirtualData assigned(1, 0, false, true);
    // Assignment replaces the old shape of one tile in class 0, and like copying it brings no
    // tiles along.
    assigned = data;
    EXPECT_EQ(assigned.GetTileCount(), 4u);
    EXPECT_EQ(assigned.GetBlockClass(), 5);
    EXPECT_EQ(assigned.GetPackSize(), 5);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(assigned.GetTile(i), nullptr);
    CVirtualData& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.GetTileCount(), 4u);
    ExpectSound();
}

// Slots are released as 5, 4, 3, 2, so slot 2's tile ends up first in the free list and the tiles
// line up in slot order.
TEST_F(VirtualData, ShrinkingReleasesTheRemovedSlotsHighestFirst)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(6, 4, false, true);
    std::vector<CVirtualTile*> tiles;
    for (unsigned int i = 0; i < 6; ++i)
        tiles.push_back(data.GetTile(i));
    data.SetTileCount(2);
    EXPECT_EQ(data.GetTileCount(), 2u);
    // Each release goes to the head of the free list, so the last released leads.
    const CVirtualTile* t = heap.GetFreeTiles(4);
    for (unsigned int slot : {2u, 3u, 4u, 5u}) {
        EXPECT_EQ(t, tiles[slot]) << slot;
        t = t->GetNext();
    }
    // Growing again adds empty slots; the tiles released before do not come back by themselves,
    // and the slots that were kept still hold theirs.
    data.SetTileCount(5);
    EXPECT_EQ(data.GetTile(1), tiles[1]);
    for (unsigned int i = 2; i < 5; ++i)
        EXPECT_EQ(data.GetTile(i), nullptr);
    ExpectSound();
}

TEST_F(VirtualData, AllocateTakesEveryMissingSlotInOneBatchInSlotOrder)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(5, 9, false, false);
    CVirtualBlock* block = nullptr;
    // Filling slot 1 first leaves a gap in the sequence, so Allocate has to find the missing slots
    // instead of counting from the front.
    data.CheckOut(1, block, true);
    data.CheckIn(1, block, false, true);
    const std::uint64_t length = heap.GetSwap(0)->GetLength();
    data.Allocate();
    EXPECT_EQ(heap.GetSwap(0)->GetLength(), length + 4 * 131072u);
    // Slots 0, 2, 3 and 4 lie one after another in the file.
    const std::uint32_t first = data.GetTile(0)->GetSwapPosition();
    // Positions count in units of 256 bytes, so a class 9 slot of 131072 bytes takes 512. Slot 2
    // is second in the batch at +512, slot 3 follows at +1024 and slot 4 at +1536.
    EXPECT_EQ(data.GetTile(2)->GetSwapPosition(), first + 512);
    EXPECT_EQ(data.GetTile(4)->GetSwapPosition(), first + 1536);
    EXPECT_EQ(heap.GetFreeTileCount(9), 0u);
    ExpectSound();
}

// Ten tiles are wanted but 200 KiB holds only three of 64 KiB, with 8 KiB left over. A constructor
// that throws gets no destructor call, so it must itself return those three tiles and leave the
// heap's list.
TEST_F(VirtualData, AFailedAllocationGivesBackEveryTileAndUnregisters)
{
    fake_.fileFree = CVirtualSwap::kReserve + 200 * kKiB; // three 64 KiB slots
    CVirtualHeap& heap = Heap();
    EXPECT_EQ(ThrownError([] { CVirtualData data(10, 8, false, true); }),
              "$$$/Kalvex/VirtualHeap/AcquireTileError=No more virtual tiles can be allocated.");
    EXPECT_EQ(heap.GetFirstData(), nullptr);
    EXPECT_EQ(heap.GetFreeTileCount(8), 3u);
    ExpectSound();
    // The three returned tiles are enough for this object, which uses up the free list without
    // needing more room in the file.
    CVirtualData fits(3, 8, false, true);
    EXPECT_EQ(heap.GetFreeTileCount(8), 0u);
}

// Dispose returns the tiles to the heap and keeps the slot count. Initialize only clears the
// slots, so whoever calls it must still hold the tile pointers or the tiles can't be released.
TEST_F(VirtualData, DisposeReleasesAndInitializeForgetsTheTiles)
{
    CVirtualHeap& heap = Heap();
    CVirtualData data(3, 2, false, true);
    const unsigned int free = heap.GetFreeTileCount(2);
    data.Dispose();
    EXPECT_EQ(data.GetTileCount(), 3u);
    EXPECT_EQ(heap.GetFreeTileCount(2), free + 3);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(data.GetTile(i), nullptr);
    EXPECT_EQ(data.Define(0, nullptr), 0);
    data.Allocate();
    // The pointers are saved before Initialize, since afterwards the slots no longer lead to these
    // tiles.
    std::vector<CVirtualTile*> tiles;
    for (unsigned int i = 0; i < 3; ++i)
        tiles.push_back(data.GetTile(i));
    data.Initialize();
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(data.GetTile(i), nullptr);
    EXPECT_EQ(heap.GetFreeTileCount(2), free); // still held, by nobody now
    for (CVirtualTile* tile : tiles)
        heap.ReleaseTile(tile);
    ExpectSound();
}

} // namespace

#pragma once
// The record of one virtual tile: its permanent slot in a swap file, its memory
// block while loaded, a lock count and state flags. A tile loads itself (a block
// from the heap, its slot read back), writes itself back when changed and unloads.
// Tiles are made by swap files and deleted only by the heap.
#include <cstdint>

namespace Kalvex {

class CVirtualBlock;

class CVirtualTile {
public:
    enum : unsigned char {
        kInUse = 1, // handed out by the heap
        kStored = 2, // the slot holds the tile's latest data
        kChanged = 4, // the block holds data not yet written to the slot
        kPacked = 8, // the block class is larger than the pack size
        kNoReload = 16, // loading does not read the slot
    };

    CVirtualTile(unsigned char packSize, unsigned int swapIndex, std::uint64_t offset);
    ~CVirtualTile() = default;
    CVirtualTile(const CVirtualTile&) = delete;
    CVirtualTile& operator=(const CVirtualTile&) = delete;

    // The block becomes the most recently used, when there is one.
    void Touch();
    // Marks a loaded tile changed and touches it; an unloaded tile is left alone.
    void Changed();
    // Writes a loaded, changed tile to its slot.
    void Flush();
    // Loads, then locks the block in memory until the matching CheckIn.
    void CheckOut(CVirtualBlock*& block, bool touch);
    // Nothing for a null block; otherwise unlocks and clears it.
    void CheckIn(CVirtualBlock*& block, bool changed, bool touch);
    bool IsUnloadable() const;
    // A block from the heap, then the slot read back when it holds the data. A failed
    // read gives the block back: the tile stays unloaded and stored.
    void Load();
    // Flushes, then gives the block to the heap's free list.
    void Unload();

    CVirtualTile* GetNext() const { return next_; }
    CVirtualBlock* GetBlock() const { return block_; }
    bool IsLoaded() const { return block_ != nullptr; }
    std::uint32_t GetSwapPosition() const { return swapPosition_; }
    unsigned int GetLockCount() const { return lockCount_; }
    unsigned char GetFlags() const { return flags_; }
    bool Has(unsigned char flag) const { return (flags_ & flag) != 0; }
    void SetFlags(unsigned char flags) { flags_ = flags; }
    unsigned char GetPackSize() const { return classes_ >> 4; }
    unsigned char GetBlockClass() const { return classes_ & 0x0F; }
    std::uint32_t GetSlotBytes() const { return std::uint32_t(256) << GetPackSize(); }

private:
    friend class CVirtualHeap;
    friend class CVirtualSwap;

    void SetBlockClass(unsigned char blockClass) { classes_ = (classes_ & 0xF0) | (blockClass & 0x0F); }
    // Reads or writes the slot with the tile locked; the lock is restored on failure.
    void TransferSlot(bool write);

    CVirtualTile* next_ = nullptr;
    CVirtualBlock* block_ = nullptr;
    std::uint32_t swapPosition_ = 0;
    std::uint16_t lockCount_ = 0;
    unsigned char flags_ = 0;
    unsigned char classes_ = 0;
};

} // namespace Kalvex

#pragma once
// An array of virtual tile slots with one block class and one pack size: the
// storage behind a virtual pixmap. Tiles are acquired from the heap on demand or
// all at once and released when the array shrinks or dies. Slot indices are the
// caller's to keep below the count.
#include <cstdint>

#include "framework/foundation/CBlock.h"

namespace Kalvex {

class CVirtualBlock;
class CVirtualTile;

class CVirtualData : public CMemoryBlock {
public:
    // Registers with the heap (which makes the swap files the first time).
    CVirtualData(unsigned char blockClass, bool packed);
    // That many empty slots; with allocate every one gets a tile, and a failure
    // gives back every tile acquired.
    CVirtualData(unsigned int tileCount, unsigned char blockClass, bool packed, bool allocate);
    // The same shape with every slot empty: tiles are not copied.
    CVirtualData(const CVirtualData& other);
    ~CVirtualData() override;
    CVirtualData& operator=(const CVirtualData& other);

    unsigned int GetTileCount() const { return tileCount_; }
    // Grows with empty slots, or releases the tiles of the removed slots, highest first.
    void SetTileCount(unsigned int count);
    // Empties every slot without releasing the tiles.
    void Initialize();
    std::uint32_t GetTileBytes() const { return std::uint32_t(256) << blockClass_; }
    unsigned char GetBlockClass() const { return blockClass_; }
    unsigned char GetPackSize() const { return packSize_; }
    int Define(unsigned int slot, CVirtualBlock* block);
    // Gives every empty slot a tile, the missing slots taken in one batch.
    void Allocate();
    // Releases every tile, last slot first; the count stays.
    void Dispose();

    CVirtualTile* GetTile(unsigned int slot) const { return Slots()[slot]; }
    void SetTile(unsigned int slot, CVirtualTile* tile) { Slots()[slot] = tile; }
    void TouchTile(unsigned int slot);
    void ChangedTile(unsigned int slot);
    void FlushTile(unsigned int slot);
    // An empty slot first gets a tile.
    void CheckOut(unsigned int slot, CVirtualBlock*& block, bool touch);
    void CheckIn(unsigned int slot, CVirtualBlock*& block, bool changed, bool touch);

    CVirtualData* GetNextData() const { return next_; }
    CVirtualData* GetPreviousData() const { return previous_; }

private:
    friend class CVirtualHeap;

    CVirtualTile** Slots() const { return reinterpret_cast<CVirtualTile**>(GetData()); }
    void Register();
    // Releases the tiles of slots [from, tileCount_), highest first.
    void ReleaseFrom(unsigned int from);

    unsigned int tileCount_ = 0;
    CVirtualData* next_ = nullptr;
    CVirtualData* previous_ = nullptr;
    unsigned char blockClass_ = 0;
    unsigned char packSize_ = 0;
};

} // namespace Kalvex

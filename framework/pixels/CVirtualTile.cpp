/*
 * Moves a tile's pixels between its memory block and its swap slot, with the heap supplying the
 * block and the slot's port and offset. CheckOut loads and locks, CheckIn unlocks and may set
 * kChanged, and Unload flushes a changed block before freeing it.
 */
#include "framework/pixels/CVirtualTile.h"

#include "framework/foundation/CFilePort.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualHeap.h"

namespace Kalvex {

// The slot's place fits 32 bits: the offset in 256-byte units below, swapIndex in the top four.
// Index 2 and offset 1024 give 0x20000004, so offset must be a multiple of 256 below 68719476736.
CVirtualTile::CVirtualTile(unsigned char packSize, unsigned int swapIndex, std::uint64_t offset)
    : swapPosition_(static_cast<std::uint32_t>(offset / 256) | (static_cast<std::uint32_t>(swapIndex) << 28)),
      classes_(static_cast<unsigned char>(((packSize & 0x0F) << 4) | (packSize & 0x0F)))
{}

void CVirtualTile::Touch()
{
    if (block_)
        CVirtualHeap::Get(true)->TouchTileBlock(this);
}

void CVirtualTile::Changed()
{
    if (!block_)
        return;
    flags_ |= kChanged;
    Touch();
}

void CVirtualTile::TransferSlot(bool write)
{
    // The lock keeps IsUnloadable false while the transfer uses the block.
    ++lockCount_;
    try {
        CFilePort* port = nullptr;
        std::uint64_t offset = 0;
        CVirtualHeap::Get(true)->GetSwapIndexInfo(swapPosition_, port, offset);
        if (write) {
            port->WriteAt(block_->GetData(), GetSlotBytes(), offset);
        } else {
            port->ReadAt(block_->GetData(), GetSlotBytes(), offset);
        }
    } catch (...) {
        --lockCount_;
        throw;
    }
    --lockCount_;
}

void CVirtualTile::Flush()
{
    if (!block_ || !(flags_ & kChanged))
        return;
    // A packed tile is never unloaded, so its block stays its only copy.
    if (!(flags_ & kPacked))
        TransferSlot(true);
    // Not reached when the write throws, so kChanged stays and a later Flush tries again.
    flags_ = static_cast<unsigned char>((flags_ & ~kChanged) | kStored);
}

void CVirtualTile::CheckOut(CVirtualBlock*& block, bool touch)
{
    // Load comes first: if it throws, no lock is left behind.
    Load();
    ++lockCount_;
    block = block_;
    if (touch)
        Touch();
}

void CVirtualTile::CheckIn(CVirtualBlock*& block, bool changed, bool touch)
{
    if (!block)
        return;
    if (lockCount_ > 0)
        --lockCount_;
    block = nullptr;
    if (changed) {
        Changed();
    } else if (touch) {
        Touch();
    }
}

bool CVirtualTile::IsUnloadable() const
{
    return block_ && lockCount_ == 0 && !(flags_ & kPacked);
}

void CVirtualTile::Load()
{
    if (block_)
        return;
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    heap->AllocateTileBlock(this);
    if ((flags_ & kStored) && !(flags_ & kNoReload) && !(flags_ & kPacked)) {
        try {
            TransferSlot(false);
        } catch (...) {
            // The block holds no pixels now; handing it out would show garbage.
            heap->FreeTileBlock(this);
            throw;
        }
    }
}

void CVirtualTile::Unload()
{
    if (!block_ || (flags_ & kPacked))
        return;
    // If the write throws, the block is kept, since it still holds the only current pixels.
    Flush();
    CVirtualHeap::Get(true)->FreeTileBlock(this);
}

} // namespace Kalvex

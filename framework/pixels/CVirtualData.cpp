#include "framework/pixels/CVirtualData.h"

#include "framework/pixels/CVirtualHeap.h"
#include "framework/pixels/CVirtualTile.h"

namespace Kalvex {

namespace {
unsigned char PackSizeFor(unsigned char blockClass, bool packed)
{
    return packed ? CVirtualHeap::MinPackSize(blockClass) : blockClass;
}
} // namespace

void CVirtualData::Register()
{
    CVirtualHeap::Get(true)->AddData(this);
}

CVirtualData::CVirtualData(unsigned char blockClass, bool packed)
    : blockClass_(blockClass), packSize_(PackSizeFor(blockClass, packed))
{
    Register();
}

CVirtualData::CVirtualData(unsigned int tileCount, unsigned char blockClass, bool packed, bool allocate)
    : blockClass_(blockClass), packSize_(PackSizeFor(blockClass, packed))
{
    CMemoryBlock::Allocate(std::uint64_t(tileCount) * sizeof(CVirtualTile*), 0);
    tileCount_ = tileCount;
    Register();
    if (!allocate)
        return;
    try {
        Allocate();
    } catch (...) {
        CVirtualHeap* heap = CVirtualHeap::Get(false);
        if (heap) {
            heap->RemoveData(this);
            ReleaseFrom(0);
        }
        BaseFree();
        throw;
    }
}

CVirtualData::CVirtualData(const CVirtualData& other)
    : CMemoryBlock(), blockClass_(other.blockClass_), packSize_(other.packSize_)
{
    CMemoryBlock::Allocate(std::uint64_t(other.tileCount_) * sizeof(CVirtualTile*), 0);
    tileCount_ = other.tileCount_;
    Register();
}

CVirtualData::~CVirtualData()
{
    try {
        if (CVirtualHeap* heap = CVirtualHeap::Get(false)) {
            heap->RemoveData(this);
            ReleaseFrom(0);
        }
    } catch (...) {}
}

CVirtualData& CVirtualData::operator=(const CVirtualData& other)
{
    if (this == &other)
        return *this;
    SetTileCount(0);
    blockClass_ = other.blockClass_;
    packSize_ = other.packSize_;
    SetTileCount(other.tileCount_);
    return *this;
}

void CVirtualData::ReleaseFrom(unsigned int from)
{
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    for (unsigned int slot = tileCount_; slot > from; --slot) {
        CVirtualTile*& tile = Slots()[slot - 1];
        if (!tile)
            continue;
        CVirtualTile* doomed = tile;
        tile = nullptr;
        heap->ReleaseTile(doomed);
    }
}

void CVirtualData::SetTileCount(unsigned int count)
{
    if (count == tileCount_)
        return;
    if (count > tileCount_) {
        Resize(std::uint64_t(count) * sizeof(CVirtualTile*), 0);
    } else {
        ReleaseFrom(count);
        BaseAlloc(std::uint64_t(count) * sizeof(CVirtualTile*), true);
    }
    tileCount_ = count;
}

void CVirtualData::Initialize()
{
    for (unsigned int slot = 0; slot < tileCount_; ++slot)
        Slots()[slot] = nullptr;
}

int CVirtualData::Define(unsigned int, CVirtualBlock*)
{
    return 0;
}

void CVirtualData::Allocate()
{
    unsigned int empty = 0;
    for (unsigned int slot = 0; slot < tileCount_; ++slot)
        if (!Slots()[slot])
            ++empty;
    if (empty == 0)
        return;
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    heap->PreAllocateTiles(packSize_, empty);
    for (unsigned int slot = 0; slot < tileCount_; ++slot)
        if (!Slots()[slot])
            Slots()[slot] = heap->AcquireTile(blockClass_, packSize_, 1);
}

void CVirtualData::Dispose()
{
    ReleaseFrom(0);
}

void CVirtualData::TouchTile(unsigned int slot)
{
    if (CVirtualTile* tile = Slots()[slot])
        tile->Touch();
}

void CVirtualData::ChangedTile(unsigned int slot)
{
    if (CVirtualTile* tile = Slots()[slot])
        tile->Changed();
}

void CVirtualData::FlushTile(unsigned int slot)
{
    if (CVirtualTile* tile = Slots()[slot])
        tile->Flush();
}

void CVirtualData::CheckOut(unsigned int slot, CVirtualBlock*& block, bool touch)
{
    CVirtualTile*& tile = Slots()[slot];
    if (!tile)
        tile = CVirtualHeap::Get(true)->AcquireTile(blockClass_, packSize_, 1);
    tile->CheckOut(block, touch);
}

void CVirtualData::CheckIn(unsigned int slot, CVirtualBlock*& block, bool changed, bool touch)
{
    CVirtualTile* tile = Slots()[slot];
    if (tile && block)
        tile->CheckIn(block, changed, touch);
}

} // namespace Kalvex

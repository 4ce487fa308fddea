#include "framework/pixels/CVirtualHeap.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

#include "framework/foundation/CError.h"
#include "framework/foundation/CService.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/foundation/CVolume.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/foundation/NumberText.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualData.h"
#include "framework/pixels/CVirtualSwap.h"
#include "framework/pixels/CVirtualTile.h"
#include "platform/system/Clock.h"

namespace Kalvex {

namespace {

constexpr std::uint64_t kMinimumMaximum = 16777216; // 16 MiB
constexpr std::uint64_t kFileSpan = 68719476736ull; // one swap file's 64 GiB
constexpr std::size_t kMaxVolumes = 64;
constexpr const char* kAcquireTileError =
    "$$$/Kalvex/VirtualHeap/AcquireTileError=No more virtual tiles can be allocated.";

CServiceT<CVirtualHeap>& InitVirtualHeapService()
{
    static CServiceT<CVirtualHeap> holder;
    return holder;
}

// Set up at load time, so that the holder outlives everything made later.
[[maybe_unused]] CServiceT<CVirtualHeap>& gHeapService = InitVirtualHeapService();

CVirtualBlock* PopFree(CVirtualBlock*& head)
{
    CVirtualBlock* block = head;
    head = block->GetNext();
    return block;
}

} // namespace

CVirtualHeap* CVirtualHeap::Get(bool create)
{
    return InitVirtualHeapService().Get(create);
}

void CVirtualHeap::DisposeInstance()
{
    InitVirtualHeapService().Dispose();
}

unsigned char CVirtualHeap::MinPackSize(unsigned char sizeClass)
{
    return sizeClass <= 6 ? 0 : static_cast<unsigned char>(sizeClass - 6);
}

std::uint64_t CVirtualHeap::DefaultVirtualMaximum(std::uint64_t physicalBytes)
{
    const auto half = static_cast<std::uint64_t>(RoundF(static_cast<double>(physicalBytes) * 0.5));
    return std::max(half, kMinimumMaximum);
}

CVirtualHeap::CVirtualHeap()
    : CObjectBlock(0, 32), virtualMaximum_(DefaultVirtualMaximum(GetPhysicalRAM())), reliever_(*this)
{
    CMemoryReliever::Install(&reliever_);
}

CVirtualHeap::~CVirtualHeap()
{
    CMemoryReliever::Remove(&reliever_);
    try {
        DisposeContents();
    } catch (...) {}
}

void CVirtualHeap::Reliever::MemoryNeeded(std::uint64_t size)
{
    heap_.MemoryNeeded(size);
}

CSwapVolumes& CVirtualHeap::Volumes() const
{
    return swapVolumes_ ? *swapVolumes_ : CSwapVolumes::Platform();
}

void CVirtualHeap::EnsureSwap()
{
    if (!swapReady_)
        InitSwap(nullptr);
}

void CVirtualHeap::Dispose()
{
    Busy busy(*this);
    DisposeContents();
}

void CVirtualHeap::DisposeContents()
{
    // A data object still alive keeps empty slots and no link into the heap, rather
    // than tiles whose blocks and swap files are about to go.
    while (dataHead_) {
        CVirtualData* data = dataHead_;
        for (unsigned int slot = 0; slot < data->GetTileCount(); ++slot) {
            CVirtualTile* tile = data->GetTile(slot);
            if (!tile)
                continue;
            if (tile->block_)
                tile->block_->tile_ = nullptr;
            delete tile;
            data->SetTile(slot, nullptr);
        }
        dataHead_ = data->next_;
        data->next_ = nullptr;
        data->previous_ = nullptr;
    }
    dataTail_ = nullptr;
    for (CVirtualBlock*& head : freeBlocks_) {
        while (head)
            delete PopFree(head);
    }
    while (lruHead_) {
        CVirtualBlock* block = lruHead_;
        lruHead_ = block->next_;
        delete block;
    }
    lruTail_ = nullptr;
    for (int p = 0; p < kClasses; ++p) {
        while (freeTileHead_[p]) {
            CVirtualTile* tile = freeTileHead_[p];
            freeTileHead_[p] = tile->next_;
            delete tile;
        }
        freeTileTail_[p] = nullptr;
        freeTileCount_[p] = 0;
    }
    for (unsigned int i = CountSwaps(); i > 0; --i) {
        CVirtualSwap* swap = Swaps()[i - 1];
        Swaps()[i - 1] = nullptr;
        delete swap; // empties and deletes the file, silently
    }
    BaseFree();
    totalBytes_ = 0;
    freeBytes_ = 0;
}

void CVirtualHeap::SetVirtualMaximum(std::uint64_t bytes)
{
    Busy busy(*this);
    virtualMaximum_ = bytes;
    if (totalBytes_ > virtualMaximum_)
        DisposeVirtualBytes(totalBytes_ - virtualMaximum_);
}

std::uint64_t CVirtualHeap::MemoryNeeded(std::uint64_t bytes)
{
    // An allocation made inside one of the heap's own operations (a write-back) must
    // not walk lists that are half updated.
    if (busy_ > 0)
        return 0;
    Busy busy(*this);
    std::uint64_t margin = 65536;
    if (bytes < 65536) {
        margin = 4096;
    } else if (bytes < 1048592) {
        margin = bytes / 16;
    }
    return DisposeVirtualBytes(bytes + margin);
}

CVirtualTile* CVirtualHeap::AcquireTile(unsigned char blockClass, unsigned char packSize, unsigned int count)
{
    Busy busy(*this);
    EnsureSwap();
    if (!freeTileHead_[packSize]) {
        const unsigned int batch = packSize <= 7 ? 1u << (8 - packSize) : 1u;
        PreAllocateTiles(packSize, std::max(count, batch));
    }
    CVirtualTile* tile = freeTileHead_[packSize];
    if (!tile)
        throw CError(kAcquireTileError);
    freeTileHead_[packSize] = tile->next_;
    if (!freeTileHead_[packSize])
        freeTileTail_[packSize] = nullptr;
    --freeTileCount_[packSize];
    tile->next_ = nullptr;
    tile->SetBlockClass(blockClass);
    tile->flags_ |= CVirtualTile::kInUse;
    if (packSize < blockClass)
        tile->flags_ |= CVirtualTile::kPacked;
    return tile;
}

unsigned int CVirtualHeap::PreAllocateTiles(unsigned char packSize, unsigned int count)
{
    Busy busy(*this);
    EnsureSwap();
    std::uint32_t& have = freeTileCount_[packSize];
    for (unsigned int i = 0; i < CountSwaps() && have < count; ++i) {
        CVirtualTile* first = nullptr;
        CVirtualTile* last = nullptr;
        const unsigned int made = Swaps()[i]->AllocateTiles(packSize, count - have, first, last);
        if (made == 0)
            continue;
        if (freeTileTail_[packSize]) {
            freeTileTail_[packSize]->next_ = first;
        } else {
            freeTileHead_[packSize] = first;
        }
        freeTileTail_[packSize] = last;
        have += made;
    }
    return have;
}

void CVirtualHeap::ReleaseTile(CVirtualTile* tile)
{
    if (!tile)
        return;
    Busy busy(*this);
    EnsureSwap();
    if (tile->block_)
        DetachBlock(tile);
    const unsigned char packSize = tile->GetPackSize();
    tile->flags_ = 0;
    tile->SetBlockClass(packSize);
    tile->next_ = freeTileHead_[packSize];
    if (!tile->next_)
        freeTileTail_[packSize] = tile;
    freeTileHead_[packSize] = tile;
    ++freeTileCount_[packSize];
}

void CVirtualHeap::Unlink(CVirtualBlock* block)
{
    if (block->previous_) {
        block->previous_->next_ = block->next_;
    } else {
        lruHead_ = block->next_;
    }
    if (block->next_) {
        block->next_->previous_ = block->previous_;
    } else {
        lruTail_ = block->previous_;
    }
    block->next_ = nullptr;
    block->previous_ = nullptr;
}

void CVirtualHeap::AppendLRU(CVirtualBlock* block)
{
    block->next_ = nullptr;
    block->previous_ = lruTail_;
    if (lruTail_) {
        lruTail_->next_ = block;
    } else {
        lruHead_ = block;
    }
    lruTail_ = block;
}

void CVirtualHeap::PushFree(CVirtualBlock* block)
{
    CVirtualBlock*& head = freeBlocks_[block->sizeClass_];
    block->previous_ = nullptr;
    block->next_ = head;
    if (head)
        head->previous_ = block;
    head = block;
    freeBytes_ += block->GetBytes();
}

void CVirtualHeap::DetachBlock(CVirtualTile* tile)
{
    CVirtualBlock* block = tile->block_;
    block->tile_ = nullptr;
    tile->block_ = nullptr;
    Unlink(block);
    PushFree(block);
}

std::uint64_t CVirtualHeap::FreeTileBlock(CVirtualTile* tile)
{
    Busy busy(*this);
    EnsureSwap();
    if (!tile->block_)
        return 0;
    const std::uint64_t bytes = tile->block_->GetBytes();
    DetachBlock(tile);
    return bytes;
}

void CVirtualHeap::TouchTileBlock(CVirtualTile* tile)
{
    EnsureSwap();
    CVirtualBlock* block = tile->block_;
    if (!block || block == lruTail_)
        return;
    Unlink(block);
    AppendLRU(block);
}

std::uint64_t CVirtualHeap::UnloadLRU(std::uint64_t bytes)
{
    std::uint64_t unloaded = 0;
    for (CVirtualBlock* block = lruHead_; block && unloaded < bytes;) {
        CVirtualBlock* next = block->next_;
        CVirtualTile* tile = block->tile_;
        if (tile->IsUnloadable()) {
            const std::uint64_t size = block->GetBytes();
            tile->Flush();
            DetachBlock(tile);
            unloaded += size;
        }
        block = next;
    }
    return unloaded;
}

std::uint64_t CVirtualHeap::DeleteFree(std::uint64_t bytes)
{
    std::uint64_t deleted = 0;
    for (int c = 0; c < kClasses && deleted < bytes; ++c) {
        CVirtualBlock*& head = freeBlocks_[c];
        while (head && deleted < bytes) {
            CVirtualBlock* block = PopFree(head);
            if (head)
                head->previous_ = nullptr;
            const std::uint64_t size = block->GetBytes();
            totalBytes_ -= size;
            freeBytes_ -= size;
            delete block;
            deleted += size;
        }
    }
    return deleted;
}

void CVirtualHeap::AllocateTileBlock(CVirtualTile* tile)
{
    Busy busy(*this);
    EnsureSwap();
    if (tile->block_)
        return;
    const unsigned char sizeClass = tile->GetBlockClass();
    const std::uint64_t s = std::uint64_t(256) << sizeClass;
    CVirtualBlock* block = nullptr;
    if (!freeBlocks_[sizeClass]) {
        const std::uint64_t headroom = virtualMaximum_ > totalBytes_ ? virtualMaximum_ - totalBytes_ : 0;
        if (s > freeBytes_ + headroom)
            UnloadLRU(s - (freeBytes_ + headroom));
        if (!freeBlocks_[sizeClass]) {
            if (s > headroom)
                DeleteFree(s - headroom);
            try {
                block = new CVirtualBlock(sizeClass);
            } catch (...) {
                DisposeVirtualBytes(s);
                if (totalBytes_ > kMinimumMaximum) {
                    // The platform gives less than the budget promised: hold to 95 % of what
                    // the heap has.
                    const auto cut = static_cast<std::uint64_t>(RoundF(static_cast<double>(totalBytes_) * 0.05));
                    virtualMaximum_ = totalBytes_ - cut;
                    if (totalBytes_ > virtualMaximum_)
                        DisposeVirtualBytes(cut);
                }
                block = new CVirtualBlock(sizeClass);
            }
            totalBytes_ += s;
        }
    }
    if (!block) {
        block = PopFree(freeBlocks_[sizeClass]);
        if (freeBlocks_[sizeClass])
            freeBlocks_[sizeClass]->previous_ = nullptr;
        block->next_ = nullptr;
        freeBytes_ -= s;
    }
    AppendLRU(block);
    block->tile_ = tile;
    tile->block_ = block;
}

std::uint64_t CVirtualHeap::DisposeVirtualBytes(std::uint64_t bytes)
{
    Busy busy(*this);
    const std::uint64_t free = freeBytes_;
    if (free < bytes)
        UnloadLRU(bytes - free);
    return bytes > 0 ? DeleteFree(bytes) : 0;
}

std::uint64_t CVirtualHeap::FreeVirtualBytes(std::uint64_t bytes)
{
    Busy busy(*this);
    return bytes > 0 ? UnloadLRU(bytes) : 0;
}

std::uint64_t CVirtualHeap::DeleteVirtualBytes(std::uint64_t bytes)
{
    Busy busy(*this);
    return bytes > 0 ? DeleteFree(bytes) : 0;
}

void CVirtualHeap::AddData(CVirtualData* data)
{
    Busy busy(*this);
    EnsureSwap();
    data->next_ = nullptr;
    data->previous_ = dataTail_;
    if (dataTail_) {
        dataTail_->next_ = data;
    } else {
        dataHead_ = data;
    }
    dataTail_ = data;
}

void CVirtualHeap::RemoveData(CVirtualData* data)
{
    Busy busy(*this);
    EnsureSwap();
    if (data->previous_) {
        data->previous_->next_ = data->next_;
    } else if (dataHead_ == data) {
        dataHead_ = data->next_;
    }
    if (data->next_) {
        data->next_->previous_ = data->previous_;
    } else if (dataTail_ == data) {
        dataTail_ = data->previous_;
    }
    data->next_ = nullptr;
    data->previous_ = nullptr;
}

void CVirtualHeap::InitSwap(const std::vector<int>* volumes)
{
    if (swapReady_)
        return;
    Busy busy(*this);
    CString base = UInt32ToString(static_cast<unsigned int>(Native::CurrentProcessId()));
    base.Append(CString("_"));
    base.Append(UInt32ToString(CSystemTime::Now().GetOSTime()));
    base.Append(CString("_QVM_"));
    const auto nameOf = [&base](unsigned int n) {
        CString name = base;
        name.Append(UInt32ToString(n));
        return name;
    };

    struct Candidate {
        std::unique_ptr<CVolume> volume;
        std::uint64_t free = 0;
    };
    std::vector<Candidate> table;
    CSwapVolumes& source = Volumes();
    const auto makeSwap = [&](const CDirectory& folder, unsigned int n) {
        InsertSwap(CountSwaps(),
                   new CVirtualSwap(folder, nameOf(n), CVirtualSwap::kReserve, CVirtualSwap::kMaximum, n, &source));
    };
    try {
        table.reserve(kMaxVolumes);
        const auto consider = [&](std::unique_ptr<CVolume> volume, bool qualifies) {
            if (qualifies) {
                const std::uint64_t free = volume->FreeSpace();
                table.push_back({std::move(volume), free});
            }
        };
        if (volumes) {
            for (int element : *volumes) {
                if (table.size() >= kMaxVolumes)
                    break;
                try {
                    std::unique_ptr<CVolume> volume = source.ReferencedVolume(static_cast<short>(element & 0xFFFF));
                    const bool qualifies = !volume->IsRemote() && volume->IsOnline() && !volume->IsReadOnly();
                    consider(std::move(volume), qualifies);
                } catch (...) {}
            }
        } else {
            const unsigned drives = source.CountDrives();
            for (unsigned i = 0; i < drives && table.size() < kMaxVolumes; ++i) {
                try {
                    std::unique_ptr<CVolume> volume = source.IndexedVolume(i);
                    const bool qualifies = volume->IsFixed() && volume->IsOnline() && !volume->IsReadOnly();
                    consider(std::move(volume), qualifies);
                } catch (...) {}
            }
        }
        // Largest free space first; equal ones are never exchanged.
        for (std::size_t i = 0; i < table.size(); ++i)
            for (std::size_t j = i + 1; j < table.size(); ++j)
                if (table[j].free > table[i].free)
                    std::swap(table[i], table[j]);

        if (table.empty()) {
            makeSwap(source.SystemScratchFolder(), 0);
        } else {
            unsigned int n = 0;
            for (Candidate& entry : table) {
                if (n > 15)
                    break;
                if (entry.free <= kFileSpan)
                    continue;
                try {
                    const CDirectory folder = source.ScratchFolder(*entry.volume);
                    do {
                        entry.free -= kFileSpan;
                        makeSwap(folder, n);
                        ++n;
                    } while (n < kMaxSwapFiles && entry.free > kFileSpan);
                } catch (...) {}
            }
            for (Candidate& entry : table) {
                if (n >= kMaxSwapFiles)
                    break;
                try {
                    makeSwap(source.ScratchFolder(*entry.volume), n);
                    ++n;
                } catch (...) {}
            }
        }
    } catch (...) {
        table.clear();
        DisposeContents();
        throw;
    }
    swapReady_ = true;
}

void CVirtualHeap::InsertSwap(unsigned int index, CVirtualSwap* swap)
{
    Busy busy(*this);
    try {
        CBlock::Add(std::uint64_t(index) * sizeof(CVirtualSwap*), sizeof(CVirtualSwap*));
    } catch (...) {
        delete swap;
        throw;
    }
    Swaps()[index] = swap;
}

void CVirtualHeap::GetSwapIndexInfo(unsigned int position, CFilePort*& port, std::uint64_t& offset)
{
    EnsureSwap();
    const unsigned int index = position >> 28;
    // Only a tile outliving the heap's files could name one past the list.
    if (index >= CountSwaps())
        throw CSystemError(-50);
    port = Swaps()[index]->GetPort();
    offset = std::uint64_t(position & 0x0FFFFFFFu) * 256;
}

std::string CVirtualHeap::CheckLists() const
{
    std::unordered_set<const CVirtualBlock*> blocks;
    std::unordered_set<const CVirtualTile*> freeTiles;
    const std::size_t bound = std::size_t(1) << 26; // more links than this is a cycle
    std::uint64_t lruBytes = 0;
    const CVirtualBlock* previous = nullptr;
    std::size_t steps = 0;
    for (const CVirtualBlock* b = lruHead_; b; previous = b, b = b->next_) {
        if (++steps > bound)
            return "LRU list does not end";
        if (b->previous_ != previous)
            return "LRU back link broken";
        if (!blocks.insert(b).second)
            return "block twice on the lists";
        if (!b->tile_)
            return "LRU block without a tile";
        if (b->tile_->block_ != b)
            return "LRU block's tile points elsewhere";
        if (!(b->tile_->flags_ & CVirtualTile::kInUse))
            return "loaded tile not in use";
        if (b->tile_->GetBlockClass() != b->sizeClass_)
            return "loaded tile in a block of another class";
        lruBytes += b->GetBytes();
    }
    if (lruTail_ != previous)
        return "LRU tail is not the last block";
    std::uint64_t free = 0;
    for (int c = 0; c < kClasses; ++c) {
        previous = nullptr;
        steps = 0;
        for (const CVirtualBlock* b = freeBlocks_[c]; b; previous = b, b = b->next_) {
            if (++steps > bound)
                return "free block list does not end";
            if (b->previous_ != previous)
                return "free block back link broken";
            if (!blocks.insert(b).second)
                return "block twice on the lists";
            if (b->tile_)
                return "free block attached to a tile";
            if (b->sizeClass_ != c)
                return "free block on the list of another class";
            free += b->GetBytes();
        }
    }
    if (free != freeBytes_)
        return "free bytes do not match the free blocks";
    if (totalBytes_ != free + lruBytes)
        return "total bytes do not match the blocks";
    for (int p = 0; p < kClasses; ++p) {
        std::uint32_t count = 0;
        const CVirtualTile* last = nullptr;
        for (const CVirtualTile* t = freeTileHead_[p]; t; last = t, t = t->next_) {
            if (++count > bound)
                return "free tile list does not end";
            if (!freeTiles.insert(t).second)
                return "tile twice on the free lists";
            if (t->flags_ != 0)
                return "free tile with flags";
            if (t->block_)
                return "free tile with a block";
            if (t->GetPackSize() != p || t->GetBlockClass() != p)
                return "free tile of another class";
        }
        if (last != freeTileTail_[p])
            return "free tile tail is not the last tile";
        if (count != freeTileCount_[p])
            return "free tile count does not match the list";
    }
    std::unordered_set<const CVirtualTile*> held;
    const CVirtualData* previousData = nullptr;
    steps = 0;
    for (const CVirtualData* d = dataHead_; d; previousData = d, d = d->next_) {
        if (++steps > bound)
            return "data list does not end";
        if (d->previous_ != previousData)
            return "data back link broken";
        for (unsigned int slot = 0; slot < d->GetTileCount(); ++slot) {
            const CVirtualTile* t = d->GetTile(slot);
            if (!t)
                continue;
            if (freeTiles.count(t))
                return "held tile also on a free list";
            if (!held.insert(t).second)
                return "tile held by two slots";
            if (!(t->flags_ & CVirtualTile::kInUse))
                return "held tile not in use";
            if (t->GetPackSize() != d->GetPackSize() || t->GetBlockClass() != d->GetBlockClass())
                return "held tile of another class than its data";
            if (t->block_ && !blocks.count(t->block_))
                return "held tile's block is not on the LRU list";
        }
    }
    if (dataTail_ != previousData)
        return "data tail is not the last data object";
    return {};
}

} // namespace Kalvex

#pragma once
// The framework's virtual memory for pixel data, one per process (a framework
// service). It hands out virtual tiles and takes them back, keeping free tiles on
// lists by pack size so that their swap slots are reused; gives loaded tiles memory
// blocks within a byte budget, reusing free blocks, unloading the least recently
// used tiles and deleting free blocks; and is the foundation's memory reliever: a
// failed allocation asks it to give memory back. It must outlive every CVirtualData.
//
// Size classes 0..15 stand for 256 << class bytes. Every list is linked through the
// tiles and blocks themselves, so taking, returning and touching allocate nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/foundation/CBlock.h"
#include "framework/foundation/Memory.h"

namespace Kalvex {

class CFilePort;
class CSwapVolumes;
class CVirtualBlock;
class CVirtualData;
class CVirtualSwap;
class CVirtualTile;

class CVirtualHeap : public CObjectBlock {
public:
    static constexpr int kClasses = 16;
    static constexpr int kMaxSwapFiles = 16;

    // The instance; with create, made and listed for framework shut-down when there
    // is none. Without create it may answer null.
    static CVirtualHeap* Get(bool create);
    // Deletes the instance with every block it holds; a later Get(true) makes a fresh one.
    static void DisposeInstance();
    // The pack size of packed data: a slot of 1/64 of the block, 256 bytes at least.
    static unsigned char MinPackSize(unsigned char sizeClass);
    // The larger of half the physical memory and 16 MiB.
    static std::uint64_t DefaultVirtualMaximum(std::uint64_t physicalBytes);

    CVirtualHeap();
    ~CVirtualHeap() override;
    CVirtualHeap(const CVirtualHeap&) = delete;
    CVirtualHeap& operator=(const CVirtualHeap&) = delete;

    // Deletes every block (nothing written back), every free tile and every swap file;
    // the heap is left empty. Swap ready keeps its value.
    void Dispose();

    void SetVirtualMaximum(std::uint64_t bytes);
    std::uint64_t GetVirtualMaximum() const { return virtualMaximum_; }
    // The allocation hook: gives back at least bytes plus a margin where it can and
    // answers what it deleted; 0 while the heap is inside one of its own operations.
    std::uint64_t MemoryNeeded(std::uint64_t bytes);

    // A free tile of that pack size, in use and set to load into a block of the class.
    // Throws the heap's CError when no swap slot can be had; the heap is unchanged.
    CVirtualTile* AcquireTile(unsigned char blockClass, unsigned char packSize, unsigned int count);
    // Makes sure at least count free tiles of the pack size exist where the swap files
    // allow; answers the number of free tiles of that pack size.
    unsigned int PreAllocateTiles(unsigned char packSize, unsigned int count);
    // Takes a tile back, dropping its content; a null tile is ignored.
    void ReleaseTile(CVirtualTile* tile);
    // Gives a tile without a block a block of its block class.
    void AllocateTileBlock(CVirtualTile* tile);
    // Puts the tile's block on its free list without writing; answers its size.
    std::uint64_t FreeTileBlock(CVirtualTile* tile);
    void TouchTileBlock(CVirtualTile* tile);
    // Unloads and deletes until bytes were deleted or nothing more can go.
    std::uint64_t DisposeVirtualBytes(std::uint64_t bytes);
    // Unloads least recently used tiles until bytes were unloaded; deletes nothing.
    std::uint64_t FreeVirtualBytes(std::uint64_t bytes);
    // Deletes free blocks, smallest classes first, until bytes were deleted.
    std::uint64_t DeleteVirtualBytes(std::uint64_t bytes);
    void AddData(CVirtualData* data);
    void RemoveData(CVirtualData* data);

    // Makes the swap files once: on the listed volumes (low 16 bits of each element
    // are a volume reference number), or with no list on every fixed drive.
    void InitSwap(const std::vector<int>* volumes);
    void InsertSwap(unsigned int index, CVirtualSwap* swap);
    // The port and byte offset of a swap position.
    void GetSwapIndexInfo(unsigned int position, CFilePort*& port, std::uint64_t& offset);

    // Where swap files are made and reached (null: the platform). Set before InitSwap.
    void SetSwapVolumes(CSwapVolumes* volumes) { swapVolumes_ = volumes; }
    bool IsSwapReady() const { return swapReady_; }
    unsigned int CountSwaps() const { return static_cast<unsigned int>(GetSize() / sizeof(CVirtualSwap*)); }
    CVirtualSwap* GetSwap(unsigned int index) const { return Swaps()[index]; }
    std::uint64_t GetTotalBytes() const { return totalBytes_; }
    std::uint64_t GetFreeBytes() const { return freeBytes_; }
    unsigned int GetFreeTileCount(unsigned char packSize) const { return freeTileCount_[packSize]; }
    CVirtualTile* GetFreeTiles(unsigned char packSize) const { return freeTileHead_[packSize]; }
    CVirtualBlock* GetFreeBlocks(unsigned char sizeClass) const { return freeBlocks_[sizeClass]; }
    // Loaded blocks, least recently used first.
    CVirtualBlock* GetLRUHead() const { return lruHead_; }
    CVirtualBlock* GetLRUTail() const { return lruTail_; }
    CVirtualData* GetFirstData() const { return dataHead_; }

    // Test support: walks every list and answers the first broken invariant, or an
    // empty text when the lists, totals and links agree.
    std::string CheckLists() const;

private:
    class Reliever : public CMemoryReliever {
    public:
        explicit Reliever(CVirtualHeap& heap) : heap_(heap) {}
        void MemoryNeeded(std::uint64_t size) override;

    private:
        CVirtualHeap& heap_;
    };
    struct Busy {
        explicit Busy(CVirtualHeap& heap) : heap_(heap) { ++heap_.busy_; }
        ~Busy() { --heap_.busy_; }
        CVirtualHeap& heap_;
    };

    CVirtualSwap** Swaps() const { return reinterpret_cast<CVirtualSwap**>(GetData()); }
    void EnsureSwap();
    CSwapVolumes& Volumes() const;
    void Unlink(CVirtualBlock* block);
    void AppendLRU(CVirtualBlock* block);
    void PushFree(CVirtualBlock* block);
    void DetachBlock(CVirtualTile* tile);
    // Unloads unloadable tiles from the LRU head until bytes were unloaded.
    std::uint64_t UnloadLRU(std::uint64_t bytes);
    // Deletes free blocks, class 0 first, until bytes were deleted.
    std::uint64_t DeleteFree(std::uint64_t bytes);
    void DisposeContents();

    CVirtualTile* freeTileHead_[kClasses] = {};
    CVirtualTile* freeTileTail_[kClasses] = {};
    std::uint32_t freeTileCount_[kClasses] = {};
    CVirtualBlock* freeBlocks_[kClasses] = {};
    CVirtualBlock* lruHead_ = nullptr;
    CVirtualBlock* lruTail_ = nullptr;
    std::uint64_t totalBytes_ = 0;
    std::uint64_t freeBytes_ = 0;
    std::uint64_t virtualMaximum_ = 0;
    CVirtualData* dataHead_ = nullptr;
    CVirtualData* dataTail_ = nullptr;
    bool swapReady_ = false;
    int busy_ = 0;
    CSwapVolumes* swapVolumes_ = nullptr;
    Reliever reliever_;
};

} // namespace Kalvex

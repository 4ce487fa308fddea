#pragma once
// Memory of the virtual heap: one block of 256 << class bytes for a size class,
// from the installed block allocator (the host's buffers in the plug-in) or from
// the C heap. Blocks are made and deleted only by the heap, which links them into
// its lists through the blocks themselves.
#include <cstdint>

namespace Kalvex {

class CVirtualTile;

// A supplier of block memory. One is installed for the process at a time; once
// installed it belongs to the framework.
class CVirtualAllocator {
public:
    virtual ~CVirtualAllocator();
    // Memory of exactly that many bytes, or null when there is none to give.
    virtual void* AllocateBlock(unsigned int bytes) = 0;
    // Gives back memory that AllocateBlock returned.
    virtual void FreeBlock(void* block) = 0;
};

class CVirtualBlock {
public:
    // Installs the allocator (null: blocks come from the C heap), deleting the one
    // installed before unless it is the same. A block must die while the allocator
    // that gave its memory is still installed.
    static void SetAllocator(CVirtualAllocator* allocator);
    static CVirtualAllocator* GetAllocator();

    // Throws CSystemError -108 when no memory can be had; with an allocator
    // installed the C heap is not tried.
    explicit CVirtualBlock(unsigned char sizeClass);
    ~CVirtualBlock();
    CVirtualBlock(const CVirtualBlock&) = delete;
    CVirtualBlock& operator=(const CVirtualBlock&) = delete;

    unsigned char* GetData() const { return data_; }
    unsigned char GetSizeClass() const { return sizeClass_; }
    std::uint32_t GetBytes() const { return std::uint32_t(256) << sizeClass_; }
    bool OwnsMemory() const { return ownMemory_; }
    CVirtualTile* GetTile() const { return tile_; }
    CVirtualBlock* GetNext() const { return next_; }
    CVirtualBlock* GetPrevious() const { return previous_; }

private:
    friend class CVirtualHeap;

    CVirtualBlock* next_ = nullptr;
    CVirtualBlock* previous_ = nullptr;
    CVirtualTile* tile_ = nullptr;
    unsigned char* data_ = nullptr;
    unsigned char sizeClass_ = 0;
    bool ownMemory_ = false;
};

} // namespace Kalvex

/*
 * Separates the buffer logic, written once in CBlock, from obtaining and releasing storage, which
 * each kind supplies through two virtual hooks. Calls that change the size end in BaseAlloc or
 * BaseFree, and these decide whether a hook is needed. A macro stamps the same constructors,
 * assignments and hook declarations into every kind, so a signature is changed in one place. The
 * kinds' constructors allocate from their own bodies, after the CBlock part exists, because the
 * hooks cannot be dispatched any earlier.
 */
#pragma once
// The framework's growable byte buffer. Its storage always holds exactly the
// capacity that follows from the size and the growth granularity (the size
// rounded up to a multiple of it), so storage moves only when the size crosses
// a multiple. The three kinds differ in where the bytes come from: the object
// heap (CObjectBlock), the plain heap (CMemoryBlock) or platform pointer blocks
// (CPointerBlock). Offsets and lengths are the caller's to keep inside the block.
#include <cstdint>

namespace Kalvex {

// Three fields have to agree: data_ is null while size_ is 0, and otherwise points at Pad(size_,
// granularity_) bytes. The capacity is recomputed rather than stored, so changing size_ or
// granularity_ on its own would make the hooks receive a wrong capacity.
class CBlock {
public:
    virtual ~CBlock();

    // Null for an empty block. Fetch the pointer again after any call that can change the size,
    // since the storage may have moved or been freed.
    unsigned char* GetData() const { return data_; }
    std::uint64_t GetSize() const { return size_; }
    // Never 0 after construction, because the constructor turns 0 into 1.
    std::uint64_t GetGranularity() const { return granularity_; }
    // Size 10 with granularity 16 gives 16; size 0 gives 0, which matches having no storage.
    std::uint64_t Capacity() const { return Pad(size_, granularity_); }
    bool IsEmpty() const { return size_ == 0; }

    // Sets the size. With keep true, the bytes up to the smaller of both sizes survive; with keep
    // false, the caller must rewrite the content. Bytes gained by growing are undefined in both
    // cases. Size 0 frees the storage whatever keep says.
    void BaseAlloc(std::uint64_t size, bool keep);
    // Harmless on an empty block, so it may be called repeatedly. The granularity stays for later
    // use.
    void BaseFree();

    // Discards the old content: every byte of the new size is set to fill.
    void Allocate(std::uint64_t size, unsigned char fill);
    // Keeps the old content and gives fill only to the bytes that are added.
    void Resize(std::uint64_t size, unsigned char fill);
    // The offset counts within the source, not within this block, which ends up holding exactly
    // length bytes. This block keeps its own granularity.
    void Assign(const CBlock& source, std::uint64_t offset, std::uint64_t length);
    void Assign(const void* source, std::uint64_t offset, std::uint64_t length);
    // Drops bytes from the end; a count of the whole size or more empties the block.
    void Shrink(std::uint64_t count);
    // Opens a gap of count undefined bytes at offset; the bytes from there on move up. An offset
    // equal to the size appends.
    void Add(std::uint64_t offset, std::uint64_t count);
    void Add(std::uint64_t offset, std::uint64_t count, unsigned char fill);
    // The first offset is where the bytes go in this block, the second where they come from in the
    // source. The block grows by length.
    void Insert(std::uint64_t offset, const CBlock& source, std::uint64_t sourceOffset, std::uint64_t length);
    void Insert(std::uint64_t offset, const void* source, std::uint64_t sourceOffset, std::uint64_t length);
    void Remove(std::uint64_t offset, std::uint64_t length);
    // Moves bytes out: the destination's old content is replaced and its size becomes length. The
    // destination must be a different block.
    void Extract(std::uint64_t offset, std::uint64_t length, CBlock& destination);
    // Does not resize the destination, which must already reach destinationOffset + length.
    void Extract(std::uint64_t offset, std::uint64_t length, CBlock& destination, std::uint64_t destinationOffset);
    void Extract(std::uint64_t offset, std::uint64_t length, void* destination, std::uint64_t destinationOffset);
    // Copies without resizing the destination, so it needs room for destinationOffset + length
    // bytes beforehand.
    void Get(std::uint64_t offset, std::uint64_t length, CBlock& destination, std::uint64_t destinationOffset) const;
    void Get(std::uint64_t offset, std::uint64_t length, void* destination, std::uint64_t destinationOffset) const;
    // Overwrites bytes in place and never grows this block; use Insert to make room.
    void Set(std::uint64_t offset, std::uint64_t length, const CBlock& source, std::uint64_t sourceOffset);
    void Set(std::uint64_t offset, std::uint64_t length, const void* source, std::uint64_t sourceOffset);
    void Fill(std::uint64_t offset, std::uint64_t length, unsigned char byte);
    bool Equals(const CBlock& other) const;

    // A granularity of 0 or 1 returns n unchanged, so the remainder is never taken by 0.
    static std::uint64_t Pad(std::uint64_t n, std::uint64_t granularity);

    // Copies size and bytes but not the granularity. The kinds declare their own assignments,
    // which hide this one and go through Assign.
    CBlock& operator=(const CBlock& source);

protected:
    // Sets the growth step only. Allocating is left to the kind's constructor body.
    explicit CBlock(std::uint64_t granularity);
    CBlock(const CBlock& source); // copies the granularity only

    // Makes the storage newCapacity bytes keeping the first min(old, new); stores
    // and returns the new data pointer.
    virtual unsigned char* BlockAlloc(std::uint64_t newCapacity, std::uint64_t oldCapacity, bool keep) = 0;
    // Releases the storage and sets data to null.
    virtual void BlockFree(std::uint64_t capacity) = 0;

    // Set by the kind's hooks. BaseAlloc ignores the pointer BlockAlloc returns, so a new kind
    // must store it here itself.
    unsigned char* data_ = nullptr;
    // Bytes in use, which can be fewer than the storage holds.
    std::uint64_t size_ = 0;
    // Assignment leaves it alone, because the capacity of the current storage is worked out from
    // it.
    std::uint64_t granularity_ = 1;
};

// The constructors every kind offers; Kind is the derived class.
#define KALVEX_BLOCK_KIND(Kind)                                                                                        \
public:                                                                                                                \
    Kind() : CBlock(1) {}                                                                                              \
    explicit Kind(std::uint64_t size) : CBlock(1)                                                                      \
    {                                                                                                                  \
        BaseAlloc(size, false);                                                                                        \
    }                                                                                                                  \
    Kind(std::uint64_t size, std::uint64_t granularity) : CBlock(granularity)                                          \
    {                                                                                                                  \
        BaseAlloc(size, false);                                                                                        \
    }                                                                                                                  \
    Kind(std::uint64_t size, unsigned char fill, std::uint64_t granularity) : CBlock(granularity)                      \
    {                                                                                                                  \
        Allocate(size, fill);                                                                                          \
    }                                                                                                                  \
    Kind(const void* source, std::uint64_t offset, std::uint64_t length, std::uint64_t granularity)                    \
        : CBlock(granularity)                                                                                          \
    {                                                                                                                  \
        CBlock::Assign(source, offset, length);                                                                        \
    }                                                                                                                  \
    Kind(const CBlock& source) : CBlock(source)                                                                        \
    {                                                                                                                  \
        CBlock::Assign(source, 0, source.GetSize());                                                                   \
    }                                                                                                                  \
    Kind(const CBlock& source, std::uint64_t granularity) : CBlock(granularity)                                        \
    {                                                                                                                  \
        CBlock::Assign(source, 0, source.GetSize());                                                                   \
    }                                                                                                                  \
    Kind(const CBlock& source, std::uint64_t offset, std::uint64_t length) : CBlock(source)                            \
    {                                                                                                                  \
        CBlock::Assign(source, offset, length);                                                                        \
    }                                                                                                                  \
    Kind(const CBlock& source, std::uint64_t offset, std::uint64_t length, std::uint64_t granularity)                  \
        : CBlock(granularity)                                                                                          \
    {                                                                                                                  \
        CBlock::Assign(source, offset, length);                                                                        \
    }                                                                                                                  \
    Kind(const Kind& source) : CBlock(source)                                                                          \
    {                                                                                                                  \
        CBlock::Assign(source, 0, source.GetSize());                                                                   \
    }                                                                                                                  \
    ~Kind() override;                                                                                                  \
    Kind& operator=(const CBlock& source)                                                                              \
    {                                                                                                                  \
        CBlock::Assign(source, 0, source.GetSize());                                                                   \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Kind& operator=(const Kind& source)                                                                                \
    {                                                                                                                  \
        if (this != &source)                                                                                           \
            CBlock::Assign(source, 0, source.GetSize());                                                               \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    unsigned char* BlockAlloc(std::uint64_t newCapacity, std::uint64_t oldCapacity, bool keep) override;               \
    void BlockFree(std::uint64_t capacity) override;

// Storage on the object heap: the general-purpose kind.
class CObjectBlock : public CBlock {
    // The macro spells out a copy constructor for the kind itself, because one taking a CBlock
    // does not count as such. The implicit one would use CBlock's copy constructor and yield an
    // empty block. The macro ends in a protected section, so members added after it are protected.
    KALVEX_BLOCK_KIND(CObjectBlock)
};

// Storage on the plain heap: memory containers, string buffers, pixmap planes.
class CMemoryBlock : public CBlock {
    // Its hooks ignore the old capacity, since the plain heap calls take only the pointer and the
    // new size.
    KALVEX_BLOCK_KIND(CMemoryBlock)
};

// Storage in platform pointer blocks.
class CPointerBlock : public CBlock {
    // Works from the pointer alone like the plain heap kind, but through the Ptr calls; storage
    // from one kind must not be released by another.
    KALVEX_BLOCK_KIND(CPointerBlock)
};

#undef KALVEX_BLOCK_KIND

} // namespace Kalvex

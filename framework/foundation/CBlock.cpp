/*
 * Implements the size arithmetic and byte moves of the buffer once for all kinds of storage.
 * Editing calls work out a new size and hand it to BaseAlloc, which calls the kind's BlockAlloc or
 * BlockFree only when the padded capacity changes. The order of moving and resizing matters
 * throughout: growing comes before bytes are shifted up, and shrinking comes after they are
 * shifted down. The overloads taking a block forward its data pointer to the versions taking raw
 * memory.
 */
#include "framework/foundation/CBlock.h"

#include <cstring>
#include <exception>

#include "framework/foundation/Memory.h"

namespace Kalvex {

CBlock::CBlock(std::uint64_t granularity) : granularity_(granularity ? granularity : 1) {}
// Cannot copy the bytes here: BlockAlloc is still pure virtual while the base is being built. The
// kind's constructor copies them afterwards.
CBlock::CBlock(const CBlock& source) : granularity_(source.granularity_) {}

// Frees nothing, because the kind's BlockFree is out of reach by now. Each kind must release its
// storage in its own destructor.
CBlock::~CBlock() = default;

std::uint64_t CBlock::Pad(std::uint64_t n, std::uint64_t granularity)
{
    if (granularity < 2)
        return n;
    // With granularity 4, n = 10 leaves rest 2 and gives 10 + (4 - 2) = 12, while 12 stays 12.
    std::uint64_t rest = n % granularity;
    return rest ? n + (granularity - rest) : n;
}

CBlock& CBlock::operator=(const CBlock& source)
{
    if (this != &source) {
        BaseAlloc(source.size_, false);
        MoveData(source.data_, data_, source.size_);
    }
    return *this;
}

void CBlock::BaseAlloc(std::uint64_t size, bool keep)
{
    if (size == 0) {
        BaseFree();
        return;
    }
    if (size == size_)
        return;
    std::uint64_t oldCapacity = Pad(size_, granularity_);
    std::uint64_t newCapacity = Pad(size, granularity_);
    // With granularity 16, growing from 10 to 20 bytes changes the capacity from 16 to 32 and
    // reallocates; going on from 20 to 30 stays at 32 and only size_ changes. An empty block has
    // capacity 0, so its first allocation always gets here.
    if (oldCapacity != newCapacity)
        BlockAlloc(newCapacity, oldCapacity, keep);
    // Set only after BlockAlloc has returned, so an exception from it leaves the old size in
    // place.
    size_ = size;
}

void CBlock::BaseFree()
{
    if (size_ == 0 && data_ == nullptr)
        return;
    // The capacity is derived from size_, so size_ may be cleared only after this call.
    BlockFree(Pad(size_, granularity_));
    size_ = 0;
}

void CBlock::Allocate(std::uint64_t size, unsigned char fill)
{
    BaseAlloc(size, false);
    // An empty block has null data, which must not reach memset.
    if (size_)
        std::memset(data_, fill, size_);
}

void CBlock::Resize(std::uint64_t size, unsigned char fill)
{
    std::uint64_t old = size_;
    BaseAlloc(size, true);
    // Growing from 4 to 10 fills bytes 4 to 9. This also covers bytes that were already inside the
    // old capacity and may hold leftovers. When shrinking, nothing is filled.
    if (size_ > old)
        std::memset(data_ + old, fill, size_ - old);
}

void CBlock::Assign(const CBlock& source, std::uint64_t offset, std::uint64_t length)
{
    if (&source == this && offset == 0 && length == size_)
        return;
    Assign(static_cast<const void*>(source.data_), offset, length);
}

void CBlock::Assign(const void* source, std::uint64_t offset, std::uint64_t length)
{
    BaseAlloc(length, false);
    // A null source still sets the size but leaves the bytes undefined.
    if (length && source)
        MoveData(static_cast<const unsigned char*>(source) + offset, data_, length);
}

void CBlock::Shrink(std::uint64_t count)
{
    if (count == 0)
        return;
    // Asking for more than the block holds empties it instead of letting the unsigned subtraction
    // wrap.
    BaseAlloc(count >= size_ ? 0 : size_ - count, true);
}

void CBlock::Add(std::uint64_t offset, std::uint64_t count)
{
    if (count == 0)
        return;
    std::uint64_t old = size_;
    BaseAlloc(old + count, true);
    // Opens the gap from the old end: with 10 bytes, Add(4, 3) moves bytes 4 to 9 up to 7 to 12.
    // The ranges can overlap, so MoveData has to cope with that. At offset == old there is no tail
    // to move.
    if (offset < old)
        MoveData(data_ + offset, data_ + offset + count, old - offset);
}

void CBlock::Add(std::uint64_t offset, std::uint64_t count, unsigned char fill)
{
    if (count == 0)
        return;
    Add(offset, count);
    std::memset(data_ + offset, fill, count);
}

void CBlock::Insert(std::uint64_t offset, const CBlock& source, std::uint64_t sourceOffset, std::uint64_t length)
{
    Insert(offset, static_cast<const void*>(source.data_), sourceOffset, length);
}

void CBlock::Insert(std::uint64_t offset, const void* source, std::uint64_t sourceOffset, std::uint64_t length)
{
    if (length == 0)
        return;
    Add(offset, length);
    // With a null source the gap is still opened, but its content stays undefined.
    if (source)
        MoveData(static_cast<const unsigned char*>(source) + sourceOffset, data_ + offset, length);
}

void CBlock::Remove(std::uint64_t offset, std::uint64_t length)
{
    if (length == 0)
        return;
    // The tail must move down before the block shrinks, or it would be cut off. With 10 bytes,
    // Remove(2, 3) moves bytes 5 to 9 to offset 2 and leaves 7.
    if (offset + length < size_)
        MoveData(data_ + offset + length, data_ + offset, size_ - offset - length);
    BaseAlloc(size_ - length, true);
}

void CBlock::Extract(std::uint64_t offset, std::uint64_t length, CBlock& destination)
{
    if (length == 0) {
        // Extracting nothing still empties the destination, unlike the overloads with a
        // destination offset, which leave it untouched.
        destination.BaseFree();
        return;
    }
    destination.BaseAlloc(length, false);
    MoveData(data_ + offset, destination.data_, length);
    Remove(offset, length);
}

void CBlock::Extract(std::uint64_t offset, std::uint64_t length, CBlock& destination, std::uint64_t destinationOffset)
{
    if (length == 0)
        return;
    MoveData(data_ + offset, destination.data_ + destinationOffset, length);
    Remove(offset, length);
}

void CBlock::Extract(std::uint64_t offset, std::uint64_t length, void* destination, std::uint64_t destinationOffset)
{
    if (length == 0)
        return;
    // A null destination discards the bytes, which makes the call a plain Remove.
    if (destination)
        MoveData(data_ + offset, static_cast<unsigned char*>(destination) + destinationOffset, length);
    Remove(offset, length);
}

void CBlock::Get(std::uint64_t offset, std::uint64_t length, CBlock& destination, std::uint64_t destinationOffset) const
{
    Get(offset, length, static_cast<void*>(destination.data_), destinationOffset);
}

void CBlock::Get(std::uint64_t offset, std::uint64_t length, void* destination, std::uint64_t destinationOffset) const
{
    // An empty destination block arrives here as a null pointer, so Get does nothing for it.
    if (length == 0 || !destination)
        return;
    MoveData(data_ + offset, static_cast<unsigned char*>(destination) + destinationOffset, length);
}

void CBlock::Set(std::uint64_t offset, std::uint64_t length, const CBlock& source, std::uint64_t sourceOffset)
{
    Set(offset, length, static_cast<const void*>(source.data_), sourceOffset);
}

void CBlock::Set(std::uint64_t offset, std::uint64_t length, const void* source, std::uint64_t sourceOffset)
{
    if (length == 0 || !source)
        return;
    MoveData(static_cast<const unsigned char*>(source) + sourceOffset, data_ + offset, length);
}

void CBlock::Fill(std::uint64_t offset, std::uint64_t length, unsigned char byte)
{
    if (length)
        std::memset(data_ + offset, byte, length);
}

bool CBlock::Equals(const CBlock& other) const
{
    if (size_ != other.size_)
        return false;
    // Two empty blocks are equal without memcmp being given null pointers. Granularity plays no
    // part in the comparison.
    return size_ == 0 || std::memcmp(data_, other.data_, size_) == 0;
}

// A failure while releasing storage cannot be reported from a destructor.
#define KALVEX_BLOCK_DESTRUCTOR(Kind)                                                                                  \
    Kind::~Kind()                                                                                                      \
    {                                                                                                                  \
        try {                                                                                                          \
            BaseFree();                                                                                                \
        } catch (...) {                                                                                                \
            std::terminate();                                                                                          \
        }                                                                                                              \
    }

// BaseFree has to run in the kind's destructor, where the virtual BlockFree still resolves to that
// kind.
KALVEX_BLOCK_DESTRUCTOR(CObjectBlock)
KALVEX_BLOCK_DESTRUCTOR(CMemoryBlock)
KALVEX_BLOCK_DESTRUCTOR(CPointerBlock)
#undef KALVEX_BLOCK_DESTRUCTOR

unsigned char* CObjectBlock::BlockAlloc(std::uint64_t newCapacity, std::uint64_t oldCapacity, bool keep)
{
    // The object heap is told the old capacity as well as the new one, so the value BaseAlloc
    // computes must match what was really allocated.
    void* p = keep ? ObjResize(data_, oldCapacity, newCapacity) : ObjReallocate(data_, oldCapacity, newCapacity);
    data_ = static_cast<unsigned char*>(p);
    return data_;
}
void CObjectBlock::BlockFree(std::uint64_t capacity)
{
    ObjFree(data_, capacity);
    data_ = nullptr;
}

unsigned char* CMemoryBlock::BlockAlloc(std::uint64_t newCapacity, std::uint64_t, bool keep)
{
    void* p = keep ? MemResize(data_, newCapacity) : MemReallocate(data_, newCapacity);
    data_ = static_cast<unsigned char*>(p);
    return data_;
}
void CMemoryBlock::BlockFree(std::uint64_t)
{
    MemFree(data_);
    data_ = nullptr;
}

unsigned char* CPointerBlock::BlockAlloc(std::uint64_t newCapacity, std::uint64_t, bool keep)
{
    void* p = keep ? PtrResize(data_, newCapacity) : PtrReallocate(data_, newCapacity);
    data_ = static_cast<unsigned char*>(p);
    return data_;
}
void CPointerBlock::BlockFree(std::uint64_t)
{
    PtrFree(data_);
    data_ = nullptr;
}

} // namespace Kalvex

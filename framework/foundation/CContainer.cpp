/*
 * Gives byte stores a common read and write cursor. The base class checks bounds and keeps
 * position_ and length_, while the derived classes move the bytes in Read and Write and resize in
 * AdjustLength. Reading or skipping past the end throws, whereas writing or padding past it
 * lengthens the store. position_ never exceeds length_, so the remaining length can be computed
 * without wrapping.
 */
#include "framework/foundation/CContainer.h"

#include <cstring>
#include <vector>

#include "framework/foundation/CError.h"

namespace Kalvex {

namespace {
constexpr std::uint64_t kCopyPiece = 1048576;
}

CContainer::~CContainer() = default;

void CContainer::ThrowEndOfData()
{
    throw CError("$$$/Kalvex/Container/Error/EndOfData=The end of data was reached while reading from a container.",
                 false, true);
}

void CContainer::Get(void* buffer, std::uint64_t size)
{
    if (size == 0)
        return;
    // Comparing with the remainder avoids the overflow that position_ + size could cause. Nothing
    // is read or moved when this throws.
    if (size > length_ - position_)
        ThrowEndOfData();
    Read(buffer, size);
    position_ += size;
}

void CContainer::Put(const void* buffer, std::uint64_t size)
{
    if (size == 0)
        return;
    // Write uses position_ as its target offset, so the cursor advances only afterwards.
    Write(buffer, size);
    position_ += size;
    if (position_ > length_)
        length_ = position_;
}

void CContainer::Skip(std::uint64_t size)
{
    if (size == 0)
        return;
    if (size > length_ - position_)
        ThrowEndOfData();
    AdjustPosition(position_ + size);
    position_ += size;
}

void CContainer::Pad(std::uint64_t size)
{
    if (size == 0)
        return;
    const std::uint64_t end = position_ + size;
    // An unsigned sum smaller than one of its parts has wrapped.
    if (end < position_)
        ThrowEndOfData(); // no store is that long
    if (end > length_) {
        // Only lengthens the store; no bytes are written into the padded range. FillAlign is the
        // variant that takes a byte value.
        AdjustLength(end);
        length_ = end;
    }
    AdjustPosition(end);
    position_ = end;
}

void CContainer::SetReadPosition(std::uint64_t position)
{
    if (position == position_)
        return;
    if (position > length_)
        ThrowEndOfData();
    AdjustPosition(position);
    position_ = position;
}

void CContainer::GetAt(void* buffer, std::uint64_t size, std::uint64_t position)
{
    SetReadPosition(position);
    Get(buffer, size);
}

void CContainer::SetWritePosition(std::uint64_t position)
{
    if (position == position_)
        return;
    if (position > length_) {
        AdjustLength(position);
        length_ = position;
    }
    AdjustPosition(position);
    position_ = position;
}

void CContainer::PutAt(const void* buffer, std::uint64_t size, std::uint64_t position)
{
    SetWritePosition(position);
    Put(buffer, size);
}

void CContainer::SetLength(std::uint64_t length)
{
    if (length == length_)
        return;
    AdjustLength(length);
    length_ = length;
    // Truncation pulls the cursor back to the new end, which keeps position_ within length_.
    if (position_ > length_)
        position_ = length_;
}

void CContainer::SkipAlign(std::uint64_t alignment)
{
    if (alignment < 2 || position_ % alignment == 0)
        return;
    // At position 10 with alignment 4 this skips 4 - 2 = 2 bytes to 12, and throws if the store
    // ends before that.
    Skip(alignment - position_ % alignment);
}

void CContainer::PadAlign(std::uint64_t alignment)
{
    if (alignment < 2 || position_ % alignment == 0)
        return;
    Pad(alignment - position_ % alignment);
}

void CContainer::FillAlign(std::uint64_t alignment, unsigned char byte)
{
    if (alignment < 2 || position_ % alignment == 0)
        return;
    Fill(alignment - position_ % alignment, byte);
}

void Copy(CContainer& destination, CContainer& source)
{
    std::vector<unsigned char> buffer(kCopyPiece, 0);
    if (!destination.IsEmpty()) {
        destination.AdjustLength(0);
        destination.length_ = 0;
        destination.position_ = 0;
    }
    const std::uint64_t n = source.GetLength();
    const std::uint64_t rest = n % kCopyPiece;
    // The odd piece goes first: 2500000 bytes are copied as 402848 and then two full pieces. The
    // count is the source's whole length, so the source must stand at position 0, or a Get runs
    // past its end and throws after the destination was already emptied.
    source.Get(buffer.data(), rest);
    destination.Put(buffer.data(), rest);
    for (std::uint64_t whole = n / kCopyPiece; whole > 0; --whole) {
        source.Get(buffer.data(), kCopyPiece);
        destination.Put(buffer.data(), kCopyPiece);
    }
}

CMemoryContainer::CMemoryContainer(std::uint64_t granularity) : storage_(0, granularity) {}
CMemoryContainer::~CMemoryContainer() = default;

void CMemoryContainer::AdjustLength(std::uint64_t length)
{
    storage_.BaseAlloc(length, true);
}

void CMemoryContainer::Read(void* buffer, std::uint64_t size)
{
    std::memcpy(buffer, storage_.GetData() + position_, size);
}

void CMemoryContainer::Write(const void* buffer, std::uint64_t size)
{
    // Put updates length_ only after Write returns, so the storage has to be grown here first.
    if (storage_.GetSize() < position_ + size)
        storage_.BaseAlloc(position_ + size, true);
    std::memcpy(storage_.GetData() + position_, buffer, size);
}

// Keeps a pointer to the caller's block, which must outlive the container.
CBlockContainer::CBlockContainer(CBlock& block) : block_(&block)
{
    length_ = block.GetSize();
}
CBlockContainer::~CBlockContainer() = default;

std::uint64_t CBlockContainer::SyncWithBlock()
{
    // Needed after the block was resized directly, because length_ is a separate copy of its size.
    // It also rewinds the cursor, which could otherwise lie past the new end.
    length_ = block_ ? block_->GetSize() : 0;
    position_ = 0;
    return length_;
}

void CBlockContainer::AdjustLength(std::uint64_t length)
{
    if (block_)
        block_->BaseAlloc(length, true);
}

void CBlockContainer::Read(void* buffer, std::uint64_t size)
{
    if (block_)
        std::memcpy(buffer, block_->GetData() + position_, size);
}

void CBlockContainer::Write(const void* buffer, std::uint64_t size)
{
    if (!block_)
        return;
    // Grows the caller's own block, so data pointers taken from it earlier may go stale.
    if (block_->GetSize() < position_ + size)
        block_->BaseAlloc(position_ + size, true);
    std::memcpy(block_->GetData() + position_, buffer, size);
}

} // namespace Kalvex

/*
 * Moves whole runs of data through a byte stream: repeated bytes, blocks and growable buffers. The
 * bytes themselves pass through the virtual Get and Put, which derived classes supply. Ranged
 * block transfers are checked before they start, and reading into a buffer takes one path for
 * containers, whose remaining length is known, and another for other streams.
 */
#include "framework/foundation/CStream.h"

#include <vector>

#include "framework/foundation/CBlock.h"
#include "framework/foundation/CContainer.h"
#include "framework/foundation/CSystemError.h"

namespace Kalvex {

namespace {
constexpr std::uint64_t kFillPiece = 16384;
constexpr std::uint64_t kBufferPiece = 65536;
constexpr int kParamErr = -50;

void CheckRange(const CBlock& block, std::uint64_t offset, std::uint64_t length)
{
    // Comparing length with what is left after offset avoids a sum that could wrap: in a block of
    // 10 bytes, offset 8 with length 3 fails because 3 exceeds 2.
    if (offset > block.GetSize() || length > block.GetSize() - offset)
        throw CSystemError(kParamErr);
}
} // namespace

void CStream::ThrowEndOfData()
{
    CContainer::ThrowEndOfData();
}

CStream::~CStream() = default;

void CStream::Fill(std::uint64_t count, unsigned char byte)
{
    if (count == 0)
        return;
    // The same piece serves all the writes, so it is sized for the largest: 40000 bytes go out as
    // two runs of 16384 and a rest of 7232.
    const std::vector<unsigned char> piece(std::min(count, kFillPiece), byte);
    for (std::uint64_t whole = count / kFillPiece; whole > 0; --whole)
        Put(piece.data(), kFillPiece);
    if (count % kFillPiece)
        Put(piece.data(), count % kFillPiece);
}

void CStream::PutBlock(const CBlock& block)
{
    Put(block.GetData(), block.GetSize());
}

void CStream::PutBlock(const CBlock& block, std::uint64_t offset, std::uint64_t length)
{
    CheckRange(block, offset, length);
    Put(block.GetData() + offset, length);
}

void CStream::GetBlock(CBlock& block)
{
    Get(block.GetData(), block.GetSize());
}

void CStream::GetBlock(CBlock& block, std::uint64_t offset, std::uint64_t length)
{
    CheckRange(block, offset, length);
    Get(block.GetData() + offset, length);
}

void CStream::GetBuffer(CMemoryContainer& buffer, std::uint64_t size)
{
    if (const auto* container = dynamic_cast<const CContainer*>(this)) {
        if (size > container->GetLength() - container->GetPosition())
            ThrowEndOfData();
        buffer.SetLength(size);
        if (size)
            Get(buffer.GetData(), size);
    } else {
        buffer.SetLength(0);
        for (std::uint64_t read = 0; read < size;) {
            const std::uint64_t piece = std::min(size - read, kBufferPiece);
            buffer.SetLength(read + piece);
            Get(buffer.GetData() + read, piece);
            read += piece;
        }
    }
    buffer.SetReadPosition(0);
    buffer.swap = swap;
}

void CStream::PutBuffer(const CMemoryContainer& buffer)
{
    if (!buffer.IsEmpty())
        Put(buffer.GetData(), buffer.GetLength());
}

} // namespace Kalvex

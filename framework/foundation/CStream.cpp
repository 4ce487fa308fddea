#include "framework/foundation/CStream.h"

#include <vector>

#include "framework/foundation/CBlock.h"
#include "framework/foundation/CContainer.h"

namespace Kalvex {

namespace {
constexpr std::uint64_t kFillPiece = 16384;
}

CStream::~CStream() = default;

void CStream::Fill(std::uint64_t count, unsigned char byte)
{
  if (count == 0) return;
  const std::vector<unsigned char> piece(std::min(count, kFillPiece), byte);
  for (std::uint64_t whole = count / kFillPiece; whole > 0; --whole) Put(piece.data(), kFillPiece);
  if (count % kFillPiece) Put(piece.data(), count % kFillPiece);
}

void CStream::PutBlock(const CBlock& block) { Put(block.GetData(), block.GetSize()); }

void CStream::PutBlock(const CBlock& block, std::uint64_t offset, std::uint64_t length)
{
  Put(block.GetData() + offset, length);
}

void CStream::GetBlock(CBlock& block) { Get(block.GetData(), block.GetSize()); }

void CStream::GetBlock(CBlock& block, std::uint64_t offset, std::uint64_t length)
{
  Get(block.GetData() + offset, length);
}

void CStream::GetBuffer(CMemoryContainer& buffer, std::uint64_t size)
{
  buffer.SetLength(size);
  if (size) Get(buffer.GetData(), size);
  buffer.SetReadPosition(0);
  buffer.swap = swap;
}

void CStream::PutBuffer(const CMemoryContainer& buffer)
{
  if (!buffer.IsEmpty()) Put(buffer.GetData(), buffer.GetLength());
}

}  // namespace Kalvex

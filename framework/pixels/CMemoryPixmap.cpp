/*
 * Keeps one heap block in step with a pixel map's planes, height and row bytes. Constructors given
 * a size and later size changes go through AllocateForDimensions, which works out the byte count
 * from the dimensions the base class already holds, and then AllocatePixels, which decides from
 * the quantum whether the block must change. The base must therefore have the new size first, and
 * a failed allocation has to put the old size back.
 */
#include "framework/pixels/CMemoryPixmap.h"

#include <cstdint>

namespace Kalvex {

CMemoryPixmap::CMemoryPixmap(int pixBits, int planes, int rowAlign, unsigned int quantum)
    : CBasicPixmap(pixBits, 0, 0, planes, rowAlign), block_(0, quantum == 0 ? 1 : quantum), quantum_(quantum)
{}

CMemoryPixmap::CMemoryPixmap(int pixBits, int width, int height, int planes, int rowAlign, unsigned int quantum)
    : CBasicPixmap(pixBits, width, height, planes, rowAlign), block_(0, quantum == 0 ? 1 : quantum), quantum_(quantum)
{
    // Inside a constructor the virtual AllocatePixels runs this class's version, even when a
    // derived object is being built.
    AllocateForDimensions();
}

CMemoryPixmap::CMemoryPixmap(int pixBits, int left, int top, int width, int height, int planes, int rowAlign,
                             unsigned int quantum)
    : CMemoryPixmap(pixBits, width, height, planes, rowAlign, quantum)
{
    SetOriginXY(left, top);
}

CMemoryPixmap::CMemoryPixmap(const CRectL& bounds, int pixBits, int planes, int rowAlign, unsigned int quantum)
    : CMemoryPixmap(pixBits, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, planes,
                    rowAlign, quantum)
{}

CMemoryPixmap::CMemoryPixmap(const CMemoryPixmap& other)
    : CBasicPixmap(other), block_(other.block_, other.block_.GetGranularity()), quantum_(other.quantum_)
{}

CMemoryPixmap& CMemoryPixmap::operator=(const CMemoryPixmap& other)
{
    if (this == &other)
        return *this;
    // The block first: when it cannot be copied this map stays as it was.
    block_ = other.block_;
    CBasicPixmap::operator=(other);
    quantum_ = other.quantum_;
    return *this;
}

CMemoryPixmap::~CMemoryPixmap() = default;

void CMemoryPixmap::AllocateForDimensions()
{
    // The cast makes the whole product 64-bit: 4 planes x 30000 rows x 30000 row bytes is
    // 3600000000, too much for an int.
    std::int64_t bytes = static_cast<std::int64_t>(GetPlanes()) * GetHeight() * GetRowBytes();
    AllocatePixels(bytes > 0 ? static_cast<unsigned long>(bytes) : 0);
}

void CMemoryPixmap::SetEmpty()
{
    CPixmap::SetEmpty();
    if (quantum_ != 0 && (GetWidth() < 1 || GetHeight() < 1))
        FreePixels();
}

void CMemoryPixmap::SetDimensions(int width, int height)
{
    int oldWidth = GetWidth();
    int oldHeight = GetHeight();
    int oldRowBytes = GetRowBytes();
    if (width == oldWidth && height == oldHeight)
        return;
    CBasicPixmap::SetDimensions(width, height);
    try {
        AllocateForDimensions();
    } catch (...) {
        // Views made later must not reach past the block that is still there.
        StoreDimensions(oldWidth, oldHeight, oldRowBytes);
        throw;
    }
}

void CMemoryPixmap::AllocatePixels(unsigned long bytes)
{
    if (quantum_ == 0) {
        block_.BaseAlloc(bytes, false);
        return;
    }
    // A block that is already big enough stays, so shrinking keeps the memory. With quantum 4096,
    // 5000 bytes take a block of 8192, and a later 8000 needs no new one.
    if (block_.GetSize() >= bytes)
        return;
    std::uint64_t size = bytes;
    if (quantum_ >= 2)
        size = CBlock::Pad(size, quantum_);
    block_.BaseAlloc(size, false);
}

void CMemoryPixmap::FreePixels()
{
    block_.BaseFree();
}

} // namespace Kalvex

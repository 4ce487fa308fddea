#include "core/images/PlatformImage.h"

#include <cstring>
#include <limits>
#include <new>

namespace Tavolin {

namespace {

std::uint32_t RowBytesFor(Point<int> const& size, unsigned int bitsPerPixel)
{
    if (size.x < 0 || size.y < 0)
        throw std::bad_array_new_length();
    std::uint64_t rowBytes = (static_cast<std::uint64_t>(bitsPerPixel) * static_cast<std::uint64_t>(size.x) + 7) / 8;
    if (rowBytes > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_array_new_length();
    if (size.y > 0
        && rowBytes > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())
                / static_cast<std::uint64_t>(size.y))
        throw std::bad_array_new_length();
    return static_cast<std::uint32_t>(rowBytes);
}

} // namespace

PlatformImage::PlatformImage(Point<int> const& size, unsigned int bitsPerPixel, bool clear)
    : mSize(size), mBitsPerPixel(bitsPerPixel), mRowBytes(RowBytesFor(size, bitsPerPixel))
{
    mBlock.reset(clear ? new unsigned char[ByteCount()]() : new unsigned char[ByteCount()]);
}

PlatformImage::PlatformImage(PlatformImage const& other)
    : mSize(other.mSize), mBitsPerPixel(other.mBitsPerPixel), mRowBytes(other.mRowBytes),
      mBlock(new unsigned char[other.ByteCount()])
{
    if (ByteCount() > 0)
        std::memcpy(mBlock.get(), other.mBlock.get(), ByteCount());
}

PlatformImage::~PlatformImage() = default;

} // namespace Tavolin

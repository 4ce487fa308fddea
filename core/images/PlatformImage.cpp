/*
 * Sizes, allocates and copies raw pixel blocks; the row size is computed and checked before the
 * block is allocated, so an unrepresentable size throws without taking memory.
 */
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
    // Rounded up to whole bytes, in 64 bits so that the product cannot overflow: 10 pixels of 1
    // bit give 17 / 8 = 2.
    std::uint64_t rowBytes = (static_cast<std::uint64_t>(bitsPerPixel) * static_cast<std::uint64_t>(size.x) + 7) / 8;
    if (rowBytes > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_array_new_length();
    // Keeps ByteCount() within ptrdiff_t; dividing avoids overflowing the product under test, and
    // zero height skips the division.
    if (size.y > 0
        && rowBytes > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())
                / static_cast<std::uint64_t>(size.y))
        throw std::bad_array_new_length();
    return static_cast<std::uint32_t>(rowBytes);
}

} // namespace

PlatformImage::PlatformImage(Point<int> const& size, unsigned int bitsPerPixel, bool clear)
    : size_(size), bitsPerPixel_(bitsPerPixel), rowBytes_(RowBytesFor(size, bitsPerPixel))
{
    block_.reset(clear ? new unsigned char[ByteCount()]() : new unsigned char[ByteCount()]);
}

PlatformImage::PlatformImage(PlatformImage const& other)
    : size_(other.size_), bitsPerPixel_(other.bitsPerPixel_), rowBytes_(other.rowBytes_),
      block_(new unsigned char[other.ByteCount()])
{
    if (ByteCount() > 0)
        std::memcpy(block_.get(), other.block_.get(), ByteCount());
}

PlatformImage::~PlatformImage() = default;

} // namespace Tavolin

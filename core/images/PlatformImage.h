#pragma once
// The plain pixel buffer under every image: one block of height x row bytes,
// rows packed tightly top to bottom.

#include <cstdint>
#include <memory>

#include "core/model/Point.h"

namespace Tavolin {

class PlatformImage {
public:
    // Row bytes = (bitsPerPixel x width + 7) / 8. With clear the block is
    // zeroed, otherwise its contents are undefined. Throws std::bad_alloc when
    // the block cannot be had (also for negative or unrepresentable sizes).
    PlatformImage(Point<int> const& size, unsigned int bitsPerPixel, bool clear);
    // Byte-for-byte copy; std::bad_alloc on failure.
    PlatformImage(PlatformImage const& other);
    PlatformImage& operator=(PlatformImage const&) = delete;
    ~PlatformImage();

    unsigned char* BaseAddress() const { return mBlock.get(); }
    std::uint32_t RowBytes() const { return mRowBytes; }
    Point<int> Size() const { return mSize; }
    unsigned int BitsPerPixel() const { return mBitsPerPixel; }

private:
    std::size_t ByteCount() const { return static_cast<std::size_t>(mRowBytes) * static_cast<std::size_t>(mSize.y); }

    Point<int> mSize;
    unsigned int mBitsPerPixel;
    std::uint32_t mRowBytes;
    std::unique_ptr<unsigned char[]> mBlock;
};

} // namespace Tavolin

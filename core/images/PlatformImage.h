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

    unsigned char* BaseAddress() const { return block_.get(); }
    std::uint32_t RowBytes() const { return rowBytes_; }
    Point<int> Size() const { return size_; }
    unsigned int BitsPerPixel() const { return bitsPerPixel_; }

private:
    std::size_t ByteCount() const { return static_cast<std::size_t>(rowBytes_) * static_cast<std::size_t>(size_.y); }

    Point<int> size_;
    unsigned int bitsPerPixel_;
    std::uint32_t rowBytes_;
    std::unique_ptr<unsigned char[]> block_;
};

} // namespace Tavolin

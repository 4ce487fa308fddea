#pragma once
// Pieces shared by the host readers and writers: the block walk, the scratch
// buffer and the samples of one channel in it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/exchange/HostAccess.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin::HostBlocks {

inline constexpr int kBlock = 256;

// Number of 256 x 256 blocks over an area, in 64 bits.
inline std::int64_t BlockCount(std::int64_t width, std::int64_t height)
{
    return ((width + kBlock - 1) / kBlock) * ((height + kBlock - 1) / kBlock);
}

// Progress per block; the area counted in blocks, so that areas smaller than
// one block still advance.
inline double ProgressStep(std::int64_t width, std::int64_t height)
{
    std::int64_t const n = BlockCount(width, height);
    return n > 0 ? 1.0 / static_cast<double>(n) : 1.0;
}

// Calls f(block) for every block of area, rows from the top, left to right.
template <class F>
void ForEachBlock(Rect<int> const& area, F&& f)
{
    for (int y = area.y; y < area.Bottom(); y += kBlock) {
        int const h = std::min(kBlock, area.Bottom() - y);
        for (int x = area.x; x < area.Right(); x += kBlock)
            f(Rect<int>(x, y, std::min(kBlock, area.Right() - x), h));
    }
}

inline HostAccess::Area ToArea(Rect<int> const& r)
{
    return HostAccess::Area{r.y, r.x, r.Bottom(), r.Right()};
}

// The deepest sample the host may hand over; a channel claiming more, or no depth at
// all, is refused before any buffer is sized from it.
inline constexpr int kMaxSampleDepth = 32;

// A channel's depth; the host's -50 unless it is one a buffer can be sized from.
inline int CheckedDepth(HostAccess& host, HostAccess::Channel const& c)
{
    if (c.depth < 1 || c.depth > kMaxSampleDepth)
        host.Fail(-50);
    return c.depth;
}

// One block of one channel, sized for the deepest channel it will carry, since the host
// fills a block at the channel's own depth; held as 16-bit words so that either depth
// can be walked in place.
class Scratch {
public:
    explicit Scratch(int deepest)
        : words_(static_cast<std::size_t>((std::clamp(deepest, 8, kMaxSampleDepth) + 7) / 8) * kBlock * kBlock / 2)
    {}
    void* Data() { return words_.data(); }
    HostAccess::PixelMemory Memory(int blockWidth, int depth)
    {
        return HostAccess::PixelMemory{words_.data(), blockWidth * depth, depth, 0, depth};
    }
    std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(words_.data()); }
    std::uint16_t* Words() { return words_.data(); }
    // Sample i of a buffer filled at depth.
    std::uint32_t Sample(std::size_t i, int depth) { return depth == 16 ? Words()[i] : Bytes()[i]; }
    void Put(std::size_t i, int depth, std::uint32_t v)
    {
        if (depth == 16)
            Words()[i] = static_cast<std::uint16_t>(v);
        else
            Bytes()[i] = static_cast<std::uint8_t>(v);
    }
    // Calls f(sample pointer) with the buffer typed for depth.
    template <class F>
    void Typed(int depth, F&& f)
    {
        if (depth == 16)
            f(Words());
        else
            f(Bytes());
    }

private:
    std::vector<std::uint16_t> words_;
};

// Calls f(first pixel, i, n) for the row segments of block that lie in one tile each,
// row by row, i counting the block's pixels before the segment; the first pixel is null
// where the tile is absent.
template <class T, class F>
void ForEachSegment(TiledImage<T>& image, Rect<int> const& block, F&& f)
{
    std::size_t i = 0;
    for (int y = block.y; y < block.Bottom(); ++y)
        for (int x = block.x; x < block.Right();) {
            int const end = std::min(block.Right(), (x / kBlock + 1) * kBlock);
            auto* tile = image.GetTile(x, y);
            std::size_t const n = static_cast<std::size_t>(end - x);
            f(tile ? tile->At(x % kBlock, y % kBlock) : nullptr, i, n);
            i += n;
            x = end;
        }
}

// Calls f(pixel, i) for the pixels of block row by row, i counting them;
// pixels of absent tiles are visited in a scratch copy whose changes are lost.
template <class T, class F>
void ForEachPixel(TiledImage<T>& image, Rect<int> const& block, F&& f)
{
    ForEachSegment(image, block, [&](T* p, std::size_t i, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            if (p) {
                f(p[k], i + k);
            } else {
                T lost = PixelTraits<T>::Default();
                f(lost, i + k);
            }
        }
    });
}

} // namespace Tavolin::HostBlocks

/*
 * Reads and writes single samples by working out their address: directly in the block of a memory
 * map, or in a tile checked out of a virtual map. Model::Of takes a snapshot of a whole map
 * through GetSample, and Paint fills one through PutSample, so a test can paint a map, run an
 * operation, change the snapshot through At and compare. The remaining helpers restate the plane
 * range and rectangle rules in plain arithmetic.
 */
#pragma once
// Samples of memory and virtual pixel maps read and written one by one without the
// iterators, and a plain per-sample model to check the pixel operations against.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/pixels/CBasicPixmap.h"
#include "framework/pixels/CPixmap.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualPixmap.h"

namespace vtest {

// Sample (x, y) of a plane, in map coordinates, straight from the map's memory.
inline std::uint32_t GetSample(Kalvex::CPixmap& map, int x, int y, int plane)
{
    // The depth must be a whole number of bytes, four at most, as the sample is copied into a
    // 32-bit value.
    const int bytes = map.GetPixBits() / 8;
    std::uint32_t value = 0;
    if (auto* basic = dynamic_cast<Kalvex::CBasicPixmap*>(&map)) {
        // Planes follow each other, GetHeight() rows apart. With origin (10, 20), 3 rows of 12
        // bytes and 8 bits, sample (11, 21) of plane 1 is at 36 + 12 + 1 = 49. The cast widens the
        // product before it can outgrow an int.
        const unsigned char* p = basic->Base()
            + static_cast<std::ptrdiff_t>(plane) * map.GetHeight() * map.GetRowBytes()
            + (y - map.Origin().v) * map.GetRowBytes() + (x - map.Origin().h) * bytes;
        std::memcpy(&value, p, bytes);
        return value;
    }
    // A reference cast throws std::bad_cast if the map is of neither kind.
    auto& v = dynamic_cast<Kalvex::CVirtualPixmap&>(map);
    const int tx = v.XPixToTile(x), ty = v.YPixToTile(y);
    Kalvex::CVirtualBlock* block = nullptr;
    v.CheckOut(tx, ty, plane, block, false);
    std::memcpy(&value, block->GetData() + v.GetOffsetBytes(v.XPixToOffset(x), v.YPixToOffset(y)), bytes);
    v.CheckIn(tx, ty, plane, block, false, false);
    return value;
}

inline void PutSample(Kalvex::CPixmap& map, int x, int y, int plane, std::uint32_t value)
{
    const int bytes = map.GetPixBits() / 8;
    if (auto* basic = dynamic_cast<Kalvex::CBasicPixmap*>(&map)) {
        unsigned char* p = basic->Base() + static_cast<std::ptrdiff_t>(plane) * map.GetHeight() * map.GetRowBytes()
            + (y - map.Origin().v) * map.GetRowBytes() + (x - map.Origin().h) * bytes;
        std::memcpy(p, &value, bytes);
        return;
    }
    auto& v = dynamic_cast<Kalvex::CVirtualPixmap&>(map);
    const int tx = v.XPixToTile(x), ty = v.YPixToTile(y);
    Kalvex::CVirtualBlock* block = nullptr;
    v.CheckOut(tx, ty, plane, block, false);
    std::memcpy(block->GetData() + v.GetOffsetBytes(v.XPixToOffset(x), v.YPixToOffset(y)), &value, bytes);
    // Passes true where GetSample passes false, as this block was written to.
    v.CheckIn(tx, ty, plane, block, true, false);
}

// Every sample of a map, plane by plane, row by row, in map order.
struct Model {
    int left = 0, top = 0, width = 0, height = 0, planes = 0;
    std::uint32_t mask = 0xFF;
    std::vector<std::uint32_t> samples;

    static Model Of(Kalvex::CPixmap& map)
    {
        Model m;
        m.left = map.Origin().h;
        m.top = map.Origin().v;
        m.width = map.GetWidth();
        m.height = map.GetHeight();
        m.planes = map.GetPlanes();
        // Shifting a 32-bit one by 32 is undefined, so that depth has its own case; 8 bits give
        // 0xFF.
        m.mask = map.GetPixBits() == 32 ? 0xFFFFFFFFu : (1u << map.GetPixBits()) - 1;
        for (int p = 0; p < m.planes; ++p)
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x)
                    m.samples.push_back(GetSample(map, m.left + x, m.top + y, p));
        return m;
    }
    std::uint32_t& At(int x, int y, int plane)
    {
        // Returns a reference, so a test can write expected values. With the origin at 0, width 4
        // and height 3, At(1, 2, 1) is index (3 + 2) * 4 + 1 = 21.
        return samples[(static_cast<std::size_t>(plane) * height + (y - top)) * width + (x - left)];
    }
    // The mask is not compared: maps of different depth are equal if their samples are.
    bool operator==(const Model& o) const
    {
        return left == o.left && top == o.top && width == o.width && height == o.height && planes == o.planes
            && samples == o.samples;
    }
};

// Fills every sample with a value that tells map, plane and position apart.
inline void Paint(Kalvex::CPixmap& map, std::uint32_t seed)
{
    const std::uint32_t mask = map.GetPixBits() == 32 ? 0xFFFFFFFFu : (1u << map.GetPixBits()) - 1;
    for (int p = 0; p < map.GetPlanes(); ++p)
        for (int y = 0; y < map.GetHeight(); ++y)
            for (int x = 0; x < map.GetWidth(); ++x) {
                std::uint32_t v = seed * 2654435761u + (p * 977u + y * 131u + x * 7u) * 40503u;
                // Folds high bits into the low ones that the mask keeps.
                v ^= v >> 13;
                PutSample(map, map.Origin().h + x, map.Origin().v + y, p, v & mask);
            }
}

// The plane range as the iterators settle it: first and count.
inline void SettlePlanes(int planes, int first, int count, int& outFirst, int& outCount)
{
    if (planes <= 0) {
        outFirst = outCount = 0;
        return;
    }
    // With 3 planes, first 7 settles on plane 2 and first -5 on plane 0. A negative count means
    // all that remain, so first 1 with count -1 gives 2 planes, while count 0 stays 0.
    outFirst = first < 0 ? 0 : (first < planes - 1 ? first : planes - 1);
    const int remaining = planes - outFirst;
    outCount = count < 0 || count > remaining ? remaining : count;
}

inline Kalvex::CRectL Clip(const Kalvex::CRectL& r, const Kalvex::CRectL& b)
{
    Kalvex::CRectL c(std::max(r.left, b.left), std::max(r.top, b.top), std::min(r.right, b.right),
                     std::min(r.bottom, b.bottom));
    // Rectangles that only touch share no sample and give the default rectangle too.
    if (c.left >= c.right || c.top >= c.bottom)
        return Kalvex::CRectL();
    return c;
}

inline bool IsEmpty(const Kalvex::CRectL& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

} // namespace vtest

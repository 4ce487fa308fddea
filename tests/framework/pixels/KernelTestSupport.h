#pragma once
// Small random planar images and views of them for the kernel tests, and the
// blend table built as (a x v + 127) / 255.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixels.h"

namespace kernel_test {

using Kalvex::CMemoryPixmap;
using Kalvex::CPixels;

// A map of random samples; the row alignment sets the row bytes apart.
inline std::unique_ptr<CMemoryPixmap> RandomMap(std::mt19937& rng, int bits, int width, int height, int planes,
                                                int align)
{
    auto map = std::make_unique<CMemoryPixmap>(bits, width, height, planes, align, 0);
    std::uint64_t bytes = map->BlockSize();
    for (std::uint64_t i = 0; i < bytes; ++i)
        map->Base()[i] = static_cast<unsigned char>(rng());
    return map;
}

inline CPixels View(const CMemoryPixmap& map, int x, int y, int w, int h, int first = 0, int count = -1)
{
    CPixels v;
    map.MakePixels(v, x, y, w, h, first, count);
    return v;
}

inline std::vector<unsigned char> Bytes(const CMemoryPixmap& map)
{
    return std::vector<unsigned char>(map.Base(), map.Base() + map.BlockSize());
}

inline unsigned char& At(const CPixels& v, int plane, int x, int y)
{
    return v.planes[plane][y * v.rowBytes + x];
}

inline const std::vector<unsigned char>& BlendTable()
{
    static const std::vector<unsigned char> table = [] {
        std::vector<unsigned char> t(65536);
        for (int a = 0; a < 256; ++a)
            for (int v = 0; v < 256; ++v)
                t[static_cast<std::size_t>(a * 256 + v)] = static_cast<unsigned char>((a * v + 127) / 255);
        return t;
    }();
    return table;
}

// Views that must do nothing: no width, no height, no planes.
inline std::vector<CPixels> IdleViews(const CMemoryPixmap& map)
{
    std::vector<CPixels> v;
    v.push_back(View(map, 0, 0, 1, 1));
    v.back().width = 0;
    v.push_back(View(map, 0, 0, 1, 1));
    v.back().height = 0;
    v.push_back(View(map, 0, 0, 1, 1));
    v.back().width = -3;
    CPixels none;
    none.width = 4;
    none.height = 4;
    v.push_back(none);
    return v;
}

} // namespace kernel_test

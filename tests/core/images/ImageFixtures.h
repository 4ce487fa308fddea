#pragma once
// Small images made in the tests of the image operations.

#include <memory>

#include "core/images/TiledImage.h"
#include "core/model/Point.h"

namespace testing_support {

// A tiled image whose tiles all exist, every pixel set to p.
template <class P>
std::unique_ptr<Tavolin::TiledImage<P>> Filled(Tavolin::Point<int> size, P p)
{
    auto image = std::make_unique<Tavolin::TiledImage<P>>(size, true);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            image->Set(p, x, y);
    return image;
}

} // namespace testing_support

/*
 * Copies the matte into a float map, convolves that map in place and writes it back.
 */
#include "core/images/IUBlur.h"

#include "core/images/Convolver.h"
#include "core/images/ImageRuns.h"
#include "core/images/PixelMap.h"

namespace Tavolin {

void IUBlur(TiledImage<MattePixel>& matte, double radius)
{
    Point<int> const size = matte.Size();
    PixelMap<float> map(size);
    // Runs of absent tiles write nothing in the walk below, so their zeros must already be there.
    map.Fill(0.0f);
    runs::ForEachRun(matte, matte.Bounds(), [&map](int y, int x, MattePixel* p, int n) {
        if (p)
            for (int i = 0; i < n; ++i)
                map[y][x + i] = p[i];
    });
    Convolver convolver(map.Rows(), size, nullptr);
    convolver.ConvolveNext(Rect<int>(0, 0, size.x, size.y), static_cast<float>(radius));
    map.CopyToMatte(matte);
}

} // namespace Tavolin

/*
 * Finds the extent of the pixels with non-zero alpha by widening running minima and maxima, then
 * overwrites the area it searched.
 */
#include "core/images/IUFindMinArea.h"

#include <algorithm>
#include <climits>

#include "core/images/ImageRuns.h"

namespace Tavolin {

void IUFindMinArea(TiledImage<ImagePixel>& image, Rect<int>& area)
{
    // Opposite extremes, so the first hit sets all four; maxX stays -1 when nothing is found.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    runs::ForEachRun(image, ClipToSize(area, image.Size()), [&](int y, int x, ImagePixel* p, int n) {
        if (!p)
            return;
        for (int i = 0; i < n; ++i)
            if (p[i].a != 0) {
                minX = std::min(minX, x + i);
                maxX = std::max(maxX, x + i);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    });
    // Hits in columns 3 to 7 give width 4.
    if (maxX < 0)
        area = Rect<int>(999999, 999999, -999999, -999999);
    else
        area = Rect<int>(minX, minY, maxX - minX, maxY - minY);
}

} // namespace Tavolin

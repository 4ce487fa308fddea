/*
 * Builds a round brush tip in a float map and copies it to the matte as the last step.
 * IUFrameCircle draws the outline, FillInterior fills it, and small tips are then reduced from
 * fourfold size before the feather is applied. The order matters: the fill searches for the
 * outline's exact value, which scaling or blurring would alter.
 */
#include "core/images/IUDrawCircle.h"

#include <algorithm>
#include <cstdint>

#include "core/images/Convolver.h"
#include "core/images/IUFrameCircle.h"
#include "core/images/PixelMap.h"
#include "core/images/bad_alloc_image.h"

namespace Tavolin {

namespace {

// Fills the disc inside the outline, one quadrant mirrored into the others:
// from the first value met in each row of the top-left quadrant to the centre
// column.
void FillInterior(PixelMap<float>& map, Point<int> drawing, Point<int> centre, float v)
{
    for (int y = 0; y <= centre.y && y < map.Height(); ++y) {
        float* row = map[y];
        int found = -1;
        // Exact float comparison works because the outline holds the same unsigned char converted
        // to float.
        for (int x = 0; x <= centre.x && x < map.Width(); ++x)
            if (row[x] == v) {
                found = x;
                break;
            }
        // No outline in this row, or only at the centre column, leaves nothing between rim and
        // centre to fill.
        if (found < 0 || found >= centre.x)
            continue;
        // With drawing.y 101, row 10 pairs with row 90 and the centre row 50 with itself.
        int const mirrorRow = drawing.y - 1 - y;
        float* other = mirrorRow >= 0 && mirrorRow < map.Height() ? map[mirrorRow] : nullptr;
        for (int x = found + 1; x <= centre.x; ++x) {
            int const mirrorColumn = drawing.x - 1 - x;
            for (float* line : {row, other}) {
                if (!line)
                    continue;
                if (x < map.Width())
                    line[x] = v;
                if (mirrorColumn >= 0 && mirrorColumn < map.Width())
                    line[mirrorColumn] = v;
            }
        }
    }
}

} // namespace

void IUDrawCircle(TiledImage<MattePixel>& matte, int radius, unsigned char value, int feather)
{
    Point<int> const size = matte.Size();
    if (size.x < 1 || size.y < 1)
        return;
    // An odd size has a true middle pixel: a 64-wide matte draws 63 columns, 252 at fourfold size,
    // with the centre at 126.
    Point<int> drawing(size.x % 2 == 0 ? size.x - 1 : size.x, size.y % 2 == 0 ? size.y - 1 : size.y);
    bool const fine = size.x < 100;
    int const factor = fine ? 4 : 1;
    // Sizes grow by four only below 100 columns; rows could still be many.
    if (fine && std::int64_t(size.y) * 4 > 0x7fffffff)
        throw bad_alloc_image();
    Point<int> const mapSize(size.x * factor, size.y * factor);
    Point<int> const fineDrawing(drawing.x * factor, drawing.y * factor);
    // Widened before multiplying and then clamped, since a large radius times four would overflow
    // an int.
    auto scaled = [factor](int v) {
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(v) * factor, INT32_MIN, INT32_MAX));
    };

    auto map = std::make_unique<PixelMap<float>>(mapSize);
    map->Fill(0.0f);
    Point<int> const centre(fineDrawing.x / 2, fineDrawing.y / 2);
    IUFrameCircle(*map, centre, scaled(radius), value);
    FillInterior(*map, fineDrawing, centre, value);
    if (fine)
        map = map->CreateScaledPixelMap(0.25, nullptr);
    // Applied after the reduction, so the feather is measured in matte pixels at either scale.
    if (feather != 0) {
        Convolver convolver(map->Rows(), map->Size(), nullptr);
        convolver.ConvolveNext(Rect<int>(0, 0, drawing.x, drawing.y), static_cast<float>(feather));
    }
    map->CopyToMatte(matte);
}

} // namespace Tavolin

#include "core/images/Erode.h"

namespace Tavolin {

int erodeOne(PixelMap<unsigned char>& map, unsigned char level)
{
    int const w = map.Width(), h = map.Height();
    if (w < 3 || h < 3)
        return 0;
    int changed = 0;
    for (int y = 1; y < h - 1; ++y) {
        unsigned char const* above = map[y - 1];
        unsigned char* row = map[y];
        unsigned char const* below = map[y + 1];
        for (int x = 1; x < w - 1; ++x) {
            if (row[x] != 255)
                continue;
            if (above[x] < level || below[x] < level || row[x + 1] < level || row[x - 1] < level) {
                row[x] = level;
                ++changed;
            }
        }
    }
    return changed;
}

int erode(PixelMap<unsigned char>& map)
{
    int const w = map.Width(), h = map.Height();
    for (int y = 0; y < h; ++y) {
        unsigned char* row = map[y];
        for (int x = 0; x < w; ++x)
            row[x] = (y == 0 || y == h - 1 || x == 0 || x == w - 1 || row[x] == 0) ? 0 : 255;
    }
    int passes = 0;
    int level = 1;
    for (;;) {
        if (level == 255) {
            // The level byte is spent: earlier rings all become 1, still below
            // the next level and still apart from outside (0) and untouched (255).
            for (int y = 0; y < h; ++y) {
                unsigned char* row = map[y];
                for (int x = 0; x < w; ++x)
                    if (row[x] != 0 && row[x] != 255)
                        row[x] = 1;
            }
            level = 2;
        }
        ++passes;
        if (erodeOne(map, static_cast<unsigned char>(level)) == 0)
            return passes;
        ++level;
    }
}

} // namespace Tavolin

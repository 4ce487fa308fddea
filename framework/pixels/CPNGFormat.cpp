#include "framework/pixels/CPNGFormat.h"

#include <cstring>

namespace Kalvex {

namespace {
// First column, first row, column step and row step of the whole image and the
// seven Adam7 passes.
const std::int32_t kPassGrid[8][4] = {
    {0, 0, 1, 1}, {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
};
} // namespace

CPNGFormat::CPNGFormat()
{
    CPNGFormat::Reset();
}

CPNGFormat::~CPNGFormat() = default;

void CPNGFormat::Reset()
{
    width = 0;
    height = 0;
    bitDepth = 0;
    colorType = 0;
    compressionMethod = 0;
    filterMethod = 0;
    interlaceMethod = 0;
    samplesPerPixel = 0;
    for (int i = 0; i < 8; ++i) {
        layout[i] = LayoutInfo{0, 0, 0, 0, kPassGrid[i][0], kPassGrid[i][1], kPassGrid[i][2], kPassGrid[i][3]};
    }
    totalBytes = 0;
    std::memset(paletteRed, 0, sizeof paletteRed);
    std::memset(paletteGreen, 0, sizeof paletteGreen);
    std::memset(paletteBlue, 0, sizeof paletteBlue);
    transparencyCount = 0;
    std::memset(paletteAlpha, 255, sizeof paletteAlpha);
    keyRed = 0;
    keyGreen = 0;
    keyBlue = 0;
}

} // namespace Kalvex

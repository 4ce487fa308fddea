#pragma once
// What a PNG header says about the image data: sizes, the layout of the whole
// image and of the seven interlace passes, the palette and the transparency.
#include <cstdint>

namespace Kalvex {

class CPNGFormat {
public:
    // One pass of the image data; row bytes count the filter-type byte.
    struct LayoutInfo {
        std::int32_t width;
        std::int32_t height;
        std::int32_t rowBytes;
        std::int32_t bytes;
        std::int32_t firstColumn;
        std::int32_t firstRow;
        std::int32_t columnStep;
        std::int32_t rowStep;
    };

    CPNGFormat();
    virtual ~CPNGFormat();
    virtual void Reset();

    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bitDepth;
    std::uint8_t colorType;
    std::uint8_t compressionMethod;
    std::uint8_t filterMethod;
    std::uint8_t interlaceMethod;
    std::uint8_t samplesPerPixel;
    LayoutInfo layout[8];
    std::uint32_t totalBytes;
    std::uint8_t paletteRed[256];
    std::uint8_t paletteGreen[256];
    std::uint8_t paletteBlue[256];
    std::uint32_t transparencyCount;
    std::uint8_t paletteAlpha[256];
    std::uint16_t keyRed;
    std::uint16_t keyGreen;
    std::uint16_t keyBlue;
};

} // namespace Kalvex

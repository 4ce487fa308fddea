#pragma once
// The pixel layouts of bitmap contexts and images, and their conversion to and
// from the drawing library's own layout: premultiplied native-endian 32-bit words
// 0xAARRGGBB (0xFFRRGGBB where there is no alpha). Internal to platform/graphics.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/GraphicsTypes.h"

namespace Native::PixelLayout {

enum class Kind {
    ARGBPremultiplied, // 32 bits: A, R, G, B premultiplied
    ARGB, // 32 bits: A, R, G, B not premultiplied
    XRGB, // 32 bits: a skipped byte, R, G, B
    RGB, // 24 bits: R, G, B
    XRGB555, // 16 bits big-endian: a skipped bit, then 5 bits of R, G, B
    Gray, // 8 bits
    Gray16, // 16 bits big-endian
    Invalid,
};

// The kinds a bitmap context accepts, and those an image accepts (Invalid otherwise).
Kind ForContext(int bitsPerComponent, int bitsPerPixel, ColorSpace space, AlphaInfo alpha);
Kind ForImage(int bitsPerComponent, int bitsPerPixel, ColorSpace space, AlphaInfo alpha);
int BytesPerPixel(Kind kind);
// Whether the drawing library's words carry alpha for this kind.
bool HasAlpha(Kind kind);

// Whether memory of byteCount bytes with rows bytesPerRow apart holds
// width x height pixels of the kind; in 64-bit arithmetic, sizes checked.
bool Fits(Kind kind, std::size_t byteCount, int width, int height, std::size_t bytesPerRow);

// Row conversions of n pixels. FromWords keeps what the words cannot express: the
// skipped bit of 16-bit pixels, and a 16-bit gray whose 8-bit form is unchanged.
void ToWords(Kind kind, const unsigned char* source, std::uint32_t* words, int n);
void FromWords(Kind kind, const std::uint32_t* words, unsigned char* destination, int n);
// One pixel as premultiplied 0xAARRGGBB.
std::uint32_t Read(Kind kind, const unsigned char* pixel);

} // namespace Native::PixelLayout

#pragma once
// An immutable picture for the platform's drawing: either laid over caller memory
// without a copy (the caller keeps the memory alive, or hands over an owner that
// does), a copy taken from a context, or a sub-image sharing its parent's pixels.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/graphics/GraphicsTypes.h"

namespace Native {

class Image {
public:
    // An image over width x height pixels at data, or null when the layout is not
    // gray 8/8 without alpha, RGB 8/24 without alpha, or RGB 8/32 with alpha first
    // (premultiplied or not) or skipped, or when byteCount does not hold
    // bytesPerRow x height or a row does not hold width pixels.
    static std::shared_ptr<Image> Make(const void* data, std::size_t byteCount, int width, int height,
                                       int bitsPerComponent, int bitsPerPixel, std::size_t bytesPerRow,
                                       ColorSpace space, AlphaInfo alpha, bool interpolate,
                                       std::shared_ptr<const void> owner = nullptr);

    // The part of this image under r (made whole pixels and cut to the image), or
    // null when nothing is left; it shares this image's pixels and their owner.
    std::shared_ptr<Image> MakeSubImage(const Rect& r) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerComponent() const { return bitsPerComponent_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    std::size_t BytesPerRow() const { return bytesPerRow_; }
    ColorSpace Space() const { return space_; }
    AlphaInfo Alpha() const { return alpha_; }
    bool Interpolates() const { return interpolate_; }
    // The first byte of the top row.
    const unsigned char* Data() const { return data_; }

    // The pixel at (x, y) from the top-left as premultiplied 0xAARRGGBB; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;

    struct Layout;
    // For the drawing code: the image made by a context.
    static std::shared_ptr<Image> Adopt(std::shared_ptr<const void> owner, const unsigned char* data, int width,
                                        int height, int bitsPerComponent, int bitsPerPixel, std::size_t bytesPerRow,
                                        ColorSpace space, AlphaInfo alpha);

private:
    Image() = default;
    std::shared_ptr<const void> owner_;
    const unsigned char* data_ = nullptr;
    int width_ = 0, height_ = 0, bitsPerComponent_ = 8, bitsPerPixel_ = 32;
    std::size_t bytesPerRow_ = 0;
    ColorSpace space_ = ColorSpace::RGB;
    AlphaInfo alpha_ = AlphaInfo::None;
    bool interpolate_ = false;
};

} // namespace Native

/*
 * Wraps pixel memory in immutable Image objects and reads single pixels back from them. Make
 * checks the layout and the byte count first, while Adopt takes its arguments as they come. Either
 * way the image holds only a pointer plus a shared owner, and MakeSubImage produces another such
 * view by moving the pointer. The layout is kept as plain numbers, which KindOf turns into a
 * PixelLayout kind when pixels have to be addressed.
 */
#include "platform/graphics/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/PixelLayout.h"

namespace Native {

namespace {

// Images from contexts may carry a context's 16-bit layouts too.
PixelLayout::Kind KindOf(const Image& image)
{
    // The layouts both functions accept map to the same kind, so the second lookup matters only
    // for 16-bit RGB and 16-bit gray.
    const PixelLayout::Kind kind =
        PixelLayout::ForImage(image.BitsPerComponent(), image.BitsPerPixel(), image.Space(), image.Alpha());
    if (kind != PixelLayout::Kind::Invalid)
        return kind;
    return PixelLayout::ForContext(image.BitsPerComponent(), image.BitsPerPixel(), image.Space(), image.Alpha());
}

} // namespace

std::shared_ptr<Image> Image::Make(const void* data, std::size_t byteCount, int width, int height, int bitsPerComponent,
                                   int bitsPerPixel, std::size_t bytesPerRow, ColorSpace space, AlphaInfo alpha,
                                   bool interpolate, std::shared_ptr<const void> owner)
{
    const PixelLayout::Kind kind = PixelLayout::ForImage(bitsPerComponent, bitsPerPixel, space, alpha);
    // Fits also refuses an Invalid kind, so an unsupported layout ends here too.
    if (!data || !PixelLayout::Fits(kind, byteCount, width, height, bytesPerRow))
        return nullptr;
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<Image> image(new Image());
    image->owner_ = std::move(owner);
    image->data_ = static_cast<const unsigned char*>(data);
    image->width_ = width;
    image->height_ = height;
    image->bitsPerComponent_ = bitsPerComponent;
    image->bitsPerPixel_ = bitsPerPixel;
    image->bytesPerRow_ = bytesPerRow;
    image->space_ = space;
    image->alpha_ = alpha;
    image->interpolate_ = interpolate;
    return image;
}

std::shared_ptr<Image> Image::Adopt(std::shared_ptr<const void> owner, const unsigned char* data, int width, int height,
                                    int bitsPerComponent, int bitsPerPixel, std::size_t bytesPerRow, ColorSpace space,
                                    AlphaInfo alpha)
{
    // Nothing is validated, so the caller must pass a layout and size that match the memory.
    // Interpolation stays off.
    std::shared_ptr<Image> image(new Image());
    image->owner_ = std::move(owner);
    image->data_ = data;
    image->width_ = width;
    image->height_ = height;
    image->bitsPerComponent_ = bitsPerComponent;
    image->bitsPerPixel_ = bitsPerPixel;
    image->bytesPerRow_ = bytesPerRow;
    image->space_ = space;
    image->alpha_ = alpha;
    return image;
}

std::shared_ptr<Image> Image::MakeSubImage(const Rect& r) const
{
    // NaN or infinity would make the later conversions to integers undefined.
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width)
        || !std::isfinite(r.size.height))
        return nullptr;
    double x1 = r.origin.x, y1 = r.origin.y, x2 = x1 + r.size.width, y2 = y1 + r.size.height;
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    // Edges round outwards and are then cut to the image: x from 1.2 to 3.7 becomes columns 1 to
    // 4, three pixels wide.
    const double left = std::max(0.0, std::floor(x1)), top = std::max(0.0, std::floor(y1));
    const double right = std::min(double(width_), std::ceil(x2)), bottom = std::min(double(height_), std::ceil(y2));
    if (right <= left || bottom <= top)
        return nullptr;
    const PixelLayout::Kind kind = KindOf(*this);
    // The copy shares the owner of the parent's memory.
    std::shared_ptr<Image> sub(new Image(*this));
    // The parent's bytesPerRow_ stays in force. With 40-byte rows and 4-byte pixels, left 2 and
    // top 3 move the pointer by 3 * 40 + 2 * 4 = 128 bytes.
    sub->data_ =
        data_ + std::size_t(top) * bytesPerRow_ + std::size_t(left) * std::size_t(PixelLayout::BytesPerPixel(kind));
    sub->width_ = int(right - left);
    sub->height_ = int(bottom - top);
    return sub;
}

std::uint32_t Image::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const PixelLayout::Kind kind = KindOf(*this);
    if (kind == PixelLayout::Kind::Invalid)
        return 0;
    return PixelLayout::Read(
        kind, data_ + std::size_t(y) * bytesPerRow_ + std::size_t(x) * std::size_t(PixelLayout::BytesPerPixel(kind)));
}

} // namespace Native

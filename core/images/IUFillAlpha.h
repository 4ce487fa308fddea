#pragma once
// Sets the alpha of a rectangle, or of a whole image, to one value; colours
// are left alone. A 16-bit image receives the value widened.

#include <type_traits>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

template <class ImageT>
inline constexpr bool kIUFillAlphaMember =
    std::is_same_v<
        ImageT,
        Image<
            MattePixel>> || std::is_same_v<ImageT, Image<ImagePixel>> || std::is_same_v<ImageT, Image<ImagePixel16>> || std::is_same_v<ImageT, TiledImage<ImagePixel>> || std::is_same_v<ImageT, TiledImage<ImagePixel16>> || std::is_same_v<ImageT, TiledImage<MattePixel>>;

// area is clipped to the image; absent tiles stay absent.
template <class ImageT>
requires kIUFillAlphaMember<ImageT>
void IUFillAlpha(ImageT& image, Rect<int> const& area, unsigned char value);

// The whole image (a tiled matte is filled through the area form).
template <class ImageT>
requires(kIUFillAlphaMember<ImageT> && !std::is_same_v<ImageT, TiledImage<MattePixel>>) void IUFillAlpha(
    ImageT& image, unsigned char value)
{
    IUFillAlpha(image, image.Bounds(), value);
}

// The whole picture of either depth; an empty reference does nothing.
void IUFillAlpha(ImageReference<Image>& image, unsigned char value);

} // namespace Tavolin

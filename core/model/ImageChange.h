#pragma once
// A saved block of pixels of the working image: the pixels (owned), the area
// of them that counts, and where that area lands in the target image. Applying
// it blends (or clone-blends) the area onto the target; undoing it copies the
// area back exactly.
#include "core/images/ImageReference.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

#include <memory>

namespace Tavolin {

struct ImageChange {
    // Takes the pixels; the area is the whole of them. std::logic_error for none.
    ImageChange(std::unique_ptr<ImageReference<TiledImage>>& pixels, Point<int> const& offset, bool cloneBlend);
    ImageChange(std::unique_ptr<ImageReference<TiledImage>>& pixels, Rect<int> area, Point<int> const& offset,
                bool cloneBlend);

    // Nothing happens for an empty area.
    void ApplyChange(ImageReference<TiledImage>& target) const;
    void UndoChange(ImageReference<TiledImage>& target) const;
    // The target rectangle: offset and the area's size.
    Rect<int> GetChangedArea() const;

    std::unique_ptr<ImageReference<TiledImage>> pixels;
    Rect<int> area;
    Point<int> offset;
    bool cloneBlend;
};

} // namespace Tavolin

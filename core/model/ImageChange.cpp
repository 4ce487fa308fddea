/*
 * Puts a saved block of pixels onto a target image. Applying and undoing share one destination
 * rectangle, sized by area, and differ in whether the pixels are blended or copied.
 */
#include "core/model/ImageChange.h"

#include "core/images/IUBlend.h"
#include "core/images/IUCloneBlend.h"
#include "core/images/IUCopy.h"
#include "core/model/RectOps.h"

#include <stdexcept>

namespace Tavolin {

namespace {

// Empties the caller's pointer; null throws before a constructor can read a size from it.
std::unique_ptr<ImageReference<TiledImage>> Required(std::unique_ptr<ImageReference<TiledImage>>& pixels)
{
    if (!pixels) {
        throw std::logic_error("");
    }
    return std::move(pixels);
}

} // namespace

// pixels is declared before area and so is initialised first, which lets its size be read here;
// source is already empty by then.
ImageChange::ImageChange(std::unique_ptr<ImageReference<TiledImage>>& source, Point<int> const& at, bool clone)
    : pixels(Required(source)), area(0, 0, pixels->Size().x, pixels->Size().y), offset(at), cloneBlend(clone)
{}

ImageChange::ImageChange(std::unique_ptr<ImageReference<TiledImage>>& source, Rect<int> r, Point<int> const& at,
                         bool clone)
    : pixels(Required(source)), area(r), offset(at), cloneBlend(clone)
{}

void ImageChange::ApplyChange(ImageReference<TiledImage>& target) const
{
    if (!HasArea(area)) {
        return;
    }
    if (cloneBlend) {
        IUCloneBlend(*pixels, target, area, GetChangedArea(), nullptr);
    } else {
        IUBlend(*pixels, target, area, GetChangedArea(), nullptr);
    }
}

void ImageChange::UndoChange(ImageReference<TiledImage>& target) const
{
    if (!HasArea(area)) {
        return;
    }
    IUCopy(*pixels, target, area, GetChangedArea(), 0);
}

Rect<int> ImageChange::GetChangedArea() const
{
    return Rect<int>(offset.x, offset.y, area.width, area.height);
}

} // namespace Tavolin

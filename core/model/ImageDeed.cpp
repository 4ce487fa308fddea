/*
 * Saves the pixels under an operation before it runs and its result before the old pixels return,
 * then replays these two blocks. Both captures cover the same rectangle, as the second takes its
 * area from the first. Changed areas are converted to data coordinates for the marquee manager's
 * announcement.
 */
#include "core/model/ImageDeed.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/images/IUCopy.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/RectOps.h"
#include "core/model/ShellAccess.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Tavolin {

namespace {

ImageReference<TiledImage>* Required(ImageReference<TiledImage>* target)
{
    if (target == nullptr) {
        throw std::logic_error("");
    }
    return target;
}

// Converting a double outside the range of int is undefined, so the limits come first; the negated
// test also catches NaN, which becomes 0.
int ClampToInt(double v)
{
    if (!(v > std::numeric_limits<int>::min())) {
        return v != v ? 0 : std::numeric_limits<int>::min();
    }
    return v < std::numeric_limits<int>::max() ? static_cast<int>(v) : std::numeric_limits<int>::max();
}

} // namespace

Rect<int> ImageAreaToDataArea(Rect<int> const& pixels, DocumentData const& data)
{
    double scale = DialogBackingScaleFactor();
    if (SourceImage const* const source = data.GetSourceImage(); source != nullptr && source->HasProxy()) {
        scale *= source->GetProxyScale();
    }
    if (!(scale > 0) || scale == 1.0) {
        return pixels;
    }
    // Edges round outward so that no changed pixel is missed: at scale 2, x 3 and width 4 give
    // floor(1.5) = 1 and ceil(3.5) = 4, hence width 3.
    double const x0 = std::floor(pixels.x / scale);
    double const y0 = std::floor(pixels.y / scale);
    double const x1 = std::ceil((double(pixels.x) + pixels.width) / scale);
    double const y1 = std::ceil((double(pixels.y) + pixels.height) / scale);
    return Rect<int>(ClampToInt(x0), ClampToInt(y0), ClampToInt(x1 - x0), ClampToInt(y1 - y0));
}

void AnnounceImageArea(Rect<int> const& pixels, DocumentData const& data)
{
    if (MarqueeModeManager const* const marquee = data.GetMarqueeModeManager()) {
        marquee->BroadCastChange(ImageAreaToDataArea(pixels, data), Rect<int>(0, 0, 0, 0), true);
    }
}

ImageDeed::ImageDeed(Document& document, ImageReference<TiledImage>* target)
    : SelectionDeed(document, kChangesSurfacesOrPixels, false), target_(Required(target))
{}

ImageDeed::~ImageDeed() = default;

std::unique_ptr<ImageChange> ImageDeed::Capture(Rect<int> const& area) const
{
    // The copy holds the area at (0, 0) and the offset remembers where it lay; the false flag
    // makes a later apply use IUBlend.
    auto copy = std::make_unique<ImageReference<TiledImage>>(*target_, Point<int>(area.width, area.height), true);
    IUCopy(*target_, *copy, area, Rect<int>(0, 0, area.width, area.height), 0);
    return std::make_unique<ImageChange>(copy, Point<int>(area.x, area.y), false);
}

void ImageDeed::RedoSelf()
{
    DocumentData* const data = GetDocument()->GetDocumentData();
    if (!before_) {
        // The area arrives in core coordinates, so it is scaled to pixels before it is cut to the
        // image or its proxy.
        Rect<int> const changed = Scaled(GetChangedSourceArea(), DialogBackingScaleFactor());
        Rect<int> bounds(0, 0, 0, 0);
        if (SourceImage const* const source = data->GetSourceImage()) {
            bounds = Rect<int>(0, 0, source->GetSize().x, source->GetSize().y);
            if (source->HasProxy()) {
                source->ScaleToProxy(bounds);
            }
        }
        before_ = Capture(Intersection(changed, bounds));
    }
    if (!after_) {
        DoImageOperation();
    } else {
        after_->ApplyChange(*target_);
        AnnounceImageArea(after_->GetChangedArea(), *data);
    }
    if (!preview_) {
        SelectionDeed::RedoSelf();
    }
}

void ImageDeed::UndoSelf()
{
    if (before_) {
        // The result must be taken before the old pixels overwrite it. A preview takes none, so
        // without a saved result the next redo performs the operation again.
        if (!preview_ && !after_) {
            after_ = Capture(before_->GetChangedArea());
        }
        before_->UndoChange(*target_);
        if (!preview_) {
            AnnounceImageArea(before_->GetChangedArea(), *GetDocument()->GetDocumentData());
        }
    }
    if (!preview_) {
        SelectionDeed::UndoSelf();
    }
}

} // namespace Tavolin

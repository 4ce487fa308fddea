#pragma once
// A depth-neutral holder of one picture of 8 or 16 bits per channel, or of
// nothing. Every operation on references picks the depth variant itself; an
// empty reference is legal everywhere and every operation on it does nothing.

#include <memory>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

namespace Tavolin {

enum EReferenceType {
    kReference8Bit = 0,
    kReference16Bit = 1,
    kReferenceEmpty = 2,
};

template <template <class> class ImageT>
class ImageReference;

// The 8-bit picture is tested first everywhere, so a reference built with both
// behaves as an 8-bit one. Operations between two references work on pictures
// of the same depth and do nothing when the partner has none of that depth.
template <>
class ImageReference<TiledImage> {
public:
    using Image8 = TiledImage<ImagePixel>;
    using Image16 = TiledImage<ImagePixel16>;

    ImageReference(std::unique_ptr<Image8> image8, std::unique_ptr<Image16> image16);
    // Type 0 or 1: a tiled image of that size with all tiles absent; any
    // other type: empty.
    ImageReference(EReferenceType type, Point<int> size);
    ImageReference(int type, Point<int> size) : ImageReference(static_cast<EReferenceType>(type), size) {}
    // Same depth and size as other; with copy a deep copy of its pixels.
    ImageReference(ImageReference const& other, bool copy);
    // Same depth as other with the given size; allocateAll makes every tile.
    ImageReference(ImageReference const& other, Point<int> size, bool allocateAll);
    ImageReference(ImageReference const&) = delete;
    ImageReference& operator=(ImageReference const&) = delete;

    EReferenceType GetReferenceType() const;
    Point<int> Size() const;
    Rect<int> Bounds() const;

    Image8* Get8() const { return image8_.get(); }
    Image16* Get16() const { return image16_ && !image8_ ? image16_.get() : nullptr; }

    // (0, 0, 0, 0) when nothing was drawn for want of a picture.
    Rect<int> Draw(ImageReference& target) const;
    void RecordArea(ImageReference const& source, Rect<int> r, bool clear);
    void RecordArea(ImageReference const& source, ImageReference const& cover);
    void BlendAlpha(ImageReference& target) const;
    void CreateArea(Rect<int> r);

private:
    std::unique_ptr<Image8> image8_;
    std::unique_ptr<Image16> image16_;
};

// Flat pictures always have their storage; the area operations of the tiled
// reference have no meaning here and do nothing.
template <>
class ImageReference<Image> {
public:
    using Image8 = Image<ImagePixel>;
    using Image16 = Image<ImagePixel16>;

    ImageReference(std::unique_ptr<Image8> image8, std::unique_ptr<Image16> image16);
    // Type 0 or 1: a flat image of that size with undefined pixels; otherwise empty.
    ImageReference(EReferenceType type, Point<int> size);
    ImageReference(int type, Point<int> size) : ImageReference(static_cast<EReferenceType>(type), size) {}
    // Deep copy.
    ImageReference(ImageReference const& other);
    // Same depth as other, the given size, undefined pixels; the flag has no effect.
    ImageReference(ImageReference const& other, Point<int> size, bool allocateAll);
    ImageReference& operator=(ImageReference const&) = delete;

    EReferenceType GetReferenceType() const;
    Point<int> Size() const;
    Rect<int> Bounds() const;

    Image8* Get8() const { return image8_.get(); }
    Image16* Get16() const { return image16_ && !image8_ ? image16_.get() : nullptr; }

    Rect<int> Draw(ImageReference&) const { return Rect<int>(); }
    void RecordArea(ImageReference const&, Rect<int>, bool) {}
    void RecordArea(ImageReference const&, ImageReference const&) {}
    void BlendAlpha(ImageReference&) const {}
    void CreateArea(Rect<int>) {}

private:
    std::unique_ptr<Image8> image8_;
    std::unique_ptr<Image16> image16_;
};

} // namespace Tavolin

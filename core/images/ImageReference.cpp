/*
 * Carries out the operations of the tiled and the flat picture holder by finding which depth is
 * held and forwarding to that picture. TypeOf and SizeOf answer for both holders, while the other
 * methods take an 8-bit branch first and then a 16-bit one. Operations between references look for
 * the same depth in each partner and do not convert between depths. The constructors that choose a
 * picture themselves create at most one and leave both pointers null when no depth applies.
 */
#include "core/images/ImageReference.h"

namespace Tavolin {

namespace {

// Needs only Get8 and Get16, so one body serves both specializations. Get16 answers null while an
// 8-bit picture is present, so the order of the tests agrees with the getters.
template <class Ref>
EReferenceType TypeOf(Ref const& ref)
{
    if (ref.Get8())
        return kReference8Bit;
    if (ref.Get16())
        return kReference16Bit;
    return kReferenceEmpty;
}

template <class Ref>
Point<int> SizeOf(Ref const& ref)
{
    if (auto* p = ref.Get8())
        return p->Size();
    if (auto* p = ref.Get16())
        return p->Size();
    return Point<int>();
}

} // namespace

// ---- tiled ----------------------------------------------------------------

ImageReference<TiledImage>::ImageReference(std::unique_ptr<Image8> image8, std::unique_ptr<Image16> image16)
    : image8_(std::move(image8)), image16_(std::move(image16))
{}

ImageReference<TiledImage>::ImageReference(EReferenceType type, Point<int> size)
{
    if (type == kReference8Bit)
        image8_ = std::make_unique<Image8>(size, false);
    else if (type == kReference16Bit)
        image16_ = std::make_unique<Image16>(size, false);
}

// When other was built with both pictures, only the 8-bit one is carried over, since Get16 hides
// the second; the new reference then holds a single picture.
ImageReference<TiledImage>::ImageReference(ImageReference const& other, bool copy)
{
    if (auto* p = other.Get8())
        image8_ = std::make_unique<Image8>(*p, copy);
    else if (auto* q = other.Get16())
        image16_ = std::make_unique<Image16>(*q, copy);
}

// Takes only the depth from other; its size and pixels are not read.
ImageReference<TiledImage>::ImageReference(ImageReference const& other, Point<int> size, bool allocateAll)
{
    if (other.Get8())
        image8_ = std::make_unique<Image8>(size, allocateAll);
    else if (other.Get16())
        image16_ = std::make_unique<Image16>(size, allocateAll);
}

EReferenceType ImageReference<TiledImage>::GetReferenceType() const
{
    return TypeOf(*this);
}
Point<int> ImageReference<TiledImage>::Size() const
{
    return SizeOf(*this);
}
Rect<int> ImageReference<TiledImage>::Bounds() const
{
    return Rect<int>(0, 0, Size().x, Size().y);
}

// A depth mismatch returns the same empty rectangle as an empty reference: an 8-bit picture drawn
// on a 16-bit target leaves the target untouched.
Rect<int> ImageReference<TiledImage>::Draw(ImageReference& target) const
{
    if (auto* p = Get8())
        return target.Get8() ? p->Draw(*target.Get8()) : Rect<int>();
    if (auto* p = Get16())
        return target.Get16() ? p->Draw(*target.Get16()) : Rect<int>();
    return Rect<int>();
}

void ImageReference<TiledImage>::RecordArea(ImageReference const& source, Rect<int> r, bool clear)
{
    if (auto* p = Get8()) {
        if (source.Get8())
            p->RecordArea(*source.Get8(), r, clear);
    } else if (auto* q = Get16()) {
        if (source.Get16())
            q->RecordArea(*source.Get16(), r, clear);
    }
}

// All three references must hold the same depth. With an 8-bit picture here, an 8-bit source and a
// 16-bit cover, nothing is recorded.
void ImageReference<TiledImage>::RecordArea(ImageReference const& source, ImageReference const& cover)
{
    if (auto* p = Get8()) {
        if (source.Get8() && cover.Get8())
            p->RecordArea(*source.Get8(), *cover.Get8());
    } else if (auto* q = Get16()) {
        if (source.Get16() && cover.Get16())
            q->RecordArea(*source.Get16(), *cover.Get16());
    }
}

void ImageReference<TiledImage>::BlendAlpha(ImageReference& target) const
{
    if (auto* p = Get8()) {
        if (target.Get8())
            p->BlendAlpha(*target.Get8());
    } else if (auto* q = Get16()) {
        if (target.Get16())
            q->BlendAlpha(*target.Get16());
    }
}

// r is passed on as given, with no clipping at this level.
void ImageReference<TiledImage>::CreateArea(Rect<int> r)
{
    if (auto* p = Get8())
        p->CreateArea(r);
    else if (auto* q = Get16())
        q->CreateArea(r);
}

// ---- flat -----------------------------------------------------------------

ImageReference<Image>::ImageReference(std::unique_ptr<Image8> image8, std::unique_ptr<Image16> image16)
    : image8_(std::move(image8)), image16_(std::move(image16))
{}

ImageReference<Image>::ImageReference(EReferenceType type, Point<int> size)
{
    if (type == kReference8Bit)
        image8_ = std::make_unique<Image8>(size, false);
    else if (type == kReference16Bit)
        image16_ = std::make_unique<Image16>(size, false);
}

ImageReference<Image>::ImageReference(ImageReference const& other)
{
    if (auto* p = other.Get8())
        image8_ = std::make_unique<Image8>(*p);
    else if (auto* q = other.Get16())
        image16_ = std::make_unique<Image16>(*q);
}

// The unnamed flag keeps the argument list equal to the tiled holder's, so a template over either
// holder can construct it with the same arguments.
ImageReference<Image>::ImageReference(ImageReference const& other, Point<int> size, bool)
{
    if (other.Get8())
        image8_ = std::make_unique<Image8>(size, false);
    else if (other.Get16())
        image16_ = std::make_unique<Image16>(size, false);
}

EReferenceType ImageReference<Image>::GetReferenceType() const
{
    return TypeOf(*this);
}
Point<int> ImageReference<Image>::Size() const
{
    return SizeOf(*this);
}
Rect<int> ImageReference<Image>::Bounds() const
{
    return Rect<int>(0, 0, Size().x, Size().y);
}

} // namespace Tavolin

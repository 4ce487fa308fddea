/*
 * Draws into a pixmap's memory through a platform bitmap context. The context holds the address,
 * size and row bytes found when it was built, so a change of pixmap or bounds drops it first and
 * builds another after. Port and pixmap point at each other, and whichever is destroyed first
 * clears the other's link. With no pixmap or an unsupported pixel layout there is no context.
 */
#include "framework/pixels/CImagePort.h"

#include <exception>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace Kalvex {

namespace {

struct BitmapLayout {
    int bitsPerComponent;
    Native::ColorSpace space;
    Native::AlphaInfo alpha;
};

// On false, out is left unset and must not be read. The 16-bit RGB layout is three components of 5
// bits and one skipped bit.
bool ChooseLayout(EImageFormat format, int pixBits, BitmapLayout& out)
{
    if (format == kImageFormatRGB) {
        if (pixBits == 16)
            out = {5, Native::ColorSpace::RGB, Native::AlphaInfo::NoneSkipFirst};
        else if (pixBits == 24)
            out = {8, Native::ColorSpace::RGB, Native::AlphaInfo::None};
        else if (pixBits == 32)
            out = {8, Native::ColorSpace::RGB, Native::AlphaInfo::PremultipliedFirst};
        else
            return false;
        return true;
    }
    if (format == kImageFormatGray && (pixBits == 8 || pixBits == 16)) {
        out = {pixBits, Native::ColorSpace::Gray, Native::AlphaInfo::None};
        return true;
    }
    return false;
}

} // namespace

CImagePort::CImagePort(EImageFormat format, int pixBits, int, int) : format_(format), pixBits_(pixBits) {}

CImagePort::~CImagePort()
{
    // A pixmap that outlives its port must not call back into it.
    if (pixmap_ && pixmap_->port_ == this)
        pixmap_->port_ = nullptr;
    Dispose();
}

void CImagePort::Dispose()
{
    context_.reset();
}

void CImagePort::GetPortBounds(CRectL& r) const
{
    // Starts at (0, 0) wherever the pixmap lies, while GetBounds gives the pixmap's own rectangle.
    r = pixmap_ ? CRectL(0, 0, pixmap_->GetWidth(), pixmap_->GetHeight()) : CRectL();
}

void CImagePort::GetDrawBounds(CRectL& r) const
{
    GetBounds(r);
}

void CImagePort::GetBounds(CRectL& r) const
{
    r = pixmap_ ? pixmap_->Bounds() : CRectL();
}

void CImagePort::SetOrigin(const CPointL& p)
{
    CSystemPort::SetOrigin(p);
    if (pixmap_)
        pixmap_->SetOrigin(p);
}

void CImagePort::SetOriginAndClip(const CPointL& origin, const CRegion& clip)
{
    CSystemPort::SetOriginAndClip(origin, clip);
    if (pixmap_)
        pixmap_->SetOrigin(origin);
}

void CImagePort::SetClipRegion(const CRegion& r)
{
    CSystemPort::SetClipRegion(r);
}

// Unshared, the image comes from the context; shared, it lies over the pixmap's pixels and is
// valid only while they are. A 16-bit port can draw but gives null when shared.
std::shared_ptr<Native::Image> CImagePort::GetOffscreenImage(bool share, Native::ColorSpace space) const
{
    if (!context_ || !pixmap_)
        return nullptr;
    if (!share)
        return context_->CreateImage();
    return pixmap_->MakePlatformImage(false, space);
}

// The pixmap must already have its pixels. Its own port pointer is not set here;
// CDisplayPixmap::SetPort keeps both sides in step.
void CImagePort::SetPixmap(CDisplayPixmap* pixmap)
{
    DetachPixmap();
    pixmap_ = pixmap;
    AttachPixmap();
}

void CImagePort::SetBounds(const CRectL& r)
{
    if (!pixmap_)
        return;
    DetachPixmap();
    pixmap_->SetBounds(r);
    AttachPixmap();
}

void CImagePort::AttachPixmap()
{
    if (pixmap_)
        PreparePort();
}

void CImagePort::DetachPixmap()
{
    if (pixmap_)
        VacatePort();
}

void CImagePort::VacatePort()
{
    context_.reset();
}

void CImagePort::PreparePort()
{
    VacatePort();
    const CRectL bounds = pixmap_->Bounds();
    // The clip follows the pixmap even when no context can be made below.
    SetClipRegion(CRegion(bounds));
    BitmapLayout layout;
    if (!ChooseLayout(format_, pixBits_, layout) || pixmap_->GetPixBits() != pixBits_)
        return;
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    auto context = Native::GraphicsContext::MakeBitmap(pixmap_->Base(), std::size_t(pixmap_->ByteCount()), width,
                                                       height, layout.bitsPerComponent, pixBits_,
                                                       std::size_t(pixmap_->GetRowBytes()), layout.space, layout.alpha);
    if (!context)
        return;
    // y grows downward, as in every port.
    context->TranslateCTM(0, height);
    // After the translation, this maps y to height - y: in a map 50 high, 10 lands at 40. Scaling
    // first would send it to -60, outside the bitmap.
    context->ScaleCTM(1, -1);
    context->SetPatternPhase({0, double(height)});
    context->SetFlipped(true);
    context_ = std::move(context);
}

CImage::CImage(EImageFormat format, int pixBits, int width, int height)
    : CImagePort(format, pixBits, width, height), pixmap_(pixBits, width, height)
{
    // Binding waits for the body because it calls back into this port, whose base and map must
    // both be built by then.
    pixmap_.SetPort(this);
}

CImage::~CImage()
{
    try {
        // Done while map and port are both whole: the member map is destroyed before the base
        // port, which must not be left pointing at it.
        pixmap_.SetPort(nullptr);
    } catch (...) {
        std::terminate();
    }
}

} // namespace Kalvex

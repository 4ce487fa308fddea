// The port's pictures, pixmaps, graphics and copies.
#include <algorithm>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CGraphic.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/pixels/CDisplayPixmap.h"
#include "framework/pixels/CIcon.h"
#include "framework/pixels/CImagePort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixScaler.h"
#include "framework/pixels/CopyPixels.h"
#include "framework/pixels/DisplayPixels.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace Kalvex {

namespace {

bool Empty(const CRectL& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

CRectL Anchored(const CPointL& p, int w, int h, double fx, double fy, double (*roundFn)(double))
{
    const int left = p.h - int(roundFn(fx * w)), top = p.v - int(roundFn(fy * h));
    return CRectL(left, top, left + w, top + h);
}

// Rows run downward inside d: translate to its corner, then flip over its height.
void MapDestination(Native::GraphicsContext& c, const CRectL& d)
{
    c.TranslateCTM(d.left, d.top);
    c.ConcatCTM({1, 0, 0, -1, 0, double(d.bottom - d.top)});
}

// Whether the last plane of an 8-bit map is 255 over all of r, which lies inside it.
bool OpaqueAlpha(const CMemoryPixmap& pix, const CRectL& r)
{
    const CRectL b = pix.Bounds();
    if (pix.GetPixBits() != 8 || !pix.Base() || r.left < b.left || r.top < b.top || r.right > b.right
        || r.bottom > b.bottom)
        return false;
    const unsigned char* plane = pix.Base() + std::size_t(pix.GetPlanes() - 1) * std::size_t(pix.GetPlaneBytes());
    for (int y = r.top; y < r.bottom; ++y) {
        const unsigned char* row = plane + std::size_t(y - b.top) * std::size_t(pix.GetRowBytes()) + (r.left - b.left);
        unsigned char all = 0xFF;
        for (int x = 0; x < r.right - r.left; ++x)
            all &= row[x];
        if (all != 0xFF)
            return false;
    }
    return true;
}

Native::Rect Whole(const CRectL& d)
{
    return {{0, 0}, {double(d.right - d.left), double(d.bottom - d.top)}};
}

} // namespace

void CSystemPort::DrawPicture(const CPicture& picture, const CPointL& p, double fx, double fy,
                              double (*roundFn)(double))
{
    DrawPicture(picture, Anchored(p, picture.width, picture.height, fx, fy, roundFn));
}

void CSystemPort::DrawPicture(const CPicture& picture, const CRectL&)
{
    if (picture.handle)
        DefaultDrawState();
}

void CSystemPort::DrawPixmap(const CMemoryPixmap& pix, const CRectL& src, const CRectL& dst, void*)
{
    if (Empty(src) || Empty(dst))
        return;
    const int w = src.right - src.left, h = src.bottom - src.top;
    using Converter = void (*)(const CMemoryPixmap&, CDisplayPixmap&, const CRectL&, const CRectL&);
    Converter convert = nullptr;
    bool alpha = true;
    switch (pix.GetPlanes()) {
    case 1:
        convert = PrepareDisplayGrayToRGBNoAlpha;
        break;
    case 2:
        convert = PrepareDisplayGrayAlpha;
        break;
    case 3:
        convert = PrepareDisplayRGB;
        alpha = false;
        break;
    case 4:
        convert = PrepareDisplayRGBAlphaNoBlend;
        break;
    default:
        return;
    }
    if (pix.GetPlanes() == 4 && OpaqueAlpha(pix, src)) {
        // Every pixel opaque: the colour alone says it all.
        convert = PrepareDisplayRGB;
        alpha = false;
    }
    CDisplayPixmap display(32, w, h);
    if (!display.Base())
        return;
    // The converters walk the destination's pixels: hand them only the part of src
    // inside the pixmap, so nothing outside it is read; the rest stays clear.
    const CRectL bounds = pix.Bounds();
    const CRectL inside(std::max(src.left, bounds.left), std::max(src.top, bounds.top),
                        std::min(src.right, bounds.right), std::min(src.bottom, bounds.bottom));
    if (Empty(inside) || inside.left != src.left || inside.top != src.top || inside.right != src.right
        || inside.bottom != src.bottom)
        std::fill_n(display.Base(), std::size_t(display.ByteCount()), 0);
    if (!Empty(inside)) {
        const CRectL into(inside.left - src.left, inside.top - src.top, inside.right - src.left,
                          inside.bottom - src.top);
        convert(pix, display, inside, into);
    }
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    if (!c)
        return;
    MapDestination(*c, dst);
    if (auto image = display.MakePlatformImage(alpha, Native::ColorSpace::None))
        c->DrawImage(Whole(dst), *image);
}

void CSystemPort::DrawGraphic(const CGraphic& graphic)
{
    void* device = PrepareDevice();
    try {
        graphic.Draw(*this);
    } catch (...) {
        RestoreDevice(device);
        throw;
    }
    RestoreDevice(device);
}

void CSystemPort::Copy(const CSystemPort& source, const CRectL& srcRect, const CRectL& dstRect)
{
    const std::shared_ptr<Native::Image> image = source.GetOffscreenImage(true, Native::ColorSpace::None);
    if (!image || Empty(dstRect))
        return;
    // The rectangle is in the source's draw coordinates; the image is its port's.
    CRectL r = srcRect;
    source.DrawToPort(r);
    const auto sub =
        image->MakeSubImage({{double(r.left), double(r.top)}, {double(r.right - r.left), double(r.bottom - r.top)}});
    if (!sub)
        return;
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    if (!c)
        return;
    MapDestination(*c, dstRect);
    c->DrawImage(Whole(dstRect), *sub);
}

void CSystemPort::CopyBuffered(const CSystemPort& source, const CRectL& srcRect, const CRectL& dstRect)
{
    CImage* buffer = CDrawTools::Get(true)->CopyDisplayImage(dstRect);
    buffer->Copy(source, srcRect, dstRect);
    Copy(*buffer, dstRect, dstRect);
}

void CSystemPort::Plot(const void* iconRef, const CRectL& r, short align, short transform, unsigned int)
{
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    if (!c)
        return;
    MapDestination(*c, r);
    c->PlotIconRef(iconRef, Whole(r), align, transform);
}

} // namespace Kalvex

// Icons and masks ----------------------------------------------------------------------

namespace Kalvex {

void CSystemPort::Plot(const CIcon& icon, const CPointL& p, double fx, double fy, double (*roundFn)(double))
{
    Plot(icon, Anchored(p, icon.Width(), icon.Height(), fx, fy, roundFn));
}

void CSystemPort::Plot(const CIcon& icon, const CRectL& r)
{
    Native::GraphicsContext* c = GetOSPort();
    const float scale =
        c ? float(c->GetUserSpaceToDeviceSpaceTransform().ApplyToRect({{0, 0}, {1, 1}}).size.width) : 1.0f;
    const bool dense = scale > 1.0f;
    CMemoryPixmap* pixmap = icon.Pixmap(dense ? kIconResolutionHigh : kIconResolutionLow);
    if (!pixmap) {
        if (dense)
            return;
        pixmap = icon.Pixmap(kIconResolutionHigh);
        if (!pixmap)
            return;
    }
    // Icons lie over what is there: a copy mode left by an earlier fill would punch
    // their clear pixels through to the window.
    if (c) {
        c->SaveGState();
        c->SetBlendMode(Native::kBlendNormal);
    }
    try {
        DrawPixmap(*pixmap, pixmap->Bounds(), r, nullptr);
    } catch (...) {
        if (c)
            c->RestoreGState();
        throw;
    }
    if (c)
        c->RestoreGState();
}

void CSystemPort::Stamp(const CIcon& icon, const CPointL& p, const CBrush& brush, bool invert, double fx, double fy,
                        double (*roundFn)(double))
{
    Stamp(icon, Anchored(p, icon.Width(), icon.Height(), fx, fy, roundFn), brush, invert);
}

void CSystemPort::Stamp(const CIcon& icon, const CRectL& r, const CBrush& brush, bool invert)
{
    if (CMemoryPixmap* low = icon.Pixmap(kIconResolutionLow))
        FillPixmap(*low, low->Bounds(), r, brush, invert);
}

void CSystemPort::FillPixmap(const CMemoryPixmap& pix, const CRectL& src, const CRectL& dst, const CBrush& brush,
                             bool invert)
{
    if (Empty(src) || Empty(dst) || pix.GetPlanes() < 1)
        return;
    CDisplayPixmap mask(8, dst.right - dst.left, dst.bottom - dst.top);
    if (!mask.Base())
        return;
    // Cleared first: a source the scaler refuses fills nothing.
    std::fill_n(mask.Base(), std::size_t(mask.ByteCount()), 0);
    ScalePixels(mask, pix, mask.Bounds(), src, kPixSample_U8, 0, 1, pix.GetPlanes() - 1, 1);
    if (invert)
        InvertPixels(mask, mask.Bounds(), 0, 1);
    const std::shared_ptr<Native::Image> image = mask.MakePlatformImage(false, Native::ColorSpace::None);
    if (!image)
        return;
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    if (!c)
        return;
    MapDestination(*c, dst);
    c->ClipToMask(Whole(dst), *image);
    const CBrush kept = brush_;
    SetBrush(brush, true);
    c->FillRect(Whole(dst));
    SetBrush(kept, false);
}

} // namespace Kalvex

// Drawing through the host's display routine.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/drawing/CDrawState.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/pixels/CBlendTable.h"
#include "framework/pixels/CPixels.h"
#include "framework/pixels/CopyPixels.h"
#include "framework/pixels/HostMerge8.h"
#include "plugin/host/CMarrowickFilter.h"
#include "plugin/host/CMarrowickPlugin.h"

namespace Kalvex {

namespace {

// Turns pixel data into screen pixels by handing it to the host's display routine. DisplayPixels
// is the one place that calls that routine; the checker getters and DisplayModePixmap build a
// pixel map and go through it. Layer drawing first reads merged pixels into a memory pixmap, then
// either shows them with their mask or lets NativeToDisplay have the host convert the colours and
// join the alpha afterwards. The 512 by 512 displayTile_ image is created on first use and shared
// as scratch space, so its contents last just until the next tile is drawn.
constexpr int kDisplayTile = 512;

// Host rectangles hold 16-bit coordinates, so larger values are pinned to the range instead of
// wrapping: 40000 becomes 32767. Fractions are cut toward zero by the cast.
std::int16_t Clamp16(double v)
{
    return std::int16_t(std::clamp(v, -32768.0, 32767.0));
}

// A fully transparent RGB map over a zeroed block: the host draws its checkerboard.
struct TransparentMap {
    // The zero row and plane steps make all rows and planes read the same run of zeros, so size
    // bytes stand for a whole size by size image. At least one byte is allocated, which gives both
    // pointers something to point at when size is 0 or less.
    explicit TransparentMap(int size) : zeros(std::size_t(std::max(size, 1)), 0)
    {
        map.version = 1;
        map.bounds = HostRect32{0, 0, size, size};
        map.imageMode = kHostModeRGB;
        map.rowBytes = 0;
        map.colBytes = 1;
        map.planeBytes = 0;
        map.baseAddr = zeros.data();
        mask.maskData = zeros.data();
        mask.rowBytes = 0;
        mask.colBytes = 1;
        // The map points into this same object, so it must stay in place and outlive the host
        // call; a copy's map would still point at the first object's mask.
        map.masks = &mask;
    }
    std::vector<unsigned char> zeros;
    QXPixelMask mask{};
    QXPixelMap map{};
};

// Gives the 8-bit mode that matches a 16-bit one. Any other mode, including one that is already
// 8-bit, gives -1, so callers must ask just for 16-bit images.
int EightBitMode(int mode)
{
    switch (mode) {
    case kHostModeGray16:
        return kHostModeGrayScale;
    case kHostModeRGB48:
        return kHostModeRGB;
    case kHostModeLab48:
        return kHostModeLab;
    case kHostModeCMYK64:
        return kHostModeCMYK;
    case kHostModeDeepMultichannel:
        return kHostModeMultichannel;
    case kHostModeDuotone16:
        return kHostModeDuotone;
    default:
        return -1;
    }
}

std::unique_ptr<CVirtualPixmap> ClearedCheckers(int size, unsigned char exponent)
{
    auto pixmap = std::make_unique<CVirtualPixmap>(exponent, size, size, 1, size <= 128 ? 129 : 130, false, true);
    // The planes are cleared at once because the getters may return this pixmap without the host
    // ever drawing into it.
    const unsigned int zero[1] = {0};
    FillPlanes(*pixmap, zero, 0, 1);
    return pixmap;
}

} // namespace

CVirtualPixmap* CMarrowickPlugin::GetRGBCheckers(int size)
{
    // The pixmap is built once and kept by the plug-in. Later calls return the same one, and size
    // counts just on the call that builds it.
    if (rgbCheckers_)
        return rgbCheckers_.get();
    rgbCheckers_ = ClearedCheckers(size, 5);
    if (!GetDisplayPixelsProc() || size < 1)
        return rgbCheckers_.get();
    TransparentMap transparent(size);
    if (!displayTile_)
        displayTile_ = std::make_unique<CImage>(kImageFormatRGB, 32, kDisplayTile, kDisplayTile);
    for (int y = 0; y < size; y += kDisplayTile)
        for (int x = 0; x < size; x += kDisplayTile) {
            // Tiles at the right and bottom edges are cut to what is left. With size 1200 the
            // tiles start at 0, 512 and 1024, and the last is 176 wide.
            const int w = std::min(kDisplayTile, size - x), h = std::min(kDisplayTile, size - y);
            const HostRect source{Clamp16(y), Clamp16(x), Clamp16(y + h), Clamp16(x + w)};
            DisplayPixels(transparent.map, source, *displayTile_, 0, 0);
            // The tile is drawn at its own origin, so its top left part is copied to the tile's
            // place in the result before the next pass overwrites it.
            CopyPixels(*rgbCheckers_, displayTile_->Pixmap(), CRectL(x, y, x + w, y + h), CRectL(0, 0, w, h), 0, 1, 0,
                       1);
        }
    return rgbCheckers_.get();
}

CVirtualPixmap* CMarrowickPlugin::GetGrayCheckers(int size)
{
    if (grayCheckers_)
        return grayCheckers_.get();
    grayCheckers_ = ClearedCheckers(size, 3);
    if (!GetDisplayPixelsProc() || size < 1)
        return grayCheckers_.get();
    TransparentMap transparent(size);
    const CRectL whole(0, 0, size, size);
    // The grey version needs no tile loop: the drawing tools supply an image for the whole square,
    // which they keep hold of, and one host call fills it.
    CImage* gray = CDrawTools::Get()->GrayDisplayImage(whole);
    DisplayPixels(transparent.map, HostRect{0, 0, Clamp16(size), Clamp16(size)}, *gray, 0, 0);
    CopyPixels(*grayCheckers_, gray->Pixmap(), whole, whole, 0, 1, 0, 1);
    return grayCheckers_.get();
}

// Draws the source part of map into port at h, v. Without a display routine or a graphics context
// it returns quietly and leaves the port's pixels as they were, so callers get no sign of failure.
void CMarrowickPlugin::DisplayPixels(const QXPixelMap& map, const HostRect& source, CSystemPort& port, int h, int v)
{
    DisplayPixelsProc proc = GetDisplayPixelsProc();
    if (!proc)
        return;
    CDrawState saved(port, true);
    CTemporaryClipContext clip(&port);
    Native::GraphicsContext* context = port.GetOSPort();
    if (!context)
        return;

    const CPointL offset = port.PortToDrawOffset();
    DisplayContext record{};
    record.graphicsContext = context;
    record.top = offset.v;
    record.left = offset.h;
    record.bottom = offset.v + (source.bottom - source.top);
    record.right = offset.h + (source.right - source.left);
    // The stand-in host draws into memory: an image port's display pixmap is that memory.
    DisplayBitmap bitmap{};
    if (auto* image = dynamic_cast<CImagePort*>(&port); image && image->GetPixmap() && image->GetPixmap()->Base()) {
        const CDisplayPixmap& pixmap = *image->GetPixmap();
        bitmap = DisplayBitmap{pixmap.Base(), pixmap.GetWidth(), pixmap.GetHeight(), pixmap.GetRowBytes(),
                               pixmap.GetPixBits()};
        record.bitmap = &bitmap;
    }

    // A version 1 map is already the oldest form used here, so its result is not looked at and
    // there is no second try.
    if (map.version < 2) {
        proc(&map, &source, v, h, &record);
        return;
    }
    if (!refusesNewPixelMaps_ && proc(&map, &source, v, h, &record) == 0)
        return;
    // One refusal is remembered for the plug-in's life: later maps of version 2 or above skip the
    // first attempt and go straight to a version 1 copy. The caller's map is const and stays
    // unchanged.
    refusesNewPixelMaps_ = true;
    QXPixelMap older = map;
    older.version = 1;
    proc(&older, &source, v, h, &record);
}

void CMarrowickPlugin::DisplayModePixmap(const CMemoryPixmap& pixmap, const CRectL& rect, CSystemPort& port, int h,
                                         int v, bool withMask, int mode)
{
    const CRectL bounds = pixmap.Bounds();
    QXPixelMap map{};
    map.version = 1;
    map.bounds = HostRect32{bounds.top, bounds.left, bounds.bottom, bounds.right};
    map.imageMode = mode;
    map.rowBytes = pixmap.GetRowBytes();
    map.colBytes = pixmap.GetPixBytes();
    map.planeBytes = pixmap.GetPlaneBytes();
    map.baseAddr = pixmap.Base();
    QXPixelMask mask{};
    const int samples = ModeToSamples(mode);
    // The mask is the plane right after the colour samples, so the pixmap must have more planes
    // than the mode has samples. With 3 samples it starts 3 * planeBytes past the base.
    if (withMask && pixmap.GetPlanes() > samples && pixmap.Base()) {
        mask.maskData = pixmap.Base() + std::size_t(samples) * std::size_t(pixmap.GetPlaneBytes());
        mask.rowBytes = pixmap.GetRowBytes();
        mask.colBytes = pixmap.GetPixBytes();
        map.masks = &mask;
        map.maskPhaseRow = bounds.top;
        map.maskPhaseCol = bounds.left;
    }

    const double s = std::max(1.0, double(port.GetBackingScaleFactor()));
    // The tile is measured in port units and rounded down, so that its scaled size still fits the
    // 512 pixel image: scale 2 gives 256, scale 3 gives 170, which covers 510 pixels.
    const int tile = int(std::floor(kDisplayTile / s));
    if (!displayTile_)
        displayTile_ = std::make_unique<CImage>(kImageFormatRGB, 32, kDisplayTile, kDisplayTile);
    CImage& offscreen = *displayTile_;
    for (int x = rect.left; x < rect.right; x += tile)
        for (int y = rect.top; y < rect.bottom; y += tile) {
            const int w = std::min(tile, rect.right - x), ht = std::min(tile, rect.bottom - y);
            const HostRect source{Clamp16(y * s), Clamp16(x * s), Clamp16((y + ht) * s), Clamp16((x + w) * s)};
            DisplayPixels(map, source, offscreen, 0, 0);
            // The target moves by the tile's distance from the corner of rect. With rect.left 10,
            // h 0 and a tile of 512, the second column starts at x 522 and lands at 512.
            const int dh = h + (x - rect.left), dv = v + (y - rect.top);
            port.Copy(offscreen, CRectL(0, 0, int(w * s), int(ht * s)), CRectL(dh, dv, dh + w, dv + ht));
        }
}

void CMarrowickFilter::DisplayPixmap(const CMemoryPixmap& pixmap, const CRectL& rect, CSystemPort& port, int h, int v,
                                     bool withMask)
{
    DisplayModePixmap(pixmap, rect, port, h, v, withMask, record_ ? record_->imageMode : 0);
}

void CMarrowickFilter::DisplayLayer(const CRectL& rect, CSystemPort& port, int h, int v, int group, int underGroup)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // One plane more than the mode's samples is allocated to hold the alpha, which DisplayPixmap
    // then passes to the host as the mask.
    CMemoryPixmap pixmap(GetModeSampleDepth(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                         GetModeSamples() + 1, 1, 0);
    GetLayerPixmap(pixmap, group, underGroup, 0, nullptr);
    DisplayPixmap(pixmap, rect, port, h, v, true);
}

void CMarrowickFilter::GetLayerDisplayPixmap(CMemoryPixmap& display, int group, int underGroup, bool blackMat)
{
    const int mode = record_ ? record_->imageMode : -1;
    const int samples = GetModeSamples();
    const CRectL bounds = display.Bounds();
    const bool deep = GetModeSampleDepth() == 16;
    int mode8 = mode;
    // Fills an 8-bit pixmap with the layer's pixels. Deep images are read into a 16-bit pixmap
    // first and then reduced. The lambda holds mode8 by reference, so it has to run before mode8
    // is passed to NativeToDisplay.
    auto read = [&](CMemoryPixmap& into) {
        if (!deep) {
            GetLayerPixmap(into, group, underGroup, 0, nullptr);
            return;
        }
        CMemoryPixmap wide(bounds, 16, samples + 1, 1, 0);
        GetLayerPixmap(wide, group, underGroup, 0, nullptr);
        DownSamplePixels16To8(into, wide, mode8, mode);
    };
    // One-sample pixels of this colour space go straight into a display pixmap of up to three
    // planes, with no host conversion. The black matte needs value and alpha, hence the test for
    // two planes.
    if (samples == 1 && GetModeColorSpace() == 4 && display.GetPlanes() <= 3) {
        read(display);
        if (blackMat && display.GetPlanes() >= 2) {
            CPixels pixels;
            display.MakeSubPixels(pixels, bounds, 0, 2);
            BlackMat_MX8(pixels, CBlendTable::Get(true)->Table());
        }
        return;
    }
    CMemoryPixmap native(bounds, 8, samples + 1, 1, 0);
    read(native);
    NativeToDisplay(display, native, bounds, bounds, blackMat, mode8);
}

void CMarrowickFilter::NativeToDisplayPixmap(CMemoryPixmap& display, CMemoryPixmap& native, const CRectL& displayRect,
                                             const CRectL& nativeRect, bool blackMat)
{
    int mode = record_ ? record_->imageMode : -1;
    // The native pixmap of a 16-bit image holds its 8-bit form.
    if (GetModeSampleDepth() == 16)
        mode = EightBitMode(mode);
    NativeToDisplay(display, native, displayRect, nativeRect, blackMat, mode);
}

void CMarrowickFilter::NativeToDisplay(CMemoryPixmap& display, CMemoryPixmap& native, const CRectL& displayRect,
                                       const CRectL& nativeRect, bool blackMat, int mode)
{
    // Just the size common to both rectangles is converted, measured from each one's top left
    // corner: 300 by 200 against 256 by 256 gives 256 by 200.
    const int w = std::min(displayRect.right - displayRect.left, nativeRect.right - nativeRect.left);
    const int h = std::min(displayRect.bottom - displayRect.top, nativeRect.bottom - nativeRect.top);
    if (w <= 0 || h <= 0)
        return;
    const bool colour = display.GetPlanes() >= 4;
    const CRectL origin(0, 0, w, h);
    CDrawTools* tools = CDrawTools::Get();
    CImage* image = colour ? tools->RGBDisplayImage(origin) : tools->GrayDisplayImage(origin);
    const CRectL nativeArea(nativeRect.left, nativeRect.top, nativeRect.left + w, nativeRect.top + h);
    // No mask is passed here, because the merge below takes the alpha from native itself. The mode
    // must describe the 8-bit layout of native, since it also decides which plane is read as
    // alpha.
    DisplayModePixmap(native, nativeArea, *image, 0, 0, false, mode);

    CPixels dst, drawn, alpha;
    display.MakeSubPixels(dst, CRectL(displayRect.left, displayRect.top, displayRect.left + w, displayRect.top + h), 0,
                          colour ? 4 : 2);
    image->Pixmap().MakeSubPixels(drawn, origin, 0, 1);
    native.MakeSubPixels(alpha, nativeArea, ModeToSamples(mode), 1);
    if (dst.width != w || dst.height != h || drawn.width != w || drawn.height != h || alpha.width != w
        || alpha.height != h)
        return; // an area outside one of the pixmaps
    // A null table selects the plain merge, which leaves the matte step out; a table selects the
    // black matte form of the same join.
    const unsigned char* table = blackMat ? CBlendTable::Get(true)->Table() : nullptr;
    if (colour)
        table ? BlackMat_RGBX8_Color32_X8(dst, drawn, alpha, table) : Merge_RGBX8_Color32_X8(dst, drawn, alpha);
    else
        table ? BlackMat_MX8_Gray8_X8(dst, drawn, alpha, table) : Merge_MX8_Gray8_X8(dst, drawn, alpha);
}

} // namespace Kalvex

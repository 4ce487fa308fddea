// Drawing through the host's display routine.
#include <algorithm>
#include <cmath>

#include "framework/drawing/CDrawState.h"
#include "plugin/host/CMarrowickFilter.h"
#include "plugin/host/CMarrowickPlugin.h"

namespace Kalvex {

namespace {

constexpr int kDisplayTile = 512;

std::int16_t Clamp16(double v)
{
    return std::int16_t(std::clamp(v, -32768.0, 32767.0));
}

} // namespace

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

    if (map.version < 2) {
        proc(&map, &source, v, h, &record);
        return;
    }
    if (!refusesNewPixelMaps_ && proc(&map, &source, v, h, &record) == 0)
        return;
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
    if (withMask && pixmap.GetPlanes() > samples && pixmap.Base()) {
        mask.maskData = pixmap.Base() + std::size_t(samples) * std::size_t(pixmap.GetPlaneBytes());
        mask.rowBytes = pixmap.GetRowBytes();
        mask.colBytes = pixmap.GetPixBytes();
        map.masks = &mask;
        map.maskPhaseRow = bounds.top;
        map.maskPhaseCol = bounds.left;
    }

    const double s = std::max(1.0, double(port.GetBackingScaleFactor()));
    const int tile = int(std::floor(kDisplayTile / s));
    if (!displayTile_)
        displayTile_ = std::make_unique<CImage>(kImageFormatRGB, 32, kDisplayTile, kDisplayTile);
    CImage& offscreen = *displayTile_;
    for (int x = rect.left; x < rect.right; x += tile)
        for (int y = rect.top; y < rect.bottom; y += tile) {
            const int w = std::min(tile, rect.right - x), ht = std::min(tile, rect.bottom - y);
            const HostRect source{Clamp16(y * s), Clamp16(x * s), Clamp16((y + ht) * s), Clamp16((x + w) * s)};
            DisplayPixels(map, source, offscreen, 0, 0);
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
    CMemoryPixmap pixmap(GetModeSampleDepth(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                         GetModeSamples() + 1, 1, 0);
    GetLayerPixmap(pixmap, group, underGroup, 0, nullptr);
    DisplayPixmap(pixmap, rect, port, h, v, true);
}

} // namespace Kalvex

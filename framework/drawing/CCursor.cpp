/*
 * Builds native mouse cursors from pixel maps, images and icon resources, makes them current, and
 * steps a wait cursor through the watch frames. A custom cursor owns a single native handle in
 * cursor_; a build that replaces the handle releases the old one first, and a failed build leaves
 * it null. Icon cursors made by id or name try the resource index first and then the icon loader.
 * The named accessors keep a static cursor apiece, and the wait cursor, which has no handle of its
 * own, shows the named watch cursors.
 */
#include "framework/drawing/CCursor.h"

#include <cmath>
#include <string>

#include "framework/drawing/ThemeMetrics.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/pixels/CIcon.h"
#include "framework/pixels/CImagePort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixScaler.h"
#include "framework/pixels/DisplayPixels.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NativeCursors.h"

namespace Kalvex {

// Sounds -----------------------------------------------------------------------------

void Beep()
{
    Native::Beep();
}
void BadDesktopClickSound()
{
    Native::Beep();
}

// The wait cursor ------------------------------------------------------------------------

void CWaitCursor::Set()
{
    // The counter starts at 7, so the first call gives (7 + 1) % 8 = 0 and shows the first watch;
    // the eighth call reaches 7 and the ninth wraps to 0.
    frame_ = (frame_ + 1) % 8;
    SetCursor(frame_);
}

void CWaitCursor::Reset()
{
    // Frame 0 is on show after this, so the next Set moves on to frame 1, the second watch.
    frame_ = 0;
    Watches1Cursor().Set();
}

void CWaitCursor::SetCursor(unsigned int frame)
{
    switch (frame) {
    case 1:
        Watches2Cursor().Set();
        break;
    case 2:
        Watches3Cursor().Set();
        break;
    case 3:
        Watches4Cursor().Set();
        break;
    case 4:
        Watches5Cursor().Set();
        break;
    case 5:
        Watches6Cursor().Set();
        break;
    case 6:
        Watches7Cursor().Set();
        break;
    case 7:
        Watches8Cursor().Set();
        break;
    default:
        Watches1Cursor().Set();
        break;
    }
}

// Custom cursors -------------------------------------------------------------------------

namespace {

// The map as one plane of 32-bit A, R, G, B pixels, or null.
std::unique_ptr<CMemoryPixmap> ARGBPixels(const CPixmap& pixmap)
{
    if (pixmap.GetWidth() < 1 || pixmap.GetHeight() < 1)
        return nullptr;
    auto argb = std::make_unique<CMemoryPixmap>(32, pixmap.GetWidth(), pixmap.GetHeight(), 1, 4, 0);
    // The map object can exist without pixel memory, and the conversion below needs memory to
    // write to.
    if (!argb->Base())
        return nullptr;
    MakeARGBDisplayPixels(*argb, pixmap);
    return argb;
}

} // namespace

CCustomCursor::~CCustomCursor()
{
    DisposeCursor();
}

void CCustomCursor::Set()
{
    if (cursor_)
        Native::SetCursor(cursor_);
}

void CCustomCursor::DisposeCursor()
{
    if (!cursor_)
        return;
    Native::ReleaseCursor(cursor_);
    // Clearing the handle lets the destructor or another build follow an explicit disposal without
    // releasing the same cursor twice.
    cursor_ = nullptr;
}

void* CCustomCursor::CursorFromPixmap(const CPixmap& pixmap, int hotX, int hotY, float scale)
{
    const std::unique_ptr<CMemoryPixmap> argb = ARGBPixels(pixmap);
    if (!argb)
        return nullptr;
    const std::shared_ptr<Native::Image> image = MakeCGImageFromARGBPixmap(*argb);
    if (!image)
        return nullptr;
    return Native::CreateCursorFromImage(*image, hotX, hotY, scale);
}

void* CCustomCursor::ScaledWinCursorFromPixmap(const CPixmap& pixmap, int hotX, int hotY, bool oneToOne,
                                               float backingScale)
{
    // Rounds to a whole scale with halves going up: 1.25 gives floor(1.76) = 1 and 1.5 gives
    // floor(2.01) = 2.
    const float s = std::floor(backingScale + 0.51f);
    const float base = oneToOne ? 1.0f : 2.0f;
    // With oneToOne false, a map 16 pixels wide comes to 16 * 2 / 2 = 16 at s = 2, so the source
    // is used unchanged with base as its scale. At s = 3 it comes to 24 and has to be enlarged.
    const int width = int(float(pixmap.GetWidth()) * s / base), height = int(float(pixmap.GetHeight()) * s / base);
    if (width <= pixmap.GetWidth() && height <= pixmap.GetHeight())
        return CursorFromPixmap(pixmap, hotX, hotY, base);
    // The lower bounds still matter here: a map with no width but a growing height gets past the
    // test above. A result over 1024 either way gives no cursor at all, not an unscaled one.
    if (width < 1 || height < 1 || width > 1024 || height > 1024)
        return nullptr;
    CMemoryPixmap enlarged(8, width, height, pixmap.GetPlanes(), 4, 0);
    if (!enlarged.Base())
        return nullptr;
    ScalePixels(enlarged, pixmap, kPixSample_U8, 0, -1, 0, -1);
    // The hot spot follows the pixels: in the enlarged map it is s / base times the
    // caller's, which the cursor's scale s brings back to the caller's units / base.
    const float grow = s / base;
    // With base 2 and s = 3, grow is 1.5, so a hot spot at 4 lands on 6 in the enlarged map, and 6
    // / 3 equals the caller's 4 / 2.
    return CursorFromPixmap(enlarged, int(std::lround(hotX * grow)), int(std::lround(hotY * grow)), s);
}

void CCustomCursor::BuildFromPixmap(const CPixmap& pixmap, int hotX, int hotY, float)
{
    DisposeCursor();
    cursor_ = CursorFromPixmap(pixmap, hotX, hotY, 1.0f);
}

void CCustomCursor::BuildFromMultiResPixmaps(const CPixmap& low, const CPixmap& high, int hotX, int hotY, float)
{
    DisposeCursor();
    if (low.GetWidth() < 1 || low.GetHeight() < 1)
        return;
    const std::unique_ptr<CMemoryPixmap> lowPixels = ARGBPixels(low), highPixels = ARGBPixels(high);
    const auto lowImage = lowPixels ? MakeCGImageFromARGBPixmap(*lowPixels) : nullptr;
    const auto highImage = highPixels ? MakeCGImageFromARGBPixmap(*highPixels) : nullptr;
    // Only the low map is required. An empty or unconvertible high map arrives here as a null
    // image pointer.
    if (lowImage)
        cursor_ = Native::CreateMultiResCursor(*lowImage, highImage.get(), hotX, hotY);
}

void CCustomCursor::BuildFromCImage(const CImage& image, int hotX, int hotY, float scale)
{
    DisposeCursor();
    if (const auto picture = image.GetOffscreenImage(false, Native::ColorSpace::None))
        cursor_ = Native::CreateCursorFromImage(*picture, hotX, hotY, scale);
}

// Icon cursors ---------------------------------------------------------------------------

void* CreateMultiResolutionImage(const char* name, int state)
{
    CResourceDataProvider& provider = CResourceDataProvider::Instance();
    const auto s = static_cast<ResourceIconState>(state);
    unsigned long lowSize = 0, highSize = 0;
    const char* low = nullptr;
    const char* high = nullptr;
    // Low-resolution data is a must, and the size passed on below is also the low-resolution one,
    // even when high-resolution data goes with it.
    if (!provider.GetIconDataPointer(name, kIconResolutionLow, s, lowSize, low) || !low || lowSize == 0)
        return nullptr;
    if (!provider.GetIconDataPointer(name, kIconResolutionHigh, s, highSize, high))
        high = nullptr;
    int width = 0, height = 0, x = 0, y = 0;
    provider.GetIconSize(name, kIconResolutionLow, s, width, height);
    if (!provider.GetIconHotSpot(name, x, y))
        x = y = 0;
    return Native::CreateCursorFromPNG(low, lowSize, high, high ? highSize : 0, width, height, {double(x), double(y)});
}

namespace {

// The icon loader's maps at both resolutions, with the given hot spot.
void BuildFromIcon(CCustomCursor& cursor, const CIcon& icon, int hotX, int hotY)
{
    CMemoryPixmap* low = icon.Pixmap(kIconResolutionLow);
    CMemoryPixmap* high = icon.Pixmap(kIconResolutionHigh);
    if (!low)
        return;
    // One map may serve both resolutions; it then takes the single-map path, which converts it
    // once.
    if (high && high != low)
        cursor.BuildFromMultiResPixmaps(*low, *high, hotX, hotY, 1.0f);
    else
        cursor.BuildFromPixmap(*low, hotX, hotY, 1.0f);
}

} // namespace

CIconCursor::CIconCursor(const CIcon& icon, int hotX, int hotY)
{
    BuildIconCursor(icon, hotX, hotY);
}

void CIconCursor::BuildIconCursor(const CIcon& icon, int hotX, int hotY)
{
    // BuildFromPixmap releases the handle too, but it is not reached when the icon has no low map.
    // Releasing here keeps the previous cursor from surviving that case.
    DisposeCursor();
    if (CMemoryPixmap* low = icon.Pixmap(kIconResolutionLow))
        BuildFromPixmap(*low, hotX, hotY, 1.0f);
}

CIconCursor::CIconCursor(short id)
{
    BuildIfNone(id);
}

void CIconCursor::BuildIfNone(short id)
{
    // Callers may repeat this at every use: after a success it returns at once, after a failure it
    // tries again.
    if (cursor_)
        return;
    // Id 26005 is looked up under the name "26005". The temporary string lives until the call
    // returns, so the pointer must not be kept beyond it.
    cursor_ = CreateMultiResolutionImage(std::to_string(id).c_str(), 0);
    if (cursor_)
        return;
    const CIcon icon(id);
    int h = 0, v = 0;
    icon.GetHotSpot(h, v);
    BuildFromIcon(*this, icon, h, v);
}

CIconCursor::CIconCursor(const char* name)
{
    // A null name leaves the handle null, so Set on this cursor does nothing.
    if (!name)
        return;
    cursor_ = CreateMultiResolutionImage(name, 0);
    if (cursor_)
        return;
    BuildFromIcon(*this, CIcon(name), 8, 8);
}

// The named cursors -------------------------------------------------------------------

// A cursor whose art could not be found at its first use (the resources not open yet)
// looks again at its next one.
#define KALVEX_DEFINE_CURSOR(name, id)                                                                                 \
    CIconCursor& name()                                                                                                \
    {                                                                                                                  \
        static CIconCursor cursor(short(id));                                                                          \
        cursor.BuildIfNone(short(id));                                                                                 \
        return cursor;                                                                                                 \
    }
// Each accessor constructs its static at its first call, and that constructor already runs
// BuildIfNone. A first use with missing art therefore searches twice, later ones once.
KALVEX_NAMED_CURSORS(KALVEX_DEFINE_CURSOR)
#undef KALVEX_DEFINE_CURSOR

CWaitCursor& WaitCursor()
{
    static CWaitCursor cursor;
    return cursor;
}

CWaitCursor& AnimatedWaitCursor()
{
    // A separate object from the one in WaitCursor, so the two keep their own frame counts.
    static CWaitCursor cursor;
    return cursor;
}

} // namespace Kalvex

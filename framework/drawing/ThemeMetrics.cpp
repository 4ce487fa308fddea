/*
 * Answers theme sizes and draw states from fixed values, plots the arrow part of drop-down
 * buttons, and hands pixel and picture memory to the platform. Size queries try GetThemeMetric
 * first and, as it answers false, end at the table or at the caller's fallback. The functions
 * share no changing state and need no order of calls.
 */
#include "framework/drawing/ThemeMetrics.h"

#include <cstring>

#include "framework/foundation/CSystemError.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "platform/graphics/Image.h"

namespace Kalvex {

namespace {

constexpr int kItemSizes[63] = {
    15, 11, 18, 18, 2,  1,  1,  4,  3,  0, // 0-9
    23, 12, 3,  -1, 1,  19, 10, 20, 20, 20, // 10-19
    17, 16, 21, 17, 17, 13, 13, 21, 13, 8, // 20-29
    20, 17, 16, 20, 17, 17, 15, 10, 15, 11, // 30-39
    25, 22, 5,  15, 4,  22, 5,  15, 4,  13, // 40-49
    18, 14, 18, 14, 13, 14, 6,  6,  12, 4, // 50-59
    2,  1,  1, // 60-62
};

// The platform's theme metric; there is no appearance manager to ask.
bool GetThemeMetric(unsigned int, int&)
{
    return false;
}

int Metric(unsigned int metric, int fallback)
{
    int v = 0;
    return GetThemeMetric(metric, v) ? v : fallback;
}

} // namespace

int ThemeItemSize(unsigned int metric)
{
    int v = 0;
    if (GetThemeMetric(metric, v))
        return v;
    // The argument is unsigned, so one comparison bounds the index. Metric 13 answers -1, so a
    // result can be negative.
    return metric < 63 ? kItemSizes[metric] : 0;
}

CRectL ThemeFrameSize(EThemeFrame kind)
{
    int s = 0;
    switch (kind) {
    case 1:
        // The fallbacks in this switch repeat the table's entries, here 4 for metric 7; change
        // both together.
        s = Metric(7, 4);
        break;
    case 2:
        s = Metric(5, 1);
        break;
    case 3:
    case 8:
        s = 1;
        break;
    case 4:
        s = Metric(8, 3);
        break;
    case 5:
        s = Metric(6, 1);
        break;
    case 6:
        s = Metric(61, 1);
        break;
    case 7:
        s = Metric(62, 1);
        break;
    default:
        s = 0;
        break;
    }
    return CRectL(s, s, s, s);
}

unsigned int MakeThemeDrawState(bool active, bool enabled, bool pressed, bool rollover)
{
    // The order sets the precedence: inactive hides pressed and rollover, disabled hides both as
    // well, and pressed wins over rollover.
    if (!active)
        return enabled ? 0 : 8;
    if (!enabled)
        return 7;
    if (pressed)
        return 2;
    return rollover ? 6 : 1;
}

int DropDownButtonWidth(int height)
{
    return height < 22 ? 18 : 22;
}

void PlotDropDownButton(CSystemPort& port, const CRectL& bounds, unsigned int state)
{
    CRectL clip = bounds, button = bounds;
    // Bounds up to 21 high move left by one, the same limit at which DropDownButtonWidth changes.
    // Bounds from 0 to 100 then give a button from 67 to 99 and a clip from -1 to 107.
    if (bounds.bottom - bounds.top <= 21) {
        clip.left -= 1;
        clip.right -= 1;
        button.left -= 1;
        button.right -= 1;
    }
    clip.top -= 8;
    clip.bottom += 8;
    clip.right += 8;
    button.left = button.right - 32;
    CRegion portClip;
    port.GetClipRegion(portClip);
    CRegion region;
    // Intersecting with the present clip keeps the new one from reaching outside it.
    if (!CRegion::IntersectF(CRegion(clip), portClip, region))
        return;
    CSaveGraphicsPort guard(&port);
    port.SetClipRegion(region);
    port.DrawThemeButton(button, 5, 0, state, 0);
}

std::shared_ptr<Native::Image> MakeCGImageFromARGBPixmap(const CMemoryPixmap& pixmap)
{
    const unsigned char* base = pixmap.Base();
    if (!base || pixmap.GetRowBytes() <= 0 || pixmap.GetHeight() <= 0)
        return nullptr;
    // Both factors are widened before multiplying, since 40000 bytes by 60000 rows exceeds a
    // 32-bit int.
    const std::size_t bytes = std::size_t(pixmap.GetRowBytes()) * std::size_t(pixmap.GetHeight());
    return Native::Image::Make(base, bytes, pixmap.GetWidth(), pixmap.GetHeight(), 8, 32,
                               std::size_t(pixmap.GetRowBytes()), Native::ColorSpace::RGB, Native::AlphaInfo::First,
                               true);
}

Native::Handle DuplicateOSPicture(Native::Handle picture)
{
    if (!picture)
        return nullptr;
    // A handle points to a pointer; a null inner pointer is raised as an error, unlike a null
    // handle.
    if (!*picture)
        RSThrow(Native::kNullHandle);
    const std::uint64_t size = Native::HandleSize(picture);
    Native::Handle copy = Native::NewHandle(size);
    if (!copy)
        RSThrow(-108);
    if (size)
        std::memcpy(*copy, *picture, std::size_t(size));
    return copy;
}

} // namespace Kalvex

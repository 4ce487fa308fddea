/*
 * Drawing runs in two stages: everything the caller passed is checked first, so a refusal leaves
 * the bitmap untouched, and then the source is clipped and copied pixel by pixel. Each pixel is
 * gathered as three channels, blended over the checkerboard by Over when a mask applies, and
 * stored in the bitmap's depth. No state outlives a call.
 */
#include "host/DisplayPixels.h"

#include <algorithm>

namespace Host {

namespace {

// Adding 127 rounds to nearest: value 100 with mask 128 over 204 gives 38835 / 255 = 152. Mask 255
// returns the value unchanged, mask 0 the checker.
std::uint8_t Over(std::uint32_t value, std::uint32_t mask, std::uint32_t checker)
{
    return std::uint8_t((value * mask + checker * (255 - mask) + 127) / 255);
}

} // namespace

std::int16_t DisplayPixels(const QXPixelMap* map, const HostRect* sourceRect, std::int32_t row, std::int32_t column,
                           void* platformContext)
{
    const auto* context = static_cast<const DisplayContext*>(platformContext);
    if (!map || !sourceRect || !context || !map->baseAddr)
        return kHostParamError;
    if (map->version != 1 && map->version != 2)
        return kHostParamError;
    if (map->imageMode != kHostModeGrayScale && map->imageMode != kHostModeRGB)
        return kHostParamError;
    const DisplayBitmap* bitmap = context->bitmap;
    if (!bitmap || !bitmap->pixels || (bitmap->depth != 32 && bitmap->depth != 8) || bitmap->width < 0
        || bitmap->height < 0 || std::int64_t(bitmap->rowBytes) < std::int64_t(bitmap->width) * (bitmap->depth / 8))
        return kHostParamError;
    const HostRect32& b = map->bounds;
    const HostRect& s = *sourceRect;
    // Keeps the map offsets my and mx below from going negative. An empty rectangle passes and
    // draws nothing.
    if (s.top < b.top || s.left < b.left || s.bottom > b.bottom || s.right > b.right || s.top > s.bottom
        || s.left > s.right)
        return kHostParamError;
    // A mask without data counts as none, so the map is drawn opaque.
    const QXPixelMask* mask = map->masks && map->masks->maskData ? map->masks : nullptr;
    if (mask && mask->maskDescription != 0)
        return kHostParamError;

    const int planes = map->imageMode == kHostModeRGB ? 3 : 1;
    const auto* base = static_cast<const std::uint8_t*>(map->baseAddr);
    auto* out = static_cast<std::uint8_t*>(bitmap->pixels);
    const int outBytes = bitmap->depth / 8;
    // Only the part of the source that lands on the bitmap is read.
    const std::int64_t dy = std::int64_t(row) - context->top - s.top;
    // Added to a map column, dx gives the bitmap column: column 95, context left 100 and source
    // left 20 make it -25.
    const std::int64_t dx = std::int64_t(column) - context->left - s.left;
    const std::int64_t y0 = std::max<std::int64_t>(s.top, -dy),
                       y1 = std::min<std::int64_t>(s.bottom, bitmap->height - dy);
    // With dx -25 and source left 20, x0 is 25, which lands on bitmap column 0.
    const std::int64_t x0 = std::max<std::int64_t>(s.left, -dx),
                       x1 = std::min<std::int64_t>(s.right, bitmap->width - dx);
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t my = y - b.top;
        std::uint8_t* line = out + (y + dy) * bitmap->rowBytes;
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::int64_t mx = x - b.left;
            const std::uint8_t* at = base + my * map->rowBytes + mx * map->colBytes;
            std::uint8_t c[3];
            for (int p = 0; p < planes; ++p)
                c[p] = at[std::int64_t(p) * map->planeBytes];
            // Gray fills all three channels, since the blend and the 32-bit store read each of
            // them.
            if (planes == 1)
                c[1] = c[2] = c[0];
            if (mask) {
                const auto* m = static_cast<const std::uint8_t*>(mask->maskData);
                const std::uint32_t alpha = m[my * mask->rowBytes + mx * mask->colBytes];
                const std::int64_t cy = my + map->maskPhaseRow, cx = mx + map->maskPhaseCol;
                // Floor division, so that squares stay whole across negative phases.
                const std::int64_t sy = cy >= 0 ? cy / kCheckerSize : -((-cy + kCheckerSize - 1) / kCheckerSize);
                // A cx of -1 or -8 gives square -1 and -9 gives -2; plain division would put -1 in
                // square 0.
                const std::int64_t sx = cx >= 0 ? cx / kCheckerSize : -((-cx + kCheckerSize - 1) / kCheckerSize);
                const std::uint32_t checker = ((sy + sx) & 1) ? kCheckerDark : kCheckerLight;
                for (std::uint8_t& v : c)
                    v = Over(v, alpha, checker);
            }
            std::uint8_t* px = line + (x + dx) * outBytes;
            if (outBytes == 4) {
                px[0] = 255;
                px[1] = c[0];
                px[2] = c[1];
                px[3] = c[2];
            } else {
                // The weights add up to 1000, so white stays 255; the 500 rounds to nearest.
                px[0] = planes == 1 ? c[0] : std::uint8_t((299u * c[0] + 587u * c[1] + 114u * c[2] + 500u) / 1000u);
            }
        }
    }
    return kHostNoError;
}

} // namespace Host

#pragma once
// The host's display routine: 8-bit planar pixel maps of modes 1 (gray) and 3 (RGB),
// versions 1 and 2, drawn into the bitmap a display context describes. Where the map's
// first mask is not opaque the host's checkerboard of 8 x 8 squares (255 and 204)
// shows through, laid in map coordinates moved by the mask phase.
#include <cstdint>

#include "hostapi/PixelMap.h"

namespace Host {

constexpr std::uint8_t kCheckerLight = 255;
constexpr std::uint8_t kCheckerDark = 204;
constexpr int kCheckerSize = 8;

// 0, or -50 for anything it does not draw: other modes or versions, a source outside
// the map's bounds, a context without a bitmap of depth 32 or 8, a mask of another
// description. Bitmap pixels outside the bitmap are left alone.
std::int16_t DisplayPixels(const QXPixelMap* source, const HostRect* sourceRect, std::int32_t row, std::int32_t column,
                           void* platformContext);

} // namespace Host

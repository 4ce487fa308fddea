#pragma once
// A cursor: one of the platform's shapes, or the application's own picture with
// its hot spot (premultiplied 0xAARRGGBB words, the top row first) at a number of
// pixels per point.
#include <cstdint>
#include <vector>

#include "platform/system/Geometry.h"

namespace Native {

enum class CursorShape {
    Arrow,
    IBeam,
    Crosshair,
    OpenHand,
    ClosedHand,
    PointingHand,
    ResizeLeftRight,
    ResizeUpDown,
    NotAllowed,
    Hidden,
    Image
};

struct Cursor {
    CursorShape shape = CursorShape::Arrow;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    Point hotSpot; // in pixels from the top left
    double scale = 1; // pixels per point
};

} // namespace Native

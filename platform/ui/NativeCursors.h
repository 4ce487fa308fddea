#pragma once
// Cursors the application makes from images or encoded PNG bytes. Outside this
// file a cursor is an untyped pointer; each owner releases exactly what it made.
// A cursor keeps its own copy of the pixels. Setting one makes it the current
// cursor of every window; hiding and showing nest like the platform's.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/Geometry.h"
#include "platform/ui/Cursor.h"

namespace Native {

class Image;

// A picture of the cursor at one resolution: premultiplied 0xAARRGGBB words, the
// top row first.
struct CursorRepresentation {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

struct CursorInfo {
    Size size; // in points
    Point hotSpot; // in points from the top left
    std::vector<CursorRepresentation> representations; // the low resolution first
};

// Size and hot spot are the image's pixels, divided by scale when it is above 1.
void* CreateCursorFromImage(const Image& image, int hotX, int hotY, float scale);
// Of the low image's pixel size with one or two representations; the hot spot in
// the low image's units.
void* CreateMultiResCursor(const Image& low, const Image* high, int hotX, int hotY);
// Of width x height points from PNG bytes at the low and (optionally) the high
// resolution; null when the low bytes do not decode.
void* CreateCursorFromPNG(const void* low, std::size_t lowSize, const void* high, std::size_t highSize, int width,
                          int height, Point hotSpot);
void ReleaseCursor(void* cursor);
void SetCursor(void* cursor);
void HideCursor();
void ShowCursor();

// For tests and back ends: what a cursor holds, the current one, whether hidden.
const CursorInfo* GetCursorInfo(const void* cursor);
const void* CurrentCursor();
bool IsCursorHidden();

} // namespace Native

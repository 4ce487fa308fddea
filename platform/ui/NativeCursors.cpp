/*
 * Makes cursors from images or PNG data and shows the current one on the application's windows. A
 * cursor is a CursorInfo on the heap, handed out as an untyped pointer that its holder gives back
 * to ReleaseCursor; it carries one or two pictures, a size and a hot spot. One shared state,
 * without a lock, names the current cursor and counts the hides. Setting, hiding, showing and
 * releasing the current cursor change that state first and then push the result to the windows,
 * each getting the picture that suits its backing scale.
 */
#include "platform/ui/NativeCursors.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {

// Cursors larger than this on a side are refused.
constexpr int kMaxCursorSide = 1024;

struct State {
    // Borrowed, not owned: ReleaseCursor clears it before the cursor it points to is freed.
    const void* current = nullptr;
    // Counts nested hides; the cursor shows at 0.
    int hideLevel = 0;
};

State& Current()
{
    static State s;
    return s;
}

bool Represent(const Image& image, CursorRepresentation& out)
{
    const int w = image.Width(), h = image.Height();
    // Tested before anything is written, so a refused image leaves the output as it was. The limit
    // also keeps the pixel count to 1024 * 1024 at most.
    if (w < 1 || h < 1 || w > kMaxCursorSide || h > kMaxCursorSide)
        return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.pixels[std::size_t(y) * w + x] = image.PixelAt(x, y);
    return true;
}

struct PngReader {
    const unsigned char* data;
    // Stays at or below size, which the subtraction in ReadPng relies on.
    std::size_t size, at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length)
{
    auto* r = static_cast<PngReader*>(closure);
    // Compares with what is left, as adding to the position could overflow. With 90 of 100 bytes
    // read, a request for 20 exceeds the 10 left and fails the decoding.
    if (length > r->size - r->at)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

bool DecodePng(const void* bytes, std::size_t size, CursorRepresentation& out)
{
    // A PNG signature alone takes 8 bytes.
    if (!bytes || size < 8)
        return false;
    PngReader reader{static_cast<const unsigned char*>(bytes), size};
    // On failure cairo hands back a surface in an error state rather than null, so the status is
    // tested and the surface is destroyed on both paths.
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const cairo_format_t format = cairo_image_surface_get_format(s);
        // The copy below reads one 32-bit word per pixel, so surfaces of other formats are
        // refused.
        ok = w >= 1 && h >= 1 && w <= kMaxCursorSide && h <= kMaxCursorSide
            && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24);
        if (ok) {
            cairo_surface_flush(s);
            const unsigned char* base = cairo_image_surface_get_data(s);
            // Rows may be padded, so each one is found by the stride and not by the width.
            const std::size_t stride = std::size_t(cairo_image_surface_get_stride(s));
            out.width = w;
            out.height = h;
            out.pixels.resize(std::size_t(w) * std::size_t(h));
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(base + stride * std::size_t(y));
                // The top byte of an RGB24 pixel is undefined in cairo and is set to opaque here.
                for (int x = 0; x < w; ++x)
                    out.pixels[std::size_t(y) * w + x] = format == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
            }
        }
    }
    cairo_surface_destroy(s);
    return ok;
}

// What a window of the backing scale shows: the smallest representation that covers
// the cursor's points at that scale (the largest when none does), its hot spot in its
// pixels.
Cursor WindowCursor(const CursorInfo& info, double backingScale)
{
    Cursor c;
    c.shape = CursorShape::Image;
    if (info.representations.empty())
        return c;
    const CursorRepresentation* chosen = &info.representations.back();
    // For a cursor 16 points wide with pictures of 16 and 32 pixels, scale 1 takes the 16; at
    // scale 2 it falls short of 31.5 and the 32 stays. The half pixel allows for rounding.
    for (const CursorRepresentation& r : info.representations)
        if (r.width >= info.size.width * backingScale - 0.5 && r.width * r.height < chosen->width * chosen->height)
            chosen = &r;
    c.width = chosen->width;
    c.height = chosen->height;
    c.pixels = chosen->pixels;
    // Pixels per point of the chosen picture: 32 over 16 gives 2, so a hot spot at 4 moves to 8. A
    // size of 0 falls back to 1 instead of dividing.
    const double sx = info.size.width > 0 ? chosen->width / info.size.width : 1;
    const double sy = info.size.height > 0 ? chosen->height / info.size.height : 1;
    c.hotSpot = {info.hotSpot.x * sx, info.hotSpot.y * sy};
    c.scale = sx;
    return c;
}

void ShowOnWindows()
{
    const State& s = Current();
    // A hide wins over the current cursor. With neither, each window gets a default Cursor.
    const CursorInfo* info = s.hideLevel > 0 ? nullptr : GetCursorInfo(s.current);
    for (Window* w : OrderedWindows()) {
        Cursor shown;
        if (s.hideLevel > 0)
            shown.shape = CursorShape::Hidden;
        else if (info)
            shown = WindowCursor(*info, w->BackingScale());
        w->SetCursor(shown);
    }
}

} // namespace

void* CreateCursorFromImage(const Image& image, int hotX, int hotY, float scale)
{
    auto* info = new CursorInfo;
    info->representations.resize(1);
    if (!Represent(image, info->representations[0])) {
        delete info;
        return nullptr;
    }
    double w = image.Width(), h = image.Height(), x = hotX, y = hotY;
    // Image and hot spot come in pixels: 32 pixels at scale 2 with the hot spot at 8 become 16
    // points and 4. Scales of 1 or less change nothing.
    if (scale > 1.0f) {
        w /= scale, h /= scale, x /= scale, y /= scale;
    }
    info->size = {w, h};
    info->hotSpot = {x, y};
    return info;
}

void* CreateMultiResCursor(const Image& low, const Image* high, int hotX, int hotY)
{
    auto* info = new CursorInfo;
    info->representations.resize(1);
    if (!Represent(low, info->representations[0])) {
        delete info;
        return nullptr;
    }
    CursorRepresentation second;
    // Goes last because WindowCursor starts from the last picture. One that is refused is left out
    // and the cursor works with the low one alone.
    if (high && Represent(*high, second))
        info->representations.push_back(std::move(second));
    info->size = {double(low.Width()), double(low.Height())};
    info->hotSpot = {double(hotX), double(hotY)};
    return info;
}

void* CreateCursorFromPNG(const void* low, std::size_t lowSize, const void* high, std::size_t highSize, int width,
                          int height, Point hotSpot)
{
    CursorRepresentation first;
    if (!DecodePng(low, lowSize, first))
        return nullptr;
    auto* info = new CursorInfo;
    info->representations.push_back(std::move(first));
    CursorRepresentation second;
    if (high && DecodePng(high, highSize, second))
        info->representations.push_back(std::move(second));
    // A size out of range is replaced by the low picture's pixel size; the hot spot is taken as
    // given.
    const bool sized = width >= 1 && height >= 1 && width <= kMaxCursorSide && height <= kMaxCursorSide;
    info->size = sized ? Size{double(width), double(height)}
                       : Size{double(info->representations[0].width), double(info->representations[0].height)};
    info->hotSpot = hotSpot;
    return info;
}

void ReleaseCursor(void* cursor)
{
    if (!cursor)
        return;
    State& s = Current();
    if (s.current == cursor) {
        // Cleared and shown before the delete, so that neither the state nor the update reads
        // freed memory.
        s.current = nullptr;
        ShowOnWindows();
    }
    delete static_cast<CursorInfo*>(cursor);
}

void SetCursor(void* cursor)
{
    // Null keeps the current cursor. Setting one while hidden records it, and it appears once the
    // hides are undone.
    if (!cursor)
        return;
    Current().current = cursor;
    ShowOnWindows();
}

void HideCursor()
{
    ++Current().hideLevel;
    ShowOnWindows();
}

void ShowCursor()
{
    State& s = Current();
    // Two hides need two shows. An extra show stops at 0, so the next hide still takes effect.
    if (s.hideLevel > 0)
        --s.hideLevel;
    ShowOnWindows();
}

const CursorInfo* GetCursorInfo(const void* cursor)
{
    // A plain cast without a check: the pointer has to come from one of the create functions and
    // not be released yet. Null stays null.
    return static_cast<const CursorInfo*>(cursor);
}
const void* CurrentCursor()
{
    return Current().current;
}
bool IsCursorHidden()
{
    return Current().hideLevel > 0;
}

} // namespace Native

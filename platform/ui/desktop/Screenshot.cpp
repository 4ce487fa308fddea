/*
 * Makes pictures of windows, from their own pixels or from the display, and writes them as PNG.
 * Pixels are 32-bit values with alpha in the top byte, then red, green and blue, stored row by row
 * from the top. The colours of window pictures are premultiplied by alpha: ShownPicture blends in
 * that form on top of what WindowPicture copied, and WritePNG undoes it. Screen coordinates run
 * upwards, so the code that places rows flips them.
 */
#include "platform/ui/Screenshot.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/system/ReplacementFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace Native {

Picture WindowPicture(const Window& window)
{
    Picture p;
    p.width = window.PixelWidth();
    p.height = window.PixelHeight();
    // Widened before multiplying, so a large picture cannot overflow int.
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] = window.PixelAt(x, y);
    return p;
}

Picture ShownPicture(const Window& window)
{
    Picture p = WindowPicture(window);
    std::vector<const Window*> above;
    // The list is read as front to back: what comes before the window lies above it. If the window
    // is not in the list, all the listed windows are laid over it.
    for (const Window* w : OrderedWindows()) {
        if (w == &window)
            break;
        above.push_back(w);
    }
    // A scale of zero or less counts as 1, since the loops divide by it.
    const double scale = window.BackingScale() > 0 ? window.BackingScale() : 1;
    const Rect& frame = window.Frame();
    // Back to front, each over what is behind it (premultiplied), nearest pixel.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        const Window& o = **it;
        const Rect& of = o.Frame();
        const double os = o.BackingScale() > 0 ? o.BackingScale() : 1;
        for (int y = 0; y < p.height; ++y) {
            // Takes the pixel's centre. With the frame's top at 150 and scale 2, row 0 lies at
            // 149.75; in a window whose top is at 160 with scale 1, that is row floor(10.25) = 10.
            const double sy = frame.origin.y + frame.size.height - (y + 0.5) / scale;
            const int oy = int(std::floor((of.origin.y + of.size.height - sy) * os));
            if (oy < 0 || oy >= o.PixelHeight())
                continue;
            for (int x = 0; x < p.width; ++x) {
                const double sx = frame.origin.x + (x + 0.5) / scale;
                const int ox = int(std::floor((sx - of.origin.x) * os));
                // The bounds come first, so PixelAt is asked just for pixels the window has.
                // Points outside its shape leave what is behind visible.
                if (ox < 0 || ox >= o.PixelWidth() || !o.ShapeContains(o.ConvertScreenToBase({sx, sy})))
                    continue;
                const std::uint32_t src = o.PixelAt(ox, oy);
                std::uint32_t& dst = p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
                const std::uint32_t keep = 255 - (src >> 24);
                std::uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Source plus destination times the uncovered share, rounded by the 127.
                    // Half-transparent red 0x80800000 over white has keep 127 and gives
                    // 0xFFFF7F7F. The limit of 255 stops a channel from spilling into the next
                    // byte.
                    const std::uint32_t v = ((src >> shift) & 0xFF) + (((dst >> shift) & 0xFF) * keep + 127) / 255;
                    out |= std::min<std::uint32_t>(v, 255) << shift;
                }
                dst = out;
            }
        }
    }
    return p;
}

Picture CaptureScreen(const Rect& frame)
{
    Picture p;
    Application* app = Application::Existing();
    if (!app || app->IsHeadless())
        return p;
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return p;
    // Waits until the server has handled the requests sent so far, so that drawing already asked
    // for is in the shot.
    gdk_display_sync(display);
    GdkWindow* root = gdk_get_default_root_window();
    GdkMonitor* first = gdk_display_get_primary_monitor(display);
    if (!first)
        first = gdk_display_get_monitor(display, 0);
    GdkRectangle g{0, 0, 0, 0};
    if (first)
        gdk_monitor_get_geometry(first, &g);
    const int x = int(std::lround(frame.origin.x));
    // The shot wants its top edge counted downwards: with a monitor 1080 high at 0, a frame at 100
    // that is 200 high starts at 780.
    const int y = int(std::lround(double(g.y + g.height) - frame.origin.y - frame.size.height));
    const int w = int(std::lround(frame.size.width)), h = int(std::lround(frame.size.height));
    if (w <= 0 || h <= 0)
        return p;
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, x, y, w, h);
    if (!shot)
        return p;
    const int channels = gdk_pixbuf_get_n_channels(shot);
    // Rows may be padded, so they are stepped by the stride and not by width times channels.
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* data = gdk_pixbuf_read_pixels(shot);
    p.width = gdk_pixbuf_get_width(shot);
    p.height = gdk_pixbuf_get_height(shot);
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    for (int row = 0; row < p.height; ++row)
        for (int col = 0; col < p.width; ++col) {
            const guchar* s = data + std::size_t(row) * std::size_t(stride) + std::size_t(col) * std::size_t(channels);
            const std::uint32_t a = channels == 4 ? s[3] : 255;
            // The display keeps no alpha: what it shows is opaque.
            p.pixels[std::size_t(row) * std::size_t(p.width) + std::size_t(col)] =
                a << 24 | std::uint32_t(s[0]) << 16 | std::uint32_t(s[1]) << 8 | s[2];
        }
    // Released after the copy, because data points into it.
    g_object_unref(shot);
    return p;
}

bool WritePNG(const std::string& path, const Picture& picture)
{
    // The loops below index by width and height, so the pixel count has to match them exactly.
    if (picture.width <= 0 || picture.height <= 0
        || picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return false;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, picture.width, picture.height);
    if (!pixbuf)
        return false;
    guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t v = picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
            const unsigned a = v >> 24;
            // PNG keeps colours unmultiplied: 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128.
            // Alpha 0 gives 0 instead of a division by zero, and a channel larger than its alpha
            // stops at 255.
            auto un = [a](unsigned c) { return a ? guchar(std::min(255u, (c * 255 + a / 2) / a)) : guchar(0); };
            guchar* d = data + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4;
            d[0] = un((v >> 16) & 255);
            d[1] = un((v >> 8) & 255);
            d[2] = un(v & 255);
            d[3] = guchar(a);
        }
    gchar* bytes = nullptr;
    gsize length = 0;
    const gboolean encoded = gdk_pixbuf_save_to_buffer(pixbuf, &bytes, &length, "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    if (!encoded)
        return false;
    // Written beside the path and renamed over it: what is there (a link too) is
    // replaced, never written through, and an earlier picture stays whole until then.
    bool written = true;
    try {
        ReplacementFile file(path, ReplacementFile::Mode::kKeptFromReplaced);
        file.Write(bytes, length);
        file.Commit();
    } catch (const std::system_error&) {
        // A failed write becomes a false answer, and the encoded bytes are still freed below.
        written = false;
    }
    g_free(bytes);
    return written;
}

} // namespace Native

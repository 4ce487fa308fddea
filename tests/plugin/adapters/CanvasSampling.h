#pragma once
// A picture whose every pixel has a colour of its own, and an independent model of what
// the canvas scene's pane shows of it at a zoom and scroll position: the view's pixel
// shows the picture's pixel under its centre.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "CanvasWindowScene.h"
#include "core/model/Rect.h"
#include "platform/ui/Screenshot.h"

namespace canvassampling {

// Larger than the pane at every zoom from 50 % up.
constexpr int kPlacesWidth = 700, kPlacesHeight = 460;

// Red x mod 256, green y mod 256, blue x / 256 in the high and y / 256 in the low nibble.
inline std::uint32_t PlaceAt(int x, int y)
{
    return std::uint32_t(x & 255) << 16 | std::uint32_t(y & 255) << 8 | std::uint32_t(x >> 8) << 4
        | std::uint32_t(y >> 8);
}

inline canvasscene::ScenePicture Places()
{
    canvasscene::ScenePicture p;
    p.width = kPlacesWidth;
    p.height = kPlacesHeight;
    p.colour = PlaceAt;
    return p;
}

// A pixel shown, named by the place it holds.
inline std::string Describe(std::uint32_t pixel)
{
    const std::uint32_t r = pixel >> 16 & 255, g = pixel >> 8 & 255, b = pixel & 255;
    std::ostringstream s;
    s << "place (" << ((b >> 4) << 8 | r) << ", " << ((b & 15) << 8 | g) << ")";
    if (pixel >> 24 != 255)
        s << " alpha " << (pixel >> 24);
    return s.str();
}

// A zoom as the fraction num / den, so that the model's arithmetic is exact.
struct Zoom {
    long num, den;
    double Value() const { return double(num) / double(den); }
};

// The picture's offset in the pane's points while it is smaller than the view port
// (centred, rounded half away from zero), else 0.
inline int Translation(int viewPoints, int picturePixels, const Zoom& z)
{
    const double data = viewPoints / z.Value();
    if (!(data > picturePixels))
        return 0;
    const double t = (data - picturePixels) / 2 * z.Value();
    return int(std::floor(t + 0.5));
}

// The picture's pixel shown by the view's point at offset d from the picture's left or
// top edge: floor((d + 1/2) / zoom), held inside the picture for the point that
// straddles its far edge; -1 off the picture.
inline int PlaceOf(long d, int picturePixels, const Zoom& z)
{
    // The zoomed picture covers [0, picturePixels * zoom): its last point is the ceiling.
    const long covered = (picturePixels * z.num + z.den - 1) / z.den;
    if (d < 0 || d >= covered)
        return -1;
    return int(std::min<long>((2 * d + 1) * z.den / (2 * z.num), picturePixels - 1));
}

struct Difference {
    int count = 0, compared = 0;
    std::string first;
};

// The points of a window picture of the scene's pane over the picture, each against
// the place the model puts there.
inline Difference CompareWithModel(const Native::Picture& drawn, const Zoom& z, int scrollX, int scrollY)
{
    const int tx = Translation(canvasscene::kCanvasWidth, kPlacesWidth, z);
    const int ty = Translation(canvasscene::kCanvasHeight, kPlacesHeight, z);
    Difference d;
    for (int y = 0; y < std::min(drawn.height, canvasscene::kCanvasHeight); ++y) {
        const int py = PlaceOf(scrollY + y - ty, kPlacesHeight, z);
        if (py < 0)
            continue;
        for (int x = 0; x < std::min(drawn.width, canvasscene::kCanvasWidth); ++x) {
            const int px = PlaceOf(scrollX + x - tx, kPlacesWidth, z);
            if (px < 0)
                continue;
            ++d.compared;
            const std::uint32_t shown = drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)];
            const std::uint32_t expected = 0xFF000000u | PlaceAt(px, py);
            if (shown != expected && d.count++ == 0) {
                std::ostringstream s;
                s << "(" << x << ", " << y << ") shows " << Describe(shown) << ", the model puts place (" << px << ", "
                  << py << ") there";
                d.first = s.str();
            }
        }
    }
    return d;
}

// A rectangle in the window's points.
struct WindowRect {
    double x, y, width, height;
};

inline std::string Describe(const WindowRect& r)
{
    std::ostringstream s;
    s << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
    return s.str();
}

// The data rectangle under a window rectangle of the pane.
inline Tavolin::Rect<double> DataRectOf(const WindowRect& r, const Zoom& z, int scrollX, int scrollY)
{
    const int tx = Translation(canvasscene::kCanvasWidth, kPlacesWidth, z);
    const int ty = Translation(canvasscene::kCanvasHeight, kPlacesHeight, z);
    return Tavolin::Rect<double>((scrollX + r.x - tx) / z.Value(), (scrollY + r.y - ty) / z.Value(),
                                 r.width / z.Value(), r.height / z.Value());
}

} // namespace canvassampling

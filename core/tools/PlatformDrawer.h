#pragma once
// Draws on the canvas in local (view) coordinates. The shell hands one out per
// drawing pass over the view's port; the core deletes it when the pass ends.
#include "core/model/Box.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

#include <list>
#include <string>

namespace Tavolin {

struct ImagePixel;
struct RGBColor;
template <class T>
class Image;

class PlatformDrawer {
public:
    PlatformDrawer() = default;
    PlatformDrawer(PlatformDrawer const&) = delete;
    PlatformDrawer& operator=(PlatformDrawer const&) = delete;
    virtual ~PlatformDrawer();

    // Device pixels per local unit.
    virtual float GetBackingScaleFactor() const = 0;

    virtual void SetPenColor(RGBColor const& color) = 0;
    virtual void SetPenWidth(unsigned int width) = 0;
    // Strokes after this are dashed (true) or solid (false, the default).
    virtual void SetPenDashed(bool dashed) = 0;

    // In the pen colour.
    virtual void FillRect(Rect<int> const& rect) = 0;
    virtual void StrokeRect(Rect<int> const& rect) = 0;
    virtual void StrokeLine(Point<int> const& from, Point<int> const& to) = 0;
    // The closed outline through corners 0, 1, 3, 2.
    virtual void StrokeBox(Box<int> const& box) = 0;
    // The open polyline through the points in order; nothing for none.
    virtual void StrokePolygon(std::list<Point<int>> const& points) = 0;
    // Fills the rectangle shrunk by one on every side, then strokes its outline
    // in the frame colour, which stays the pen colour.
    virtual void FillStrokeRect(Rect<int> const& rect, RGBColor const& frame, RGBColor const& fill) = 0;
    // The same for the inscribed oval, not shrunk.
    virtual void FillStrokeOval(Rect<int> const& rect, RGBColor const& frame, RGBColor const& fill) = 0;

    // Width and height of the text in the small interface font.
    virtual Point<int> MeasureString(std::wstring const& text) const = 0;
    // The text in the small interface font and the pen colour, centred on the point.
    virtual void DrawString(Point<int> const& centre, std::wstring const& text) = 0;

    virtual void GetOrigin(Point<int>& origin) const = 0;
    virtual void SetOrigin(Point<int> const& origin) = 0;
    virtual void GetClipBounds(Rect<int>& clip) const = 0;
    virtual void SetClipBounds(Rect<int> const& clip) = 0;

    // Draws the source part of the image into the destination rectangle.
    virtual void CopyImage(Image<ImagePixel> const& image, Rect<int> const& source, Rect<int> const& destination) = 0;
};

} // namespace Tavolin

#pragma once
// The core's drawer over a framework port (the canvas's window port for one drawing
// pass), the copy of a core image onto a port, and the theme colours the canvas
// paints with. Points and rectangles are in the port's current coordinates.
#include <list>
#include <string>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/tools/InterfaceColor.h"
#include "core/tools/PlatformDrawer.h"
#include "framework/drawing/CBrush.h"
#include "framework/drawing/CPen.h"

namespace Kalvex {
class CSystemPort;
} // namespace Kalvex

namespace Tavolin {

class PlatformDrawerImp : public PlatformDrawer {
public:
    // The port is not owned and must outlive the drawer.
    explicit PlatformDrawerImp(Kalvex::CSystemPort* port);
    ~PlatformDrawerImp() override;

    void StrokeLine(const Point<int>& from, const Point<int>& to) override;
    void StrokeRect(const Rect<int>& rect) override;
    void FillRect(const Rect<int>& rect) override;
    void FillStrokeRect(const Rect<int>& rect, const RGBColor& stroke, const RGBColor& fill) override;
    void StrokeOval(const Rect<int>& rect);
    void FillOval(const Rect<int>& rect);
    void FillStrokeOval(const Rect<int>& rect, const RGBColor& stroke, const RGBColor& fill) override;
    // The fills draw the outline too: nothing of the core needs a filled quad.
    void StrokeBox(const Box<int>& box) override;
    void FillBox(const Box<int>& box);
    void StrokePolygon(const std::list<Point<int>>& points) override;
    void FillPolygon(const std::list<Point<int>>& points);
    void CopyImage(const Image<ImagePixel>& image, const Rect<int>& source, const Rect<int>& destination) override;
    void CopyImage(const Image<ImagePixel>& image, const Rect<int>& source, const Rect<double>& destination);
    // Copies: the port's pixels are not blended in.
    void BlendImage(const Image<ImagePixel>& image, const Rect<int>& source, const Rect<int>& destination);
    void SetPenColor(const RGBColor& color) override;
    void SetPenWidth(unsigned int width) override;
    void SetPenDashed(bool dashed) override;
    Point<int> MeasureString(const std::wstring& text) const override;
    void DrawString(const Point<int>& centre, const std::wstring& text) override;
    void SetOrigin(const Point<int>& origin) override;
    void GetOrigin(Point<int>& origin) const override;
    void SetClipBounds(const Rect<int>& clip) override;
    void GetClipBounds(Rect<int>& clip) const override;
    float GetBackingScaleFactor() const override;

    void ImageBox(const Box<int>& box, bool fill);
    void ImagePolygon(const std::list<Point<int>>& points, bool fill);

    const RGBColor& GetColor() const { return color_; }
    unsigned int GetPenWidth() const { return penWidth_; }
    bool IsDashed() const { return dashed_; }
    const Kalvex::CPen& GetPen() const { return pen_; }
    const Kalvex::CBrush& GetBrush() const { return brush_; }

private:
    Kalvex::CSystemPort* port_;
    unsigned int penWidth_ = 1;
    bool dashed_ = false;
    RGBColor color_;
    Kalvex::CPen pen_;
    Kalvex::CBrush brush_;
};

// The framework colour of a core colour: the flag byte on top, then red, green, blue.
Kalvex::CColor FrameworkColor(const RGBColor& color);

// Puts the source rectangle of the image on the port with its top-left corner at the
// truncated destination point; the destination's size only decides whether anything
// is drawn. The source is in port units, the image holds the port's backing scale of
// pixels per unit. Only the pixels of the part of the source inside the image are
// converted and shown, at the place that part has within the source.
void CopyImageToPort(const Image<ImagePixel>& image, const Rect<int>& source, Kalvex::CSystemPort& port,
                     const Rect<double>& destination);

// The theme's active border and content colours for the core, installed while the
// dialog runs.
class KalvexInterfaceColors : public InterfaceColorSource {
protected:
    RGBColor DoGetInterfaceColor(InterfaceColor color) const override;
};

} // namespace Tavolin

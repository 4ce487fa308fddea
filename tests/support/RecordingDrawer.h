/*
 * Defines the record of one drawing call, the log that gathers such records, and the drawer that
 * fills it. State setters change the drawer alone and leave no entry; their effect shows in the
 * pen and origin copied into the calls that follow. Several drawers can write to one log, which
 * holds their calls in a single sequence.
 */
#pragma once
// A drawer that draws nothing and records every call, with the pen it was made
// in, into a log that outlives the drawer.
#include "core/images/ImagePixel.h"
#include "core/model/Box.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/tools/PlatformDrawer.h"

#include <list>
#include <string>
#include <vector>

namespace Tavolin::test {

// One flat record serves all operations: op tells which fields carry arguments, and the rest keep
// their defaults. Check op before reading, say, box or text.
struct DrawCall {
    enum Op {
        kFillRect,
        kStrokeRect,
        kStrokeLine,
        kStrokeBox,
        kStrokePolygon,
        kFillStrokeRect,
        kFillStrokeOval,
        kDrawString,
        kCopyImage,
    };

    Op op = kFillRect;
    RGBColor pen;
    unsigned int penWidth = 1;
    bool penDashed = false;
    // The rectangle of rect calls, CopyImage's destination, the oval's bounds.
    Rect<int> rect;
    // CopyImage's source rectangle.
    Rect<int> source;
    // The start of a line, or the centre of a string for kDrawString.
    Point<int> from;
    Point<int> to;
    Box<int> box;
    std::list<Point<int>> points;
    // Set by the two FillStroke operations; other strokes show their colour in pen.
    RGBColor frame;
    RGBColor fill;
    std::wstring text;
    // The drawer's origin at the time of the call.
    Point<int> origin;
};

struct DrawLog {
    std::vector<DrawCall> calls;
    int drawersMade = 0;
    int drawersAlive = 0;

    std::vector<DrawCall> Of(DrawCall::Op op) const;
    // Empties the calls but keeps both counters, so drawers still alive stay correctly counted.
    void Clear() { calls.clear(); }
};

class RecordingDrawer : public PlatformDrawer {
public:
    RecordingDrawer(DrawLog& log, float backingScale, Rect<int> const& clip);
    ~RecordingDrawer() override;

    // Merely reported to the caller: recorded coordinates are never multiplied by it.
    float GetBackingScaleFactor() const override { return backingScale_; }
    void SetPenColor(RGBColor const& color) override { pen_ = color; }
    void SetPenWidth(unsigned int width) override { penWidth_ = width; }
    void SetPenDashed(bool dashed) override { penDashed_ = dashed; }
    void FillRect(Rect<int> const& rect) override;
    void StrokeRect(Rect<int> const& rect) override;
    void StrokeLine(Point<int> const& from, Point<int> const& to) override;
    void StrokeBox(Box<int> const& box) override;
    void StrokePolygon(std::list<Point<int>> const& points) override;
    void FillStrokeRect(Rect<int> const& rect, RGBColor const& frame, RGBColor const& fill) override;
    void FillStrokeOval(Rect<int> const& rect, RGBColor const& frame, RGBColor const& fill) override;
    // Six units per character, twelve high.
    Point<int> MeasureString(std::wstring const& text) const override;
    void DrawString(Point<int> const& centre, std::wstring const& text) override;
    void GetOrigin(Point<int>& origin) const override { origin = origin_; }
    void SetOrigin(Point<int> const& origin) override { origin_ = origin; }
    // The clip is stored and handed back without being applied, so calls outside it are logged as
    // well.
    void GetClipBounds(Rect<int>& clip) const override { clip = clip_; }
    void SetClipBounds(Rect<int> const& clip) override { clip_ = clip; }
    void CopyImage(Image<ImagePixel> const& image, Rect<int> const& source, Rect<int> const& destination) override;

private:
    DrawCall Call(DrawCall::Op op) const;

    // Held by reference: the log must outlive the drawer, whose destructor still writes to it.
    DrawLog& log_;
    float backingScale_;
    RGBColor pen_;
    unsigned int penWidth_ = 1;
    bool penDashed_ = false;
    Point<int> origin_;
    Rect<int> clip_;
};

} // namespace Tavolin::test

/*
 * Turns each drawing call into a DrawCall appended to the shared log. The methods take a copy of
 * the current pen and origin from Call, add their own arguments and push the result, so the log
 * keeps the order in which calls were made, across all drawers that write to it.
 */
#include "support/RecordingDrawer.h"

namespace Tavolin::test {

// Returns copies in call order, which stay valid after the log is cleared.
std::vector<DrawCall> DrawLog::Of(DrawCall::Op op) const
{
    std::vector<DrawCall> out;
    for (DrawCall const& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

RecordingDrawer::RecordingDrawer(DrawLog& log, float backingScale, Rect<int> const& clip)
    : log_(log), backingScale_(backingScale), clip_(clip)
{
    // drawersMade only grows, while the destructor takes drawersAlive back down, so a drawer still
    // held shows as a nonzero count.
    ++log_.drawersMade;
    ++log_.drawersAlive;
}

RecordingDrawer::~RecordingDrawer()
{
    --log_.drawersAlive;
}

DrawCall RecordingDrawer::Call(DrawCall::Op op) const
{
    // Later pen changes do not reach calls already logged, since the state is copied here. The
    // clip is not part of the copy.
    DrawCall c;
    c.op = op;
    c.pen = pen_;
    c.penWidth = penWidth_;
    c.penDashed = penDashed_;
    c.origin = origin_;
    return c;
}

void RecordingDrawer::FillRect(Rect<int> const& rect)
{
    DrawCall c = Call(DrawCall::kFillRect);
    c.rect = rect;
    log_.calls.push_back(c);
}

void RecordingDrawer::StrokeRect(Rect<int> const& rect)
{
    DrawCall c = Call(DrawCall::kStrokeRect);
    c.rect = rect;
    log_.calls.push_back(c);
}

void RecordingDrawer::StrokeLine(Point<int> const& from, Point<int> const& to)
{
    DrawCall c = Call(DrawCall::kStrokeLine);
    c.from = from;
    c.to = to;
    log_.calls.push_back(c);
}

void RecordingDrawer::StrokeBox(Box<int> const& box)
{
    DrawCall c = Call(DrawCall::kStrokeBox);
    c.box = box;
    log_.calls.push_back(c);
}

void RecordingDrawer::StrokePolygon(std::list<Point<int>> const& points)
{
    DrawCall c = Call(DrawCall::kStrokePolygon);
    c.points = points;
    log_.calls.push_back(c);
}

void RecordingDrawer::FillStrokeRect(Rect<int> const& rect, RGBColor const& frame, RGBColor const& fill)
{
    DrawCall c = Call(DrawCall::kFillStrokeRect);
    c.rect = rect;
    c.frame = frame;
    c.fill = fill;
    log_.calls.push_back(c);
    // The frame colour stays behind as the pen. It is set after logging, so with a red pen and a
    // blue frame this call records pen red, and a StrokeRect after it records blue.
    pen_ = frame;
}

void RecordingDrawer::FillStrokeOval(Rect<int> const& rect, RGBColor const& frame, RGBColor const& fill)
{
    DrawCall c = Call(DrawCall::kFillStrokeOval);
    c.rect = rect;
    c.frame = frame;
    c.fill = fill;
    log_.calls.push_back(c);
    pen_ = frame;
}

Point<int> RecordingDrawer::MeasureString(std::wstring const& text) const
{
    // Fixed metrics keep layouts independent of installed fonts: "abcd" measures 24 by 12.
    return Point<int>(static_cast<int>(text.size()) * 6, 12);
}

void RecordingDrawer::DrawString(Point<int> const& centre, std::wstring const& text)
{
    DrawCall c = Call(DrawCall::kDrawString);
    // The text's centre goes into from; to keeps its default.
    c.from = centre;
    c.text = text;
    log_.calls.push_back(c);
}

void RecordingDrawer::CopyImage(Image<ImagePixel> const&, Rect<int> const& source, Rect<int> const& destination)
{
    // The image itself is ignored, so a log tells where pixels were copied but not which.
    DrawCall c = Call(DrawCall::kCopyImage);
    c.source = source;
    c.rect = destination;
    log_.calls.push_back(c);
}

} // namespace Tavolin::test

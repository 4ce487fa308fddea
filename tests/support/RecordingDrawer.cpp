#include "support/RecordingDrawer.h"

namespace Tavolin::test {

std::vector<DrawCall> DrawLog::Of(DrawCall::Op op) const
{
    std::vector<DrawCall> out;
    for (DrawCall const& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

RecordingDrawer::RecordingDrawer(DrawLog& log, float backingScale, Rect<int> const& clip)
    : mLog(log), mBackingScale(backingScale), mClip(clip)
{
    ++mLog.drawersMade;
    ++mLog.drawersAlive;
}

RecordingDrawer::~RecordingDrawer()
{
    --mLog.drawersAlive;
}

DrawCall RecordingDrawer::Call(DrawCall::Op op) const
{
    DrawCall c;
    c.op = op;
    c.pen = mPen;
    c.penWidth = mPenWidth;
    c.penDashed = mPenDashed;
    c.origin = mOrigin;
    return c;
}

void RecordingDrawer::FillRect(Rect<int> const& rect)
{
    DrawCall c = Call(DrawCall::kFillRect);
    c.rect = rect;
    mLog.calls.push_back(c);
}

void RecordingDrawer::StrokeRect(Rect<int> const& rect)
{
    DrawCall c = Call(DrawCall::kStrokeRect);
    c.rect = rect;
    mLog.calls.push_back(c);
}

void RecordingDrawer::StrokeLine(Point<int> const& from, Point<int> const& to)
{
    DrawCall c = Call(DrawCall::kStrokeLine);
    c.from = from;
    c.to = to;
    mLog.calls.push_back(c);
}

void RecordingDrawer::StrokeBox(Box<int> const& box)
{
    DrawCall c = Call(DrawCall::kStrokeBox);
    c.box = box;
    mLog.calls.push_back(c);
}

void RecordingDrawer::StrokePolygon(std::list<Point<int>> const& points)
{
    DrawCall c = Call(DrawCall::kStrokePolygon);
    c.points = points;
    mLog.calls.push_back(c);
}

void RecordingDrawer::FillStrokeRect(Rect<int> const& rect, RGBColor const& frame, RGBColor const& fill)
{
    DrawCall c = Call(DrawCall::kFillStrokeRect);
    c.rect = rect;
    c.frame = frame;
    c.fill = fill;
    mLog.calls.push_back(c);
    mPen = frame;
}

void RecordingDrawer::FillStrokeOval(Rect<int> const& rect, RGBColor const& frame, RGBColor const& fill)
{
    DrawCall c = Call(DrawCall::kFillStrokeOval);
    c.rect = rect;
    c.frame = frame;
    c.fill = fill;
    mLog.calls.push_back(c);
    mPen = frame;
}

Point<int> RecordingDrawer::MeasureString(std::wstring const& text) const
{
    return Point<int>(static_cast<int>(text.size()) * 6, 12);
}

void RecordingDrawer::DrawString(Point<int> const& centre, std::wstring const& text)
{
    DrawCall c = Call(DrawCall::kDrawString);
    c.from = centre;
    c.text = text;
    mLog.calls.push_back(c);
}

void RecordingDrawer::CopyImage(Image<ImagePixel> const&, Rect<int> const& source, Rect<int> const& destination)
{
    DrawCall c = Call(DrawCall::kCopyImage);
    c.source = source;
    c.rect = destination;
    mLog.calls.push_back(c);
}

} // namespace Tavolin::test

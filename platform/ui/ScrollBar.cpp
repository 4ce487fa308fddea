/*
 * Works out the layout of a bar from its bounds, a position and a proportion, and bases hit
 * testing and drawing on that one computation. RectForPart derives its rectangles afresh on each
 * call, so TestPart, Draw and the press handling agree without any cached geometry. The setters
 * ask for a redraw only when the stored value changes. A press goes first to the hook, then
 * through TestPart into hitPart_, which the arrow tracking reads to choose its direction.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Event.h"

namespace Native {

namespace {

double Clamp01(double x)
{
    // std::clamp hands a not-a-number straight back, and it would then spread into the knob's
    // geometry, so it is caught first.
    return std::isnan(x) ? 0 : std::clamp(x, 0.0, 1.0);
}

bool Contains(const Rect& r, Point p)
{
    // Half-open at the right and bottom: parts that share an edge do not both claim it, and an
    // empty rectangle contains no point.
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width
        && p.y < r.origin.y + r.size.height;
}

// A span [start, start + length) along the bar as a rectangle across its thickness.
Rect Span(bool vertical, const Rect& bounds, double start, double length)
{
    length = std::max(0.0, length);
    if (vertical)
        return {{0, start}, {bounds.size.width, length}};
    return {{start, 0}, {length, bounds.size.height}};
}

} // namespace

ScrollBar::ScrollBar(const Rect& frame, bool vertical) : ControlView(frame), vertical_(vertical) {}

ScrollBar::~ScrollBar() = default;

void ScrollBar::Changed()
{
    SetNeedsDisplay(true);
}

void ScrollBar::SetKnobPosition(double position)
{
    position = Clamp01(position);
    if (position == position_)
        return;
    position_ = position;
    Changed();
}

void ScrollBar::SetKnobProportion(double proportion)
{
    proportion = std::isnan(proportion) ? 1 : std::clamp(proportion, 0.0, 1.0);
    if (proportion == proportion_)
        return;
    proportion_ = proportion;
    Changed();
}

void ScrollBar::SetHighlighted(bool on)
{
    if (on == highlighted_)
        return;
    highlighted_ = on;
    Changed();
}

double ScrollBar::Thickness() const
{
    const Rect b = Bounds();
    return vertical_ ? b.size.width : b.size.height;
}

Rect ScrollBar::RectForPart(int part) const
{
    const Rect b = Bounds();
    const double length = vertical_ ? b.size.height : b.size.width;
    // Arrows share what there is when the bar is shorter than two of them.
    const double arrow = std::min(Thickness(), length / 2);
    const double slot = std::max(0.0, length - 2 * arrow);
    const bool knob = proportion_ < 1 && slot > 0;
    // For a bar 100 long and 16 thick the slot is 68. A proportion of 0.25 gives a knob of 17,
    // while 0.1 gives 6.8 and is raised to 16. At position 0.5 the knob of 17 starts at 16 + 0.5 *
    // 51 = 41.5.
    const double knobLength = knob ? std::min(slot, std::max(proportion_ * slot, Thickness())) : 0;
    const double knobStart = arrow + position_ * (slot - knobLength);
    switch (part) {
    case kDecrementLine:
        return Span(vertical_, b, 0, arrow);
    case kIncrementLine:
        return Span(vertical_, b, length - arrow, arrow);
    case kKnobSlot:
        return Span(vertical_, b, arrow, slot);
    case kKnob:
        return knob ? Span(vertical_, b, knobStart, knobLength) : Rect{};
    case kDecrementPage:
        return knob ? Span(vertical_, b, arrow, knobStart - arrow) : Rect{};
    case kIncrementPage:
        return knob ? Span(vertical_, b, knobStart + knobLength, arrow + slot - knobStart - knobLength) : Rect{};
    default:
        return Rect{};
    }
}

int ScrollBar::TestPart(Point point) const
{
    // The slot encloses the knob and both pages, so it is asked last or it would hide them. With
    // no knob, a point between the arrows falls through to it.
    for (int part : {kDecrementLine, kIncrementLine, kKnob, kDecrementPage, kIncrementPage, kKnobSlot})
        if (Contains(RectForPart(part), point))
            return part;
    return kNoPart;
}

void ScrollBar::Draw(GraphicsContext& context, const Rect& bounds)
{
    const Rect slot = RectForPart(kKnobSlot);
    if (!drawSlotHook || !drawSlotHook(context, slot, highlighted_)) {
        context.SetFillColor(Color{0.9, 0.9, 0.9, 1});
        context.FillRect(bounds);
    }
    const Rect knob = RectForPart(kKnob);
    if (knob.size.width <= 0 || knob.size.height <= 0)
        return;
    if (!drawKnobHook || !drawKnobHook(context, knob)) {
        context.SetFillColor(Color{0.55, 0.55, 0.55, 1});
        context.FillRect(knob);
    }
}

void ScrollBar::MouseDown(const Event& event)
{
    if (mouseDownHook && mouseDownHook(event))
        return;
    if (!IsEnabled())
        return;
    const int part = TestPart(ConvertFromBase(event.location));
    // Stored before tracking starts, because TrackScrollButtons takes the direction from it.
    hitPart_ = part;
    if (part == kKnob)
        TrackKnob(event);
    else if (part == kDecrementLine || part == kIncrementLine)
        TrackScrollButtons(event);
}

void ScrollBar::MouseUp(const Event& event)
{
    if (mouseUpHook && mouseUpHook(event))
        return;
    SetHighlighted(false);
}

void ScrollBar::TrackKnob(const Event&) {}

void ScrollBar::TrackScrollButtons(const Event&)
{
    SetHighlighted(true);
    const double step = 0.1;
    // The setter clamps, so a step up from 0.95 ends at 1.
    SetKnobPosition(position_ + (hitPart_ == kDecrementLine ? -step : step));
}

} // namespace Native

#include "platform/ui/ProgressIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"

namespace Native {

ProgressIndicator::ProgressIndicator(const Rect& frame) : ControlView(frame) {}

ProgressIndicator::~ProgressIndicator() = default;

void ProgressIndicator::SetIndeterminate(bool on)
{
    if (on == indeterminate_)
        return;
    indeterminate_ = on;
    SetNeedsDisplay(true);
}

void ProgressIndicator::SetDoubleValue(double value)
{
    if (value == value_)
        return;
    value_ = value;
    SetNeedsDisplay(true);
}

void ProgressIndicator::StartAnimation()
{
    animating_ = true;
}

void ProgressIndicator::StopAnimation()
{
    animating_ = false;
}

void ProgressIndicator::Draw(GraphicsContext& context, const Rect& bounds)
{
    if (drawHook && drawHook(context, bounds))
        return;
    // A plain gray track with a darker fill: only seen without a partner.
    const Rect all = Bounds();
    context.SetFillColor(Color{0.85, 0.85, 0.85, 1.0});
    context.FillRect(all);
    double fraction = indeterminate_ ? 1.0 : (value_ - MinValue()) / (MaxValue() - MinValue());
    if (!std::isfinite(fraction))
        fraction = 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    context.SetFillColor(Color{0.35, 0.35, 0.35, 1.0});
    context.FillRect({all.origin, {all.size.width * fraction, all.size.height}});
}

} // namespace Native

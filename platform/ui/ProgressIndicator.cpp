/*
 * Draws a bar for a value or moving stripes, and keeps a repeating timer just while the stripes
 * should move. The setters for the mode and the animation change their flag and then call
 * FollowAnimation, which makes or drops the timer to match. Each tick goes through Step, which
 * advances the phase that Draw hands to DrawStripes.
 */
#include "platform/ui/ProgressIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Timer.h"

namespace Native {

ProgressIndicator::ProgressIndicator(const Rect& frame) : ControlView(frame) {}

// The timer's callback holds a bare this, so the timer is stopped before the object goes.
ProgressIndicator::~ProgressIndicator()
{
    if (timer_)
        timer_->Invalidate();
}

void ProgressIndicator::SetIndeterminate(bool on)
{
    if (on == indeterminate_)
        return;
    indeterminate_ = on;
    FollowAnimation();
    SetNeedsDisplay(true);
}

void ProgressIndicator::FollowAnimation()
{
    const bool stepping = animating_ && indeterminate_;
    // The timer's existence is the stepping state. Starting twice therefore keeps the running
    // timer, and the phase is not reset by a stop.
    if (stepping == (timer_ != nullptr))
        return;
    if (!stepping) {
        timer_->Invalidate();
        timer_.reset();
        return;
    }
    timer_ = std::make_unique<Timer>(kStepInterval, true, [this](Timer&) { Step(); });
    timer_->Schedule(kCommonRunLoopModes);
}

void ProgressIndicator::Step()
{
    // Going from 7 back to 0 does not jump: a shift by a whole period gives the same pattern.
    phase_ = (phase_ + 1) % kStripePeriod;
    if (!IsHidden())
        SetNeedsDisplay(true);
}

void ProgressIndicator::DrawStripes(GraphicsContext& context, const Rect& area, const Color& stripe, int phase)
{
    if (!(area.size.width > 0) || !(area.size.height > 0))
        return;
    context.SaveGState();
    context.ClipToRect(area);
    context.SetFillColor(stripe);
    const double h = area.size.height, half = kStripePeriod / 2.0;
    const double top = area.origin.y, bottom = area.origin.y + h;
    // Each stripe leans by the area's height; the first starts far enough left to cover it.
    for (double x = area.origin.x - h - kStripePeriod + phase; x < area.origin.x + area.size.width;
         x += kStripePeriod) {
        context.BeginPath();
        context.MoveToPoint(x, bottom);
        context.AddLineToPoint(x + half, bottom);
        context.AddLineToPoint(x + half + h, top);
        context.AddLineToPoint(x + h, top);
        context.ClosePath();
        context.FillPath();
    }
    context.RestoreGState();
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
    FollowAnimation();
}

void ProgressIndicator::StopAnimation()
{
    animating_ = false;
    FollowAnimation();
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
    // Tested before the clamp, which would let a NaN through. A value of 30 fills 0.3 of the
    // width, 250 all of it, -1 none.
    if (!std::isfinite(fraction))
        fraction = 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    context.SetFillColor(Color{0.35, 0.35, 0.35, 1.0});
    if (indeterminate_)
        DrawStripes(context, all, Color{0.35, 0.35, 0.35, 1.0}, phase_);
    else
        context.FillRect({all.origin, {all.size.width * fraction, all.size.height}});
}

} // namespace Native

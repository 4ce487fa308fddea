#pragma once
// The stand-in's native progress indicator: determinate or indeterminate, a value
// kept as given (a partner may store a negative one for the indeterminate look),
// and an animation: while it is started and the indicator is indeterminate, the
// stripes of the indeterminate look move on one step every kStepInterval seconds,
// in every run-loop mode. The partner's draw hook runs before the indicator's own
// flat bar and may take the drawing away.
#include <functional>
#include <memory>

#include "platform/graphics/GraphicsTypes.h"
#include "platform/ui/ControlView.h"

namespace Native {

class Timer;

class ProgressIndicator : public ControlView {
public:
    explicit ProgressIndicator(const Rect& frame);
    ~ProgressIndicator() override;

    bool IsIndeterminate() const { return indeterminate_; }
    void SetIndeterminate(bool on);
    double DoubleValue() const { return value_; }
    void SetDoubleValue(double value);
    // The value's range; the own bar fills value / (max - min) of its width.
    double MinValue() const { return 0.0; }
    double MaxValue() const { return 100.0; }
    bool IsAnimating() const { return animating_; }
    void StartAnimation();
    void StopAnimation();
    // Whether the stripes move now: animating and indeterminate.
    bool IsStepping() const { return timer_ != nullptr; }
    // The stripes' offset, 0 to kStripePeriod - 1; each step adds one.
    int Phase() const { return phase_; }
    void Step();

    static constexpr double kStepInterval = 0.05;
    static constexpr int kStripePeriod = 8;
    // Diagonal stripes across the area, kStripePeriod apart and half as wide, moved
    // along by the phase: the indeterminate look.
    static void DrawStripes(GraphicsContext& context, const Rect& area, const Color& stripe, int phase);

    // Answer true to take the drawing away from the indicator; the rectangle is the
    // part to draw, in the indicator's bounds.
    std::function<bool(GraphicsContext&, const Rect&)> drawHook;

    void Draw(GraphicsContext& context, const Rect& bounds) override;

private:
    void FollowAnimation();

    bool indeterminate_ = false;
    bool animating_ = false;
    double value_ = 0.0;
    int phase_ = 0;
    std::unique_ptr<Timer> timer_;
};

} // namespace Native

#pragma once
// The stand-in's native progress indicator: determinate or indeterminate, a value
// kept as given (a partner may store a negative one for the indeterminate look),
// and an animation that is only started and stopped: the indeterminate look does
// not step on its own here. The partner's draw hook runs before the indicator's
// own flat bar and may take the drawing away.
#include <functional>

#include "platform/ui/ControlView.h"

namespace Native {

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

    // Answer true to take the drawing away from the indicator; the rectangle is the
    // part to draw, in the indicator's bounds.
    std::function<bool(GraphicsContext&, const Rect&)> drawHook;

    void Draw(GraphicsContext& context, const Rect& bounds) override;

private:
    bool indeterminate_ = false;
    bool animating_ = false;
    double value_ = 0.0;
};

} // namespace Native

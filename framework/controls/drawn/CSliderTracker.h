#pragma once
// The tracker of one drag on a drawn slider: a click on the track makes the
// indicator jump to the mouse, leaving the drag area puts it back where the drag
// began, and a cancelled drag restores the start value. Idle calls come only when the
// slider asked for them.
#include "framework/controls/drawn/SliderDrag.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CCustomSlider;

class CSliderTracker : public CTracker {
public:
    explicit CSliderTracker(CCustomSlider& slider);

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    bool TrackIdle(const CSystemTime& now) override;
    void TrackEnd(bool cancelled) override;

private:
    SliderDrag drag_;
};

} // namespace Kalvex

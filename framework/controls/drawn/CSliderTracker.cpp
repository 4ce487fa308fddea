#include "framework/controls/drawn/CSliderTracker.h"

#include "framework/controls/drawn/CCustomSlider.h"

namespace Kalvex {

CSliderTracker::CSliderTracker(CCustomSlider& slider)
    : CTracker(slider, CFlags<unsigned int>(slider.WantsTrackIdleMessages() ? kTrack_IdleEvents : 0u)), drag_(slider)
{}

bool CSliderTracker::TrackBegin()
{
    const CMouseClick& c = GetStartClick();
    return drag_.Begin(c.GetPosition(), c.GetModifiers(), c.GetTime());
}

bool CSliderTracker::TrackChange(bool, bool modifiersChanged)
{
    const CMouseState& m = GetCurrentState();
    return drag_.Change(m.GetPosition(), modifiersChanged, m.GetModifiers(), m.GetTime());
}

bool CSliderTracker::TrackIdle(const CSystemTime&)
{
    const CMouseState& m = GetCurrentState();
    return drag_.Idle(m.GetModifiers(), m.GetTime());
}

void CSliderTracker::TrackEnd(bool cancelled)
{
    const CMouseState& m = GetCurrentState();
    drag_.End(cancelled, m.GetModifiers(), m.GetTime());
}

} // namespace Kalvex

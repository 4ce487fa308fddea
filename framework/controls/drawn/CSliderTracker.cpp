/*
 * Forwards each tracking callback to one SliderDrag member bound to the slider, handing the
 * tracker along; whether idle events are requested is settled once, when the tracker is
 * constructed.
 */
#include "framework/controls/drawn/CSliderTracker.h"

#include "framework/controls/drawn/CCustomSlider.h"

namespace Kalvex {

CSliderTracker::CSliderTracker(CCustomSlider& slider)
    : CTracker(slider, CFlags<unsigned int>(slider.WantsTrackIdleMessages() ? kTrack_IdleEvents : 0u)), drag_(slider)
{}

bool CSliderTracker::TrackBegin()
{
    return drag_.Begin(*this);
}

bool CSliderTracker::TrackChange(bool, bool modifiersChanged)
{
    return drag_.Change(*this, modifiersChanged);
}

bool CSliderTracker::TrackIdle(const CSystemTime&)
{
    return drag_.Idle(*this);
}

void CSliderTracker::TrackEnd(bool cancelled)
{
    drag_.End(*this, cancelled);
}

} // namespace Kalvex

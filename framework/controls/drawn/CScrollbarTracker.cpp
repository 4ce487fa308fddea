/*
 * Passes each phase of a tracked click to the ScrollbarDrag it owns, which decides what the bar
 * does. The start reads the initial click; later phases read the current mouse state.
 */
#include "framework/controls/drawn/CScrollbarTracker.h"

#include "framework/controls/drawn/CCustomScrollbar.h"

namespace Kalvex {

CScrollbarTracker::CScrollbarTracker(CCustomScrollbar& bar)
    : CTracker(bar, CFlags<unsigned int>(kTrack_IdleEvents)), drag_(bar)
{}

bool CScrollbarTracker::TrackBegin()
{
    const CMouseClick& c = GetStartClick();
    return drag_.Begin(c.GetPosition(), c.GetModifiers(), c.GetTime());
}

bool CScrollbarTracker::TrackChange(bool, bool force)
{
    const CMouseState& m = GetCurrentState();
    return drag_.Change(m.GetPosition(), force, m.GetModifiers(), m.GetTime());
}

bool CScrollbarTracker::TrackIdle(const CSystemTime& now)
{
    // Modifiers are read on each idle call, so the drag is not tied to those of the click.
    return drag_.Idle(now, GetCurrentState().GetModifiers());
}

void CScrollbarTracker::TrackEnd(bool cancelled)
{
    const CMouseState& m = GetCurrentState();
    drag_.End(cancelled, m.GetModifiers(), m.GetTime());
}

} // namespace Kalvex

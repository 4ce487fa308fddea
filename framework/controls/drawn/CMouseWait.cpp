#include "framework/controls/drawn/CMouseWait.h"

#include <cmath>

#include "framework/ui/CContext.h"

namespace Kalvex {

// The tracker itself has no view: positions stay global, as the click's copy is.
CMouseWait::CMouseWait(CView& view) : CTracker(CFlags<unsigned int>(0u), view.GetContext()), view_(&view) {}

bool CMouseWait::TrackBegin()
{
    if (watchDistance_ && (slop_.h <= 0 || slop_.v <= 0))
        triggered_ = true;
    return !triggered_;
}

bool CMouseWait::TrackChange(bool, bool)
{
    if (watchDistance_) {
        const CPointD& now = GetCurrentState().GetPosition();
        const CPointD& start = GetStartClick().GetPosition();
        if (std::fabs(now.h - start.h) >= slop_.h || std::fabs(now.v - start.v) >= slop_.v)
            triggered_ = true;
    }
    return !triggered_;
}

bool CMouseWait::TrackIdle(const CSystemTime& now)
{
    if (watchTime_ && now.GetSeconds() - GetStartClick().GetTime().GetSeconds() >= delay_.GetSeconds())
        triggered_ = true;
    return !triggered_;
}

void CMouseWait::TrackEnd(bool cancelled)
{
    if (cancelled)
        triggered_ = false;
}

bool CMouseWait::Run(const CMouseClick& click, bool distance, bool time)
{
    watchDistance_ = distance;
    watchTime_ = time;
    triggered_ = false;
    CMouseClick global(click);
    if (view_) {
        CPointD p = global.GetPosition();
        view_->LocalToGlobal(p);
        global.SetPosition(p);
    }
    SetIdleEvents(time);
    Track(global);
    return triggered_;
}

bool CMouseWait::Wait(const CMouseClick& click)
{
    slop_ = CPointL();
    delay_ = CSystemTime();
    return Run(click, false, false);
}

bool CMouseWait::Wait(const CMouseClick& click, const CPointL& slop)
{
    slop_ = slop;
    delay_ = CSystemTime();
    return Run(click, true, false);
}

bool CMouseWait::Wait(const CMouseClick& click, const CSystemTime& delay)
{
    slop_ = CPointL();
    delay_ = delay;
    return Run(click, false, true);
}

bool CMouseWait::Wait(const CMouseClick& click, const CPointL& slop, const CSystemTime& delay)
{
    slop_ = slop;
    delay_ = delay;
    return Run(click, true, true);
}

bool CView::WaitMinDrag(const CMouseClick& click, const CPointL& slop)
{
    CMouseWait wait(*this);
    return wait.Wait(click, slop);
}

} // namespace Kalvex

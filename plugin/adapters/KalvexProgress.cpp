/*
 * Passes progress on to the running filter's progress bar and dims the buttons of its dialog. The
 * display only calls three stored functions; the default constructor binds them to the local
 * helpers, which look the filter up afresh on each call, so no pointer to it is kept between
 * calls.
 */
#include "plugin/adapters/KalvexProgress.h"

#include "framework/controls/drawn/CProgressBar.h"
#include "framework/controls/drawn/CSystemProgress.h"
#include "framework/foundation/CSystemTime.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/PFilter.h"

namespace Tavolin {

namespace {

Kalvex::CProgressBar* FilterBar()
{
    Project::PFilter* filter = Project::PFilter::Get();
    return filter != nullptr ? filter->GetProgressBar() : nullptr;
}

void FilterDim(bool dim)
{
    Project::PFilter* filter = Project::PFilter::Get();
    if (Project::PDialog* dialog = filter != nullptr ? filter->GetProjectDialog() : nullptr)
        dialog->DimOKCancel(dim);
}

std::uint32_t FrameworkNow()
{
    // The cast keeps the low 32 bits, so the millisecond count wraps after about 49.7 days;
    // unsigned differences stay right across one wrap.
    return static_cast<std::uint32_t>(Kalvex::CSystemTime::Now().Get1000ths());
}

} // namespace

KalvexProgressDisplay::KalvexProgressDisplay() : KalvexProgressDisplay(&FilterBar, &FilterDim, &FrameworkNow) {}

KalvexProgressDisplay::KalvexProgressDisplay(BarSource bar, Dimmer dim, Clock clock)
    : bar_(std::move(bar)), dim_(std::move(dim)), clock_(std::move(clock))
{}

std::uint32_t KalvexProgressDisplay::Now()
{
    return clock_ ? clock_() : FrameworkNow();
}

bool KalvexProgressDisplay::ShowProgress(double value)
{
    Kalvex::CProgressBar* bar = bar_ ? bar_() : nullptr;
    if (bar == nullptr)
        return false;
    bar->SetProgress(value, true);
    return true;
}

void KalvexProgressDisplay::DimOKCancel(bool dim)
{
    if (dim_)
        dim_(dim);
}

} // namespace Tavolin

/*
 * Takes the present moment from the run loop's clock, keeps the double-click setting for the whole
 * process, and turns seconds into whole ticks by scaling first and rounding afterwards.
 */
#include "framework/foundation/CSystemTime.h"

#include "framework/foundation/KalvexMath.h"
#include "platform/ui/RunLoop.h"

namespace Kalvex {

namespace {
float g_doubleClickSetting = 0;
}

// Event times and the run loop share one clock (virtual on the headless back end).
CSystemTime CSystemTime::Now()
{
    return CSystemTime(Native::RunLoop::Main().Now());
}

CSystemTime CSystemTime::DoubleClick()
{
    // Zero or a negative setting counts as unset and gives 0.5.
    return CSystemTime(g_doubleClickSetting > 0 ? double(g_doubleClickSetting) : 0.5);
}

void CSystemTime::SetDoubleClickSetting(float seconds)
{
    g_doubleClickSetting = seconds;
}

int CSystemTime::Get10ths() const
{
    // 1.26 s scales to 12.6 and so counts as 13 tenths.
    return int(RoundF(seconds_ * 10));
}
int CSystemTime::Get60ths() const
{
    return int(RoundF(seconds_ * 60));
}
int CSystemTime::Get100ths() const
{
    return int(RoundF(seconds_ * 100));
}
int CSystemTime::Get1000ths() const
{
    return int(RoundF(seconds_ * 1000));
}
unsigned int CSystemTime::GetOSTime() const
{
    return unsigned(Get60ths());
}

} // namespace Kalvex

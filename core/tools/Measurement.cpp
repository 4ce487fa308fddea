#include "core/tools/Measurement.h"

namespace Tavolin {

Measurement::Measurement(Surface* plane, Point<double> const& start, Point<double> const& end)
    : mData(plane, start, end)
{
    selected = true;
}

void Measurement::GetLocation(Point<double>& start, Point<double>& end) const
{
    start = mData.start;
    end = mData.end;
}

void Measurement::SetLocation(Point<double> const& start, Point<double> const& end)
{
    mData.start = start;
    mData.end = end;
}

} // namespace Tavolin

/*
 * Stores and returns both end points together; SetLocation sends no message and repaints nothing
 * by itself.
 */
#include "core/tools/Measurement.h"

namespace Tavolin {

Measurement::Measurement(Surface* plane, Point<double> const& start, Point<double> const& end)
    : data_(plane, start, end)
{
    // Assigned in the body because the member belongs to the base class.
    selected = true;
}

void Measurement::GetLocation(Point<double>& start, Point<double>& end) const
{
    start = data_.start;
    end = data_.end;
}

void Measurement::SetLocation(Point<double> const& start, Point<double> const& end)
{
    data_.start = start;
    data_.end = end;
}

} // namespace Tavolin

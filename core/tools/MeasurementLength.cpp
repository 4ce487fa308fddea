/*
 * Fetches a plane's measuring data through its group and turns the distances that data finds along
 * the plane's directions into a single length.
 */
#include "core/tools/MeasurementLength.h"

#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"

#include <cmath>

namespace Tavolin {

SurfaceProjectionData const* GetMeasuringData(Surface const* plane)
{
    if (plane == nullptr || !plane->GetRelations()) {
        return nullptr;
    }
    return plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
}

double DistanceMapLength(DistanceMap const& distances)
{
    if (distances.empty()) {
        return 0.0;
    }
    double const a = distances.begin()->second;
    // Squaring drops the signs, so the way the line points has no effect: entries 3 and -4 give 5.
    double const b = distances.rbegin()->second;
    return std::sqrt(a * a + b * b);
}

double MeasuredLength(SurfaceProjectionData const& data, Point<double> const& start, Point<double> const& end)
{
    return DistanceMapLength(data.FindDistance(start, end, kMeasureTicks, false));
}

} // namespace Tavolin

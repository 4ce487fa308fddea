#pragma once
// Reading measurements on their plane: the plane's measuring data, fetched
// through its group, and the length of a line as the root of the sum of the
// squares of its distances along the plane's two directions.
#include "core/model/MeasurePointProjection.h"
#include "core/model/Point.h"

namespace Tavolin {

class Surface;
class SurfaceProjectionData;

// The plane's measuring data (check its valid flag); null for a null plane.
SurfaceProjectionData const* GetMeasuringData(Surface const* plane);

// The root of the sum of the squares of the map's first and last entries; 0
// for an empty map.
double DistanceMapLength(DistanceMap const& distances);

// The length from start to end in measure units.
double MeasuredLength(SurfaceProjectionData const& data, Point<double> const& start, Point<double> const& end);

} // namespace Tavolin

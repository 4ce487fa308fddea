#pragma once
// A measurement's plane and two end points, in data coordinates.
#include "core/model/Point.h"

namespace Tavolin {

class Surface;

struct MeasurementData {
    MeasurementData() = default;
    MeasurementData(Surface* plane, Point<double> const& s, Point<double> const& e) : surface(plane), start(s), end(e)
    {}

    Surface* surface = nullptr; // not owned
    Point<double> start;
    Point<double> end;
};

} // namespace Tavolin

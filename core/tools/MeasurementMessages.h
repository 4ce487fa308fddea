#pragma once
// The messages of the measurement manager. The pointed-to lists live only
// during the broadcast.
#include "core/model/Point.h"

#include <list>

namespace Tavolin {

class Measurement;

struct AddMeasurementMessage {
    std::list<Measurement*> const* measurements = nullptr;
};

// The measurements leave their plane; they are still alive during the broadcast.
struct RemoveMeasurementMessage {
    std::list<Measurement*> const* measurements = nullptr;
};

struct MeasurementChange {
    Measurement* measurement = nullptr;
    Point<double> previousStart;
    Point<double> previousEnd;
};

struct ChangeMeasurementMessage {
    std::list<MeasurementChange> const* changes = nullptr;
};

struct MeasurementSelectionMessage {
    std::list<Measurement*> const* toggled = nullptr;
};

// The measurements whose enabled flag was just set.
struct EnableMeasurementMessage {
    std::list<Measurement*> const* measurements = nullptr;
};

} // namespace Tavolin

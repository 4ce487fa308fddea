#pragma once
// A straight line drawn on one plane, read in the plane's measure units. Its end
// points are data coordinates; the plane only supplies the perspective. A new
// measurement is selected and enabled.
#include "core/model/Point.h"
#include "core/tools/MeasurementData.h"
#include "core/tools/Selectable.h"

namespace Tavolin {

class Surface;

class Measurement : public Selectable {
public:
    Measurement(Surface* plane, Point<double> const& start, Point<double> const& end);
    ~Measurement() override = default;

    Surface* GetSurface() const { return mData.surface; }
    MeasurementData const& GetData() const { return mData; }
    void SetSurface(Surface* plane) { mData.surface = plane; }
    void GetLocation(Point<double>& start, Point<double>& end) const;
    void SetLocation(Point<double> const& start, Point<double> const& end);

    // False while the measurement is out of the manager or its plane is disabled.
    bool Enabled() const { return mEnabled; }
    void Enable(bool on) { mEnabled = on; }

private:
    MeasurementData mData;
    bool mEnabled = true;
};

} // namespace Tavolin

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

    Surface* GetSurface() const { return data_.surface; }
    MeasurementData const& GetData() const { return data_; }
    void SetSurface(Surface* plane) { data_.surface = plane; }
    void GetLocation(Point<double>& start, Point<double>& end) const;
    void SetLocation(Point<double> const& start, Point<double> const& end);

    // False while the measurement is out of the manager or its plane is disabled.
    bool Enabled() const { return enabled_; }
    void Enable(bool on) { enabled_ = on; }

private:
    MeasurementData data_;
    bool enabled_ = true;
};

} // namespace Tavolin

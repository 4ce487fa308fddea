#pragma once
// The measuring data of one plane group, built by the group on first request
// from its vanishing points, centre of projection and tick distances, and never
// updated in place: the group drops it whole when any of them changes. It
// holds the per-plane measuring data (built on request) and the export camera.
// Pointers it hands out are valid until the group drops it.
#include "core/model/CameraData.h"
#include "core/model/EVanishPoint.h"
#include "core/model/Line.h"
#include "core/model/Point.h"
#include "core/model/VanishPointData.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Tavolin {

class Surface;
class SurfaceProjectionData;
class SurfaceRelations;

class SurfaceRelationsProjectionData {
public:
    // With three known vanishing points and calcProjection the centre becomes
    // the orthocentre of their triangle; with exactly one known, that point.
    SurfaceRelationsProjectionData(VanishPointData const& vp0, VanishPointData const& vp1, VanishPointData const& vp2,
                                   Point<double> const& centre, double tick, double measureTick, bool calcProjection);
    virtual ~SurfaceRelationsProjectionData();

    SurfaceRelationsProjectionData(SurfaceRelationsProjectionData const&) = delete;
    SurfaceRelationsProjectionData& operator=(SurfaceRelationsProjectionData const&) = delete;

    // The plane's data, built and cached on the first request.
    SurfaceProjectionData const* GetProjectionData(Surface const* plane) const;
    // The line between two of the stored vanishing points: line 2 from 2 to 0,
    // line 1 from 1 to 2, anything else from 0 to 1.
    Line<double> GetRVanishLine(E_VanishOrMeasureLine line) const;
    // Built on the first call with that image size; later calls return it.
    CameraData const* GetCamera(SurfaceRelations& group, double width, double height) const;

    std::map<EVanishPoint, VanishPointData> vanishPoints;
    Point<double> centre;
    std::uint8_t knownCount = 0;
    double tick = 0;
    double measureTick = 0;
    // 0: three known vanishing points with the centre inside their triangle;
    // 1: exactly two known; 2: anything else.
    std::int32_t projectionType = 2;

private:
    mutable std::map<Surface const*, std::shared_ptr<SurfaceProjectionData>> surfaceCache_;
    mutable std::unique_ptr<CameraData> camera_;
};

} // namespace Tavolin

#include "core/model/SurfaceRelationsSnapshot.h"

namespace Tavolin {

SurfaceRelationsSnapshot::SurfaceRelationsSnapshot(std::unique_ptr<DataMap> map)
    : mMap(map ? std::move(map) : std::make_unique<DataMap>())
{}

} // namespace Tavolin

/*
 * Takes ownership of a ready-made box map.
 */
#include "core/model/SurfaceRelationsSnapshot.h"

namespace Tavolin {

// GetDataMap dereferences map_, so it must be non-null.
SurfaceRelationsSnapshot::SurfaceRelationsSnapshot(std::unique_ptr<DataMap> map)
    : map_(map ? std::move(map) : std::make_unique<DataMap>())
{}

} // namespace Tavolin

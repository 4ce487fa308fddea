#pragma once
// The boxes of a group's enabled planes at one moment, keyed by plane. Taking
// or restoring one changes nothing about the snapshot, so a drag restores the
// same snapshot before every attempt. It refers to its planes by pointer and
// may be restored only while they live.
#include "core/model/SurfaceBox.h"

#include <map>
#include <memory>

namespace Tavolin {

class Surface;

class SurfaceRelationsSnapshot {
public:
    using DataMap = std::map<Surface*, SurfaceBox>;

    // Takes the map over; a null map stands for an empty one.
    explicit SurfaceRelationsSnapshot(std::unique_ptr<DataMap> map);

    SurfaceRelationsSnapshot(SurfaceRelationsSnapshot const&) = delete;
    SurfaceRelationsSnapshot& operator=(SurfaceRelationsSnapshot const&) = delete;

    DataMap const& GetDataMap() const { return *map_; }

private:
    std::unique_ptr<DataMap> map_;
};

} // namespace Tavolin

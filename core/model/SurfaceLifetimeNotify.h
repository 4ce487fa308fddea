#pragma once
// What a plane group reports to its owner: groups and planes coming and going,
// and planes being enabled or disabled. The document's planes manager is the
// one implementation.

namespace Tavolin {

class Surface;
class SurfaceRelations;

class SurfaceLifetimeNotify {
public:
    virtual ~SurfaceLifetimeNotify() = default;

    virtual void RelationBorn(SurfaceRelations& group) = 0;
    virtual void RelationDied(SurfaceRelations& group) = 0;
    virtual void SurfaceBorn(Surface& plane) = 0;
    virtual void SurfaceDied(Surface& plane) = 0;
    virtual void SurfaceEnableChanged(Surface& plane) = 0;
};

} // namespace Tavolin

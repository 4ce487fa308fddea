#pragma once
// A plane group: a root plane and every plane torn off it, sharing three
// vanishing points (one per world axis). The group derives the vanishing points
// from its enabled planes (the third one, where no plane shows it, from the
// other two and the centre of projection), keeps the grid and measure tick
// distances, holds the measuring data built from all of these (dropped whenever
// one of them changes), and reports groups and planes coming and going to its
// notify sink. Planes share the group through shared pointers; it never owns
// them.
#include "core/model/EVanishPoint.h"
#include "core/model/Point.h"
#include "core/model/SurfaceChangeList.h"
#include "core/model/VanishPointData.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>

namespace Tavolin {

class Document;
class Surface;
class SurfaceBox;
class SurfaceLifetimeNotify;
class SurfaceRelationsProjectionData;
class SurfaceRelationsSnapshot;

class SurfaceRelations {
public:
    // A group without a document should be given a centre of projection.
    SurfaceRelations(SurfaceLifetimeNotify* notify, Document* document, double tickDistance, double measureTickDistance,
                     bool useGridTicksForMeasureTicks, Point<double> const* centre);
    virtual ~SurfaceRelations();

    SurfaceRelations(SurfaceRelations const&) = delete;
    SurfaceRelations& operator=(SurfaceRelations const&) = delete;

    // Called by a plane at the end of its construction and at the start of its
    // destruction.
    void SurfaceConstructed(Surface* plane);
    void SurfaceDestroyed(Surface* plane);

    // Recomputes the vanishing points and the projection type from the enabled
    // planes in group order; does nothing while the group has no root.
    void UpdateRelations();
    // A copy of a known vanishing point; otherwise an unknown point at the
    // group's centre of projection.
    VanishPointData GetVanishPoint(EVanishPoint vp) const;
    // The number of known vanishing points, 0 to 3.
    int GetProjectionType() const { return projectionType_; }

    // The first plane of the list without a parent, or null.
    Surface* GetRootSurface() const;
    // All planes in construction order; or, with enabledOnly, the group order
    // (the root, then its enabled descendants through enabled children) while
    // the root exists and is enabled, else none.
    std::list<Surface*> GetRelatedSurfaces(bool enabledOnly) const;
    // The planes strictly between two planes on the tree path that joins them,
    // from the first towards the second.
    std::list<Surface*> GetIntermediateSurfaces(Surface const* from, Surface const* to) const;
    bool SearchChildSurfaces(std::list<Surface*>& path, Surface const* from, Surface const* to) const;
    bool SearchParentSurface(std::list<Surface*>& path, Surface const* from, Surface const* to) const;
    // Changes the flag when it differs (recomputing the group); always notifies.
    void EnableSurface(Surface* plane, bool enable);

    // Gives an enabled plane a new box and moves the other enabled planes along
    // with the vanishing points the edit moved. Either the whole result stands
    // and the planes that changed come back with their previous boxes, or every
    // plane is restored and none comes back (also when nothing changed). scale:
    // the factor by which the whole model was scaled for this attempt, 1 for an
    // ordinary edit. A failure on the way restores the planes before it passes.
    std::unique_ptr<SurfaceChangeList> AttemptSurfaceChange(Surface* plane, SurfaceBox const& box, double scale);
    // The edit itself, without the final update of the vanishing points.
    std::unique_ptr<SurfaceChangeList> PropigateEdits(Surface* plane, SurfaceBox const& box, double scale);
    // Moves plane's rays toward vp to a new location (with originsMoved its near
    // corners slide along their sides). False, with the plane unchanged, when the
    // rebuilt box is not valid; true for a plane that does not use vp.
    bool DoVanishPointChanged(Surface* plane, EVanishPoint vp, Point<double> const& location, bool originsMoved);
    // Makes plane's rays toward vp parallel; results as above.
    bool DoVanishPointRemoved(Surface* plane, EVanishPoint vp);
    // 0: one enabled plane; 1: a root with one enabled child whose grid is
    // aligned with it; 3: such a pair at another grid angle; 2: anything else.
    int GetConstraint() const;
    // The boxes of the enabled planes.
    std::unique_ptr<SurfaceRelationsSnapshot> SnapshotRelation() const;
    // Puts back every box that differs and updates the group; the list holds
    // the boxes the planes had just before, or is none when nothing differed.
    std::unique_ptr<SurfaceChangeList> RestoreSnapshot(SurfaceRelationsSnapshot const& snapshot);
    // Makes another plane of this group the root by reversing the parent links
    // on the path between the two; the group takes the new root's grid tick
    // value as its tick distance. Nothing is recomputed or announced.
    void ChangeRootSurface(Surface* newRoot);

    double GetTickDistance() const { return tickDistance_; }
    void SetTickDistance(double tick);
    // The grid tick distance while grid ticks serve as measure ticks.
    double GetMeasureTickDistance() const;
    void SetMeasureTickDistance(double tick);
    bool GetUseGridTicksForMeasureTicks() const { return useGridTicksForMeasureTicks_; }
    void SetUseGridTicksForMeasureTicks(bool use);
    // Both tick distances, the unused one included, times factor: with the planes
    // scaled by the same factor every grid and measured length stays.
    void ScaleTickDistances(double factor);

    // Built on first request; valid until the next invalidation.
    SurfaceRelationsProjectionData const& GetProjectionData() const;
    // Drops the projection data and the cached matrices of every enabled plane.
    void InvalidateProjectionData();

    // The document's centre of projection, or the fallback centre without one.
    Point<double> GetCenterOfProjection() const;
    // The fallback centre times factor, for a group outside every document whose
    // planes are scaled by factor; the projection data is dropped.
    void ScaleFallbackCentre(double factor);
    Document* GetDocument() const { return document_; }

    // Rises with every group made in this run; orders sets of groups the same
    // way on every run, whatever their addresses.
    std::uint64_t GetCreationSequence() const { return creationSequence_; }

private:
    std::list<Surface*> GroupOrder(Surface* root) const;

    std::list<Surface*> surfaces_;
    Document* document_;
    int projectionType_ = 0;
    std::array<VanishPointData, 3> vanishPoints_;
    double tickDistance_;
    double measureTickDistance_;
    bool useGridTicksForMeasureTicks_;
    Point<double> fallbackCentre_;
    SurfaceLifetimeNotify* notify_;
    mutable std::unique_ptr<SurfaceRelationsProjectionData> projectionData_;
    std::uint64_t creationSequence_;
};

// Orders groups by creation, oldest first.
struct RelationsCreationOrder {
    bool operator()(SurfaceRelations const* a, SurfaceRelations const* b) const
    {
        return a->GetCreationSequence() < b->GetCreationSequence();
    }
};

// Where vp lies as the plane sees it through its chain of parents.
Point<double> FindParentsCachedVP(Surface const& plane, EVanishPoint const& vp);
// The location of vp held by the first enabled plane of the list whose box uses
// it; std::logic_error when none does.
Point<double> FindCachedVP(std::list<Surface*> const& planes, EVanishPoint const& vp);

} // namespace Tavolin

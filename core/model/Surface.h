#pragma once
// One perspective plane of the document: its quad, whether it takes part in its
// group, the group it shares with the planes torn off it (held through a shared
// pointer), and a weak link to the plane it was torn from (its calibration
// surface). It converts between image ("data") coordinates and its own plane
// coordinates, counted in the plane's grid ticks, through two cached matrices.
#include "core/model/EVanishPoint.h"
#include "core/model/Reference.h"
#include "core/model/SurfaceBox.h"
#include "core/model/TransformMatrix.h"
#include "core/model/VanishRay.h"
#include "core/tools/Selectable.h"

#include <cstdint>
#include <list>
#include <memory>
#include <utility>

namespace Tavolin {

class SurfaceRelations;

class Surface : public Selectable {
public:
    // A new plane, selected, joins relations (which must not be null) as its
    // last step; parent may be null for a root plane.
    Surface(SurfaceBox const& box, std::shared_ptr<SurfaceRelations> relations, Surface* parent, bool enabled);
    // A copy of other placed into a (possibly different) group under a (possibly
    // different) parent; it starts with other's cached matrices.
    Surface(Surface const& other, std::shared_ptr<SurfaceRelations> relations, Surface* parent, bool enabled);
    // Leaves the group first; lets no exception escape.
    ~Surface() override;

    Surface(Surface const&) = delete;
    Surface& operator=(Surface const&) = delete;

    SurfaceBox const& GetSurfaceBox() const { return *box_; }
    // Nothing happens for an equal box unless forced; nobody is notified.
    void SetSurfaceBox(SurfaceBox const& box, bool force);

    std::shared_ptr<SurfaceRelations> GetRelations() const { return relations_; }
    bool Enabled() const { return enabled_; }
    // Only the flag: the group's EnableSurface does the bookkeeping.
    void Enable(bool on) { enabled_ = on; }
    void InvalidateTransforms() { transformsValid_ = false; }

    // The parent plane; null for a root plane and once the parent has died.
    Surface* GetCalibrationSurface() const;
    // Replaces the parent link (null removes it); used when a group changes its root.
    void SetCalibrationSurface(Surface* parent);
    // The planes whose parent is this one, in the order their links were made.
    std::list<Surface*> GetCalibratedSurfaces(bool enabledOnly) const;
    // Every plane reached through enabled children, each before its own
    // descendants, later siblings first.
    std::list<Surface*> RecursiveGetEnabledCalibratedSurfaces() const;

    // Plane-to-image matrix. For a plane relativeTo with other vanishing points
    // (reached across edges of the group) the matrix keeps coordinates
    // continuous across the shared edges; it is computed, not cached.
    TransformMatrix SurfaceToDataXForm(Surface* relativeTo) const;
    TransformMatrix DataToSurfaceXForm(Surface* relativeTo) const;
    void ReComputeTransform() const;
    // Image units covered by 0.1 plane units at the plane's middle, the smaller
    // of the two axis directions.
    double CalcScaleFactor() const;

    // Rises with every plane made in this run; orders sets of planes the same
    // way on every run, whatever their addresses.
    std::uint64_t GetCreationSequence() const { return creationSequence_; }

private:
    void Extents(double& ex, double& ey) const;
    void EnsureTransforms() const;
    bool SameVanishPoints(Surface const* other) const;

    std::unique_ptr<SurfaceBox> box_;
    mutable TransformMatrix dataToSurface_;
    mutable TransformMatrix surfaceToData_;
    bool enabled_;
    std::shared_ptr<SurfaceRelations> relations_;
    std::unique_ptr<Reference<Surface>> parentLink_;
    std::unique_ptr<Referenced<Surface>> selfLink_;
    mutable bool transformsValid_ = false;
    std::uint64_t creationSequence_;
};

// Orders planes by creation, oldest first.
struct SurfaceCreationOrder {
    bool operator()(Surface const* a, Surface const* b) const
    {
        return a->GetCreationSequence() < b->GetCreationSequence();
    }
};

// The rays along which two planes meet (see the box form); a null a gives the
// pair (1, 1) without looking at b. Callers pass a plane's calibration surface as a.
std::pair<VanishRay::EBoxVanishRay, VanishRay::EBoxVanishRay> FindCommonRayForMeasureBar(Surface const* a,
                                                                                         Surface const* b);

} // namespace Tavolin

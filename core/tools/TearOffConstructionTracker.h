#pragma once
// The common step of the three tear-off constructions: nothing happens before
// the first drag step; that step takes the dragged side from the parent and
// adds the new plane (a calibration child of the parent, in its group) at
// once through an add deed; later steps only change its box; the release
// posts the deed, so the whole tear-off is one undo step, and returns to the
// edit-plane tool when the document asks for it. What differs is the box
// built from the mouse point.
#include "core/model/SurfaceBox.h"
#include "core/model/VanishRay.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class AddTornSurfaceDeed;
class Document;
class Surface;

class TearOffConstructionTracker : public Tracker {
public:
    TearOffConstructionTracker(Document* document, Surface* parent, LayeredView* view,
                               SurfaceGeometry::EditNode const& node);
    ~TearOffConstructionTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // Null before the first drag step.
    Surface* GetNewSurface() const { return newSurface; }

protected:
    // The new plane's box for the mouse point; side is set.
    virtual SurfaceBox BuildBox(Point<double> const& point) const = 0;
    // After the plane was added or changed.
    virtual void AfterStep() {}
    // After the release; posted tells whether a plane was made.
    virtual void AfterEnd(bool posted) { (void)posted; }

    // The parent's ray on the edge next around the quad from the side.
    VanishRay NextSide() const;
    // The vanishing point the parent's box does not use.
    EVanishPoint ParentOtherVP() const;

    Document* document;
    Surface* parent;
    std::unique_ptr<VanishRay> side;
    SurfaceGeometry::EditNode node;
    std::shared_ptr<AddTornSurfaceDeed> deed;
    Surface* newSurface = nullptr;
};

} // namespace Tavolin

#pragma once
// The tracker the planes layer hands out in planes mode (the edit-plane and
// create-plane tools). It drags nothing itself: at the press (or probe) it
// walks the planes under the point in hit-test order, decides from the hit,
// the modifiers and the current tool which tracker handles the gesture and
// forwards the gesture to it; a few hits are answered at once (selecting,
// changing a group's root, refusing). A probe walks the same table, so the
// cursor and help line always announce what a click would do.
#include "core/tools/DelegatingTracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;

class SurfacesTool : public DelegatingTracker {
public:
    SurfacesTool(Document* document, LayeredView* view);
    ~SurfacesTool() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;

private:
    // True when a row decided for the plane.
    bool VisitSurface(Surface* plane, EKeyModifiers modifiers, Point<double> const& point, bool probe);

    Document* document;
};

} // namespace Tavolin

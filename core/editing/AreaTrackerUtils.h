#pragma once
// What the marquee, move, rotate and scale trackers share: the plane under the
// mouse, the plane selection that follows it, the plane edges shown for the
// length of a drag, a marquee step that merges with a like step before it,
// the Shift constraint, and the copy of a floating duplicate that a copy
// press starts a drag with.
#include "core/model/Point.h"
#include "core/model/SelectionDeed.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/ScopedAction.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;
class SurfaceRelations;

namespace AreaTrackerUtils {

// The point mapped through the matrix.
Point<double> Mapped(TransformMatrix const& matrix, Point<double> const& point);

// The first plane in the planes manager's hit-test order (selected planes
// first) whose quad holds the point; with a group, only its planes count.
// Null when none does.
Surface* FindSurfaceUnderPoint(Document& document, Point<double> const& point, SurfaceRelations const* group = nullptr);
// Makes the plane the only selected plane unless it is selected already.
void SelectSurfaceAlone(Document& document, Surface* plane);
void DeselectAllSurfaces(Document& document);

// Switches the plane edges on when they are hidden; the action switches them
// off again. Null when they were shown already.
std::unique_ptr<ScopedAction> ShowEdgesForDrag(Document& document);

// Posts a marquee step of the type. A step of exactly that kind and type on
// top of the history is taken back first, giving the manager back its
// before-selection, so that a run of like steps is one undo step.
void PostMergedSelectionStep(Document& document, SelectionDeed::SelectionTypes type);

// Shift: the move keeps to the axis along which it went farther from the
// reference; equal distances (within the mouse tolerance) keep it vertical.
void ConstrainToDominantAxis(Point<double>& point, Point<double> const& reference);

// A copy press on the floating duplicate: a new duplicate of kind
// kDuplicateAndMove exactly where the floating one lies, committed at once;
// the floating one stays as it was. With fromPlace the new duplicate reads
// the area under the floating one on its destination plane instead of the
// floating one's source.
void DuplicateFloatingForDrag(Document& document, bool fromPlace);

// The cursor and help text a copy press would have: fill from the source, or
// lift a floating copy.
void ShowCopyPressFeedback(bool fill);

} // namespace AreaTrackerUtils

} // namespace Tavolin

/*
 * Turns a drag off one side of a parent plane into a new plane that is undone as one step. The
 * press only records the point and sets the cursor and help text. The first step beyond the point
 * tolerance gets a box from the subclass's BuildBox and adds the plane, later steps give that
 * plane fresh boxes, and the release posts the deed. A null deed means that no plane exists yet.
 * Nothing here resets side, deed or newSurface, so each gesture needs its own object.
 */
#include "core/tools/TearOffConstructionTracker.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/model/Transaction.h"
#include "core/tools/AddTornSurfaceDeed.h"
#include "core/tools/HelperText.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

TearOffConstructionTracker::TearOffConstructionTracker(Document* doc, Surface* parentSurface, LayeredView* view,
                                                       SurfaceGeometry::EditNode const& stretchNode)
    : Tracker(view), document(doc), parent(parentSurface), node(stretchNode)
{}

TearOffConstructionTracker::~TearOffConstructionTracker() = default;

VanishRay TearOffConstructionTracker::NextSide() const
{
    // Adding 2 goes from one side node to the next, and the remainder closes the ring: node 3
    // gives 5, node 7 gives 1.
    TransformMatrix const identity;
    return SurfaceGeometry(*parent, identity, identity)
        .GetSide(static_cast<SurfaceGeometry::EditNode>((static_cast<int>(node) + 2) % 8));
}

EVanishPoint TearOffConstructionTracker::ParentOtherVP() const
{
    return GetOtherVP(parent->GetSurfaceBox());
}

void TearOffConstructionTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool)
{
    startPoint_ = point;
    lastPoint_ = point;
    PlatformCursors::SetCursor(kTearOffCursor);
    if (HelperText* help = HelperText::Get())
        help->SetTrackingHelpText(kHelpTearoffSurface, nullptr);
}

void TearOffConstructionTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    // lastPoint_ keeps its value on this return, so small moves add up until they count as a step.
    if (NearlyEqual(point, lastPoint_))
        return;
    Tracker::ContinueTracking(modifiers, point);
    if (!side) {
        TransformMatrix const identity;
        side = std::make_unique<VanishRay>(SurfaceGeometry(*parent, identity, identity).GetSide(node));
    }
    SurfaceBox const box = BuildBox(point);
    DocumentData* const data = document->GetDocumentData();
    if (!deed) {
        Transaction const transaction(document);
        data->GetMarqueeModeManager()->DeleteSelection(false);
        // The snapshot is taken before the new plane is constructed on the same relations, so it
        // holds the state without that plane.
        std::unique_ptr<SurfaceRelationsSnapshot> before = parent->GetRelations()->SnapshotRelation();
        auto added = std::make_shared<AddTornSurfaceDeed>(
            *document, std::make_unique<Surface>(box, parent->GetRelations(), parent, false), std::move(before));
        added->Redo();
        newSurface = added->GetSurface();
        deed = std::move(added);
    } else {
        // A refused box leaves the plane where the last accepted step put it.
        data->GetSurfacesModeManager()->ChangeSurface(newSurface, box, nullptr);
    }
    AfterStep();
    lastPoint_ = point;
}

void TearOffConstructionTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    // The release point is only recorded; the box stays as the last drag step left it. After a
    // click without a step deed is null, so nothing is posted and the tool does not change.
    lastPoint_ = point;
    bool const posted = deed != nullptr;
    if (posted) {
        deed->Finish();
        DocumentData* const data = document->GetDocumentData();
        data->GetMultiUndoer()->PostDeed(deed);
        if (data->GetAutoRevertToEditTool())
            data->SetCurTool(kToolEditPlane);
    }
    AfterEnd(posted);
}

} // namespace Tavolin

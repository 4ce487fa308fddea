/*
 * Picks one delegate tracker each time tracking begins and hands the whole call to it. A hit test
 * finds the plane under the pointer, then the Option key and the clone manager's state decide
 * between painting, setting the source and having no delegate at all. Without a delegate the call
 * ends here with an arrow cursor.
 */
#include "core/editing/BrushTool.h"

#include "core/editing/CloneBrushLayer.h"
#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/CloneBrushingTracker.h"
#include "core/editing/SetCloneBrushSourceTracker.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/Transaction.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

BrushTool::BrushTool(Document* document, LayeredView* view, CloneBrushLayer* layer)
    : DelegatingTracker(view), document_(document), layer_(layer)
{}

BrushTool::~BrushTool() = default;

void BrushTool::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    DocumentData* const data = document_->GetDocumentData();
    CloneBrushModeManager* const manager = data->GetCloneBrushModeManager();
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();

    Surface* under = nullptr;
    // The search stops at the first plane that contains the point, so where planes overlap the
    // list's order decides.
    for (Surface* plane : planes->GetHitTestOrderedList()) {
        if (SurfaceGeometry(*plane, TransformMatrix(), TransformMatrix()).PtInBox(point)) {
            under = plane;
            break;
        }
    }
    auto const select = [planes](Surface* plane) {
        if (!plane->selected) {
            planes->Select(std::list<Selectable*>{plane});
        }
    };

    if (!HasModifier(modifiers, kOptionKey)) {
        if (manager->GetState() == 1) {
            SurfaceSelection const* const selection = manager->GetSelection();
            // A pointer inside the source square leaves the plane selection as it is. State 1 must
            // come with a selection, because the pointer is used unchecked.
            bool const onSource = PtInBox(selection->GetSourceDataArea(SurfaceSelection::kDataCoordinates), point);
            if (!onSource && under != nullptr) {
                select(under);
            }
            SetDelegate(std::make_unique<CloneBrushingTracker>(document_, layeredView_, layer_, manager));
        }
    } else if (under != nullptr) {
        select(under);
        SetDelegate(std::make_unique<SetCloneBrushSourceTracker>(document_, under, layeredView_));
    } else {
        planes->DeselectAll();
    }

    // A probe changes just the cursor in this branch. A real press releases the preview inside a
    // transaction, which lasts until the inner block closes.
    if (GetDelegate() == nullptr) {
        if (!probe) {
            Transaction const transaction(document_);
            manager->ReleasePreview(true, true);
        }
        PlatformCursors::SetCursor(kArrowCursor);
        return;
    }
    BeginDelegate(modifiers, point, probe);
}

} // namespace Tavolin

/*
 * Sorts out what lies under the pointer and passes the drag on. Measurements are tried first, in
 * hit-test order, and planes only when no measurement was hit. Whatever can be dragged gets a
 * MeasurementEditTracker as delegate, which then receives the same press or probe. A probe may
 * change the cursor, the help text and the selected plane, but leaves the measurement selection
 * alone.
 */
#include "core/tools/MeasureTool.h"

#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementEditTracker.h"
#include "core/tools/MeasurementGeometry.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

namespace {

void ShowTrackingHelp(EHelperText text)
{
    if (HelperText* const help = HelperText::Get()) {
        help->SetTrackingHelpText(text, nullptr);
    }
}

} // namespace

MeasureTool::MeasureTool(Document* doc, LayeredView* view) : DelegatingTracker(view), document(doc) {}

MeasureTool::~MeasureTool() = default;

// The first measurement hit ends the search. An unselected one reacts to its line only, a selected
// one to its end nodes as well.
void MeasureTool::BeginTracking(EKeyModifiers modifiers, Point<double> const& p, bool probe)
{
    startPoint_ = p;
    lastPoint_ = p;
    DocumentData* const data = document->GetDocumentData();
    MeasurementManager* const measurements = data->GetMeasurementManager();
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    // With identity matrices the geometry stays in data coordinates, the same as p, so only the
    // node search needs the zoom.
    TransformMatrix const identity = CreateTransMatrix::Identity();
    double const zoom = layeredView_->GetZoomFactor().x;
    bool const shift = HasModifier(modifiers, kShiftKey);

    Surface* involved = nullptr;
    bool hit = false;
    for (Measurement* m : measurements->GetHitTestOrderedList()) {
        MeasurementGeometry const geometry(*m, identity, identity);
        if (!m->selected) {
            if (!geometry.PtInLine(p)) {
                continue;
            }
            hit = true;
            if (probe) {
                PlatformCursors::SetCursor(kSelectSurfaceCursor);
                ShowTrackingHelp(kHelpSelectMeasurement);
                break;
            }
            PlatformCursors::SetCursor(kArrowCursor);
            // The selection changes before the delegate is made, so a single press both selects
            // the measurement and can start dragging it.
            if (shift) {
                measurements->ToggleState({m});
            } else {
                measurements->Select({m});
            }
            SetDelegate(std::make_unique<MeasurementEditTracker>(document, layeredView_, m, nullptr));
            involved = m->GetSurface();
            break;
        }
        // Nodes are tested before the line, since near an end both may match and the end has to
        // win.
        if (geometry.FindNode(p, zoom) != MeasurementGeometry::kNoNode) {
            hit = true;
            SetDelegate(std::make_unique<MeasurementEditTracker>(document, layeredView_, m, nullptr));
            involved = m->GetSurface();
            break;
        }
        if (geometry.PtInLine(p)) {
            hit = true;
            // Without Shift the delegate also serves a probe, as it picks the cursor. With Shift a
            // press only toggles the selection and no drag follows.
            if (!shift) {
                SetDelegate(std::make_unique<MeasurementEditTracker>(document, layeredView_, m, nullptr));
                involved = m->GetSurface();
            } else if (probe) {
                PlatformCursors::SetCursor(kSelectSurfaceCursor);
            } else {
                measurements->ToggleState({m});
            }
            break;
        }
    }

    if (!hit) {
        Surface* found = nullptr;
        for (Surface* plane : planes->GetHitTestOrderedList()) {
            if (SurfaceGeometry(*plane, identity, identity).PtInBox(p)) {
                found = plane;
                break;
            }
        }
        if (found != nullptr) {
            planes->Select({found});
        }
        // A press away from every measurement clears their selection, whether or not it met a
        // plane.
        if (!probe) {
            measurements->DeselectAll();
        }
        if (found != nullptr) {
            SetDelegate(std::make_unique<MeasurementEditTracker>(document, layeredView_, nullptr, found));
            involved = found;
        } else if (probe) {
            PlatformCursors::SetCursor(kArrowCursor);
        }
    }

    // Each branch that sets a delegate also sets involved. That plane is selected before the
    // delegate begins.
    if (GetDelegate() != nullptr) {
        planes->Select({involved});
        BeginDelegate(modifiers, p, probe);
    }
}

} // namespace Tavolin

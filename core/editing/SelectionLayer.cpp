/*
 * Draws the marquee outline and asks the view to repaint wherever it appears, moves or goes away.
 * The constructor registers the layer for the marquee manager's three announcements, and each
 * handler only marks rectangles for update. DoImageRect later reads the current selection from the
 * manager, so the layer keeps no selection of its own. Repaint areas are worked out in data
 * coordinates, while drawing goes through the view's zoom and translation.
 */
#include "core/editing/SelectionLayer.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/editing/SurfaceSelectionGeometry.h"
#include "core/images/ImagePixel.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/RectOps.h"
#include "core/model/ToolID.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformDrawer.h"

namespace Tavolin {

namespace {

// The first value is not a colour component: black carries 255 there too.
constexpr RGBColor kWhite{255, 255, 255, 255};
constexpr RGBColor kBlack{255, 0, 0, 0};

} // namespace

SelectionLayer::SelectionLayer(Document* document, LayeredView* view)
    : Layer(kOverlayLayer, true), document_(document), view_(view)
{
    MarqueeModeManager const* marquee = document_->GetDocumentData()->GetMarqueeModeManager();
    marquee->RegisterForChangeSelect(this);
    marquee->RegisterForClearSelect(this);
    marquee->RegisterForNewSelect(this);
}

SelectionLayer::~SelectionLayer() = default;

void SelectionLayer::DoImageRect(Rect<double> const& /*area*/, PlatformDrawer& drawer) const
{
    DocumentData const* data = document_->GetDocumentData();
    MarqueeModeManager const* marquee = data->GetMarqueeModeManager();
    SurfaceSelection const* selection = marquee->GetSelection();
    // Hiding the edges hides the handles as well, since both are drawn below this test.
    if (selection == nullptr || !data->GetShowEdges()) {
        return;
    }
    Point<double> const zoom = view_->GetZoomFactor();
    Point<int> const shift = view_->GetTranslation();
    // Rebuilt on each draw from the view's present zoom and translation, so the outline follows
    // scrolling and zooming. The geometry also needs the inverse, to get from the view back to
    // data.
    TransformMatrix const toView =
        CreateTransMatrix::Translate(shift.x, shift.y, 1.0) * CreateTransMatrix::Scale(zoom.x, zoom.y);
    TransformMatrix const toData = CreateInverseMatrix(toView);
    SurfaceSelectionGeometry const geometry(*selection, toView, toData, marquee->GetShowSource());
    SurfaceSelection::NodeList handles;
    geometry.GetSelectionBox(handles);
    std::list<Line<double>> const edges = geometry.GetEdgeLineList();

    // The solid white pass must come first. The dashed black pass covers the same lines, and white
    // shows through its gaps, which keeps the outline visible on dark and light images.
    drawer.SetPenWidth(1);
    drawer.SetPenColor(kWhite);
    drawer.SetPenDashed(false);
    for (Line<double> const& l : edges) {
        drawer.StrokeLine(Rounded(l.start), Rounded(l.end));
    }
    drawer.SetPenColor(kBlack);
    drawer.SetPenDashed(true);
    for (Line<double> const& l : edges) {
        drawer.StrokeLine(Rounded(l.start), Rounded(l.end));
    }
    // Dashing is switched off again so that the handle frames are drawn solid.
    drawer.SetPenDashed(false);

    // Handles need both a destination plane, meaning a floating selection, and the transform tool.
    // With another tool a floating selection shows only its outline.
    if (selection->GetDestSurface() != nullptr && data->GetCurTool() == kToolTransform) {
        for (auto const& [node, r] : handles) {
            drawer.FillStrokeRect(Rounded(r), kBlack, kWhite);
        }
    }
}

void SelectionLayer::ListenToMessage(NewMarqueeSelectionMessage const& message)
{
    if (!Enabled()) {
        return;
    }
    SurfaceSelection const& s = message.selection;
    // The outline runs along the border of the area, so the rectangle is grown by 4 to take in the
    // line itself. The other handlers use the same margin.
    view_->UpdateDataRect(Grow(BoundsOf(s.GetSourceDataArea(SurfaceSelection::kDataCoordinates)), 4), true);
    // A floating selection has a second place on the canvas, its destination, which needs its own
    // update.
    if (s.GetDestSurface() != nullptr) {
        view_->UpdateDataRect(Grow(BoundsOf(s.GetDestDataArea(SurfaceSelection::kDataCoordinates)), 4), true);
    }
}

void SelectionLayer::ListenToMessage(ClearMarqueeSelectionMessage const& message)
{
    if (!Enabled()) {
        return;
    }
    // The message still carries the selection being cleared, and its areas tell where the outline
    // has to be wiped off.
    SurfaceSelection const& s = message.oldSelection;
    view_->UpdateDataRect(Grow(s.GetEnclosingArea(SurfaceSelection::kDataCoordinates, true), 4), true);
    if (s.GetDestSurface() != nullptr) {
        view_->UpdateDataRect(Grow(s.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false), 4), true);
    }
}

void SelectionLayer::ListenToMessage(ChangeMarqueeSelectionMessage const& message)
{
    if (!Enabled()) {
        return;
    }
    SurfaceSelection const& a = message.oldSelection;
    SurfaceSelection const& b = message.newSelection;
    Rect<double> const sa = a.GetEnclosingArea(SurfaceSelection::kDataCoordinates, true);
    Rect<double> const sb = b.GetEnclosingArea(SurfaceSelection::kDataCoordinates, true);
    // The source side is skipped only if both its enclosing area and the destination plane are
    // unchanged. Moving a floating selection within one plane therefore repaints just the
    // destination.
    if (!(sa == sb && a.GetDestSurface() == b.GetDestSurface())) {
        // One rectangle covers the old outline, to be erased, and the new one, to be drawn. An
        // empty area on either side doesn't stretch the union.
        view_->UpdateDataRect(Grow(UnionIgnoringEmpty(sa, sb), 4), false);
    }
    bool const aFloats = a.GetDestSurface() != nullptr;
    bool const bFloats = b.GetDestSurface() != nullptr;
    if (aFloats && bFloats) {
        Rect<double> const da = a.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
        Rect<double> const db = b.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
        if (!(da == db)) {
            view_->UpdateDataRect(Grow(UnionIgnoringEmpty(da, db), 4), false);
        }
    } else if (aFloats != bFloats) {
        // Exactly one of the two floats here. When a selection is lifted, that is the new one,
        // whose outline must appear; when it stops floating, it is the old one, whose outline must
        // vanish.
        SurfaceSelection const& floating = aFloats ? a : b;
        view_->UpdateDataRect(Grow(floating.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false), 4), true);
    }
}

} // namespace Tavolin

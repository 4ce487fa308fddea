/*
 * Connects the two brush managers to the canvas. Messages from the managers and from the
 * document's mode come in through the listeners, which turn them into the smallest area worth
 * repainting or switch the layer on and off. Drawing then reads planes and the clone selection
 * afresh from the document, so the layer keeps no copy of either. Keys go the other way: they
 * change a value in a manager, and a resulting selection change returns as a message. Areas are
 * passed to the view in data units, while outlines and the cross-hair are drawn in view units.
 */
#include "core/editing/CloneBrushLayer.h"

#include "core/editing/BrushTool.h"
#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/PaintBrushingTracker.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/RepaintArea.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>
#include <optional>

namespace Tavolin {

namespace {

constexpr double kPointTolerance = 1.1920928955078125e-07;
constexpr std::int32_t kDecreaseKey = 219;
constexpr std::int32_t kIncreaseKey = 221;

// Gives no area for a missing plane, so callers can pass a selection's source or destination plane
// unchecked. The outline runs along the edge with a pen of some width, hence the margin of 5
// around the bounds.
std::optional<Rect<double>> PlaneArea(Surface const* plane)
{
    if (plane == nullptr) {
        return std::nullopt;
    }
    return Grow(BoundsOf(plane->GetSurfaceBox().GetBox()), 5);
}

// Corners are compared in order, c0 with c0 and so on. One coordinate that moved by more than the
// tolerance is enough; smaller rounding differences count as no change.
bool Differ(Box<double> const& a, Box<double> const& b)
{
    Point<double> const pa[] = {a.c0, a.c1, a.c2, a.c3};
    Point<double> const pb[] = {b.c0, b.c1, b.c2, b.c3};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(pa[i].x - pb[i].x) > kPointTolerance || std::fabs(pa[i].y - pb[i].y) > kPointTolerance) {
            return true;
        }
    }
    return false;
}

// The next multiple of the step above (increase) or below the value.
int Stepped(int v, bool increase)
{
    if (increase) {
        // Removing the remainder lands on a multiple even from an odd value: 95 gives 95 + 10 - 5
        // = 100, and 120 gives 120 + 25 - 20 = 125.
        int const step = v < 100 ? 10 : v < 200 ? 25 : v < 300 ? 50 : 100;
        return v + step - v % step;
    }
    // The limits are inclusive here and exclusive above, so a boundary value uses the step of the
    // range it moves into: 100 goes up to 125 but down to 90. A value between multiples drops to
    // the one below, as 110 does to 100; an exact multiple drops a full step.
    int const step = v <= 100 ? 10 : v <= 200 ? 25 : v <= 300 ? 50 : 100;
    int const r = v % step;
    return v - (r == 0 ? step : r);
}

} // namespace

CloneBrushLayer::CloneBrushLayer(Document* document, LayeredView* view)
    : IdleLayer(kEditingLayer, true, view), document_(document)
{
    DocumentData* const data = document_->GetDocumentData();
    data->RegisterForDocumentMessage(this);
    data->RegisterForEditMode(this);
    // The layer listens to both managers because it serves both brushes; the casts give the two
    // different types a common one for the list.
    for (BrushModeManager* manager : {static_cast<BrushModeManager*>(data->GetCloneBrushModeManager()),
                                      static_cast<BrushModeManager*>(data->GetPaintBrushModeManager())}) {
        manager->RegisterForChangeSelect(this);
        manager->RegisterForClearSelect(this);
        manager->RegisterForNewSelect(this);
    }
}

CloneBrushLayer::~CloneBrushLayer()
{
    if (document_ != nullptr) {
        DocumentData* const data = document_->GetDocumentData();
        data->GetCloneBrushModeManager()->ReleasePreview(false, false);
        data->GetPaintBrushModeManager()->ReleasePreview(false, false);
    }
}

void CloneBrushLayer::Redraw(Rect<double> const& area, bool immediate) const
{
    if (layeredView_ == nullptr) {
        return;
    }
    if (immediate) {
        layeredView_->UpdateDataRect(area, false);
    } else {
        Invalidate(area);
    }
}

void CloneBrushLayer::Invalidate(Rect<double> const& area) const
{
    if (layeredView_ != nullptr && layeredView_->GetFrameworkView() != nullptr) {
        layeredView_->GetFrameworkView()->InvalidateDataRect(area);
    }
}

void CloneBrushLayer::ImageCrossHair(PlatformDrawer& drawer, Point<int> const& point) const
{
    drawer.SetPenColor(kSourceGreen);
    drawer.SetPenWidth(1);
    drawer.StrokeLine(Point<int>(point.x - 5, point.y), Point<int>(point.x + 6, point.y));
    drawer.StrokeLine(Point<int>(point.x, point.y - 5), Point<int>(point.x, point.y + 6));
}

void CloneBrushLayer::DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const
{
    if (document_ == nullptr || layeredView_ == nullptr) {
        return;
    }
    DocumentData* const data = document_->GetDocumentData();
    Rect<double> viewArea = area;
    layeredView_->DataToLocal(viewArea);
    Point<double> const zoom = layeredView_->GetZoomFactor();
    Point<int> const translation = layeredView_->GetTranslation();
    // The right-hand factor applies first, so a point is scaled and then shifted. With zoom 2 and
    // translation 30, data x 10 becomes 10 * 2 + 30 = 50.
    TransformMatrix const toView =
        CreateTransMatrix::Translate(translation.x, translation.y, 1.0) * CreateTransMatrix::Scale(zoom.x, zoom.y);
    // The inverse undoes those steps in reverse order: view x 50 becomes (50 - 30) / 2 = 10 again.
    // Both matrices have to change together.
    TransformMatrix const fromView = CreateTransMatrix::Scale(1.0 / zoom.x, 1.0 / zoom.y)
        * CreateTransMatrix::Translate(-translation.x, -translation.y, 1.0);

    // Stays null without a clone selection, so no plane matches it below and all outlines take the
    // ordinary colour.
    Surface* source = nullptr;
    Point<double> sourcePoint(0, 0);
    if (SurfaceSelection const* const selection = data->GetCloneBrushModeManager()->GetSelection()) {
        source = selection->GetSourceSurfaceAndLocation(sourcePoint);
    }
    SurfacesModeManager const* const planes = data->GetSurfacesModeManager();
    for (auto it = planes->begin(); it != planes->end(); ++it) {
        Surface* const plane = *it;
        SurfaceGeometry const geometry(*plane, toView, fromView);
        Rect<double> const bounds = geometry.GetSelectionBoxRect();
        // Both rectangles are in view units here. Comparing with the data area instead would skip
        // the wrong planes as soon as the view is zoomed or scrolled.
        if (!Overlap(bounds, viewArea)) {
            continue;
        }
        bool const isSource = plane == source;
        // Being the source outranks being selected: a selected source plane still gets the thin
        // green pen, not the width of 3.
        drawer.SetPenWidth(isSource ? 1 : plane->selected ? 3 : 1);
        drawer.SetPenColor(isSource ? kSourceGreen : kPlaneBlue);
        if (data->GetShowEdges()) {
            SurfaceGeometry::NodeList nodes;
            Box<double> const corners = geometry.GetSelectionBox(nodes);
            drawer.StrokeBox(Rounded(corners));
        }
        // This test stands outside the one for edges, so the cross-hair is drawn even while the
        // outlines are hidden.
        if (isSource && data->GetEditingMode() == kEditingModeCloneStamp) {
            Point<double> p;
            Transform(sourcePoint, p, toView);
            ImageCrossHair(drawer, Rounded(p));
        }
    }
}

std::unique_ptr<Tracker> CloneBrushLayer::DoAcquireTracker(Point<double> const&, bool)
{
    if (document_ == nullptr || document_->GetDocumentData()->GetSurfacesModeManager()->empty()) {
        return nullptr;
    }
    switch (document_->GetDocumentData()->GetEditingMode()) {
    case kEditingModeBrush:
        return std::make_unique<PaintBrushingTracker>(document_, layeredView_, this);
    case kEditingModeCloneStamp:
        return std::make_unique<BrushTool>(document_, layeredView_, this);
    default:
        return nullptr;
    }
}

bool CloneBrushLayer::DoProcessKeyEvent(KeyEvent const& event)
{
    if (!Enabled() || event.kind == KeyEvent::kKeyUp || HasModifier(event.modifiers, kCommandKey)
        || document_ == nullptr) {
        return false;
    }
    if (event.code != kDecreaseKey && event.code != kIncreaseKey) {
        return false;
    }
    DocumentData* const data = document_->GetDocumentData();
    // The current tool decides here, not the editing mode; with any tool other than the paint
    // brush the clone brush is stepped.
    BrushModeManager* const manager = data->GetCurTool() == kToolBrush
        ? static_cast<BrushModeManager*>(data->GetPaintBrushModeManager())
        : static_cast<BrushModeManager*>(data->GetCloneBrushModeManager());
    bool const hardness = HasModifier(event.modifiers, kShiftKey);
    int const lower = hardness ? 0 : BrushModeManager::kMinWidth;
    int const upper = hardness ? BrushModeManager::kMaxHardness : BrushModeManager::kMaxWidth;
    int const value = hardness ? manager->GetHardness() : manager->GetBrushWidth();
    int const next = Stepped(value, event.code == kIncreaseKey);
    // A step past the limits is dropped, not clamped, yet the key still counts as handled.
    // Hardness 0 stepped down gives -10, so it stays 0.
    if (next < lower || next > upper) {
        return true;
    }
    if (hardness) {
        manager->SetHardness(next);
    } else {
        manager->SetBrushWidth(next);
    }
    return true;
}

void CloneBrushLayer::ListenToMessage(DocumentMessage const&) {}

void CloneBrushLayer::ListenToMessage(EditingMode const mode)
{
    DocumentData* const data = document_->GetDocumentData();
    if (mode == kEditingModeCloneStamp || mode == kEditingModeBrush) {
        data->GetSurfacesModeManager()->DeselectAll();
        Enabled(true);
    } else {
        Enabled(false);
    }
    // The two tests are independent: changing from one brush to the other releases just the brush
    // being left, and a mode that is neither releases both.
    if (mode != kEditingModeBrush) {
        data->GetPaintBrushModeManager()->ReleasePreview(false, false);
    }
    if (mode != kEditingModeCloneStamp) {
        data->GetCloneBrushModeManager()->ReleasePreview(false, false);
    }
    if (layeredView_ != nullptr && layeredView_->GetFrameworkView() != nullptr) {
        FrameworkView* const view = layeredView_->GetFrameworkView();
        view->InvalidateDataRect(view->ViewPortDataArea());
    }
}

void CloneBrushLayer::ListenToMessage(NewBrushSelectionMessage const& message)
{
    if (!Enabled()) {
        return;
    }
    // Whole planes are repainted, not just the brush squares, because becoming the source changes
    // the colour of a plane's entire outline.
    if (std::optional<Rect<double>> const r =
            Unite(PlaneArea(message.selection.GetSourceSurface()), PlaneArea(message.selection.GetDestSurface()))) {
        Invalidate(*r);
    }
}

void CloneBrushLayer::ListenToMessage(ClearBrushSelectionMessage const& message)
{
    if (!Enabled()) {
        return;
    }
    SurfaceSelection const& selection = message.selection;
    // The former source plane loses its green outline, so all of it is invalidated. For the
    // destination, the dab's own square is enough, and it is updated at once.
    if (std::optional<Rect<double>> const r = PlaneArea(selection.GetSourceSurface())) {
        Invalidate(*r);
    }
    if (selection.GetDestSurface() != nullptr && layeredView_ != nullptr) {
        layeredView_->UpdateDataRect(Grow(BoundsOf(selection.GetDestDataArea(SurfaceSelection::kDataCoordinates)), 5),
                                     false);
    }
}

void CloneBrushLayer::ListenToMessage(ChangeBrushSelectionMessage const& message)
{
    if (!Enabled() || layeredView_ == nullptr) {
        return;
    }
    SurfaceSelection const& old = message.oldSelection;
    SurfaceSelection const& now = message.newSelection;
    if (Differ(old.GetSourceDataArea(SurfaceSelection::kDataCoordinates),
               now.GetSourceDataArea(SurfaceSelection::kDataCoordinates))) {
        std::optional<Rect<double>> r;
        // Old and new positions are both collected, so the old cross-hair is erased as the new one
        // appears.
        for (SurfaceSelection const* s : {&old, &now}) {
            Point<double> p(0, 0);
            s->GetSourceSurfaceAndLocation(p);
            layeredView_->DataToLocal(p);
            // The square is built in view units because the cross-hair has a fixed size on screen,
            // then converted to data units, which keeps it large enough at every zoom. For a point
            // at x 100 it spans 94 to 106, and the cross-hair's line runs from 95 to 106.
            Rect<double> square(p.x - 6, p.y - 6, 12, 12);
            layeredView_->LocalToData(square);
            r = Unite(r, square);
        }
        Redraw(Grow(*r, 1), message.immediate);
    }
    bool const hadDest = old.GetDestSurface() != nullptr;
    bool const hasDest = now.GetDestSurface() != nullptr;
    if (!hadDest && !hasDest) {
        return;
    }
    Rect<double> r(0, 0, 0, 0);
    if (hadDest && hasDest) {
        Rect<double> const a = old.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
        Rect<double> const b = now.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
        // An unchanged area is skipped unless the message is forced, which lets a change that does
        // not move or resize the dab still be redrawn.
        if (!message.forced && a == b) {
            return;
        }
        r = *Unite(a, b);
    } else {
        // Just one of the two has a destination here, so the dab has either appeared or gone, and
        // that one's area covers the change.
        r = (hadDest ? old : now).GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
    }
    Redraw(Grow(r, 1), message.immediate);
}

} // namespace Tavolin

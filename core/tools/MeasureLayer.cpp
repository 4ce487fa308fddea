/*
 * Draws the measurements and turns input on the canvas into work for others: arrow keys become
 * nudges in the measurement manager, removals and edge measurements become deeds posted to the
 * undoer, and presses get a tracker. Painting runs from DoImageRect, which picks what overlaps the
 * drawn area, to ImageMeasurment, which draws one measurement in local coordinates. Changes are
 * not painted where they happen. The manager's messages reach the ListenToMessage overloads, which
 * gather end points in data coordinates, and InvalidatePoints turns these into one padded
 * rectangle for the platform view to redraw.
 */
#include "core/tools/MeasureLayer.h"

#include "core/images/ImagePixel.h"
#include "core/model/AddMeasurementDeed.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/tools/FloatToLocalizedString.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/LayeredView.h"
#include "core/tools/MeasureTool.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementGeometry.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/RemoveMeasurementDeed.h"
#include "core/tools/SurfacesModeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavolin {

namespace {

RGBColor const kLineColor{0xFF, 0x4F, 0x80, 0xFF};
RGBColor const kWhite{0xFF, 0xFF, 0xFF, 0xFF};

// Compared with KeyEvent::code. The letter codes equal the ASCII capitals, so a shifted and an
// unshifted letter are not told apart here.
enum KeyCode : std::int32_t {
    kBackspaceKey = 8,
    kLeftArrowKey = 37,
    kUpArrowKey = 38,
    kRightArrowKey = 39,
    kDownArrowKey = 40,
    kDeleteKey = 46,
    kKeyA = 65,
    kKeyD = 68,
};

double Distance(Point<double> const& a, Point<double> const& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A label box around centre: the text's half extents, truncated, plus a
// margin of 2 across and 1 down.
void DrawLabel(PlatformDrawer& drawer, Point<int> const& centre, std::wstring const& text)
{
    Point<int> const size = drawer.MeasureString(text);
    int const halfWidth = size.x / 2;
    int const halfHeight = size.y / 2;
    // Halving first drops the odd unit: a text of 31 x 12 gives half extents 15 and 6, so the box
    // starts 17 left of and 7 above the centre and measures 34 x 14.
    Rect<int> const box(centre.x - 2 - halfWidth, centre.y - 1 - halfHeight, 4 + 2 * halfWidth, 2 + 2 * halfHeight);
    drawer.FillStrokeRect(box, kLineColor, kWhite);
    drawer.DrawString(centre, text);
}

} // namespace

// Registers at once with the document data and its measurement manager, so both must exist before
// the layer is built. The two pointers are kept but not owned and have to outlive the layer.
MeasureLayer::MeasureLayer(Document* doc, LayeredView* layeredView)
    : Layer(kEditingLayer, true), document(doc), view(layeredView)
{
    DocumentData* const data = document->GetDocumentData();
    data->RegisterForCurrentTool(this);
    MeasurementManager* const measurements = data->GetMeasurementManager();
    measurements->RegisterForAddMeasurement(this);
    measurements->RegisterForChangeMeasurement(this);
    measurements->RegisterForMeasurementEnable(this);
    measurements->RegisterForMeasurementSelection(this);
    measurements->RegisterForRemoveMeasurement(this);
}

MeasureLayer::~MeasureLayer() = default;

void MeasureLayer::ComputeToFromViewMatrix(TransformMatrix& toView, TransformMatrix& fromView) const
{
    Point<double> const z = view->GetZoomFactor();
    Point<int> const t = view->GetTranslation();
    // The right-hand factor acts first, so a point is scaled and then moved. With zoom 2 and
    // translation 10, data 5 becomes 20, and fromView takes 10 off before halving, which gives 5
    // again. The zoom must not be zero; the view dispatches nothing to its layers before a zoom is
    // set.
    toView = CreateTransMatrix::Translate(t.x, t.y, 1.0) * CreateTransMatrix::Scale(z.x, z.y);
    fromView = CreateTransMatrix::Scale(1.0 / z.x, 1.0 / z.y) * CreateTransMatrix::Translate(-t.x, -t.y, 1.0);
}

void MeasureLayer::DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const
{
    DocumentData* const data = document->GetDocumentData();
    if (!data->GetShowMeasurements()) {
        return;
    }
    // DataToLocal changes its argument in place, so it works on a copy. The geometry below is
    // built with the view matrices, which puts its selection rectangle in the same local
    // coordinates for the overlap test.
    Rect<double> local = area;
    view->DataToLocal(local);
    TransformMatrix toView;
    TransformMatrix fromView;
    ComputeToFromViewMatrix(toView, fromView);
    std::list<Measurement*> const list = data->GetMeasurementManager()->GetHitTestOrderedList();
    // Selected measurements come first in hit-test order and are drawn last, on top.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        MeasurementGeometry const geometry(**it, toView, fromView);
        if (Overlap(geometry.GetSelectionRect(), local)) {
            ImageMeasurment(area, drawer, *it, geometry);
        }
    }
}

void MeasureLayer::ImageMeasurment(Rect<double> const&, PlatformDrawer& drawer, Measurement* m,
                                   MeasurementGeometry const& geometry) const
{
    // Without valid projection data for its plane a measurement has no length to show, so neither
    // the line nor its labels are drawn.
    SurfaceProjectionData const* const data = GetMeasuringData(m->GetSurface());
    if (data == nullptr || !data->valid) {
        return;
    }
    Point<double> start;
    Point<double> end;
    m->GetLocation(start, end);
    Point<double> S = start;
    Point<double> E = end;
    view->DataToLocal(S);
    view->DataToLocal(E);
    // In the measure mode only selected measurements get the angle indicator, the white core and
    // the end nodes; in other modes they all do.
    bool const indicator = document->GetDocumentData()->GetEditingMode() != kEditingModeMeasure || m->selected;

    drawer.SetPenWidth(3);
    drawer.SetPenColor(kLineColor);
    Point<double> corner;
    Point<double> first;
    Point<double> second;
    double angle = 0;
    geometry.GetAngleIndicatorPoints(view->GetZoomFactor().x, corner, first, second, angle);
    if (indicator) {
        drawer.StrokeLine(Rounded(first), Rounded(second));
    }
    drawer.StrokeLine(Rounded(S), Rounded(E));
    drawer.SetPenWidth(1);
    if (indicator) {
        drawer.SetPenColor(kWhite);
        drawer.StrokeLine(Rounded(first), Rounded(second));
        drawer.StrokeLine(Rounded(S), Rounded(E));
    }

    double const len = Distance(S, E);
    // Distance of the length label from the start, in local units: the middle, but at least 60
    // out, kept 15 short of the end, and never under 12. A line of 200 gives 100, one of 80 gives
    // 60, one of 50 gives 35 and one of 20 gives 12.
    double const d = std::max(std::min(std::max(len / 2, 60.0), len - 15), 12.0);
    // Shorter lines have no room for a label, and the test also keeps the division by len away
    // from zero.
    if (len >= 15) {
        // The length comes from the data points and the plane, not from S and E, so zooming moves
        // the label but leaves its number alone.
        std::wstring const text = FloatToLocalizedString(MeasuredLength(*data, start, end), 2, false);
        DrawLabel(drawer, Rounded(S + (E - S) * (d / len)), text);
    }
    // The angle label sits at most 30 from the start and at least 22 before the length label. From
    // a length of 50 on d is at least 35, so the position stays positive: 13 at a length of 50, 30
    // at 200.
    if (len >= 50) {
        std::wstring text = FloatToLocalizedString(angle, 1, false);
        text.push_back(L'\u00B0');
        DrawLabel(drawer, Rounded(S + (E - S) * (std::min(d - 22, 30.0) / len)), text);
    }
    if (indicator) {
        // Drawn last, so the nodes lie over the line and the labels. Their rectangles are already
        // local, because the geometry was built with the view matrices.
        MeasurementGeometry::NodeList nodes;
        geometry.GetSelectionNodes(nodes);
        for (auto const& [node, r] : nodes) {
            drawer.FillStrokeOval(Rounded(r), kLineColor, kWhite);
        }
    }
}

std::unique_ptr<Tracker> MeasureLayer::DoAcquireTracker(Point<double> const&, bool)
{
    if (document->GetDocumentData()->GetEditingMode() != kEditingModeMeasure) {
        return nullptr;
    }
    return std::make_unique<MeasureTool>(document, view);
}

// Returns true when the key is used up. Arrow keys are handled for every kind of event, because
// Nudge is told through the track state whether the key went down, repeats or came up.
bool MeasureLayer::DoProcessKeyEvent(KeyEvent const& event)
{
    DocumentData* const data = document->GetDocumentData();
    if (data->GetEditingMode() != kEditingModeMeasure) {
        return false;
    }
    MeasurementManager* const measurements = data->GetMeasurementManager();
    // Key down, repeat and up are track states 1, 2 and 3; any other kind 0.
    auto const state = static_cast<MeasurementManager::ETrackKeysState>(
        event.kind >= KeyEvent::kKeyDown && event.kind <= KeyEvent::kKeyUp ? event.kind + 1 : 0);
    bool const command = HasModifier(event.modifiers, kCommandKey);
    double const s = HasModifier(event.modifiers, kShiftKey) ? 10.0 : 1.0;
    switch (event.code) {
    // The signed step is passed both as a plain amount and as an offset, and the mode tells which
    // kind of change is wanted. Shift and Left pass -10 and (-10, 0); with Command the same key
    // asks for a length change instead of a move.
    case kLeftArrowKey:
        measurements->Nudge(command ? MeasurementManager::kNudgeChangeLength : MeasurementManager::kNudgeMove, -s,
                            Point<double>(-s, 0), state);
        return true;
    case kRightArrowKey:
        measurements->Nudge(command ? MeasurementManager::kNudgeChangeLength : MeasurementManager::kNudgeMove, s,
                            Point<double>(s, 0), state);
        return true;
    // Up is negative because y grows downward in data coordinates. With Command the vertical
    // arrows rotate.
    case kUpArrowKey:
        measurements->Nudge(command ? MeasurementManager::kNudgeRotate : MeasurementManager::kNudgeMove, -s,
                            Point<double>(0, -s), state);
        return true;
    case kDownArrowKey:
        measurements->Nudge(command ? MeasurementManager::kNudgeRotate : MeasurementManager::kNudgeMove, s,
                            Point<double>(0, s), state);
        return true;
    default:
        break;
    }
    // The remaining keys act on the first press only, so holding Delete does not post a deed for
    // each repeat.
    if (event.kind != KeyEvent::kKeyDown) {
        return false;
    }
    if ((event.code == kDeleteKey || event.code == kBackspaceKey) && !command) {
        // The selection is a list of Selectable, so anything that is not a Measurement is left
        // out. With nothing selected no deed is posted, and the undo history gets no empty step.
        std::list<Measurement*> selected;
        for (Selectable* e : measurements->GetSelection()) {
            if (auto* m = dynamic_cast<Measurement*>(e)) {
                selected.push_back(m);
            }
        }
        if (!selected.empty()) {
            data->GetMultiUndoer()->PostDeed(std::make_shared<RemoveMeasurementDeed>(*document, selected));
        }
        // Later layers still see the key.
        return false;
    }
    if (event.code == kKeyA && command) {
        measurements->SelectAll();
        return true;
    }
    if (event.code == kKeyD && command) {
        measurements->DeselectAll();
        return true;
    }
    return false;
}

bool MeasureLayer::DoDoubleClickAction(EKeyModifiers, Point<double> const&)
{
    DocumentData* const data = document->GetDocumentData();
    if (!Enabled() || data->GetCurTool() != kToolMeasure) {
        return false;
    }
    std::list<Surface*> const planes = data->GetSurfacesModeManager()->GetHitTestOrderedList();
    // Only the plane that comes first in hit-test order counts, and it must be selected. The
    // position of the click is not looked at.
    if (planes.empty() || !planes.front()->selected) {
        return false;
    }
    Surface* const plane = planes.front();
    // New measurements are born selected, so clearing the selection first leaves just the two edge
    // lines selected.
    data->GetMeasurementManager()->DeselectAll();
    Box<double> const box = plane->GetSurfaceBox().GetBox();
    // Along the plane's two primary edges from corner 0.
    auto along1 = std::make_unique<Measurement>(plane, box.c0, box.c1);
    auto along2 = std::make_unique<Measurement>(plane, box.c0, box.c2);
    // The deed gets bare pointers while the unique pointers still own the objects. Releasing them
    // only after the deed exists means that an exception while it is built leaks nothing.
    auto deed = std::make_shared<AddMeasurementDeed>(*document, std::list<Measurement*>{along1.get(), along2.get()});
    along1.release();
    along2.release();
    data->GetMultiUndoer()->PostDeed(deed);
    return true;
}

void MeasureLayer::InvalidatePoints(std::list<Point<double>> const& points)
{
    // An empty list must stop here, since the bounds below would stay infinite.
    if (!document->GetDocumentData()->GetShowMeasurements() || points.empty()) {
        return;
    }
    // The bounding box of every end point: a level or upright line adds its
    // extent even though its own box has no area.
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (Point<double> const& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    // The margin is in data units and depends on the zoom. For points (10, 20) and (110, 20) and a
    // margin of 5 the rectangle starts at (5, 15) and measures 110 x 10, so a level line still
    // gets an area to redraw.
    double const m = MeasurementGeometry::ComputeInsetVal(view->GetZoomFactor().x);
    view->GetFrameworkView()->InvalidateDataRect(
        Rect<double>(left - m, top - m, right - left + 2 * m, bottom - top + 2 * m));
}

void MeasureLayer::InvalidateMeasurements(std::list<Measurement*> const& measurements)
{
    std::list<Point<double>> points;
    for (Measurement const* m : measurements) {
        Point<double> start;
        Point<double> end;
        m->GetLocation(start, end);
        points.push_back(start);
        points.push_back(end);
    }
    InvalidatePoints(points);
}

void MeasureLayer::ListenToMessage(AddMeasurementMessage const& message)
{
    InvalidateMeasurements(*message.measurements);
}

// Reads the end points of the removed measurements, so the objects must still be alive when this
// message is sent.
void MeasureLayer::ListenToMessage(RemoveMeasurementMessage const& message)
{
    InvalidateMeasurements(*message.measurements);
}

// Takes the old and the new position into one box, so the former place is erased too. A line moved
// from x 0..10 to x 50..60 repaints 0..60 plus the margin.
void MeasureLayer::ListenToMessage(ChangeMeasurementMessage const& message)
{
    std::list<Point<double>> points;
    for (MeasurementChange const& change : *message.changes) {
        Point<double> start;
        Point<double> end;
        change.measurement->GetLocation(start, end);
        points.push_back(start);
        points.push_back(end);
        points.push_back(change.previousStart);
        points.push_back(change.previousEnd);
    }
    InvalidatePoints(points);
}

void MeasureLayer::ListenToMessage(EnableMeasurementMessage const& message)
{
    InvalidateMeasurements(*message.measurements);
}

// Only the toggled measurements are repainted, as selection changes just their own indicator,
// white core and nodes.
void MeasureLayer::ListenToMessage(MeasurementSelectionMessage const& message)
{
    InvalidateMeasurements(*message.toggled);
}

// The measure mode draws unselected measurements differently, so the whole visible data area is
// repainted instead of single boxes.
void MeasureLayer::ListenToMessage(ToolID const tool)
{
    if (tool == kToolMeasure) {
        FrameworkView* const frameworkView = view->GetFrameworkView();
        frameworkView->InvalidateDataRect(frameworkView->ViewPortDataArea());
    }
}

} // namespace Tavolin

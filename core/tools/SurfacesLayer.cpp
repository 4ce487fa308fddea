/*
 * Draws the planes and the outline of a plane still being created, handles the delete and cancel
 * keys in planes mode, and asks for repaints when planes or the editing mode change. The
 * constructor registers the layer for those messages, and each handler turns its message into an
 * area in data coordinates to invalidate. Painting records the colour each plane was drawn in; the
 * change handler compares it with the current one to find planes that look different although
 * their boxes stayed put.
 */
#include "core/tools/SurfacesLayer.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/images/ColorConversion.h"
#include "core/images/ImagePixel.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/RemoveSurfaceDeed.h"
#include "core/tools/RepaintArea.h"
#include "core/tools/SurfacesModeManager.h"
#include "core/tools/SurfacesTool.h"

#include <memory>
#include <set>

namespace Tavolin {

namespace {

RGBColor const kPlaneBlue{255, 79, 128, 255};
RGBColor const kCautionYellow{255, 255, 255, 0};
RGBColor const kInvalidRed{255, 255, 0, 0};
RGBColor const kOtherModeGreen{255, 74, 255, 74};
RGBColor const kWhite{255, 255, 255, 255};
RGBColor const kCreationBlue{255, 0, 0, 255};

constexpr std::int32_t kKeyBackspace = 8;
constexpr std::int32_t kKeyForwardDelete = 46;
constexpr std::int32_t kKeyPeriod = 190;

constexpr double kOutlineLuma = 0.6;

} // namespace

SurfacesLayer::SurfacesLayer(Document* doc, LayeredView* layeredView)
    : Layer(kEditingLayer, true), document(doc), view(layeredView)
{
    // A layer without a document registers for nothing, and painting, key handling and tracker
    // creation each test for that case before they use the document.
    if (document == nullptr)
        return;
    DocumentData* const data = document->GetDocumentData();
    data->RegisterForEditMode(this);
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    planes->RegisterForAddSurface(this);
    planes->RegisterForChangeSurface(this);
    planes->RegisterForRemoveSurface(this);
}

SurfacesLayer::~SurfacesLayer() = default;

void SurfacesLayer::ComputeToFromViewMatrix(TransformMatrix& toView, TransformMatrix& fromView) const
{
    Point<double> const z = view->GetZoomFactor();
    Point<int> const t = view->GetTranslation();
    toView = CreateTransMatrix::Translate(t.x, t.y, 1.0) * CreateTransMatrix::Scale(z.x, z.y);
    // The inverse takes the inverted factors in reverse order. Keeping the order of toView would
    // go wrong as soon as there is both a zoom other than 1 and a translation.
    fromView = CreateTransMatrix::Scale(1.0 / z.x, 1.0 / z.y) * CreateTransMatrix::Translate(-t.x, -t.y, 1.0);
}

double SurfacesLayer::Inset() const
{
    return SurfaceGeometry::ComputeInsetVal(view->GetZoomFactor().x);
}

void SurfacesLayer::DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const
{
    if (document == nullptr)
        return;
    DocumentData* const data = document->GetDocumentData();
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    Rect<double> viewArea = area;
    view->DataToLocal(viewArea);

    if (data->GetShowEdges()) {
        TransformMatrix toView;
        TransformMatrix fromView;
        ComputeToFromViewMatrix(toView, fromView);
        // Newest first, so that older planes are drawn over newer ones.
        for (Surface* plane : *planes) {
            SurfaceGeometry const geometry(*plane, toView, fromView);
            // Both rectangles are in view coordinates here. A plane that is skipped keeps the
            // colour recorded when it was last drawn.
            if (Overlap(geometry.GetSelectionBoxRect(), viewArea))
                ImageSurface(area, drawer, plane, geometry);
        }
    }

    if (planes->creationPoints.empty())
        return;
    drawer.SetPenColor(kCreationBlue);
    drawer.SetPenWidth(1);
    std::list<Point<int>> corners;
    // The point is copied on purpose: DataToLocal converts in place, and a reference would
    // overwrite the stored data coordinates at each repaint.
    for (Point<double> p : planes->creationPoints) {
        view->DataToLocal(p);
        corners.push_back(Rounded(p));
    }
    if (corners.size() < 2)
        return;
    // The outline is a separate list because four points are closed by repeating the first. It
    // then has five entries, while corners keeps four and no square is drawn twice.
    std::list<Point<int>> outline = corners;
    if (outline.size() == 4)
        outline.push_back(outline.front());
    drawer.StrokePolygon(outline);
    for (Point<int> const& p : corners)
        drawer.FillStrokeRect(Rect<int>(p.x - 3, p.y - 3, 6, 6), kPlaneBlue, kWhite);
}

// The mode is tested first, so outside planes mode validity does not show. In a group of
// projection type 1 the valid planes are yellow and the others red; type 2 makes the whole group
// red. Painting and the change handler must both take the colour from here, or their comparison
// loses its meaning.
RGBColor SurfacesLayer::OutlineColour(Surface const& surface) const
{
    if (document->GetDocumentData()->GetEditingMode() != kEditingModePlanes)
        return kOtherModeGreen;
    SurfaceRelationsProjectionData const& groupData = surface.GetRelations()->GetProjectionData();
    SurfaceProjectionData const* const planeData = groupData.GetProjectionData(&surface);
    bool const planeValid = planeData != nullptr && planeData->valid;
    if (groupData.projectionType == 2)
        return kInvalidRed;
    if (groupData.projectionType == 1)
        return planeValid ? kCautionYellow : kInvalidRed;
    return kPlaneBlue;
}

void SurfacesLayer::ImageSurface(Rect<double> const&, PlatformDrawer& drawer, Surface* surface,
                                 SurfaceGeometry const& geometry) const
{
    DocumentData* const data = document->GetDocumentData();
    bool const planesMode = data->GetEditingMode() == kEditingModePlanes;
    SurfaceProjectionData const* const planeData =
        surface->GetRelations()->GetProjectionData().GetProjectionData(surface);
    bool const planeValid = planeData != nullptr && planeData->valid;
    RGBColor const colour = OutlineColour(*surface);
    // Recorded before the early returns below, so unselected planes have an entry too.
    drawnColours_[surface] = colour;

    SurfaceGeometry::NodeList nodes;
    Box<double> const c = geometry.GetSelectionBox(nodes);
    drawer.SetPenWidth(1);
    drawer.SetPenColor(AdjustColor(colour, kOutlineLuma));
    drawer.StrokeBox(Rounded(c));
    drawer.SetPenColor(colour);

    if (!surface->selected)
        return;
    drawer.SetPenWidth(1);
    if (planeValid) {
        // Grid lines are stored in data coordinates and need converting here, unlike the node
        // squares below, which the geometry has already mapped to the view.
        for (auto const& [vp, lines] : planeData->gridLines) {
            for (Line<double> const& line : lines) {
                Point<double> from = line.start;
                Point<double> to = line.end;
                view->DataToLocal(from);
                view->DataToLocal(to);
                drawer.StrokeLine(Rounded(from), Rounded(to));
            }
        }
    }
    if (!planesMode)
        return;
    for (auto const& [node, rect] : nodes)
        drawer.FillStrokeRect(Rounded(rect), kPlaneBlue, kWhite);
}

std::unique_ptr<Tracker> SurfacesLayer::DoAcquireTracker(Point<double> const&, bool)
{
    if (document == nullptr || document->GetDocumentData()->GetEditingMode() != kEditingModePlanes)
        return nullptr;
    return std::make_unique<SurfacesTool>(document, view);
}

void SurfacesLayer::InvalidateWholeViewPort() const
{
    if (FrameworkView* const frameworkView = view->GetFrameworkView())
        frameworkView->InvalidateDataRect(frameworkView->ViewPortDataArea());
}

// True means the key is used up, false lets it travel on. Points of an unfinished plane come
// first: while there are any, the delete keys act on them and leave selected planes alone.
bool SurfacesLayer::DoProcessKeyEvent(KeyEvent const& event)
{
    if (!Enabled() || document == nullptr || event.kind != KeyEvent::kKeyDown)
        return false;
    DocumentData* const data = document->GetDocumentData();
    if (data->GetEditingMode() != kEditingModePlanes)
        return false;
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    std::list<Point<double>>& creation = planes->creationPoints;

    if (HasModifier(event.modifiers, kCommandKey)) {
        // With the command key held, only the period does anything, and only while points are
        // pending; command with backspace deletes nothing.
        if (event.code != kKeyPeriod || creation.empty())
            return false;
        creation.clear();
        InvalidateWholeViewPort();
        return true;
    }
    if (event.code != kKeyForwardDelete && event.code != kKeyBackspace)
        return false;
    if (!creation.empty()) {
        creation.pop_back();
        // Three points become two, but two become none, since DoImageRect draws nothing for a
        // single point.
        if (creation.size() == 1)
            creation.clear();
        InvalidateWholeViewPort();
        return true;
    }
    // Being a set, this takes a child once even if it is selected itself: with A and its child B
    // both selected, the result is A and B.
    RemoveSurfaceDeed::SurfaceSet doomed;
    for (Surface* plane : *planes) {
        if (!plane->selected)
            continue;
        doomed.insert(plane);
        for (Surface* child : plane->RecursiveGetEnabledCalibratedSurfaces())
            doomed.insert(child);
    }
    if (doomed.empty())
        return false;
    data->GetMarqueeModeManager()->DeleteSelection(false);
    data->GetMultiUndoer()->PostDeed(std::make_shared<RemoveSurfaceDeed>(*document, doomed, false));
    InvalidateWholeViewPort();
    // The key goes on to the layers behind.
    return false;
}

void SurfacesLayer::ListenToMessage(EditingMode const mode)
{
    if (document == nullptr)
        return;
    std::list<Point<double>>& creation = document->GetDocumentData()->GetSurfacesModeManager()->creationPoints;
    switch (mode) {
    case kEditingModePlanes:
        Enabled(true);
        break;
    // The layer stays enabled in measure mode, but unfinished points are dropped; only planes mode
    // keeps them.
    case kEditingModeMeasure:
        creation.clear();
        Enabled(true);
        break;
    default:
        creation.clear();
        Enabled(false);
        break;
    }
    // Needed in every mode, because the outline colour and the node squares depend on it.
    InvalidateWholeViewPort();
}

void SurfacesLayer::InvalidatePlaneAdded(Surface* surface, bool projectionChanged) const
{
    FrameworkView* const frameworkView = view->GetFrameworkView();
    if (frameworkView == nullptr || surface == nullptr)
        return;
    double const inset = Inset();
    std::optional<Rect<double>> area = Grow(BoundsOf(surface->GetSurfaceBox().GetBox()), inset);
    // A changed projection status can recolour the group's other planes without moving them, so
    // their boxes join the area.
    if (projectionChanged)
        for (Surface* plane : surface->GetRelations()->GetRelatedSurfaces(true))
            area = Unite(area, Grow(BoundsOf(plane->GetSurfaceBox().GetBox()), inset));
    frameworkView->InvalidateDataRect(*area);
}

void SurfacesLayer::ListenToMessage(AddSurfaceMessage const& message)
{
    InvalidatePlaneAdded(message.surface, message.projectionChanged);
}

void SurfacesLayer::ListenToMessage(RemoveSurfaceMessage const& message)
{
    // Dropping the entry keeps the map from holding the pointer of a removed plane. The plane is
    // still alive during the broadcast, so its box can be read next.
    drawnColours_.erase(message.surface);
    InvalidatePlaneAdded(message.surface, message.projectionChanged);
}

void SurfacesLayer::ListenToMessage(ChangeSurfaceMessage const& message)
{
    FrameworkView* const frameworkView = view->GetFrameworkView();
    if (frameworkView == nullptr || message.changes == nullptr)
        return;
    std::optional<Rect<double>> area;
    std::set<SurfaceRelations const*> groups;
    for (auto const& [plane, previous] : *message.changes) {
        // The new box has to be drawn and the old one wiped, so both count. The inset is added
        // once, to the finished union.
        area = Unite(area, BoundsOf(plane->GetSurfaceBox().GetBox()));
        area = Unite(area, BoundsOf(previous.GetBox()));
        groups.insert(plane->GetRelations().get());
    }
    // A change of one plane can turn its group's projection valid or invalid: the
    // other planes of the group keep their boxes but not the colour they were drawn in.
    for (SurfaceRelations const* group : groups)
        for (Surface* plane : group->GetRelatedSurfaces(true)) {
            // A plane drawn blue whose group turns to type 1 now yields yellow or red, so its box
            // is added. A plane without an entry has not been drawn since it was added and is
            // passed over.
            auto const drawn = drawnColours_.find(plane);
            if (drawn != drawnColours_.end() && drawn->second != OutlineColour(*plane))
                area = Unite(area, BoundsOf(plane->GetSurfaceBox().GetBox()));
        }
    if (area)
        frameworkView->InvalidateDataRect(Grow(*area, Inset()));
}

} // namespace Tavolin

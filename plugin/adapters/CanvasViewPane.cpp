#include "plugin/adapters/CanvasViewPane.h"

#include <exception>

#include "core/editing/CloneBrushLayer.h"
#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/PseudoClipboard.h"
#include "core/editing/SelectionLayer.h"
#include "core/editing/SurfaceDuplicateLayer.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/ShellAccess.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/CanvasLayer.h"
#include "core/tools/MeasureLayer.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesLayer.h"
#include "core/tools/SurfacesModeManager.h"
#include "core/tools/ToolKeysLayer.h"
#include "core/tools/Tracker.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/PFilter.h"

namespace Kalvex {

namespace {

CPaneBuilder<Tavolin::CanvasViewPane> gCanvasViewPaneBuilder("CanvasViewPane");

} // namespace

CView* CPaneBuilder<Tavolin::CanvasViewPane>::Build(CView& parent, CExpressView& ev)
{
    return new Tavolin::CanvasViewPane(parent, ev);
}

} // namespace Kalvex

namespace Tavolin {

namespace {

// The image's size in data units at the factor, in single precision as the screen's
// factor is.
Point<int> DataSizeAt(Point<int> imageSize, double factor)
{
    const float f = float(factor);
    return Point<int>(int(float(imageSize.x) / f), int(float(imageSize.y) / f));
}

} // namespace

Kalvex::CPaneBuilder<CanvasViewPane>* CanvasViewPane::GetBuilder()
{
    return &Kalvex::gCanvasViewPaneBuilder;
}

CanvasViewPane::CanvasViewPane(Kalvex::CView& parent, Kalvex::CExpressView& layout)
    : KalvexFrameworkView(parent, layout)
{
    ConvertBoundsToLogical();
}

CanvasViewPane::CanvasViewPane(Kalvex::CView& parent, const Kalvex::CRectL& frame, Kalvex::CFlags<unsigned int> options,
                               Kalvex::CFlags<unsigned int> binding, Kalvex::CObjID id)
    : KalvexFrameworkView(parent, frame, options, binding, id)
{
    ConvertBoundsToLogical();
}

void CanvasViewPane::ConvertBoundsToLogical()
{
    Kalvex::CRectL bounds;
    GetBounds(bounds);
    DeviceToLogical(bounds);
    SetBounds(bounds, true);
}

CanvasViewPane::~CanvasViewPane()
{
    try {
        if (Document* document = CanvasDocument())
            document->GetDocumentData()->ReleaseAnyBrushPreview();
    } catch (...) {
        ReportCaughtException(std::current_exception());
    }
    // The drag's tracker points into the canvas view: it goes first.
    SetCurrentTracker(nullptr);
    StopIdleCallbacks();
    SetLayeredView(nullptr);
    canvas_.reset();
    services_.reset();
}

void CanvasViewPane::InitializeView()
{
    Document* document = CanvasDocument();
    if (document == nullptr || canvas_ != nullptr)
        return;
    services_ = std::make_unique<KalvexDialogServices>();
    canvas_ = std::make_unique<CanvasViewBase>(this);
    SetLayeredView(canvas_.get());
    LayeredView* view = canvas_.get();
    view->InstallLayer(std::make_unique<CanvasLayer>(document, view));
    view->InstallLayer(std::make_unique<ToolKeysLayer>(document, view));
    auto duplicate = std::make_unique<SurfaceDuplicateLayer>(document, view);
    duplicate->Enabled(false);
    view->InstallLayer(std::move(duplicate));
    auto clone = std::make_unique<CloneBrushLayer>(document, view);
    clone->Enabled(true);
    clone->Enabled(false);
    view->InstallLayer(std::move(clone));
    view->InstallLayer(std::make_unique<SurfacesLayer>(document, view));
    view->InstallLayer(std::make_unique<SelectionLayer>(document, view));
    view->InstallLayer(std::make_unique<MeasureLayer>(document, view));

    appliedFactor_ = GetBackingScaleFactor();
    if (SourceImage* image = document->GetDocumentData()->GetSourceImage()) {
        view->ResizeDataSize(DataSizeAt(image->GetSize(), appliedFactor_), false);
        FitInView(false);
    }
}

void CanvasViewPane::BackingScaleFactorChanged()
{
    const double now = GetBackingScaleFactor();
    // Only a factor that differs from the one the data is in calls for rescaling; a
    // guessed old factor would rescale a window that never moved.
    if (GetLayeredView() != nullptr && now > 0 && now != appliedFactor_)
        BackingScaleFactorChanged(appliedFactor_, now);
    else
        KalvexFrameworkView::BackingScaleFactorChanged();
}

void CanvasViewPane::BackingScaleFactorChanged(double oldFactor, double newFactor)
{
    LayeredView* view = GetLayeredView();
    Document* document = CanvasDocument();
    if (view == nullptr || document == nullptr || !(oldFactor > 0) || !(newFactor > 0)) {
        KalvexFrameworkView::BackingScaleFactorChanged(oldFactor, newFactor);
        return;
    }
    DocumentData* data = document->GetDocumentData();
    const double ratio = oldFactor / newFactor;
    const Rect<double> area = ViewPortDataArea();
    const Point<double> centre(area.x + area.width * 0.5, area.y + area.height * 0.5);
    appliedFactor_ = newFactor;

    if (SourceImage* image = data->GetSourceImage())
        view->ResizeDataSize(DataSizeAt(image->GetSize(), newFactor), true);

    if (SurfacesModeManager* planes = data->GetSurfacesModeManager()) {
        // Every group's ticks, not only the selected ones' through the options bar's
        // edit, which would also unlink their measure ticks.
        planes->ScaleTickDistances(ratio);
        for (Point<double>& p : planes->creationPoints) {
            p.x *= ratio;
            p.y *= ratio;
        }
    }
    if (MeasurementManager* measurements = data->GetMeasurementManager()) {
        for (Measurement* m : measurements->GetHitTestOrderedList()) {
            Point<double> start, end;
            m->GetLocation(start, end);
            m->SetLocation(Point<double>(start.x * ratio, start.y * ratio),
                           Point<double>(end.x * ratio, end.y * ratio));
        }
    }
    // Before the planes move: each change recomputes its group's vanishing points
    // around the centre of projection, which must be in the new units.
    data->SetUnitsPerImagePixel(data->GetUnitsPerImagePixel() * ratio);
    if (SurfacesModeManager* planes = data->GetSurfacesModeManager()) {
        for (Surface* plane : planes->GetHitTestOrderedList()) {
            SurfaceBox box = plane->GetSurfaceBox();
            box.Scale(Point<double>(ratio, ratio));
            if (std::shared_ptr<SurfaceRelations> group = plane->GetRelations())
                group->AttemptSurfaceChange(plane, box, ratio);
        }
    }
    // The private clip's planes are in the same units: a paste after the move lands
    // where it would have before, and a paste floating on them stays in place.
    if (data->pseudoClipboard)
        data->pseudoClipboard->ScaleInPlace(ratio);
    // A Shift-click joins the previous stroke's end, kept as a data point; the clone
    // source is held on its plane and follows it.
    for (BrushModeManager* brush : {static_cast<BrushModeManager*>(data->GetCloneBrushModeManager()),
                                    static_cast<BrushModeManager*>(data->GetPaintBrushModeManager())}) {
        if (brush == nullptr)
            continue;
        // An x below 0 stands for no stroke yet and stays exactly that.
        const Point<double> end = brush->GetLastStrokeEnd();
        if (end.x >= 0)
            brush->SetLastStrokeEnd(Point<double>(end.x * ratio, end.y * ratio));
    }
    SetZoom(GetZoom() * newFactor / oldFactor, Point<double>(centre.x * ratio, centre.y * ratio));
    data->BroadcastGenericKickControls();
    KalvexFrameworkView::BackingScaleFactorChanged(oldFactor, newFactor);
}

bool CanvasViewPane::HandleKeyboard(const Kalvex::CKeyboardMessage& message)
{
    if (GetCurrentTracker() != nullptr) {
        const std::optional<KeyEvent> event = MakeKeyEvent(message);
        if (!event || (event->code != 72 && event->code != 88))
            return false;
    }
    return KalvexFrameworkView::HandleKeyboard(message);
}

void CanvasViewPane::DisplayResized(bool redraw)
{
    KalvexFrameworkView::DisplayResized(redraw);
    if (CanvasShell* shell = CanvasShell::Get()) {
        shell->CanvasDisplayResized();
    } else if (Project::PFilter* filter = Project::PFilter::Get()) {
        if (Project::PDialog* dialog = filter->GetProjectDialog())
            dialog->UpdateZoomPanel();
    }
}

} // namespace Tavolin

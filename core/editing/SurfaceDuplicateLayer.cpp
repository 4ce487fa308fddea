/*
 * Draws plane frames and turns presses, keys and double clicks into calls on the
 * MarqueeModeManager, which does the actual selection work. The constructor registers the layer
 * for document and editing-mode messages; the mode message then enables or disables it, and most
 * input handlers check that state first. All the models are fetched afresh from the document's
 * DocumentData in each call, so the layer holds no selection state of its own. The boolean results
 * of the input handlers tell the caller whether the input was used up.
 */
#include "core/editing/SurfaceDuplicateLayer.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/MarqueeTool.h"
#include "core/editing/SurfaceSelection.h"
#include "core/editing/TransformTool.h"
#include "core/images/ImagePixel.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/RectOps.h"
#include "core/model/SelectionDeed.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/Transaction.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

namespace {

constexpr RGBColor kPlaneBlue{255, 79, 128, 255};

enum KeyCode : std::int32_t {
    kBackspaceKey = 8,
    kLeftKey = 37,
    kUpKey = 38,
    kRightKey = 39,
    kDownKey = 40,
    kForwardDeleteKey = 46,
    kCKey = 67,
    kTKey = 84,
    kVKey = 86,
};

} // namespace

// The document may be null, in which case nothing is registered and the drawing and input handlers
// return early.
SurfaceDuplicateLayer::SurfaceDuplicateLayer(Document* document, LayeredView* view)
    : Layer(kEditingLayer, true), document_(document), view_(view)
{
    if (document_ != nullptr) {
        DocumentData* const data = document_->GetDocumentData();
        data->RegisterForDocumentMessage(this);
        data->RegisterForEditMode(this);
    }
}

SurfaceDuplicateLayer::~SurfaceDuplicateLayer() = default;

void SurfaceDuplicateLayer::DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const
{
    if (document_ == nullptr || !document_->GetDocumentData()->GetShowEdges()) {
        return;
    }
    // The area arrives in data coordinates but is compared below with a box built through toView,
    // so a copy is brought into view coordinates first.
    Rect<double> local = area;
    view_->DataToLocal(local);
    Point<double> const zoom = view_->GetZoomFactor();
    Point<int> const shift = view_->GetTranslation();
    // The scale applies before the shift: with zoom 2 and shift 10, data x 5 lands on view x 20.
    // Swapping the factors would scale the shift too.
    TransformMatrix const toView =
        CreateTransMatrix::Translate(shift.x, shift.y, 1.0) * CreateTransMatrix::Scale(zoom.x, zoom.y);
    TransformMatrix const toData = CreateInverseMatrix(toView);
    SurfacesModeManager const& planes = *document_->GetDocumentData()->GetSurfacesModeManager();
    for (Surface* const plane : planes) {
        SurfaceGeometry const geometry(*plane, toView, toData);
        if (!Overlap(geometry.GetSelectionBoxRect(), local)) {
            continue;
        }
        drawer.SetPenWidth(plane->selected ? 3 : 1);
        drawer.SetPenColor(kPlaneBlue);
        SurfaceGeometry::NodeList nodes;
        Box<double> const quad = geometry.GetSelectionBox(nodes);
        drawer.StrokeBox(Rounded(quad));
    }
}

std::unique_ptr<Tracker> SurfaceDuplicateLayer::DoAcquireTracker(Point<double> const& /*point*/, bool /*flag*/)
{
    if (document_ == nullptr || !Enabled()) {
        return nullptr;
    }
    // Other tools get no tracker from this layer even while it is enabled.
    switch (document_->GetDocumentData()->GetCurTool()) {
    case kToolMarquee:
        return std::make_unique<MarqueeTool>(document_, view_);
    case kToolTransform:
        return std::make_unique<TransformTool>(document_, view_);
    default:
        return nullptr;
    }
}

// Arrows are handled first because they need presses, repeats and releases alike; everything after
// them reacts to the first press only. True means the key was used here.
bool SurfaceDuplicateLayer::DoProcessKeyEvent(KeyEvent const& event)
{
    if (document_ == nullptr) {
        return false;
    }
    DocumentData* const data = document_->GetDocumentData();
    MarqueeModeManager& marquee = *data->GetMarqueeModeManager();
    bool const command = HasModifier(event.modifiers, kCommandKey);
    bool const shift = HasModifier(event.modifiers, kShiftKey);
    bool const option = HasModifier(event.modifiers, kOptionKey);
    bool const marqueeMode = data->GetEditingMode() == kEditingModeMarquee;

    // The four arrow codes are contiguous, 37 to 40, so a range test picks them out and the
    // default case of the switch below can only be the down arrow. With the command key held,
    // arrows fall through to the later tests.
    if (marqueeMode && !command && event.code >= kLeftKey && event.code <= kDownKey) {
        // Shift makes one step ten units instead of one, so Shift with the left arrow gives (-10,
        // 0).
        double const d = shift ? 10 : 1;
        Point<double> step(0, 0);
        switch (event.code) {
        case kLeftKey:
            step = Point<double>(-d, 0);
            break;
        case kUpKey:
            step = Point<double>(0, -d);
            break;
        case kRightKey:
            step = Point<double>(d, 0);
            break;
        default:
            step = Point<double>(0, d);
            break;
        }
        // Released is the starting value, so any event that is neither a press nor a repeat is
        // passed on as the end of the nudge.
        MarqueeModeManager::NudgeState phase = MarqueeModeManager::kNudgeReleased;
        if (event.kind == KeyEvent::kKeyDown) {
            phase = MarqueeModeManager::kNudgePressed;
        } else if (event.kind == KeyEvent::kKeyRepeat) {
            phase = MarqueeModeManager::kNudgeRepeated;
        }
        marquee.Nudge(step, phase, view_ != nullptr ? view_->GetZoomFactor().x : 1.0);
        return true;
    }
    if (event.kind != KeyEvent::kKeyDown) {
        return false;
    }
    if (command) {
        // Paste comes before the Enabled test on purpose of order: it must also work from another
        // editing mode, and then switches to the marquee tool.
        if (event.code == kVKey) {
            marquee.PasteFromPseudoClipboard();
            if (!marqueeMode) {
                data->SetCurTool(kToolMarquee);
            }
            return true;
        }
        if (!Enabled()) {
            return false;
        }
        if (event.code == kTKey) {
            // Shift is tested before Option, so holding both repeats the last duplicate. Command-T
            // with neither is left to others.
            if (shift) {
                marquee.RepeatLastDupAndMove();
                return true;
            }
            if (option) {
                marquee.CreateDuplicate(false, false);
                return true;
            }
            return false;
        }
        if (event.code == kCKey) {
            marquee.CopyToPseudoClipboard();
            return true;
        }
        return false;
    }
    if (Enabled() && (event.code == kBackspaceKey || event.code == kForwardDeleteKey)) {
        // The later layers still see the key.
        marquee.DeleteDuplicate();
    }
    return false;
}

bool SurfaceDuplicateLayer::DoDoubleClickAction(EKeyModifiers /*modifiers*/, Point<double> const& point)
{
    if (document_ == nullptr || !Enabled()) {
        return false;
    }
    DocumentData* const data = document_->GetDocumentData();
    if (data->GetCurTool() != kToolMarquee) {
        return false;
    }
    SurfacesModeManager& planes = *data->GetSurfacesModeManager();
    // Identity transforms keep the plane geometry in data coordinates, the same space as the
    // clicked point.
    TransformMatrix const identity = CreateTransMatrix::Identity();
    Surface* hit = nullptr;
    // The list's order decides between overlapping planes: the first one containing the point
    // wins.
    for (Surface* const plane : planes.GetHitTestOrderedList()) {
        if (SurfaceGeometry(*plane, identity, identity).PtInBox(point)) {
            hit = plane;
            break;
        }
    }
    if (hit == nullptr) {
        return false;
    }
    planes.Select(std::list<Selectable*>{hit});
    MarqueeModeManager& marquee = *data->GetMarqueeModeManager();
    marquee.RecordLastSelection();

    Box<double> quad;
    // Seen in its own coordinates the plane's quad can be described by a plain rectangle, which is
    // the form SurfaceSelection takes for its area.
    Transform(hit->GetSurfaceBox().GetBox(), quad, hit->DataToSurfaceXForm(nullptr));
    std::shared_ptr<PseudoClipboard> none;
    SurfaceSelection const whole(data->GetSourceImage(), data->GetSourceImage(), hit, BoundsOf(quad), none,
                                 marquee.GetDoMultiSurfaceSelection(), marquee.GetClipEditsToSurface());
    Transaction const bracket(document_);
    // An undo deed is posted only if the selection was really created, and inside the same
    // transaction. The click counts as handled either way.
    if (marquee.CreateNewSelection(whole, true)) {
        data->GetMultiUndoer()->PostDeed(
            std::make_shared<SelectionDeed>(*document_, SelectionDeed::kMarqueeDrawn, false));
    }
    return true;
}

void SurfaceDuplicateLayer::ListenToMessage(DocumentMessage const& /*message*/) {}

// The mask and the enabled state change together, so the mask is off exactly when this handler has
// enabled the layer. Entering marquee mode also clears the plane selection.
void SurfaceDuplicateLayer::ListenToMessage(EditingMode const mode)
{
    DocumentData* const data = document_->GetDocumentData();
    MarqueeModeManager& marquee = *data->GetMarqueeModeManager();
    if (mode == kEditingModeMarquee) {
        data->GetSurfacesModeManager()->DeselectAll();
        marquee.SetMaskMode(false);
        Enabled(true);
    } else {
        marquee.SetMaskMode(true);
        Enabled(false);
    }
    // The whole visible area is repainted, since a mode change is not tied to one region. A layer
    // without a view, or a view without a framework view, skips this.
    if (view_ != nullptr) {
        if (FrameworkView* const view = view_->GetFrameworkView()) {
            view->InvalidateDataRect(view->ViewPortDataArea());
        }
    }
}

} // namespace Tavolin

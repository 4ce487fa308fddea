/*
 * Turns single key presses and double clicks on tool buttons into tool changes and view actions.
 * The constructor fills two key maps and registers the layer with the document's data. Key presses
 * then arrive in DoProcessKeyEvent, which looks the letter up and sets the current tool, while
 * double clicks arrive in ListenToMessage and act on the view or add a plane. Both maps hold the
 * same kinds of entries, and the choice between them is made anew at each key press.
 */
#include "core/tools/ToolKeysLayer.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/SurfaceBox.h"
#include "core/tools/CreateSurfaceTracker.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/LayeredView.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

ToolKeysLayer::ToolKeysLayer(Document* document, LayeredView* view)
    : Layer(kBaseLayer, true),
      document_(document), keysWithSurfaces_{{'V', kToolEditPlane},  {'C', kToolCreatePlane}, {'M', kToolMarquee},
                                             {'S', kToolCloneStamp}, {'B', kToolBrush},       {'T', kToolTransform},
                                             {'I', kToolEyedropper}, {'R', kToolMeasure},     {'Z', kToolZoom},
                                             {'H', kToolHand}},
      keysWithoutSurfaces_{{'C', kToolCreatePlane}, {'I', kToolEyedropper}, {'Z', kToolZoom}, {'H', kToolHand}},
      view_(view)
{
    // Without a document the layer hears no double clicks and DoProcessKeyEvent declines every
    // key.
    if (document_ != nullptr)
        document_->GetDocumentData()->RegisterForToolDblClick(this);
}

ToolKeysLayer::~ToolKeysLayer() = default;

bool ToolKeysLayer::DoProcessKeyEvent(KeyEvent const& event)
{
    if (document_ == nullptr || event.kind != KeyEvent::kKeyDown || HasModifier(event.modifiers, kOptionKey)
        || HasModifier(event.modifiers, kShiftKey))
        return false;
    DocumentData* const data = document_->GetDocumentData();
    // Whether planes exist decides the map: 'B' selects the brush once there is a plane, but
    // before that the lookup fails and the key is reported as not handled.
    KeyMap const& keys = data->GetSurfacesModeManager()->empty() ? keysWithoutSurfaces_ : keysWithSurfaces_;
    auto const found = keys.find(event.code);
    if (found == keys.end())
        return false;
    // Command+T is the transform shortcut; the other Command letters belong
    // to the canvas layer, which is asked first.
    if (found->second != kToolTransform && HasModifier(event.modifiers, kCommandKey))
        return false;
    data->SetCurTool(found->second);
    return true;
}

void ToolKeysLayer::ListenToMessage(ToolID const tool)
{
    Point<int> const data = view_->DataSize();
    switch (tool) {
    case kToolZoom:
        // Dividing by 2.0 keeps the half unit of an odd size: 1001 wide centres on 500.5.
        view_->SetZoomFactor(Point<double>(1, 1), Point<double>(data.x / 2.0, data.y / 2.0));
        break;
    case kToolHand:
        if (FrameworkView const* view = view_->GetFrameworkView()) {
            // DataToLocal converts in place, so it works on a copy of the view port's area.
            Rect<int> local(view->ViewPortDataArea());
            view_->DataToLocal(local);
            view_->FitInView(Point<int>(local.width, local.height));
        }
        break;
    case kToolCreatePlane:
        CreateWholeImageSurface(document_, view_);
        break;
    default:
        break;
    }
}

void ToolKeysLayer::CreateWholeImageSurface(Document* document, LayeredView* view)
{
    if (document == nullptr)
        return;
    Point<int> const size = view->DataSize();
    double const w = size.x;
    double const h = size.y;
    // The corners run around the outline, not row by row.
    SurfaceBox const box = EditSurfaceUtils::WoundPointsToSurfaceBox(Point<double>(0, 0), Point<double>(w, 0),
                                                                     Point<double>(w, h), Point<double>(0, h));
    if (!box.IsValid())
        return;
    CreateSurfaceTracker::AddNewSurface(document, box);
}

} // namespace Tavolin

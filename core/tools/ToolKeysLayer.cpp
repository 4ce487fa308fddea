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
      mDocument(document), mKeysWithSurfaces{{'V', kToolEditPlane},  {'C', kToolCreatePlane}, {'M', kToolMarquee},
                                             {'S', kToolCloneStamp}, {'B', kToolBrush},       {'T', kToolTransform},
                                             {'I', kToolEyedropper}, {'R', kToolMeasure},     {'Z', kToolZoom},
                                             {'H', kToolHand}},
      mKeysWithoutSurfaces{{'C', kToolCreatePlane}, {'I', kToolEyedropper}, {'Z', kToolZoom}, {'H', kToolHand}},
      mView(view)
{
    if (mDocument != nullptr)
        mDocument->GetDocumentData()->RegisterForToolDblClick(this);
}

ToolKeysLayer::~ToolKeysLayer() = default;

bool ToolKeysLayer::DoProcessKeyEvent(KeyEvent const& event)
{
    if (mDocument == nullptr || event.kind != KeyEvent::kKeyDown || HasModifier(event.modifiers, kOptionKey)
        || HasModifier(event.modifiers, kShiftKey))
        return false;
    DocumentData* const data = mDocument->GetDocumentData();
    KeyMap const& keys = data->GetSurfacesModeManager()->empty() ? mKeysWithoutSurfaces : mKeysWithSurfaces;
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
    Point<int> const data = mView->DataSize();
    switch (tool) {
    case kToolZoom:
        mView->SetZoomFactor(Point<double>(1, 1), Point<double>(data.x / 2.0, data.y / 2.0));
        break;
    case kToolHand:
        if (FrameworkView const* view = mView->GetFrameworkView()) {
            Rect<int> local(view->ViewPortDataArea());
            mView->DataToLocal(local);
            mView->FitInView(Point<int>(local.width, local.height));
        }
        break;
    case kToolCreatePlane:
        CreateWholeImageSurface(mDocument, mView);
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
    SurfaceBox const box = EditSurfaceUtils::WoundPointsToSurfaceBox(Point<double>(0, 0), Point<double>(w, 0),
                                                                     Point<double>(w, h), Point<double>(0, h));
    if (!box.IsValid())
        return;
    CreateSurfaceTracker::AddNewSurface(document, box);
}

} // namespace Tavolin

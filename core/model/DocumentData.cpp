#include "core/model/DocumentData.h"

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/images/SelectionMatte.h"
#include "core/images/SourceImage.h"
#include "core/model/MultiUndoer.h"
#include "core/model/ShellAccess.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

DocumentData::DocumentData(Document* document)
    : mDocument(document), mMultiUndoer(std::make_unique<MultiUndoer>()),
      mCurrentToolBroadcaster(std::make_unique<Broadcaster<ToolID const>>()),
      mToolDblClickBroadcaster(std::make_unique<Broadcaster<ToolID const>>()),
      mEditingModeBroadcaster(std::make_unique<Broadcaster<EditingMode const>>()),
      mDocumentMessageBroadcaster(std::make_unique<Broadcaster<DocumentMessage const&>>()),
      mSettingsBroadcaster(std::make_unique<Broadcaster<DocumentSettingMessage const&>>())
{
    mSurfacesModeManager = std::make_unique<SurfacesModeManager>(document);
    mMarqueeModeManager = std::make_unique<MarqueeModeManager>(document);
    mCloneBrushModeManager = std::make_unique<CloneBrushModeManager>(document);
    mPaintBrushModeManager = std::make_unique<PaintBrushModeManager>(document, RGBColor{255, 0, 0, 0});
    mMeasurementManager = std::make_unique<MeasurementManager>(document);
}

DocumentData::~DocumentData()
{
    // This order leaves no registration dangling: each manager and broadcaster
    // that dies unregisters from the ones still alive.
    mSavedPlanes.clear();
    mSettingsBroadcaster.reset();
    mDocumentMessageBroadcaster.reset();
    mEditingModeBroadcaster.reset();
    mToolDblClickBroadcaster.reset();
    mCurrentToolBroadcaster.reset();
    mMeasurementManager.reset();
    mPaintBrushModeManager.reset();
    mCloneBrushModeManager.reset();
    mMarqueeModeManager.reset();
    mSelectionMatte.reset();
    mMultiUndoer.reset();
    mSurfacesModeManager.reset();
    mSourceImage.reset();
    pseudoClipboard.reset();
}

void DocumentData::Init()
{
    mMeasurementManager->Init();
    mCloneBrushModeManager->Init();
    mPaintBrushModeManager->Init();
    mMarqueeModeManager->Init();
}

void DocumentData::InstallSourceImage(std::unique_ptr<SourceImage> image)
{
    if (image.get() == mSourceImage.get()) {
        image.release();
        return;
    }
    mSourceImage = std::move(image);
}

void DocumentData::SetSelectionMatte(std::unique_ptr<SelectionMatte> matte)
{
    if (matte.get() == mSelectionMatte.get()) {
        matte.release();
        return;
    }
    mSelectionMatte = std::move(matte);
}

Point<double> DocumentData::GetCenterOfProjection() const
{
    if (ShellAccess::Get() == nullptr || !mSourceImage) {
        return Point<double>(250, 250);
    }
    // In the planes' present units, not the dialog's: the planes are in image pixels
    // while they are read and written.
    Point<int> const size = mSourceImage->GetSize();
    return Point<double>(size.x * 0.5 * mUnitsPerImagePixel, size.y * 0.5 * mUnitsPerImagePixel);
}

void DocumentData::SetEditingMode(EditingMode mode)
{
    mEditingMode = mode;
    mEditingModeBroadcaster->BroadcastMessage(mode);
}

void DocumentData::SetCurTool(ToolID tool)
{
    if (tool == mCurTool) {
        return;
    }
    if (mCurTool == kToolCloneStamp) {
        mCloneBrushModeManager->ReleasePreview(true, false);
    } else if (mCurTool == kToolBrush) {
        mPaintBrushModeManager->ReleasePreview(true, false);
    }
    mCurTool = tool;
    switch (tool) {
    case kToolEditPlane:
    case kToolCreatePlane:
        SetEditingMode(kEditingModePlanes);
        break;
    case kToolCloneStamp:
        SetEditingMode(kEditingModeCloneStamp);
        break;
    case kToolBrush:
        SetEditingMode(kEditingModeBrush);
        break;
    case kToolMarquee:
    case kToolTransform:
        SetEditingMode(kEditingModeMarquee);
        break;
    case kToolMeasure:
        SetEditingMode(kEditingModeMeasure);
        break;
    default:
        break;
    }
    mCurrentToolBroadcaster->BroadcastMessage(tool);
}

void DocumentData::BroadcastToolDblClick(ToolID tool)
{
    mToolDblClickBroadcaster->BroadcastMessage(tool);
}

void DocumentData::ReleaseAnyBrushPreview()
{
    if (mCurTool == kToolCloneStamp) {
        mCloneBrushModeManager->ReleasePreview(true, false);
    } else if (mCurTool == kToolBrush) {
        mPaintBrushModeManager->ReleasePreview(true, false);
    }
}

void DocumentData::RegisterForCurrentTool(Listener<ToolID const>* listener)
{
    mCurrentToolBroadcaster->AddListener(listener);
}

void DocumentData::RegisterForToolDblClick(Listener<ToolID const>* listener)
{
    mToolDblClickBroadcaster->AddListener(listener);
}

void DocumentData::RegisterForEditMode(Listener<EditingMode const>* listener)
{
    mEditingModeBroadcaster->AddListener(listener);
}

void DocumentData::RegisterForDocumentMessage(Listener<DocumentMessage const&>* listener)
{
    mDocumentMessageBroadcaster->AddListener(listener);
}

void DocumentData::RegisterForDocumentSettings(Listener<DocumentSettingMessage const&>* listener)
{
    mSettingsBroadcaster->AddListener(listener);
}

void DocumentData::BroadcastSetting(std::int32_t setting)
{
    mSettingsBroadcaster->BroadcastMessage(DocumentSettingMessage{mDocument, setting});
}

namespace {

// Stores the value; true when it changed.
bool Store(bool& field, bool on)
{
    if (field == on) {
        return false;
    }
    field = on;
    return true;
}

} // namespace

void DocumentData::SetShowEdges(bool on)
{
    if (Store(mShowEdges, on)) {
        BroadcastSetting(DocumentSettingMessage::kShowEdges);
    }
}

void DocumentData::SetShowMeasurements(bool on)
{
    if (Store(mShowMeasurements, on)) {
        BroadcastSetting(DocumentSettingMessage::kShowMeasurements);
    }
}

void DocumentData::SetCalcProjection(bool on)
{
    if (!Store(mCalcProjection, on)) {
        return;
    }
    for (SurfaceRelations* group : mSurfacesModeManager->GetRelations(true)) {
        group->InvalidateProjectionData();
    }
    BroadcastSetting(DocumentSettingMessage::kCalcProjection);
}

void DocumentData::SetWriteGrids(bool on)
{
    if (Store(mWriteGrids, on)) {
        BroadcastSetting(DocumentSettingMessage::kOutputOptions);
    }
}

void DocumentData::SetReturn3DLayer(bool on)
{
    if (Store(mReturn3DLayer, on)) {
        BroadcastSetting(DocumentSettingMessage::kOutputOptions);
    }
}

void DocumentData::SetWriteMeasurements(bool on)
{
    if (Store(mWriteMeasurements, on)) {
        BroadcastSetting(DocumentSettingMessage::kOutputOptions);
    }
}

void DocumentData::SetDoMultiSurfaceSelection(bool on)
{
    switch (mCurTool) {
    case kToolMarquee:
    case kToolTransform:
        mMarqueeModeManager->SetDoMultiSurfaceSelection(on);
        break;
    case kToolCloneStamp:
    case kToolBrush:
        mPaintBrushModeManager->SetDoMultiSurfaceSelection(on);
        mCloneBrushModeManager->SetDoMultiSurfaceSelection(on);
        break;
    default:
        return;
    }
    BroadcastSetting(DocumentSettingMessage::kMultiSurfaceSelection);
}

bool DocumentData::GetDoMultiSurfaceSelection() const
{
    switch (mCurTool) {
    case kToolMarquee:
    case kToolTransform:
        return mMarqueeModeManager->GetDoMultiSurfaceSelection();
    case kToolCloneStamp:
        return mCloneBrushModeManager->GetDoMultiSurfaceSelection();
    case kToolBrush:
        return mPaintBrushModeManager->GetDoMultiSurfaceSelection();
    default:
        return false;
    }
}

void DocumentData::SetClipEditsToSurface(bool on)
{
    switch (mCurTool) {
    case kToolMarquee:
    case kToolTransform:
        mMarqueeModeManager->SetClipEditsToSurface(on);
        break;
    case kToolCloneStamp:
    case kToolBrush:
        mPaintBrushModeManager->SetClipEditsToSurface(on);
        mCloneBrushModeManager->SetClipEditsToSurface(on);
        break;
    default:
        return;
    }
    BroadcastSetting(DocumentSettingMessage::kClipEditsToSurface);
}

bool DocumentData::GetClipEditsToSurface() const
{
    switch (mCurTool) {
    case kToolMarquee:
    case kToolTransform:
        return mMarqueeModeManager->GetClipEditsToSurface();
    case kToolCloneStamp:
        return mCloneBrushModeManager->GetClipEditsToSurface();
    case kToolBrush:
        return mPaintBrushModeManager->GetClipEditsToSurface();
    default:
        return false;
    }
}

bool DocumentData::GetEditSettingsEnabled() const
{
    return mCurTool == kToolMarquee || mCurTool == kToolCloneStamp || mCurTool == kToolTransform
        || mCurTool == kToolBrush;
}

void DocumentData::BroadcastGenericKickControls()
{
    BroadcastSetting(DocumentSettingMessage::kOutputOptions);
}

} // namespace Tavolin

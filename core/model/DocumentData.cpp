/*
 * Connects the tools, managers and listeners of one document. Construction has two phases: the
 * constructor makes the managers, and Init lets them register once all exist. A change of tool
 * flows through SetCurTool, which drops the old brush's preview, derives the editing mode and then
 * announces mode and tool in that order. Simple settings are stored here and broadcast with an
 * identifier of what changed, so listeners fetch the value through the getters. Multi-surface and
 * clipping settings live in the mode managers, and the current tool decides which manager is
 * asked.
 */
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

// While this runs, the Document that is creating the hub does not hold it yet, so the managers
// made here cannot reach it through the document pointer. Whatever needs the hub or another
// manager belongs in Init.
DocumentData::DocumentData(Document* document)
    : document_(document), multiUndoer_(std::make_unique<MultiUndoer>()),
      currentToolBroadcaster_(std::make_unique<Broadcaster<ToolID const>>()),
      toolDblClickBroadcaster_(std::make_unique<Broadcaster<ToolID const>>()),
      editingModeBroadcaster_(std::make_unique<Broadcaster<EditingMode const>>()),
      documentMessageBroadcaster_(std::make_unique<Broadcaster<DocumentMessage const&>>()),
      settingsBroadcaster_(std::make_unique<Broadcaster<DocumentSettingMessage const&>>())
{
    surfacesModeManager_ = std::make_unique<SurfacesModeManager>(document);
    marqueeModeManager_ = std::make_unique<MarqueeModeManager>(document);
    cloneBrushModeManager_ = std::make_unique<CloneBrushModeManager>(document);
    paintBrushModeManager_ = std::make_unique<PaintBrushModeManager>(document, RGBColor{255, 0, 0, 0});
    measurementManager_ = std::make_unique<MeasurementManager>(document);
}

// The resets follow the reverse of the declaration order in the class. A new manager or
// broadcaster needs a fitting place in both, or it is destroyed only after all of these.
DocumentData::~DocumentData()
{
    // This order leaves no registration dangling: each manager and broadcaster
    // that dies unregisters from the ones still alive.
    savedPlanes_.clear();
    settingsBroadcaster_.reset();
    documentMessageBroadcaster_.reset();
    editingModeBroadcaster_.reset();
    toolDblClickBroadcaster_.reset();
    currentToolBroadcaster_.reset();
    measurementManager_.reset();
    paintBrushModeManager_.reset();
    cloneBrushModeManager_.reset();
    marqueeModeManager_.reset();
    selectionMatte_.reset();
    multiUndoer_.reset();
    surfacesModeManager_.reset();
    sourceImage_.reset();
    pseudoClipboard.reset();
}

void DocumentData::Init()
{
    measurementManager_->Init();
    cloneBrushModeManager_->Init();
    paintBrushModeManager_->Init();
    marqueeModeManager_->Init();
}

void DocumentData::InstallSourceImage(std::unique_ptr<SourceImage> image)
{
    // When the same object is handed in again, two unique pointers own it, and a plain move would
    // delete it and keep a dangling pointer. Releasing the argument leaves one owner; with both
    // null it has no effect.
    if (image.get() == sourceImage_.get()) {
        image.release();
        return;
    }
    sourceImage_ = std::move(image);
}

void DocumentData::SetSelectionMatte(std::unique_ptr<SelectionMatte> matte)
{
    if (matte.get() == selectionMatte_.get()) {
        matte.release();
        return;
    }
    selectionMatte_ = std::move(matte);
}

Point<double> DocumentData::GetCenterOfProjection() const
{
    if (ShellAccess::Get() == nullptr || !sourceImage_) {
        return Point<double>(250, 250);
    }
    // In the planes' present units, not the dialog's: the planes are in image pixels
    // while they are read and written.
    Point<int> const size = sourceImage_->GetSize();
    // An image of 4000 by 3000 pixels at 0.5 units per pixel gives (1000, 750); at 1 unit per
    // pixel it gives (2000, 1500).
    return Point<double>(size.x * 0.5 * unitsPerImagePixel_, size.y * 0.5 * unitsPerImagePixel_);
}

void DocumentData::SetEditingMode(EditingMode mode)
{
    editingMode_ = mode;
    editingModeBroadcaster_->BroadcastMessage(mode);
}

void DocumentData::SetCurTool(ToolID tool)
{
    // Selecting the current tool again announces nothing, not even the editing mode, which may
    // have been set separately since.
    if (tool == curTool_) {
        return;
    }
    // The preview is released while curTool_ still names the old tool, so code called from here
    // sees the state the preview was made in.
    if (curTool_ == kToolCloneStamp) {
        cloneBrushModeManager_->ReleasePreview(true, false);
    } else if (curTool_ == kToolBrush) {
        paintBrushModeManager_->ReleasePreview(true, false);
    }
    // Stored before the two broadcasts, so a listener for the editing mode that asks for the
    // current tool already gets the new one.
    curTool_ = tool;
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
    // Tools not named above keep the mode of the tool before them: coming from the brush, the mode
    // remains kEditingModeBrush.
    default:
        break;
    }
    // Goes out last, when GetEditingMode already answers the mode that belongs to this tool.
    currentToolBroadcaster_->BroadcastMessage(tool);
}

void DocumentData::BroadcastToolDblClick(ToolID tool)
{
    toolDblClickBroadcaster_->BroadcastMessage(tool);
}

// Does the same release as SetCurTool but keeps the tool; with tools other than the two brushes it
// does nothing.
void DocumentData::ReleaseAnyBrushPreview()
{
    if (curTool_ == kToolCloneStamp) {
        cloneBrushModeManager_->ReleasePreview(true, false);
    } else if (curTool_ == kToolBrush) {
        paintBrushModeManager_->ReleasePreview(true, false);
    }
}

void DocumentData::RegisterForCurrentTool(Listener<ToolID const>* listener)
{
    currentToolBroadcaster_->AddListener(listener);
}

void DocumentData::RegisterForToolDblClick(Listener<ToolID const>* listener)
{
    toolDblClickBroadcaster_->AddListener(listener);
}

void DocumentData::RegisterForEditMode(Listener<EditingMode const>* listener)
{
    editingModeBroadcaster_->AddListener(listener);
}

void DocumentData::RegisterForDocumentMessage(Listener<DocumentMessage const&>* listener)
{
    documentMessageBroadcaster_->AddListener(listener);
}

void DocumentData::RegisterForDocumentSettings(Listener<DocumentSettingMessage const&>* listener)
{
    settingsBroadcaster_->AddListener(listener);
}

void DocumentData::BroadcastSetting(std::int32_t setting)
{
    settingsBroadcaster_->BroadcastMessage(DocumentSettingMessage{document_, setting});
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
    if (Store(showEdges_, on)) {
        BroadcastSetting(DocumentSettingMessage::kShowEdges);
    }
}

void DocumentData::SetShowMeasurements(bool on)
{
    if (Store(showMeasurements_, on)) {
        BroadcastSetting(DocumentSettingMessage::kShowMeasurements);
    }
}

void DocumentData::SetCalcProjection(bool on)
{
    if (!Store(calcProjection_, on)) {
        return;
    }
    // The new flag is already stored, so projection data requested after this loop is made with
    // the new value in place.
    for (SurfaceRelations* group : surfacesModeManager_->GetRelations(true)) {
        group->InvalidateProjectionData();
    }
    BroadcastSetting(DocumentSettingMessage::kCalcProjection);
}

void DocumentData::SetWriteGrids(bool on)
{
    if (Store(writeGrids_, on)) {
        // Shared with the other two output settings, so a listener cannot tell from the message
        // which of the three changed and has to query them all.
        BroadcastSetting(DocumentSettingMessage::kOutputOptions);
    }
}

void DocumentData::SetReturn3DLayer(bool on)
{
    if (Store(return3DLayer_, on)) {
        BroadcastSetting(DocumentSettingMessage::kOutputOptions);
    }
}

void DocumentData::SetWriteMeasurements(bool on)
{
    if (Store(writeMeasurements_, on)) {
        BroadcastSetting(DocumentSettingMessage::kOutputOptions);
    }
}

void DocumentData::SetDoMultiSurfaceSelection(bool on)
{
    switch (curTool_) {
    case kToolMarquee:
    case kToolTransform:
        marqueeModeManager_->SetDoMultiSurfaceSelection(on);
        break;
    case kToolCloneStamp:
    case kToolBrush:
        // Both brush managers get the value whichever brush is current, so switching between clone
        // stamp and brush keeps the setting. The getter relies on this, as it asks only the
        // manager of the current tool.
        paintBrushModeManager_->SetDoMultiSurfaceSelection(on);
        cloneBrushModeManager_->SetDoMultiSurfaceSelection(on);
        break;
    default:
        // Returns instead of breaking, so no broadcast goes out when no manager took the value.
        return;
    }
    BroadcastSetting(DocumentSettingMessage::kMultiSurfaceSelection);
}

bool DocumentData::GetDoMultiSurfaceSelection() const
{
    switch (curTool_) {
    case kToolMarquee:
    case kToolTransform:
        return marqueeModeManager_->GetDoMultiSurfaceSelection();
    case kToolCloneStamp:
        return cloneBrushModeManager_->GetDoMultiSurfaceSelection();
    case kToolBrush:
        return paintBrushModeManager_->GetDoMultiSurfaceSelection();
    default:
        return false;
    }
}

// Follows the same scheme as SetDoMultiSurfaceSelection: marquee and transform share one value,
// and the two brushes share another.
void DocumentData::SetClipEditsToSurface(bool on)
{
    switch (curTool_) {
    case kToolMarquee:
    case kToolTransform:
        marqueeModeManager_->SetClipEditsToSurface(on);
        break;
    case kToolCloneStamp:
    case kToolBrush:
        paintBrushModeManager_->SetClipEditsToSurface(on);
        cloneBrushModeManager_->SetClipEditsToSurface(on);
        break;
    default:
        return;
    }
    BroadcastSetting(DocumentSettingMessage::kClipEditsToSurface);
}

bool DocumentData::GetClipEditsToSurface() const
{
    switch (curTool_) {
    case kToolMarquee:
    case kToolTransform:
        return marqueeModeManager_->GetClipEditsToSurface();
    case kToolCloneStamp:
        return cloneBrushModeManager_->GetClipEditsToSurface();
    case kToolBrush:
        return paintBrushModeManager_->GetClipEditsToSurface();
    // False here means that the tool has no such setting, not that clipping was turned off;
    // GetEditSettingsEnabled tells the two apart.
    default:
        return false;
    }
}

bool DocumentData::GetEditSettingsEnabled() const
{
    // These are the four tools that the setters above act on. A tool added to their switches has
    // to be added here too.
    return curTool_ == kToolMarquee || curTool_ == kToolCloneStamp || curTool_ == kToolTransform
        || curTool_ == kToolBrush;
}

void DocumentData::BroadcastGenericKickControls()
{
    // Borrows the output options message, so its listeners must cope with being called when no
    // value changed.
    BroadcastSetting(DocumentSettingMessage::kOutputOptions);
}

} // namespace Tavolin

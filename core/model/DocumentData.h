#pragma once
// The document hub: through it every tool, layer, manager, deed, exporter and
// the shell reach the model. It owns the undo history, the managers of planes,
// marquee, clone brush, paint brush and measurements, the working image and the
// host selection matte, and holds the current tool, the editing mode derived
// from it, the depth of the open edit brackets, the editing settings and the
// saved-planes text. Every change of tool, mode, setting or edit bracket is
// announced through one of five broadcasters. Setters broadcast only on change
// unless said otherwise; a listener's failure ends the broadcast and reaches
// the setter's caller with the new value already stored.
#include "core/model/Broadcaster.h"
#include "core/model/DocumentMessage.h"
#include "core/model/Listener.h"
#include "core/model/Point.h"
#include "core/model/ToolID.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tavolin {

class CloneBrushModeManager;
class Document;
class MarqueeModeManager;
class MeasurementManager;
class MultiUndoer;
class PaintBrushModeManager;
class PseudoClipboard;
class SelectionMatte;
class SourceImage;
class SurfacesModeManager;
class Transaction;

class DocumentData {
public:
    explicit DocumentData(Document* document);
    virtual ~DocumentData();

    DocumentData(DocumentData const&) = delete;
    DocumentData& operator=(DocumentData const&) = delete;

    // Lets the managers register with each other once all of them exist.
    void Init();

    // The document's private clipboard, used directly by the clip record, the
    // marquee's copy and paste and the shell.
    std::shared_ptr<PseudoClipboard> pseudoClipboard;
    // Stamp of the host clipboard the private clipboard was last compared with.
    std::uint32_t clipboardStamp = 0;

    SourceImage* GetSourceImage() const { return sourceImage_.get(); }
    SurfacesModeManager* GetSurfacesModeManager() const { return surfacesModeManager_.get(); }
    MultiUndoer* GetMultiUndoer() const { return multiUndoer_.get(); }
    SelectionMatte* GetSelectionMatte() const { return selectionMatte_.get(); }
    MarqueeModeManager* GetMarqueeModeManager() const { return marqueeModeManager_.get(); }
    CloneBrushModeManager* GetCloneBrushModeManager() const { return cloneBrushModeManager_.get(); }
    PaintBrushModeManager* GetPaintBrushModeManager() const { return paintBrushModeManager_.get(); }
    MeasurementManager* GetMeasurementManager() const { return measurementManager_.get(); }

    // Each takes over the object (an empty pointer leaves none installed) and
    // deletes the previous one.
    void InstallSourceImage(std::unique_ptr<SourceImage> image);
    void SetSelectionMatte(std::unique_ptr<SelectionMatte> matte);

    // Half the working image's full size divided by the dialog's backing scale
    // factor (1 while no dialog runs); (250, 250) without a filter object or
    // without a working image.
    Point<double> GetCenterOfProjection() const;
    // Plane units per image pixel: the planes are read in image pixels and kept in the
    // dialog's points, and scaled back to image pixels for as long as they are written.
    double GetUnitsPerImagePixel() const { return unitsPerImagePixel_; }
    void SetUnitsPerImagePixel(double units) { unitsPerImagePixel_ = units; }

    EditingMode GetEditingMode() const { return editingMode_; }
    // Broadcasts also when the mode does not change.
    void SetEditingMode(EditingMode mode);

    // kNoTool until the first tool is selected.
    ToolID GetCurTool() const { return curTool_; }
    void SetCurTool(ToolID tool);
    void BroadcastToolDblClick(ToolID tool);
    void ReleaseAnyBrushPreview();

    void RegisterForCurrentTool(Listener<ToolID const>* listener);
    void RegisterForToolDblClick(Listener<ToolID const>* listener);
    void RegisterForEditMode(Listener<EditingMode const>* listener);
    void RegisterForDocumentMessage(Listener<DocumentMessage const&>* listener);
    void RegisterForDocumentSettings(Listener<DocumentSettingMessage const&>* listener);

    // The saved-planes text.
    std::string& DataRef() { return savedPlanes_; }
    void DataRef(std::string const& text) { savedPlanes_ = text; }

    bool GetShowEdges() const { return showEdges_; }
    void SetShowEdges(bool on);
    bool GetShowMeasurements() const { return showMeasurements_; }
    void SetShowMeasurements(bool on);
    bool GetCalcProjection() const { return calcProjection_; }
    // Every group of the planes manager drops its projection data before the
    // change is announced.
    void SetCalcProjection(bool on);
    bool GetWriteGrids() const { return writeGrids_; }
    void SetWriteGrids(bool on);
    bool GetReturn3DLayer() const { return return3DLayer_; }
    void SetReturn3DLayer(bool on);
    bool GetWriteMeasurements() const { return writeMeasurements_; }
    void SetWriteMeasurements(bool on);

    bool GetAutoRevertToEditTool() const { return autoRevertToEditTool_; }
    void SetAutoRevertToEditTool(bool on) { autoRevertToEditTool_ = on; }
    bool GetHandToolMode() const { return handToolMode_; }
    void SetHandToolMode(bool on) { handToolMode_ = on; }

    // Kept by the manager of the current tool: the marquee manager for tools 3
    // and 5, the brush managers for 4 and 9. With any other tool the setters do
    // nothing and the getters answer false. The setters broadcast whether or not
    // the value changed.
    void SetDoMultiSurfaceSelection(bool on);
    bool GetDoMultiSurfaceSelection() const;
    void SetClipEditsToSurface(bool on);
    bool GetClipEditsToSurface() const;
    bool GetEditSettingsEnabled() const;

    // Asks the controls to refresh, with no change of state.
    void BroadcastGenericKickControls();

private:
    friend class Transaction;

    void BroadcastSetting(std::int32_t setting);

    Document* document_;
    std::unique_ptr<SourceImage> sourceImage_;
    std::unique_ptr<SurfacesModeManager> surfacesModeManager_;
    std::unique_ptr<MultiUndoer> multiUndoer_;
    std::unique_ptr<SelectionMatte> selectionMatte_;
    double unitsPerImagePixel_ = 1.0;
    std::unique_ptr<MarqueeModeManager> marqueeModeManager_;
    std::unique_ptr<CloneBrushModeManager> cloneBrushModeManager_;
    std::unique_ptr<PaintBrushModeManager> paintBrushModeManager_;
    std::unique_ptr<MeasurementManager> measurementManager_;
    std::unique_ptr<Broadcaster<ToolID const>> currentToolBroadcaster_;
    std::unique_ptr<Broadcaster<ToolID const>> toolDblClickBroadcaster_;
    std::unique_ptr<Broadcaster<EditingMode const>> editingModeBroadcaster_;
    std::unique_ptr<Broadcaster<DocumentMessage const&>> documentMessageBroadcaster_;
    std::unique_ptr<Broadcaster<DocumentSettingMessage const&>> settingsBroadcaster_;
    EditingMode editingMode_ = kEditingModePlanes;
    std::int32_t transactionDepth_ = 0;
    std::string savedPlanes_;
    ToolID curTool_ = kNoTool;
    bool handToolMode_ = false;
    bool autoRevertToEditTool_ = true;
    bool showEdges_ = true;
    bool writeGrids_ = false;
    bool return3DLayer_ = false;
    bool writeMeasurements_ = false;
    bool showMeasurements_ = true;
    bool calcProjection_ = true;
};

} // namespace Tavolin

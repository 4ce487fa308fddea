/*
 * Translates between the ids of the options bar's controls and the state of the document.
 * OptionValue reads an option and tells whether it can be changed, and ApplyOption writes it; both
 * test the same ids, so a new option needs a branch in each. Flyout items take part through ids
 * derived from a common base number. The open or closed state of continuous edits lives in one
 * static map that outlasts single calls. HasSomethingToApply sums up whether the document has a
 * result to hand over.
 */
#include "plugin/shell/OptionsBarOptions.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/tools/ExportCommands.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "framework/foundation/KalvexMath.h"

namespace Tavolin {

using Kalvex::CItemID;
using Kalvex::CNumber;
using Kalvex::CObjID;

// The bar finds the layout's controls by these ids, so a string changed here leaves its control
// unbound unless the layout changes with it.
const CObjID kOpt_GridSize("tavolin/optionsbar/shared/gridsize");
const CObjID kOpt_CalcProjection("tavolin/optionsbar/shared/calcprojection");
const CObjID kOpt_AutoRevert("tavolin/optionsbar/create/autorevert");
const CObjID kOpt_CloneWidth("tavolin/optionsbar/clone/width");
const CObjID kOpt_CloneHardness("tavolin/optionsbar/clone/hardness");
const CObjID kOpt_CloneOpacity("tavolin/optionsbar/clone/opacity");
const CObjID kOpt_CloneBlending("tavolin/optionsbar/clone/blending");
const CObjID kOpt_CloneAlign("tavolin/optionsbar/clone/align");
const CObjID kOpt_MarqueeHardness("tavolin/optionsbar/marquee/hardness");
const CObjID kOpt_MarqueeOpacity("tavolin/optionsbar/marquee/opacity");
const CObjID kOpt_MarqueeBlending("tavolin/optionsbar/marquee/blending");
const CObjID kOpt_MarqueeMoveMode("tavolin/optionsbar/marquee/movemode");
const CObjID kOpt_TransformFlip("tavolin/optionsbar/transform/flip");
const CObjID kOpt_TransformFlop("tavolin/optionsbar/transform/flop");
const CObjID kOpt_BrushColor("tavolin/optionsbar/brush/color");
const CObjID kOpt_BrushWidth("tavolin/optionsbar/brush/width");
const CObjID kOpt_BrushHardness("tavolin/optionsbar/brush/hardness");
const CObjID kOpt_BrushOpacity("tavolin/optionsbar/brush/opacity");
const CObjID kOpt_BrushBlending("tavolin/optionsbar/brush/blending");
const CObjID kOpt_MeasureLength("tavolin/optionsbar/measure/length");
const CObjID kOpt_MeasureLinkGrid("tavolin/optionsbar/measure/linkMeasureWithGridSize");
const CObjID kOpt_Flyout("tavolin/optionsbar/shared/Flyout");
const CObjID kOpt_PlaneAngle("tavolin/optionsbar/shared/planeangle");

const Kalvex::CMenuID kFlyoutMenuID("Project/Menu/Flyout");
const CItemID kFlyoutItemBase("Project/FlyoutMenu/Base", 20);

// The fields are item, text, key, modifiers and flags. A negative item makes a separator, and key
// 0 means no shortcut. The 13 entries are ten commands and three separators.
const FlyoutEntry kFlyoutEntries[13] = {
    {kFlyout_ShowEdges, "$$$/Orthelion/Flyout/ShowEdges=Show Edges", 17, 1, 1 + 4},
    {kFlyout_ShowMeasurements, "$$$/Orthelion/Flyout/ShowMeasurements=Show Measurements", 17, 9, 1 + 4},
    {-1, nullptr, 0, 0, 0},
    {kFlyout_RenderGrids, "$$$/Orthelion/Flyout/RenderGrids=Render Grids to Marrowick", 0, 0, 1},
    {kFlyout_RenderMeasurements, "$$$/Orthelion/Flyout/RenderMeasurements=Render Measurements to Marrowick", 0, 0, 1},
    {kFlyout_Return3DLayer, "$$$/Orthelion/Flyout/Return3DLayer=Return 3D Layer to Marrowick", 0, 0, 1},
    {-1, nullptr, 0, 0, 0},
    {kFlyout_ExportDXF, "$$$/Orthelion/Flyout/ExportDXF=Export to DXF...", 14, 1, 1},
    {kFlyout_Export3DS, "$$$/Orthelion/Flyout/Export3DS=Export to 3DS...", 14, 9, 1},
    {kFlyout_ExportORX, "$$$/Orthelion/Flyout/ExportORX=Export for Kinemar (.orx)...", 0, 0, 1},
    {-1, nullptr, 0, 0, 0},
    {kFlyout_MultiSurface, "$$$/Orthelion/Flyout/DoMultiSurfaceSelection=Allow Multi-surface Operations", 0, 0, 1},
    {kFlyout_ClipToSurface, "$$$/Orthelion/Flyout/ClipEditsToSurface=Clip Operations to Surface Edges", 0, 0, 1},
};

// An item's position in the array is the document's value: 0 is Off, 1 is Luminance and 2 is On.
// Reordering the texts would change what a choice does.
const char* const kHealModeItems[3] = {"$$$/Orthelion/optionsbar/marquee/blending/1=Off",
                                       "$$$/Orthelion/optionsbar/marquee/blending/2=Luminance",
                                       "$$$/Orthelion/optionsbar/marquee/blending/3=On"};
const char* const kMoveModeItems[2] = {"$$$/Orthelion/optionsbar/marquee/movemode/1=Destination",
                                       "$$$/Orthelion/optionsbar/marquee/movemode/2=Source"};

namespace {

// Per continuous option, so that an unfinished change of one never makes the next
// change of another a continuation.
std::map<unsigned int, bool>& ContinuousEdits()
{
    // The map is keyed by option id alone, so the state is shared by all documents in the process.
    static std::map<unsigned int, bool> edits;
    return edits;
}

bool IsOne(double v)
{
    // The comparison is exact: 1.0 switches a flag on, and any other number, even 0.999, switches
    // it off.
    return v == 1.0;
}

Kalvex::CNumber Flag(bool on)
{
    return on ? 1.0 : 0.0;
}

struct Managers {
    DocumentData& data;
    SurfacesModeManager& planes;
    MarqueeModeManager& marquee;
    CloneBrushModeManager& clone;
    PaintBrushModeManager& paint;
    MeasurementManager& measure;
};

// Gathers references for one call. The document's data and all five managers are dereferenced
// without a test, so they must exist.
Managers Of(Document& document)
{
    DocumentData& d = *document.GetDocumentData();
    return {d,
            *d.GetSurfacesModeManager(),
            *d.GetMarqueeModeManager(),
            *d.GetCloneBrushModeManager(),
            *d.GetPaintBrushModeManager(),
            *d.GetMeasurementManager()};
}

bool IsItem(const CObjID& id, int n)
{
    // Item ids and option ids are different types, so their numbers are compared.
    return id.GetValue() == FlyoutItem(n).GetValue();
}

void SetBrushOpacity(BrushModeManager& brush, int opacity)
{
    // The setter has to stay between the two bracket calls; both the clone stamp and the brush go
    // through here.
    brush.PreParamEdit();
    brush.SetOpacity(opacity);
    brush.PostParamEdit();
}

} // namespace

CItemID FlyoutItem(int n)
{
    return CItemID::FromValue(kFlyoutItemBase.GetValue() + unsigned(n));
}

CObjID OptionOfItem(const CItemID& item)
{
    // The number is kept unchanged, so the result matches in IsItem and a menu item can be read
    // and applied like any other option.
    return CObjID::FromValue(item.GetValue());
}

// Gives the nearest whole number as a 32-bit value.
int RoundedOption(double v)
{
    const double r = Kalvex::RoundF(v);
    // Converting NaN, an infinity or a number outside the 64-bit range to an integer is undefined,
    // so these give 0. The limit lies just below the largest 64-bit value, about 9.22e18.
    if (!std::isfinite(r) || std::fabs(r) >= 9.2e18)
        return 0;
    // Larger numbers keep their low 32 bits instead of being clamped: 4294967297 becomes 1. Going
    // through unsigned types keeps negative numbers intact, so -1 stays -1.
    return std::int32_t(std::uint32_t(std::uint64_t(std::int64_t(r))));
}

// An option counts as enabled unless its branch says otherwise, and its value is returned even
// when it is disabled. An unknown id gives a disabled 0.
CNumber OptionValue(Document& document, const CObjID& id, bool& enabled)
{
    enabled = true;
    Managers m = Of(document);
    const bool planes = !m.planes.empty();
    // The getters that take these two need somewhere to write; only their return values are used
    // here.
    int low = 0, high = 0;
    if (IsItem(id, kFlyout_ShowEdges))
        return Flag(m.data.GetShowEdges());
    if (IsItem(id, kFlyout_ShowMeasurements))
        return Flag(m.data.GetShowMeasurements());
    if (IsItem(id, kFlyout_RenderGrids)) {
        // The grids can be rendered only when there is a plane and the projection is valid; the
        // stored flag is still reported, so the check mark survives while the item is disabled.
        enabled = planes && m.planes.HasValidProjection();
        return Flag(m.data.GetWriteGrids());
    }
    if (IsItem(id, kFlyout_RenderMeasurements))
        return Flag(m.data.GetWriteMeasurements());
    if (IsItem(id, kFlyout_Return3DLayer))
        return Flag(m.data.GetReturn3DLayer());
    if (IsItem(id, kFlyout_ExportDXF)) {
        // Exports have no state. Their value 0 keeps the menu item unchecked. DXF needs just a
        // plane, while the 3DS and ORX exports below also need a valid projection.
        enabled = planes;
        return 0.0;
    }
    if (IsItem(id, kFlyout_Export3DS) || IsItem(id, kFlyout_ExportORX)) {
        enabled = planes && m.planes.HasValidProjection();
        return 0.0;
    }
    if (IsItem(id, kFlyout_MultiSurface)) {
        enabled = m.data.GetEditSettingsEnabled();
        return Flag(m.data.GetDoMultiSurfaceSelection());
    }
    if (IsItem(id, kFlyout_ClipToSurface)) {
        enabled = m.data.GetEditSettingsEnabled();
        return Flag(m.data.GetClipEditsToSurface());
    }
    if (id == kOpt_GridSize)
        return m.planes.GetActiveTickDistance(low, high);
    if (id == kOpt_PlaneAngle) {
        enabled = m.planes.CanSetAngleForSelection();
        return m.planes.GetAngleForSelection();
    }
    if (id == kOpt_MeasureLength)
        return m.measure.GetActiveLength(low, high);
    if (id == kOpt_MeasureLinkGrid)
        return Flag(m.planes.GetActiveUseGridTicksForMeasureTicks());
    if (id == kOpt_CalcProjection)
        return Flag(m.data.GetCalcProjection());
    if (id == kOpt_AutoRevert)
        return Flag(m.data.GetAutoRevertToEditTool());
    if (id == kOpt_CloneWidth)
        return m.clone.GetBrushWidth();
    if (id == kOpt_CloneHardness)
        return m.clone.GetHardness();
    if (id == kOpt_CloneOpacity)
        return m.clone.GetOpacity();
    if (id == kOpt_CloneBlending)
        return m.clone.GetBlending();
    if (id == kOpt_CloneAlign)
        return Flag(m.clone.GetAligned());
    if (id == kOpt_MarqueeHardness) {
        enabled = m.marquee.CanFeather();
        return m.marquee.GetFeatherWidth(low, high);
    }
    if (id == kOpt_MarqueeOpacity)
        return m.marquee.GetOpacity(low, high);
    if (id == kOpt_MarqueeBlending)
        return m.marquee.GetAdjustLighting(low, high);
    if (id == kOpt_MarqueeMoveMode) {
        enabled = m.marquee.CanMoveMode();
        return m.marquee.GetMoveMode(low, high);
    }
    if (id == kOpt_TransformFlip) {
        enabled = m.marquee.CanHFlip();
        return Flag(m.marquee.GetHFlip());
    }
    if (id == kOpt_TransformFlop) {
        enabled = m.marquee.CanVFlip();
        return Flag(m.marquee.GetVFlip());
    }
    if (id == kOpt_BrushWidth)
        return m.paint.GetBrushWidth();
    if (id == kOpt_BrushHardness)
        return m.paint.GetHardness();
    if (id == kOpt_BrushOpacity)
        return m.paint.GetOpacity();
    if (id == kOpt_BrushBlending)
        return m.paint.GetBlending();
    if (id == kOpt_BrushColor) {
        const RGBColor& c = m.paint.GetCurrentBrushColor();
        // Red, green and blue are packed into one number with red highest: 255, 128, 0 gives
        // 16711680 + 32768 + 0 = 16744448.
        return double(c.r) * 65536.0 + double(c.g) * 256.0 + double(c.b);
    }
    enabled = false;
    return 0.0;
}

// Returns true for each id it knows, even if nothing was changed, and false for an unknown one, so
// that the caller can pass the message on. The commit flag matters to the continuous options, the
// marquee's hardness and opacity, and its blending; the other branches apply the number at once.
bool ApplyOption(Document& document, const CObjID& id, const CNumber& number, bool commit)
{
    Managers m = Of(document);
    const double v = number;
    // Numeric settings take this rounded value. The flips also test it, so 0.9 switches a flip on,
    // while the flags tested with IsOne need exactly 1.
    const int rounded = RoundedOption(v);
    ExportCommands* exports = ExportCommands::Get();
    if (IsItem(id, kFlyout_ShowEdges))
        m.data.SetShowEdges(IsOne(v));
    else if (IsItem(id, kFlyout_ShowMeasurements))
        m.data.SetShowMeasurements(IsOne(v));
    else if (IsItem(id, kFlyout_RenderGrids))
        m.data.SetWriteGrids(IsOne(v));
    else if (IsItem(id, kFlyout_RenderMeasurements))
        m.data.SetWriteMeasurements(IsOne(v));
    else if (IsItem(id, kFlyout_Return3DLayer))
        m.data.SetReturn3DLayer(IsOne(v));
    else if (IsItem(id, kFlyout_ExportDXF)) {
        // Without registered export commands the item does nothing, yet still counts as handled.
        if (exports)
            exports->DocumentToDXF(document);
    } else if (IsItem(id, kFlyout_Export3DS)) {
        if (exports)
            exports->DocumentTo3ds(document);
    } else if (IsItem(id, kFlyout_ExportORX)) {
        if (exports)
            exports->DocumentToORX(document);
    } else if (IsItem(id, kFlyout_MultiSurface))
        m.data.SetDoMultiSurfaceSelection(IsOne(v));
    else if (IsItem(id, kFlyout_ClipToSurface))
        m.data.SetClipEditsToSurface(IsOne(v));
    else if (id == kOpt_GridSize || id == kOpt_PlaneAngle || id == kOpt_MeasureLength) {
        // A change begins when none is open for this option and stays open until a commit.
        // Dragging through 10, 20 and a committed 30 passes begin as true, false, false and commit
        // as false, false, true. A single committed value passes both as true. The reference stays
        // valid if the setter leads to changes of other options, but ForgetContinuousEdits must
        // not run before the assignment below.
        bool& open = ContinuousEdits()[id.GetValue()];
        const bool begin = !open;
        if (id == kOpt_GridSize)
            m.planes.SetActiveTickDistance(v, begin, commit);
        else if (id == kOpt_PlaneAngle)
            m.planes.SetAngleForSelection(v, begin, commit);
        else
            m.measure.SetActiveLength(v, begin, commit);
        // Set after the setter has returned, so if the setter throws, the former state remains.
        open = !commit;
    } else if (id == kOpt_MeasureLinkGrid)
        m.planes.SetActiveUseGridTicksForMeasureTicks(IsOne(v));
    else if (id == kOpt_CalcProjection)
        m.data.SetCalcProjection(IsOne(v));
    else if (id == kOpt_AutoRevert)
        m.data.SetAutoRevertToEditTool(IsOne(v));
    else if (id == kOpt_CloneWidth)
        m.clone.SetBrushWidth(rounded);
    else if (id == kOpt_CloneHardness)
        m.clone.SetHardness(rounded);
    else if (id == kOpt_CloneOpacity)
        SetBrushOpacity(m.clone, rounded);
    else if (id == kOpt_CloneBlending)
        m.clone.SetBlending(rounded);
    else if (id == kOpt_CloneAlign)
        m.clone.SetAligned(IsOne(v));
    else if (id == kOpt_MarqueeHardness)
        m.marquee.SetFeatherWidth(rounded, commit);
    else if (id == kOpt_MarqueeOpacity)
        m.marquee.SetOpacity(rounded, commit);
    else if (id == kOpt_MarqueeBlending) {
        // Intermediate values are dropped but reported as handled; the lighting changes once, with
        // the final choice.
        if (commit)
            m.marquee.SetAdjustLighting(rounded);
    } else if (id == kOpt_MarqueeMoveMode)
        m.marquee.SetMoveMode(rounded);
    else if (id == kOpt_TransformFlip)
        m.marquee.SetHFlip(rounded == 1);
    else if (id == kOpt_TransformFlop)
        m.marquee.SetVFlip(rounded == 1);
    else if (id == kOpt_BrushWidth)
        m.paint.SetBrushWidth(rounded);
    else if (id == kOpt_BrushHardness)
        m.paint.SetHardness(rounded);
    else if (id == kOpt_BrushOpacity)
        SetBrushOpacity(m.paint, rounded);
    else if (id == kOpt_BrushBlending)
        m.paint.SetBlending(rounded);
    else if (id == kOpt_BrushColor) {
        // Undoes the packing in OptionValue: 16744448 gives 255, 128 and 0. Each cast keeps the
        // low eight bits, and bits above the lowest 24 are ignored.
        const std::uint32_t bits = std::uint32_t(rounded);
        RGBColor c;
        c.flag = 0;
        c.r = std::uint8_t(bits >> 16);
        c.g = std::uint8_t(bits >> 8);
        c.b = std::uint8_t(bits);
        m.paint.SetCurrentBrushColor(c);
    } else
        return false;
    return true;
}

bool ContinuousEditOpen(const CObjID& id)
{
    auto it = ContinuousEdits().find(id.GetValue());
    // Uses find because the index operator would add an entry for an option that was never
    // changed; a missing entry means no open edit.
    return it != ContinuousEdits().end() && it->second;
}

// Makes the next change of every continuous option a new beginning, even where the last one was
// never committed. Documents share the map, so the open edits of all of them are dropped.
void ForgetContinuousEdits()
{
    ContinuousEdits().clear();
}

bool HasSomethingToApply(Document& document)
{
    DocumentData& d = *document.GetDocumentData();
    // Either a step that can be undone or one of three output flags is enough. When all edits have
    // been undone, a flag such as the one for writing grids still keeps the result true. The
    // display flags for edges and measurements don't count.
    return d.GetMultiUndoer()->CanUndo() || d.GetWriteGrids() || d.GetWriteMeasurements() || d.GetReturn3DLayer();
}

} // namespace Tavolin

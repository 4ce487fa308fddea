/*
 * Connects the palette's buttons with the document's current tool through one table of ids, tool
 * numbers and icons. A selection in the palette reaches the document through ToolChanged, and a
 * tool change in the document comes back through ListenToMessage, which selects the matching
 * button. Undo messages run KickToolsState, which works out the usable tools with ToolsStateFor,
 * replaces a current tool that is no longer usable and then updates the buttons.
 */
#include "plugin/shell/ToolSet.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/SurfacesModeManager.h"
#include "framework/controls/drawn/CToolButton.h"

namespace Tavolin {

using Kalvex::CObjID;

const CObjID kTool_MainSet("tavolin/tool/set/main");
const CObjID kTool_MainGroup("tavolin/tool/group/main");
const CObjID kTool_Arrow("tavolin/tool/arrow");
const CObjID kTool_Create("tavolin/tool/create");
const CObjID kTool_Marquee("tavolin/tool/marquee");
const CObjID kTool_Stamp("tavolin/tool/stamp");
const CObjID kTool_Transform("tavolin/tool/transform");
const CObjID kTool_Hand("tavolin/tool/hand");
const CObjID kTool_Zoom("tavolin/tool/zoom");
const CObjID kTool_Eyedropper("tavolin/tool/eyedropper");
const CObjID kTool_Brush("tavolin/tool/brush");
const CObjID kTool_Measure("tavolin/tool/measure");

namespace {

// One row ties a tool's three identities together; the lookups below and the buttons built by
// ToolSet all come from these rows.
struct ToolRow {
    const CObjID* id;
    ToolID tool;
    const char* icon;
};

// In the palette's order.
const ToolRow kTools[] = {
    {&kTool_Arrow, kToolEditPlane, "TB_editPlane.png"},
    {&kTool_Create, kToolCreatePlane, "TB_createPlane.png"},
    {&kTool_Marquee, kToolMarquee, "TB_planeSelect.png"},
    {&kTool_Stamp, kToolCloneStamp, "TB_clonebrush.png"},
    {&kTool_Brush, kToolBrush, "TB_paintbrush.png"},
    {&kTool_Transform, kToolTransform, "TB_transform.png"},
    {&kTool_Eyedropper, kToolEyedropper, "TB_eyedropper.png"},
    {&kTool_Measure, kToolMeasure, "TB_measure.png"},
    {&kTool_Hand, kToolHand, "TB_hand.png"},
    {&kTool_Zoom, kToolZoom, "TB_zoom.png"},
};

} // namespace

ToolID FrameworkToCore(const CObjID& id)
{
    for (const ToolRow& row : kTools)
        if (*row.id == id)
            return row.tool;
    // The fallback looks the same as a real match for the arrow; a caller that must tell them
    // apart maps the result back, as KickToolsState does.
    return kToolEditPlane;
}

CObjID CoreToFramework(ToolID tool)
{
    for (const ToolRow& row : kTools)
        if (row.tool == tool)
            return *row.id;
    return kTool_Arrow;
}

const char* ToolIconName(ToolID tool)
{
    for (const ToolRow& row : kTools)
        if (row.tool == tool)
            return row.icon;
    return nullptr;
}

// With planes, marquee state 0 and transform current, only transform is disabled and the marquee
// replaces it. Without planes, a current brush gives way to create plane, which is not a plane
// tool and so is never disabled itself.
ToolsState ToolsStateFor(bool hasPlanes, int marqueeState, ToolID current)
{
    ToolsState state;
    if (!hasPlanes)
        state.disabled = kPlaneTools;
    else if (marqueeState != 2)
        state.disabled = ToolBit(kToolTransform);
    if (state.disabled & ToolBit(current)) {
        if (hasPlanes && current == kToolTransform)
            state.replacement = kToolMarquee;
        else
            state.replacement = hasPlanes ? kToolEditPlane : kToolCreatePlane;
    }
    return state;
}

ToolsState ToolsStateFor(Document const& document)
{
    DocumentData const& data = *document.GetDocumentData();
    const bool hasPlanes = !data.GetSurfacesModeManager()->empty();
    // Without a marquee manager the state counts as 0, so transform is disabled.
    const MarqueeModeManager* marquee = data.GetMarqueeModeManager();
    return ToolsStateFor(hasPlanes, marquee ? marquee->GetState() : 0, data.GetCurTool());
}

namespace {
// The first tool message of the process also settles which tools are usable.
bool gToolsKicked = false;
} // namespace

ToolSet::ToolSet(Document* document) : CToolSet(kTool_MainSet), document_(document)
{
    DocumentData& data = *document_->GetDocumentData();
    data.RegisterForCurrentTool(this);
    data.GetMultiUndoer()->RegisterForUndoState(this);
    group_ = new Kalvex::CToolGroup(*this, kTool_MainGroup);
    for (const ToolRow& row : kTools)
        tools_.push_back(new DblClickTool(*group_, row.icon, *row.id));
}

ToolSet::~ToolSet()
{
    // Each tool leaves the group before it is deleted, and the group goes last because RemoveTool
    // needs it.
    for (Kalvex::CTool* tool : tools_) {
        group_->RemoveTool(*tool);
        delete tool;
    }
    tools_.clear();
    delete group_;
    group_ = nullptr;
}

void ToolSet::ToolChanged(Kalvex::CToolGroup*, Kalvex::CTool* newTool, Kalvex::CToolGroup*, Kalvex::CTool*)
{
    if (!newTool)
        return;
    const ToolID tool = FrameworkToCore(newTool->ID());
    DocumentData& data = *document_->GetDocumentData();
    // Stops the echo: a selection that came from the document already matches its current tool and
    // is not sent back.
    if (tool != data.GetCurTool())
        data.SetCurTool(tool);
}

void ToolSet::ListenToMessage(ToolID tool)
{
    SelectTool(group_->FindTool(CoreToFramework(tool)));
    // The flag is shared by the whole process, so a later ToolSet does not get this first update.
    // It is set before the call because KickToolsState may change the tool and so lead back here.
    if (!gToolsKicked) {
        gToolsKicked = true;
        KickToolsState();
    }
}

void ToolSet::ListenToMessage(MultiUndoer::UndoerNotifyState)
{
    KickToolsState();
}

void ToolSet::KickToolsState()
{
    const ToolsState state = ToolsStateFor(*document_);
    // The replacement becomes current before the old tool's button is disabled.
    if (state.replacement != kNoTool)
        document_->GetDocumentData()->SetCurTool(state.replacement);
    for (Kalvex::CToolButton* button : Buttons()) {
        const ToolID tool = FrameworkToCore(button->ID());
        // An id outside the table maps to edit plane and back to kTool_Arrow, not to itself, so
        // foreign buttons are skipped. Create plane, eyedropper, hand and zoom are left as they
        // are too.
        if (!(CoreToFramework(tool) == button->ID()) || !(kPlaneTools & ToolBit(tool)))
            continue;
        if (state.disabled & ToolBit(tool))
            button->Disable();
        else
            button->Enable();
    }
}

void ToolSet::ToolDblClicked(const Kalvex::CObjID& id)
{
    document_->GetDocumentData()->BroadcastToolDblClick(FrameworkToCore(id));
}

DblClickTool::DblClickTool(Kalvex::CToolGroup& group, const char* iconName, Kalvex::CObjID id)
    : CTool(group, iconName, id)
{}

bool DblClickTool::ButtonMultiClick(unsigned int count)
{
    // Only the second click counts; a third in the same run returns false and sends nothing more.
    if (count != 2)
        return false;
    if (auto* set = dynamic_cast<ToolSet*>(GetSet()))
        set->ToolDblClicked(ID());
    return true;
}

} // namespace Tavolin

#pragma once
// The tool palette: the framework tool set of the core's ten tools, their ids mapped
// both ways, and which tools the document can use now (the plane tools need a plane,
// the transform tool a floating duplicate), with the tool that replaces a current
// tool that became unusable.
#include <cstdint>
#include <list>

#include "core/model/Listener.h"
#include "core/model/MultiUndoer.h"
#include "core/model/ToolID.h"
#include "framework/controls/drawn/CToolSet.h"
#include "framework/foundation/CObjID.h"

namespace Tavolin {

class Document;

extern const Kalvex::CObjID kTool_MainSet;
extern const Kalvex::CObjID kTool_MainGroup;
extern const Kalvex::CObjID kTool_Arrow;
extern const Kalvex::CObjID kTool_Create;
extern const Kalvex::CObjID kTool_Marquee;
extern const Kalvex::CObjID kTool_Stamp;
extern const Kalvex::CObjID kTool_Transform;
extern const Kalvex::CObjID kTool_Hand;
extern const Kalvex::CObjID kTool_Zoom;
extern const Kalvex::CObjID kTool_Eyedropper;
extern const Kalvex::CObjID kTool_Brush;
extern const Kalvex::CObjID kTool_Measure;

// Tool 1 for an id outside the ten.
ToolID FrameworkToCore(const Kalvex::CObjID& id);
// kTool_Arrow for a value outside 1 to 10.
Kalvex::CObjID CoreToFramework(ToolID tool);

// A set of tools as bits 1 << tool.
using ToolMask = std::uint32_t;
constexpr ToolMask ToolBit(ToolID tool)
{
    return tool >= 0 && tool < 32 ? ToolMask(1) << tool : 0;
}
// Edit plane, marquee, clone stamp, transform, brush and measure.
constexpr ToolMask kPlaneTools = ToolBit(kToolEditPlane) | ToolBit(kToolMarquee) | ToolBit(kToolCloneStamp)
    | ToolBit(kToolTransform) | ToolBit(kToolBrush) | ToolBit(kToolMeasure);

struct ToolsState {
    ToolMask disabled = 0;
    // The tool to make current, or kNoTool to keep the current one.
    ToolID replacement = kNoTool;
};

// Without planes every plane tool is disabled, with planes but no floating duplicate
// (marquee state 2) the transform tool; a disabled current tool gives way to the
// marquee (transform with planes), the edit-plane tool (planes) or create plane.
ToolsState ToolsStateFor(bool hasPlanes, int marqueeState, ToolID current);
// The same for the document as it stands.
ToolsState ToolsStateFor(Document const& document);

// The icon resource of a tool's button.
const char* ToolIconName(ToolID tool);

// The palette's one tool set: ten tools in one group whose selection follows the
// core's current tool and back, with the buttons of the tools the document cannot use
// disabled after every change of the undo history.
class ToolSet : public Kalvex::CToolSet,
                public Listener<ToolID const>,
                public Listener<MultiUndoer::UndoerNotifyState> {
public:
    explicit ToolSet(Document* document);
    ~ToolSet() override;

    void ToolChanged(Kalvex::CToolGroup* newGroup, Kalvex::CTool* newTool, Kalvex::CToolGroup* oldGroup,
                     Kalvex::CTool* oldTool) override;
    void ListenToMessage(ToolID tool) override;
    void ListenToMessage(MultiUndoer::UndoerNotifyState state) override;

    void KickToolsState();
    void ToolDblClicked(const Kalvex::CObjID& id);

    Document* GetDocument() const { return document_; }
    Kalvex::CToolGroup* GetGroup() const { return group_; }
    const std::list<Kalvex::CTool*>& Tools() const { return tools_; }

private:
    Kalvex::CToolGroup* group_ = nullptr;
    std::list<Kalvex::CTool*> tools_;
    Document* document_;
};

// A palette tool whose button's double click the core's tool keys give meaning.
class DblClickTool : public Kalvex::CTool {
public:
    DblClickTool(Kalvex::CToolGroup& group, const char* iconName, Kalvex::CObjID id);
    bool ButtonMultiClick(unsigned int count) override;
};

} // namespace Tavolin

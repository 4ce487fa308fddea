#pragma once
// The tool palette's ids and rules: the framework's tool ids of the core's ten tools,
// mapped both ways, and which tools the document can use now (the plane tools need a
// plane, the transform tool a floating duplicate), with the tool that replaces a
// current tool that became unusable.
#include <cstdint>

#include "core/model/ToolID.h"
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

} // namespace Tavolin

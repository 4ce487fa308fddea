/*
 * Turns help values into localisable strings and tools into their default help values. The two
 * lookups are independent but are meant to be chained: a tool gives a help value, and that value
 * is the index of its string in one constant table. Neither lookup keeps state or fails; input
 * outside the known range gives an empty string or kHelpNone.
 */
#include "core/tools/HelperTextTable.h"

#include <array>

namespace Tavolin {

namespace {

// The position in this array is the help value, so the order must follow EHelperText, and a new
// text needs its value, its place here and the array size changed together. Entry 0 is the empty
// text, which leaves 1 to 33 for real ones; for example 9 is the hand tool's text and 33 the last.
// Long texts are split into adjacent literals that the language joins, so the commas alone
// separate entries: a lost comma would merge two texts, shift all later ones down by one and leave
// a null pointer at the end, and it would still compile.
constexpr std::array<char const*, 34> kTexts = {
    "",
    "$$$/Orthelion/Tool/HelperText/arrow=Select, edit, move and resize planes.",
    "$$$/Orthelion/Tool/HelperText/create=Click the four corners of a perspective plane or object in the image to "
    "create an editing plane. Tear off perpendicular planes from the stretch nodes of existing planes.",
    "$$$/Orthelion/Tool/HelperText/marquee/mac=Click+drag in a plane to select an area on that plane. Opt+drag a "
    "selection to copy an area to a new destination. Cmd+drag a selection to fill the area with the source image.",
    "$$$/Orthelion/Tool/HelperText/stamp/mac=Opt+click in a plane, to set a source point for the clone. Once source "
    "point is set, click+drag to paint or clone. Shift+click to extend the stoke to last click.",
    "$$$/Orthelion/Tool/HelperText/brush=Click+drag in a plane to paint. Shift+click to extend the stoke to last "
    "click. Select Heal Luminance to adapt paint to shadows or texture.",
    "$$$/Orthelion/Tool/HelperText/transform=Scale, rotate and flip the current floating selection.",
    "$$$/Orthelion/Tool/HelperText/eyedropper=Click to select a color for painting. Click on the color swatch to "
    "open the color picker.",
    "$$$/Orthelion/Tool/HelperText/measure=Click two points to measure a distance. Edit the distance to set the "
    "scale for measurement.",
    "$$$/Orthelion/Tool/HelperText/hand=Click+drag, to scroll the image in the preview window.",
    "$$$/Orthelion/Tool/HelperText/Zoom/mac=Click to zoom-in on the image in the preview window. Opt+click to "
    "zoom-out. Click+drag to zoom-in on an area.",
    "$$$/Orthelion/Tool/HelperText/actions/select_surface=Click to select the plane.",
    "$$$/Orthelion/Tool/HelperText/actions/move_surface=Click+drag to reposition the plane.",
    "$$$/Orthelion/Tool/HelperText/actions/stretch_surface/mac=Click+drag to resize the plane. Cmd+drag to create a "
    "perpendicular plane. Opt+drag to rotate the connection between this plane and its parent.",
    "$$$/Orthelion/Tool/HelperText/actions/rotate_surface/mac=Click+drag to change the angle between this plane and "
    "its parent. Cmd+drag to create a perpendicular plane.",
    "$$$/Orthelion/Tool/HelperText/actions/reform_surface=Click+drag to adjust the plane. Line up the grid with "
    "perspective content in the image.",
    "$$$/Orthelion/Tool/HelperText/actions/tearoff_surface=Click+drag to create a new plane perpendicular to the "
    "current plane. Contents and selections may be moved across planes.",
    "$$$/Orthelion/Tool/HelperText/actions/move_selection/mac=Click+drag to reposition the selection. Opt+drag to "
    "create a floating selection. Cmd+drag the selection to fill the area with the source image.",
    "$$$/Orthelion/Tool/HelperText/actions/create_floating=Click+drag create floating selection of the selected "
    "area.",
    "$$$/Orthelion/Tool/HelperText/actions/move_floating_transform=Click+drag to move the floating selection to a "
    "new location. Press (M) to select the Marquee tool.",
    "$$$/Orthelion/Tool/HelperText/actions/move_floating=Click+drag to move the floating selection to a new "
    "location. Adjust Feather, Opacity and Heal while a floating selection is active. Press (T) to transform.",
    "$$$/Orthelion/Tool/HelperText/actions/srcedup_selection=Click+drag to fill the selection with the source image.",
    "$$$/Orthelion/Tool/HelperText/actions/rotate_floating=Click+drag to rotate the floating selection.",
    "$$$/Orthelion/Tool/HelperText/actions/scale_floating/mac=Click+drag to scale the floating selection. "
    "Shift+drag to constrain the aspect ratio of the selection. Opt+drag to resize from center.",
    "$$$/Orthelion/Tool/HelperText/actions/creating_surface=Nodes may be repositioned by clicking on them.  Press "
    "Backspace or Delete to delete the last node.",
    "$$$/Orthelion/Tool/HelperText/actions/over_during_create=Click+drag a node to reposition it. Press Backspace "
    "or Delete to delete the last node.",
    "$$$/Orthelion/Tool/HelperText/SelectionMeasurement=Selection is ^0 by ^1.",
    "$$$/Orthelion/Tool/HelperText/SurfaceMeasurement=Plane is ^0 by ^1.",
    "$$$/Orthelion/Tool/HelperText/SurfaceAngle=Plane angle to parent ^0.",
    "$$$/Orthelion/Tool/HelperText/SelectMeasurement/mac=Click to select the measurement. Cmd+arrow keys resize and "
    "rotate a selected measurement.",
    "$$$/Orthelion/Tool/HelperText/actions/OffsetMeasurement/mac=Click+drag to reposition the measurement. Opt+drag "
    "to reposition a copy.",
    "$$$/Orthelion/Tool/HelperText/actions/CreateMeasurement=Click+drag to create a measurement.",
    "$$$/Orthelion/Tool/HelperText/actions/EditMeasurement/mac=Click+drag to reposition this end of the "
    "measurement. Cmd+arrow keys resize and rotate a selected measurement.",
    "$$$/Orthelion/Tool/HelperText/actions/MoveEndPointMeasurement/mac=Shift+drag to constrain length. Cmd+drag to "
    "constrain angle. Opt+drag to constrain to current direction.",
};

} // namespace

// The returned pointer refers to a string literal, so it stays valid for the whole run and the
// caller must not free it. The result is the full entry with key path, default text and parameter
// marks; nothing is translated or filled in here.
char const* GetHelperTextKey(EHelperText value)
{
    // The lower test also keeps negative values from becoming huge indexes in the cast below. The
    // size is cast to int so that both sides compare as signed numbers: 33 passes, 34 and -1 give
    // the empty text.
    if (value < 1 || value >= static_cast<int>(kTexts.size()))
        return "";
    return kTexts[static_cast<std::size_t>(value)];
}

// The tools are matched by name rather than by arithmetic on their values, so the order of ToolID
// and that of the help texts may change independently.
EHelperText DefaultHelpTextForTool(ToolID tool)
{
    switch (tool) {
    case kToolEditPlane:
        return kHelpEditPlaneTool;
    case kToolCreatePlane:
        return kHelpCreatePlaneTool;
    case kToolMarquee:
        return kHelpMarqueeTool;
    case kToolCloneStamp:
        return kHelpStampTool;
    case kToolTransform:
        return kHelpTransformTool;
    case kToolHand:
        return kHelpHandTool;
    case kToolZoom:
        return kHelpZoomTool;
    case kToolEyedropper:
        return kHelpEyedropperTool;
    case kToolBrush:
        return kHelpBrushTool;
    case kToolMeasure:
        return kHelpMeasureTool;
    // A tool added to ToolID without a case here ends up with no default help instead of an error.
    default:
        return kHelpNone;
    }
}

} // namespace Tavolin

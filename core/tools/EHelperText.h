#pragma once
// The lines of help the options bar can show: one default per tool and the
// tracking texts of what the mouse is over or doing. 0 and any value outside
// 1..33 show an empty line.
#include <cstdint>

namespace Tavolin {

enum EHelperText : std::int32_t {
    kHelpNone = 0,
    kHelpEditPlaneTool = 1,
    kHelpCreatePlaneTool = 2,
    kHelpMarqueeTool = 3,
    kHelpStampTool = 4,
    kHelpBrushTool = 5,
    kHelpTransformTool = 6,
    kHelpEyedropperTool = 7,
    kHelpMeasureTool = 8,
    kHelpHandTool = 9,
    kHelpZoomTool = 10,
    kHelpSelectSurface = 11,
    kHelpMoveSurface = 12,
    kHelpStretchSurface = 13,
    kHelpRotateSurface = 14,
    kHelpReformSurface = 15,
    kHelpTearoffSurface = 16,
    kHelpMoveSelection = 17,
    kHelpCreateFloating = 18,
    kHelpMoveFloatingTransform = 19,
    kHelpMoveFloating = 20,
    kHelpSourceDuplicateSelection = 21,
    kHelpRotateFloating = 22,
    kHelpScaleFloating = 23,
    kHelpCreatingSurface = 24,
    kHelpOverDuringCreate = 25,
    kHelpSelectionMeasurement = 26,
    kHelpSurfaceMeasurement = 27,
    kHelpSurfaceAngle = 28,
    kHelpSelectMeasurement = 29,
    kHelpOffsetMeasurement = 30,
    kHelpCreateMeasurement = 31,
    kHelpEditMeasurement = 32,
    kHelpMoveEndPointMeasurement = 33,
};

} // namespace Tavolin

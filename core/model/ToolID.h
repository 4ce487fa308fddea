#pragma once
// The tools of the editor and the editing mode the current tool selects. Both
// are 32-bit and hold any value a caller passes; only the named ones mean a tool
// or a mode.
#include <cstdint>

namespace Tavolin {

enum ToolID : std::int32_t {
    kNoTool = 0, // before the first tool is selected
    kToolEditPlane = 1,
    kToolCreatePlane = 2,
    kToolMarquee = 3,
    kToolCloneStamp = 4,
    kToolTransform = 5,
    kToolHand = 6,
    kToolZoom = 7,
    kToolEyedropper = 8,
    kToolBrush = 9,
    kToolMeasure = 10,
};

} // namespace Tavolin

// Declared outside the core namespace: the shell and the layers share it as is.
enum EditingMode : std::int32_t {
    kEditingModePlanes = 0,
    kEditingModeCloneStamp = 1,
    kEditingModeBrush = 2,
    kEditingModeMarquee = 3,
    kEditingModeMeasure = 4,
};

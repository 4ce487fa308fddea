#pragma once
// The state all views share, main thread only: the mouse view, the drag view, the
// last-click record of multi-click counting, the depth of nested backing-scale
// changes, the tracker that paints in a view's place and the drawing layer's hooks.
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/ui/CView.h"

namespace Kalvex {

struct ViewClassState {
    struct LastClick {
        CView* view = nullptr;
        CObjID button;
        double x = 0, y = 0;
        CSystemTime time;
        unsigned int count = 0;
    };
    CView* mouseView = nullptr;
    CView* dragView = nullptr;
    LastClick click;
    int scaleDepth = 0;
    CViewPaintTracker* tracker = nullptr;
    CViewDrawingHooks hooks;
};

ViewClassState& ViewClass();

} // namespace Kalvex

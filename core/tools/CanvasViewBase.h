#pragma once
// The layered view of the editing dialog's canvas, zoomable from 1/16 to 16.
#include "core/tools/LayeredView.h"

namespace Tavolin {

class CanvasViewBase : public LayeredView {
public:
    explicit CanvasViewBase(FrameworkView* view) : LayeredView(view) {}

    Point<double> ZoomMin() const override;
    Point<double> ZoomMax() const override;
};

} // namespace Tavolin

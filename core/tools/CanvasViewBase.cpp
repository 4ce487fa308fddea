/*
 * Gives the canvas its smallest and largest zoom, the same on both axes.
 */
#include "core/tools/CanvasViewBase.h"

namespace Tavolin {

Point<double> CanvasViewBase::ZoomMin() const
{
    return Point<double>(1.0 / 16.0, 1.0 / 16.0);
}

Point<double> CanvasViewBase::ZoomMax() const
{
    return Point<double>(16.0, 16.0);
}

} // namespace Tavolin

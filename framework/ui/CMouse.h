#pragma once
// Static queries of the pointer: where it is (framework screen coordinates, y down
// from the top of the main screen), whether a button is held, and waiting for the
// next mouse event while tracking.

#include "framework/foundation/CPoint.h"

namespace Kalvex {

class CMouse {
public:
    static CPointD Location();
    static void Location(CPointD& out);
    // Waits at most timeout seconds for a mouse-up, move or drag; out is where the
    // pointer is. True while a button is still held.
    static bool TrackMouseLocation(double timeout, CPointD& out);
    // Whether the left, right or middle button is down.
    static bool ButtonDown();
};

} // namespace Kalvex

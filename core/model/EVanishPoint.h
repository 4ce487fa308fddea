#pragma once
// Names of the three vanishing points of a plane group (also the world axes x,
// y, z) and of the lines between them. Both are plain enumerations so that
// stored integers convert directly.

namespace Tavolin {

enum EVanishPoint : int {
    kVP0 = 0,
    kVP1 = 1,
    kVP2 = 2,
};

// The line through two vanishing points; it also names a plane's vanishing line,
// its measure-point line and its measure bar. Built from locations, line 0 runs
// from vanishing point 0 to 1, line 1 from 1 to 2, line 2 from 2 to 0.
enum E_VanishOrMeasureLine : int {
    kLine01 = 0,
    kLine12 = 1,
    kLine02 = 2,
};

} // namespace Tavolin

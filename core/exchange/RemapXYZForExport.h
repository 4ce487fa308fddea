#pragma once
// Which world axis each axis of an export file takes.

#include <map>

#include "core/model/EVanishPoint.h"
#include "core/model/XYZPoint.h"

namespace Tavolin {

// File axis 0, 1, 2 (x, y, z) to the vanishing point whose axis it takes.
using AxisTable = std::map<int, EVanishPoint>;

// {0: 0, 1: 1, 2: 2}, the table every export uses.
AxisTable IdentityAxisTable();

// x on the axis of table[0], y on table[1], z on table[2]; the table must hold
// all three keys (std::out_of_range otherwise).
XYZPoint RemapXYZForExport(XYZPoint const& p, AxisTable const& table);

} // namespace Tavolin

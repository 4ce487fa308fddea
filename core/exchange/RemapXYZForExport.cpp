/*
 * Supplies the identity axis table and reorders a point's coordinates through a table, one lookup
 * per file axis.
 */
#include "core/exchange/RemapXYZForExport.h"

namespace Tavolin {

AxisTable IdentityAxisTable()
{
    return AxisTable{{0, kVP0}, {1, kVP1}, {2, kVP2}};
}

XYZPoint RemapXYZForExport(XYZPoint const& p, AxisTable const& table)
{
    return XYZPoint(p.GetByVPConst(table.at(0)), p.GetByVPConst(table.at(1)), p.GetByVPConst(table.at(2)));
}

} // namespace Tavolin

#pragma once
// The text blocks of a DXF release 10 file ("AC1006"): one item per line,
// each line ended by a single line feed, numbers in the %g form.

#include "core/model/OByteStream.h"
#include "core/model/XYZPlane.h"
#include "core/model/XYZPoint.h"

namespace Tavolin {

// Header, line-type, layer and style tables, empty blocks section, and the
// opening of the entities section: 106 lines.
void WriteDXFHead(OByteStream& out);
// A 3DFACE on layer "1" with the corners 0, 1, 3, 2: 30 lines.
void WriteDXFFace(OByteStream& out, XYZPlane const& corners);
// A 3DLINE on layer "2": 18 lines.
void WriteDXFLine(OByteStream& out, XYZPoint const& first, XYZPoint const& second);
// The end of the entities section and "EOF": 4 lines.
void WriteDXFTail(OByteStream& out);

} // namespace Tavolin

#pragma once
// The DXF export: every plane with a valid projection as a 3DFACE and the
// measurements lying on it as 3DLINEs, in the planes' 3-D space.

#include <string>

#include "core/exchange/ExportFolder.h"
#include "core/model/Document.h"
#include "core/model/OByteStream.h"

namespace Tavolin {

// The whole file: head, then per plane in the planes manager's order its face
// followed by its measurements' lines, then the tail. A plane whose projection
// is not valid is left out with its measurements. Failures are thrown.
void WriteDXF(Document const& document, OByteStream& out);

// Writes name with its extension replaced by ".dxf" ("plan.txt" gives
// "plan.dxf") into the folder, replacing any file of that name. Failures are
// thrown; a file already made keeps what was written before the failure.
void DocumentToDXF(Document const& document, ExportFolder& folder, std::string name);

} // namespace Tavolin

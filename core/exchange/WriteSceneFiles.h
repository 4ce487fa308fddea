#pragma once
// The 3D scene export: in one run a 3DS file (one textured four-corner mesh
// and one material per plane, and a camera), the camera and plane exchange
// file (".orx") and one PNG texture per plane, side by side in one folder.

#include <string>

#include "core/exchange/ExportFolder.h"
#include "core/model/Document.h"

namespace Tavolin {

// name loses its extension in place and gives base name B: the files are
// B.3ds, B.orx and the textures named from B (TextureFileName), each replacing
// a file of that name. With scaleForDisplay and a dialog whose backing scale
// factor f exceeds 1, the plane model is scaled by f for the export (so that
// the files are in image pixels) and back by 1 / f on every exit.
// A plane whose projection is not valid for 3-D makes the export throw the
// 16-bit code -128 before any file is made. A texture that cannot be made or
// written leaves the rest of the export going; export_error naming every such
// texture is thrown once all files are written. Other failures are thrown at
// once.
void WriteSceneFiles(Document& document, std::string& name, ExportFolder& folder, bool scaleForDisplay);

} // namespace Tavolin

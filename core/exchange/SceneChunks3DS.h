#pragma once
// The chunks of the 3D scene export: the fixed tree, one material and one
// textured four-corner mesh per plane, and the camera.

#include <memory>
#include <string>

#include "core/exchange/Chunk_3DS.h"
#include "core/exchange/RemapXYZForExport.h"
#include "core/model/SurfaceBox.h"
#include "core/model/XYZPlane.h"

namespace Tavolin {

struct SceneTree3DS {
    std::shared_ptr<Chunk_3DS> main; // 4D4D, the root
    std::shared_ptr<Chunk_3DS> scene; // 3D3D, to which planes and camera are added
};

// Main chunk with file version, scene data (mesh version, master scale, the
// fixed settings and the ambient light) and keyframer header.
SceneTree3DS MakeSceneTree3DS();

// Appends the plane's material AFFF and its object 4000 (points, texture
// coordinates, two faces with their material group) to the scene chunk. The
// corners are those of the plane's 3-D quad; box orients the faces and the
// texture.
void AddSurfaceChunks3DS(Chunk_3DS& scene, AxisTable const& table, std::string const& textureName,
                         XYZPlane const& corners, SurfaceBox const& box);

// Appends the camera object "Camera": location and point of interest through
// the table, roll, and the lens 2400 / angle of view (degrees).
void AddCameraChunk3DS(Chunk_3DS& scene, AxisTable const& table, XYZPoint const& location,
                       XYZPoint const& pointOfInterest, double roll, double angleOfView);

} // namespace Tavolin

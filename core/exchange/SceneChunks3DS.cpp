/*
 * Builds a 3DS scene in memory as a tree of nested chunks. MakeSceneTree3DS comes first, and its
 * scene chunk is then passed to the functions that append surfaces and cameras. Small helpers wrap
 * values as chunks and nest them, in the order given. Points pass through the axis table on their
 * way in, so the same table should serve every surface and camera of one scene.
 */
#include "core/exchange/SceneChunks3DS.h"

#include <initializer_list>
#include <utility>

#include "core/exchange/SceneFileNames.h"
#include "core/model/LineGeometry.h"

namespace Tavolin {

namespace {

// T is deduced from the argument and selects the chunk type, so suffixes and casts at the calls
// matter: 1.0 in place of 1.0f would make a double chunk.
template <class T>
std::shared_ptr<Chunk_3DS> Value(T v)
{
    return std::make_shared<Typed_Chunk_3DS<T>>(0, false, std::move(v));
}

// A headed chunk whose data is the given values, in order.
template <class... T>
std::shared_ptr<Chunk_3DS> Headed(unsigned short id, T... values)
{
    auto chunk = std::make_shared<Chunk_3DS>(id, true);
    (chunk->AddSubChunk(Value(std::move(values))), ...);
    return chunk;
}

std::shared_ptr<Chunk_3DS> With(std::shared_ptr<Chunk_3DS> chunk,
                                std::initializer_list<std::shared_ptr<Chunk_3DS>> subs)
{
    for (auto const& sub : subs)
        chunk->AddSubChunk(sub);
    return chunk;
}

std::shared_ptr<Chunk_3DS> Grey(unsigned short id, unsigned char level)
{
    return Headed(id, level, level, level);
}

} // namespace

SceneTree3DS MakeSceneTree3DS()
{
    SceneTree3DS tree;
    // The same chunk is kept in tree.scene and handed to main below, so that later additions have
    // a way into the tree.
    tree.scene =
        With(std::make_shared<Chunk_3DS>(0x3D3D, true),
             {Headed(0x3D3E, 3u), Headed(0x0100, 0.3937009871f), Headed(0x1400, 1.0f), Headed(0x1420, short(512)),
              Headed(0x1450, 3.0f), Headed(0x1460, 1.0f), Headed(0x1500, 0.0f, 0.0f, 0.0f),
              With(std::make_shared<Chunk_3DS>(0x2100, true),
                   {Headed(0x0010, 1.0f, 1.0f, 1.0f), Headed(0x0013, 1.0f, 1.0f, 1.0f)})});
    auto keyframer = With(std::make_shared<Chunk_3DS>(0xB000, true), {Headed(0xB00A, short(5), std::string(), 30)});
    tree.main = With(std::make_shared<Chunk_3DS>(0x4D4D, true), {Headed(0x0002, 3u), tree.scene, keyframer});
    return tree;
}

void AddSurfaceChunks3DS(Chunk_3DS& scene, AxisTable const& table, std::string const& textureName,
                         XYZPlane const& corners, SurfaceBox const& box)
{
    // Ambient and diffuse share the same colour chunks.
    auto grey = Grey(0x0011, 150);
    auto greyGamma = Grey(0x0012, 150);
    scene.AddSubChunk(With(std::make_shared<Chunk_3DS>(0xAFFF, true),
                           {Headed(0xA000, textureName),
                            With(std::make_shared<Chunk_3DS>(0xA200, true), {Headed(0xA300, textureName)}),
                            With(std::make_shared<Chunk_3DS>(0xA010, true), {grey, greyGamma}),
                            With(std::make_shared<Chunk_3DS>(0xA020, true), {grey, greyGamma}),
                            With(std::make_shared<Chunk_3DS>(0xA030, true), {Grey(0x0011, 229), Grey(0x0012, 229)})}));

    Box<double> quad = box.GetBox();
    bool cw = Clockwise(quad.c0, quad.c1, quad.c3);
    int d = cw ? 0 : 1;
    int q = box.GetGlobalOriginQuadrent();
    // Texture corners top-left, top-right, bottom-right, bottom-left (v = 1 at the top).
    static constexpr float kTexture[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Corners 0 and 3 are opposite, as are 1 and 2. With q = 0, clockwise gives 0, 1, 3, 2;
    // otherwise 0, 3, 9, 6, which wraps to 0, 3, 1, 2. Corners 1 and 2 thus swap texture corners
    // when the direction flips, and q turns the whole picture by quarter steps.
    int const texel[4] = {q, q + 2 * d + 1, q + 6 * d + 3, q + 4 * d + 2};

    auto points = Headed(0x4110, static_cast<unsigned short>(4));
    auto uv = Headed(0x4140, static_cast<unsigned short>(4));
    for (int i = 0; i < 4; ++i) {
        points->AddSubChunk(Value(RemapXYZForExport(corners[i], table)));
        // The remainder of a negative number is negative, so 4 is added before the second one: -1
        // becomes 3, a valid index.
        float const* t = kTexture[((texel[i] % 4) + 4) % 4];
        uv->AddSubChunk(Value(t[0]));
        uv->AddSubChunk(Value(t[1]));
    }

    using U16 = unsigned short;
    // Two triangles share the edge between corners 1 and 2. The other direction lists each
    // triangle's corners in reverse, so the winding follows the quad.
    auto faces = cw ? Headed(0x4120, U16(2), U16(2), U16(1), U16(0), U16(5), U16(1), U16(2), U16(3), U16(5))
                    : Headed(0x4120, U16(2), U16(0), U16(1), U16(2), U16(5), U16(3), U16(2), U16(1), U16(5));
    faces->AddSubChunk(Headed(0x4130, textureName, U16(2), U16(0), U16(1)));

    auto object = Headed(0x4000, ObjectName(textureName));
    object->AddSubChunk(With(std::make_shared<Chunk_3DS>(0x4100, true), {points, uv, faces}));
    scene.AddSubChunk(object);
}

void AddCameraChunk3DS(Chunk_3DS& scene, AxisTable const& table, XYZPoint const& location,
                       XYZPoint const& pointOfInterest, double roll, double angleOfView)
{
    // The last value shrinks as the angle grows: 48 gives 50, 96 gives 25. The angle is a divisor
    // and must not be zero.
    auto camera = Headed(0x4700, RemapXYZForExport(location, table), RemapXYZForExport(pointOfInterest, table),
                         static_cast<float>(roll), static_cast<float>(2400.0 / angleOfView));
    camera->AddSubChunk(Headed(0x4720, 10.0f, 1000.0f));
    auto object = Headed(0x4000, std::string("Camera"));
    object->AddSubChunk(camera);
    scene.AddSubChunk(object);
}

} // namespace Tavolin

/*
 * Checks the 3DS scene writer in two ways. The fixed tree from MakeSceneTree3DS is compared byte
 * for byte with chunks assembled here from LE16, LE32, F32, Cat and Chunk. Planes and cameras are
 * added under the tree's scene chunk, written to a scratch file through Serialise and WriteFile,
 * and read back with lib3ds, so that those checks rest on what a reader of the format sees.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Lib3dsReadBack.h"
#include "core/exchange/SceneChunks3DS.h"
#include "support/BoxBuilders.h"
#include "support/MemoryByteStreams.h"
#include "support/ScratchFolder.h"

using namespace Tavolin;
using Bytes = std::vector<unsigned char>;

namespace {

// Low byte first: 512 becomes 00 02.
Bytes LE16(unsigned v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}
Bytes LE32(std::uint32_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}
// The float's bit pattern, low byte first: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
Bytes F32(float f)
{
    return LE32(std::bit_cast<std::uint32_t>(f));
}
Bytes Cat(std::vector<Bytes> const& parts)
{
    Bytes all;
    for (auto const& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// An ordinary 3DS chunk: id, 6 + payload length, payload.
Bytes Chunk(unsigned id, std::vector<Bytes> const& payload)
{
    // The body is joined first because the length covers the 6 header bytes and all nested chunks.
    // Chunk(0x1420, {LE16(512)}) is 8 bytes long: 20 14, then 08 00 00 00, then 00 02.
    Bytes body = Cat(payload);
    return Cat({LE16(id), LE32(static_cast<std::uint32_t>(6 + body.size())), body});
}

Bytes Serialise(Chunk_3DS& root)
{
    support::MemoryOutStream target;
    oLittleEndByteStream out(target);
    root.ToStream(out);
    return target.bytes;
}

std::string WriteFile(ScratchFolder const& folder, Chunk_3DS& root)
{
    Bytes bytes = Serialise(root);
    std::string path = folder / "scene.3ds";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(SceneChunks3DS, FixedTreeIsTheVersionSceneAndKeyframerChunks)
{
    auto tree = MakeSceneTree3DS();
    Bytes const one = F32(1.0f);
    Bytes const scene = Chunk(0x3D3D,
                              {Chunk(0x3D3E, {LE32(3)}), Chunk(0x0100, {LE32(0x3EC9932D)}), Chunk(0x1400, {one}),
                               Chunk(0x1420, {LE16(512)}), Chunk(0x1450, {F32(3.0f)}), Chunk(0x1460, {one}),
                               Chunk(0x1500, {F32(0), F32(0), F32(0)}),
                               Chunk(0x2100, {Chunk(0x0010, {one, one, one}), Chunk(0x0013, {one, one, one})})});
    // The braced 0 is a payload part of one zero byte, so the inner chunk is 6 + 2 + 1 + 4 = 13
    // bytes and the outer one 19.
    Bytes const keyframer = Chunk(0xB000, {Chunk(0xB00A, {LE16(5), {0}, LE32(30)})});
    // Any wrong size inside shows up in the outer lengths too: 6 + 10 for the version, 124 for the
    // scene and 19 for the keyframer make 159 bytes.
    Bytes const expected = Chunk(0x4D4D, {Chunk(0x0002, {LE32(3)}), scene, keyframer});
    EXPECT_EQ(Serialise(*tree.main), expected);
    // The other tests add their chunks through tree.scene, so it has to point at the 0x3D3D chunk
    // inside the main one.
    EXPECT_EQ(tree.scene->ID(), 0x3D3D);
}

TEST(SceneChunks3DS, PlaneMeshAndMaterialReadBackWithTheTextureOnTheImageQuad)
{
    // Axis-aligned quads: the texture must lie on the quad as the picture
    // shows it, so a corner's (u, v) is its place in the quad's bounding
    // rectangle with v = 1 at the top, in whichever order the corners come.
    struct Case {
        const char* name;
        // Corners 1 and 2 are the neighbours of corner 0, and corner 3 lies opposite it.
        Point<double> c[4];
    };
    // All five quads cover the same rectangle, x from 10 to 50 and y from 20 to 80; they differ in
    // the order of the corners alone. The texel formula below can therefore use a fixed width of
    // 40 and height of 60.
    Case const cases[] = {
        {"top-left origin, clockwise", {{10, 20}, {50, 20}, {10, 80}, {50, 80}}},
        {"top-right origin, counter-clockwise", {{50, 20}, {10, 20}, {50, 80}, {10, 80}}},
        {"bottom-left origin, counter-clockwise", {{10, 80}, {50, 80}, {10, 20}, {50, 20}}},
        {"bottom-right origin, clockwise", {{50, 80}, {10, 80}, {50, 20}, {10, 20}}},
        {"top-left origin along the side, counter-clockwise", {{10, 20}, {10, 80}, {50, 20}, {50, 80}}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceBox box = test::SpoofedBox(c.c[0], c.c[1], c.c[2], c.c[3]);
        XYZPlane corners;
        // The space corners are the same in all cases and differ from each other, so a swapped
        // vertex is noticed. Their coordinates are exact in float.
        corners.c0 = XYZPoint(0, 0, 0);
        corners.c1 = XYZPoint(4, 0, 0.5);
        corners.c2 = XYZPoint(0, 6, 0);
        corners.c3 = XYZPoint(4, 6, 0.25);
        auto tree = MakeSceneTree3DS();
        AddSurfaceChunks3DS(*tree.scene, IdentityAxisTable(), "Mysce0.png", corners, box);
        ScratchFolder folder;
        auto file = lib3dscheck::Load(WriteFile(folder, *tree.main));
        ASSERT_TRUE(file);
        ASSERT_EQ(lib3dscheck::CountMeshes(*file), 1);
        ASSERT_EQ(lib3dscheck::CountMaterials(*file), 1);
        // The mesh goes by the picture's name without its extension, the material by the full file
        // name.
        Lib3dsMesh* mesh = lib3dscheck::FindMesh(*file, "Mysce0");
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->points, 4u);
        ASSERT_EQ(mesh->texels, 4u);
        ASSERT_EQ(mesh->faces, 2u);
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(mesh->pointL[i].pos[k], static_cast<float>(corners[i].GetByVPConst(EVanishPoint(k))));
            // Image y grows downwards and v upwards, hence the 1 - in the second check. Corner
            // (50, 20) gives u = 40 / 40 = 1 and v = 1 - 0 = 1; corner (10, 80) gives u = 0 and v
            // = 1 - 60 / 60 = 0.
            EXPECT_FLOAT_EQ(mesh->texelL[i][0], static_cast<float>((c.c[i].x - 10) / 40)) << i;
            EXPECT_FLOAT_EQ(mesh->texelL[i][1], static_cast<float>(1 - (c.c[i].y - 20) / 60)) << i;
        }
        // Faces wind the same way whichever way the quad was drawn: the
        // first face holds corners 0, 1 and 2, the second 1, 2 and 3.
        double turn = (c.c[1].x - c.c[0].x) * (c.c[3].y - c.c[0].y) - (c.c[1].y - c.c[0].y) * (c.c[3].x - c.c[0].x);
        // turn is the cross product of the edge from corner 0 to 1 and the diagonal from 0 to 3.
        // With y growing downwards, a positive value means clockwise on screen: the first case
        // gives 40 * 60 - 0 * 40 = 2400, the second -40 * 60 - 0 * -40 = -2400.
        bool clockwiseOnScreen = turn > 0;
        std::vector<unsigned> const f0 =
            clockwiseOnScreen ? std::vector<unsigned>{2, 1, 0} : std::vector<unsigned>{0, 1, 2};
        // The two triangles share the diagonal between corners 1 and 2 and must run along it in
        // opposite directions to wind alike: 2, 1, 0 goes from 2 to 1, and 1, 2, 3 goes from 1 to
        // 2. The order of the points matters, so they are compared one by one.
        std::vector<unsigned> const f1 =
            clockwiseOnScreen ? std::vector<unsigned>{1, 2, 3} : std::vector<unsigned>{3, 2, 1};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(mesh->faceL[0].points[k], f0[k]);
            EXPECT_EQ(mesh->faceL[1].points[k], f1[k]);
        }
        for (int f = 0; f < 2; ++f) {
            EXPECT_STREQ(mesh->faceL[f].material, "Mysce0.png");
            EXPECT_EQ(mesh->faceL[f].flags, 5);
        }
        Lib3dsMaterial* material = lib3dscheck::FindMaterial(*file, "Mysce0.png");
        ASSERT_NE(material, nullptr);
        EXPECT_STREQ(material->texture1_map.name, "Mysce0.png");
        for (int k = 0; k < 3; ++k) {
            // lib3ds gives colour channels as fractions of 1, so the levels 150 and 229 out of 255
            // read back as about 0.588 and 0.898.
            EXPECT_FLOAT_EQ(material->ambient[k], 150 / 255.0f);
            EXPECT_FLOAT_EQ(material->diffuse[k], 150 / 255.0f);
            EXPECT_FLOAT_EQ(material->specular[k], 229 / 255.0f);
        }
    }
}

TEST(SceneChunks3DS, CameraReadsBackWithItsLensAsTheAngleOfView)
{
    auto tree = MakeSceneTree3DS();
    // The angle of view goes in as 40 degrees and is stored as a lens of 2400 / 40 = 60, from
    // which the reader gets 2400 / 60 = 40 again. The two conversions are why fov is checked with
    // a tolerance.
    AddCameraChunk3DS(*tree.scene, IdentityAxisTable(), XYZPoint(1, 2, 3), XYZPoint(-4, 5.5, 0), 12.5, 40);
    ScratchFolder folder;
    auto file = lib3dscheck::Load(WriteFile(folder, *tree.main));
    ASSERT_TRUE(file);
    ASSERT_EQ(lib3dscheck::CountCameras(*file), 1);
    Lib3dsCamera const& camera = *file->cameras;
    EXPECT_STREQ(camera.name, "Camera");
    float const location[3] = {1, 2, 3};
    float const target[3] = {-4, 5.5f, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(camera.position[k], location[k]);
        EXPECT_FLOAT_EQ(camera.target[k], target[k]);
    }
    EXPECT_FLOAT_EQ(camera.roll, 12.5f);
    EXPECT_NEAR(camera.fov, 40, 1e-4); // the reader's 2400 / lens
    EXPECT_FLOAT_EQ(camera.near_range, 10);
    EXPECT_FLOAT_EQ(camera.far_range, 1000);
    // This is the value of chunk 0x0100 in the fixed tree, given by its bits so that no decimal
    // rounding enters.
    EXPECT_FLOAT_EQ(file->master_scale, std::bit_cast<float>(0x3EC9932Du));
    EXPECT_EQ(file->mesh_version, 3u);
}

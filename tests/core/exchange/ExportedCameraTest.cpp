// The exported camera seen as a camera-matching user sees it: every plane
// corner, taken through the camera that the 3DS file or the exchange file
// holds, lands on the corner's place in the photo.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Lib3dsReadBack.h"
#include "TextLines.h"
#include "core/exchange/StdExportFolder.h"
#include "core/exchange/WriteSceneFiles.h"
#include "core/images/ImagePixel.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FakeShellAccess.h"
#include "support/KnownCamera.h"
#include "support/PlaneBoxes.h"
#include "support/PlaneCanvas.h"
#include "support/ReaderCamera.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Tavolin;

using support::Cross;
using support::Dot;
using support::Minus;
using support::Norm;
using support::Plus;
using support::Radians;
using support::Times;
using support::Unit;
using Vec = support::Vec3;
using Camera = support::ReaderCamera;

constexpr double kWidth = 1024;
constexpr double kHeight = 768;

// A photo of a floor with a wall torn off each of its near edges, taken by a
// camera of the given focal length (pixels) whose view axis meets the
// picture's centre. The horizon passes a distance k above the centre, with
// vanishing point 0 a distance a left of the centre's foot on it before the
// picture is turned by turn degrees; vanishing points 1 and 2 follow from the
// focal length. A clockwise group swaps the names of the horizon's two points.
struct Shot {
    char const* what;
    double focal;
    double a;
    double k;
    double turn;
    bool clockwise;
    Point<double> corner; // the floor's corner 0 before the turn
};

SurfaceBox WallBox(Point<double> c0, Point<double> along, Point<double> up, EVanishPoint a, EVanishPoint b,
                   double gridAngle)
{
    Point<double> const c1 = support::Along(c0, along, 0.2);
    Point<double> const c2 = support::Along(c0, up, -0.05);
    return SurfaceBox(gridAngle, b, up, VanishRay(c0, along, false, a, VanishRay::kRay1),
                      VanishRay(c2, along, false, a, VanishRay::kRay5), VanishRay(c0, up, false, b, VanishRay::kRay7),
                      VanishRay(c1, up, false, b, VanishRay::kRay3));
}

struct Scene {
    explicit Scene(Shot const& s) : shell(std::nullopt)
    {
        DocumentData& hub = *doc.GetDocumentData();
        Point<int> const size(static_cast<int>(kWidth), static_cast<int>(kHeight));
        auto picture = std::make_unique<ImageReference<TiledImage>>(kReference8Bit, size);
        picture->CreateArea(Rect<int>(0, 0, size.x, size.y));
        hub.InstallSourceImage(std::make_unique<SourceImage>(std::move(picture), L"photo"));

        Point<double> const centre(kWidth / 2, kHeight / 2);
        // The focal length squared is -(v0 - centre).(v1 - centre), and the
        // centre is the orthocentre of the three vanishing points.
        double const b = (s.focal * s.focal + s.k * s.k) / s.a;
        double const below = (s.focal * s.focal + s.k * s.k) / s.k - s.k;
        double const t = Radians(s.turn);
        auto turned = [&](Point<double> offset) {
            return Point<double>(centre.x + offset.x * std::cos(t) - offset.y * std::sin(t),
                                 centre.y + offset.x * std::sin(t) + offset.y * std::cos(t));
        };
        Point<double> v0 = turned({-s.a, -s.k});
        Point<double> v1 = turned({b, -s.k});
        Point<double> const v2 = turned({0, below});
        if (s.clockwise)
            std::swap(v0, v1);
        Point<double> const c0 = turned(s.corner - centre);

        SurfacesModeManager& planes = *hub.GetSurfacesModeManager();
        auto group = std::make_shared<SurfaceRelations>(&planes, &doc, 30, 30, true, nullptr);
        auto floor = std::make_unique<Surface>(support::MakeBox(c0, v0, v1, 0.2), group, nullptr, false);
        Surface* const root = floor.get();
        auto wall = std::make_unique<Surface>(WallBox(c0, v1, v2, kVP1, kVP2, 0), group, root, false);
        auto side = std::make_unique<Surface>(WallBox(c0, v0, v2, kVP0, kVP2, 90), group, root, false);
        planes.AddSurface(floor);
        planes.AddSurface(wall);
        planes.AddSurface(side);
    }

    std::vector<Surface*> Planes() const
    {
        std::list<Surface*> const list = doc.GetDocumentData()->GetSurfacesModeManager()->GetHitTestOrderedList();
        return std::vector<Surface*>(list.begin(), list.end());
    }

    support::FakeShellAccess shell;
    Document doc;
};

std::string Contents(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The numbers between a line's tags: "<tag>1,2.5,-3</tag>".
std::vector<double> Numbers(std::string const& line)
{
    std::vector<double> values;
    std::size_t const open = line.find('>');
    std::size_t const close = line.rfind('<');
    if (open == std::string::npos || close == std::string::npos || close <= open)
        return values;
    char const* at = line.data() + open + 1;
    char const* const end = line.data() + close;
    while (at < end) {
        double v = 0;
        auto const r = std::from_chars(at, end, v);
        if (r.ec != std::errc())
            return {};
        values.push_back(v);
        at = r.ptr + 1;
    }
    return values;
}

Vec VecOf(std::vector<double> const& v)
{
    return v.size() == 3 ? Vec{v[0], v[1], v[2]} : Vec{0, 0, 0};
}

// Where an exchange file's camera and surfaces begin, and its camera: the location, the
// point of interest, the roll and the angle of view on the block's four lines.
struct ExchangeBlocks {
    explicit ExchangeBlocks(std::vector<std::string> const& lines)
    {
        for (std::size_t at = 0; at + 4 < lines.size(); ++at) {
            if (lines[at] == "<camera>")
                cameraAt = at;
            if (lines[at] == "<surface>")
                surfaces.push_back(at);
        }
        if (cameraAt == 0)
            return;
        std::vector<double> const roll = Numbers(lines[cameraAt + 3]);
        std::vector<double> const angle = Numbers(lines[cameraAt + 4]);
        if (roll.size() == 1 && angle.size() == 1)
            camera =
                Camera{VecOf(Numbers(lines[cameraAt + 1])), VecOf(Numbers(lines[cameraAt + 2])), roll[0], angle[0]};
    }

    std::size_t cameraAt = 0;
    std::vector<std::size_t> surfaces;
    std::optional<Camera> camera;
};

double Miss(Point<double> a, Point<double> b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
double Miss(support::PicturePoint a, Point<double> b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Shot const kShots[] = {
    {"counter-clockwise group, horizon turned", 800, 1000, 184, 20, false, {560, 600}},
    {"clockwise group", 800, 1000, 184, -10, true, {560, 600}},
    {"floor far off the centre", 900, 700, 120, 5, false, {140, 700}},
};

TEST(ExportedCamera, PlaneCornersThroughTheThreeDSCameraLandOnThePhoto)
{
    for (Shot const& shot : kShots) {
        SCOPED_TRACE(shot.what);
        Scene scene(shot);
        ScratchFolder scratch;
        StdExportFolder folder(scratch.Path());
        std::string name = "shot";
        WriteSceneFiles(scene.doc, name, folder, false);

        auto file = lib3dscheck::Load(scratch / "shot.3ds");
        ASSERT_TRUE(file);
        ASSERT_EQ(lib3dscheck::CountCameras(*file), 1);
        Lib3dsCamera const& c = *file->cameras;
        // The angle that the focal length gives, read back by an independent reader.
        double const expected = 2 * std::atan(kWidth / (2 * shot.focal)) * 180 / std::numbers::pi;
        EXPECT_NEAR(c.fov, expected, 1e-4);
        Camera const camera{
            {c.position[0], c.position[1], c.position[2]}, {c.target[0], c.target[1], c.target[2]}, c.roll, c.fov};

        std::vector<Surface*> const planes = scene.Planes();
        ASSERT_EQ(planes.size(), 3u);
        for (std::size_t i = 0; i < planes.size(); ++i) {
            Lib3dsMesh const* mesh = lib3dscheck::FindMesh(*file, "shot" + std::to_string(i));
            ASSERT_NE(mesh, nullptr) << i;
            ASSERT_EQ(mesh->points, 4u);
            Box<double> const quad = planes[i]->GetSurfaceBox().GetBox();
            for (int k = 0; k < 4; ++k) {
                float const* p = mesh->pointL[k].pos;
                support::PicturePoint const seen = camera.Project({p[0], p[1], p[2]}, kWidth, kHeight);
                EXPECT_LT(Miss(seen, quad[k]), 0.01) << "plane " << i << " corner " << k;
            }
        }
    }
}

TEST(ExportedCamera, PlaneCornersThroughTheExchangeFileCameraLandOnThePhoto)
{
    for (Shot const& shot : kShots) {
        SCOPED_TRACE(shot.what);
        Scene scene(shot);
        ScratchFolder scratch;
        StdExportFolder folder(scratch.Path());
        std::string name = "shot";
        WriteSceneFiles(scene.doc, name, folder, false);

        auto const text = textcheck::Split(Contents(scratch / "shot.orx"));
        ASSERT_TRUE(text.ok);
        auto const& l = text.lines;
        // One group: the canvas, the camera just before its root's surface, and the three surfaces.
        ASSERT_EQ(l.size(), 1u + 1 + 6 + 3 * 7 + 1);
        std::vector<double> const canvas = Numbers(l[1]);
        ASSERT_EQ(canvas.size(), 2u);
        ExchangeBlocks const blocks(l);
        ASSERT_NE(blocks.cameraAt, 0u);
        ASSERT_TRUE(blocks.camera);
        Camera const camera = *blocks.camera;
        std::vector<std::size_t> const& surfaces = blocks.surfaces;

        std::vector<Surface*> const planes = scene.Planes();
        ASSERT_EQ(planes.size(), 3u);
        ASSERT_EQ(surfaces.size(), 3u);
        for (std::size_t i = 0; i < planes.size(); ++i) {
            Box<double> const quad = planes[i]->GetSurfaceBox().GetBox();
            // The file walks the corners around the quad from its top left:
            // each lands on one corner of the plane, and all four are met.
            bool met[4] = {};
            for (std::size_t k = 1; k <= 4; ++k) {
                std::string const& line = l[surfaces[i] + k];
                support::PicturePoint const seen = camera.Project(VecOf(Numbers(line)), canvas[0], canvas[1]);
                int nearest = 0;
                for (int c = 1; c < 4; ++c)
                    if (Miss(seen, quad[c]) < Miss(seen, quad[nearest]))
                        nearest = c;
                EXPECT_LT(Miss(seen, quad[nearest]), 0.01) << "plane " << i << ", " << line;
                met[nearest] = true;
            }
            EXPECT_TRUE(met[0] && met[1] && met[2] && met[3]) << "plane " << i;
        }
    }
}

// Photos of a floor and the wall on its far side taken by a camera the test knows
// (support/KnownCamera.h), looking down, level or up: the root plane is clicked on
// its corners where the picture shows them, to the whole pixel, with the create-plane
// tool, one way round or the other; on a floor root the wall is torn off its far
// side. Read back from the 3DS file as a 3-D program reads it, the camera shows the
// planes where they are in the photo, stands where the photo's eye stands, on the side
// of the root plane the photo sees, and sees as wide; the exchange file holds the
// same camera.
enum class Root { kFloor, kWall };

struct Pitch {
    char const* what;
    double degrees;
};
constexpr double kPhotoWidth = support::KnownCamera::kWidth;
constexpr double kPhotoHeight = support::KnownCamera::kHeight;

Pitch const kPitches[] = {{"15 degrees down", 15}, {"3 degrees down", 3}, {"level", 0}, {"5 degrees up", -5}};

struct PhotoScene {
    PhotoScene(support::KnownCamera const& shot, std::vector<std::uint8_t> const& rgb, Root root, int direction)
        : camera(shot)
    {
        Point<int> const size(support::KnownCamera::kWidth, support::KnownCamera::kHeight);
        auto picture = std::make_unique<ImageReference<TiledImage>>(kReference8Bit, size);
        picture->CreateArea(Rect<int>(0, 0, size.x, size.y));
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                std::uint8_t const* c = &rgb[(std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * 3];
                picture->Get8()->Set(ImagePixel{c[2], c[1], c[0], 255}, x, y);
            }
        canvas.Data().InstallSourceImage(std::make_unique<SourceImage>(std::move(picture), L"photo"));

        support::Vec3 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] =
                root == Root::kFloor ? support::KnownCamera::FloorCorner(i) : support::KnownCamera::WallCorner(i);
        canvas.Data().SetCurTool(kToolCreatePlane);
        for (int i = 0; i < 4; ++i) {
            support::PicturePoint const p = shot.Project(corners[((direction * i) % 4 + 4) % 4]);
            canvas.Click(Point<double>(std::round(p.x), std::round(p.y)));
        }
        if (canvas.Planes().size() != 1)
            return;
        rootPlane = *canvas.Planes().begin();
        // The scene's corner under each of the box's corners.
        Box<double> const box = rootPlane->GetSurfaceBox().GetBox();
        for (int k = 0; k < 4; ++k) {
            int nearest = 0;
            for (int i = 1; i < 4; ++i)
                if (Miss(InPicture(corners[i]), box[k]) < Miss(InPicture(corners[nearest]), box[k]))
                    nearest = i;
            rootCorners[k] = corners[nearest];
        }
        if (root == Root::kFloor)
            TearOffTheWall();
    }

    Point<double> InPicture(support::Vec3 p) const
    {
        support::PicturePoint const q = camera.Project(p);
        return Point<double>(q.x, q.y);
    }

    // A Command-drag of the floor's far side up to the wall's top.
    void TearOffTheWall()
    {
        Point<double> const foot =
            InPicture(Times(Plus(support::KnownCamera::WallCorner(0), support::KnownCamera::WallCorner(1)), 0.5));
        Point<double> const top =
            InPicture(Times(Plus(support::KnownCamera::WallCorner(2), support::KnownCamera::WallCorner(3)), 0.5));
        SurfaceGeometry::EditNode side = SurfaceGeometry::kStretch1;
        for (SurfaceGeometry::EditNode node :
             {SurfaceGeometry::kStretch3, SurfaceGeometry::kStretch5, SurfaceGeometry::kStretch7})
            if (Miss(test::PlaneCanvas::NodePosition(rootPlane, node), foot)
                < Miss(test::PlaneCanvas::NodePosition(rootPlane, side), foot))
                side = node;
        wall = canvas.TearOff(rootPlane, side, top - foot);
    }

    support::FakeShellAccess shell{std::nullopt};
    test::PlaneCanvas canvas{Point<int>(support::KnownCamera::kWidth, support::KnownCamera::kHeight),
                             Point<int>(1800, 1200)};
    support::KnownCamera camera;
    Surface* rootPlane = nullptr;
    Surface* wall = nullptr;
    support::Vec3 rootCorners[4];
};

Vec ToVec(float const* p)
{
    return {p[0], p[1], p[2]};
}

// The checks on one exported camera: the scene's planes (their exported corners by
// plane, in box order) seen through it, where it stands and how wide it sees.
void ExpectThePhotosCamera(PhotoScene const& scene, Camera const& camera, std::vector<Surface*> const& planes,
                           std::vector<std::array<Vec, 4>> const& exported)
{
    std::size_t rootAt = planes.size();
    for (std::size_t i = 0; i < planes.size(); ++i) {
        Box<double> const quad = planes[i]->GetSurfaceBox().GetBox();
        for (int k = 0; k < 4; ++k)
            EXPECT_LT(Miss(camera.Project(exported[i][k], kPhotoWidth, kPhotoHeight), quad[k]), 1.0)
                << (planes[i] == scene.rootPlane ? "root" : "wall") << " corner " << k;
        if (planes[i] == scene.rootPlane)
            rootAt = i;
    }
    ASSERT_LT(rootAt, planes.size());
    EXPECT_NEAR(camera.widthAngle, scene.camera.WidthAngle(), 1.5);

    // The photo's eye carried into the exported scene with the root plane, and its
    // distance from the root plane, on the side the photo sees: the height above the
    // floor, or how far in front of the wall.
    std::array<Vec, 4> const& root = exported[rootAt];
    Vec const world[3] = {scene.rootCorners[0], scene.rootCorners[1], scene.rootCorners[2]};
    Vec const onRoot[3] = {root[0], root[1], root[2]};
    support::EyeAgainstPhoto const eye(camera.location, scene.camera.Eye(), world, onRoot);
    EXPECT_LT(eye.miss, 0.03 * eye.reach)
        << "the photo's eye at " << eye.eye[0] << ", " << eye.eye[1] << ", " << eye.eye[2];
    EXPECT_NEAR(eye.fromPlane, eye.eyeFromPlane, 0.03 * std::fabs(eye.eyeFromPlane)) << "from the root plane";
    // The wall torn off the floor stands on the side the camera stands.
    for (std::size_t i = 0; i < planes.size(); ++i) {
        if (i == rootAt)
            continue;
        for (int k = 0; k < 4; ++k)
            EXPECT_GE(support::FromPlane(exported[i][k], onRoot) * eye.fromPlane, -1e-6) << "wall corner " << k;
    }
}

TEST(ExportedCamera, TheCameraOfAPhotoLookingDownLevelOrUpStandsWhereItsEyeStood)
{
    for (Pitch const& pitch : kPitches) {
        support::KnownCamera const shot{pitch.degrees};
        std::vector<std::uint8_t> const rgb = shot.Render();
        for (Root root : {Root::kFloor, Root::kWall})
            for (int direction : {1, -1}) {
                SCOPED_TRACE(testing::Message() << pitch.what << (root == Root::kFloor ? ", floor" : ", wall")
                                                << " clicked " << (direction > 0 ? "one way" : "the other way"));
                PhotoScene scene(shot, rgb, root, direction);
                ASSERT_NE(scene.rootPlane, nullptr);
                ASSERT_EQ(scene.canvas.Planes().size(), root == Root::kFloor ? 2u : 1u);
                ScratchFolder scratch;
                StdExportFolder folder(scratch.Path());
                std::string name = "photo";
                WriteSceneFiles(scene.canvas.document, name, folder, false);

                std::list<Surface*> const list = scene.canvas.Planes().GetHitTestOrderedList();
                std::vector<Surface*> const planes(list.begin(), list.end());
                auto file = lib3dscheck::Load(scratch / "photo.3ds");
                ASSERT_TRUE(file);
                ASSERT_EQ(lib3dscheck::CountCameras(*file), 1);
                Lib3dsCamera const& c = *file->cameras;
                Camera const camera{ToVec(c.position), ToVec(c.target), c.roll, c.fov};
                std::vector<std::array<Vec, 4>> exported;
                for (std::size_t i = 0; i < planes.size(); ++i) {
                    Lib3dsMesh const* mesh = lib3dscheck::FindMesh(*file, "photo" + std::to_string(i));
                    ASSERT_NE(mesh, nullptr);
                    ASSERT_EQ(mesh->points, 4u);
                    exported.push_back({ToVec(mesh->pointL[0].pos), ToVec(mesh->pointL[1].pos),
                                        ToVec(mesh->pointL[2].pos), ToVec(mesh->pointL[3].pos)});
                }
                {
                    SCOPED_TRACE("3DS");
                    ExpectThePhotosCamera(scene, camera, planes, exported);
                }

                // The exchange file: its camera, and the corners of its surfaces, which it
                // walks around each quad, put back in box order where the picture shows them.
                auto const text = textcheck::Split(Contents(scratch / "photo.orx"));
                ASSERT_TRUE(text.ok);
                auto const& l = text.lines;
                ExchangeBlocks const blocks(l);
                ASSERT_TRUE(blocks.camera);
                Camera const written = *blocks.camera;
                std::vector<std::size_t> const& surfaces = blocks.surfaces;
                ASSERT_EQ(surfaces.size(), planes.size());
                std::vector<std::array<Vec, 4>> walked(planes.size());
                for (std::size_t i = 0; i < planes.size(); ++i) {
                    Box<double> const quad = planes[i]->GetSurfaceBox().GetBox();
                    for (std::size_t k = 1; k <= 4; ++k) {
                        Vec const p = VecOf(Numbers(l[surfaces[i] + k]));
                        int nearest = 0;
                        for (int q = 1; q < 4; ++q)
                            if (Miss(written.Project(p, kPhotoWidth, kPhotoHeight), quad[q])
                                < Miss(written.Project(p, kPhotoWidth, kPhotoHeight), quad[nearest]))
                                nearest = q;
                        walked[i][std::size_t(nearest)] = p;
                    }
                }
                {
                    SCOPED_TRACE("exchange file");
                    ExpectThePhotosCamera(scene, written, planes, walked);
                }
            }
    }
}

} // namespace

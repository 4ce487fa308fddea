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
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FakeShellAccess.h"
#include "support/PlaneBoxes.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Tavolin;

using Vec = std::array<double, 3>;

Vec Minus(Vec a, Vec b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec Times(Vec a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}
Vec Plus(Vec a, Vec b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
double Dot(Vec a, Vec b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vec Cross(Vec a, Vec b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec Unit(Vec a)
{
    return Times(a, 1 / std::sqrt(Dot(a, a)));
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// A camera as the 3-D programs take it: it looks from the location at the
// target, upright about the world's z axis and then turned by the roll,
// clockwise as seen from behind it; the width angle spans the picture's width,
// whose centre is the view axis.
struct Camera {
    Vec location;
    Vec target;
    double roll;
    double widthAngle;

    Point<double> Project(Vec p, double width, double height) const
    {
        Vec const ahead = Unit(Minus(target, location));
        Vec const right0 = Unit(Cross(ahead, {0, 0, 1}));
        Vec const up0 = Cross(right0, ahead);
        double const r = Radians(roll);
        Vec const right = Minus(Times(right0, std::cos(r)), Times(up0, std::sin(r)));
        Vec const up = Plus(Times(right0, std::sin(r)), Times(up0, std::cos(r)));
        double const focal = width / 2 / std::tan(Radians(widthAngle) / 2);
        Vec const d = Minus(p, location);
        double const depth = Dot(d, ahead);
        return {width / 2 + focal * Dot(d, right) / depth, height / 2 - focal * Dot(d, up) / depth};
    }
};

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

double Miss(Point<double> a, Point<double> b)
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
                Point<double> const seen = camera.Project({p[0], p[1], p[2]}, kWidth, kHeight);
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
        std::vector<std::size_t> surfaces;
        std::size_t cameraAt = 0;
        for (std::size_t at = 2; at + 6 < l.size(); ++at) {
            if (l[at] == "<camera>")
                cameraAt = at;
            if (l[at] == "<surface>")
                surfaces.push_back(at);
        }
        ASSERT_NE(cameraAt, 0u);
        std::vector<double> const roll = Numbers(l[cameraAt + 3]);
        std::vector<double> const angle = Numbers(l[cameraAt + 4]);
        ASSERT_EQ(roll.size(), 1u);
        ASSERT_EQ(angle.size(), 1u);
        Camera const camera{VecOf(Numbers(l[cameraAt + 1])), VecOf(Numbers(l[cameraAt + 2])), roll[0], angle[0]};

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
                Point<double> const seen = camera.Project(VecOf(Numbers(line)), canvas[0], canvas[1]);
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

} // namespace

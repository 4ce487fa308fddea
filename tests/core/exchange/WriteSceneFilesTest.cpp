/*
 * Exports fixture scenes with WriteSceneFiles into a scratch folder and reads the results back:
 * the 3DS scene through lib3ds, the textures through a PNG decoder and the .orx file as lines of
 * text. The hit-test order ties them together, as the plane at place i has mesh, material and
 * texture number i. Two kinds of failure are told apart: a plane without a valid projection stops
 * the export before a file appears, while a failed texture is reported after the rest has been
 * written. Scaling for display has to be undone on both the normal and the failing path.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "Lib3dsReadBack.h"
#include "PNGReadBack.h"
#include "TextLines.h"
#include "core/exchange/StdExportFolder.h"
#include "core/exchange/WriteSceneFiles.h"
#include "core/exchange/export_error.h"
#include "core/model/ByteStreamOperators.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/byte_stream_exception.h"
#include "support/ScratchFolder.h"

using namespace exportfixture;

namespace {

// Returns bare names in a set, because a directory is listed in no fixed order and the tests
// compare the whole folder at once.
std::set<std::string> FilesIn(std::string const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Reads in binary mode so that line ends reach the text check unchanged. A file that cannot be
// opened gives an empty string, which the callers then find out from its content.
std::string Contents(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Copies the boxes by value, so a list taken before the export can be compared with one taken
// after it.
std::vector<Box<double>> Boxes(ExportFixture const& f)
{
    std::vector<Box<double>> boxes;
    for (Surface* plane : *f.Hub().GetSurfacesModeManager())
        boxes.push_back(plane->GetSurfaceBox().GetBox());
    return boxes;
}

// The corners in space belong to the projection data of the plane's group, not to the plane
// itself, so they are looked up there by plane.
XYZPlane CornersOf(Surface const* plane)
{
    return plane->GetRelations()->GetProjectionData().GetProjectionData(plane)->corners;
}

bool IsRoot(Surface const* plane)
{
    return plane->GetRelations()->GetRootSurface() == plane;
}

// Copied into a vector because the tests need the index: the place in this order is the number in
// the texture and mesh names.
std::vector<Surface*> HitTestOrder(ExportFixture const& f)
{
    auto list = f.Hub().GetSurfacesModeManager()->GetHitTestOrderedList();
    return std::vector<Surface*>(list.begin(), list.end());
}

} // namespace

TEST(WriteSceneFiles, ThreePlanesInTwoGroupsReadBackWithIndependentReaders)
{
    for (int depth : {0, 1}) {
        SCOPED_TRACE(depth == 0 ? "8 bits" : "16 bits");
        ExportFixture f(depth);
        if (depth == 1)
            f.InstallRamp16();
        // Both lists are taken before the export, so they describe the model as it was and not as
        // the export may have left it.
        std::vector<Box<double>> const before = Boxes(f);
        std::vector<Surface*> const order = HitTestOrder(f);
        ASSERT_EQ(order.size(), 3u);

        ScratchFolder scratch;
        StdExportFolder folder(scratch.Path());
        // The name is passed as a variable because WriteSceneFiles changes it: the extension is
        // taken off, and the caller gets back the bare scene name. The texture names are built
        // from its first five characters without spaces, so "My scene 2" gives "Mysce" and a
        // number.
        std::string name = "My scene 2.3ds";
        WriteSceneFiles(f.doc, name, folder, true);
        EXPECT_EQ(name, "My scene 2");
        EXPECT_EQ(
            FilesIn(scratch.Path()),
            (std::set<std::string>{"My scene 2.3ds", "My scene 2.orx", "Mysce0.png", "Mysce1.png", "Mysce2.png"}));
        // Nothing of the model moved, and without a dialog nothing was scaled.
        EXPECT_EQ(Boxes(f), before);
        EXPECT_TRUE(f.shell.scaled.empty());

        auto scene = lib3dscheck::Load(scratch / "My scene 2.3ds");
        ASSERT_TRUE(scene);
        EXPECT_EQ(lib3dscheck::CountMeshes(*scene), 3);
        EXPECT_EQ(lib3dscheck::CountMaterials(*scene), 3);
        ASSERT_EQ(lib3dscheck::CountCameras(*scene), 1);

        // The one camera of the 3DS file is that of the root met last.
        Surface const* lastRoot = nullptr;
        // There is no break, so a later root replaces an earlier one and the last in hit-test
        // order remains.
        for (Surface* plane : order)
            if (IsRoot(plane))
                lastRoot = plane;
        ASSERT_NE(lastRoot, nullptr);
        CameraData const camera =
            *lastRoot->GetRelations()->GetProjectionData().GetCamera(*lastRoot->GetRelations(), kWidth, kHeight);
        for (int k = 0; k < 3; ++k) {
            // The 3DS format stores single precision floats while the camera is computed in
            // doubles, hence a tolerance instead of equality.
            EXPECT_NEAR(scene->cameras->position[k], camera.location.GetByVPConst(EVanishPoint(k)), 1e-3);
            EXPECT_NEAR(scene->cameras->target[k], camera.pointOfInterest.GetByVPConst(EVanishPoint(k)), 1e-3);
        }
        EXPECT_NEAR(scene->cameras->fov, camera.widthAngle, 1e-3);

        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            std::string const texture = "Mysce" + std::to_string(i) + ".png";
            Lib3dsMesh const* mesh = lib3dscheck::FindMesh(*scene, "Mysce" + std::to_string(i));
            ASSERT_NE(mesh, nullptr);
            ASSERT_EQ(mesh->points, 4u);
            ASSERT_EQ(mesh->faces, 2u);
            XYZPlane const corners = CornersOf(order[i]);
            // The mesh must keep the corners in the plane's own order, since the texture check
            // further down pairs texel c with corner c of the box.
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k < 3; ++k)
                    EXPECT_FLOAT_EQ(mesh->pointL[c].pos[k],
                                    static_cast<float>(corners[c].GetByVPConst(EVanishPoint(k))));
            // The texture's file name, extension included, is also the name of the material, and
            // it links the face to the material and the material to its image.
            EXPECT_STREQ(mesh->faceL[0].material, texture.c_str());
            Lib3dsMaterial const* material = lib3dscheck::FindMaterial(*scene, texture);
            ASSERT_NE(material, nullptr);
            EXPECT_STREQ(material->texture1_map.name, texture.c_str());

            auto png = pngcheck::DecodeFile(scratch / texture);
            ASSERT_TRUE(png.ok);
            EXPECT_EQ(png.bitDepth, depth == 0 ? 8 : 16);
            EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
            // With a width or height of 1 the factors width - 1 and height - 1 below would be
            // zero, and all corners would fall on one pixel.
            ASSERT_GT(png.width, 1u);
            ASSERT_GT(png.height, 1u);
            std::uint16_t const opaque = depth == 0 ? 255 : 65535;
            // Collected into one flag so that a transparent texture gives a single failure and not
            // one for each pixel.
            bool allOpaque = true;
            for (png_uint_32 y = 0; y < png.height; ++y)
                for (png_uint_32 x = 0; x < png.width; ++x)
                    allOpaque = allOpaque && png.At(x, y, 3) == opaque;
            EXPECT_TRUE(allOpaque);

            if (depth == 1) {
                // Where the mesh puts each texture corner, the texture shows
                // that corner of the plane in the picture (ramp: red is 0,
                // blue and green are 32 x and 32 y, stretched to 16 bits).
                Box<double> const quad = order[i]->GetSurfaceBox().GetBox();
                for (int c = 0; c < 4; ++c) {
                    double const u = mesh->texelL[c][0];
                    double const v = mesh->texelL[c][1];
                    // Texture coordinates run from 0 to 1, so u = 1 must land on the last column,
                    // width - 1. PNG rows count from the top while v counts from the bottom, hence
                    // 1 - v: v = 1 reads row 0.
                    auto px = static_cast<png_uint_32>(std::lround(u * (png.width - 1)));
                    auto py = static_cast<png_uint_32>(std::lround((1 - v) * (png.height - 1)));
                    // Undoes the stretch and then the ramp. For x = 100 the ramp holds 3200 and
                    // the file 6399; 6399 x 32768 / 65535 / 32 is 99.99. File channel 2 is blue,
                    // which carries x, and channel 1 is green, which carries y.
                    double const x = png.At(px, py, 2) * (32768.0 / 65535.0) / 32;
                    double const y = png.At(px, py, 1) * (32768.0 / 65535.0) / 32;
                    EXPECT_NEAR(x, quad[c].x, 4) << "corner " << c;
                    EXPECT_NEAR(y, quad[c].y, 4) << "corner " << c;
                }
            }
        }

        // The exchange file: each group's camera just before its root's surface.
        auto text = textcheck::Split(Contents(scratch / "My scene 2.orx"));
        ASSERT_TRUE(text.ok);
        auto const& l = text.lines;
        // One line each for the opening tag, the canvas and the closing tag, 6 for each of two
        // cameras and 7 for each of three surfaces, 36 in all.
        ASSERT_EQ(l.size(), 1u + 1 + 2 * 6 + 3 * 7 + 1);
        EXPECT_EQ(l.front(), "<ot>");
        EXPECT_EQ(l[1], "<canvas>800,600</canvas>");
        EXPECT_EQ(l.back(), "</ot>");
        // Starts behind the opening tag and the canvas line, then moves on block by block. A
        // camera block missing or in the wrong place shifts the position, and the next ASSERT
        // stops the test.
        std::size_t at = 2;
        int cameras = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            if (IsRoot(order[i])) {
                ASSERT_EQ(l[at], "<camera>");
                at += 6;
                ++cameras;
            }
            ASSERT_EQ(l[at], "<surface>");
            EXPECT_EQ(l[at + 5], "<texture>Mysce" + std::to_string(i) + ".png</texture>");
            EXPECT_EQ(l[at + 6], "</surface>");
            at += 7;
        }
        // There are two groups with one root each, so two cameras are written here although the
        // 3DS file has one.
        EXPECT_EQ(cameras, 2);
    }
}

// The shell records each scaling it is asked for. A factor of 2 must give 2.0 and then 0.5, whose
// product is 1, so the model ends at its old size. With a factor of 1, with none, or when the
// export is not for display, no scaling may be asked for at all.
TEST(WriteSceneFiles, TheBackingFactorScalesTheModelOnlyForDisplayExports)
{
    struct Case {
        std::optional<float> factor;
        bool forDisplay;
        std::vector<double> scaled;
    };
    std::vector<Case> const cases = {
        {2.0f, true, {2.0, 0.5}},
        {2.0f, false, {}},
        {1.0f, true, {}},
        {std::nullopt, true, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.scaled.size());
        ExportFixture f(0, c.factor);
        ScratchFolder scratch;
        StdExportFolder folder(scratch.Path());
        std::string name = "scaled";
        WriteSceneFiles(f.doc, name, folder, c.forDisplay);
        EXPECT_EQ(f.shell.scaled, c.scaled);
    }
}

TEST(WriteSceneFiles, APlaneWithoutAValidProjectionMakesNoFileAndRestoresTheScale)
{
    ExportFixture f(0, 2.0f);
    // The extra plane gets a relations object of its own, so the groups of the fixture stay valid
    // and the failure comes from this plane alone.
    auto bad = std::make_shared<SurfaceRelations>(f.Hub().GetSurfacesModeManager(), &f.doc, 30, 30, true, nullptr);
    auto plane =
        std::make_unique<Surface>(Box2({700, 500}, {-400, 100}, {100, 100}, 0.1, 0.1, kVP0, kVP1), bad, nullptr, false);
    f.Hub().GetSurfacesModeManager()->AddSurface(plane);
    ScratchFolder scratch;
    StdExportFolder folder(scratch.Path());
    std::string name = "invalid.3ds";
    try {
        WriteSceneFiles(f.doc, name, folder, true);
        FAIL() << "no throw";
    } catch (std::int16_t code) {
        EXPECT_EQ(code, -128);
    }
    // The fixture's valid planes are in the scene too, yet not even their files may appear.
    EXPECT_TRUE(FilesIn(scratch.Path()).empty());
    // The factor 0.5 after 2.0 shows that the scale is put back even when the export leaves by an
    // exception.
    EXPECT_EQ(f.shell.scaled, (std::vector<double>{2.0, 0.5}));
}

namespace {

// Files in a real folder, except that writing the one named fails.
class FailingFolder : public ExportFolder {
public:
    FailingFolder(std::string const& path, std::string failing) : inner_(path), failing_(std::move(failing)) {}

    // The real file is created in both cases, so creating it succeeds and the error first shows up
    // when data is written.
    std::unique_ptr<ExportFile> CreateFile(std::string const& name) override
    {
        auto file = inner_.CreateFile(name);
        if (name != failing_)
            return file;
        return std::make_unique<Failing>(std::move(file));
    }
    void Commit() override { inner_.Commit(); }

private:
    // Owns the real file and forwards its name and Close, but hands out a stream of its own that
    // throws on each write. Nothing therefore reaches the real file, and the name in the error
    // message is still the true one.
    class Failing : public ExportFile {
    public:
        explicit Failing(std::unique_ptr<ExportFile> inner) : inner_(std::move(inner)) {}
        OByteStream& Stream() override { return stream_; }
        std::string DisplayName() const override { return inner_->DisplayName(); }
        void Close() override { inner_->Close(); }

    private:
        struct Broken : OByteStream {
            void Put(unsigned char) override { throw byte_stream_exception(); }
            void WriteBlock(unsigned char const*, unsigned int) override { throw byte_stream_exception(); }
            // Asking for or setting the position does not throw, so the failure comes from the
            // writes alone.
            unsigned long long CurPos() const override { return 0; }
            void CurPos(unsigned long long) override {}
        };
        std::unique_ptr<ExportFile> inner_;
        Broken stream_;
    };

    StdExportFolder inner_;
    std::string failing_;
};

} // namespace

// One bad texture must not cost the user the rest: the scene, the text file and the other textures
// have to be complete, and the export_error comes at the end with the name of the file that
// failed.
TEST(WriteSceneFiles, AFailedTextureIsNamedOnceEverythingElseIsWritten)
{
    struct Case {
        const char* name;
        bool foreshortened; // a fourth plane whose texture is over the size limit
        const char* failing;
    };
    Case const cases[] = {
        {"a texture file that cannot be written", false, "ab1.png"},
        {"a texture over the size limit", true, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture f;
        if (c.foreshortened)
            f.AddForeshortenedPlane();
        // Counted after the extra plane has been added, so it is 4 in the second case and 3 in the
        // first.
        std::size_t const planes = f.Hub().GetSurfacesModeManager()->size();
        std::string failing = c.failing;
        if (c.foreshortened) {
            // Its texture index is its place in the hit-test order.
            auto order = HitTestOrder(f);
            // The added plane belongs to neither of the fixture's two groups, and that is how it
            // is recognised.
            for (std::size_t i = 0; i < order.size(); ++i)
                if (order[i]->GetRelations() != f.groupA && order[i]->GetRelations() != f.groupB)
                    failing = "ab" + std::to_string(i) + ".png";
        }
        ScratchFolder scratch;
        FailingFolder folder(scratch.Path(), c.foreshortened ? "" : failing);
        std::string name = "a b";
        try {
            WriteSceneFiles(f.doc, name, folder, true);
            FAIL() << "reported success";
        } catch (export_error const& e) {
            EXPECT_NE(std::string(e.what()).find(failing), std::string::npos) << e.what();
        }
        auto scene = lib3dscheck::Load(scratch / "a b.3ds");
        ASSERT_TRUE(scene);
        // The plane whose texture failed still has its mesh, so the count is that of all planes.
        EXPECT_EQ(lib3dscheck::CountMeshes(*scene), static_cast<int>(planes));
        auto text = textcheck::Split(Contents(scratch / "a b.orx"));
        ASSERT_TRUE(text.ok);
        EXPECT_EQ(text.lines.back(), "</ot>");
        for (std::size_t i = 0; i < planes; ++i) {
            std::string const texture = "ab" + std::to_string(i) + ".png";
            // Comparing the two flags checks both directions: the failed texture must not decode,
            // and each of the others must.
            EXPECT_EQ(pngcheck::DecodeFile(scratch / texture).ok, texture != failing) << texture;
        }
    }
}

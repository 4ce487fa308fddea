/*
 * Exports whole documents to DXF and checks the outcome both as raw text and through ezdxf, an
 * independent reader. The fixture supplies three planes, ground, wall and lone, to which tests add
 * measurements or a plane that cannot be projected. Expected line counts build on the fixed block
 * sizes: 110 for head and tail, 30 per face, 18 per measurement. WriteDXF is used where a memory
 * stream will do, DocumentToDXF where the file and its name matter.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "EzdxfReadBack.h"
#include "TextLines.h"
#include "core/exchange/DocumentToDXF.h"
#include "core/exchange/StdExportFolder.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "support/MemoryByteStreams.h"
#include "support/ScratchFolder.h"

using namespace exportfixture;

namespace {

// Looks up the 3-D corners through the plane's relations. The lookup result is dereferenced
// unchecked, so the plane must be known to its relations.
XYZPlane CornersOf(Surface const* plane)
{
    return plane->GetRelations()->GetProjectionData().GetProjectionData(plane)->corners;
}

// from and to index the corners of the plane's image quad, 0 to 3. The new measurement goes to the
// manager as a raw pointer and is not deleted here.
void AddMeasurement(ExportFixture& f, Surface* plane, int from, int to)
{
    Box<double> const quad = plane->GetSurfaceBox().GetBox();
    std::list<Measurement*> added{new Measurement(plane, quad[from], quad[to])};
    f.Hub().GetMeasurementManager()->AddMeasurements(added);
}

// Binary mode keeps line ends as they are on disk, which the LF check depends on. A file that
// cannot be opened yields an empty string.
std::string Contents(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(XYZPoint const& a, XYZPoint const& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(DocumentToDXF, EzdxfReadsEveryPlaneAndMeasurementOfTheFixture)
{
    ExportFixture f;
    // Measurements between image corners end at the plane's 3-D corners.
    AddMeasurement(f, f.ground, 0, 3);
    // Corners run 0, 1, 3, 2 around the quad, so 0 to 3 and 1 to 2 are the ground's two diagonals.
    AddMeasurement(f, f.ground, 1, 2);
    AddMeasurement(f, f.lone, 0, 1);
    ScratchFolder scratch;
    StdExportFolder folder(scratch.Path());
    DocumentToDXF(f.doc, folder, "fixture.txt");

    // The name handed over ended in .txt; the file is expected with .dxf in its place.
    std::string const path = scratch / "fixture.dxf";
    auto text = textcheck::Split(Contents(path));
    ASSERT_TRUE(text.ok) << "LF line ends, the last line ended too";
    // Three faces and three measurements: 110 + 90 + 54 = 254 lines.
    EXPECT_EQ(text.lines.size(), 110u + 30u * 3 + 18u * 3);
    EXPECT_EQ(text.lines.back(), "EOF");

    auto report = ezdxfcheck::Read(path, scratch.Path());
    ASSERT_TRUE(report.ran);
    EXPECT_EQ(report.auditErrors, 0);
    EXPECT_EQ(report.otherFixes, 0);

    // The planes manager lists the newest plane first: lone, wall, ground.
    std::vector<Surface*> const order = {f.lone, f.wall, f.ground};
    ASSERT_EQ(report.faces.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        XYZPlane const c = CornersOf(order[i]);
        EXPECT_EQ(report.faces[i].layer, "1");
        EXPECT_EQ(report.faces[i].colour, 3);
        // Around the quad: 0, 1, 3, 2; six significant digits in the file.
        XYZPoint const around[4] = {c[0], c[1], c[3], c[2]};
        // The tolerance allows for the rounding in the file: 1234.567 would be written as 1234.57,
        // which is 0.003 off.
        for (int k = 0; k < 4; ++k)
            ExpectNear(report.faces[i].points[k], around[k], 0.01);
    }

    // Lines follow the face of their own plane: the lone plane's first, then
    // the ground's two in the order they were added.
    ASSERT_EQ(report.lines.size(), 3u);
    XYZPlane const lone = CornersOf(f.lone);
    XYZPlane const ground = CornersOf(f.ground);
    std::vector<std::pair<XYZPoint, XYZPoint>> const ends = {
        {lone[0], lone[1]}, {ground[0], ground[3]}, {ground[1], ground[2]}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report.lines[i].layer, "2");
        EXPECT_EQ(report.lines[i].colour, 3);
        ExpectNear(report.lines[i].points[0], ends[i].first, 0.05);
        ExpectNear(report.lines[i].points[1], ends[i].second, 0.05);
    }
    // Line blocks stand right after their plane's face.
    EXPECT_EQ(text.lines[106 + 30], "0");
    EXPECT_EQ(text.lines[106 + 31], "3DLINE");
    EXPECT_EQ(text.lines[106 + 30 + 18 + 1], "3DFACE");
}

TEST(DocumentToDXF, PlanesWithoutAValidProjectionAreLeftOutWithTheirMeasurements)
{
    ExportFixture f;
    // A group whose vanishing points do not surround the foot of the centre
    // of projection on their horizon has no valid projection.
    auto bad = std::make_shared<SurfaceRelations>(f.Hub().GetSurfacesModeManager(), &f.doc, 30, 30, true, nullptr);
    auto plane =
        std::make_unique<Surface>(Box2({700, 500}, {-400, 100}, {100, 100}, 0.1, 0.1, kVP0, kVP1), bad, nullptr, false);
    // Kept because the unique_ptr is passed on to AddSurface, while the plane is still needed for
    // the checks and its measurement.
    Surface* const skipped = plane.get();
    f.Hub().GetSurfacesModeManager()->AddSurface(plane);
    // Confirms the setup: with a valid projection the plane would be exported and the line count
    // below would prove nothing.
    ASSERT_FALSE(bad->GetProjectionData().GetProjectionData(skipped)->valid);
    AddMeasurement(f, skipped, 0, 3);
    AddMeasurement(f, f.wall, 0, 1);

    support::MemoryOutStream out;
    WriteDXF(f.doc, out);
    auto text = textcheck::Split(out.bytes);
    ASSERT_TRUE(text.ok);
    // Three faces and the wall's measurement give 218 lines. Exporting the fourth plane with its
    // diagonal would add another 30 + 18.
    EXPECT_EQ(text.lines.size(), 110u + 30u * 3 + 18u);

    // No planes: the head, an empty entities section and the tail.
    Document empty;
    support::MemoryOutStream none;
    WriteDXF(empty, none);
    auto bare = textcheck::Split(none.bytes);
    ASSERT_EQ(bare.lines.size(), 110u);
    EXPECT_EQ(std::vector<std::string>(bare.lines.end() - 6, bare.lines.end()),
              (std::vector<std::string>{"2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
}

TEST(DocumentToDXF, ChosenNamesGetTheDxfExtensionAndOldContentIsReplaced)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    // Only the last extension is replaced, so "a.b.c" becomes "a.b.dxf". A leading dot does not
    // start an extension, so ".dxf" gains a second one.
    Case const cases[] = {{"plan.txt", "plan.dxf"},
                          {"plan", "plan.dxf"},
                          {"plan.dxf", "plan.dxf"},
                          {"a.b.c", "a.b.dxf"},
                          {".dxf", ".dxf.dxf"}};
    ExportFixture f;
    Document empty;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.chosen);
        // A folder of its own per case, since several cases write the same plan.dxf.
        ScratchFolder scratch;
        StdExportFolder folder(scratch.Path());
        DocumentToDXF(f.doc, folder, c.chosen);
        // The second export is shorter than the first, 110 lines against 200, so leftover content
        // from the first would show in the count below.
        DocumentToDXF(empty, folder, c.chosen);
        std::vector<std::string> names;
        for (auto const& entry : std::filesystem::directory_iterator(scratch.Path()))
            names.push_back(entry.path().filename().string());
        // The listing must hold exactly one entry, which also rules out a second file under the
        // chosen name.
        EXPECT_EQ(names, std::vector<std::string>{c.written});
        EXPECT_EQ(textcheck::Split(Contents(scratch / c.written)).lines.size(), 110u);
    }
}

/*
 * Runs the 3D layer export into scratch folders and checks two results: the file names left in the
 * folder and the paths the fake host recorded in handedFiles. The local Return3DLayer wraps the
 * folder in a StdExportFolder and passes both on, and Names lists what was written. Failed exports
 * and documents without planes must hand nothing to the host.
 */
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "FakeHost.h"
#include "core/exchange/Return3DLayer.h"
#include "core/exchange/StdExportFolder.h"
#include "support/ScratchFolder.h"

using namespace exportfixture;

namespace {

// The 3D layer written into the folder through the standard library's files.
void Return3DLayer(Document& document, std::filesystem::path const& folder)
{
    StdExportFolder files(folder);
    Tavolin::Return3DLayer(document, files, folder);
}

std::set<std::string> Names(std::filesystem::path const& folder)
{
    // directory_iterator gives entries in no fixed order; the sorted set makes the comparison
    // independent of it.
    std::set<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(Return3DLayer, WritesTheSceneAndHandsTheHostTheFullPathOfItsFile)
{
    ExportFixture f;
    support::FakeHost host;
    ScratchFolder scratch;
    std::filesystem::path const folder = scratch / kLayer3DFolderName;
    std::filesystem::create_directory(folder);
    Return3DLayer(f.doc, folder);
    std::set<std::string> const expected{"temp.3ds", "temp.orx", "temp0.png", "temp1.png", "temp2.png"};
    EXPECT_EQ(Names(folder), expected);
    ASSERT_EQ(host.handedFiles.size(), 1u);
    // The folder was made from kLayer3DFolderName, while the expected path spells the name out, so
    // a change of the constant shows up here.
    EXPECT_EQ(host.handedFiles[0], scratch.Path() + "/_OT_EXPORT_TEMP_/temp.3ds");
    // Kept for comparison with the second run: appending to temp.3ds instead of replacing it would
    // make the file larger.
    auto const size = std::filesystem::file_size(folder / "temp.3ds");

    // A second run writes over the same files.
    Return3DLayer(f.doc, folder);
    EXPECT_EQ(Names(folder), expected);
    EXPECT_EQ(std::filesystem::file_size(folder / "temp.3ds"), size);
    EXPECT_EQ(host.handedFiles.size(), 2u);
}

TEST(Return3DLayer, AFolderThatIsNotARealFolderIsAFailedExport)
{
    ExportFixture f;
    support::FakeHost host;
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch / "real");
    // The link resolves to an existing directory, so a plain existence check would accept it; the
    // export has to refuse it all the same.
    std::filesystem::create_directory_symlink(scratch / "real", scratch / "link");
    for (std::string const name : {"missing", "link"})
        EXPECT_THROW(Return3DLayer(f.doc, scratch / name), layer3d_error) << name;
    // Shows that the refusal came before anything was written through the link.
    EXPECT_TRUE(Names(scratch / "real").empty());
    EXPECT_TRUE(host.handedFiles.empty());
}

TEST(Return3DLayer, AnInvalidPlaneHandsNothingOver)
{
    // The fixture's own planes stay in the document, so one plane without a valid projection is
    // enough to fail the whole export.
    ExportFixture f;
    auto bad = std::make_shared<SurfaceRelations>(f.Hub().GetSurfacesModeManager(), &f.doc, 30, 30, true, nullptr);
    auto plane =
        std::make_unique<Surface>(Box2({700, 500}, {-400, 100}, {100, 100}, 0.1, 0.1, kVP0, kVP1), bad, nullptr, false);
    f.Hub().GetSurfacesModeManager()->AddSurface(plane);
    support::FakeHost host;
    ScratchFolder scratch;
    try {
        Return3DLayer(f.doc, scratch.Path());
        FAIL() << "no throw";
    } catch (layer3d_error const& e) {
        EXPECT_EQ(e.Title(), "$$$/Orthelion/error/bad3DError/title=Cannot Export a Marrowick 3D Layer");
    }
    EXPECT_TRUE(host.handedFiles.empty());
}

TEST(Return3DLayer, NothingWithoutPlanes)
{
    Document document;
    support::FakeHost host;
    ScratchFolder scratch;
    Return3DLayer(document, scratch.Path());
    EXPECT_TRUE(Names(scratch.Path()).empty());
    EXPECT_TRUE(host.handedFiles.empty());
}

} // namespace

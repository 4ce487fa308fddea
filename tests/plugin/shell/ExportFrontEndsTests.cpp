/*
 * Runs the DXF, 3ds and orx exports in-process on one document, with the save panel and the
 * replace alert answered by the tests. A queued answer plays a user who chose a path; a responder
 * sees the panel or alert itself and returns a button code. Answers and responders belong to the
 * static interfaces of SavePanel and Alert, not to the fixture, so setup and teardown clear them
 * around each test. Output goes to a temporary folder removed at teardown.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/SavePanel.h"
#include "plugin/shell/ExportFrontEnds.h"

namespace {

// Binary mode keeps the bytes as they lie on disk, so line ends can be counted and compared
// exactly. A file that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExportFrontEnds : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        Native::SavePanel::ClearAnswers();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("orth-exports-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // A working picture for the scene's textures.
        document.GetDocumentData()->InstallSourceImage(std::make_unique<Tavolin::SourceImage>(
            std::make_unique<Tavolin::ImageReference<Tavolin::TiledImage>>(
                std::make_unique<Tavolin::TiledImage<Tavolin::ImagePixel>>(Tavolin::Point<int>(8, 8), true), nullptr),
            L"picture"));
    }
    void TearDown() override
    {
        Native::SavePanel::ClearAnswers();
        // The tests' responders capture locals by reference; one left installed would refer to
        // variables that ended with its test.
        Native::SavePanel::SetResponder({});
        Native::Alert::SetResponder({});
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    Tavolin::Document document;
};

TEST_F(ExportFrontEnds, EachWritesItsFilesIntoTheChosenFolder)
{
    // The answer ends in .txt on purpose: the export swaps the extension, so plan.txt must come
    // out as plan.dxf.
    Native::SavePanel::QueueAnswer({true, (dir / "plan.txt").string()});
    Project::DocumentToDXF(document);
    const std::string dxf = Read(dir / "plan.dxf");
    EXPECT_EQ(std::count(dxf.begin(), dxf.end(), '\n'), 110);
    EXPECT_EQ(dxf.substr(dxf.size() - 4), "EOF\n");

    // Either export writes both room.3ds and room.orx, whichever was called. The folder is emptied
    // before each pass, or the second could succeed on the first one's files.
    for (auto exportScene : {&Project::DocumentTo3ds, &Project::DocumentToORX}) {
        std::filesystem::remove_all(dir / "scene");
        std::filesystem::create_directories(dir / "scene");
        Native::SavePanel::QueueAnswer({true, (dir / "scene" / "room.3ds").string()});
        exportScene(document);
        EXPECT_TRUE(std::filesystem::exists(dir / "scene" / "room.3ds"));
        EXPECT_TRUE(std::filesystem::exists(dir / "scene" / "room.orx"));
    }
}

TEST_F(ExportFrontEnds, ThePanelsProposeTheirNamesAndTitles)
{
    struct Case {
        void (*run)(Tavolin::Document&);
        std::u16string name, title;
        std::vector<std::string> allowed;
        std::vector<std::u16string> typeNames; // the panel's filters
    };
    // Without captures the lambda converts to the plain function pointer that Case::run holds.
    auto dxf = [](Tavolin::Document& d) { Project::DocumentToDXF(d); };
    const Case cases[] = {
        {&Project::DocumentTo3ds, u"Untitled.3ds", u"Export 3ds", {"3ds"}, {u"3ds (.3ds)"}},
        {&Project::DocumentToORX, u"Untitled.orx", u"Export orx", {"orx"}, {u"orx (.orx)"}},
        {dxf, u"Untitled.dxf", u"Export DXF", {"dxf"}, {u"DXF (.dxf)"}},
    };
    for (const Case& c : cases) {
        std::u16string name, title;
        std::vector<std::string> allowed;
        std::vector<std::u16string> typeNames;
        // Copies what the panel proposes while it is up, then cancels, so the empty folder checked
        // at the end also covers all three exports.
        Native::SavePanel::SetResponder([&](Native::SavePanel& p) {
            name = p.NameFieldStringValue();
            title = p.Title();
            allowed = p.AllowedFileTypes();
            typeNames = p.FileTypeNames();
            return Native::kSavePanelCancel;
        });
        c.run(document);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(typeNames, c.typeNames);
    }
    // Cancelled: nothing was written.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(ExportFrontEnds, AnExistingNameAsksBeforeItIsReplaced)
{
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // export looks for the name.
    std::ofstream(dir / "plan.dxf") << "old";
    int asked = 0;
    Native::Alert::SetResponder([&](const Native::Alert&) {
        ++asked;
        return Native::kAlertSecondButtonReturn; // Cancel
    });
    Native::SavePanel::QueueAnswer({true, (dir / "plan.dxf").string()});
    Project::DocumentToDXF(document);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Read(dir / "plan.dxf"), "old");

    Native::Alert::SetResponder([&](const Native::Alert&) {
        ++asked;
        return Native::kAlertFirstButtonReturn; // Replace
    });
    Native::SavePanel::QueueAnswer({true, (dir / "plan.dxf").string()});
    Project::DocumentToDXF(document);
    // The count runs on from the cancelled export: one question for each of the two.
    EXPECT_EQ(asked, 2);
    const std::string replaced = Read(dir / "plan.dxf");
    EXPECT_EQ(replaced.substr(replaced.size() - 4), "EOF\n");
}

} // namespace

/*
 * Checks PrepareLayer3DFolder on real scratch folders: the export folder it makes under a base
 * path, the mode it leaves on it, and the CSystemError it throws when something else is in the way
 * or the base is unusable. The cases arrange the disk first and then make the call, since the
 * outcome depends on what is already there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemError.h"
#include "plugin/host/Layer3DFolder.h"
#include "support/ScratchFolder.h"

namespace {

// Uses lstat so that a link would report its own mode and not its target's. The mask keeps the
// permission bits only, and as info starts zeroed, a path that cannot be read gives 0.
mode_t ModeOf(const std::filesystem::path& p)
{
    struct stat info {};
    ::lstat(p.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(Layer3DFolder, MadePrivateAndClosedAgainWhenOpened)
{
    ScratchFolder scratch;
    const std::filesystem::path folder = Project::PrepareLayer3DFolder(scratch.Path());
    EXPECT_EQ(folder, std::filesystem::path(scratch / "_OT_EXPORT_TEMP_"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ModeOf(folder), 0700u);
    ::chmod(folder.c_str(), 0777);
    EXPECT_EQ(Project::PrepareLayer3DFolder(scratch.Path()), folder);
    EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(Layer3DFolder, ALinkOrAFileInItsPlaceIsRefused)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch / "elsewhere");
    // The link leads to a real directory, so a check that followed links would accept it.
    std::filesystem::create_directory_symlink(scratch / "elsewhere", scratch / "_OT_EXPORT_TEMP_");
    EXPECT_THROW(Project::PrepareLayer3DFolder(scratch.Path()), Kalvex::CSystemError);
    ScratchFolder other;
    std::ofstream(other / "_OT_EXPORT_TEMP_") << "x";
    EXPECT_THROW(Project::PrepareLayer3DFolder(other.Path()), Kalvex::CSystemError);
}

// What the alert says when the folder cannot be had: the system error's own meaning,
// never the text for a code the framework does not know.
TEST(Layer3DFolder, ARefusalIsReportedInTheSystemsWords)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*arrange)(const ScratchFolder& scratch);
        const char* base; // under the scratch folder
        const char* text;
    };
    const Case cases[] = {
        {"a file in its place", [](const ScratchFolder& s) { std::ofstream(s / "_OT_EXPORT_TEMP_") << "x"; }, "",
         "$$$/Kalvex/SystemError/Mac/dupFNErr=A file or directory already exists with the same name."},
        {"a link in its place",
         [](const ScratchFolder& s) {
             std::filesystem::create_directory(s / "elsewhere");
             std::filesystem::create_directory_symlink(s / "elsewhere", s / "_OT_EXPORT_TEMP_");
         },
         "", "$$$/Kalvex/SystemError/Mac/dupFNErr=A file or directory already exists with the same name."},
        {"no temporary folder", [](const ScratchFolder&) {}, "missing",
         "$$$/Kalvex/SystemError/Mac/fnfErr=The file or directory could not be found."},
        {"a file for the temporary folder", [](const ScratchFolder& s) { std::ofstream(s / "plain") << "x"; }, "plain",
         "$$$/Kalvex/SystemError/Mac/dirNFErr=The directory could not be found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        c.arrange(scratch);
        // An empty base stands for the scratch folder itself; "missing" is never created, so that
        // case shows that parent folders are not made on the way.
        const std::filesystem::path base = *c.base ? scratch / c.base : scratch.Path();
        try {
            Project::PrepareLayer3DFolder(base);
            // Reached only if nothing was thrown; without it such a case would pass silently.
            ADD_FAILURE() << "no error";
        } catch (const Kalvex::CSystemError& e) {
            Kalvex::CString text;
            e.GetError(text);
            EXPECT_EQ(text.GetUTF8String(), c.text);
        }
    }
}

} // namespace

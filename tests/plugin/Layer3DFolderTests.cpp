#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "framework/foundation/CSystemError.h"
#include "plugin/host/Layer3DFolder.h"
#include "support/ScratchFolder.h"

namespace {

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
    std::filesystem::create_directory_symlink(scratch / "elsewhere", scratch / "_OT_EXPORT_TEMP_");
    EXPECT_THROW(Project::PrepareLayer3DFolder(scratch.Path()), Kalvex::CSystemError);
    ScratchFolder other;
    std::ofstream(other / "_OT_EXPORT_TEMP_") << "x";
    EXPECT_THROW(Project::PrepareLayer3DFolder(other.Path()), Kalvex::CSystemError);
}

} // namespace

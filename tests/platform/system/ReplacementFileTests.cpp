#include "platform/system/ReplacementFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

using Native::ReplacementFile;

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t EntryCount(const std::string& folder)
{
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

} // namespace

TEST(NativeReplacementFile, TargetChangesOnlyOnCommit)
{
    ScratchFolder folder;
    const std::string target = folder / "out.bin";
    std::ofstream(target) << "old";
    {
        ReplacementFile file(target);
        EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), folder.Path());
        struct stat info {};
        ASSERT_EQ(lstat(file.TemporaryPath().c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u); // its owner's alone while it is written
        file.Write("new", 3);
        file.Finish();
        EXPECT_EQ(Read(target), "old");
        file.Commit();
        EXPECT_EQ(Read(target), "new");
    }
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(NativeReplacementFile, AbandonedReplacementRemovesOnlyItsTemporary)
{
    ScratchFolder folder;
    const std::string target = folder / "out.bin";
    std::ofstream(target) << "old";
    {
        ReplacementFile file(target);
        file.Write("half", 4);
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(NativeReplacementFile, TwoTemporariesOfOneTargetAreDistinct)
{
    ScratchFolder folder;
    ReplacementFile a(folder / "out.bin");
    ReplacementFile b(folder / "out.bin");
    EXPECT_NE(a.TemporaryPath(), b.TemporaryPath());
}

TEST(NativeReplacementFile, FailuresNameTheTarget)
{
    ScratchFolder folder;
    try {
        ReplacementFile file(folder / "missing/out.bin");
        ADD_FAILURE() << "made a temporary in a missing folder";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing/out.bin"), std::string::npos) << e.what();
    }
}

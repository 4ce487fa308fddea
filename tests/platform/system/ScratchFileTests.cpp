/*
 * Checks that CreateScratchFile makes a fresh, empty, owner-only file inside a given folder, and
 * refuses when the name is taken, malformed, or the folder is missing or no folder. Results are
 * judged by lstat on the disk as well as by the returned reference.
 */
#include "platform/system/ScratchFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/ScratchFolder.h"

namespace {

using namespace Native;

FileRef FolderRef(const std::string& path)
{
    FileRef ref;
    // EXPECT rather than ASSERT, since ASSERT's bare return does not compile in a function that
    // returns a value.
    EXPECT_EQ(MakeRef(path, ref), 0);
    return ref;
}

TEST(ScratchFiles, AreMadeNewEmptyAndForTheOwnerOnly)
{
    ScratchFolder folder;
    const mode_t old = umask(0); // a permissive mask must not widen the mode
    FileRef made;
    const int result = CreateScratchFile(FolderRef(folder.Path()), "swap_0", made);
    // Restored before the ASSERT, which would leave the test early with the process's mask still
    // 0.
    umask(old);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(made.path, folder / "swap_0");
    struct stat st {};
    ASSERT_EQ(lstat(made.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(made.inode, static_cast<std::uint64_t>(st.st_ino));
}

TEST(ScratchFiles, NeverOpenAnythingAlreadyUnderTheName)
{
    ScratchFolder folder;
    {
        std::ofstream(folder / "taken") << "kept";
    }
    ASSERT_EQ(symlink((folder / "taken").c_str(), (folder / "link").c_str()), 0);
    // A check that follows links would find this name free, and creating through it would make
    // "nowhere"; the last lstat proves that did not happen.
    ASSERT_EQ(symlink((folder / "nowhere").c_str(), (folder / "dangling").c_str()), 0);
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0700), 0);
    for (const char* name : {"taken", "link", "dangling", "sub"}) {
        FileRef made;
        EXPECT_EQ(CreateScratchFile(FolderRef(folder.Path()), name, made), kErrDuplicateName) << name;
    }
    struct stat st {};
    ASSERT_EQ(stat((folder / "taken").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 4);
    EXPECT_NE(lstat((folder / "nowhere").c_str(), &st), 0);
}

TEST(ScratchFiles, RefuseBadNamesAndFolders)
{
    ScratchFolder folder;
    FileRef made;
    EXPECT_EQ(CreateScratchFile(FolderRef(folder.Path()), "a/b", made), kErrBadName);
    EXPECT_EQ(CreateScratchFile(FolderRef(folder.Path()), "..", made), kErrBadName);
    FileRef missing;
    // Filled by hand because FolderRef expects its path to exist.
    missing.path = folder / "missing";
    EXPECT_EQ(CreateScratchFile(missing, "x", made), kErrFolderNotFound);
    {
        std::ofstream(folder / "file") << "x";
    }
    FileRef file = FolderRef(folder / "file");
    EXPECT_EQ(CreateScratchFile(file, "x", made), kErrFolderNotFound);
}

} // namespace

#include "platform/system/SpecialFolders.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/system/Volumes.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Native;

// Points the temporary and config folders into a scratch folder for one test.
class NativeSpecialFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        Keep("TMPDIR", savedTmp_);
        Keep("XDG_CONFIG_HOME", savedConfig_);
        setenv("TMPDIR", dir.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        privateBase = dir / ("kalvex-" + std::to_string(geteuid()));
    }
    void TearDown() override
    {
        Restore("TMPDIR", savedTmp_);
        Restore("XDG_CONFIG_HOME", savedConfig_);
    }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    ScratchFolder dir;
    std::string privateBase;

private:
    struct Saved {
        bool had = false;
        std::string value;
    };
    static void Keep(const char* name, Saved& saved)
    {
        const char* v = getenv(name);
        saved.had = v != nullptr;
        if (v)
            saved.value = v;
    }
    static void Restore(const char* name, const Saved& saved)
    {
        if (saved.had)
            setenv(name, saved.value.c_str(), 1);
        else
            unsetenv(name);
    }
    Saved savedTmp_, savedConfig_;
};

TEST_F(NativeSpecialFolders, TemporaryFoldersArePrivateToTheUser)
{
    struct Case {
        std::uint32_t type;
        std::string path;
    };
    const Case cases[] = {
        {FolderType("utmp"), privateBase},
        {FolderType("temp"), privateBase + "/TemporaryItems"},
        {FolderType("flnt"), privateBase + "/Cleanup At Startup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileRef out;
        ASSERT_EQ(FindFolder(0, c.type, FolderDomain::kAppropriate, true, out), 0);
        EXPECT_EQ(out.path, c.path);
        EXPECT_EQ(ModeOf(c.path), 0700u);
        EXPECT_EQ(ModeOf(privateBase), 0700u);
    }
}

TEST_F(NativeSpecialFolders, WithoutCreateAMissingFolderIsNotFound)
{
    FileRef out;
    EXPECT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, false, out), kErrNotFound);
    struct stat st {};
    EXPECT_NE(lstat(privateBase.c_str(), &st), 0);
    EXPECT_EQ(FindFolder(0, FolderType("pref"), FolderDomain::kAppropriate, false, out), kErrNotFound);
    ASSERT_EQ(mkdir((dir / "config").c_str(), 0755), 0);
    ASSERT_EQ(FindFolder(0, FolderType("pref"), FolderDomain::kAppropriate, false, out), 0);
    EXPECT_EQ(out.path, dir / "config");
}

TEST_F(NativeSpecialFolders, APlantedPrivateFolderIsRefused)
{
    ScratchFolder elsewhere;
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), privateBase.c_str()), 0);
    FileRef out;
    EXPECT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out), kErrAccessDenied);
    struct stat st {};
    EXPECT_NE(lstat((elsewhere / "TemporaryItems").c_str(), &st), 0); // nothing made through the link
    ASSERT_EQ(unlink(privateBase.c_str()), 0);

    if (geteuid() == 0) {
        // Somebody else's folder in the place of ours.
        ASSERT_EQ(mkdir(privateBase.c_str(), 0700), 0);
        ASSERT_EQ(chown(privateBase.c_str(), 1, 1), 0);
        EXPECT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out), kErrAccessDenied);
        ASSERT_EQ(rmdir(privateBase.c_str()), 0);
    }
    // Our own folder left open to others is narrowed.
    ASSERT_EQ(mkdir(privateBase.c_str(), 0700), 0);
    ASSERT_EQ(chmod(privateBase.c_str(), 0777), 0);
    ASSERT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out), 0);
    EXPECT_EQ(ModeOf(privateBase), 0700u);
}

TEST_F(NativeSpecialFolders, FixedFoldersAndUnknownTypes)
{
    FileRef out;
    ASSERT_EQ(FindFolder(0, FolderType("root"), FolderDomain::kAppropriate, false, out), 0);
    EXPECT_EQ(out.path, "/");
    ASSERT_EQ(FindFolder(0, FolderType("macs"), FolderDomain::kAppropriate, false, out), 0);
    EXPECT_EQ(out.path, kSystemFolderPath);
    EXPECT_EQ(FindFolder(0, FolderType("ctrl"), FolderDomain::kAppropriate, false, out), kErrNotFound);
    EXPECT_EQ(FindFolder(0, FolderType("zzzz"), FolderDomain::kAppropriate, true, out), kErrNotFound);
}

TEST_F(NativeSpecialFolders, OnTheVolumeThatHoldsTheFolder)
{
    FileRef scratch;
    ASSERT_EQ(MakeRef(dir.Path(), scratch), 0);
    short volume = 0;
    ASSERT_EQ(GetVolumeOfEntry(scratch, volume), 0);
    FileRef onVolume, anywhere;
    ASSERT_EQ(FindFolder(volume, FolderType("temp"), FolderDomain::kAppropriate, true, onVolume), 0);
    ASSERT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, anywhere), 0);
    EXPECT_TRUE(SameEntry(onVolume, anywhere));
    VolumeInfo info;
    ASSERT_EQ(GetVolumeInfo(volume, info), 0);
    ASSERT_EQ(FindFolder(volume, FolderType("root"), FolderDomain::kAppropriate, false, onVolume), 0);
    EXPECT_TRUE(SameEntry(onVolume, info.root));
    EXPECT_EQ(FindFolder(-32000, FolderType("temp"), FolderDomain::kAppropriate, true, onVolume), kErrNoSuchVolume);
}

} // namespace

/*
 * Checks where FindFolder places the temporary, preference and fixed folders, what modes they get,
 * and how long a process's own temporary items last. The fixture redirects TMPDIR and
 * XDG_CONFIG_HOME into a scratch folder, so the lookups land there and not in the user's folders.
 * Temporary items are state of the whole process: they are made on the first request, reused by
 * later ones, and dropped by ReleaseRunFolders(), which is why the fixture calls it after each
 * test. Child processes stand in for other runs, both live and ended.
 */
#include "platform/system/SpecialFolders.h"

#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
        // Both variables are saved before either is overwritten, so TearDown can put back exactly
        // what the process started with.
        Keep("TMPDIR", savedTmp_);
        Keep("XDG_CONFIG_HOME", savedConfig_);
        setenv("TMPDIR", dir.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        privateBase = dir / ("kalvex-" + std::to_string(geteuid()));
    }
    void TearDown() override
    {
        // Comes first, while the scratch folder still exists: dir is a member and is destroyed
        // only after TearDown.
        ReleaseRunFolders();
        Restore("TMPDIR", savedTmp_);
        Restore("XDG_CONFIG_HOME", savedConfig_);
    }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat st {};
        // lstat judges the entry itself, so a link is not mistaken for the folder it points to.
        // The mask 07777 keeps the set-id and sticky bits, so a comparison with 0700 fails if one
        // of them is set.
        EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    // The start of this process's temporary items' name.
    std::string RunFolderStart() const
    {
        // The closing hyphen ends the process id, so the start for process 12 does not also match
        // a folder of process 123.
        return privateBase + "/.TemporaryItems.run-" + std::to_string(getpid()) + "-";
    }
    std::string TemporaryItems()
    {
        FileRef out;
        EXPECT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out), 0);
        return out.path;
    }

    ScratchFolder dir;
    std::string privateBase;

private:
    struct Saved {
        // Tells a variable that was unset from one set to an empty value; Restore unsets the first
        // and sets the second.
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
        {FolderType("temp"), RunFolderStart()}, // and six characters
        {FolderType("flnt"), privateBase + "/Cleanup At Startup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileRef out;
        ASSERT_EQ(FindFolder(0, c.type, FolderDomain::kAppropriate, true, out), 0);
        if (c.type == FolderType("temp")) {
            EXPECT_EQ(out.path.substr(0, c.path.size()), c.path);
            // The last six characters differ from folder to folder, so only their number is
            // checked, after the fixed start has been compared.
            EXPECT_EQ(out.path.size(), c.path.size() + 6);
        } else {
            EXPECT_EQ(out.path, c.path);
        }
        EXPECT_EQ(ModeOf(out.path), 0700u);
        EXPECT_EQ(ModeOf(privateBase), 0700u);
    }
}

// Every run exported its 3D layer into one folder of the user's, so runs side by side
// took each other's scene and textures. Each process now has temporary items of its own,
// the same for as long as it runs; they go when it is done with them, with what is in
// them (a link there removed, its target kept; a FIFO never opened), and a killed
// process's go with the next process that makes its own, while a live one's stay.
TEST_F(NativeSpecialFolders, EachProcessHasTemporaryItemsOfItsOwnWhichGoWithIt)
{
    const std::string mine = TemporaryItems();
    EXPECT_EQ(TemporaryItems(), mine) << "the same for as long as the process runs";

    // fromChild brings back the path of the child's folder; toChild only keeps the child waiting.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileRef out;
        if (FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out) != 0)
            _exit(1);
        std::ofstream(out.path + "/temp.3ds") << "the other run's scene";
        (void)mkdir((out.path + "/_OT_EXPORT_TEMP_").c_str(), 0700);
        (void)!write(fromChild[1], out.path.c_str(), out.path.size());
        close(fromChild[1]);
        // Nothing is ever written to toChild, so this read blocks and the child stays alive,
        // holding its folder, until it is killed.
        char byte = 0;
        (void)!read(toChild[0], &byte, 1);
        _exit(0);
    }
    // The read loop below ends only when every copy of the write end is closed, the parent's
    // included.
    close(fromChild[1]);
    close(toChild[0]);
    std::string theirs;
    char buffer[4096];
    for (ssize_t n; (n = read(fromChild[0], buffer, sizeof buffer)) > 0;)
        theirs.append(buffer, std::size_t(n));
    close(fromChild[0]);
    ASSERT_FALSE(theirs.empty()) << "the other process has its folder";
    EXPECT_NE(theirs, mine);

    const std::string notes = dir / "notes.txt";
    std::ofstream(notes) << "the user's notes";
    ASSERT_EQ(symlink(notes.c_str(), (mine + "/temp0.png").c_str()), 0);
    // Opening a FIFO for reading waits for a writer, so a removal that opened this entry would
    // hang the test.
    ASSERT_EQ(mkfifo((mine + "/temp.orx").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((mine + "/_OT_EXPORT_TEMP_").c_str(), 0700), 0);
    std::ofstream(mine + "/_OT_EXPORT_TEMP_/temp.3ds") << "this run's scene";
    ReleaseRunFolders();
    struct stat st {};
    EXPECT_NE(lstat(mine.c_str(), &st), 0) << "this process's folder went";
    std::ifstream kept(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's notes");
    EXPECT_EQ(lstat((theirs + "/temp.3ds").c_str(), &st), 0) << "the live process's stays";

    // Making a new folder is the moment when abandoned ones are cleared, so the live child's
    // folder is checked again after it.
    const std::string next = TemporaryItems();
    EXPECT_NE(next, mine) << "a new one once the last went";
    EXPECT_EQ(lstat(theirs.c_str(), &st), 0) << "the live process's stays";

    // SIGKILL cannot be caught, so the child gets no chance to clean up; the wait makes sure it is
    // gone before its folder is looked at.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(toChild[1]);
    EXPECT_EQ(lstat(theirs.c_str(), &st), 0) << "a killed process leaves its folder";
    // Without this release the next call would return the existing folder, and no new one would be
    // made to set off the clearing.
    ReleaseRunFolders();
    TemporaryItems();
    EXPECT_NE(lstat(theirs.c_str(), &st), 0) << "the killed process's folder went with the next one made";
    EXPECT_EQ(lstat(next.c_str(), &st), -1);

    // A process that ends without releasing them (its host failed before the framework
    // shut down) leaves nothing either.
    int fromEnding[2];
    ASSERT_EQ(pipe(fromEnding), 0);
    const pid_t ending = fork();
    ASSERT_GE(ending, 0);
    if (ending == 0) {
        FileRef out;
        if (FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out) == 0)
            (void)!write(fromEnding[1], out.path.c_str(), out.path.size());
        // std::exit runs the exit handlers and static destructors, which _exit in the first child
        // would skip; the folder has to go during that work.
        std::exit(0);
    }
    close(fromEnding[1]);
    std::string ended;
    for (ssize_t n; (n = read(fromEnding[0], buffer, sizeof buffer)) > 0;)
        ended.append(buffer, std::size_t(n));
    close(fromEnding[0]);
    // Waiting first matters: the path arrives before the child exits, while its folder may still
    // be there.
    ASSERT_EQ(waitpid(ending, &status, 0), ending);
    ASSERT_FALSE(ended.empty());
    EXPECT_NE(lstat(ended.c_str(), &st), 0) << "the ended process's folder went with it";
}

TEST_F(NativeSpecialFolders, WithoutCreateAMissingFolderIsNotFound)
{
    FileRef out;
    EXPECT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, false, out), kErrNotFound);
    struct stat st {};
    // A lookup that may not create must not leave the private parent folder behind either.
    EXPECT_NE(lstat(privateBase.c_str(), &st), 0);
    EXPECT_EQ(FindFolder(0, FolderType("pref"), FolderDomain::kAppropriate, false, out), kErrNotFound);
    ASSERT_EQ(mkdir((dir / "config").c_str(), 0755), 0);
    ASSERT_EQ(FindFolder(0, FolderType("pref"), FolderDomain::kAppropriate, false, out), 0);
    // The preference folder is the configured folder itself, with nothing appended, and it is
    // found as soon as it exists.
    EXPECT_EQ(out.path, dir / "config");
}

// Puts a link, another user's folder, a file and an over-open folder in turn where the private
// folder belongs. They share one path, so each is removed before the next is made.
TEST_F(NativeSpecialFolders, APlantedPrivateFolderIsRefused)
{
    ScratchFolder elsewhere;
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), privateBase.c_str()), 0);
    FileRef out;
    EXPECT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out), kErrAccessDenied);
    struct stat st {};
    EXPECT_NE(lstat((elsewhere / "TemporaryItems").c_str(), &st), 0); // nothing made through the link
    ASSERT_EQ(unlink(privateBase.c_str()), 0);

    // Only root can give a folder away with chown, so other users skip this part. The mode is
    // already 0700, which leaves the owner as the only reason to refuse.
    if (geteuid() == 0) {
        // Somebody else's folder in the place of ours.
        ASSERT_EQ(mkdir(privateBase.c_str(), 0700), 0);
        ASSERT_EQ(chown(privateBase.c_str(), 1, 1), 0);
        EXPECT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out), kErrAccessDenied);
        ASSERT_EQ(rmdir(privateBase.c_str()), 0);
    }
    // A file in its place is in the way, and stays.
    std::ofstream(privateBase) << "in the way";
    EXPECT_EQ(FindFolder(0, FolderType("temp"), FolderDomain::kAppropriate, true, out), kErrDuplicateName);
    ASSERT_EQ(unlink(privateBase.c_str()), 0);

    // Our own folder left open to others is narrowed.
    ASSERT_EQ(mkdir(privateBase.c_str(), 0700), 0);
    // The mode given to mkdir is cut by the umask, while chmod sets 0777 exactly.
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
    // Asked with create set, to show that an unknown type is refused and not made.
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
    // Naming the volume or passing 0 must reach the same entry, since the process has one
    // temporary folder at a time.
    EXPECT_TRUE(SameEntry(onVolume, anywhere));
    VolumeInfo info;
    ASSERT_EQ(GetVolumeInfo(volume, info), 0);
    ASSERT_EQ(FindFolder(volume, FolderType("root"), FolderDomain::kAppropriate, false, onVolume), 0);
    EXPECT_TRUE(SameEntry(onVolume, info.root));
    // A volume number that matches nothing is an error of its own and does not fall back to the
    // default place, even with create set.
    EXPECT_EQ(FindFolder(-32000, FolderType("temp"), FolderDomain::kAppropriate, true, onVolume), kErrNoSuchVolume);
}

} // namespace

#include "platform/system/ReplacementFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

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

// Asked to, a replaced file keeps its mode; a new one gets what the umask leaves of
// 0666, and so does every file when not asked.
TEST(NativeReplacementFile, AReplacedFileKeepsItsModeWhenAskedANewOneTakesTheUmasks)
{
    const mode_t mask = umask(027);
    struct Case {
        const char* name;
        int earlierMode; // -1: no earlier file
        ReplacementFile::Mode mode;
        mode_t expected;
    };
    const ReplacementFile::Mode kept = ReplacementFile::Mode::kKeptFromReplaced;
    const Case cases[] = {
        {"private.dxf", 0600, kept, 0600},
        {"shared.dxf", 0664, kept, 0664},
        {"executable.bin", 0750, kept, 0750},
        {"new.dxf", -1, kept, 0640},
        {"resources.rsrc", 0600, ReplacementFile::Mode::kNew, 0640},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = folder / c.name;
        if (c.earlierMode >= 0) {
            std::ofstream(target) << "old";
            ASSERT_EQ(chmod(target.c_str(), static_cast<mode_t>(c.earlierMode)), 0);
        }
        ReplacementFile file(target, c.mode);
        file.Write("new", 3);
        file.Commit();
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.expected);
        EXPECT_EQ(Read(target), "new");
    }
    umask(mask);
}

// Files committed together all change, or none does: a rename that fails puts back the
// files replaced before it, and removes the new ones that had no earlier file.
TEST(NativeReplacementFile, FilesCommittedTogetherChangeAllOrNone)
{
    ScratchFolder folder;
    std::ofstream(folder / "scene.3ds") << "earlier scene";
    std::ofstream(folder / "scene.orx") << "earlier exchange";
    // A folder of a texture's name, not empty: no file can be renamed over it.
    std::filesystem::create_directories(folder / "scene0.png/inside");
    {
        ReplacementFile scene(folder / "scene.3ds"), exchange(folder / "scene.orx"), fresh(folder / "scene1.png"),
            texture(folder / "scene0.png");
        for (ReplacementFile* f : {&scene, &exchange, &fresh, &texture})
            f->Write("new", 3);
        EXPECT_THROW(ReplacementFile::CommitTogether({&scene, &exchange, &fresh, &texture}), std::system_error);
    }
    EXPECT_EQ(Read(folder / "scene.3ds"), "earlier scene");
    EXPECT_EQ(Read(folder / "scene.orx"), "earlier exchange");
    EXPECT_FALSE(std::filesystem::exists(folder / "scene1.png"));
    EXPECT_EQ(EntryCount(folder.Path()), 3u) << "no temporary, no second name left";

    std::filesystem::remove_all(folder / "scene0.png");
    {
        ReplacementFile scene(folder / "scene.3ds"), texture(folder / "scene0.png");
        scene.Write("new scene", 9);
        texture.Write("new texture", 11);
        ReplacementFile::CommitTogether({&scene, &texture});
    }
    EXPECT_EQ(Read(folder / "scene.3ds"), "new scene");
    EXPECT_EQ(Read(folder / "scene0.png"), "new texture");
    EXPECT_EQ(EntryCount(folder.Path()), 3u);
}

// A link at a target is renamed aside like a file, and comes back, still a link, when a
// later file of the set cannot take its name.
TEST(NativeReplacementFile, ALinkReplacedInAFailedSetComesBack)
{
    ScratchFolder folder;
    std::ofstream(folder / "scene.orx") << "earlier exchange";
    std::filesystem::create_symlink("scene.orx", folder / "scene.3ds");
    std::filesystem::create_directories(folder / "scene0.png/inside");
    {
        ReplacementFile scene(folder / "scene.3ds"), texture(folder / "scene0.png");
        scene.Write("new", 3);
        texture.Write("new", 3);
        EXPECT_THROW(ReplacementFile::CommitTogether({&scene, &texture}), std::system_error);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "scene.3ds"));
    EXPECT_EQ(Read(folder / "scene.orx"), "earlier exchange");
    EXPECT_EQ(EntryCount(folder.Path()), 3u);
}

// What a killed process was writing is removed by the next replacement in that folder;
// a temporary that a live writer holds is not, wherever that writer's process is.
TEST(NativeReplacementFile, AKilledWritersTemporaryGoesWithTheNextReplacementALiveOnesStays)
{
    ScratchFolder folder;
    std::ofstream(folder / "y0.png") << "earlier";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReplacementFile killed(folder / "y0.png");
        killed.Write("half a texture", 14);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(EntryCount(folder.Path()), 2u) << "the killed writer's temporary is there";

    ReplacementFile live(folder / "y1.png");
    EXPECT_EQ(EntryCount(folder.Path()), 2u) << "the killed writer's temporary went, the live one's is made";
    {
        ReplacementFile other(folder / "y.3ds");
        EXPECT_TRUE(std::filesystem::exists(live.TemporaryPath())) << "a held temporary stays";
    }
    EXPECT_EQ(Read(folder / "y0.png"), "earlier");
}

// A commit killed between its renames leaves an old file under its second name: the
// next replacement in the folder gives it its name back when nothing took that name,
// removes it when the new file did, and leaves alone one a live commit holds or one
// whose name no longer tells the target.
TEST(NativeReplacementFile, AKilledCommitsOldFileTakesItsNameBackWhenTheNewOneHadNotTakenIt)
{
    const std::string longName = std::string(198, 'n') + ".png";
    struct Case {
        const char* what;
        std::string target;
        const char* targetHolds; // nullptr: no file there
        bool held;
        const char* expectTarget;
        bool keptStays;
    } cases[] = {
        {"killed before the new file took the name", "y.3ds", nullptr, false, "old", false},
        {"killed after the new file took the name", "y.orx", "new", false, "new", false},
        {"a live commit's", "y0.png", nullptr, true, nullptr, true},
        {"a name cut to fit", longName, nullptr, false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string cut = c.target.substr(0, 197);
        const std::string kept = folder / ("." + cut + ".replacing-4000000-Ab12Cd-old");
        std::ofstream(kept) << "old";
        if (c.targetHolds)
            std::ofstream(folder / c.target) << c.targetHolds;
        const int lock = open(kept.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        if (c.held) {
            ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
        }

        ReplacementFile next(folder / "other.bin");

        if (c.expectTarget) {
            EXPECT_EQ(Read(folder / c.target), c.expectTarget);
        } else {
            EXPECT_FALSE(std::filesystem::exists(folder / c.target));
        }
        EXPECT_EQ(std::filesystem::exists(kept), c.keptStays);
        close(lock);
    }
}

namespace {

// The streams of the processes held at exact steps; each child is given the ends it needs.
int holdIn = -1, holdOut = -1;

// Sets of one scene's files, one process's each, held where the tests say; the user's
// private temporary folder (where the sets' locks are kept) in a scratch folder. How two
// exports of one set take their turns is tested with the exports (tests/plugin).
class SetsSideBySide : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = getenv("TMPDIR");
        hadTmp_ = tmp != nullptr;
        if (tmp)
            savedTmp_ = tmp;
        setenv("TMPDIR", temporary.Path().c_str(), 1);
        for (const char* name : kSet)
            std::ofstream(folder / name) << "earlier";
        std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override
    {
        ReplacementFile::afterRename = nullptr;
        ReplacementFile::beforeLockWait = nullptr;
        if (hadTmp_)
            setenv("TMPDIR", savedTmp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // Writes the set, every file saying whose it is, and commits it together.
    void Export(const std::string& whose)
    {
        ReplacementFile scene(folder / kSet[0]), exchange(folder / kSet[1]), texture(folder / kSet[2]);
        for (ReplacementFile* file : {&scene, &exchange, &texture})
            file->Write(whose.data(), whose.size());
        ReplacementFile::CommitTogether({&scene, &exchange, &texture});
    }
    // Export in a child, once prepare has set its hooks; answers its process id.
    pid_t Start(const std::string& whose, void (*prepare)())
    {
        const pid_t child = fork();
        if (child == 0) {
            prepare();
            try {
                Export(whose);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        return child;
    }
    static int Wait(pid_t child)
    {
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void ExpectTheSetOf(const std::string& whose, const std::string& why)
    {
        for (const char* name : kSet)
            EXPECT_EQ(Read(folder / name), whose) << name << ": " << why;
        EXPECT_EQ(EntryCount(folder.Path()), 3u) << "no temporary, no second name left: " << why;
    }
    // The first export, held once its scene took its name, before its exchange file did.
    pid_t StartHeld(int release[2], int held[2])
    {
        holdIn = release[0];
        holdOut = held[1];
        const pid_t first = Start("first", [] {
            ReplacementFile::afterRename = [](int made) {
                char byte = 'h';
                if (made == 1 && write(holdOut, &byte, 1) == 1)
                    (void)!read(holdIn, &byte, 1);
            };
        });
        close(held[1]);
        return first;
    }

    static constexpr const char* kSet[] = {"y.3ds", "y.orx", "y0.png"};
    ScratchFolder temporary, folder;

private:
    bool hadTmp_ = false;
    std::string savedTmp_;
};

// A set held up among its renames (a stopped process) holds up another only so long:
// that one fails as a refused rename does, changing none of its files, and the first,
// let go, completes its own.
TEST_F(SetsSideBySide, AnExportHeldUpTooLongFailsTheOtherWithoutAChange)
{
    int release[2], held[2];
    ASSERT_EQ(pipe(release), 0);
    ASSERT_EQ(pipe(held), 0);
    const pid_t first = StartHeld(release, held);
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1) << "the first export is held among its renames";
    try {
        Export("second");
        ADD_FAILURE() << "the second export went on while the first was held";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), EBUSY) << e.what();
        EXPECT_NE(std::string(e.what()).find(folder.Path()), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(folder / "y.3ds"), "first");
    EXPECT_EQ(Read(folder / "y.orx"), "earlier");
    EXPECT_EQ(Read(folder / "y0.png"), "earlier");
    ASSERT_EQ(write(release[1], "g", 1), 1);
    EXPECT_EQ(Wait(first), 0);
    ExpectTheSetOf("first", "the held export's set");
    for (int fd : {release[0], release[1], held[0]})
        close(fd);
    const std::string privateFolder = temporary / ("kalvex-" + std::to_string(geteuid()));
    EXPECT_EQ(EntryCount(privateFolder), 0u) << "the sets' locks went with them";
}

// The rename after which an export of the set is killed.
int killAfter = 0;

// A set killed among its renames is completed by the next replacement in its folder from
// its lock's record, even when that replacement comes while another process holds the
// lock (settling it, or renaming a set of its own): the killed set's files, which look
// abandoned, are left for it then, where the next replacement removed them and the set
// stayed y.3ds of the killed export beside the earlier exchange file and texture.
TEST_F(SetsSideBySide, ASetKilledAmongItsRenamesIsCompletedByTheNextReplacementThere)
{
    for (const bool lockHeld : {false, true}) {
        SCOPED_TRACE(lockHeld ? "the next comes while another process holds the lock" : "the next comes alone");
        for (const char* name : kSet)
            std::ofstream(folder / name) << "earlier";
        killAfter = 1;
        const pid_t killed = Start("killed", [] {
            ReplacementFile::afterRename = [](int made) {
                if (made == killAfter)
                    raise(SIGKILL);
            };
        });
        ASSERT_EQ(Wait(killed), 128 + SIGKILL);
        ASSERT_EQ(Read(folder / "y.3ds"), "killed");
        ASSERT_EQ(Read(folder / "y.orx"), "earlier");
        struct stat place {};
        ASSERT_EQ(stat(folder.Path().c_str(), &place), 0);
        const std::string lock = temporary / ("kalvex-" + std::to_string(geteuid())) + "/.replacing-in-"
            + std::to_string(place.st_dev) + "-" + std::to_string(place.st_ino);
        const int held = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0) << "the killed set's lock kept its record";
        if (lockHeld) {
            ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
            ReplacementFile meanwhile(folder / "other.bin");
        }
        close(held);
        {
            ReplacementFile next(folder / "other.bin");
        }
        ExpectTheSetOf("killed", "the killed export's set, completed");
        EXPECT_EQ(access(lock.c_str(), F_OK), -1) << "its lock went once it was settled";
    }
}

// The record a set's lock keeps, as a process writes it ("KVXRSET1", the flag that it is
// being put back, then each file: its name, its temporary's name, the temporary's device
// and inode, whether it replaces a file, and that file's device and inode).
std::string SetRecord(bool undo, const std::string& name, const struct stat& made)
{
    std::string out = "KVXRSET1";
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto u64 = [&](std::uint64_t v) {
        u32(std::uint32_t(v & 0xFFFFFFFFu));
        u32(std::uint32_t(v >> 32));
    };
    out.push_back(undo ? 1 : 0);
    u32(1);
    const std::string temporary = "." + name + ".replacing-4000000-Ab12Cd";
    for (const std::string* text : {&name, &temporary}) {
        u32(std::uint32_t(text->size()));
        out += *text;
    }
    u64(std::uint64_t(made.st_dev));
    u64(std::uint64_t(made.st_ino));
    out.push_back(0);
    u64(0);
    u64(0);
    return out;
}

// A private temporary folder the user once left open to others (which the next run
// closes again) may hold what they put there. A set's record another user wrote there for
// a folder of the user's, naming the user's file as a new one its put-back removes, had
// that file deleted by the user's next replacement in the folder; a record is the user's
// own, or nothing is done on its word.
TEST_F(SetsSideBySide, ASetRecordAnotherUserPutInThePrivateFolderChangesNoFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to write as another user";
    std::ofstream(folder / "precious.png") << "the user's";
    struct stat precious {
    }, place{};
    ASSERT_EQ(stat((folder / "precious.png").c_str(), &precious), 0);
    ASSERT_EQ(stat(folder.Path().c_str(), &place), 0);
    const std::string privateFolder = temporary / ("kalvex-" + std::to_string(geteuid()));
    ASSERT_EQ(mkdir(privateFolder.c_str(), 0700), 0);
    ASSERT_EQ(chmod(privateFolder.c_str(), 0777), 0);
    const std::string record = ".replacing-in-" + std::to_string(place.st_dev) + "-" + std::to_string(place.st_ino);
    const std::string bytes = SetRecord(true, "precious.png", precious);
    const pid_t other = fork();
    if (other == 0) {
        // The folder is opened first, as the test's scratch folders are the test's alone.
        const int open = ::open(privateFolder.c_str(), O_RDONLY | O_DIRECTORY);
        if (open < 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(1);
        const int fd = openat(open, record.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        _exit(fd >= 0 && write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fchmod(fd, 0666) == 0 ? 0
                                                                                                                 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's record is there";

    {
        ReplacementFile next(folder / "other.bin");
    }
    EXPECT_EQ(Read(folder / "precious.png"), "the user's");
    // An export set in the folder is not held up by it either.
    Export("a set");
    for (const char* name : kSet)
        EXPECT_EQ(Read(folder / name), "a set") << name;
    EXPECT_EQ(Read(folder / "precious.png"), "the user's");
    EXPECT_EQ(EntryCount(folder.Path()), 4u) << "no temporary, no second name left";
}

} // namespace

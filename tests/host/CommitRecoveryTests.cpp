// What a run does with the commit records it finds: a record the host did not write
// changes no file, a killed run's commit never undoes a later one, and two runs that
// commit the same OUT leave the three outputs of one of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "OutputsFixture.h"
#include "host/FileCommit.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"

namespace {

using HostTest::HostCommands;
using HostTest::HostOutputs;
using HostTest::ReadAll;

std::vector<std::string> Names(const std::string& folder)
{
    return HostTest::Names(folder, "probe.log");
}

// A commit record as a run writes it: "MRWKCOMT", a version, the folders, then each file
// of the record's folder. Version 1 gives a file by its name and its temporary's name;
// version 2 adds a remove flag, the temporary's identity (device, inode, size, seconds
// and nanoseconds of its last change) and, after a flag, the old file's; version 3
// follows each identity with a flag and the file's birth (seconds, nanoseconds). An
// identity is the one of the file at madeOf or oldOf, as anyone who may look at the file
// reads it, or else no file's; its birth is told, when bornAsChanged, as its last change
// (which whoever makes a file may set).
struct Planted {
    std::string name, temporary;
    bool remove = false;
    std::string madeOf = {}, oldOf = {};
    bool bornAsChanged = false;
};

void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i)));
}

void Put64(std::string& out, std::uint64_t v)
{
    Put32(out, std::uint32_t(v));
    Put32(out, std::uint32_t(v >> 32));
}

void PutText(std::string& out, const std::string& s)
{
    Put32(out, std::uint32_t(s.size()));
    out += s;
}

void PutIdentityOf(std::string& out, int version, const std::string& path, std::uint64_t none, bool bornAsChanged)
{
    struct stat st {};
    if (path.empty() || lstat(path.c_str(), &st) != 0) {
        st.st_dev = dev_t(none);
        st.st_ino = ino_t(none + 1);
        st.st_size = off_t(none + 2);
        st.st_mtim = {time_t(none + 3), 0};
    }
    Put64(out, std::uint64_t(st.st_dev));
    Put64(out, std::uint64_t(st.st_ino));
    Put64(out, std::uint64_t(st.st_size));
    Put64(out, std::uint64_t(st.st_mtim.tv_sec));
    Put32(out, std::uint32_t(st.st_mtim.tv_nsec));
    if (version < 3)
        return;
    out.push_back(bornAsChanged ? 1 : 0);
    if (bornAsChanged) {
        Put64(out, std::uint64_t(st.st_mtim.tv_sec));
        Put32(out, std::uint32_t(st.st_mtim.tv_nsec));
    }
}

std::string Record(int version, const std::vector<std::string>& folders, const std::vector<Planted>& files)
{
    std::string out = "MRWKCOMT";
    Put32(out, std::uint32_t(version));
    Put32(out, std::uint32_t(folders.size()));
    for (const std::string& folder : folders)
        PutText(out, folder);
    Put32(out, std::uint32_t(files.size()));
    for (const Planted& f : files) {
        PutText(out, f.name);
        PutText(out, f.temporary);
        if (version < 2)
            continue;
        out.push_back(f.remove ? 1 : 0);
        PutIdentityOf(out, version, f.madeOf, 12345, f.bornAsChanged);
        out.push_back(1);
        PutIdentityOf(out, version, f.oldOf, 54321, f.bornAsChanged);
    }
    return out;
}

class HostileRecords : public HostCommands {};

// Two hidden files unpacked beside a photo were enough to replace it: a record naming a
// folder that does not exist had its "old" file put back over the photo, one naming its
// own folder had its temporary renamed over it, and a temporary named with "../" pulled
// a file in from another folder. The edit went on, said nothing, and exited 0.
TEST_F(HostileRecords, ARecordTheHostDidNotWriteChangesNoFileAndIsReportedOnce)
{
    const std::string photos = dir / "photos", elsewhere = dir / "elsewhere", outs = dir / "outs";
    for (const std::string& folder : {photos, elsewhere, outs})
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string photo = photos + "/photo.png";
    const std::string temporary = ".photo.png.marrowick-host-1-abcdef";
    const std::string outside = "./../elsewhere/.x.marrowick-host-1-abcdef";
    const std::string record = photos + "/.marrowick-host-commit-Ab12Cd";
    struct Case {
        const char* what;
        int version;
        std::vector<std::string> folders;
        std::string temporary;
        std::string planted; // a file the record would put over the photo
    };
    const Case cases[] = {
        {"an undone commit", 1, {dir / "gone", photos}, temporary, photos + "/" + temporary + "-old"},
        {"a completed commit", 1, {photos}, temporary, photos + "/" + temporary},
        {"a temporary elsewhere", 1, {photos}, outside, elsewhere + "/.x.marrowick-host-1-abcdef"},
        {"an undone commit, named by identity",
         3,
         {dir / "gone", photos},
         temporary,
         photos + "/" + temporary + "-old"},
        {"a completed commit, named by identity", 3, {photos}, temporary, photos + "/" + temporary},
        {"a temporary elsewhere, named by identity", 3, {photos}, outside, elsewhere + "/.x.marrowick-host-1-abcdef"},
        {"a record of another folder", 3, {outs}, temporary, photos + "/" + temporary},
        {"a completed commit, named by identity alone", 2, {photos}, temporary, photos + "/" + temporary},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::ofstream(photo, std::ios::binary) << Host::EncodePng(HostTest::Pattern(6, 4, 3, 8), {});
        const std::string original = ReadAll(photo);
        const std::string bytes = Record(c.version, c.folders, {{"photo.png", c.temporary}});
        std::ofstream(record, std::ios::binary) << bytes;
        std::ofstream(c.planted, std::ios::binary) << "planted bytes";
        // The photo's folder is tidied whether OUT is beside it or elsewhere.
        ++n;
        const std::string out = (n % 2 ? photos : outs) + "/out" + std::to_string(n) + ".png";
        EXPECT_EQ(Run({"apply", photo, "-o", out}), 0) << c.what << ": " << messages.str();
        EXPECT_EQ(ReadAll(photo), original) << c.what;
        EXPECT_EQ(ReadAll(c.planted), "planted bytes") << c.what << ": left alone";
        EXPECT_EQ(ReadAll(record), bytes) << c.what << ": left alone";
        const std::string said = messages.str();
        const std::size_t at = said.find(record + ": a commit record left alone");
        EXPECT_NE(at, std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(said.find(record, at + 1), std::string::npos) << c.what << ": reported once: " << said;
        EXPECT_NE(ReadAll(out), "") << c.what << ": the edit is written";
        unlink(c.planted.c_str());
        unlink(record.c_str());
    }
}

// Anyone who may look at a file can read its identity, and a planted record that named
// the photo as the old file of a file its commit removes had the photo deleted: a record
// proves itself by the files its commit made, never by the user's files alone.
TEST_F(HostileRecords, ARecordNamingTheUsersFilesAsTheyAreChangesNoneOfThem)
{
    const std::string photos = dir / "photos", outs = dir / "outs";
    for (const std::string& folder : {photos, outs})
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string photo = photos + "/photo.png";
    const std::string temporary = ".photo.png.marrowick-host-1-abcdef";
    const std::string record = photos + "/.marrowick-host-commit-Ab12Cd";
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        Planted file;
        std::string planted; // a file of the attacker's the record names, made before it
    };
    const Case cases[] = {
        {"the photo removed", {photos}, {"photo.png", temporary, true, "", photo}, ""},
        // The attacker's files as they were unpacked, their inode numbers guessed (the
        // folder gives out the ones freed last): what tells them from a commit's is when
        // they were made.
        {"the photo replaced by a planted temporary",
         {photos},
         {"photo.png", temporary, false, photos + "/" + temporary, photo},
         photos + "/" + temporary},
        {"the photo replaced by a planted temporary, its birth told as its last change",
         {photos},
         {"photo.png", temporary, false, photos + "/" + temporary, photo, true},
         photos + "/" + temporary},
        {"the photo put back from a planted old file",
         {dir / "gone", photos},
         {"photo.png", temporary, false, photo, photos + "/" + temporary + "-old", true},
         photos + "/" + temporary + "-old"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::ofstream(photo, std::ios::binary) << Host::EncodePng(HostTest::Pattern(6, 4, 3, 8), {});
        const std::string original = ReadAll(photo);
        if (!c.planted.empty()) {
            std::ofstream(c.planted, std::ios::binary) << "planted bytes";
            // Unpacked from an archive, with the time the archive gives it.
            const timespec archived[2] = {{1577836800, 123456789}, {1577836800, 123456789}};
            ASSERT_EQ(utimensat(AT_FDCWD, c.planted.c_str(), archived, 0), 0);
        }
        const std::string bytes = Record(3, c.folders, {c.file});
        std::ofstream(record, std::ios::binary) << bytes;
        const std::string out = outs + "/out" + std::to_string(++n) + ".png";
        EXPECT_EQ(Run({"apply", photo, "-o", out}), 0) << c.what << ": " << messages.str();
        EXPECT_EQ(ReadAll(photo), original) << c.what;
        EXPECT_EQ(ReadAll(record), bytes) << c.what << ": left alone";
        const std::string said = messages.str();
        EXPECT_NE(said.find(record + ": a commit record left alone"), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(ReadAll(out), "") << c.what << ": the edit is written";
        if (!c.planted.empty()) {
            EXPECT_EQ(ReadAll(c.planted), "planted bytes") << c.what;
            unlink(c.planted.c_str());
        }
        unlink(record.c_str());
    }
}

// The streams of two runs held at exact steps: each child is given the ends it needs.
int holdIn = -1, holdOut = -1;

class SideBySide : public HostOutputs {
protected:
    // An image of its own for a run (its size tells its result apart), with a sidecar
    // whose planes say "run N", so that the run writes "run N+1".
    std::string ImageOfRun(const std::string& name, int width, int run)
    {
        const std::string path = Image(HostTest::Pattern(width, 3, 3, 8), name);
        Host::SidecarContents planes;
        planes.resources[HOST_FOURCC('T', 'v', 'l', 'n')] = {"run " + std::to_string(run)};
        std::ofstream(path + ".marrowick", std::ios::binary) << Host::FormatSidecar(planes);
        return path;
    }
    void ExpectOutputsOf(int width, const std::string& planes, const std::string& why)
    {
        EXPECT_EQ(Host::ReadPng(out, Host::PngForm::kColor).width, width) << why;
        EXPECT_EQ(Host::ParseSidecar(ReadAll(out + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
                  std::vector<std::string>{planes})
            << why;
    }
    // apply IMAGE -o OUT in a child; answers its process id.
    pid_t Start(const std::string& image, void (*prepare)())
    {
        const pid_t child = fork();
        if (child == 0) {
            if (prepare)
                prepare();
            _exit(Run({"apply", image, "-o", out}));
        }
        return child;
    }
    int Wait(pid_t child)
    {
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

// Run L sat in its dialog on OUT while run K committed OUT and was killed with the old
// OUT set aside and its new one not yet in place; L then committed. The next run, on
// another image in another folder, completed K's commit: OUT became K's older result,
// L's edit was gone, and the original OUT was deleted as a settled backup. The same when
// it is the user who puts a file at OUT after the kill: that file stays.
TEST_F(SideBySide, AKilledRunsCommitNeverReplacesWhatALaterOneWrote)
{
    for (const bool byRun : {true, false}) {
        for (const std::string& name : Names(dir.Path()))
            if (name != "state")
                unlink((dir / name).c_str());
        unlink(state.c_str());
        rmdir((dir / "state/marrowick-host").c_str());
        rmdir((dir / "state").c_str());
        in = Image(HostTest::Pattern(6, 4, 3, 8));
        Earlier();
        ASSERT_FALSE(HasFatalFailure());
        const std::string later = byRun ? ImageOfRun("later.png", 5, 10) : "";
        int toRun[2], fromRun[2];
        ASSERT_EQ(pipe(toRun), 0);
        ASSERT_EQ(pipe(fromRun), 0);
        pid_t l = -1;
        if (byRun) {
            const std::string hold = std::to_string(toRun[0]) + " " + std::to_string(fromRun[1]);
            Set("PROBE_HOLD", hold.c_str());
            l = Start(later, nullptr);
            Set("PROBE_HOLD", nullptr);
            char byte = 0;
            ASSERT_EQ(read(fromRun[0], &byte, 1), 1) << "L is in its dialog";
        }
        KillAfterRenames(1);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(access(out.c_str(), F_OK), -1) << "K set the old OUT aside";
        std::string laterBytes;
        if (byRun) {
            ASSERT_EQ(write(toRun[1], "g", 1), 1);
            EXPECT_EQ(Wait(l), 0);
        } else {
            std::ofstream(out, std::ios::binary) << Host::EncodePng(HostTest::Pattern(5, 3, 3, 8), {});
        }
        laterBytes = ReadAll(out);
        for (int fd : {toRun[0], toRun[1], fromRun[0], fromRun[1]})
            close(fd);

        const std::string why = byRun ? "a later run's OUT" : "the user's OUT";
        const std::string away = dir / "away";
        ASSERT_EQ(mkdir(away.c_str(), 0700), 0);
        const std::string other = away + "/other.png";
        std::ofstream(other, std::ios::binary) << ReadAll(in);
        Set("PROBE_ANSWER_3", "1");
        EXPECT_EQ(Run({"apply", other, "-o", away + "/edited.png"}), Host::kExitCancelled) << messages.str();
        Set("PROBE_ANSWER_3", nullptr);
        EXPECT_EQ(ReadAll(out), laterBytes) << why;
        if (byRun)
            ExpectOutputsOf(5, "run 11", why);
        std::vector<std::string> expected = {
            "away", "later.png", "later.png.marrowick", "out.png", "out.png.marrowick", "picture.png", "state"};
        if (!byRun)
            expected.erase(expected.begin() + 1, expected.begin() + 3);
        EXPECT_EQ(Names(dir.Path()), expected) << why << ": nothing of K's is left";
        EXPECT_EQ(Names(dir / "state/marrowick-host"), std::vector<std::string>{"state"}) << why;
        unlink(other.c_str());
        rmdir(away.c_str());
    }
}

// With one run held between its OUT and sidecar renames while another committed the
// same OUT, the result was one run's OUT with the other's sidecar, both exiting 0, and
// apply OUT then replayed the wrong planes.
TEST_F(SideBySide, TwoRunsCommittingOneOutputLeaveTheOutputsOfOne)
{
    Earlier();
    const std::string first = ImageOfRun("first.png", 5, 10);
    const std::string second = ImageOfRun("second.png", 7, 20);
    int release[2], held[2], waiting[2];
    ASSERT_EQ(pipe(release), 0);
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(waiting), 0);
    // The first is held once OUT is in place, before its sidecar is set aside.
    holdIn = release[0];
    holdOut = held[1];
    const pid_t a = Start(first, [] {
        Host::FileCommit::afterRename = [](int made) {
            char byte = 'h';
            if (made == 2 && write(holdOut, &byte, 1) == 1)
                (void)!read(holdIn, &byte, 1);
        };
    });
    close(held[1]);
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1) << "the first run is held in its commit";
    // The second says when it waits for the first's commit, or else when it renames.
    holdOut = waiting[1];
    const pid_t b = Start(second, [] {
        Host::FileCommit::afterRename = [](int made) {
            if (made == 1)
                (void)!write(holdOut, "r", 1);
        };
        Host::FileCommit::beforeLockWait = [](const std::string&) { (void)!write(holdOut, "w", 1); };
    });
    close(waiting[1]);
    ASSERT_EQ(read(waiting[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'w') << "the second run waits for the first's commit";
    ASSERT_EQ(write(release[1], "g", 1), 1);
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    for (int fd : {release[0], release[1], held[0], waiting[0]})
        close(fd);
    ExpectOutputsOf(7, "run 21", "the second run's three outputs");
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{"first.png", "first.png.marrowick", "out.png", "out.png.marrowick",
                                        "picture.png", "second.png", "second.png.marrowick", "state"}));
}

// Another user's process that held the lock of a folder it may open (here OUT's, as /tmp
// is anyone's) held up every commit there for as long as it liked; once such a lock was
// passed over, two runs of the user's with different private folders, committing the
// same OUT while it was held, gave OUT from one and its sidecar from the other. The
// lock is now a file of the user's own that no one else can open: another user's lock
// on the folder holds up nothing, and the two runs still commit one at a time. A file
// another user puts at the lock's name is no lock: the commit is not made there, and the
// edit is kept beside OUT.
std::string secondState;

TEST_F(SideBySide, AnotherUsersLockNeitherHoldsUpNorMixesTwoRunsOfTheUsers)
{
    if (geteuid() != 0) {
        ADD_FAILURE() << "needs root, to hold the lock as another user";
        return;
    }
    const std::string shared = dir / "shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0); // as /tmp is
    out = shared + "/out.png";
    Earlier();
    const std::string first = ImageOfRun("first.png", 5, 10);
    const std::string second = ImageOfRun("second.png", 7, 20);
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t stranger = fork();
    if (stranger == 0) {
        close(held[0]);
        close(release[1]);
        const int folder = open(shared.c_str(), O_RDONLY | O_DIRECTORY);
        char byte = 0;
        if (folder < 0 || setgid(65534) != 0 || setuid(65534) != 0 || flock(folder, LOCK_EX) != 0)
            _exit(1);
        (void)!write(held[1], "h", 1);
        // Then, asked, it puts a file of its own where the user's lock goes.
        if (read(release[0], &byte, 1) != 1)
            _exit(1);
        const int planted = openat(folder, ".marrowick-host-lock-0", O_WRONLY | O_CREAT | O_EXCL, 0644);
        (void)!write(held[1], planted >= 0 ? "p" : "f", 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    close(held[1]);
    close(release[0]);
    // However the test ends, the other user's process does too.
    struct Released {
        int fd;
        ~Released() { close(fd); }
    } released{release[1]};
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1) << "the other user holds the lock of OUT's folder";

    // The first run, with the usual private folder, is held once OUT is in place.
    int holdRelease[2], holdHeld[2], waiting[2];
    ASSERT_EQ(pipe(holdRelease), 0);
    ASSERT_EQ(pipe(holdHeld), 0);
    ASSERT_EQ(pipe(waiting), 0);
    holdIn = holdRelease[0];
    holdOut = holdHeld[1];
    const pid_t a = Start(first, [] {
        Host::FileCommit::afterRename = [](int made) {
            char byte = 'h';
            if (made == 2 && write(holdOut, &byte, 1) == 1)
                (void)!read(holdIn, &byte, 1);
        };
    });
    close(holdHeld[1]);
    ASSERT_EQ(read(holdHeld[0], &byte, 1), 1) << "the first run is held in its commit";
    // The second has a private folder of its own.
    secondState = dir / "second-state";
    holdOut = waiting[1];
    const pid_t b = Start(second, [] {
        setenv("XDG_STATE_HOME", secondState.c_str(), 1);
        Host::FileCommit::afterRename = [](int made) {
            if (made == 1)
                (void)!write(holdOut, "r", 1);
        };
        Host::FileCommit::beforeLockWait = [](const std::string&) { (void)!write(holdOut, "w", 1); };
    });
    close(waiting[1]);
    ASSERT_EQ(read(waiting[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'w') << "the second run waits for the first's commit";
    ASSERT_EQ(write(holdRelease[1], "g", 1), 1);
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    for (int fd : {holdRelease[0], holdRelease[1], holdHeld[0], waiting[0]})
        close(fd);
    ExpectOutputsOf(7, "run 21", "the second run's outputs, whole");
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"out.png", "out.png.marrowick"}));

    // Another user's file where the lock goes.
    ASSERT_EQ(write(release[1], "g", 1), 1);
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'p') << "the other user's file is there";
    const std::string before = ReadAll(out), beforePlanes = ReadAll(out + ".marrowick");
    EXPECT_EQ(Run({"apply", first, "-o", out}), Host::kExitFailure);
    const std::string said = messages.str();
    EXPECT_NE(said.find(shared + "/.marrowick-host-lock-0: the commit lock of " + shared
                        + " is another user's file, which no run of this user's made"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("the edit is kept, replacing nothing, as " + shared + "/out-unsaved.png"), std::string::npos)
        << said;
    EXPECT_EQ(ReadAll(out), before);
    EXPECT_EQ(ReadAll(out + ".marrowick"), beforePlanes);
    EXPECT_EQ(Host::ReadPng(shared + "/out-unsaved.png", Host::PngForm::kColor).width, 5);
    ASSERT_EQ(write(release[1], "g", 1), 1);
    EXPECT_EQ(Wait(stranger), 0);
    close(held[0]);
}

// A run that completed a killed commit could itself be killed between that commit's
// folders: having removed the record in OUT's folder first, it left the commit looking
// like one that never began, and the next run put the old state back beside the new
// OUT and sidecar.
TEST_F(SideBySide, ACommitCompletedByARunKilledOnTheWayIsCompletedWhole)
{
    const std::string away = dir / "away";
    ASSERT_EQ(mkdir(away.c_str(), 0700), 0);
    const std::string other = away + "/other.png";
    // Two folders: each completed, then each record removed.
    for (int step = 1; step <= 4; ++step) {
        for (const std::string& name : Names(dir.Path()))
            if (name != "state" && name != "away" && name != "picture.png")
                unlink((dir / name).c_str());
        unlink(state.c_str());
        rmdir((dir / "state/marrowick-host").c_str());
        rmdir((dir / "state").c_str());
        Earlier();
        ASSERT_FALSE(HasFatalFailure());
        std::ofstream(other, std::ios::binary) << ReadAll(in);
        KillAfterRenames(3); // OUT in place, the sidecar aside
        ASSERT_FALSE(HasFatalFailure());

        // A run on an image elsewhere finds the commit through the state folder.
        Set("PROBE_ANSWER_3", "1");
        HostTest::stopAfter = step;
        const pid_t child = fork();
        if (child == 0) {
            Host::FileCommit::afterRecoveryStep = [](int steps) {
                if (steps == HostTest::stopAfter)
                    raise(SIGKILL);
            };
            Run({"apply", other, "-o", away + "/edited.png"});
            _exit(0);
        }
        const std::string why = "killed after " + std::to_string(step) + " steps";
        EXPECT_EQ(Wait(child), 128 + SIGKILL) << why;
        EXPECT_EQ(Run({"apply", in, "-o", dir / "again.png"}), Host::kExitCancelled) << messages.str();
        Set("PROBE_ANSWER_3", nullptr);
        ExpectOutputsOf(6, "run 1", why);
        EXPECT_EQ(StateSlot(), "count=1") << why << ": the state of the same run";
        EXPECT_EQ(Names(dir.Path()),
                  (std::vector<std::string>{"away", "out.png", "out.png.marrowick", "picture.png", "state"}))
            << why;
        EXPECT_EQ(Names(dir / "state/marrowick-host"), std::vector<std::string>{"state"}) << why;
    }
}

} // namespace

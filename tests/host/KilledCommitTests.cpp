// A commit killed or stopped among its renames never loses the user's files: OUT is the
// old file or the new one at every point, a folder that comes back with other numbers (a
// copy, a disk on another device, a file system that numbers its files anew at each
// mount) has the commit completed there, and a journal entry that cannot be read keeps
// every file its commit may have left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "OutputsFixture.h"
#include "host/CommitRecord.h"
#include "host/FileCommit.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"

namespace {

using HostTest::ReadAll;

std::vector<std::string> Names(const std::string& folder)
{
    return HostTest::Names(folder, "probe.log");
}

// The output of a command line, or nothing when it fails.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char chunk[256];
        while (size_t n = fread(chunk, 1, sizeof chunk, p))
            text.append(chunk, n);
        if (pclose(p) != 0)
            text.clear();
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

bool Succeeds(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A disk image mounted at a folder through a loop device, which can be unmounted and
// mounted again on another loop device (a USB disk that comes back as another sdX), or
// on the same one. exFAT goes through exfat-fuse, which numbers the files anew at each
// mount and has no hard links.
class LoopDisk {
public:
    enum Kind { kExt2, kExfat };
    LoopDisk(Kind kind, std::string image, std::string at) : kind_(kind), image_(std::move(image)), at_(std::move(at))
    {}
    ~LoopDisk()
    {
        Unmount();
        for (const std::string& device : devices_)
            Succeeds("losetup -d " + device);
    }
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    // Why the disk cannot be made and mounted here, or nothing once it is.
    std::string Make()
    {
        if (geteuid() != 0)
            return "needs root, to mount a disk image";
        const std::string maker = kind_ == kExt2 ? "mkfs.ext2 -q -F " : "mkfs.exfat ";
        if (std::system(("truncate -s 16M " + image_).c_str()) != 0 || !Succeeds(maker + image_))
            return "cannot make the file system (" + maker + "missing?)";
        if (mkdir(at_.c_str(), 0700) != 0)
            return "cannot make the mount point";
        return Mount(true);
    }
    // Mounts it again, on another loop device or the same one.
    std::string Mount(bool another)
    {
        if (another || devices_.empty()) {
            const std::string device = Output("losetup -f --show " + image_);
            if (device.empty())
                return "no loop device can be had here";
            devices_.push_back(device);
        }
        const std::string& device = devices_.back();
        const bool done = kind_ == kExt2 ? mount(device.c_str(), at_.c_str(), "ext2", 0, nullptr) == 0
                                         : Succeeds("mount.exfat-fuse " + device + " " + at_);
        if (!done)
            return kind_ == kExt2 ? "ext2 cannot be mounted here" : "exfat-fuse cannot mount here (not installed?)";
        mounted_ = true;
        return {};
    }
    void Unmount()
    {
        if (mounted_ && umount2(at_.c_str(), 0) != 0)
            umount2(at_.c_str(), MNT_DETACH);
        mounted_ = false;
    }
    // The device the folder is on, as stat tells it.
    dev_t Device() const
    {
        struct stat st {};
        stat(at_.c_str(), &st);
        return st.st_dev;
    }

private:
    Kind kind_;
    std::string image_, at_;
    std::vector<std::string> devices_;
    bool mounted_ = false;
};

class KilledCommits : public HostTest::HostOutputs {
protected:
    void SetUp() override
    {
        HostOutputs::SetUp();
        other = dir / "away/other.png";
        ASSERT_EQ(mkdir((dir / "away").c_str(), 0700), 0);
        std::ofstream(other, std::ios::binary) << ReadAll(in);
    }
    // Leaves the test's folder as SetUp left it, but `keep`.
    void Clear(const std::vector<std::string>& keep = {})
    {
        for (const std::string& name : Names(dir.Path()))
            if (name != "picture.png" && name != "away" && std::find(keep.begin(), keep.end(), name) == keep.end())
                std::filesystem::remove_all(dir / name);
        for (const std::string& name : Names(dir / "away"))
            if (name != "other.png")
                unlink((dir / "away/" + name).c_str());
    }
    // The earlier outputs, with OUT in `folder`.
    void EarlierIn(const std::string& folder)
    {
        if (folder != dir.Path()) {
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        }
        out = folder + "/out.png";
        Earlier();
    }
    bool IsNew(const std::string& path, int file)
    {
        try {
            if (file == 0)
                return Host::ReadPng(path, Host::PngForm::kColor).width == 6;
            if (file == 1)
                return Host::ParseSidecar(ReadAll(path)).resources.at(HOST_FOURCC('T', 'v', 'l', 'n'))
                    == std::vector<std::string>{"run 1"};
            return Host::ParseState(ReadAll(path)) == std::optional<std::string>("count=1");
        } catch (const std::exception&) {
            return false;
        }
    }
    // Each of the three outputs is the earlier one or the killed run's, whole.
    void ExpectOldOrNew(const std::string& why)
    {
        const std::string paths[] = {out, out + ".marrowick", state};
        for (int file = 0; file < 3; ++file)
            EXPECT_TRUE(ReadAll(paths[file]) == before[std::size_t(file)] || IsNew(paths[file], file))
                << why << ": " << paths[file] << " is neither the earlier file nor the new one";
    }
    void ExpectNew(const std::string& why)
    {
        EXPECT_TRUE(IsNew(out, 0)) << why << ": " << out;
        EXPECT_TRUE(IsNew(out + ".marrowick", 1)) << why;
        EXPECT_EQ(StateSlot(), "count=1") << why;
    }
    // A run elsewhere, cancelled, that settles what it can; answers what it said.
    std::string RunElsewhere()
    {
        Set("PROBE_ANSWER_3", "1");
        EXPECT_EQ(Run({"apply", other, "-o", dir / "away/edited.png"}), Host::kExitCancelled) << messages.str();
        Set("PROBE_ANSWER_3", nullptr);
        return messages.str();
    }
    // A run on an image in the folder, cancelled.
    std::string RunIn(const std::string& folder)
    {
        const std::string beside = folder + "/beside.png";
        std::ofstream(beside, std::ios::binary) << ReadAll(in);
        Set("PROBE_ANSWER_3", "1");
        EXPECT_EQ(Run({"apply", beside, "-o", dir / "away/edited.png"}), Host::kExitCancelled) << messages.str();
        Set("PROBE_ANSWER_3", nullptr);
        unlink(beside.c_str());
        return messages.str();
    }
    std::vector<std::string> Journal()
    {
        std::vector<std::string> entries;
        for (const std::string& name : Names(dir / "state/marrowick-host"))
            if (name.rfind("commit-", 0) == 0 || name.rfind("part-", 0) == 0)
                entries.push_back(name);
        return entries;
    }

    std::string other;
};

// Three outputs, each replaced by a rename over it, the first two kept by a second link
// made first: link, rename, link, rename, and the state's rename.
constexpr int kSteps = 5;

// A run stopped on entry to the rename that puts its new OUT in place left no out.png for
// as long as it stayed stopped, and, killed there, until the next run: OUT had been
// renamed aside first. Each file is now renamed straight over the old one, which a second
// link keeps: OUT is the old file or the new one at every point, stopped or killed.
TEST_F(KilledCommits, EachOutputIsTheOldFileOrTheNewOneAtEveryPointOfACommit)
{
    for (int step = 1; step <= kSteps; ++step) {
        const std::string why = "stopped after step " + std::to_string(step);
        Clear();
        Earlier();
        ASSERT_FALSE(HasFatalFailure());
        HostTest::stopAfter = step;
        const pid_t child = StartRun({"apply", in, "-o", out}, [] {
            Host::FileCommit::afterRename = [](int made) {
                if (made == HostTest::stopAfter)
                    raise(SIGSTOP);
            };
        });
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << why;
        ExpectOldOrNew(why);
        // Killed where it stopped: the same until the next run, which completes it.
        ASSERT_EQ(kill(child, SIGKILL), 0);
        EXPECT_EQ(Wait(child), 128 + SIGKILL);
        ExpectOldOrNew(why + ", then killed");
        RunElsewhere();
        ExpectNew(why + ", then killed and completed");
        EXPECT_EQ(Names(dir.Path()),
                  (std::vector<std::string>{"away", "out.png", "out.png.marrowick", "picture.png", "state"}))
            << why;
    }
}

// A commit killed among its renames, its folder then copied (cp -a o o2; rm -rf o, as a
// backup restored or a copy to another disk): a run elsewhere removed the entry or said
// to run in the folder, and a run in the copy then deleted the new temporaries as
// abandoned, leaving no out.png and the old one only as a hidden -old file. The entry now
// stays, naming where the files wait, and the copy, found by the names the commit gave
// its files and their sizes and times, has the commit completed. A run in the copy that
// comes first completes it without a word, where it said, before it met the copy, that
// the commit was not completed yet and to run the host in that folder.
TEST_F(KilledCommits, ACommitKilledInAFolderCopiedElsewhereIsCompletedInTheCopy)
{
    const std::string o = dir / "o", copy = dir / "o2";
    for (const bool elsewhereFirst : {true, false}) {
        for (int step = 1; step <= kSteps; ++step) {
            const std::string why = "killed after step " + std::to_string(step)
                + (elsewhereFirst ? ", a run elsewhere first" : ", a run in the copy first");
            Clear();
            EarlierIn(o);
            ASSERT_FALSE(HasFatalFailure());
            KillAfterRenames(step);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(Journal().size(), 1u) << why;
            ASSERT_TRUE(Succeeds("cp -a " + o + " " + copy)) << why;
            std::filesystem::remove_all(o);
            const std::vector<std::string> copied = Names(copy);

            const std::string notYet = "a commit that a killed run left is not completed yet";
            if (elsewhereFirst) {
                const std::string said = RunElsewhere();
                EXPECT_NE(said.find(notYet + ", as " + o + " is no longer there"), std::string::npos)
                    << why << ": " << said;
                EXPECT_EQ(Names(copy), copied) << why << ": its files wait where they are";
                EXPECT_EQ(Journal().size(), 1u) << why;
            }

            const std::string said = RunIn(copy);
            if (!elsewhereFirst) {
                EXPECT_EQ(said.find(notYet), std::string::npos) << why << ": " << said;
            }
            out = copy + "/out.png";
            ExpectNew(why + ": completed in the copy");
            EXPECT_EQ(Names(copy), (std::vector<std::string>{"out.png", "out.png.marrowick"})) << why;
            EXPECT_EQ(Journal(), std::vector<std::string>{}) << why;
            std::filesystem::remove_all(copy);
        }
    }
}

// The same copy made without the files' times (cp -r): no file of the commit's can be
// told for the one the entry names, and nothing of it is removed, by the run in the copy
// or any other; the message names the files kept and says what to do with them. Killed
// once both new files were in place, the entry went without a word and the old files
// stayed hidden under their kept names, as nothing told them for the old ones.
TEST_F(KilledCommits, ACommitWhoseFilesCannotBeToldAnyMoreKeepsThemAllAndSaysWhere)
{
    const std::string o = dir / "o", copy = dir / "o2";
    for (const int step : {1, 4}) {
        const std::string why = "killed after step " + std::to_string(step);
        Clear();
        EarlierIn(o);
        ASSERT_FALSE(HasFatalFailure());
        KillAfterRenames(step);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Succeeds("cp -r " + o + " " + copy));
        std::filesystem::remove_all(o);
        // The killed run's lock, copied with the rest, is no file of its commit's: it goes.
        unlink((copy + "/.marrowick-host-lock-" + std::to_string(geteuid())).c_str());
        const std::vector<std::string> copied = Names(copy);
        // Each file of the commit's in the copy: its name, as the message names it, its bytes.
        struct Kept {
            std::string name, named, bytes;
        };
        std::vector<Kept> kept;
        for (const std::string& name : copied) {
            if (!Host::FileCommit::IsTemporaryName(name))
                continue;
            const std::string target = name.rfind(".out.png.marrowick.", 0) == 0 ? "out.png.marrowick" : "out.png";
            const bool old = name.substr(name.size() - 4) == "-old";
            kept.push_back(
                {name, copy + "/" + name + (old ? " (the " + target + " it replaces)" : " (the new " + target + ")"),
                 ReadAll(copy + "/" + name)});
        }
        ASSERT_EQ(kept.size(), step == 1 ? 3u : 2u) << why;
        for (int run = 0; run < 2; ++run) {
            const std::string said = RunIn(copy);
            const std::size_t at = said.find("is not completed, as its files there are not all as the run left them");
            if (run == 0) {
                EXPECT_NE(at, std::string::npos) << why << ": " << said;
                for (const Kept& k : kept)
                    EXPECT_NE(said.find(k.named), std::string::npos) << why << ": " << said;
                EXPECT_NE(said.find("Put under each name the file you want there"), std::string::npos) << said;
            } else {
                EXPECT_EQ(at, std::string::npos) << why << ": said once: " << said;
            }
            RunElsewhere();
            EXPECT_EQ(Names(copy), copied) << why << ": nothing of it is removed";
            for (const Kept& k : kept)
                EXPECT_EQ(ReadAll(copy + "/" + k.name), k.bytes) << why << ": " << k.name << ", whole";
            EXPECT_EQ(Journal().size(), 1u) << why;
        }
        std::filesystem::remove_all(copy);
    }
}

// The folder back on a disk with other numbers: an ext2 image mounted again on another
// loop device (device 1793 became 1794), and an exFAT image through exfat-fuse, which
// numbers the files anew at each mount (a stick pulled and put back), on the same loop
// device and on another. On exFAT, which has no hard links, OUT is set aside first.
TEST_F(KilledCommits, ACommitKilledOnADiskMountedAgainWithOtherNumbersIsCompleted)
{
    struct Case {
        const char* what;
        LoopDisk::Kind kind;
        bool anotherDevice;
    };
    const Case cases[] = {
        {"ext2 on another loop device", LoopDisk::kExt2, true},
        {"exFAT on the same loop device", LoopDisk::kExfat, false},
        {"exFAT on another loop device", LoopDisk::kExfat, true},
    };
    std::string skipped;
    int tried = 0;
    for (const Case& c : cases) {
        for (int step = 1; step <= kSteps; ++step) {
            const std::string why = std::string(c.what) + ", killed after step " + std::to_string(step);
            Clear();
            LoopDisk disk(c.kind, dir / "disk.img", dir / "disk");
            if (const std::string no = disk.Make(); !no.empty()) {
                skipped += std::string(skipped.empty() ? "" : "; ") + c.what + ": " + no;
                break;
            }
            ++tried;
            EarlierIn(dir / "disk/o");
            ASSERT_FALSE(HasFatalFailure());
            const dev_t device = disk.Device();
            KillAfterRenames(step);
            ASSERT_FALSE(HasFatalFailure());
            if (c.kind == LoopDisk::kExfat && step == 1) {
                EXPECT_EQ(access(out.c_str(), F_OK), -1) << why << ": OUT set aside, as exFAT has no hard links";
            }
            disk.Unmount();
            ASSERT_EQ(disk.Mount(c.anotherDevice), "") << why;
            if (c.anotherDevice) {
                EXPECT_NE(disk.Device(), device) << why;
            }
            const std::vector<std::string> waiting = Names(dir / "disk/o");
            // The folder is where it was: a run anywhere completes the commit.
            RunElsewhere();
            ExpectNew(why);
            EXPECT_EQ(Names(dir / "disk/o"), (std::vector<std::string>{"out.png", "out.png.marrowick"}))
                << why << ", from " << testing::PrintToString(waiting);
            EXPECT_EQ(Journal(), std::vector<std::string>{}) << why;
        }
    }
    if (tried == 0)
        GTEST_SKIP() << skipped;
    if (!skipped.empty())
        std::cerr << "not tried: " << skipped << "\n";
}

// A commit whose new OUT is nowhere is undone as a whole; the run undoing it, killed after
// each of its steps (a file settled, then the entry removed), leaves it for the next run
// to undo, never to complete: every output is the earlier one in the end.
TEST_F(KilledCommits, ACommitUndoneByARunKilledOnTheWayIsUndoneWhole)
{
    for (int step = 1; step <= 4; ++step) {
        const std::string why = "the undoing run killed after step " + std::to_string(step);
        Clear();
        Earlier();
        ASSERT_FALSE(HasFatalFailure());
        KillAfterRenames(3); // OUT in place, the sidecar kept by a second link
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(IsNew(out, 0)) << "the new OUT is in place";
        int removed = 0;
        // The new sidecar goes missing: the commit cannot be completed.
        for (const std::string& name : Names(dir.Path()))
            if (name.rfind(".out.png.marrowick.marrowick-host-", 0) == 0 && name.substr(name.size() - 4) != "-old")
                removed += unlink((dir / name).c_str()) == 0;
        ASSERT_EQ(removed, 1);
        HostTest::stopAfter = step;
        const pid_t child = StartRun({"apply", other, "-o", dir / "away/edited.png"}, [] {
            setenv("PROBE_ANSWER_3", "1", 1);
            Host::FileCommit::afterRecoveryStep = [](int steps) {
                if (steps == HostTest::stopAfter)
                    raise(SIGKILL);
            };
        });
        EXPECT_EQ(Wait(child), 128 + SIGKILL) << why;
        RunIn(dir.Path());
        ExpectEarlierKept(why);
        EXPECT_EQ(Names(dir.Path()),
                  (std::vector<std::string>{"away", "out.png", "out.png.marrowick", "picture.png", "state"}))
            << why;
        EXPECT_EQ(Journal(), std::vector<std::string>{}) << why;
    }
}

// A commit killed after its last rename, the state's, while OUT's folder was away (a
// stick pulled): the runs of the user's elsewhere replaced the state meanwhile, and once
// the folder was back, the state's folder, holding no file of the commit any more, was
// taken for one gone; the entry and OUT's kept old files stayed for good, whatever run
// the user made in the folder, as the message had told them to. The journal's own folder,
// the state's, is found where the entry says, whatever it holds.
TEST_F(KilledCommits, ACommitWhoseStateWasReplacedSinceIsSettledOnceItsFolderIsBack)
{
    const std::string o = dir / "o", away = dir / "pulled";
    EarlierIn(o);
    ASSERT_FALSE(HasFatalFailure());
    KillAfterRenames(kSteps);
    ASSERT_FALSE(HasFatalFailure());
    ExpectNew("every file in place");
    ASSERT_EQ(rename(o.c_str(), away.c_str()), 0);
    const std::string said = RunElsewhere();
    EXPECT_NE(said.find("is not completed yet, as " + o + " is no longer there"), std::string::npos) << said;
    ASSERT_EQ(Run({"apply", other, "-o", dir / "away/edited.png"}), 0) << messages.str();
    ASSERT_NE(StateSlot(), "count=1") << "a later run's state";
    ASSERT_EQ(rename(away.c_str(), o.c_str()), 0);

    RunIn(o);
    EXPECT_TRUE(IsNew(out, 0));
    EXPECT_TRUE(IsNew(out + ".marrowick", 1));
    EXPECT_EQ(Names(o), (std::vector<std::string>{"out.png", "out.png.marrowick"})) << messages.str();
    EXPECT_EQ(Journal(), std::vector<std::string>{});
}

// A commit killed after its last rename, whose kept old files the user then removed by
// hand, with OUT: nothing can complete it or undo it, and the message said that nothing
// was removed and that an empty list of files stayed. It says that none is left, and
// that the entry can go.
TEST_F(KilledCommits, ACommitOfWhichNoFileIsLeftSaysSo)
{
    Earlier();
    ASSERT_FALSE(HasFatalFailure());
    KillAfterRenames(kSteps);
    ASSERT_FALSE(HasFatalFailure());
    int removed = unlink(out.c_str()) == 0;
    for (const std::string& name : Names(dir.Path()))
        if (Host::FileCommit::IsTemporaryName(name))
            removed += unlink((dir / name).c_str()) == 0;
    ASSERT_EQ(removed, 3);
    const std::string said = RunIn(dir.Path());
    EXPECT_EQ(said.find(":  stay"), std::string::npos) << said;
    EXPECT_NE(said.find("none of the files it made or kept is left"), std::string::npos) << said;
    EXPECT_NE(said.find("remove its journal entry " + dir / "state/marrowick-host/" + Journal().at(0)),
              std::string::npos)
        << said;
}

// A run completing a killed commit, stopped after its first file (Ctrl-Z, a debugger):
// a run in OUT's folder then took the commit's other new files, free of any lock, for
// abandoned and removed them, since the entry was held; the stopped run, continued,
// could not finish, and what stayed was the new OUT with the earlier sidecar and state,
// the entry saying that nothing of it was removed. Every file a held entry names stays.
TEST_F(KilledCommits, ARunInTheFolderLeavesTheFilesOfACommitAnotherRunIsCompleting)
{
    Earlier();
    ASSERT_FALSE(HasFatalFailure());
    KillAfterRenames(1);
    ASSERT_FALSE(HasFatalFailure());
    const pid_t settling = StartRun({"apply", other, "-o", dir / "away/edited.png"}, [] {
        setenv("PROBE_ANSWER_3", "1", 1);
        Host::FileCommit::afterRecoveryStep = [](int steps) {
            if (steps == 1)
                raise(SIGSTOP);
        };
    });
    int status = 0;
    ASSERT_EQ(waitpid(settling, &status, WUNTRACED), settling);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::string said = RunIn(dir.Path());
    ASSERT_EQ(kill(settling, SIGCONT), 0);
    EXPECT_EQ(Wait(settling), Host::kExitCancelled) << Said(settling);
    ExpectNew("completed by the run that was stopped");
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{"away", "out.png", "out.png.marrowick", "picture.png", "state"}))
        << said << Said(settling);
    EXPECT_EQ(Journal(), std::vector<std::string>{});
}

// The pipe a run held at its lock wait tells the test on, and the sidecar it makes look
// like the one it replaces.
int toldOut = -1, heldLock = -1;
std::string sidecarOfRun;

// On exFAT, which keeps whole seconds, an old sidecar and the new one of the same planes
// are alike in size and time: the new one, waiting under its temporary's name, is told
// by that name, and the old one by the new one's being there, and the commit is
// completed, where nothing told them apart and it was left undone.
TEST_F(KilledCommits, AnOldFileAndANewOneAlikeOnADiskOfWholeSecondsAreToldApart)
{
    LoopDisk disk(LoopDisk::kExfat, dir / "disk.img", dir / "disk");
    if (const std::string no = disk.Make(); !no.empty())
        GTEST_SKIP() << no;
    EarlierIn(dir / "disk/o");
    ASSERT_FALSE(HasFatalFailure());
    // A first run writes planes "run 1"; the second, from planes "run 8", "run 9": a
    // sidecar of the same size.
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    Host::SidecarContents given;
    given.resources[HOST_FOURCC('T', 'v', 'l', 'n')] = {"run 8"};
    std::ofstream(in + ".marrowick", std::ios::binary) << Host::FormatSidecar(given);
    // The second waits for a lock the test holds, once its files are written; it makes the
    // old sidecar's time the new one's there, and is killed with OUT set aside.
    const std::string lock = dir / ("disk/o/.marrowick-host-lock-" + std::to_string(geteuid()));
    heldLock = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(heldLock, 0);
    ASSERT_EQ(flock(heldLock, LOCK_EX), 0);
    Set("MARROWICK_HOST_LOCK_WAIT", "30");
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    toldOut = told[1];
    sidecarOfRun = out + ".marrowick";
    const pid_t child = StartRun({"apply", in, "-o", out}, [] {
        close(heldLock); // the test's lock, which the run does not share
        Host::FileCommit::beforeLockWait = [](const std::string& folder) {
            for (const std::string& name : Names(folder))
                if (name.rfind(".out.png.marrowick.marrowick-host-", 0) == 0) {
                    struct stat st, old;
                    if (stat((folder + "/" + name).c_str(), &st) == 0 && stat(sidecarOfRun.c_str(), &old) == 0
                        && old.st_size == st.st_size) {
                        const timespec times[2] = {st.st_atim, st.st_mtim};
                        utimensat(AT_FDCWD, sidecarOfRun.c_str(), times, 0);
                    }
                }
            (void)!write(toldOut, "w", 1);
        };
        Host::FileCommit::afterRename = [](int made) {
            if (made == 1)
                raise(SIGKILL);
        };
    });
    close(told[1]);
    char byte = 0;
    ASSERT_EQ(read(told[0], &byte, 1), 1) << "the run waits for the lock";
    close(told[0]);
    close(heldLock);
    EXPECT_EQ(Wait(child), 128 + SIGKILL);
    ASSERT_EQ(access(out.c_str(), F_OK), -1) << "OUT set aside, as exFAT has no hard links";
    disk.Unmount();
    ASSERT_EQ(disk.Mount(false), "");
    RunElsewhere();
    EXPECT_TRUE(IsNew(out, 0));
    EXPECT_EQ(Host::ParseSidecar(ReadAll(out + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
              std::vector<std::string>{"run 9"})
        << "the second run's planes";
    EXPECT_EQ(StateSlot(), "count=2") << "the second run's";
    EXPECT_EQ(Names(dir / "disk/o"), (std::vector<std::string>{"out.png", "out.png.marrowick"})) << messages.str();
    EXPECT_EQ(Journal(), std::vector<std::string>{});
}

// After the same kill, the entry damaged or a newer build's: the next run removed it
// without a word when cut short or emptied, or named it "left alone" otherwise, and a
// run in OUT's folder deleted the new temporaries either way. An entry that cannot be
// read now keeps every file of the host's its commit may have left, says so once, and
// stays.
TEST_F(KilledCommits, AJournalEntryThatCannotBeReadKeepsTheFilesOfItsCommit)
{
    struct Case {
        const char* what;
        std::string (*damage)(const std::string& entry);
        bool earlierName; // as an earlier build names its entries, without a process id
        const char* says;
    };
    const Case cases[] = {
        {"cut to half", [](const std::string& e) { return e.substr(0, e.size() / 2); }, false, "truncated at byte"},
        {"cut to 12 bytes", [](const std::string& e) { return e.substr(0, 12); }, false, "truncated at byte 12"},
        {"emptied", [](const std::string&) { return std::string(); }, false, "it is empty"},
        {"random bytes",
         [](const std::string& e) {
             std::string bytes(e.size(), '\0');
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = char((i * 2654435761u) >> 13);
             return bytes;
         },
         false, "not a file of this kind"},
        {"random bytes, under an earlier build's name",
         [](const std::string& e) { return std::string(e.size(), '\x5a'); }, true, "not a file of this kind"},
        {"20 MB appended", [](const std::string& e) { return e + std::string(20u << 20, 'x'); }, false,
         "longer than the"},
        {"its last byte changed", [](const std::string& e) { return e.substr(0, e.size() - 1) + char(e.back() ^ 1); },
         false, "a checksum that does not match"},
        {"a newer version",
         [](const std::string& e) {
             std::string bytes = e;
             bytes[8] = 3;
             return bytes;
         },
         false, "an unknown version (3)"},
        {"version 1, an earlier build's, which has no checksum",
         [](const std::string& e) {
             std::string bytes = e;
             bytes[8] = 1;
             return bytes;
         },
         false, "bytes after the end of the data"},
    };
    for (const Case& c : cases) {
        Clear();
        Earlier();
        ASSERT_FALSE(HasFatalFailure());
        KillAfterRenames(1);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<std::string> journal = Journal();
        ASSERT_EQ(journal.size(), 1u) << c.what;
        std::string entry = dir / "state/marrowick-host" + "/" + journal[0];
        const std::string bytes = c.damage(ReadAll(entry));
        if (c.earlierName) {
            ASSERT_EQ(unlink(entry.c_str()), 0);
            entry = dir / "state/marrowick-host/commit-Ab12Cd";
        }
        std::ofstream(entry, std::ios::binary) << bytes;
        std::vector<std::string> waiting;
        for (const std::string& folder : {dir.Path(), dir / "state/marrowick-host"})
            for (const std::string& name : Names(folder))
                if (Host::FileCommit::IsTemporaryName(name))
                    waiting.push_back(folder + "/" + name);
        ASSERT_EQ(waiting.size(), 4u) << c.what << ": the new OUT, sidecar and state, and the old OUT kept";
        for (int run = 0; run < 2; ++run) {
            // In OUT's folder, and elsewhere.
            const std::string said = run == 0 ? RunIn(dir.Path()) : RunElsewhere();
            const std::size_t at = said.find(entry + ": a journal entry this build cannot read (");
            if (run == 0) {
                EXPECT_NE(at, std::string::npos) << c.what << ": " << said;
                EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
                EXPECT_NE(said.find(c.earlierName ? "every temporary file of the host's, in every folder"
                                                  : "the host's temporary files of process "),
                          std::string::npos)
                    << c.what << ": " << said;
            } else {
                EXPECT_EQ(at, std::string::npos) << c.what << ": said once: " << said;
            }
            for (const std::string& path : waiting)
                EXPECT_EQ(access(path.c_str(), F_OK), 0) << c.what << ": " << path << " is kept";
            EXPECT_EQ(ReadAll(entry), bytes) << c.what << ": the entry stays";
            EXPECT_EQ(ReadAll(out), before[0]) << c.what << ": OUT is the earlier one";
        }
    }
}

// A run killed while writing its entry, before any rename: what it wrote was never given
// the entry's name, so it is known to be cut short, and the next run removes it and the
// run's temporaries without a word, every output as it was.
TEST_F(KilledCommits, AnEntryCutShortBeforeItTookItsNameGoesWithoutAWord)
{
    Earlier();
    const pid_t child = StartRun({"apply", in, "-o", out}, [] {
        Host::FileCommit::beforeJournalPlaced = [](const std::string& path) {
            (void)!truncate(path.c_str(), 20);
            raise(SIGKILL);
        };
    });
    EXPECT_EQ(Wait(child), 128 + SIGKILL);
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0].rfind("part-" + std::to_string(child) + "-", 0), 0u) << Journal()[0];
    const std::string said = RunIn(dir.Path());
    EXPECT_EQ(said.find("journal"), std::string::npos) << said;
    ExpectEarlierKept("nothing was renamed");
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{"away", "out.png", "out.png.marrowick", "picture.png", "state"}));
}

// An entry is whole or it is not read: any byte changed since it was written is found by
// its checksum, but the undo flag, which a commit giving up turns in place; an entry of the
// earlier version, which has none, still reads.
TEST(CommitRecord, ReadsWholeEntriesOfBothVersionsAndNoChangedOne)
{
    Host::CommitRecord record;
    record.folders = {{"/pics", 1, 2}, {"/state", 1, 3}};
    Host::CommitEntry e;
    e.name = "out.png";
    e.temporary = ".out.png.marrowick-host-42-Ab12Cd";
    e.made.identity = {1, 10, 100, 1700000000, 5};
    e.old = Host::FileSeen{{1, 11, 90, 1690000000, 7}, 1000, Host::FileBirth{1690000000, 3}};
    record.entries.push_back(e);
    e.folder = 1;
    e.name = "state";
    e.temporary = ".state.marrowick-host-42-Zz98Yy";
    e.old.reset();
    record.entries.push_back(e);
    const std::string bytes = Host::FormatCommitRecord(record);
    Host::CommitRecordRead read = Host::ParseCommitRecord(bytes);
    ASSERT_TRUE(read.readable) << read.why;
    EXPECT_EQ(read.record, record);

    std::string undone = bytes;
    undone[Host::kUndoFlagAt] = 1;
    read = Host::ParseCommitRecord(undone);
    ASSERT_TRUE(read.readable) << read.why;
    EXPECT_TRUE(read.record.undo);

    // Magic, version, flag and count, then each folder's path with its length, device and inode.
    const std::size_t foldersEnd = 17 + (4 + 5 + 16) + (4 + 6 + 16);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (at == Host::kUndoFlagAt)
            continue;
        std::string changed = bytes;
        changed[at] = char(changed[at] ^ 0x10);
        read = Host::ParseCommitRecord(changed);
        EXPECT_FALSE(read.readable) << "byte " << at;
        if (at >= foldersEnd) {
            EXPECT_FALSE(read.found.folders.empty()) << "byte " << at << ": its folders are still told";
        }
    }

    std::string earlier = bytes.substr(0, bytes.size() - 8);
    earlier[8] = 1;
    read = Host::ParseCommitRecord(earlier);
    ASSERT_TRUE(read.readable) << read.why;
    EXPECT_EQ(read.record, record);
}

} // namespace

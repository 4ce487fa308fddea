// The user's work is never lost: outputs that cannot be written are found before the
// dialog, the three outputs change together or not at all, and the input photo is
// replaced only when asked.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "HostFixtures.h"
#include "OutputsFixture.h"
#include "host/FileCommit.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"

namespace {

using HostTest::DeadPid;
using HostTest::HostOutputs;
using HostTest::Lines;
using HostTest::ReadAll;
using HostTest::Selectors;
using HostTest::stopAfter;

// The folder's entries but the probe's log.
std::vector<std::string> Names(const std::string& folder)
{
    return HostTest::Names(folder, "probe.log");
}

// An output that could not be written was found only after the dialog, so the whole
// session was lost.
TEST_F(HostOutputs, AnOutputThatCannotBeWrittenStopsTheRunBeforeTheDialog)
{
    std::string folder = dir / "folder.png";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::string link = dir / "link.png";
    ASSERT_EQ(symlink(in.c_str(), link.c_str()), 0);
    std::string sidecarFolder = dir / "taken.png";
    ASSERT_EQ(mkdir((sidecarFolder + ".marrowick").c_str(), 0700), 0);
    std::string file = dir / "file";
    std::ofstream(file) << "a file";
    struct Case {
        std::string out;
        std::string message;
    };
    const Case cases[] = {
        {dir / "missing/out.png", dir / "missing/out.png: cannot be written: No such file or directory"},
        {folder, folder + ": cannot be written: it is a folder"},
        {link, link + ": refused, the path is a symbolic link"},
        {file + "/out.png", file + "/out.png: cannot be written: Not a directory"},
        {sidecarFolder, sidecarFolder + ".marrowick: cannot be written: it is a folder"},
    };
    for (const Case& c : cases) {
        unlink(log.c_str());
        EXPECT_EQ(Run(Edit({"edit", in, "-o", c.out})), Host::kExitFailure) << c.out;
        EXPECT_NE(messages.str().find(c.message), std::string::npos) << messages.str();
        EXPECT_TRUE(Selectors(Lines(log)).empty()) << "no dialog for " << c.out;
    }
    // The state folder too.
    Set("XDG_STATE_HOME", file.c_str());
    unlink(log.c_str());
    EXPECT_EQ(Run(Edit({"edit", in, "-o", out})), Host::kExitFailure);
    EXPECT_NE(messages.str().find(file + "/marrowick-host/state: Not a directory"), std::string::npos)
        << messages.str();
    EXPECT_TRUE(Selectors(Lines(log)).empty());
    EXPECT_EQ(ReadAll(in), Host::EncodePng(HostTest::Pattern(6, 4, 3, 8), {})) << "the input as it was";
    EXPECT_EQ(Names(folder), std::vector<std::string>{});
}

// The outputs were renamed one after another: a sidecar that could not take its place
// left the new image beside the old sidecar. All three stay as they were, and the edit
// is kept beside OUT, where it replaces nothing. (A state that cannot take its place
// costs only the data slot: StateFile.)
TEST_F(HostOutputs, AnOutputThatFailsAtTheEndLeavesAllThreeAsTheyWere)
{
    Earlier();
    const std::vector<std::string> files = Names(dir.Path());
    const std::string kept = dir / "out-unsaved.png";
    for (const std::string& blocker : {out + ".marrowick"}) {
        // The path becomes a folder while the dialog is open.
        Set("PROBE_MAKE_FOLDER", blocker.c_str());
        const std::string saved = ReadAll(blocker);
        ASSERT_EQ(unlink(blocker.c_str()), 0);
        EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitFailure);
        EXPECT_NE(messages.str().find(blocker + ": cannot replace"), std::string::npos) << messages.str();
        EXPECT_NE(messages.str().find("the edit is kept, replacing nothing, as " + kept + ", its planes and run as "
                                      + kept + ".marrowick: to use them, move them to " + out + " and " + out
                                      + ".marrowick, or go on editing with: marrowick-host edit " + kept + " -o "
                                      + out),
                  std::string::npos)
            << messages.str();
        ASSERT_EQ(rmdir(blocker.c_str()), 0);
        std::ofstream(blocker, std::ios::binary) << saved;
        ExpectEarlierKept(blocker);
        EXPECT_EQ(Host::ReadPng(kept, Host::PngForm::kColor).width, 6) << "the edited image, whole";
        EXPECT_EQ(Host::ParseSidecar(ReadAll(kept + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
                  std::vector<std::string>{"run 1"});
        ASSERT_EQ(unlink(kept.c_str()), 0);
        ASSERT_EQ(unlink((kept + ".marrowick").c_str()), 0);
        EXPECT_EQ(Names(dir.Path()), files) << "nothing else left behind for " << blocker;
        EXPECT_EQ(Names(dir / "state/marrowick-host"), std::vector<std::string>{"state"});
    }
}

// A state that could not take its place (a folder made there while the dialog was
// open) failed the run: OUT and its sidecar were put back and the edit kept aside. The
// edit is committed, and the run says that its data slot alone was not saved, and why.
TEST_F(HostOutputs, AStateThatCannotTakeItsPlaceCostsOnlyTheDataSlot)
{
    Earlier();
    Set("PROBE_MAKE_FOLDER", state.c_str());
    ASSERT_EQ(unlink(state.c_str()), 0);
    EXPECT_EQ(RunHost({"apply", in, "-o", out}), 0) << programErr;
    EXPECT_NE(programErr.find(state
                              + ": the plug-in's data slot (its private clipboard for the next run) was not "
                                "saved: "
                              + state + ": cannot replace: Is a directory; the edit is saved, as " + out),
              std::string::npos)
        << programErr;
    EXPECT_EQ(Host::ReadPng(out, Host::PngForm::kColor).width, 6);
    EXPECT_EQ(Host::ParseSidecar(ReadAll(out + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
              std::vector<std::string>{"run 1"});
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"out.png", "out.png.marrowick", "picture.png", "state"}));
    EXPECT_EQ(Names(dir / "state/marrowick-host"), std::vector<std::string>{"state"})
        << "no temporary and no journal entry left";
}

// A state the run goes without (one with a second name, which no run of the user's made)
// still stood in the commit's journal entry with its temporary gone: a run killed among
// the renames of OUT and its sidecar then had the next run find a new file of the commit
// nowhere and undo it all, OUT put back and the edit lost. The commit is completed.
TEST_F(HostOutputs, ACommitGoingWithoutItsStateIsCompletedWhenKilledOnTheWay)
{
    for (int renames = 1; renames <= 3; ++renames) {
        SCOPED_TRACE("killed after " + std::to_string(renames) + " renames");
        Earlier();
        const std::string second = dir / "second-name-of-state";
        ASSERT_EQ(link(state.c_str(), second.c_str()), 0);
        KillAfterRenames(renames);
        ASSERT_EQ(Run({"apply", in, "-o", dir / "elsewhere.png"}), 0) << messages.str();
        EXPECT_EQ(Host::ReadPng(out, Host::PngForm::kColor).width, 6) << "the killed run's edit: " << messages.str();
        EXPECT_EQ(Host::ParseSidecar(ReadAll(out + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
                  std::vector<std::string>{"run 1"});
        EXPECT_EQ(ReadAll(state), before[2]) << "the state left as it was";
        ASSERT_EQ(unlink(second.c_str()), 0);
        ClearOutputs();
    }
}

// On a file system that takes no modes (a FAT stick through FUSE, where chmod fails with
// ENOSYS), every run was refused before the dialog: "cannot be written: Function not
// implemented". No mode is needed to save: OUT and its sidecar are written there, new
// or replacing earlier ones, with the mode the file system gives.
TEST_F(HostOutputs, AFolderWhoseFileSystemTakesNoModesIsWrittenTo)
{
    const std::string stick = dir / "stick";
    ASSERT_EQ(mkdir(stick.c_str(), 0700), 0);
    out = stick + "/out.png";
    Set("LD_PRELOAD", ORTH_NO_MODES_PRELOAD);
    Set("ORTH_NO_MODES", stick.c_str());
    std::ofstream(stick + "/probe") << "";
    const std::string tried = "chmod 600 " + stick + "/probe 2>/dev/null";
    ASSERT_NE(system(tried.c_str()), 0) << "the folder takes no modes";
    for (int run = 1; run <= 2; ++run) {
        if (run > 1)
            std::ofstream(in + ".marrowick", std::ios::binary) << ReadAll(out + ".marrowick");
        EXPECT_EQ(RunHost({"apply", in, "-o", out}), 0) << programErr;
        EXPECT_EQ(Host::ReadPng(out, Host::PngForm::kColor).width, 6);
        EXPECT_EQ(Host::ParseSidecar(ReadAll(out + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
                  std::vector<std::string>{"run " + std::to_string(run)});
        EXPECT_EQ(Names(stick), (std::vector<std::string>{"out.png", "out.png.marrowick", "probe"}));
    }
}

// Noise, which no compression makes much smaller.
Host::PngImage Noise(int w, int h)
{
    Host::PngImage noise = HostTest::Pattern(w, h, 3, 8);
    std::uint32_t x = 12345;
    for (auto& sample : noise.pixels)
        sample = std::uint8_t((x = x * 1103515245u + 12345u) >> 24);
    return noise;
}

// Under a file-size limit the host died of SIGXFSZ with no message and its temporary
// file left behind; then it said "File too large" once the dialog had closed, and the
// edit was lost, as no file of its size could be written anywhere. A limit below what
// the image may need is refused before the dialog, saying so.
TEST_F(HostOutputs, AFileSizeLimitBelowWhatTheImageMayNeedIsRefusedBeforeTheDialog)
{
    Earlier();
    in = Image(Noise(300, 200), "large.png");
    ASSERT_GT(ReadAll(in).size(), 100000u);
    const std::vector<std::string> edit = Edit({"edit", in, "-o", out});
    const std::vector<std::string> files = Names(dir.Path());
    EXPECT_EQ(RunHost(edit, 50000), Host::kExitFailure) << programErr;
    EXPECT_NE(programErr.find(out
                              + ": refused before the run, as this process may write no file over 50000 bytes "
                                "(its file-size limit, ulimit -f)"),
              std::string::npos)
        << programErr;
    EXPECT_TRUE(Selectors(Lines(log)).empty()) << "no dialog";
    ExpectEarlierKept("under the limit");
    EXPECT_EQ(Names(dir.Path()), files);
    // A limit the image fits in lets the run go on.
    EXPECT_EQ(RunHost({"apply", in, "-o", out}, 1u << 20), 0) << programErr;
    EXPECT_EQ(Host::ReadPng(out, Host::PngForm::kColor).width, 300);
    // A soft limit alone (ulimit -S -f), which the process may raise, holds for the
    // plug-in; the host's own outputs, whose size it knows, are written past it.
    const pid_t child = StartRun({"apply", in, "-o", dir / "soft.png"}, [] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 50000;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(Wait(child), 0) << Said(child);
    EXPECT_EQ(Host::ReadPng(dir / "soft.png", Host::PngForm::kColor).width, 300);
}

// A full disk failed the write once the dialog had closed, and the edit was lost. It is
// kept whole where there is room, and the message says where and how to use it.
TEST_F(HostOutputs, AFullDiskKeepsTheEditWhereThereIsRoom)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to mount a small file system";
    const std::string small = dir / "small";
    ASSERT_EQ(mkdir(small.c_str(), 0700), 0);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here: " << strerror(errno);
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};
    in = Image(Noise(300, 200), "large.png");
    out = small + "/out.png";
    EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitFailure);
    const std::string said = messages.str();
    EXPECT_NE(said.find(out + ": cannot write: No space left on device"), std::string::npos) << said;
    const std::string kept = dir / "state/marrowick-host/unsaved/out-unsaved.png";
    EXPECT_NE(said.find("the edit is kept, replacing nothing, as " + kept + ", its planes and run as " + kept
                        + ".marrowick: to use them, move them to " + out),
              std::string::npos)
        << said;
    EXPECT_EQ(Host::ReadPng(kept, Host::PngForm::kColor).width, 300) << "the edit, whole";
    EXPECT_NE(ReadAll(kept + ".marrowick"), "");
    EXPECT_EQ(Names(small), std::vector<std::string>{}) << "nothing of the run's left on the full disk";
}

// Sets or clears the folder's append-only flag (chattr +a); false when the file system
// or the user cannot.
bool AppendOnly(const std::string& folder, bool on)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        close(fd);
    return done;
}

// An append-only folder (chattr +a) took the run's temporaries and no rename: the commit
// failed once the dialog had closed, and its temporaries stayed, named nowhere. Such a
// folder is refused before the dialog; one made so during the dialog keeps the edit
// beside OUT, and each file of the run's that cannot go is named, with why.
TEST_F(HostOutputs, AFolderThatLetsNoFileGoIsRefusedBeforeTheDialogAndNamedAfterIt)
{
    const std::string folder = dir / "ledger";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    if (!AppendOnly(folder, true))
        GTEST_SKIP() << "the file system or the user cannot make a folder append-only";
    struct Cleared {
        std::string folder;
        ~Cleared() { AppendOnly(folder, false); }
    } cleared{folder};
    out = folder + "/out.png";
    EXPECT_EQ(Run(Edit({"edit", in, "-o", out})), Host::kExitFailure);
    EXPECT_NE(messages.str().find(out + ": cannot be written: its folder " + folder
                                  + " lets no file in it be replaced or removed (it is append-only or immutable: "
                                    "chattr +a or +i)"),
              std::string::npos)
        << messages.str();
    EXPECT_TRUE(Selectors(Lines(log)).empty()) << "no dialog";
    EXPECT_EQ(Names(folder), std::vector<std::string>{});

    // Made so while the dialog is open.
    ASSERT_TRUE(AppendOnly(folder, false));
    int toRun[2], fromRun[2];
    ASSERT_EQ(pipe(toRun), 0);
    ASSERT_EQ(pipe(fromRun), 0);
    const std::string hold = std::to_string(toRun[0]) + " " + std::to_string(fromRun[1]);
    Set("PROBE_HOLD", hold.c_str());
    const pid_t child = StartRun({"apply", in, "-o", out});
    Set("PROBE_HOLD", nullptr);
    char byte = 0;
    ASSERT_EQ(read(fromRun[0], &byte, 1), 1) << "the run is in its dialog";
    ASSERT_TRUE(AppendOnly(folder, true));
    ASSERT_EQ(write(toRun[1], "g", 1), 1);
    EXPECT_EQ(Wait(child), Host::kExitFailure);
    for (int fd : {toRun[0], toRun[1], fromRun[0], fromRun[1]})
        close(fd);
    const std::string said = Said(child);
    EXPECT_NE(said.find(out + ": cannot replace: Operation not permitted"), std::string::npos) << said;
    const std::string kept = folder + "/out-unsaved.png";
    EXPECT_NE(said.find("the edit is kept, replacing nothing, as " + kept), std::string::npos) << said;
    EXPECT_EQ(Host::ReadPng(kept, Host::PngForm::kColor).width, 6) << "the edit, whole";
    int stay = 0;
    for (const std::string& name : Names(folder)) {
        if (name == "out-unsaved.png" || name == "out-unsaved.png.marrowick")
            continue;
        ++stay;
        EXPECT_NE(said.find(folder + "/" + name
                            + ": a file of this run's stays, as it cannot be removed: Operation "
                              "not permitted: its folder lets no file go (chattr +a or +i); "
                              "remove it once the folder allows"),
                  std::string::npos)
            << name << ": " << said;
    }
    EXPECT_GE(stay, 2) << "the image's and the sidecar's temporaries: " << said;

    // Once the folder lets them go, the next run removes them.
    ASSERT_TRUE(AppendOnly(folder, false));
    EXPECT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    EXPECT_EQ(
        Names(folder),
        (std::vector<std::string>{"out-unsaved.png", "out-unsaved.png.marrowick", "out.png", "out.png.marrowick"}));
}

// A killed run's temporary files stayed for ever; then a live run's were taken for a
// killed one's when its process id meant nothing here (another PID namespace, another
// machine sharing the folder), and removed under it.
TEST_F(HostOutputs, StaleTemporaryFilesOfTheHostAreRemovedByALaterRun)
{
    Earlier();
    const int dead = DeadPid();
    ASSERT_NE(dead, 0);
    const std::string stale = ".out.png.marrowick-host-1-Ab12Cd"; // init is alive, but holds nothing
    const std::string staleState = ".state.marrowick-host-" + std::to_string(dead) + "-xY34zW";
    const std::string live = ".out.png.marrowick-host-" + std::to_string(dead) + "-Ef56Gh"; // held elsewhere
    const std::string foreign = "out.png.Ab12Cd"; // not recognisably ours
    for (const std::string& name : {stale, live, foreign})
        std::ofstream(dir / name) << "half an image";
    std::ofstream(dir / "state/marrowick-host" + "/" + staleState) << "half a state";
    // Its run holds it as the host holds its own while it runs.
    const int held = open((dir / live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<std::string> expected = Names(dir.Path());
    expected.erase(std::find(expected.begin(), expected.end(), stale));
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    EXPECT_EQ(Names(dir.Path()), expected);
    EXPECT_EQ(Names(dir / "state/marrowick-host"), std::vector<std::string>{"state"});

    // A cancelled run leaves nothing of its own.
    Set("PROBE_ANSWER_3", "1");
    EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitCancelled);
    EXPECT_EQ(Names(dir.Path()), expected);
    EXPECT_EQ(Names(dir / "state/marrowick-host"), std::vector<std::string>{"state"});

    // Once its run ends, it is abandoned.
    close(held);
    expected.erase(std::find(expected.begin(), expected.end(), live));
    EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitCancelled);
    EXPECT_EQ(Names(dir.Path()), expected);
}

// A kill between the renames left the new image beside the old sidecar and state, and
// the next run removed the kept old files as stale temporaries.
TEST_F(HostOutputs, ARunKilledWhileTheOutputsAreRenamedIsCompletedByTheNextRun)
{
    // Three files replaced, each kept by a second link and then renamed over but the
    // last, the state, which is renamed over at once: five steps.
    for (stopAfter = 1; stopAfter <= 5; ++stopAfter) {
        ClearOutputs();
        Earlier();
        // Another user's image is replaced by a temporary file of its owner's.
        const bool foreign = geteuid() == 0 && stopAfter % 2 == 1;
        if (foreign) {
            ASSERT_EQ(chown(out.c_str(), 1234, 1234), 0);
        }
        KillAfterRenames(stopAfter);
        ASSERT_FALSE(HasFatalFailure());

        // Whatever run comes next completes the commit, even one that is cancelled.
        Set("PROBE_ANSWER_3", "1");
        EXPECT_EQ(Run({"apply", in, "-o", dir / "other.png"}), Host::kExitCancelled) << messages.str();
        Set("PROBE_ANSWER_3", nullptr);
        const std::string why = "killed after " + std::to_string(stopAfter) + " renames";
        EXPECT_EQ(Host::ReadPng(out, Host::PngForm::kColor).width, 6) << why;
        struct stat st;
        ASSERT_EQ(stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, foreign ? 1234u : geteuid()) << why;
        const Host::SidecarContents planes = Host::ParseSidecar(ReadAll(out + ".marrowick"));
        EXPECT_EQ(planes.resources.at(HOST_FOURCC('T', 'v', 'l', 'n')), std::vector<std::string>{"run 1"}) << why;
        EXPECT_EQ(StateSlot(), "count=1") << why;
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"out.png", "out.png.marrowick", "picture.png", "state"}))
            << why;
        EXPECT_EQ(Names(dir / "state/marrowick-host"), std::vector<std::string>{"state"}) << why;
    }
}

// A kill once the old image was renamed aside, then the new image's temporary removed
// before the next run, as a run of the image's owner removes it when the killed run was
// root's (its record is not the owner's to read): the next run took the kept old image
// for one the new had replaced and removed it, and no image was left at all. The old
// image is kept by a second link while OUT still holds it, or, where the file system has
// no links, under the kept name alone (here: OUT removed after the kill); either way
// the commit, which cannot be completed, is undone as a whole.
TEST_F(HostOutputs, AKilledCommitWhoseNewImageWentMissingPutsTheOldImageBack)
{
    for (const bool linked : {true, false}) {
        const char* why = linked ? "kept by a second link" : "kept under its kept name alone";
        ClearOutputs();
        Earlier();
        KillAfterRenames(1);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(ReadAll(out), before[0]) << why << ": the old image is still OUT";
        if (!linked) {
            ASSERT_EQ(unlink(out.c_str()), 0);
        }
        int removed = 0;
        for (const std::string& name : Names(dir.Path()))
            if (name.rfind(".out.png.marrowick-host-", 0) == 0 && name.substr(name.size() - 4) != "-old")
                removed += unlink((dir / name).c_str()) == 0;
        ASSERT_EQ(removed, 1);

        Set("PROBE_ANSWER_3", "1");
        EXPECT_EQ(Run({"apply", in, "-o", dir / "other.png"}), Host::kExitCancelled) << messages.str();
        Set("PROBE_ANSWER_3", nullptr);
        EXPECT_EQ(ReadAll(out), before[0]) << why << ": the earlier image, under its name again";
        ExpectEarlierKept(std::string(why) + ": the commit undone whole");
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"out.png", "out.png.marrowick", "picture.png", "state"}))
            << why;
        EXPECT_EQ(Names(dir / "state/marrowick-host"), std::vector<std::string>{"state"}) << why;
    }
}

// Where the old image could not be kept by a second link (here: it was removed during
// the dialog), a later failing rename left the new image with the old sidecar.
TEST_F(HostOutputs, AFailureAfterTheImageWasRemovedDuringTheDialogLeavesNoNewImage)
{
    Earlier();
    const std::string sidecar = out + ".marrowick";
    Set("PROBE_REMOVE_FILE", out.c_str());
    Set("PROBE_MAKE_FOLDER", sidecar.c_str());
    ASSERT_EQ(unlink(sidecar.c_str()), 0);
    EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitFailure);
    EXPECT_NE(messages.str().find(sidecar + ": cannot replace"), std::string::npos) << messages.str();
    EXPECT_EQ(access(out.c_str(), F_OK), -1) << "the image as it was when the run ended: gone";
    EXPECT_EQ(ReadAll(state), before[2]);
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{"out-unsaved.png", "out-unsaved.png.marrowick", "out.png.marrowick",
                                        "picture.png", "state"}))
        << "the edit kept beside it";
}

// Another user's OUT in a sticky folder cannot be renamed aside nor over: the run
// found it only after the dialog.
TEST_F(HostOutputs, AnOutputNoRenameCanReplaceIsRefusedBeforeTheDialog)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user to own the output";
    Earlier();
    // The run is a user's; the folder and the old image are root's, as in /tmp.
    ASSERT_EQ(chmod(dir.Path().c_str(), 01777), 0);
    for (const std::string& folder : {dir / "state", dir / "state/marrowick-host"})
        ASSERT_EQ(chown(folder.c_str(), 1234, 1234), 0);
    ASSERT_EQ(chown(state.c_str(), 1234, 1234), 0);
    ASSERT_EQ(chmod(out.c_str(), 0666), 0);
    Set("PROBE_LOG", (dir / "user.log").c_str());
    const pid_t child = fork();
    if (child == 0) {
        if (setresgid(1234, 1234, 1234) != 0 || setresuid(1234, 1234, 1234) != 0)
            _exit(100);
        _exit(Run({"apply", in, "-o", out}));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Host::kExitFailure);
    EXPECT_TRUE(Selectors(Lines(dir / "user.log")).empty()) << "no dialog";
    ExpectEarlierKept("another user's image");
}

// A read-only OUT (mode 0444) was replaced without a word, exit 0, as root too, whom
// access() lets write any file. It is refused before the dialog, its bytes and mode
// kept, and so are the image edited in place and the room; once writable it is replaced.
TEST_F(HostOutputs, AReadOnlyOutputIsRefusedBeforeTheDialog)
{
    Earlier();
    ASSERT_EQ(RunHost(Edit({"edit"})), Host::kExitApplied) << programErr;
    const std::string room = dir / "data/marrowick-host/room.png";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"apply", in, "-o", out}, out},
        {Edit({"edit", in, "-o", out}), out},
        {{"apply", in, "-o", in}, in},
        {Edit({"edit"}), room},
    };
    for (const auto& c : cases) {
        const std::string bytes = ReadAll(c.out);
        ASSERT_EQ(chmod(c.out.c_str(), 0444), 0);
        unlink(log.c_str());
        EXPECT_EQ(RunHost(c.args), Host::kExitFailure) << c.out;
        EXPECT_NE(programErr.find(c.out
                                  + ": refused as the output, it is read-only (mode 0444): make it writable (chmod "
                                    "u+w) to have it replaced, or name another with -o OUT"),
                  std::string::npos)
            << programErr;
        EXPECT_TRUE(Selectors(Lines(log)).empty()) << "no dialog for " << c.out;
        EXPECT_EQ(ReadAll(c.out), bytes) << c.out;
        struct stat st, after;
        ASSERT_EQ(stat(c.out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        ASSERT_EQ(chmod(c.out.c_str(), 0644), 0);
        EXPECT_EQ(RunHost(c.args), Host::kExitApplied) << programErr;
        ASSERT_EQ(stat(c.out.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, st.st_ino) << c.out << " replaced once it is writable";
    }
}

// Another user's OUT that this user may not write, in a folder of this user's where a
// rename could replace it, is read-only to this user all the same.
TEST_F(HostOutputs, AnOutputThisUserMayNotWriteIsRefusedBeforeTheDialog)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user to run the host";
    const std::string folder = dir / "user", foreign = dir / "user/foreign.png";
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(in.c_str(), 0644), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::ofstream(foreign, std::ios::binary) << Host::EncodePng(HostTest::Pattern(3, 3, 3, 8), {});
    ASSERT_EQ(chmod(foreign.c_str(), 0644), 0);
    ASSERT_EQ(chown(folder.c_str(), 1234, 1234), 0);
    const std::string bytes = ReadAll(foreign);
    Set("XDG_STATE_HOME", (folder + "/state").c_str());
    Set("PROBE_LOG", (folder + "/user.log").c_str());
    const pid_t child = fork();
    if (child == 0) {
        if (setresgid(1234, 1234, 1234) != 0 || setresuid(1234, 1234, 1234) != 0)
            _exit(100);
        const int status = Run({"apply", in, "-o", foreign});
        std::ofstream(folder + "/user.err") << messages.str();
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Host::kExitFailure);
    const std::string said = ReadAll(folder + "/user.err");
    EXPECT_NE(said.find(foreign + ": refused as the output, it is read-only to this user (mode 0644, owner 0)"),
              std::string::npos)
        << said;
    EXPECT_TRUE(Selectors(Lines(folder + "/user.log")).empty()) << "no dialog";
    EXPECT_EQ(ReadAll(foreign), bytes);
}

// -o naming the state file wrote the image there, then the state over it.
TEST_F(HostOutputs, AnOutputThatIsAnotherFileOfTheRunIsRefusedBeforeTheDialog)
{
    const std::string linked = dir / "linked.png";
    Earlier();
    ASSERT_EQ(link(state.c_str(), (linked + ".marrowick").c_str()), 0);
    std::ofstream(in + ".marrowick", std::ios::binary) << before[1];
    Script();
    const std::vector<std::string> files = Names(dir.Path());
    struct Case {
        std::string out;
        std::string message;
    };
    const Case cases[] = {
        {state, state + ": refused as an output, it is the host's state file"},
        {dir / "state/marrowick-host/../marrowick-host/state", "it is the host's state file"},
        {linked, linked + ".marrowick: refused as an output, it is the host's state file"},
        {in + ".marrowick", in + ".marrowick: refused as an output, it is the sidecar of " + in},
    };
    for (const Case& c : cases) {
        unlink(log.c_str());
        EXPECT_EQ(Run(Edit({"edit", in, "-o", c.out})), Host::kExitFailure) << c.out;
        EXPECT_NE(messages.str().find(c.message), std::string::npos) << messages.str();
        EXPECT_TRUE(Selectors(Lines(log)).empty()) << "no dialog for " << c.out;
        ExpectEarlierKept(c.out);
        EXPECT_EQ(ReadAll(in + ".marrowick"), before[1]);
        EXPECT_EQ(Names(dir.Path()), files);
    }
    // A state file not made yet is the state file all the same.
    ASSERT_EQ(unlink(state.c_str()), 0);
    EXPECT_EQ(Run(Edit({"edit", in, "-o", state})), Host::kExitFailure);
    EXPECT_NE(messages.str().find("it is the host's state file"), std::string::npos) << messages.str();
    EXPECT_EQ(access(state.c_str(), F_OK), -1);
}

// A 0640 OUT became 0644 and its owner the user's.
TEST_F(HostOutputs, AReplacedImageKeepsItsModeAndOwner)
{
    Earlier();
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(out.c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
    EXPECT_NE(ReadAll(out), before[0]) << "replaced";
    struct stat st;
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
    // A new image gets the mode the umask gives; the sidecar stays private.
    mode_t mask = umask(027);
    std::string fresh = dir / "fresh.png";
    EXPECT_EQ(Run({"apply", in, "-o", fresh}), 0) << messages.str();
    umask(mask);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(stat((fresh + ".marrowick").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Without -o the edit went over the user's photo.
TEST_F(HostOutputs, WithoutAnOutputTheInputStaysAndTheEditGoesBesideIt)
{
    const std::string original = ReadAll(in);
    ASSERT_EQ(Run(Edit({"edit", in})), 0) << messages.str();
    EXPECT_EQ(ReadAll(in), original);
    const std::string edited = dir / "picture-edited.png";
    EXPECT_NE(ReadAll(edited), "");
    EXPECT_NE(ReadAll(edited + ".marrowick"), "");
    EXPECT_EQ(ReadAll(in + ".marrowick"), "");
    // apply too; a name without the extension gets one.
    std::string bare = dir / "photo";
    std::ofstream(bare, std::ios::binary) << original;
    ASSERT_EQ(Run({"apply", bare}), 0) << messages.str();
    EXPECT_EQ(ReadAll(bare), original);
    EXPECT_NE(ReadAll(dir / "photo-edited.png"), "");
    // Asked for, the input is replaced.
    ASSERT_EQ(Run({"apply", in, "-o", in}), 0) << messages.str();
    EXPECT_NE(ReadAll(in), original);
}

// A second edit of the same photo went over the first one's result and its planes.
TEST_F(HostOutputs, ASecondEditWithoutAnOutputKeepsTheFirstOnesResult)
{
    ASSERT_EQ(Run(Edit({"edit", in})), 0) << messages.str();
    const std::string first = dir / "picture-edited.png";
    EXPECT_NE(messages.str().find("the edited image is " + first), std::string::npos) << messages.str();
    const std::string firstImage = ReadAll(first);
    const std::string firstPlanes = ReadAll(first + ".marrowick");
    ASSERT_NE(firstImage, "");
    std::ofstream(first, std::ios::binary | std::ios::app) << "kept";

    messages.str("");
    ASSERT_EQ(Run(Edit({"edit", in})), 0) << messages.str();
    const std::string second = dir / "picture-edited-2.png";
    EXPECT_NE(messages.str().find("the edited image is " + second), std::string::npos) << messages.str();
    EXPECT_EQ(ReadAll(first), firstImage + "kept");
    EXPECT_EQ(ReadAll(first + ".marrowick"), firstPlanes);
    EXPECT_NE(ReadAll(second), "");
    EXPECT_EQ(Host::DefaultOutput(in), std::string(dir / "picture-edited-3.png"));
}

} // namespace

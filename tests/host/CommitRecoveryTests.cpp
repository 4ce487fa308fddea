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

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OutputsFixture.h"
#include "host/FileCommit.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"
#include "host/PrivateFiles.h"

namespace {

using Host::FolderOf;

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
// (which whoever makes a file may set), and with trueBirth as the file's own, as statx
// shows it to anyone: what a record on a file system that keeps no births comes to.
struct Planted {
    std::string name, temporary;
    bool remove = false;
    std::string madeOf = {}, oldOf = {};
    bool bornAsChanged = false;
    bool trueBirth = false;
    bool noOld = false;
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

void PutIdentityOf(std::string& out, int version, const std::string& path, std::uint64_t none, bool bornAsChanged,
                   bool trueBirth = false)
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
    struct statx born {};
    if (trueBirth && !path.empty() && statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &born) == 0
        && (born.stx_mask & STATX_BTIME)) {
        out.push_back(1);
        Put64(out, std::uint64_t(born.stx_btime.tv_sec));
        Put32(out, born.stx_btime.tv_nsec);
        return;
    }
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
        PutIdentityOf(out, version, f.madeOf, 12345, f.bornAsChanged, f.trueBirth);
        out.push_back(f.noOld ? 0 : 1);
        if (!f.noOld)
            PutIdentityOf(out, version, f.oldOf, 54321, f.bornAsChanged, f.trueBirth);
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

// On a file system that keeps no births, a record naming the files as stat shows them
// (the photo, and temporaries unpacked beside it, their inodes guessed from ls -i) was
// taken for a commit of the host's: the photo was replaced by another user's bytes, an
// "-old" file was put back over it, it was deleted, or a file was made where there was
// none, and the edit went on, exit 0. Such a record, even with the files' true births,
// changes nothing: only the journal in the user's private folder is acted on. It is
// named once, and not again by the next run.
TEST_F(HostileRecords, ARecordNamingTheFilesAsTheyTrulyAreChangesNothingAndIsNamedOnce)
{
    const std::string photos = dir / "photos", outs = dir / "outs";
    for (const std::string& folder : {photos, outs})
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string photo = photos + "/photo.png";
    const std::string temporary = ".photo.png.marrowick-host-1-abcdef";
    const std::string created = ".new.png.marrowick-host-1-abcdef";
    const std::string record = photos + "/.marrowick-host-commit-Ab12Cd";
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        Planted file;
        std::string planted; // the attacker's file that the record names
        uid_t owner; // of the planted file
    };
    const Case cases[] = {
        {"the photo replaced by a planted temporary",
         {photos},
         {"photo.png", temporary, false, photos + "/" + temporary, photo, false, true},
         photos + "/" + temporary,
         0},
        {"the photo replaced by another user's temporary",
         {photos},
         {"photo.png", temporary, false, photos + "/" + temporary, photo, false, true},
         photos + "/" + temporary,
         65534},
        {"the photo put back from a planted old file",
         {dir / "gone", photos},
         {"photo.png", temporary, false, photo, photos + "/" + temporary + "-old", false, true},
         photos + "/" + temporary + "-old",
         0},
        {"the photo deleted",
         {photos},
         {"photo.png", temporary, true, photos + "/" + temporary, photo, false, true},
         photos + "/" + temporary,
         0},
        {"a file made where there was none",
         {photos},
         {"new.png", created, false, photos + "/" + created, "", false, true, true},
         photos + "/" + created,
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        if (c.owner != 0 && geteuid() != 0)
            continue;
        std::ofstream(photo, std::ios::binary) << Host::EncodePng(HostTest::Pattern(6, 4, 3, 8), {});
        const std::string original = ReadAll(photo);
        std::ofstream(c.planted, std::ios::binary) << (c.file.remove ? "" : "planted bytes");
        if (c.owner != 0) {
            ASSERT_EQ(chown(c.planted.c_str(), c.owner, c.owner), 0);
        }
        const std::string plantedBytes = ReadAll(c.planted);
        const std::string bytes = Record(3, c.folders, {c.file});
        std::ofstream(record, std::ios::binary) << bytes;
        for (int run = 0; run < 2; ++run) {
            const std::string out = outs + "/out" + std::to_string(++n) + ".png";
            EXPECT_EQ(Run({"apply", photo, "-o", out}), 0) << c.what << ": " << messages.str();
            EXPECT_EQ(ReadAll(photo), original) << c.what;
            EXPECT_EQ(ReadAll(c.planted), plantedBytes) << c.what << ": left alone";
            EXPECT_EQ(access((photos + "/new.png").c_str(), F_OK), -1) << c.what;
            EXPECT_EQ(ReadAll(record), bytes) << c.what << ": left alone";
            const std::size_t at = messages.str().find(record + ": a commit record left alone");
            if (run == 0) {
                EXPECT_NE(at, std::string::npos) << c.what << ": " << messages.str();
            } else {
                EXPECT_EQ(at, std::string::npos) << c.what << ": named once: " << messages.str();
            }
            EXPECT_NE(ReadAll(out), "") << c.what << ": the edit is written";
        }
        unlink(c.planted.c_str());
        unlink(record.c_str());
    }
}

// What the host trusts is only as safe as the folder it is kept in: a private folder
// that another user owns, that its group or others may write, or that is a link, is
// refused before any input is read, saying how to mend it.
TEST_F(HostOutputs, APrivateFolderSomeoneElseMayWriteIsRefusedBeforeAnythingIsRead)
{
    Earlier();
    const std::string folder = dir / "state/marrowick-host";
    const std::string elsewhere = dir / "elsewhere";
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
        bool link;
        std::string says;
    };
    const Case cases[] = {
        {"others may write", 0777, 0, false,
         folder
             + ": refused as the host's private folder, its group or other "
               "users may write in it (chmod 700 it"},
        {"its group may write", 0770, 0, false, "its group or other users may write in it"},
        {"another user's", 0700, 1234, false, folder + ": refused as the host's private folder, it is another user's"},
        {"a link", 0700, 0, true, folder + ": refused as the host's private folder, it is a symbolic link"},
    };
    for (const Case& c : cases) {
        if (c.owner != 0 && geteuid() != 0)
            continue;
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        if (c.owner != 0) {
            ASSERT_EQ(chown(folder.c_str(), c.owner, c.owner), 0);
        }
        if (c.link) {
            ASSERT_EQ(rename(folder.c_str(), elsewhere.c_str()), 0);
            ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
        }
        unlink(log.c_str());
        EXPECT_EQ(Run(Edit({"edit", in, "-o", out})), Host::kExitFailure) << c.what;
        EXPECT_NE(messages.str().find(c.says), std::string::npos) << c.what << ": " << messages.str();
        EXPECT_TRUE(HostTest::Selectors(HostTest::Lines(log)).empty()) << c.what << ": no dialog";
        if (c.link) {
            ASSERT_EQ(unlink(folder.c_str()), 0);
            ASSERT_EQ(rename(elsewhere.c_str(), folder.c_str()), 0);
        }
        ASSERT_EQ(chown(folder.c_str(), geteuid(), getegid()), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
        ExpectEarlierKept(c.what);
    }
    EXPECT_EQ(Run(Edit({"edit", in, "-o", out})), 0) << messages.str();
}

// Files of the private folder that are not the user's own, as anyone could put there
// while the folder was open to others (by mistake): another user's, or one with another
// name too (here a second name for a file the host made).
struct Spoiled {
    const char* what;
    bool needsRoot;
    void (*spoil)(const std::string& path);
    void (*mend)(const std::string& path);
};

const Spoiled kSpoiled[] = {
    {"another user's file", true, [](const std::string& path) { ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0); },
     [](const std::string& path) { ASSERT_EQ(chown(path.c_str(), geteuid(), getegid()), 0); }},
    {"a file with another name too", false,
     [](const std::string& path) { ASSERT_EQ(link(path.c_str(), (path + ".also").c_str()), 0); },
     [](const std::string& path) { ASSERT_EQ(unlink((path + ".also").c_str()), 0); }},
};

// The journal reader took only the user's own entries, but one with another name too was
// completed as any; the state was read and replaced whoever's it was. Each is now acted
// on only when it is the user's own regular file with one name: an entry that is not is
// named once and left, with every temporary that it may stand for; a state that is not
// is neither read nor replaced, the edit committed without it.
TEST_F(HostOutputs, APrivateFolderFileNotTheUsersOwnIsNamedOnceAndLeftAlone)
{
    const std::string folder = dir / "state/marrowick-host";
    for (const Spoiled& s : kSpoiled) {
        SCOPED_TRACE(s.what);
        if (s.needsRoot && geteuid() != 0)
            continue;
        std::filesystem::remove_all(dir / "state");
        for (const std::string& name : Names(dir.Path()))
            if (name != "picture.png")
                unlink((dir / name).c_str());
        Earlier();
        ASSERT_FALSE(HasFatalFailure());
        KillAfterRenames(1); // the old OUT aside, the new one not yet in its place
        ASSERT_FALSE(HasFatalFailure());
        std::string entry;
        for (const std::string& name : Names(folder))
            if (name.rfind("commit-", 0) == 0)
                entry = folder + "/" + name;
        ASSERT_NE(entry, "");
        s.spoil(entry);
        // The killed run's lock goes, as its run is gone; the rest stays.
        const std::string lock = ".marrowick-host-lock-" + std::to_string(geteuid());
        std::vector<std::string> waiting = Names(dir.Path());
        waiting.erase(std::remove(waiting.begin(), waiting.end(), lock), waiting.end());
        const std::string named =
            entry + ": a journal entry left alone, as it is " + s.what + ", which no run of this user's made";
        Set("PROBE_ANSWER_3", "1");
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(Run({"apply", in, "-o", dir / "other.png"}), Host::kExitCancelled) << messages.str();
            EXPECT_EQ(messages.str().find(named) != std::string::npos, run == 0) << "named once: " << messages.str();
            EXPECT_EQ(Names(dir.Path()), waiting) << "the commit's files stay as the kill left them";
            EXPECT_EQ(access(entry.c_str(), F_OK), 0);
        }
        // Once it is the user's own again, the next run completes its commit.
        s.mend(entry);
        EXPECT_EQ(Run({"apply", in, "-o", dir / "other.png"}), Host::kExitCancelled) << messages.str();
        Set("PROBE_ANSWER_3", nullptr);
        EXPECT_EQ(Host::ReadPng(out, Host::PngForm::kColor).width, 6);
        EXPECT_EQ(Names(dir.Path()),
                  (std::vector<std::string>{"out.png", "out.png.marrowick", "picture.png", "state"}));

        // The state.
        std::ofstream(state, std::ios::binary) << Host::FormatState(std::string("someone's"));
        s.spoil(state);
        struct stat st;
        ASSERT_EQ(stat(state.c_str(), &st), 0);
        const std::vector<std::string> files = Names(folder);
        unlink(log.c_str());
        EXPECT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
        EXPECT_NE(messages.str().find(state
                                      + ": the plug-in's data slot (its private clipboard for the next run) was not "
                                        "saved: "
                                      + state + " is " + s.what
                                      + ", which no run of this user's made: it is left alone, neither read nor "
                                        "replaced, until it is moved away; the edit is saved, as "
                                      + out),
                  std::string::npos)
            << messages.str();
        EXPECT_NE(HostTest::LineStarting(HostTest::Lines(log), "start ").find("data=none"), std::string::npos)
            << "not read";
        EXPECT_EQ(Host::ParseState(ReadAll(state)), std::optional<std::string>("someone's"));
        struct stat after;
        ASSERT_EQ(stat(state.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, st.st_ino) << "not replaced";
        EXPECT_EQ(after.st_uid, st.st_uid);
        EXPECT_EQ(Names(folder), files) << "nothing of the run's left";
        EXPECT_EQ(Host::ParseSidecar(ReadAll(out + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
                  std::vector<std::string>{"run 1"})
            << "the edit committed";

        // The list of what was named once: one that is not the user's own could keep a run
        // from naming what it finds (a record planted beside OUT), and is neither read nor
        // added to; each run names the record then.
        s.mend(state);
        const std::string record = dir / ".marrowick-host-commit-Ab12Cd", list = folder + "/named";
        std::ofstream(record) << "a record";
        EXPECT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
        s.spoil(list);
        const std::string listed = ReadAll(list);
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(Run({"apply", in, "-o", out}), 0) << messages.str();
            EXPECT_NE(messages.str().find(list + ": the list of what the host has named once is left alone, as it is "
                                          + s.what),
                      std::string::npos)
                << messages.str();
            EXPECT_NE(messages.str().find(record + ": a commit record left alone"), std::string::npos)
                << messages.str();
            EXPECT_EQ(ReadAll(list), listed);
        }
        s.mend(list);
        unlink(record.c_str());
    }
}

// What a stopped holder of a lock is said to be, and how to have it go on.
std::string Stopped(pid_t pid)
{
    std::string command = ReadAll("/proc/" + std::to_string(pid) + "/comm");
    if (!command.empty() && command.back() == '\n')
        command.pop_back();
    return "process " + std::to_string(pid) + ", " + command + ", stopped";
}

std::string GoOn(pid_t pid)
{
    return "; it goes on once continued: kill -CONT " + std::to_string(pid) + ", or fg in its terminal";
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
    pid_t Start(const std::string& image, void (*prepare)()) { return StartRun({"apply", image, "-o", out}, prepare); }
    // FIRST is held once its OUT is in place, before its sidecar is set aside; SECOND
    // (after its own PREPARE) must then wait for that commit before any rename of its own;
    // the first let go, both end well.
    void CommitOneWhileTheOtherIsHeld(const std::string& first, const std::string& second, void (*prepare)(),
                                      void (*prepareFirst)() = nullptr)
    {
        int release[2], held[2], waiting[2];
        ASSERT_EQ(pipe(release), 0);
        ASSERT_EQ(pipe(held), 0);
        holdIn = release[0];
        holdOut = held[1];
        firstPrepare = prepareFirst;
        const pid_t a = Start(first, [] {
            if (firstPrepare)
                firstPrepare();
            Host::FileCommit::afterRename = [](int made) {
                char byte = 'h';
                if (made == 2 && write(holdOut, &byte, 1) == 1)
                    (void)!read(holdIn, &byte, 1);
            };
        });
        close(held[1]);
        char byte = 0;
        ASSERT_EQ(read(held[0], &byte, 1), 1) << "the first run is held in its commit";
        // The second says when it waits for the first's commit, or else when it renames;
        // its pipe is made now, so that a second run that ends saying neither ends the read.
        ASSERT_EQ(pipe(waiting), 0);
        holdOut = waiting[1];
        secondPrepare = prepare;
        const pid_t b = Start(second, [] {
            if (secondPrepare)
                secondPrepare();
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
    }
    // flock(1), as `user`, holding the lock at path (made as `user`'s where there is none)
    // until EndFlock: answers its process id once it holds it, and in *input what ends it.
    pid_t StartFlock(const std::string& path, uid_t user, int* input)
    {
        int toFlock[2], fromFlock[2];
        if (pipe(toFlock) != 0 || pipe(fromFlock) != 0)
            return -1;
        const pid_t holder = fork();
        if (holder == 0) {
            dup2(toFlock[0], 0);
            dup2(fromFlock[1], 1);
            for (int fd : {toFlock[0], toFlock[1], fromFlock[0], fromFlock[1]})
                close(fd);
            if (user != geteuid() && (setresgid(user, user, user) != 0 || setresuid(user, user, user) != 0))
                _exit(100);
            execl("/usr/bin/flock", "flock", path.c_str(), "-c", "echo held; exec cat", nullptr);
            _exit(127);
        }
        close(toFlock[0]);
        close(fromFlock[1]);
        *input = toFlock[1];
        char byte = 0;
        const bool held = read(fromFlock[0], &byte, 1) == 1;
        close(fromFlock[0]);
        EXPECT_TRUE(held) << "flock holds the lock";
        return held ? holder : -1;
    }
    void EndFlock(pid_t holder, int input)
    {
        ASSERT_EQ(kill(holder, SIGCONT), 0);
        close(input);
        EXPECT_EQ(Wait(holder), 0);
    }
    // flock(1), as `user`, holds the lock at path (a folder lock of OUT's folder) while
    // runs of apply wait their bound of 1 second for it, first with it running, then
    // stopped: each keeps its edit aside, saying what it waits for, its holder named
    // as `named` (with its command), and how to have it go on once it is stopped.
    void ExpectHeldUpByFlock(const std::string& path, uid_t user, const std::string& named)
    {
        Set("MARROWICK_HOST_LOCK_WAIT", "1");
        int input = -1;
        const pid_t holder = StartFlock(path, user, &input);
        ASSERT_GT(holder, 0);
        const std::string folder = FolderOf(out), kept = folder + "/out-unsaved.png";
        for (const bool stopped : {false, true}) {
            SCOPED_TRACE(stopped ? "stopped" : "running");
            if (stopped) {
                ASSERT_EQ(kill(holder, SIGSTOP), 0);
                int status = 0;
                ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
            }
            const std::string who =
                "process " + std::to_string(holder) + ", flock" + named + (stopped ? ", stopped" : "");
            const std::string goOn = stopped ? GoOn(holder) : "";
            EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitFailure);
            const std::string said = messages.str();
            EXPECT_NE(said.find("waiting for " + who + " to let go of the commit lock of " + folder
                                + ", for 1 seconds at most" + goOn + "\n"),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find(who + " held the commit lock of " + folder
                                + " for the 1 seconds this run waits for it (MARROWICK_HOST_LOCK_WAIT)" + goOn),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("the edit is kept, replacing nothing, as " + kept), std::string::npos) << said;
            ExpectEarlierKept("the lock held");
            EXPECT_EQ(unlink(kept.c_str()), 0);
            EXPECT_EQ(unlink((kept + ".marrowick").c_str()), 0);
        }
        EndFlock(holder, input);
    }
    static inline void (*secondPrepare)() = nullptr;
    static inline void (*firstPrepare)() = nullptr;
};

// Run L sat in its dialog on OUT while run K committed OUT and was killed with the old
// OUT kept aside (now a second link of it) and its new one not yet in place; L then committed. The next run, on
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
        ASSERT_EQ(ReadAll(out), before[0]) << "K kept the old OUT aside, and OUT is still the old one";
        // The user's file is written over OUT in place, which the kept link shares.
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
    ASSERT_NO_FATAL_FAILURE(CommitOneWhileTheOtherIsHeld(first, second, nullptr));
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

    // The first run has the usual private folder; the second, one of its own.
    secondState = dir / "second-state";
    ASSERT_NO_FATAL_FAILURE(
        CommitOneWhileTheOtherIsHeld(first, second, [] { setenv("XDG_STATE_HOME", secondState.c_str(), 1); }));
    ExpectOutputsOf(7, "run 21", "the second run's outputs, whole");
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"out.png", "out.png.marrowick"}));

    // Another user's file where the lock goes, put there while the run is in its dialog.
    const std::string before = ReadAll(out), beforePlanes = ReadAll(out + ".marrowick");
    const std::string planted = shared + "/.marrowick-host-lock-0: the commit lock of " + shared
        + " is another user's file, which no run of this user's made";
    int toRun[2], fromRun[2];
    ASSERT_EQ(pipe(toRun), 0);
    ASSERT_EQ(pipe(fromRun), 0);
    Set("PROBE_HOLD", (std::to_string(toRun[0]) + " " + std::to_string(fromRun[1])).c_str());
    const pid_t c = StartRun({"apply", first, "-o", out});
    Set("PROBE_HOLD", nullptr);
    ASSERT_EQ(read(fromRun[0], &byte, 1), 1) << "the run is in its dialog";
    ASSERT_EQ(write(release[1], "g", 1), 1);
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'p') << "the other user's file is there";
    ASSERT_EQ(write(toRun[1], "g", 1), 1);
    EXPECT_EQ(Wait(c), Host::kExitFailure);
    for (int fd : {toRun[0], toRun[1], fromRun[0], fromRun[1]})
        close(fd);
    std::string said = Said(c);
    EXPECT_NE(said.find(planted), std::string::npos) << said;
    EXPECT_NE(said.find("the edit is kept, replacing nothing, as " + shared + "/out-unsaved.png"), std::string::npos)
        << said;
    EXPECT_EQ(ReadAll(out), before);
    EXPECT_EQ(ReadAll(out + ".marrowick"), beforePlanes);
    EXPECT_EQ(Host::ReadPng(shared + "/out-unsaved.png", Host::PngForm::kColor).width, 5);

    // Once it stands there, a run is refused before its dialog, with nothing to keep.
    messages.str("");
    EXPECT_EQ(Run({"apply", first, "-o", out}), Host::kExitFailure);
    said = messages.str();
    EXPECT_NE(said.find(out + ": cannot be written: " + planted), std::string::npos) << said;
    EXPECT_EQ(said.find("the edit is kept"), std::string::npos) << said;
    EXPECT_EQ(ReadAll(out), before);
    EXPECT_EQ(Names(shared),
              (std::vector<std::string>{".marrowick-host-lock-0", "out-unsaved.png", "out-unsaved.png.marrowick",
                                        "out.png", "out.png.marrowick"}));
    ASSERT_EQ(write(release[1], "g", 1), 1);
    EXPECT_EQ(Wait(stranger), 0);
    close(held[0]);
}

// A commit killed with OUT set aside keeps what it needs in the journal, never in OUT's
// folder. Once that folder had been renamed, the next run said to remove the record "if
// no run of the host was killed", and doing so lost the new OUT. The journal's entry
// names the folder by its device and inode too: runs elsewhere leave the commit as it is
// and say where its files wait (once), and a run that meets the folder where it is now
// completes the commit there.
TEST_F(SideBySide, AKilledCommitWhoseFolderMovedIsCompletedWhereItIsNow)
{
    const std::string photos = dir / "photos", moved = dir / "moved", away = dir / "away";
    for (const std::string& folder : {photos, away})
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    out = photos + "/out.png";
    Earlier();
    KillAfterRenames(1); // the old OUT aside, the new one not yet in its place
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> entries;
    for (const std::string& name : Names(dir / "state/marrowick-host"))
        if (name.rfind("commit-", 0) == 0)
            entries.push_back(name);
    ASSERT_EQ(entries.size(), 1u) << "the commit's entry is in the journal";
    for (const std::string& name : Names(photos))
        EXPECT_EQ(name.find(".marrowick-host-commit-"), std::string::npos) << "no record beside OUT: " << name;
    ASSERT_EQ(rename(photos.c_str(), moved.c_str()), 0);
    const std::vector<std::string> waiting = Names(moved);

    const std::string other = away + "/other.png";
    std::ofstream(other, std::ios::binary) << ReadAll(in);
    Set("PROBE_ANSWER_3", "1");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Run({"apply", other, "-o", away + "/edited.png"}), Host::kExitCancelled) << messages.str();
        const std::size_t said = messages.str().find("a commit that a killed run left is not completed yet, as "
                                                     + photos + " is no longer there (moved or removed)");
        if (run == 0) {
            EXPECT_NE(said, std::string::npos) << messages.str();
            EXPECT_NE(messages.str().find("Run the host on a file in that folder where it is now"), std::string::npos)
                << messages.str();
        } else {
            EXPECT_EQ(said, std::string::npos) << "said once: " << messages.str();
        }
        EXPECT_EQ(Names(moved), waiting) << "its files wait where they are";
    }
    // A run that works in the folder where it is now completes the commit there.
    const std::string beside = moved + "/beside.png";
    std::ofstream(beside, std::ios::binary) << ReadAll(in);
    EXPECT_EQ(Run({"apply", beside, "-o", away + "/edited.png"}), Host::kExitCancelled) << messages.str();
    Set("PROBE_ANSWER_3", nullptr);
    out = moved + "/out.png";
    ExpectOutputsOf(6, "run 1", "the killed run's commit, completed where its folder is now");
    EXPECT_EQ(StateSlot(), "count=1");
    EXPECT_EQ(Names(moved), (std::vector<std::string>{"beside.png", "out.png", "out.png.marrowick"}));
    EXPECT_EQ(Names(dir / "state/marrowick-host"), (std::vector<std::string>{"named", "state"}));
}

// One run stopped in its commit (Ctrl-Z, a hung network mount) held up every other run
// of the user's, in any folder, for ever, each saying only that it waited "for another
// run"; killing it lost its edit. Later, stopped at the state's rename, it failed every
// run in any folder after its bound, OUT put back and the edit kept aside. A run in
// another folder now waits for no more than the state file's own rename, and then loses
// only its data slot, its edit committed; one in the same folder waits, saying who holds
// the lock, that it is stopped and how to have it go on, and gives up within its bound,
// keeping its edit beside its OUT.
TEST_F(SideBySide, ARunStoppedInItsCommitHoldsNoOtherRunForEver)
{
    // The bound is a number of seconds, or the run stops before anything is read.
    for (const char* wrong : {"soon", "-1", "1.5", "3601"}) {
        Set("MARROWICK_HOST_LOCK_WAIT", wrong);
        EXPECT_EQ(Run({"apply", in, "-o", out}), Host::kExitFailure) << wrong;
        EXPECT_NE(messages.str().find("MARROWICK_HOST_LOCK_WAIT must be a number of seconds from 0 to 3600 (it is \""
                                      + std::string(wrong) + "\")"),
                  std::string::npos)
            << messages.str();
    }
    EXPECT_EQ(access(out.c_str(), F_OK), -1);
    Set("MARROWICK_HOST_LOCK_WAIT", "1");
    const std::string away = dir / "away";
    ASSERT_EQ(mkdir(away.c_str(), 0700), 0);
    // The first run stops after each of its renames (OUT aside, OUT, the sidecar aside, the
    // sidecar, the state), holding OUT's folder's lock, and at the last the state's too.
    enum Outcome { kCommitted, kKeptAside, kCommittedWithoutItsSlot };
    struct Case {
        int stopAt; // the rename after which the first run stops
        bool sameFolder; // the second run's OUT beside the first's
        Outcome second;
    };
    std::vector<Case> cases;
    for (int stopAt = 1; stopAt <= 5; ++stopAt) {
        cases.push_back({stopAt, false, stopAt < 5 ? kCommitted : kCommittedWithoutItsSlot});
        cases.push_back({stopAt, true, kKeptAside});
    }
    const std::string privateFolder = dir / "state/marrowick-host";
    for (const Case& c : cases) {
        const std::string what = "stopped after rename " + std::to_string(c.stopAt) + ", a run "
            + (c.sameFolder ? "beside it" : "elsewhere");
        SCOPED_TRACE(what);
        for (const std::string& name : Names(dir.Path()))
            if (name != "away")
                std::filesystem::remove_all(dir / name);
        for (const std::string& name : Names(away))
            unlink((away + "/" + name).c_str());
        in = Image(HostTest::Pattern(6, 4, 3, 8));
        Earlier();
        ASSERT_FALSE(HasFatalFailure());
        const std::string first = ImageOfRun("first.png", 5, 10);
        const std::string second = ImageOfRun("second.png", 7, 20);
        HostTest::stopAfter = c.stopAt;
        const pid_t a = Start(first, [] {
            Host::FileCommit::afterRename = [](int made) {
                if (made == HostTest::stopAfter)
                    raise(SIGSTOP);
            };
        });
        int status = 0;
        ASSERT_EQ(waitpid(a, &status, WUNTRACED), a);
        ASSERT_TRUE(WIFSTOPPED(status));

        const std::string secondOut = c.sameFolder ? dir / "second-out.png" : away + "/second-out.png";
        const int result = Run({"apply", second, "-o", secondOut});
        const std::string said = messages.str();
        const std::string kept = FolderOf(secondOut) + "/second-out-unsaved.png";
        const std::string where = c.sameFolder ? dir.Path() : privateFolder;
        const std::string waited = "waiting for " + Stopped(a) + " to let go of the commit lock of " + where
            + ", for 1 seconds at most" + GoOn(a);
        const std::string heldFor = Stopped(a) + " held the commit lock of " + where
            + " for the 1 seconds this run waits for it (MARROWICK_HOST_LOCK_WAIT)" + GoOn(a);
        if (c.second == kCommitted) {
            EXPECT_EQ(said.find("waiting"), std::string::npos) << said;
        } else {
            EXPECT_NE(said.find(waited), std::string::npos) << said;
            EXPECT_NE(said.find(heldFor), std::string::npos) << said;
        }
        if (c.second == kKeptAside) {
            EXPECT_EQ(result, Host::kExitFailure);
            EXPECT_NE(said.find("the edit is kept, replacing nothing, as " + kept), std::string::npos) << said;
            EXPECT_EQ(access(secondOut.c_str(), F_OK), -1);
            EXPECT_EQ(Host::ReadPng(kept, Host::PngForm::kColor).width, 7) << "the edit, whole";
            EXPECT_EQ(Host::ParseSidecar(ReadAll(kept + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
                      std::vector<std::string>{"run 21"});
        } else {
            EXPECT_EQ(result, 0) << said;
            EXPECT_EQ(Host::ReadPng(secondOut, Host::PngForm::kColor).width, 7);
            EXPECT_EQ(
                Host::ParseSidecar(ReadAll(secondOut + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
                std::vector<std::string>{"run 21"});
            EXPECT_EQ(said.find("the edit is kept"), std::string::npos) << said;
            const std::string lost = state
                + ": the plug-in's data slot (its private clipboard for the next run) was not saved: " + heldFor
                + "; the edit is saved, as " + secondOut;
            EXPECT_EQ(said.find(lost) != std::string::npos, c.second == kCommittedWithoutItsSlot) << said;
            EXPECT_EQ(Names(away), (std::vector<std::string>{"second-out.png", "second-out.png.marrowick"}))
                << "nothing of the second run's left";
        }
        // Continued, the first run ends its commit as it would have.
        ASSERT_EQ(kill(a, SIGCONT), 0);
        EXPECT_EQ(Wait(a), 0) << Said(a);
        ExpectOutputsOf(5, "run 11", what);
        EXPECT_EQ(StateSlot(), "count=1");
        for (const std::string& name : Names(privateFolder))
            EXPECT_TRUE(name == "state" || name == "named") << "nothing else left in the private folder: " << name;
    }
}

// A lock held by a command other than the host (flock(1), a script) was said to be held
// by "another run of the host". Its holder is named by its command, and, stopped, with
// how to have it go on; the run gives up within its bound, keeping its edit aside.
TEST_F(SideBySide, AHolderIsNamedByItsCommand)
{
    if (access("/usr/bin/flock", X_OK) != 0)
        GTEST_SKIP() << "no flock(1)";
    Earlier();
    ExpectHeldUpByFlock(dir / (".marrowick-host-lock-" + std::to_string(geteuid())), geteuid(), "");
}

// Runs side by side each commit in a few milliseconds, and a run that found the lock held
// often met its holder letting go on the way: looking for the holder in /proc/locks only
// once it had, it said it waited for "a process this run cannot see, in another PID
// namespace or on another machine", which no such process was; and having opened the lock
// file just as its holder removed it, it took that file of no name for "a file with
// another name too, which no run of this user's made", and failed with exit 3, its edit
// kept aside. A holder that has let go by then is no holder: the run takes the lock and
// says nothing of a wait.
int heldLock = -1;

// The hook at which the test's holder lets go: the first time it is called, the run
// tells the test and waits until it has.
void LetGoHere(const std::string&)
{
    char byte = 'l';
    if (holdOut >= 0 && write(holdOut, &byte, 1) == 1)
        (void)!read(holdIn, &byte, 1);
    holdOut = -1;
}

TEST_F(SideBySide, ARunWhoseHolderLetGoMeanwhileTakesTheLockWithoutAWord)
{
    const struct {
        const char* what;
        void (*prepare)();
    } cases[] = {
        // The run shares none of the test's descriptors, its lock among them.
        {"let go before the run looked for the holder",
         [] {
             close(heldLock);
             Host::FileCommit::beforeHolderLookup = LetGoHere;
         }},
        {"let go once the run had opened the lock file",
         [] {
             close(heldLock);
             Host::FileCommit::afterLockOpen = LetGoHere;
         }},
    };
    Earlier();
    const std::string first = ImageOfRun("first.png", 5, 10);
    const std::string lock = dir / (".marrowick-host-lock-" + std::to_string(geteuid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heldLock = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(heldLock, 0);
        ASSERT_EQ(flock(heldLock, LOCK_EX), 0);
        int looking[2], release[2];
        ASSERT_EQ(pipe(looking), 0);
        ASSERT_EQ(pipe(release), 0);
        holdOut = looking[1];
        holdIn = release[0];
        const pid_t run = StartRun({"apply", first, "-o", out}, c.prepare);
        close(looking[1]);
        char byte = 0;
        ASSERT_EQ(read(looking[0], &byte, 1), 1) << "the run is at its hook";
        // The holder's commit ends as a run's does: its lock file goes, then its lock.
        ASSERT_EQ(unlink(lock.c_str()), 0);
        close(heldLock);
        ASSERT_EQ(write(release[1], "g", 1), 1);
        EXPECT_EQ(Wait(run), 0);
        for (int fd : {looking[0], release[0], release[1]})
            close(fd);
        const std::string said = Said(run);
        for (const char* word : {"cannot see", "another name", "waiting"})
            EXPECT_EQ(said.find(word), std::string::npos) << said;
        ExpectOutputsOf(5, "run 11", "the run's outputs");
        EXPECT_EQ(access(lock.c_str(), F_OK), -1) << "the run's lock went with its commit";
    }
}

// OUT's folder renamed while the dialog was open: the run failed with exit 3, and the
// edit lay only in hidden temporaries of the moved folder, which the message did not
// name. It is kept whole where it replaces nothing, and the message says where; the
// moved folder is left as the user left it. Where the private folder's unsaved/ was not
// the user's own (another user's, put there while the folder was open to others, a link,
// a file), the edit was kept nowhere: "could not be kept anywhere either", exit 3. It is
// kept in the private folder itself then, and unsaved/ is named and left as it is.
TEST_F(SideBySide, AnOutputFolderMovedDuringTheDialogKeepsTheEditNamed)
{
    const std::string photos = dir / "photos", moved = dir / "moved";
    const std::string privateFolder = dir / "state/marrowick-host", unsaved = privateFolder + "/unsaved";
    struct Case {
        const char* what;
        bool needsRoot;
        void (*spoil)(const std::string& unsaved);
        const char* refused; // what is said of unsaved/, or null where the edit goes there
    };
    const Case cases[] = {
        {"unsaved/ made by the run", false, [](const std::string&) {}, nullptr},
        {"another user's unsaved/", true,
         [](const std::string& u) {
             ASSERT_EQ(mkdir(u.c_str(), 0777), 0);
             ASSERT_EQ(chown(u.c_str(), 65534, 65534), 0);
         },
         ": refused as the host's private folder, it is another user's (user 65534)"},
        {"a link", false, [](const std::string& u) { ASSERT_EQ(symlink(FolderOf(u).c_str(), u.c_str()), 0); },
         ": refused as the host's private folder, it is a symbolic link"},
        {"a file", false, [](const std::string& u) { std::ofstream(u) << "in the way"; }, ": not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
            continue;
        for (const std::string& name : Names(dir.Path()))
            std::filesystem::remove_all(dir / name);
        in = Image(HostTest::Pattern(6, 4, 3, 8));
        ASSERT_EQ(mkdir(photos.c_str(), 0700), 0);
        out = photos + "/out.png";
        Earlier();
        ASSERT_FALSE(HasFatalFailure());
        c.spoil(unsaved);
        struct stat spoiled {};
        const bool isSpoiled = lstat(unsaved.c_str(), &spoiled) == 0;
        const std::vector<std::string> files = Names(photos);
        int toRun[2], fromRun[2];
        ASSERT_EQ(pipe(toRun), 0);
        ASSERT_EQ(pipe(fromRun), 0);
        const std::string hold = std::to_string(toRun[0]) + " " + std::to_string(fromRun[1]);
        Set("PROBE_HOLD", hold.c_str());
        const pid_t child = Start(in, nullptr);
        Set("PROBE_HOLD", nullptr);
        char byte = 0;
        ASSERT_EQ(read(fromRun[0], &byte, 1), 1) << "the run is in its dialog";
        ASSERT_EQ(rename(photos.c_str(), moved.c_str()), 0);
        ASSERT_EQ(write(toRun[1], "g", 1), 1);
        EXPECT_EQ(Wait(child), Host::kExitFailure);
        for (int fd : {toRun[0], toRun[1], fromRun[0], fromRun[1]})
            close(fd);
        const std::string said = Said(child);
        EXPECT_NE(said.find(photos + ": no longer the folder it was when the run began"), std::string::npos) << said;
        const std::string kept = (c.refused ? privateFolder : unsaved) + "/out-unsaved.png";
        // The advice names no place in the folder that has gone, whose command would be refused.
        const std::string advice = "the edit is kept, replacing nothing, as " + kept + ", its planes and run as " + kept
            + ".marrowick: " + photos
            + ", the folder of out.png, is no longer there (moved or removed): to use them, "
              "move them to where the folder is now, as out.png and out.png.marrowick, or go on editing with: "
              "marrowick-host edit "
            + kept + " -o " + kept;
        EXPECT_NE(said.find(advice), std::string::npos) << said;
        EXPECT_EQ(said.find("move them to " + out), std::string::npos) << said;
        if (c.refused) {
            EXPECT_NE(said.find("; " + unsaved + c.refused), std::string::npos) << said;
        }
        EXPECT_EQ(Host::ReadPng(kept, Host::PngForm::kColor).width, 6);
        EXPECT_EQ(Host::ParseSidecar(ReadAll(kept + ".marrowick")).resources.at(HOST_FOURCC('T', 'v', 'l', 'n')),
                  std::vector<std::string>{"run 1"});
        EXPECT_EQ(Names(moved), files) << "nothing of the run's left in the moved folder";
        if (isSpoiled) {
            struct stat after {};
            ASSERT_EQ(lstat(unsaved.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, spoiled.st_ino) << "unsaved/ left as it is";
            EXPECT_EQ(after.st_mode, spoiled.st_mode);
            EXPECT_EQ(after.st_uid, spoiled.st_uid);
        }
        out = moved + "/out.png";
        ExpectEarlierKept("the moved folder's files");
        EXPECT_EQ(Run({"apply", kept, "-o", kept}), 0) << "the advised place takes the edit: " << messages.str();
        std::filesystem::remove_all(moved);
    }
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

// Another user's run, in a child: its own private folder and probe log, under `nobody`.
std::string nobodyHome;

void AsNobody()
{
    setenv("XDG_STATE_HOME", nobodyHome.c_str(), 1);
    setenv("XDG_DATA_HOME", nobodyHome.c_str(), 1);
    setenv("PROBE_LOG", (nobodyHome + "/probe.log").c_str(), 1);
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
        _exit(100);
}

// A folder both root and nobody may write in, with OUT's earlier outputs; nobody's home
// for its runs, and the test's folders open to it.
class SharedFolder : public SideBySide {
protected:
    void SetUp() override
    {
        SideBySide::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root, to run the host as a second user";
    }
    void Share(mode_t mode, uid_t outOwner)
    {
        ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(talk.Path().c_str(), 0777), 0);
        shared = dir / "shared";
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(chmod(shared.c_str(), mode), 0);
        out = shared + "/out.png";
        Earlier();
        // OUT is the team's, which both may write, or in a sticky folder its owner's.
        for (const std::string& file : {out, out + ".marrowick"}) {
            ASSERT_EQ(chmod(file.c_str(), mode & S_ISVTX ? 0644 : 0666), 0);
            ASSERT_EQ(chown(file.c_str(), outOwner, outOwner), 0);
        }
        nobodyHome = dir / "nobody";
        ASSERT_EQ(mkdir(nobodyHome.c_str(), 0700), 0);
        ASSERT_EQ(chown(nobodyHome.c_str(), 65534, 65534), 0);
    }
    std::string shared;
};

// Each user's commit lock was a file of its own, so the runs of two users who may both
// write in a folder (0777, a team's) committed there at once: root's run held between its
// OUT and sidecar renames while nobody's committed the same OUT left one user's OUT with
// the other's sidecar, both exit 0. A run now waits for another user's commit there as for
// one of its own user's, whichever user holds the lock: in a folder anyone may write, and
// in a sticky one (as /tmp), where nobody's OUT is replaced by root's run.
TEST_F(SharedFolder, TwoUsersCommittingIntoOneFolderTakeTurns)
{
    const struct {
        const char* what;
        mode_t mode;
        bool nobodyFirst; // nobody's run held in its commit, root's waiting; or the other way
    } cases[] = {
        {"a folder anyone may write, nobody waiting for root", 0777, false},
        {"a sticky folder, root waiting for nobody", 01777, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Names(dir.Path()))
            std::filesystem::remove_all(dir / name);
        in = Image(HostTest::Pattern(6, 4, 3, 8));
        Share(c.mode, c.nobodyFirst ? 65534 : 0);
        ASSERT_FALSE(HasFatalFailure());
        const std::string first = ImageOfRun("first.png", 5, 10);
        const std::string second = ImageOfRun("second.png", 7, 20);
        ASSERT_NO_FATAL_FAILURE(CommitOneWhileTheOtherIsHeld(first, second, c.nobodyFirst ? nullptr : AsNobody,
                                                             c.nobodyFirst ? AsNobody : nullptr));
        ExpectOutputsOf(7, "run 21", "the second run's outputs, whole");
        EXPECT_EQ(Names(shared), (std::vector<std::string>{"out.png", "out.png.marrowick"}));
    }
}

int waitOut = -1;

// Two users' runs that each took their own lock and then found the other's would wait for
// each other until their bounds ended, and both keep their edits aside. Locks are taken in
// the order of the users' ids: nobody's run that finds root's lock taken once it has its
// own lets go of its own while it waits for root's, so that root's run can go on.
TEST_F(SharedFolder, ARunThatFindsALowerUsersLockTakenMeanwhileLetsGoOfItsOwnAsItWaits)
{
    Share(0777, 0);
    ASSERT_FALSE(HasFatalFailure());
    const std::string first = ImageOfRun("first.png", 5, 10);
    int opened[2], release[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(release), 0);
    holdOut = waitOut = opened[1];
    holdIn = release[0];
    // nobody's run stops once it has opened its own lock, before it takes it.
    const pid_t run = StartRun({"apply", first, "-o", out}, [] {
        AsNobody();
        Host::FileCommit::afterLockOpen = LetGoHere;
        Host::FileCommit::beforeLockWait = [](const std::string&) { (void)!write(waitOut, "w", 1); };
    });
    close(opened[1]);
    close(release[0]);
    char byte = 0;
    ASSERT_EQ(read(opened[0], &byte, 1), 1) << "nobody's run has opened its lock";
    const std::string mine = shared + "/.marrowick-host-lock-0", its = shared + "/.marrowick-host-lock-65534";
    // Meanwhile root's commit takes its lock, as a run of root's does.
    const int held = open(mine.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ASSERT_EQ(write(release[1], "g", 1), 1);
    ASSERT_EQ(read(opened[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'w') << "nobody's run waits for root's lock";
    EXPECT_EQ(access(its.c_str(), F_OK), -1) << "holding no lock of its own meanwhile";
    // Root's commit ends as a run's does: its lock file goes, then its lock.
    ASSERT_EQ(unlink(mine.c_str()), 0);
    close(held);
    EXPECT_EQ(Wait(run), 0) << Said(run);
    for (int fd : {opened[0], release[1]})
        close(fd);
    ExpectOutputsOf(5, "run 11", "nobody's run's outputs");
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"out.png", "out.png.marrowick"}));
}

// No other user holds up a run for longer than its bound: nobody's flock(1) holding its
// own commit lock of the folder for as long as it likes, running or stopped, nor a lock of
// root's that nobody may not open (an earlier build made them 0600). The run waits the
// bound, naming what it waits for, and keeps its edit aside.
TEST_F(SharedFolder, AnotherUserHoldsUpARunNoLongerThanItsBound)
{
    if (access("/usr/bin/flock", X_OK) != 0)
        GTEST_SKIP() << "no flock(1)";
    Share(0777, 0);
    ASSERT_FALSE(HasFatalFailure());
    ExpectHeldUpByFlock(shared + "/.marrowick-host-lock-65534", 65534, ", of user 65534");
    ASSERT_EQ(unlink((shared + "/.marrowick-host-lock-65534").c_str()), 0);

    // A lock of root's that nobody may not open, as a killed run of an earlier build left it.
    const std::string unopened = shared + "/.marrowick-host-lock-0";
    std::ofstream(unopened) << "";
    ASSERT_EQ(chmod(unopened.c_str(), 0600), 0);
    const std::string kept = shared + "/out-unsaved.png";
    const pid_t run = StartRun({"apply", in, "-o", out}, AsNobody);
    EXPECT_EQ(Wait(run), Host::kExitFailure);
    const std::string said = Said(run);
    EXPECT_NE(said.find("waiting for " + unopened
                        + ", a commit lock of user 0's that this user may not open, to go, for 1 seconds at most"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(unopened
                        + ", a commit lock of user 0's that this user may not open, stayed for the 1 seconds "
                          "this run waits for it (MARROWICK_HOST_LOCK_WAIT)"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("the edit is kept, replacing nothing, as " + kept), std::string::npos) << said;
    ExpectEarlierKept("a lock nobody may not open");
}

// While the private folder was open to others (by mistake), another user's flock(1) made a
// commit lock of its own there and held it. The folder mended, that process kept it, and
// every run of the user's, in any folder, waited its whole bound at the state's rename and
// lost its data slot, for as long as the process lived. Another user's lock in a folder
// that no other user may write stands for no commit of theirs there: it is passed over.
TEST_F(SharedFolder, AnotherUsersLockPutInThePrivateFolderHoldsUpNoRun)
{
    if (access("/usr/bin/flock", X_OK) != 0)
        GTEST_SKIP() << "no flock(1)";
    Earlier();
    const std::string privateFolder = dir / "state/marrowick-host";
    for (const std::string& folder : {dir.Path(), dir / "state"})
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(privateFolder.c_str(), 0777), 0);
    int input = -1;
    const pid_t holder = StartFlock(privateFolder + "/.marrowick-host-lock-65534", 65534, &input);
    ASSERT_GT(holder, 0);
    ASSERT_EQ(chmod(privateFolder.c_str(), 0700), 0);
    Set("MARROWICK_HOST_LOCK_WAIT", "5");
    const std::string away = dir / "away";
    ASSERT_EQ(mkdir(away.c_str(), 0700), 0);
    for (const std::string& output : {out, away + "/out.png"}) {
        EXPECT_EQ(Run({"apply", in, "-o", output}), 0) << messages.str();
        for (const char* word : {"waiting", "not saved"})
            EXPECT_EQ(messages.str().find(word), std::string::npos) << messages.str();
    }
    EXPECT_EQ(StateSlot(), "count=2") << "the state saved by both runs";
    EndFlock(holder, input);
}

// A run of root's that replaces another user's file in a folder both may write keeps the
// file's owner, giving its temporary that owner from the start. Killed once the old OUT
// had its second name, before the new one took its place, it left that temporary, which
// nobody's next run in the folder took for one of its own killed runs' and removed: root's
// next run found the new OUT nowhere and undid the commit, its edit lost, exit 0, without
// a word. The same where a run of root's had committed there meanwhile, unable to settle
// the killed commit (the state's folder held by flock(1)). While another user's commit
// lock stands in a folder no temporary there goes, and a user's lock stands as long as a
// commit of theirs not yet settled names the folder.
TEST_F(SharedFolder, ATemporaryGivenAnotherUsersOwnerStaysUntilItsCommitIsSettled)
{
    if (access("/usr/bin/flock", X_OK) != 0)
        GTEST_SKIP() << "no flock(1)";
    for (const bool committedMeanwhile : {false, true}) {
        SCOPED_TRACE(committedMeanwhile ? "a run of root's committed there meanwhile" : "nobody's run next");
        for (const std::string& name : Names(dir.Path()))
            std::filesystem::remove_all(dir / name);
        in = Image(HostTest::Pattern(6, 4, 3, 8));
        Share(0777, 65534);
        ASSERT_FALSE(HasFatalFailure());
        KillAfterRenames(1); // OUT's second name made, the new OUT not yet in its place
        ASSERT_FALSE(HasFatalFailure());
        std::vector<std::string> left = {"out.png", "out.png.marrowick", "theirs.png", "theirs.png.marrowick"};
        if (committedMeanwhile) {
            int input = -1;
            const pid_t holder = StartFlock(dir / "state/marrowick-host/.marrowick-host-lock-0", 0, &input);
            ASSERT_GT(holder, 0);
            Set("MARROWICK_HOST_LOCK_WAIT", "1");
            EXPECT_EQ(Run({"apply", in, "-o", shared + "/mine.png"}), 0) << messages.str();
            EndFlock(holder, input);
            left.insert(left.begin(), {"mine.png", "mine.png.marrowick"});
        }
        const pid_t theirs = StartRun({"apply", in, "-o", shared + "/theirs.png"}, AsNobody);
        EXPECT_EQ(Wait(theirs), 0) << Said(theirs);
        EXPECT_EQ(Run({"apply", in, "-o", dir / "again.png"}), 0) << messages.str();
        ExpectOutputsOf(6, "run 1", "root's edit, its commit completed");
        EXPECT_EQ(Names(shared), left);
    }
}

// A run waiting for another user's process stopped holding a lock (root's run stopped in
// its commit in a folder both may write, Ctrl-Z) was told to have it go on with
// "kill -CONT P, or fg in its terminal", which no user may do to another's process from
// a session of their own. It is told that only that process's user, or an administrator,
// can continue it.
TEST_F(SharedFolder, AnotherUsersStoppedHolderIsForItsUserToContinue)
{
    if (access("/usr/bin/flock", X_OK) != 0)
        GTEST_SKIP() << "no flock(1)";
    Share(0777, 0);
    ASSERT_FALSE(HasFatalFailure());
    Set("MARROWICK_HOST_LOCK_WAIT", "1");
    int input = -1;
    const pid_t holder = StartFlock(shared + "/.marrowick-host-lock-0", 0, &input);
    ASSERT_GT(holder, 0);
    ASSERT_EQ(chmod((shared + "/.marrowick-host-lock-0").c_str(), 0644), 0);
    ASSERT_EQ(kill(holder, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
    const pid_t run = StartRun({"apply", in, "-o", out}, AsNobody);
    EXPECT_EQ(Wait(run), Host::kExitFailure);
    const std::string said = Said(run), pid = std::to_string(holder);
    EXPECT_NE(said.find("process " + pid + ", flock, of user 0, stopped held the commit lock of " + shared
                        + " for the 1 seconds this run waits for it (MARROWICK_HOST_LOCK_WAIT); it goes on once "
                          "continued, which only its user (user 0) or an administrator may do: kill -CONT "
                        + pid + ", or fg in its terminal"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("continued: kill -CONT"), std::string::npos) << said;
    ExpectEarlierKept("the lock held");
    EndFlock(holder, input);
}

// Another user's file at the name of the user's commit lock in a sticky folder (as /tmp)
// refused the run saying to remove it, which only that file's owner or an administrator
// may do there: the message says so, and to write elsewhere meanwhile.
TEST_F(SharedFolder, ALockPlantedInAStickyFolderIsForItsOwnerToRemove)
{
    Share(01777, 65534);
    ASSERT_FALSE(HasFatalFailure());
    const std::string lock = shared + "/.marrowick-host-lock-65534";
    std::ofstream(lock) << "";
    const pid_t run = StartRun({"apply", in, "-o", out}, AsNobody);
    EXPECT_EQ(Wait(run), Host::kExitFailure);
    const std::string said = Said(run);
    EXPECT_NE(said.find(lock + ": the commit lock of " + shared
                        + " is another user's file, which no run of this user's made: it is left alone, and nothing "
                          "is committed there while it stands (in a folder such as /tmp only its owner or an "
                          "administrator may remove it: ask them, or write elsewhere)"),
              std::string::npos)
        << said;
    ExpectEarlierKept("the planted lock");
}

} // namespace

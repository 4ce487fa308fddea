/*
 * These tests cover the files the host keeps beside an image or in its private folder: their byte
 * formats, their names and folders, and how they are written. The formats are checked by a round
 * trip, then by changing single fields at known offsets, where parsing must throw HostFailure. The
 * writing tests work in a ScratchFolder and look at the real files afterwards, for content, mode,
 * leftovers and links. FileCommit is used in the order Add, Write, Commit, and a failed Commit
 * must leave the folder as it was.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "ScratchFolder.h"
#include "host/FileCommit.h"
#include "host/HostFailure.h"
#include "host/HostFiles.h"
#include "host/PrivateFiles.h"
#include "hostapi/HostTypes.h"

namespace {

// The sample holds the awkward cases: two types, one with two resources, an empty resource, and
// bytes with NULs inside. Those strings are given a length, since a plain literal would end at its
// first NUL.
Host::SidecarContents Sample()
{
    Host::SidecarContents c;
    c.resources[HOST_FOURCC('T', 'v', 'l', 'n')] = {"planes text", ""};
    c.resources[0x01020304] = {std::string("\0\1\2", 3)};
    c.descriptor = std::string("desc\0ription", 12);
    return c;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteRaw(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Sidecar, KeepsResourcesByTypeAndTheDescriptor)
{
    Host::SidecarContents c = Sample();
    EXPECT_EQ(Host::ParseSidecar(Host::FormatSidecar(c)), c);
    // Having no descriptor and having an empty one are different states, and the format must keep
    // them apart.
    Host::SidecarContents none;
    Host::SidecarContents back = Host::ParseSidecar(Host::FormatSidecar(none));
    EXPECT_TRUE(back.resources.empty());
    EXPECT_FALSE(back.descriptor.has_value());
    Host::SidecarContents emptyDescriptor;
    emptyDescriptor.descriptor = "";
    EXPECT_EQ(Host::ParseSidecar(Host::FormatSidecar(emptyDescriptor)).descriptor, std::optional<std::string>(""));
}

TEST(Sidecar, EveryShorterFileIsRefusedAsTruncated)
{
    std::string good = Host::FormatSidecar(Sample());
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(Host::ParseSidecar(good.substr(0, n)), Host::HostFailure) << n;
}

// Overwrites four bytes at a byte offset, lowest byte first, as the formats store their numbers:
// 257 becomes 01 01 00 00. The string must already reach past at + 3, since nothing is appended.
void PutU32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

TEST(Sidecar, MalformedFieldsAreRefusedWithTheirReason)
{
    Host::SidecarContents one;
    // One type with one 3-byte resource gives fixed offsets: the type at 16, its count at 20, the
    // length at 24, the data at 28 and the flag at 31, 32 bytes in all.
    one.resources[7] = {"abc"};
    const std::string good = Host::FormatSidecar(one);
    // Layout: magic 8, version 4, types 4, type 4, count 4, length 4, "abc", flag 1.
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        const char* reason;
    };
    // The length 0xFFFFFFF0 tests the bounds check for overflow: added to offset 28 in 32 bits it
    // would wrap to 12 and seem to fit.
    const Case cases[] = {
        {"magic", 0, 0x4B574D4E, "not a file of this kind"}, {"version", 8, 3, "unknown version"},
        {"type count", 12, 257, "too many resource types"},  {"empty type", 20, 0, "bad resource count"},
        {"resource count", 20, 1001, "bad resource count"},  {"resource length", 24, 0xFFFFFFF0, "truncated"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        PutU32(bad, c.at, c.value);
        try {
            Host::ParseSidecar(bad);
            ADD_FAILURE() << c.what;
        } catch (const Host::HostFailure& e) {
            // The reason is checked as well as the throw, since a changed field could also be
            // refused by a later check for another cause.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
    std::string flag = good;
    // The last byte says whether a descriptor follows, so only 0 and 1 have a meaning.
    flag.back() = 2;
    EXPECT_THROW(Host::ParseSidecar(flag), Host::HostFailure);
    EXPECT_THROW(Host::ParseSidecar(good + "x"), Host::HostFailure);
    // Types must rise strictly through the file. The second one is set to 7, equal to the first,
    // and then to 6, below it.
    Host::SidecarContents two;
    two.resources[7] = {"a"};
    two.resources[8] = {"b"};
    std::string twice = Host::FormatSidecar(two);
    PutU32(twice, 29, 7); // the second type: magic 8, version 4, types 4, first 4+4+4+1
    EXPECT_THROW(Host::ParseSidecar(twice), Host::HostFailure) << "a type listed twice";
    PutU32(twice, 29, 6);
    EXPECT_THROW(Host::ParseSidecar(twice), Host::HostFailure) << "types out of order";
}

// The files of a run's 3D layer come after the rest, in version 2; a sidecar with none
// is written as version 1 was, which earlier builds wrote and read.
TEST(Sidecar, ListsThe3DLayersFilesAndReadsTheEarlierVersion)
{
    Host::SidecarContents c = Sample();
    // After each name come device, inode, size, seconds and nanoseconds. The second file has a
    // time before 1970 and the largest nanosecond count there is, so the signed field and the
    // upper limit both make the round trip.
    c.layer = {{"out-3d.3ds", {2049, 77, 1200, 1700000000, 5}}, {"out-3d-0.png", {2049, 78, 90, -3, 999999999}}};
    const std::string bytes = Host::FormatSidecar(c);
    EXPECT_EQ(bytes.substr(8, 4), std::string("\2\0\0\0", 4));
    EXPECT_EQ(Host::ParseSidecar(bytes), c);
    // Version 1: magic, version, one type of one resource, no descriptor.
    const std::string earlier = std::string("MRWKSIDE\1\0\0\0\1\0\0\0Tvln\1\0\0\0\3\0\0\0abc\0", 32);
    const Host::SidecarContents read = Host::ParseSidecar(earlier);
    EXPECT_EQ(read.resources.size(), 1u);
    EXPECT_TRUE(read.layer.empty());
    // Writing back what was read must give the same 32 bytes, so a sidecar without layer files
    // keeps version 1.
    EXPECT_EQ(Host::FormatSidecar(read), earlier);
    // A list of no files, a name that is a path, a time out of range.
    Host::SidecarContents one;
    one.layer = {{"a.png", {1, 2, 3, 4, 5}}};
    const std::string good = Host::FormatSidecar(one);
    // Layout: magic 8, version 4, types 4, flag 1, count 4, length 4, "a.png", then the
    // device, inode, size and seconds (8 each) and nanoseconds (4) at 30.
    std::string none = good;
    // The flag is at 16, so the number of files is at 17. A version 2 list must name at least one
    // file.
    PutU32(none, 17, 0);
    std::string path = good;
    // The name starts at 25, so this turns "a.png" into "a/png".
    path[26] = '/';
    std::string time = good;
    // Seconds start at 54 and nanoseconds at 62. One thousand million is one more than a
    // nanosecond field may hold.
    PutU32(time, 62, 1000000000);
    for (const std::string& bad : {none, path, time})
        EXPECT_THROW(Host::ParseSidecar(bad), Host::HostFailure);
}

// The list of an image's 3D layer, kept in the private folder: the image's folder by
// device and inode, its name there, then the files as a sidecar of version 2 listed them.
TEST(LayerList, KeepsTheImageAndItsFilesAndRefusesNamesThatAreNoFileBesideIt)
{
    Host::LayerList list;
    list.device = 2049;
    list.inode = 131073;
    list.name = "picture.png";
    list.files = {{"picture-3d.3ds", {2049, 77, 1200, 1700000000, 5}}, {"picture-3d-0.png", {2049, 78, 90, 3, 9}}};
    const std::string bytes = Host::FormatLayerList(list);
    EXPECT_EQ(bytes.substr(0, 12), std::string("MRWKLAYR\1\0\0\0", 12));
    EXPECT_EQ(Host::ParseLayerList(bytes), list);
    // Layout: magic 8, version 4, device 8, inode 8, the name's length 4 and the name at
    // 32, the number of files at 43, the first file's name at 51.
    std::string path = bytes, image = bytes, none = bytes;
    // Both the image's name and the names of its files must be plain names: a slash in either
    // could lead out of the image's folder.
    path[51] = '/';
    image[32] = '/';
    PutU32(none, 43, 0);
    for (const std::string& bad : {path, image, none, bytes.substr(0, bytes.size() - 1), bytes + "x"})
        EXPECT_THROW(Host::ParseLayerList(bad), Host::HostFailure);
    // The folder's numbers are written in hex: 2049 is 801 and 131073 is 20001. Searching
    // backwards from position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(Host::LayerListPath("/p", 2049, 131073, "picture.png").rfind("/p/layers/801-20001-", 0), 0u);
    // Two images in one folder share device and inode, so the rest of the file name has to depend
    // on the image's name.
    EXPECT_NE(Host::LayerListPath("/p", 2049, 131073, "picture.png"),
              Host::LayerListPath("/p", 2049, 131073, "other.png"));
}

TEST(StateFile, KeepsTheDataSlotsBytesOrItsAbsence)
{
    // The slot's bytes are not text: the NUL at the end must survive, and a missing slot must come
    // back as nullopt and not as an empty string.
    std::string bytes("0\n0\0", 4);
    EXPECT_EQ(Host::ParseState(Host::FormatState(bytes)), std::optional<std::string>(bytes));
    EXPECT_EQ(Host::ParseState(Host::FormatState(std::nullopt)), std::nullopt);
    std::string good = Host::FormatState(bytes);
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(Host::ParseState(good.substr(0, n)), Host::HostFailure);
    EXPECT_THROW(Host::ParseState(good + "!"), Host::HostFailure);
    std::string tooLong = good;
    PutU32(tooLong, 13, 0x7FFFFFFF);
    EXPECT_THROW(Host::ParseState(tooLong), Host::HostFailure);
    // Data of exactly kMaxStateBytes is already too long, so the slot has to stay below that cap.
    EXPECT_THROW(Host::FormatState(std::string(Host::kMaxStateBytes, 'x')), Host::HostFailure);
}

TEST(PrivateFiles, AreWrittenOwnerOnlyAndReplacedWhole)
{
    ScratchFolder dir;
    std::string path = dir / "state";
    // The longer text goes first: if the file were overwritten in place without being cut, its
    // tail would remain after "second".
    Host::WriteFileAtomically(path, "first version, longer");
    Host::WriteFileAtomically(path, "second");
    EXPECT_EQ(ReadAll(path), "second");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions, here read and
    // write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Host::ReadPrivateFile(path, 100), std::optional<std::string>("second"));
    EXPECT_EQ(Host::ReadPrivateFile(dir / "missing", 100), std::nullopt);
    EXPECT_THROW(Host::ReadPrivateFile(path, 5), Host::HostFailure) << "longer than the cap";
    EXPECT_THROW(Host::ReadPrivateFile(dir.Path(), 100), Host::HostFailure) << "a folder";
    // No temporary file is left beside it, hidden ones included.
    int entries = 0;
    // The folder is listed directly because a temporary name begins with a dot. The entries for
    // the folder itself and its parent are not counted, so one entry means the state file alone.
    if (DIR* d = opendir(dir.Path().c_str())) {
        while (dirent* e = readdir(d))
            entries += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        closedir(d);
    }
    EXPECT_EQ(entries, 1);
}

TEST(PrivateFiles, ALinkAtThePathIsRefusedForReadingAndWriting)
{
    ScratchFolder dir;
    std::string target = dir / "elsewhere";
    WriteRaw(target, "precious");
    for (const char* name : {"IMAGE.png.marrowick", "state"}) {
        std::string link = dir / name;
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        EXPECT_THROW(Host::ReadPrivateFile(link, 1000), Host::HostFailure) << name;
        try {
            Host::WriteFileAtomically(link, "overwritten");
            ADD_FAILURE() << name;
        } catch (const Host::HostFailure& e) {
            // The message must name the link, which tells this refusal from some other failure to
            // write.
            EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadAll(target), "precious");
        struct stat st;
        // lstat looks at the link itself, where stat would follow it to the target. The link must
        // still be there, neither replaced nor removed.
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
}

TEST(FileCommit, KnowsItsOwnTemporaryNamesOnly)
{
    // A temporary name is a dot, the final name, a marker, the process id and six characters. The
    // dot hides the file, and the id tells which process made it.
    const std::string made = Host::FileCommit::TemporaryPrefix("/pics/photo.png") + "Ab12Cd";
    EXPECT_EQ(made, "/pics/.photo.png.marrowick-host-" + std::to_string(getpid()) + "-Ab12Cd");
    // Exactly six letters or digits must follow the id, after which only a "-old" ending is
    // accepted. An id of 0, a missing one, or 99999999999, which does not fit an int, makes the
    // name foreign.
    const struct {
        const char* name;
        int pid; // 0: not one of ours
    } cases[] = {
        {".photo.png.marrowick-host-4242-Ab12Cd", 4242},
        {".photo.png.marrowick-host-4242-Ab12Cd-old", 4242},
        {".state.marrowick-host-7-zzzzzz", 7},
        {"photo.png.marrowick-host-4242-Ab12Cd", 0}, // not hidden
        {".photo.png.marrowick-host-4242-Ab12C", 0},
        {".photo.png.marrowick-host-4242-Ab12Cd7", 0},
        {".photo.png.marrowick-host--Ab12Cd", 0},
        {".photo.png.marrowick-host-0-Ab12Cd", 0},
        {".photo.png.marrowick-host-99999999999-Ab12Cd", 0},
        {".photo.png.marrowick-host-4242-Ab.2Cd", 0},
        {".marrowick-host-4242-Ab12Cd", 0}, // no name before it
        {"./../elsewhere/.x.marrowick-host-4242-Ab12Cd", 0}, // a path, not a name
        {"photo.png.Ab12Cd", 0},
    };
    for (const auto& c : cases) {
        // Reset for each name, so a refused name must also leave the id at 0.
        int pid = 0;
        EXPECT_EQ(Host::FileCommit::IsTemporaryName(c.name, &pid), c.pid != 0) << c.name;
        EXPECT_EQ(pid, c.pid) << c.name;
    }
    // A long name is cut to leave room for the rest, never inside a character.
    const std::string longName = std::string(199, 'a') + "\xC3\xA9" + std::string(100, 'b');
    // The two-byte character takes bytes 200 and 201 of the name. A cut after byte 200 would split
    // it, so both its bytes go and the 199 letters stay.
    const std::string cut = Host::FileCommit::TemporaryPrefix("/p/" + longName);
    EXPECT_EQ(cut, "/p/." + std::string(199, 'a') + ".marrowick-host-" + std::to_string(getpid()) + "-");
}

TEST(FileCommit, AFailedFilePutsBackTheOnesReplacedBeforeIt)
{
    ScratchFolder dir;
    for (const char* name : {"a", "b"})
        WriteRaw(dir / name, std::string("old ") + name);
    Host::FileCommit commit;
    const std::size_t a = commit.Add(dir / "a", 0644, true);
    const std::size_t b = commit.Add(dir / "b", 0600, false);
    const std::size_t c = commit.Add(dir / "c", 0600, false);
    for (std::size_t f : {a, b, c})
        commit.Write(f, "new");
    // This works only because Write has put nothing at the final path yet. A folder there blocks
    // the file from taking its place, while a and b, added earlier, can still be replaced.
    ASSERT_EQ(mkdir((dir / "c").c_str(), 0700), 0); // in the way when its turn comes
    EXPECT_THROW(commit.Commit(), Host::HostFailure);
    EXPECT_EQ(ReadAll(dir / "a"), "old a");
    EXPECT_EQ(ReadAll(dir / "b"), "old b");
    ASSERT_EQ(rmdir((dir / "c").c_str()), 0);
    // A new file that had taken its place goes again.
    Host::FileCommit second;
    const std::size_t fresh = second.Add(dir / "fresh", 0600, false);
    const std::size_t blocked = second.Add(dir / "blocked", 0600, false);
    second.Write(fresh, "new");
    second.Write(blocked, "new");
    ASSERT_EQ(mkdir((dir / "blocked").c_str(), 0700), 0);
    EXPECT_THROW(second.Commit(), Host::HostFailure);
    struct stat st;
    // Nothing stood at this path before, so undoing means removing the new file: lstat must find
    // no entry at all.
    EXPECT_NE(lstat((dir / "fresh").c_str(), &st), 0);
}

// Sets or, given a null value, unsets an environment variable until the end of the scope, then
// puts the earlier state back. Objects for the same variable must nest, since each restores what
// it found. Only the pointer to the name is kept, so the name has to outlive the object; the tests
// pass literals.
struct ScopedVariable {
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied at once, because setenv may invalidate the pointer getenv gave.
        // had_ keeps a variable that was empty apart from one that was not set.
        if (const char* old = getenv(name))
            old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(HostFiles, StateAndDataFoldersFollowTheXdgVariablesWhenAbsolute)
{
    ScopedVariable home("HOME", "/home/someone");
    {
        // The inner block ends before the second pair is made, so each pair starts from the outer
        // environment.
        ScopedVariable state("XDG_STATE_HOME", "/var/state");
        ScopedVariable data("XDG_DATA_HOME", "/var/data");
        EXPECT_EQ(Host::StateFilePath(), "/var/state/marrowick-host/state");
        EXPECT_EQ(Host::PrivateFolderPath(), "/var/state/marrowick-host");
        EXPECT_EQ(Host::DataFolderPath(), "/var/data/marrowick-host");
    }
    // A relative path is ignored just as an unset variable is: both fall back to the default
    // folder under HOME.
    ScopedVariable state("XDG_STATE_HOME", "relative/state");
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Host::StateFilePath(), "/home/someone/.local/state/marrowick-host/state");
    EXPECT_EQ(Host::DataFolderPath(), "/home/someone/.local/share/marrowick-host");
    EXPECT_EQ(Host::SidecarPath("/pics/room.png"), "/pics/room.png.marrowick");
}

} // namespace

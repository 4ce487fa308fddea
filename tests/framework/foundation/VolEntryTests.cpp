/*
 * Exercises file, folder and volume entries against real folders on disk. Most tests build a
 * scratch folder with plain system calls, open entries on it, and compare names, paths, equality
 * or error codes with what the system itself reports. Failures arrive as thrown numeric codes,
 * which ThrownCode turns into values to compare. The special folder tests also redirect two
 * environment variables through a fixture, which has to be done before a folder is looked up.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "FileTestSupport.h"
#include "framework/foundation/CDirectory.h"
#include "framework/foundation/CFile.h"
#include "framework/foundation/CVolEntryInfo.h"
#include "framework/foundation/CVolume.h"
#include "platform/system/SpecialFolders.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Kalvex;
using filetest::Text;
using filetest::ThrownCode;
using filetest::U8;

// The mount point above a path, found by walking up while the device stays the same.
std::string MountRootOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    std::string at = path;
    // Needs an absolute path, since each round cuts the last component off at a slash. From
    // "/tmp/x" it goes to "/tmp", and then, with the slash at position 0, to "/".
    while (at != "/") {
        const std::string up = at.rfind('/') == 0 ? "/" : at.substr(0, at.rfind('/'));
        struct stat ust {};
        // A different device number above means that the current folder is where the volume is
        // mounted, so the walk stops before leaving it.
        if (stat(up.c_str(), &ust) != 0 || ust.st_dev != st.st_dev)
            break;
        at = up;
    }
    return at;
}

// Packs four bytes with the first one highest, so "gz\0\0" gives 0x677A0000. Four readable bytes
// are required, which is why short extensions are padded with zeros. The casts to an unsigned byte
// keep a character above 0x7F from spreading its sign over the higher bytes.
unsigned int Code4(const char* c)
{
    return (unsigned(std::uint8_t(c[0])) << 24) | (unsigned(std::uint8_t(c[1])) << 16)
        | (unsigned(std::uint8_t(c[2])) << 8) | unsigned(std::uint8_t(c[3]));
}

TEST(VolEntry, NamesSplitAtTheLastDotAndGiveExtensionCodes)
{
    struct Case {
        const char* name;
        const char* base;
        const char* extension;
        unsigned int code;
    };
    // A dot at the very start does not split the name, and a dot at the very end leaves an empty
    // extension. Codes exist for up to four characters, so "tiff2" gives 0. The three characters
    // of "j\xC3\xA9g" give 0x6A006700, with a zero byte in the place of the accented letter.
    const Case cases[] = {
        {"archive.tar.gz", "archive.tar", "gz", Code4("gz\0\0")},
        {".profile", ".profile", "", 0},
        {"README", "README", "", 0},
        {"image.jpeg", "image", "jpeg", Code4("jpeg")},
        {"image.tiff2", "image", "tiff2", 0},
        {"icon.png", "icon", "png", Code4("png\0")},
        {"trailing.", "trailing", "", 0},
        // A character outside printable ASCII leaves its byte 0 but still counts.
        {"photo.j\xC3\xA9g", "photo", "j\xC3\xA9g", Code4("j\0g\0")},
        {"photo.\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "photo", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 0},
    };
    ScratchFolder dir;
    const CDirectory folder(Text(dir.Path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filetest::WriteFile(dir / c.name, "");
        const CFile file(folder, Text(c.name), false);
        EXPECT_EQ(U8(file.Name()), c.name);
        EXPECT_EQ(U8(file.NameBase()), c.base);
        EXPECT_EQ(U8(file.NameExtension()), c.extension);
        EXPECT_EQ(file.GetExtension(), c.code);
    }
}

// An entry without a path answers plain queries with false, empty or 0, but throws when asked for
// something that needs a position in the folder tree.
TEST(VolEntry, EmptyEntriesAreInvalidAndCannotClimb)
{
    const CVolEntry entry;
    const CDirectory folder;
    const CFile file;
    // The casts give the braced list one element type; with three different pointer types it could
    // not be deduced.
    for (const CVolEntry* e : {&entry, static_cast<const CVolEntry*>(&folder), static_cast<const CVolEntry*>(&file)}) {
        EXPECT_FALSE(e->IsValid());
        EXPECT_TRUE(e->Path().IsEmpty());
        EXPECT_TRUE(e->Name().IsEmpty());
        EXPECT_EQ(e->GetModifyTime(), 0u);
        // Just a nonzero code is required from here on, so these checks do not fix which error is
        // thrown.
        EXPECT_NE(ThrownCode([&] { e->ParentCount(); }), 0);
        EXPECT_NE(ThrownCode([&] { e->Parent(); }), 0);
        EXPECT_NE(ThrownCode([&] { e->DisplayPath(); }), 0);
    }
    EXPECT_TRUE(entry.Equals(folder));
    EXPECT_NE(ThrownCode([&] { folder.IsRoot(); }), 0);
}

// Equality is about the file reached, not the spelling of the path: a full path, a folder plus
// name, and a symbolic link all lead to "one".
TEST(VolEntry, ReferencesToOneFileAreEqual)
{
    ScratchFolder dir;
    filetest::WriteFile(dir / "one", "1");
    filetest::WriteFile(dir / "two", "2");
    ASSERT_EQ(symlink((dir / "one").c_str(), (dir / "alias").c_str()), 0);
    const CDirectory folder(Text(dir.Path()));
    const CVolEntry byPath(Text(dir / "one"));
    const CVolEntry byName(folder, Text("one"));
    const CFile throughLink(Text(dir / "alias"));
    EXPECT_TRUE(byPath.Equals(byName));
    EXPECT_TRUE(byName.Equals(throughLink));
    EXPECT_FALSE(byPath.Equals(CVolEntry(folder, Text("two"))));
    EXPECT_FALSE(byPath.Equals(folder));
}

TEST(VolEntry, DisplayPathsClimbToTheVolumeRoot)
{
    ScratchFolder dir;
    ASSERT_EQ(mkdir((dir / "a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "a/b c").c_str(), 0755), 0);
    filetest::WriteFile(dir / "a/b c/file.txt", "");
    const std::string root = MountRootOf(dir.Path());
    const std::string rootSlash = root == "/" ? "/" : root + "/";
    // The path below the mount point, without a leading slash. For "/tmp/x" this is "tmp/x" when
    // the root is "/", and "x" when the root is "/tmp"; the extra 1 skips the separating slash.
    const std::string below = dir.Path().substr(root == "/" ? 1 : root.size() + 1);
    // Starts at 1 because n slashes separate n + 1 components: "tmp/x" has one slash and depth 2.
    int depth = 1; // components of the scratch folder below the root
    for (char c : below)
        depth += c == '/';

    const CFile file(Text(dir / "a/b c/file.txt"));
    const CDirectory folder(Text(dir / "a/b c"));
    EXPECT_EQ(U8(file.DisplayPath()), rootSlash + below + "/a/b c/file.txt");
    EXPECT_EQ(U8(folder.DisplayPath()), rootSlash + below + "/a/b c/");
    // The file lies three levels below the scratch folder: "a", "b c" and its own name. With a
    // scratch folder at depth 2 the count is 5.
    EXPECT_EQ(file.ParentCount(), static_cast<unsigned>(depth + 3));
    EXPECT_EQ(folder.ParentCount(), static_cast<unsigned>(depth + 2));

    const CDirectory top(Text(root));
    EXPECT_TRUE(top.IsRoot());
    EXPECT_FALSE(folder.IsRoot());
    EXPECT_EQ(top.ParentCount(), 0u);
    EXPECT_EQ(U8(top.DisplayPath()), rootSlash);
    // The root is its own parent, so climbing further has no effect. That is what lets the climb
    // of 1000 levels below end at the top instead of failing.
    EXPECT_TRUE(top.Parent().Equals(top));
    EXPECT_TRUE(file.Parent().Equals(folder));
    // Two levels up from the file: the first step reaches "b c", the second "a". Without a number
    // the climb is one level.
    EXPECT_TRUE(CDirectory(file, 2).Equals(CDirectory(Text(dir / "a"))));
    EXPECT_TRUE(CDirectory(file, 1000).Equals(top));
    EXPECT_TRUE(CDirectory(file).Equals(folder));
}

TEST(Directory, FolderByNameRefusesFilesAndBadNames)
{
    ScratchFolder dir;
    filetest::WriteFile(dir / "plain", "x");
    const CDirectory parent(Text(dir.Path()));
    struct Case {
        const char* name;
        bool create;
        int expected;
    };
    // A file of that name gives -1407 whether or not creation is asked for, a missing folder gives
    // -43 when it is not, and -37 marks a name that is not a single usable component. The bad
    // names are tried with creation on, because that is where a wrong check would leave something
    // on disk.
    const Case cases[] = {
        {"plain", true, -1407}, {"plain", false, -1407}, {"missing", false, -43}, {"..", true, -37},
        {".", true, -37},       {"a/b", true, -37},      {"", true, -37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThrownCode([&] { CDirectory(parent, Text(c.name), c.create); }), c.expected);
    }
    // The refused calls must have had no effect: the file keeps its content, and neither "missing"
    // nor the first half of "a/b" has appeared.
    EXPECT_EQ(filetest::ReadFile(dir / "plain"), "x");
    EXPECT_FALSE(filetest::Exists(dir / "missing"));
    EXPECT_FALSE(filetest::Exists(dir / "a"));

    const CDirectory made(parent, Text("new folder"), true);
    EXPECT_TRUE(filetest::IsFolder(dir / "new folder"));
    EXPECT_TRUE(made.Equals(CDirectory(parent, Text("new folder"), false)));
    EXPECT_EQ(ThrownCode([&] { CDirectory(Text(dir / "plain")); }), -1407);
    // The reverse mismatch, a file entry on an existing folder, has a code of its own, both by
    // path and by parent and name.
    EXPECT_EQ(ThrownCode([&] { CFile(Text(dir / "new folder")); }), -1302);
    EXPECT_EQ(ThrownCode([&] { CFile(parent, Text("new folder"), true); }), -1302);
    EXPECT_EQ(ThrownCode([&] { CVolEntry(parent, Text("missing")); }), -43);
}

TEST(Directory, LocalisableNamesAreResolvedFirst)
{
    ScratchFolder dir;
    const CDirectory parent(Text(dir.Path()));
    // The text after the equals sign becomes the folder name. Resolving has to come before the
    // name check, since the unresolved string contains slashes and would be refused with -37 like
    // "a/b".
    const CDirectory made(parent, Text("$$$/Test/Folder=Plane Exports"), true);
    EXPECT_TRUE(filetest::IsFolder(dir / "Plane Exports"));
    EXPECT_EQ(U8(made.Name()), "Plane Exports");
}

TEST(Directory, ListingThreeHundredEntries)
{
    ScratchFolder dir;
    std::set<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "n" + std::to_string(i);
        filetest::WriteFile(dir / name, "");
        expected.insert(name);
    }
    const CDirectory folder(Text(dir.Path()));
    const std::vector<CVolEntry> children = folder.GetChildren();
    std::set<std::string> names;
    for (const CVolEntry& child : children)
        names.insert(U8(child.Name()));
    // The set comparison alone would hide an entry listed twice, so the number of children is
    // checked as well. Together they also rule out "." and ".." in the listing.
    EXPECT_EQ(children.size(), 300u);
    EXPECT_EQ(names, expected);
    // Listing yields nothing, rather than throwing, for an empty folder entry and for one built
    // directly from a reference to a plain file. The second needs the reference form, because the
    // constructor taking a path refuses files.
    EXPECT_TRUE(CDirectory().GetChildren().empty());
    EXPECT_TRUE(CDirectory(Native::FileRef{dir / "n1", 0, 0}).GetChildren().empty());
}

TEST(Directory, RecursiveDeleteNeverFollowsLinksOutOfTheTree)
{
    ScratchFolder dir;
    ScratchFolder outside;
    filetest::WriteFile(outside / "keep.txt", "keep");
    ASSERT_EQ(mkdir((outside / "inner").c_str(), 0755), 0);
    filetest::WriteFile(outside / "inner/keep2.txt", "keep");
    const std::string tree = dir / "tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/sub/deeper").c_str(), 0755), 0);
    filetest::WriteFile(tree + "/sub/deeper/f", "f");
    filetest::WriteFile(tree + "/top", "t");
    // Three kinds of link stand in the tree: to a folder outside, to a file outside, and to
    // nothing. The links themselves must be removed; following the first would delete keep.txt and
    // inner/keep2.txt, and a dangling link must not stop the deletion.
    ASSERT_EQ(symlink(outside.Path().c_str(), (tree + "/sub/to-outside").c_str()), 0);
    ASSERT_EQ(symlink((outside / "keep.txt").c_str(), (tree + "/file-link").c_str()), 0);
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), (tree + "/dangling").c_str()), 0);

    CDirectory(Text(tree)).Delete();
    EXPECT_FALSE(filetest::Exists(tree));
    EXPECT_EQ(filetest::ReadFile(outside / "keep.txt"), "keep");
    EXPECT_EQ(filetest::ReadFile(outside / "inner/keep2.txt"), "keep");

    // A plain entry naming a folder deletes it with its contents too.
    ASSERT_EQ(mkdir((dir / "again").c_str(), 0755), 0);
    filetest::WriteFile(dir / "again/x", "");
    CVolEntry(Text(dir / "again")).Delete();
    EXPECT_FALSE(filetest::Exists(dir / "again"));
}

TEST(Directory, UnsafeDeleteOnlyRemovesEmptyFolders)
{
    ScratchFolder dir;
    ASSERT_EQ(mkdir((dir / "full").c_str(), 0755), 0);
    filetest::WriteFile(dir / "full/x", "");
    CDirectory full(Text(dir / "full"));
    // A folder with content is refused with -47 and its content stays, in contrast to the
    // recursive Delete.
    EXPECT_EQ(ThrownCode([&] { full.UnsafeDelete(); }), -47);
    EXPECT_TRUE(filetest::Exists(dir / "full/x"));
    CFile file(Text(dir / "full/x"));
    file.UnsafeDelete();
    EXPECT_FALSE(filetest::Exists(dir / "full/x"));
    // Unlinking reports the system library's error number.
    EXPECT_EQ(ThrownCode([&] { file.UnsafeDelete(); }), ENOENT);
    // The same entry object works once the folder is empty, so the earlier refusal did not spoil
    // it.
    full.UnsafeDelete();
    EXPECT_FALSE(filetest::Exists(dir / "full"));
}

TEST(Volume, KindsIndicesAndTheVolumeOfAnEntry)
{
    // Kinds outside the accepted values are refused with the same code as an index past the end.
    // Valid indices run from 0 to count - 1, so count itself is the first bad one.
    EXPECT_EQ(ThrownCode([] { CVolume(static_cast<EVolume>(3), 0); }), -35);
    EXPECT_EQ(ThrownCode([] { CVolume(static_cast<EVolume>(0), 0); }), -35);
    const unsigned count = CountDrives();
    ASSERT_GE(count, 1u);
    EXPECT_EQ(ThrownCode([&] { CVolume(kVolume_Indexed, count); }), -35);
    const CVolume first(kVolume_Indexed, 0);
    EXPECT_TRUE(first.IsOnline());
    EXPECT_EQ(U8(first.Root().Path()), "/");
    EXPECT_TRUE(first.Root().IsRoot());

    ScratchFolder dir;
    const CVolume volume{CVolEntry(Text(dir.Path()))};
    struct statvfs vfs {};
    ASSERT_EQ(statvfs(dir.Path().c_str(), &vfs), 0);
    // The system counts blocks in units of f_frsize: 1000 blocks of 4096 bytes make 4096000 bytes.
    // The cast comes before the multiplication so that the product is formed in 64 bits.
    EXPECT_EQ(volume.TotalSize(), static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize);
    // Free space changes while other processes write, so it is not compared with the figure read
    // above.
    EXPECT_GT(volume.FreeSpace(), 0u);
    EXPECT_EQ(volume.IsReadOnly(), (vfs.f_flag & ST_RDONLY) != 0);
    EXPECT_EQ(volume.IsFixed(), !volume.IsRemovable() && !volume.IsRemote());
    EXPECT_EQ(U8(volume.Root().Path()), MountRootOf(dir.Path()));
    EXPECT_TRUE(CDirectory(volume).Equals(volume.Root()));
    // Where the volume stands in the index order is not fixed, so every index is tried until one
    // equals it.
    bool listed = false;
    for (unsigned i = 0; i < count; ++i)
        listed = listed || CVolume(kVolume_Indexed, i).Equals(volume);
    EXPECT_TRUE(listed);

    const CVolume none;
    EXPECT_FALSE(none.IsOnline());
    EXPECT_EQ(none.TotalSize(), 0u);
    EXPECT_NE(ThrownCode([&] { none.Name(); }), 0);
    EXPECT_NE(ThrownCode([&] { none.Root(); }), 0);
}

// Points the temporary and configuration folders into a scratch folder for the length of one test,
// so that the expected paths are known and the user's own folders are not involved.
class SpecialFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = getenv("TMPDIR");
        const char* config = getenv("XDG_CONFIG_HOME");
        // The values are copied into strings at once, because the pointers from getenv may no
        // longer hold after setenv. An unset variable is stored as an empty string, and TearDown
        // unsets it again on that basis.
        savedTmp_ = tmp ? tmp : "";
        savedConfig_ = config ? config : "";
        setenv("TMPDIR", dir.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override
    {
        // Comes first, while the variables still point into the scratch folder and dir still
        // exists; members are destroyed after TearDown.
        Native::ReleaseRunFolders();
        if (savedTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", savedTmp_.c_str(), 1);
        if (savedConfig_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    }
    ScratchFolder dir;

private:
    std::string savedTmp_, savedConfig_;
};

TEST_F(SpecialFolder, TemporaryScratchAndPreferencesFolders)
{
    const std::string base = dir / ("kalvex-" + std::to_string(geteuid()));
    // The temporary items are the process's own.
    const CDirectory temporary(kDirectory_TemporaryItems);
    // The folder name carries the process number and then a part the test cannot predict, so just
    // the beginning is compared. For process 4321 it starts with ".TemporaryItems.run-4321-".
    const std::string own = base + "/.TemporaryItems.run-" + std::to_string(getpid()) + "-";
    EXPECT_EQ(U8(temporary.Path()).substr(0, own.size()), own);
    // A second request must give the same folder, not a new one with another ending.
    EXPECT_TRUE(CDirectory(kDirectory_TemporaryItems).Equals(temporary));
    const CDirectory scratch(static_cast<EDirectory>(4));
    EXPECT_EQ(U8(scratch.Path()), base + "/Cleanup At Startup");
    struct stat st {};
    ASSERT_EQ(stat(base.c_str(), &st), 0);
    // The base folder carries the user number in its name and is closed to everybody but its
    // owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The preferences folder is not created.
    EXPECT_EQ(ThrownCode([] { CDirectory{kDirectory_Preferences}; }), -43);
    ASSERT_EQ(mkdir((dir / "config").c_str(), 0755), 0);
    EXPECT_EQ(U8(CDirectory(kDirectory_Preferences).Path()), dir / "config");

    const CVolume volume{CVolEntry(Text(dir.Path()))};
    // Asked for on a volume, the temporary folder is the same as without one, while documents and
    // application support fall back to the root of the volume.
    EXPECT_TRUE(CDirectory(volume, kDirectory_TemporaryItems).Equals(temporary));
    EXPECT_TRUE(CDirectory(volume, kDirectory_Documents).Equals(volume.Root()));
    EXPECT_TRUE(CDirectory(volume, kDirectory_UserApplicationSupport).Equals(volume.Root()));
    // An unknown folder kind gives "/" instead of throwing, unlike an unknown volume kind.
    EXPECT_EQ(U8(CDirectory(static_cast<EDirectory>(99)).Path()), "/");
}

TEST(VolEntryInfo, SnapshotOfFilesAndFolders)
{
    ScratchFolder dir;
    filetest::WriteFile(dir / "data", std::string(777, 'd'));
    filetest::WriteFile(dir / ".hidden", "");
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    // The first entry is the access time, the second the modification time. They differ, so
    // swapped fields would show, and the half second in the first tests the fraction.
    const timespec times[2] = {{1234567890, 500000000}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "data").c_str(), times, 0), 0);

    const CVolEntryInfo empty;
    EXPECT_TRUE(empty.invisible);
    EXPECT_EQ(empty.createTime, 0u);

    const CVolEntryInfo file{CVolEntry(Text(dir / "data"))};
    // Days from the start of 1904 to the start of 1970: 66 * 365 + 17 leap days = 24107. File
    // times hold seconds since 1904 above a 16-bit fraction, so half a second is 0x8000.
    const std::uint64_t epoch1904 = 24107ull * 86400;
    EXPECT_EQ(file.accessTime, ((1234567890 + epoch1904) << 16) | 0x8000);
    EXPECT_EQ(file.modifyTime, (1000000000 + epoch1904) << 16);
    EXPECT_FALSE(file.isDirectory);
    EXPECT_EQ(file.dataSize, 777u);
    EXPECT_FALSE(file.invisible);
    EXPECT_FALSE(file.locked);

    EXPECT_TRUE(CVolEntryInfo(CVolEntry(Text(dir / ".hidden"))).invisible);
    const CVolEntryInfo folder{CVolEntry(Text(dir / "folder"))};
    EXPECT_TRUE(folder.isDirectory);
    EXPECT_EQ(folder.dataSize, 0u);
    EXPECT_EQ(folder.fileType, 0u);

    // An entry without a path gives the same kind of snapshot as the default constructor, marked
    // invisible, and does not throw.
    const CVolEntryInfo missing{CVolEntry()};
    EXPECT_TRUE(missing.invisible);
    EXPECT_FALSE(missing.isDirectory);
}

// The bounds are read from the clock the file time is read from: time() reads a coarser
// one, a tick behind, so that just after a whole second the file time was past "after".
TEST(VolEntryInfo, CurrentFileTimeIsNow)
{
    const std::uint64_t epoch1904 = 24107ull * 86400;
    const auto seconds = [] {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        return static_cast<std::uint64_t>(t.tv_sec);
    };
    const std::uint64_t before = (seconds() + epoch1904) << 16;
    const std::uint64_t now = CurrentFileTime();
    // The file time keeps its fraction while seconds() drops it, so the upper bound is the next
    // whole second. At 10.9 the bounds are 10 and 11.
    const std::uint64_t after = (seconds() + 1 + epoch1904) << 16;
    EXPECT_GE(now, before);
    EXPECT_LT(now, after);
}

} // namespace

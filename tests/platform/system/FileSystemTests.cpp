/*
 * Tests file references, name checks, creation, deletion, folder listing, catalog data and file
 * URLs against real nodes in scratch folders. A FileRef ties a path to the identity of the node
 * found there, and later calls must refuse it once another node stands at that path. References
 * come either from a path, where symbolic links are resolved, or from a folder listing, where a
 * link stays itself; several tests depend on that difference. Each test builds its own folder, so
 * none needs another to have run.
 */
#include "platform/system/FileSystem.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/system/FileFork.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Native;

// The stream closes on return, so the text is in the file before a reference to it is made.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

FileRef Ref(const std::string& path)
{
    FileRef ref;
    EXPECT_EQ(MakeRef(path, ref), 0) << path;
    return ref;
}

TEST(NativeFileRef, ReferencesToOneNodeAreTheSameEntry)
{
    ScratchFolder dir;
    WriteText(dir / "a.txt", "a");
    WriteText(dir / "b.txt", "b");
    ASSERT_EQ(symlink((dir / "a.txt").c_str(), (dir / "link").c_str()), 0);
    // A hard link is a second path to the same inode. It must compare equal below, which shows
    // that SameEntry goes by the node and not by the path.
    ASSERT_EQ(link((dir / "a.txt").c_str(), (dir / "hard").c_str()), 0);

    const FileRef byPath = Ref(dir / "a.txt");
    FileRef byName;
    ASSERT_EQ(MakeChildRef(Ref(dir.Path()), "a.txt", byName), 0);
    const FileRef throughLink = Ref(dir / "link");
    // The folder has to exist, or the path through "sub/.." below would not resolve.
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    const FileRef dotted = Ref(dir.Path() + "/./sub/../a.txt");

    EXPECT_TRUE(SameEntry(byPath, byName));
    EXPECT_TRUE(SameEntry(byPath, throughLink));
    EXPECT_EQ(throughLink.path, dir / "a.txt"); // links are resolved
    EXPECT_TRUE(SameEntry(byPath, dotted));
    EXPECT_TRUE(SameEntry(byPath, Ref(dir / "hard")));
    EXPECT_FALSE(SameEntry(byPath, Ref(dir / "b.txt")));
    EXPECT_FALSE(SameEntry(byPath, FileRef{}));
    // Two empty references count as the same entry, so equality alone does not prove that an entry
    // exists.
    EXPECT_TRUE(SameEntry(FileRef{}, FileRef{}));
}

TEST(NativeFileRef, NodeReplacedAtThePathIsNoLongerFound)
{
    ScratchFolder dir;
    WriteText(dir / "f", "old");
    const FileRef old = Ref(dir / "f");
    // Held open, the old node keeps its number: file systems that hand a freed
    // number straight to the next file cannot give the new one the same identity.
    const int keep = open((dir / "f").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(keep, 0);
    ASSERT_EQ(unlink((dir / "f").c_str()), 0);
    // Same path, different node: from here on the old reference must not reach the file that now
    // stands there.
    WriteText(dir / "f", "new");

    CatalogInfo info;
    EXPECT_EQ(GetCatalogInfo(old, info), kErrNotFound);
    std::int32_t fork = -1;
    EXPECT_EQ(OpenFork(old, kDataFork, true, fork), kErrNotFound);
    // UnlinkFile answers with plain errno values, unlike the calls above, which return kErr codes.
    EXPECT_EQ(UnlinkFile(old), ENOENT);
    // Reading "new" proves that neither the fork opened for writing nor the unlink touched the
    // replacement.
    std::ifstream in(dir / "f");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    close(keep);
}

// What a file system that reuses inode numbers at once leaves behind: the same
// device and inode, another creation time.
TEST(NativeFileRef, ANodeBornLaterUnderTheSameNumberIsNotTheReferencedOne)
{
    ScratchFolder dir;
    WriteText(dir / "f", "text");
    const FileRef ref = Ref(dir / "f");
    // A birth of 0 means the creation time is unknown, which would leave nothing to compare.
    if (ref.birth == 0)
        GTEST_SKIP() << "this file system keeps no creation times";
    EXPECT_EQ(ref.birth, NodeBirth(ref.path));
    FileRef reborn = ref;
    // Path, device and inode stay true, so only the creation time can give the mismatch away.
    reborn.birth += 1;

    CatalogInfo info;
    EXPECT_EQ(GetCatalogInfo(reborn, info), kErrNotFound);
    std::int32_t fork = -1;
    EXPECT_EQ(OpenFork(reborn, kDataFork, false, fork), kErrNotFound);
    EXPECT_EQ(UnlinkFile(reborn), ENOENT);
    EXPECT_FALSE(SameEntry(ref, reborn));
    FileRef unknown = ref;
    unknown.birth = 0; // made where creation times are not kept
    // An unknown creation time matches any other, so identity then rests on the remaining fields.
    EXPECT_TRUE(SameEntry(ref, unknown));
    EXPECT_EQ(GetCatalogInfo(ref, info), 0);
}

TEST(NativeFileRef, MissingEntriesAndBadPaths)
{
    ScratchFolder dir;
    FileRef out;
    EXPECT_EQ(MakeRef(dir / "missing", out), kErrNotFound);
    EXPECT_EQ(MakeRef("", out), kErrNotFound);
    // The explicit length of 5 keeps the NUL byte in the string. If the path were cut at that
    // byte, the existing folder would be found and the call would succeed.
    EXPECT_EQ(MakeRef(dir.Path() + std::string("\0/etc", 5), out), kErrBadName);
    WriteText(dir / "file", "x");
    // A parent that is a plain file gives a different code from a missing child in a real folder,
    // as the next check shows.
    EXPECT_EQ(MakeChildRef(Ref(dir / "file"), "x", out), kErrFolderNotFound);
    EXPECT_EQ(MakeChildRef(Ref(dir.Path()), "missing", out), kErrNotFound);
}

struct NameCase {
    std::string name;
    int expected;
};

// Puts each bad name through the check and through the three calls that take a name, which must
// all give the same code. The limit is 255 bytes: 255 pass and 256 are too long. Names that merely
// begin with dots, such as "..." and ".profile", are allowed.
TEST(NativeFileNames, UnsafeComponentsAreRefusedEverywhere)
{
    const NameCase cases[] = {
        {"", kErrBadName},
        {".", kErrBadName},
        {"..", kErrBadName},
        {"a/b", kErrBadName},
        {"/", kErrBadName},
        {std::string("a\0b", 3), kErrBadName},
        {std::string(256, 'n'), kErrNameTooLong},
        {std::string(255, 'n'), 0},
        {"...", 0},
        {".profile", 0},
        {"na\xC3\xAFve name.txt", 0},
    };
    ScratchFolder dir;
    const FileRef folder = Ref(dir.Path());
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckEntryName(c.name), c.expected);
        // Good names are only checked and not created; otherwise the folder would not be empty at
        // the end.
        if (c.expected == 0)
            continue;
        FileRef out;
        EXPECT_EQ(CreateFile(folder, c.name, out), c.expected);
        EXPECT_EQ(CreateFolder(folder, c.name, out), c.expected);
        EXPECT_EQ(MakeChildRef(folder, c.name, out), c.expected);
    }
    // Nothing was made outside or inside the folder.
    FolderIterator it;
    ASSERT_EQ(it.Open(folder), 0);
    std::vector<FileRef> found;
    EXPECT_EQ(it.Read(128, found), kErrNoMoreItems);
    EXPECT_TRUE(found.empty());
}

TEST(NativeFileCreation, CreateFileAndFolderRefuseExistingNames)
{
    ScratchFolder dir;
    const FileRef folder = Ref(dir.Path());
    FileRef file, sub, again;
    ASSERT_EQ(CreateFile(folder, "new.bin", file), 0);
    ASSERT_EQ(CreateFolder(folder, "sub", sub), 0);
    EXPECT_TRUE(SameEntry(file, Ref(dir / "new.bin")));
    EXPECT_TRUE(SameEntry(sub, Ref(dir / "sub")));
    EXPECT_EQ(CreateFile(folder, "new.bin", again), kErrDuplicateName);
    EXPECT_EQ(CreateFolder(folder, "new.bin", again), kErrDuplicateName);
    // A name is taken whatever kind of entry holds it: a file blocks a folder, and a folder blocks
    // a file.
    EXPECT_EQ(CreateFile(folder, "sub", again), kErrDuplicateName);
    // A dangling link is not replaced by a new file behind it.
    ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "dangling").c_str()), 0);
    EXPECT_EQ(CreateFile(folder, "dangling", again), kErrDuplicateName);
    struct stat st {};
    // lstat failing on the link's target shows that nothing was created through the link.
    EXPECT_NE(lstat((dir / "elsewhere").c_str(), &st), 0);
}

TEST(NativeFileDeletion, FoldersMustBeEmptyAndLinksAreRemovedThemselves)
{
    ScratchFolder dir;
    ScratchFolder outside;
    WriteText(outside / "precious", "keep");
    ASSERT_EQ(mkdir((dir / "full").c_str(), 0755), 0);
    WriteText(dir / "full/x", "x");
    ASSERT_EQ(symlink((outside / "precious").c_str(), (dir / "full/link").c_str()), 0);

    EXPECT_EQ(RemoveFolder(Ref(dir / "full")), kErrBusy);
    EXPECT_EQ(RemoveFolder(Ref(dir / "full/x")), kErrNotAFolder);
    // A folder is refused with EISDIR, so files and folders each need their own removal call.
    EXPECT_EQ(UnlinkFile(Ref(dir / "full")), EISDIR);

    // The children must come from the listing. Ref would resolve "link" to the file in the other
    // folder, and UnlinkFile would then delete that file instead of the link.
    FolderIterator it;
    ASSERT_EQ(it.Open(Ref(dir / "full")), 0);
    std::vector<FileRef> children;
    EXPECT_EQ(it.Read(128, children), kErrNoMoreItems);
    ASSERT_EQ(children.size(), 2u);
    for (const FileRef& child : children)
        EXPECT_EQ(UnlinkFile(child), 0) << child.path;
    EXPECT_EQ(RemoveFolder(Ref(dir / "full")), 0);
    // The link's target must survive the removal of the link.
    std::ifstream in(outside / "precious");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
}

// 300 entries in reads of 128 give 128, 128 and 44. The last read returns its 44 entries along
// with kErrNoMoreItems, so a caller must use what was appended before stopping on the code.
TEST(NativeFolderListing, ThreeHundredEntriesTakeThreeBulkReads)
{
    ScratchFolder dir;
    for (int i = 0; i < 300; ++i)
        WriteText(dir / ("entry" + std::to_string(i)), "");
    FolderIterator it;
    ASSERT_EQ(it.Open(Ref(dir.Path())), 0);
    std::vector<FileRef> all;
    std::vector<std::pair<std::size_t, int>> reads;
    // The limit of ten rounds keeps the test from running on if the end is never reported.
    for (int guard = 0; guard < 10; ++guard) {
        const std::size_t before = all.size();
        // Read appends to the vector, so the growth since the last round is the number of entries
        // this read delivered.
        const int result = it.Read(128, all);
        reads.emplace_back(all.size() - before, result);
        if (result != 0)
            break;
    }
    const std::vector<std::pair<std::size_t, int>> expected = {{128, 0}, {128, 0}, {44, kErrNoMoreItems}};
    EXPECT_EQ(reads, expected);
    // The set drops repeats, so 300 distinct paths mean that no entry was listed twice across the
    // reads.
    std::set<std::string> names;
    for (const FileRef& ref : all)
        names.insert(ref.path);
    EXPECT_EQ(names.size(), 300u);
    EXPECT_TRUE(names.count(dir / "entry299"));
    EXPECT_EQ(it.Close(), 0);
}

TEST(NativeFolderListing, ExactMultipleEndsOnTheLastFullRead)
{
    ScratchFolder dir;
    for (int i = 0; i < 256; ++i)
        WriteText(dir / std::to_string(i), "");
    FolderIterator it;
    ASSERT_EQ(it.Open(Ref(dir.Path())), 0);
    std::vector<FileRef> all;
    EXPECT_EQ(it.Read(128, all), 0);
    // 256 is exactly 2 x 128, so this read is full and still has to report the end. Reading on
    // after the end gives the same code and adds nothing.
    EXPECT_EQ(it.Read(128, all), kErrNoMoreItems);
    EXPECT_EQ(all.size(), 256u);
    EXPECT_EQ(it.Read(128, all), kErrNoMoreItems);
    EXPECT_EQ(all.size(), 256u);
}

TEST(NativeFolderListing, LinksAreListedAsThemselves)
{
    ScratchFolder dir;
    ScratchFolder outside;
    ASSERT_EQ(symlink(outside.Path().c_str(), (dir / "to-folder").c_str()), 0);
    FolderIterator it;
    ASSERT_EQ(it.Open(Ref(dir.Path())), 0);
    std::vector<FileRef> children;
    ASSERT_EQ(it.Read(128, children), kErrNoMoreItems);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].path, dir / "to-folder");
    // The listed reference names the link, while Ref leads to the folder behind it.
    EXPECT_FALSE(SameEntry(children[0], Ref(outside.Path())));
    CatalogInfo info;
    ASSERT_EQ(GetCatalogInfo(children[0], info), 0);
    // The link points to a folder but is no directory itself; it is marked as an alias instead.
    EXPECT_EQ(info.nodeFlags & kNodeIsDirectory, 0);
    EXPECT_NE(info.finderFlags & kFinderIsAlias, 0);
    FileRef target;
    bool wasLink = false;
    // ResolveLink is the explicit step from the link to its target, and wasLink tells that there
    // was a link to follow.
    ASSERT_EQ(ResolveLink(children[0], target, wasLink), 0);
    EXPECT_TRUE(wasLink);
    EXPECT_TRUE(SameEntry(target, Ref(outside.Path())));
    // A folder's listing cannot be opened through a link.
    EXPECT_EQ(it.Open(children[0]), kErrNotAFolder);
}

TEST(NativeCatalog, FlagsSizesParentsAndRoot)
{
    ScratchFolder dir;
    WriteText(dir / "data.bin", std::string(1234, 'x'));
    WriteText(dir / ".hidden", "");
    WriteText(dir / "readonly", "");
    ASSERT_EQ(chmod((dir / "readonly").c_str(), 0444), 0);
    // The second name gives data.bin two links, which is why its case expects kNodeHardLink.
    ASSERT_EQ(link((dir / "data.bin").c_str(), (dir / "twin").c_str()), 0);
    // A directory often has a link count above one as well, yet the case for "sub" expects only
    // the directory flag.
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);

    struct Case {
        const char* name;
        std::uint16_t nodeFlags;
        std::uint16_t finderFlags;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"data.bin", kNodeHardLink, 0, 1234},
        {".hidden", 0, kFinderInvisible, 0},
        {"readonly", kNodeLocked, 0, 0},
        {"sub", kNodeIsDirectory, 0, 0},
    };
    const FileRef folder = Ref(dir.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogInfo info;
        FileRef parent;
        ASSERT_EQ(GetCatalogInfo(Ref(dir / c.name), info, &parent), 0);
        // Compared as a whole and not bit by bit, so an extra flag fails the case too.
        EXPECT_EQ(info.nodeFlags, c.nodeFlags);
        EXPECT_EQ(info.finderFlags, c.finderFlags);
        EXPECT_EQ(info.dataSize, c.size);
        EXPECT_NE(info.parentDirID, kRootParentID);
        EXPECT_TRUE(SameEntry(parent, folder));
        EXPECT_NE(info.modifyTime, 0u);
        EXPECT_NE(info.createTime, 0u);
    }
    CatalogInfo root;
    FileRef above;
    ASSERT_EQ(GetCatalogInfo(Ref("/"), root, &above), 0);
    EXPECT_EQ(root.parentDirID, kRootParentID);
    // The root has no folder above it, so it is its own parent, and kRootParentID marks this case.
    EXPECT_TRUE(SameEntry(above, Ref("/")));
}

TEST(NativeCatalog, ModifyTimeIsTheFileTimeOfTheNode)
{
    ScratchFolder dir;
    WriteText(dir / "t", "");
    // 2001-09-09 01:46:40 UTC and a quarter second.
    const timespec times[2] = {{1000000000, 250000000}, {1000000000, 250000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "t").c_str(), times, 0), 0);
    CatalogInfo info;
    ASSERT_EQ(GetCatalogInfo(Ref(dir / "t"), info), 0);
    // 2082844800 is the number of seconds from 1904 to 1970. The seconds sit above a 16-bit
    // fraction, where a quarter second is 65536 / 4 = 0x4000.
    const std::uint64_t expected = ((1000000000ull + 2082844800ull) << 16) | 0x4000;
    EXPECT_EQ(info.modifyTime, expected);
    EXPECT_EQ(info.accessTime, expected);
}

TEST(NativeCatalog, TypeAndCreatorRoundTripWhereKept)
{
    ScratchFolder dir;
    WriteText(dir / "probe", "");
    // Tried on a separate file first, because the codes are kept in an extended attribute and not
    // every file system has those.
    if (setxattr((dir / "probe").c_str(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "no extended attributes";
    WriteText(dir / "doc.3ds", "");
    const FileRef file = Ref(dir / "doc.3ds");
    // Both start at 1 so that the zeros below prove the call sets them when no codes are stored.
    std::uint32_t type = 1, creator = 1;
    ASSERT_EQ(GetTypeAndCreator(file, type, creator), 0);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(creator, 0u);
    const std::uint32_t kType = ('3' << 24) | ('D' << 16) | ('S' << 8) | ' ';
    const std::uint32_t kCreator = ('K' << 24) | ('l' << 16) | ('v' << 8) | 'x';
    ASSERT_EQ(SetTypeAndCreator(file, kType, kCreator), 0);
    CatalogInfo info;
    ASSERT_EQ(GetCatalogInfo(file, info), 0);
    EXPECT_EQ(info.fileType, kType);
    EXPECT_EQ(info.creator, kCreator);
    // The codes are stored big-endian, type first.
    unsigned char raw[8] = {};
    ASSERT_EQ(getxattr(file.path.c_str(), "user.native.typecreator", raw, sizeof raw), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 8), "3DS Klvx");
    // A value of the wrong size is somebody else's: no codes.
    ASSERT_EQ(setxattr(file.path.c_str(), "user.native.typecreator", "abc", 3, 0), 0);
    // The call succeeds even though the three-byte value is ignored; it is treated like a file
    // without codes.
    ASSERT_EQ(GetTypeAndCreator(file, type, creator), 0);
    EXPECT_EQ(type, 0u);
}

TEST(NativeFileURL, PathsArePercentEncoded)
{
    ScratchFolder dir;
    WriteText(dir / "a b\xC3\xA9#.txt", "");
    const std::string url = FileURL(Ref(dir / "a b\xC3\xA9#.txt"));
    EXPECT_EQ(url.substr(0, 7 + dir.Path().size()), "file://" + dir.Path());
    // The accented letter is two UTF-8 bytes and each is encoded on its own. An unencoded # would
    // start the URL's fragment and cut off the rest of the name.
    EXPECT_EQ(url.substr(7 + dir.Path().size()), "/a%20b%C3%A9%23.txt");
    EXPECT_EQ(FileURL(FileRef{}), "");
}

} // namespace

/*
 * Runs the file functions against real entries in scratch folders: paths to entries, creation by
 * kind, links, parents, copying and launching. Most calls report failure through a false result or
 * an invalid entry, and ThrownCode catches the cases that throw a numbered error instead.
 * Expectations are read back from the disk and not just from the return value, so a call that
 * fails but leaves something behind is noticed. Launches go to a recorder, whose list of argument
 * vectors is what the opening tests compare.
 */
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "framework/foundation/COptVolEntry.h"
#include "framework/foundation/FileFunctions.h"
#include "support/LaunchRecorder.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Kalvex;
using filetest::Exists;
using filetest::IsFolder;
using filetest::Text;
using filetest::ThrownCode;
using filetest::U8;

TEST(FilePaths, MissingFoldersAreCreatedOnlyWhenAsked)
{
    ScratchFolder dir;
    CDirectory out;
    EXPECT_FALSE(PathToDirectory(Text(dir / "a/b/c"), out, false));
    // A refused path must not leave its first levels behind, so the topmost missing folder is
    // checked.
    EXPECT_FALSE(Exists(dir / "a"));
    ASSERT_TRUE(PathToDirectory(Text(dir / "a/b/c"), out, true));
    EXPECT_TRUE(IsFolder(dir / "a"));
    EXPECT_TRUE(IsFolder(dir / "a/b"));
    EXPECT_TRUE(IsFolder(dir / "a/b/c"));
    EXPECT_EQ(U8(out.Path()), dir / "a/b/c");

    CFile file;
    // With creation on, the missing folders and the file itself are both made.
    ASSERT_TRUE(PathToFile(Text(dir / "x/y/notes.txt"), file, true));
    EXPECT_TRUE(IsFolder(dir / "x/y"));
    EXPECT_TRUE(Exists(dir / "x/y/notes.txt"));
    EXPECT_TRUE(FileFromPath(Text(dir / "x/y/notes.txt"), false).Equals(file));
    // An entry of the other kind gives an invalid result. Asking for creation does not help
    // either: the folder x/y below is not turned into a file.
    EXPECT_FALSE(DirectoryFromPath(Text(dir / "x/y/notes.txt"), false).IsValid());
    EXPECT_FALSE(FileFromPath(Text(dir / "x/y"), true).IsValid());
    EXPECT_TRUE(DirectoryFromPath(Text(dir / "x/y"), false).Equals(CDirectory(Text(dir / "x/y"))));
}

TEST(FilePaths, SplittingIntoFolderAndName)
{
    ScratchFolder dir;
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "folder/last").c_str(), 0755), 0);
    struct Case {
        std::string path;
        bool create;
        bool ok;
        std::string folder;
        std::string name;
    };
    // The last component is split off and need not exist, and a trailing slash is ignored.
    // Creation covers the folders before it: for made/on/the/way the folder "the" is made and
    // "way" is not. An empty path fails even when creation is allowed.
    const Case cases[] = {
        {dir / "folder/last/", false, true, dir / "folder", "last"},
        {dir / "folder/new.orx", false, true, dir / "folder", "new.orx"},
        {"/etc", false, true, "/", "etc"},
        {dir / "missing/file", false, false, "", ""},
        {dir / "made/on/the/way", true, true, dir / "made/on/the", "way"},
        {"", true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CDirectory folder;
        CString name;
        ASSERT_EQ(PathToDirectoryAndName(Text(c.path), folder, name, c.create), c.ok);
        // After a failure the folder and name are not examined.
        if (!c.ok)
            continue;
        EXPECT_EQ(U8(folder.Path()), c.folder);
        EXPECT_EQ(U8(name), c.name);
    }
    EXPECT_FALSE(Exists(dir / "missing"));
    EXPECT_FALSE(Exists(dir / "made/on/the/way"));
}

TEST(FileMaking, ExistsAndMakeByKind)
{
    ScratchFolder dir;
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    filetest::WriteFile(dir / "file", "x");
    const CDirectory folder(Text(dir.Path()));
    struct Case {
        const char* name;
        bool entry, file, directory;
    };
    // A name has to be a single component. ".." and "sub/../file" lead to existing entries on
    // disk, yet each question about them is answered with false.
    const Case cases[] = {
        {"sub", true, false, true},  {"file", true, true, false},          {"none", false, false, false},
        {"..", false, false, false}, {"sub/../file", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EntryExists(folder, Text(c.name)), c.entry);
        EXPECT_EQ(FileExists(folder, Text(c.name)), c.file);
        EXPECT_EQ(DirectoryExists(folder, Text(c.name)), c.directory);
    }
    EXPECT_FALSE(EntryExists(CDirectory(), Text("file")));

    CFile kept(folder, Text("file"), false);
    // Starts as a known file so that the checks below can show that a failed MakeFile leaves the
    // caller's variable as it was.
    CFile out = kept;
    // A folder already has this name, so no file is made even though creation is allowed.
    EXPECT_FALSE(MakeFile(folder, Text("sub"), out, true));
    EXPECT_TRUE(out.Equals(kept));
    EXPECT_FALSE(MakeFile(folder, Text("none"), out, false));
    EXPECT_FALSE(MakeFile(folder, Text(".."), out, true));
    EXPECT_TRUE(out.Equals(kept));
    ASSERT_TRUE(MakeFile(folder, Text("none"), out, true));
    EXPECT_TRUE(Exists(dir / "none"));
    CDirectory made;
    // A file in the way and a name with a slash both fail, and neither is reported by an
    // exception.
    EXPECT_FALSE(MakeDirectory(folder, Text("file"), made, true));
    EXPECT_FALSE(MakeDirectory(folder, Text("a/b"), made, true));
    ASSERT_TRUE(MakeDirectory(folder, Text("fresh"), made, true));
    EXPECT_TRUE(IsFolder(dir / "fresh"));
    // The constructor has no result to return, so the name that MakeFile turned down with false
    // raises -37 here.
    EXPECT_EQ(ThrownCode([&] { CFile(folder, Text(".."), true); }), -37);
}

TEST(FileAliases, LinksResolveToTheirTargets)
{
    ScratchFolder dir;
    filetest::WriteFile(dir / "target", "t");
    filetest::WriteFile(dir / "plain", "p");
    // The chain runs from "chain" to "soft" to "target", and resolving either link has to arrive
    // at the final file in one call.
    ASSERT_EQ(symlink("target", (dir / "soft").c_str()), 0);
    ASSERT_EQ(symlink("soft", (dir / "chain").c_str()), 0);
    ASSERT_EQ(link((dir / "plain").c_str(), (dir / "hard").c_str()), 0);
    const CFile target(Text(dir / "target"));
    // The entries come from a folder listing, where a link is still the link itself and not the
    // file it points to.
    for (const CVolEntry& child : CDirectory(Text(dir.Path())).GetChildren()) {
        const std::string name = U8(child.Name());
        SCOPED_TRACE(name);
        const CFile file(child.Ref());
        CVolEntry resolved;
        if (name == "soft" || name == "chain") {
            EXPECT_TRUE(IsAlias(file));
            ASSERT_TRUE(ResolveAlias(file, resolved));
            EXPECT_TRUE(resolved.Equals(target));
        } else if (name == "target") {
            EXPECT_FALSE(IsAlias(file));
            EXPECT_FALSE(ResolveAlias(file, resolved));
        } else { // the two names of one node
            EXPECT_TRUE(IsAlias(file));
            ASSERT_TRUE(ResolveAlias(file, resolved));
            // Two hard links are equal names of one node, so each counts as an alias and resolves
            // to the entry it started from.
            EXPECT_TRUE(resolved.Equals(file));
        }
    }
    EXPECT_FALSE(IsAlias(CFile()));
}

TEST(FileReferences, ParentsLevelsAndConversions)
{
    ScratchFolder dir;
    ASSERT_EQ(mkdir((dir / "a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "a/b").c_str(), 0755), 0);
    const CDirectory deep(Text(dir / "a/b"));
    Native::FileRef up;
    // Climbs from a/b to a and then to the scratch folder. The result is the number of levels
    // climbed.
    EXPECT_EQ(ParentLevel(deep.Ref(), 2, &up), 2u);
    EXPECT_EQ(up.path, dir.Path());
    ASSERT_TRUE(ParentDirectory(deep.Ref(), &up));
    EXPECT_EQ(up.path, dir / "a");
    const CDirectory root(Text("/"));
    EXPECT_FALSE(ParentDirectory(root.Ref(), &up));
    // The root has nothing above it, so 0 of the 5 levels are climbed. The null output pointer is
    // accepted.
    EXPECT_EQ(ParentLevel(root.Ref(), 5, nullptr), 0u);
    // An empty reference is an error and throws, unlike the root, which just answers false.
    EXPECT_NE(ThrownCode([] { ParentDirectory(Native::FileRef{}, nullptr); }), 0);

    CDirectory asFolder;
    CFile asFile;
    EXPECT_TRUE(FSRefToDirectory(deep.Ref(), asFolder));
    EXPECT_FALSE(FSRefToFile(deep.Ref(), asFile));
    EXPECT_TRUE(asFile.Equals(deep)); // stored though not a file
    EXPECT_TRUE(CastEntryToDirectory(CVolEntry(deep.Ref()), false).Equals(deep));
    EXPECT_FALSE(CastEntryToFile(CVolEntry(deep.Ref()), true).IsValid());
    Native::FileRef byPath;
    ASSERT_TRUE(GetFSRefFromPath(Text(dir / "a/b"), byPath));
    EXPECT_TRUE(Native::SameEntry(byPath, deep.Ref()));
    // The slash operator binds more tightly than the plus, so the path is joined first and the
    // scheme is put in front of it.
    EXPECT_EQ(U8(EntryToURL(deep)), "file://" + dir / "a/b");
    EXPECT_TRUE(EntryToURL(CVolEntry()).IsEmpty());
}

class Duplicate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without its folders.
        ASSERT_EQ(mkdir(from.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(to.c_str(), 0755), 0);
    }
    // Probes whether the file system holding the path accepts user attributes, since not every one
    // does. It leaves the probe attribute on the file.
    static bool KeepsAttributes(const std::string& path)
    {
        return setxattr(path.c_str(), "user.probe", "1", 1, 0) == 0;
    }
    ScratchFolder dir;
    // Both paths are built from the scratch folder, which therefore has to be declared first.
    std::string from = dir / "from";
    std::string to = dir / "to";
};

TEST_F(Duplicate, FilesAreReplacedOnlyWhenAsked)
{
    filetest::WriteFile(from + "/doc.dxf", "new contents");
    // The old file has 28 characters and the new one 12, so a copy that overwrote without
    // shortening would leave a visible tail.
    filetest::WriteFile(to + "/doc.dxf", "old contents that are longer");
    const CFile source(Text(from + "/doc.dxf"));
    const CDirectory target(Text(to));

    // Without permission to replace, the existing file wins: the result is invalid and both files
    // keep their contents.
    EXPECT_FALSE(DuplicateEntry(source, target, false, CString()).IsValid());
    EXPECT_EQ(filetest::ReadFile(to + "/doc.dxf"), "old contents that are longer");
    EXPECT_EQ(filetest::ReadFile(from + "/doc.dxf"), "new contents");

    // The type and creator checks depend on attribute support, so they are skipped where the probe
    // fails.
    const bool codes = KeepsAttributes(from + "/doc.dxf");
    CFile withCodes(source);
    if (codes)
        withCodes.SetSignatures(0x44584620, 0x4B6C7678);
    // The codes are set before this copy so that it has something to carry over. An empty name
    // keeps the name of the source.
    const CVolEntry copy = DuplicateEntry(source, target, true, CString());
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(U8(copy.Path()), to + "/doc.dxf");
    EXPECT_EQ(filetest::ReadFile(to + "/doc.dxf"), "new contents");
    if (codes) {
        EXPECT_EQ(CFile(copy.Ref()).GetType(), 0x44584620u);
        EXPECT_EQ(CFile(copy.Ref()).GetCreator(), 0x4B6C7678u);
    }
    // The new name is not taken yet, so the copy succeeds without permission to replace.
    const CVolEntry renamed = DuplicateEntry(source, target, false, Text("renamed.dxf"));
    EXPECT_EQ(filetest::ReadFile(to + "/renamed.dxf"), "new contents");
    EXPECT_TRUE(renamed.Equals(CFile(Text(to + "/renamed.dxf"))));
}

TEST_F(Duplicate, LargeFilesCopyWhole)
{
    // The size is 3145733 bytes, an odd number, so a copy made in blocks of an even size ends on a
    // partial block. The file being replaced is larger, 5242880 bytes, and has to shrink.
    std::string big(3 * 1048576 + 5, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 7919) >> 3);
    filetest::WriteFile(from + "/big", big);
    filetest::WriteFile(to + "/big", std::string(5 * 1048576, 'o'));
    DuplicateEntry(CFile(Text(from + "/big")), CDirectory(Text(to)), true, CString());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of data.
    EXPECT_TRUE(filetest::ReadFile(to + "/big") == big);
}

TEST_F(Duplicate, FileOntoItselfKeepsItsData)
{
    filetest::WriteFile(from + "/self", "precious");
    const CFile self(Text(from + "/self"));
    // Opening the target for replacement would empty the source, as both are one file. The call
    // must notice this and hand back the same entry.
    EXPECT_TRUE(DuplicateEntry(self, CDirectory(Text(from)), true, CString()).Equals(self));
    EXPECT_EQ(filetest::ReadFile(from + "/self"), "precious");
}

TEST_F(Duplicate, FoldersCopyTheirTreeButNoLinks)
{
    ScratchFolder outside;
    filetest::WriteFile(outside / "secret", "outside");
    ASSERT_EQ(mkdir((from + "/tree").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((from + "/tree/inner").c_str(), 0755), 0);
    filetest::WriteFile(from + "/tree/a.txt", "a");
    filetest::WriteFile(from + "/tree/inner/b.txt", "b");
    // Both links lead out of the tree. Following them would pull in outside contents, and the copy
    // is expected to leave the links out altogether.
    ASSERT_EQ(symlink(outside.Path().c_str(), (from + "/tree/out-folder").c_str()), 0);
    ASSERT_EQ(symlink((outside / "secret").c_str(), (from + "/tree/out-file").c_str()), 0);

    const CVolEntry copy = DuplicateEntry(CDirectory(Text(from + "/tree")), CDirectory(Text(to)), false, CString());
    EXPECT_TRUE(copy.Equals(CDirectory(Text(to + "/tree"))));
    EXPECT_EQ(filetest::ReadFile(to + "/tree/a.txt"), "a");
    EXPECT_EQ(filetest::ReadFile(to + "/tree/inner/b.txt"), "b");
    EXPECT_FALSE(Exists(to + "/tree/out-folder"));
    EXPECT_FALSE(Exists(to + "/tree/out-file"));
    // A link handed in directly is not copied either.
    int links = 0;
    for (const CVolEntry& child : CDirectory(Text(from + "/tree")).GetChildren()) {
        // The link is picked out of the listing so that the entry passed on is the link itself.
        if (U8(child.Name()) != "out-file")
            continue;
        ++links;
        EXPECT_FALSE(DuplicateEntry(child, CDirectory(Text(to)), true, Text("x")).IsValid());
    }
    // Guards the loop: had the link not been listed, the check inside would never have run.
    EXPECT_EQ(links, 1);
    EXPECT_FALSE(Exists(to + "/x"));
}

TEST_F(Duplicate, AFolderIsNeverCopiedIntoItself)
{
    ASSERT_EQ(mkdir((from + "/inner").c_str(), 0755), 0);
    filetest::WriteFile(from + "/f", "f");
    const CDirectory source(Text(from));
    // Copying a folder into itself or into a folder below it would keep finding its own output.
    // Both fail with -122, before any target folder is created.
    EXPECT_EQ(ThrownCode([&] { DuplicateEntry(source, source, true, CString()); }), -122);
    EXPECT_EQ(ThrownCode([&] { DuplicateEntry(source, CDirectory(Text(from + "/inner")), true, CString()); }), -122);
    EXPECT_FALSE(Exists(from + "/from"));
    EXPECT_FALSE(Exists(from + "/inner/from"));
    CopyDirectoryContents(source, source); // nothing happens
    EXPECT_FALSE(Exists(from + "/f/f"));
    // The contents land directly in the target, as to/f and to/inner, without a "from" folder
    // around them.
    CopyDirectoryContents(source, CDirectory(Text(to)));
    EXPECT_EQ(filetest::ReadFile(to + "/f"), "f");
    EXPECT_TRUE(IsFolder(to + "/inner"));
}

TEST(OptVolEntry, EntriesThatNeedNotExist)
{
    ScratchFolder dir;
    filetest::WriteFile(dir / "have.txt", "");
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    const CDirectory folder(Text(dir.Path()));

    // While nothing exists under the name, both kinds remain possible, so IsFile and IsDirectory
    // are both true. Callers need Exists to tell this apart from a real entry.
    const COptVolEntry missing(folder, Text("scene.3ds"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_TRUE(missing.IsFile());
    EXPECT_TRUE(missing.IsDirectory());
    EXPECT_EQ(U8(missing.Path()), dir / "scene.3ds");

    const COptVolEntry file(folder, Text("have.txt"));
    EXPECT_TRUE(file.Exists());
    EXPECT_TRUE(file.IsFile());
    EXPECT_FALSE(file.IsDirectory());
    // A full path is split into the containing folder and the last component, the same two parts
    // that the other constructor takes separately.
    const COptVolEntry sub{CString(Text(dir / "sub"))};
    EXPECT_TRUE(sub.Exists());
    EXPECT_TRUE(sub.IsDirectory());
    EXPECT_FALSE(sub.IsFile());
    EXPECT_EQ(U8(sub.EntryName()), "sub");
    EXPECT_TRUE(sub.Folder().Equals(folder));
    const COptVolEntry fromEntry{CVolEntry(Text(dir / "have.txt"))};
    EXPECT_TRUE(fromEntry.Folder().Equals(folder));
    EXPECT_EQ(U8(fromEntry.EntryName()), "have.txt");
    // The braces matter here: with parentheses this line would declare a function.
    const COptVolEntry invalid{CVolEntry()};
    EXPECT_TRUE(invalid.EntryName().IsEmpty());
    EXPECT_FALSE(invalid.Folder().IsValid());

    struct Case {
        const char* name;
        const char* base;
        const char* extension;
    };
    // The split is at the last dot, so "a.tar.gz" gives "a.tar" and "gz". Without a dot, or with
    // just a leading one, both parts are empty, so the base cannot stand in for the whole name.
    // "x." keeps its base and has an empty extension.
    const Case cases[] = {{"a.tar.gz", "a.tar", "gz"}, {"readme", "", ""}, {".profile", "", ""}, {"x.", "x", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COptVolEntry entry(folder, Text(c.name));
        EXPECT_EQ(U8(entry.NameBase()), c.base);
        EXPECT_EQ(U8(entry.NameExtension()), c.extension);
    }
}

// The runs member is a reference into the recorder and must stay declared after it.
class Opening : public ::testing::Test {
protected:
    LaunchRecorder recorder;
    std::vector<std::vector<std::string>>& runs = recorder.runs;
};

TEST_F(Opening, DocumentsWithSpacesAndAccentsOpenWithTheApplication)
{
    ScratchFolder dir;
    // The literal is broken after A7 because the letters "ade" are hexadecimal digits and would be
    // read as part of the escape.
    const std::string doc = dir
        / "Fa\xC3\xA7"
          "ade planes & 'more'.orx";
    filetest::WriteFile(doc, "x");
    const std::string app = dir / "my viewer";
    filetest::WriteFile(app, "#!/bin/sh\n");
    ASSERT_EQ(chmod(app.c_str(), 0755), 0);

    OpenFileWithApplication(CFile(Text(doc)), CFile(Text(app)), true);
    OpenFileWithApplication(CFile(Text(doc)), CFile(Text(app)), false);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& argv : runs) {
        // Exactly two arguments, the program and one URL, show that the spaces in both names did
        // not split the command.
        ASSERT_EQ(argv.size(), 2u);
        EXPECT_EQ(argv[0], app);
        EXPECT_EQ(PercentDecoded(argv[1]), "file://" + doc);
        // The document's spaces must be percent-encoded in the URL, which the decoded comparison
        // alone would not show.
        EXPECT_EQ(argv[1].find(' '), std::string::npos);
    }
    OpenFileWithApplication(CFile(), CFile(Text(app)), true);
    // An invalid document starts nothing, so the count stays at 2.
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(Opening, OnlyWebAndFileURLsAreOpened)
{
    OpenURL(Text("https://example.com/help"));
    OpenURL(Text("javascript:alert(1)"));
    // The text is a localisable key whose default is the address. It is resolved first, and the
    // launcher receives the plain address.
    OpenURL(Text("$$$/Test/URL=https://example.com/localised"));
    OpenURL(Text("http://example.com/"));
    // Of the four calls two launch something. The script address and the plain http one are
    // dropped without an exception.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"xdg-open", "https://example.com/help"}));
    EXPECT_EQ(runs[1], (std::vector<std::string>{"xdg-open", "https://example.com/localised"}));
}

} // namespace

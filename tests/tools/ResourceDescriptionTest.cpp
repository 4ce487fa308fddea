/*
 * Checks the description parser, the compiler, the make dependency list and the rescomp program
 * with small inputs. Failing inputs are judged by fragments of the error message, which must also
 * name the source and the line at fault. Tests that need files write them to a temporary folder
 * and compile from there. The last test runs rescomp through the shell and compares the folder's
 * contents around successful and failing runs.
 */
#include "tools/ResourceDescription.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "support/ScratchFolder.h"

using Native::FourCharCode;
using Orthelion::Tools::CompileDescription;
using Orthelion::Tools::DescriptionError;
using Orthelion::Tools::MakeDependencyList;
using Orthelion::Tools::ParseDescription;

namespace fs = std::filesystem;

namespace {

// The message of the DescriptionError the call throws, or "" when it throws none.
template <typename F>
std::string ErrorOf(F&& call)
{
    // An exception of another type passes through and fails the test. The empty string fails the
    // callers' searches too, because no fragment is found in it.
    try {
        call();
    } catch (const DescriptionError& e) {
        return e.what();
    }
    return "";
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps each byte as stored; the default-built second iterator marks the end of
    // the stream. A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Entries(const std::string& folder)
{
    // Callers compare the whole set, so a leftover temporary file fails a test just as a missing
    // output does.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Runs the build's rescomp; its exit status.
int Rescomp(const std::string& arguments)
{
    // The arguments pass through the shell, so callers must quote their paths. Anything but a
    // normal exit gives -1, which differs from every real exit status.
    const int status =
        std::system((std::string(ORTH_BUILD_DIR) + "/tools/rescomp " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ResourceDescription, ReadsTypeIdNameAndFile)
{
    // The lines cover a carriage return before the line feed, blanks around the fields, a quoted
    // type holding a blank, escapes in a name, a file name with a blank, and both ends of the id
    // range.
    const auto entries = ParseDescription("# comment\n"
                                          "\n"
                                          "Klvx 0 \"Kalvex\" Kalvex.txt\r\n"
                                          "  Tkst   128   strings/en.tkst  \n"
                                          "'PN f' -32768 \"a \\\"quoted\\\" \\\\ name\" images/with blank.png\n"
                                          "LUMf 32767 \"\" PDialog.lumo\n",
                                          "desc");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].type, FourCharCode("Klvx"));
    EXPECT_EQ(entries[0].id, 0);
    EXPECT_EQ(entries[0].name, "Kalvex");
    EXPECT_EQ(entries[0].file, "Kalvex.txt");
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].type, FourCharCode("Tkst"));
    EXPECT_FALSE(entries[1].name.has_value());
    EXPECT_EQ(entries[1].file, "strings/en.tkst");
    EXPECT_EQ(entries[2].type, FourCharCode("PN f"));
    EXPECT_EQ(entries[2].id, -32768);
    EXPECT_EQ(entries[2].name, "a \"quoted\" \\ name");
    EXPECT_EQ(entries[2].file, "images/with blank.png");
    // A name given as "" is present but empty, unlike the second entry's, which is absent.
    EXPECT_EQ(entries[3].name, "");
    EXPECT_EQ(entries[3].id, 32767);
}

TEST(ResourceDescription, BadLinesNameTheirLine)
{
    // Each line breaks one rule. "12x" starts as a number but leaves a character over, 32768 and
    // -32769 lie one step beyond the id range, and in the line with only "name" the quoted text is
    // taken as the name, so no file remains.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"Tks 1 f", "not four characters"},
        {"Tkstx 1 f", "not four characters"},
        {"Tkst", "missing id"},
        {"Tkst x1 f", "not a number"},
        {"Tkst 12x f", "not a number"},
        {"Tkst 32768 f", "outside"},
        {"Tkst -32769 f", "outside"},
        {"Tkst 1", "missing file"},
        {"Tkst 1 \"name\"", "missing file"},
        {"Tkst 1 \"open name f", "missing closing"},
        {"Tkst 1 /etc/passwd", "relative"},
        {"Tkst 1 a/../../b", "inside"},
    };
    for (const auto& c : cases) {
        try {
            ParseDescription(std::string("# first\n") + c.line + "\n", "d.txt");
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const DescriptionError& e) {
            const std::string what = e.what();
            // The comment line put in front makes the bad line number 2.
            EXPECT_NE(what.find("d.txt:2:"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.line << " -> " << what;
        }
    }
    // The same type and id given twice is refused even though the files differ.
    EXPECT_THROW(ParseDescription("Tkst 1 a\nTkst 1 b\n", "d"), DescriptionError);
    // A name of 256 bytes is one more than the limit.
    EXPECT_THROW(ParseDescription("Tkst 1 \"" + std::string(256, 'n') + "\" f\n", "d"), DescriptionError);
}

TEST(ResourceDescription, CompilesTheListedFiles)
{
    // The process id in the folder's name keeps test programs that run at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("rescomp-test-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    // Each stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the compiler reads the file.
    std::ofstream(dir / "desc.txt") << "Klvx 0 \"Kalvex\" a.txt\nTkst 5 sub/b.bin\n";
    std::ofstream(dir / "a.txt") << "alpha";
    std::ofstream(dir / "sub" / "b.bin", std::ios::binary).write("\xFE\xFF\0x", 4);

    // Packing and parsing again makes the lookups below check the packed bytes, not just the
    // object in memory.
    const Native::ResourceFile file =
        Native::ResourceFile::Parse(CompileDescription((dir / "desc.txt").string()).Serialize());
    const auto* a = file.FindNamed(FourCharCode("Klvx"), "Kalvex");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(std::string(file.Data(*a).begin(), file.Data(*a).end()), "alpha");
    const auto* b = file.Find(FourCharCode("Tkst"), 5);
    ASSERT_NE(b, nullptr);
    // The explicit length matters: built from the bare literal, the string would end before the
    // NUL, after two of the four bytes.
    EXPECT_EQ(std::string(file.Data(*b).begin(), file.Data(*b).end()), std::string("\xFE\xFF\0x", 4));

    std::ofstream(dir / "desc.txt") << "Klvx 0 missing.txt\n";
    EXPECT_THROW(CompileDescription((dir / "desc.txt").string()), DescriptionError);
    fs::remove_all(dir);
}

TEST(ResourceDescription, TheBuildPacksTheFrameworkResourceFile)
{
    // Reads a file that the build must already have packed. ORTH_BUILD_DIR has to be a string
    // literal, as it is joined to the path at compile time.
    const Native::ResourceFile file = Native::ResourceFile::Load(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
    EXPECT_NE(file.Find(FourCharCode("Klvx"), 0), nullptr);
}

TEST(ResourceDescription, CommentsAfterEntriesNulBytesAndRepeatedNamesAreErrors)
{
    // The lines with a NUL are built with a length, since a plain C string would be cut at that
    // byte.
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"Tkst 1 f.txt # the strings", "comment"},
        {"Tkst 1 f.txt\t#the strings", "comment"},
        {"Tkst 1 \"name\" # no file", "comment"},
        {std::string("Tkst 1 f\0.txt", 14), "NUL"},
        {std::string("Tk\0t 1 f.txt", 13), "NUL"},
        {std::string("Tkst 1 \"n\0\" f.txt", 17), "NUL"},
        {"Tkst 2 \"first\" g.txt", "already given on line 1"},
    };
    for (const auto& c : cases) {
        const std::string what =
            ErrorOf([&] { ParseDescription("Tkst 1 \"first\" f.txt\n" + c.line + "\n", "d.txt"); });
        EXPECT_NE(what.find("d.txt:2:"), std::string::npos) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << c.line << " -> " << what;
    }
    // '#' inside a file name, a name repeated under another type and unnamed resources stay fine.
    const auto entries = ParseDescription("Tkst 1 \"n\" a#b.txt\nLUMf 1 \"n\" c.txt\nTkst 2 d\nTkst 3 e\n", "d.txt");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].file, "a#b.txt");
}

TEST(ResourceDescription, EntryFilesAreRegularFilesInsideTheDescriptionsFolder)
{
    ScratchFolder top;
    const std::string dir = top / "res";
    fs::create_directories(dir + "/sub");
    // This file lies beside the description's folder, one level above what entries may reach.
    std::ofstream(top / "outside.txt") << "secret";
    std::ofstream(dir + "/inside.txt") << "inside";
    fs::create_symlink("inside.txt", dir + "/link.txt");
    fs::create_symlink("../outside.txt", dir + "/escape.txt");
    fs::create_symlink(top / "outside.txt", dir + "/absolute.txt");
    fs::create_symlink("/dev/zero", dir + "/zero");
    // Nothing ever writes to this FIFO, so an ordinary blocking open would hang the test.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    fs::create_directories(dir + "/up");
    // Through this link, up/parent is the res folder itself, so up/parent/../outside.txt reaches
    // the file above res, although read as plain text it seems to stay in up.
    fs::create_symlink("..", dir + "/up/parent");

    // The fragments tell which check refused the file: "inside" comes from the check of the
    // written path, "out of the description's folder" from the one made after links are resolved.
    const struct {
        const char* file;
        const char* message;
    } refused[] = {
        {"escape.txt", "out of the description's folder"},
        {"absolute.txt", "out of the description's folder"},
        {"zero", "out of the description's folder"},
        {"up/parent/../outside.txt", "inside"},
        {"fifo", "not a regular file"},
        {"sub", "not a regular file"},
        {"missing.txt", "cannot open"},
    };
    for (const auto& c : refused) {
        std::ofstream(dir + "/desc.txt") << "# one\nTkst 1 inside.txt\nTkst 2 " << c.file << "\n";
        const std::string what = ErrorOf([&] { CompileDescription(dir + "/desc.txt"); });
        EXPECT_NE(what.find(dir + "/desc.txt:3:"), std::string::npos) << c.file << " -> " << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << c.file << " -> " << what;
    }
    // A link is accepted when its target lies in the folder, and the target's bytes are packed.
    std::ofstream(dir + "/desc.txt") << "Tkst 1 link.txt\n";
    const auto file = CompileDescription(dir + "/desc.txt");
    const auto* r = file.Find(FourCharCode("Tkst"), 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(file.Data(*r).begin(), file.Data(*r).end()), "inside");
}

TEST(ResourceDescription, EntryFilesOverTheResourceFileLimitAreRefused)
{
    ScratchFolder dir;
    std::ofstream(dir / "big.bin").put('x');
    // One byte over the limit tests the exact boundary.
    fs::resize_file(dir / "big.bin", Native::ResourceFile::kMaxFileSize + 1); // sparse: no 64 MiB written
    std::ofstream(dir / "desc.txt") << "Tkst 1 big.bin\n";
    const std::string what = ErrorOf([&] { CompileDescription(dir / "desc.txt"); });
    EXPECT_NE(what.find(dir / "desc.txt:1:"), std::string::npos) << what;
    EXPECT_NE(what.find("larger than"), std::string::npos) << what;
}

TEST(ResourceDescription, DependencyListEscapesWhatMakeReads)
{
    // One backslash before a blank becomes three, and two before '#' become five: the existing
    // ones are doubled and one more escapes the character.
    EXPECT_EQ(MakeDependencyList("out dir/a.rsrc", {"d/$x#1.txt", "tab\there", "back\\ slash", "back\\\\#"}),
              "out\\ dir/a.rsrc: \\\n"
              "  d/$$x\\#1.txt \\\n"
              "  tab\\\there \\\n"
              "  back\\\\\\ slash \\\n"
              "  back\\\\\\\\\\#\n");
    // A line break is refused instead of being escaped.
    EXPECT_THROW(MakeDependencyList("out", {"two\nlines"}), DescriptionError);
}

TEST(ResourceDescription, RescompReplacesBothFilesOrNeither)
{
    ScratchFolder dir;
    std::ofstream(dir / "desc.txt") << "Tkst 1 a b.txt\n";
    std::ofstream(dir / "a b.txt") << "alpha";
    // Single quotes keep the shell from splitting a path at blanks.
    const std::string desc = "'" + (dir / "desc.txt") + "' ";

    // The dependency list cannot be written: the resource file is not written either.
    EXPECT_NE(Rescomp(desc + "'" + (dir / "out.rsrc") + "' '" + (dir / "missing/out.d") + "'"), 0);
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"desc.txt", "a b.txt"}));

    ASSERT_EQ(Rescomp(desc + "'" + (dir / "out.rsrc") + "' '" + (dir / "out.d") + "'"), 0);
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"desc.txt", "a b.txt", "out.rsrc", "out.d"}));
    EXPECT_NE(Native::ResourceFile::Load(dir / "out.rsrc").Find(FourCharCode("Tkst"), 1), nullptr);
    // The description itself comes first in the list, then the entries' files in their order.
    EXPECT_EQ(ReadFile(dir / "out.d"), MakeDependencyList(dir / "out.rsrc", {dir / "desc.txt", dir / "a b.txt"}));

    // A failed compile leaves the earlier pair as it was.
    std::ofstream(dir / "desc.txt") << "Tkst 1 missing.txt\n";
    // Taken before the failing run, to show that the output is unchanged after it.
    const std::string before = ReadFile(dir / "out.rsrc");
    EXPECT_NE(Rescomp(desc + "'" + (dir / "out.rsrc") + "' '" + (dir / "out.d") + "'"), 0);
    EXPECT_EQ(ReadFile(dir / "out.rsrc"), before);
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"desc.txt", "a b.txt", "out.rsrc", "out.d"}));
}

/*
 * Checks text operations on CString and the CStrPos positions they work with: searching, editing,
 * case mapping, trimming, menu accelerators and paths. Positions and lengths count characters,
 * while ByteOffset gives the place in the UTF-8 bytes. Some calls change the string they are
 * called on and others return a changed copy, so the checks read either the variable or the
 * result. Many tests run tables of input and expected output.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/CStrPos.h"
#include "framework/foundation/CString.h"

namespace {

using namespace Kalvex;

std::string S(const CString& s)
{
    return s.GetUTF8String();
}

CString UTF8(const char* text)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<const unsigned char*>(text));
    return s;
}

TEST(StrPos, MovesClampToTheEnds)
{
    CString s("hello");
    // Seven steps into five characters stop at the end, and nine steps back from there stop at the
    // beginning.
    CStrPos beyond(s, 7);
    EXPECT_TRUE(beyond.IsEnd());
    EXPECT_EQ(beyond.ByteOffset(), 5u);
    CStrPos back(beyond, -9);
    EXPECT_TRUE(back.IsBegin());
    CString mixed = UTF8("a\xC3\xA9\xE2\x82\xAC"
                         "b"); // a, e acute, euro, b
    // The characters take 1, 2, 3 and 1 bytes, so b starts at 1 + 2 + 3 = 6.
    CStrPos at(mixed, 3);
    EXPECT_EQ(at.ByteOffset(), 6u);
    EXPECT_EQ(at.Character(), static_cast<unsigned int>('b'));
    at.Offset(-1);
    EXPECT_EQ(at.ByteOffset(), 3u);
    // CharDec returns the current character and then steps back, whereas IncChar steps forward
    // first and returns the one it reaches.
    EXPECT_EQ(at.CharDec(), 0x20ACu);
    EXPECT_EQ(at.Character(), 0xE9u);
    EXPECT_EQ(at.IncChar(), 0x20ACu);
    CStrPos last = mixed.Last();
    EXPECT_TRUE(last.IsLast());
    EXPECT_FALSE(CStrPos(CString(), 0).IsFirst());
}

TEST(StrPos, CharacterSearchesStopAtTheEnds)
{
    CString s("abcabc");
    CStrPos at = s.First();
    EXPECT_TRUE(at.SearchForward('c'));
    EXPECT_EQ(at.Index(), 2u);
    // A failed forward search leaves the position at the end, which the backward search then
    // starts from; a failed backward search leaves it at the beginning.
    EXPECT_FALSE(at.SearchForward('z'));
    EXPECT_TRUE(at.IsEnd());
    EXPECT_TRUE(at.SearchBackward('a'));
    EXPECT_EQ(at.Index(), 3u);
    CStrPos missing = s.End();
    EXPECT_FALSE(missing.SearchBackward('z'));
    EXPECT_TRUE(missing.IsBegin());
}

TEST(StrPos, SubstringSearchesFindOverlappingMatches)
{
    CString s("aaa");
    CString aa("aa");
    CStrPos at = s.End();
    EXPECT_TRUE(at.SearchBackward(aa));
    EXPECT_EQ(at.Index(), 1u);
    // Starting from index 1, the match at 0 is found although it covers index 1 too. Counting
    // follows the same rule and gives 2.
    EXPECT_TRUE(at.SearchBackward(aa));
    EXPECT_EQ(at.Index(), 0u);
    EXPECT_FALSE(at.SearchBackward(aa));
    EXPECT_EQ(s.CountPrev(s.End(), aa), 2u);
    EXPECT_EQ(s.CountAll(aa), 2u);
    CStrPos forward = s.First();
    // An empty search text is never found, and the position moves to the end as in any failed
    // search.
    EXPECT_FALSE(forward.SearchForward(CString()));
    EXPECT_TRUE(forward.IsEnd());
    CString text = UTF8("x\xC3\xA9y\xC3\xA9");
    CStrPos found = text.First();
    EXPECT_TRUE(found.SearchForward(UTF8("\xC3\xA9y")));
    EXPECT_EQ(found.Index(), 1u);
    EXPECT_EQ(text.CountAll(0xE9u), 2u);
}

TEST(StringEditing, InsertRemoveReplaceAndExtract)
{
    CString s("hello world");
    s.Insert(CStrPos(s, 5), CString(","));
    EXPECT_EQ(S(s), "hello, world");
    s.Remove(CStrPos(s, 5), 1);
    EXPECT_EQ(S(s), "hello world");
    s.Replace(CStrPos(s, 0), 5, CString("goodbye"));
    EXPECT_EQ(S(s), "goodbye world");
    // Replacing zero characters is a plain insertion at index 7.
    s.Replace(CStrPos(s, 7), 0, '!', 2);
    EXPECT_EQ(S(s), "goodbye!! world");
    EXPECT_EQ(S(s.Extract(CStrPos(s, 7), 2)), "!!");
    // This also takes the g out of the string, so the truncation below keeps o, o, d and b.
    EXPECT_EQ(s.ExtractChar(s.First()), static_cast<unsigned int>('g'));
    s.TruncateToLength(4);
    EXPECT_EQ(S(s), "oodb");
    // Source and target are the same object, so the inserted text must be the value from before
    // the change: oo, then oodb, then db.
    s.Insert(CStrPos(s, 2), s); // a string into itself
    EXPECT_EQ(S(s), "oooodbdb");
    s.Prepend('>', 2);
    EXPECT_EQ(S(s), ">>oooodbdb");
    CString shared(s);
    // Editing a copy that shares storage must leave the original as it was.
    shared.Remove(shared.First(), 2);
    EXPECT_EQ(S(s), ">>oooodbdb");
    EXPECT_EQ(S(shared), "oooodbdb");
    EXPECT_EQ(S(s.GetStringBefore(CStrPos(s, 2))), ">>");
    EXPECT_EQ(S(s.GetStringAfter(CStrPos(s, 8))), "db");
}

TEST(StringEditing, FindAndReplaceEndsEvenWhenTheReplacementHoldsTheText)
{
    CString s("a-a-a");
    // The search goes on after the inserted text; looking at it again would find a new match each
    // time and never finish.
    EXPECT_EQ(s.FindAndReplaceAll(CString("a"), CString("aa")), 3u);
    EXPECT_EQ(S(s), "aa-aa-aa");
    EXPECT_EQ(s.FindAndReplaceAll(CString(), CString("x")), 0u);
    EXPECT_EQ(S(CString("x.y.z").FindAndReplaceAllString(CString("."), CString("::"))), "x::y::z");
    CString t("abab");
    CStrPos at = t.First();
    EXPECT_TRUE(t.FindAndReplaceNext(at, CString("b"), CString("XY")));
    EXPECT_EQ(S(t), "aXYab");
    // The position ends just behind the replacement: a is 0, XY is 1 and 2, so the next a is 3.
    EXPECT_EQ(at.Index(), 3u);
}

TEST(StringEditing, CharacterTablesAndLineFeeds)
{
    const unsigned int from[] = {'a', 'b'};
    // A zero in the target table deletes the character, so b disappears while a becomes A and c,
    // not listed, stays.
    const unsigned int to[] = {'A', 0};
    CString s("abcab");
    s.ReplaceCharacters(from, to, 2);
    EXPECT_EQ(S(s), "AcA");
    CString path("a:b:c");
    path.RemoveBadFileNameCharacters();
    EXPECT_EQ(S(path), "a-b-c");
    CString lines("1\r2\r\n3");
    lines.AddLineFeeds();
    // A line feed follows every carriage return, even one that already has a line feed, so the
    // second break ends up with two.
    EXPECT_EQ(S(lines), "1\r\n2\r\n\n3");
}

TEST(StringSearching, PrefixesSuffixesAndContainment)
{
    CString s("Hello World");
    // The second argument says whether case matters.
    EXPECT_TRUE(s.StartsWith(CString("hello"), false));
    EXPECT_FALSE(s.StartsWith(CString("hello"), true));
    EXPECT_TRUE(s.EndsWith(CString("World")));
    EXPECT_TRUE(s.Contains(CString("o w"), false));
    EXPECT_FALSE(s.Contains(CString()));
    EXPECT_FALSE(CString("ab").StartsWith(CString("abc")));
    EXPECT_TRUE(s.StartsWithASCII("HELLO", false));
    EXPECT_FALSE(s.StartsWithASCII("", false));
    EXPECT_TRUE(s.EndsWithASCII("rld"));
    EXPECT_TRUE(s.ContainsASCII("LO WO", false));
    EXPECT_FALSE(s.ContainsASCII(nullptr));
}

TEST(StringCase, CaseMappingAndTrimming)
{
    CString s = UTF8("stra\xC3\x9F"
                     "e"); // sharp s upper-cases to SS
    s.SetUppercase();
    EXPECT_EQ(S(s), "STRASSE");
    // Case mapping can change the length: six characters become seven.
    EXPECT_EQ(s.Count(), 7u);
    CString e = UTF8("\xC3\x89T\xC3\x89");
    e.SetLowercase();
    EXPECT_EQ(S(e), "\xC3\xA9t\xC3\xA9");
    CString ascii = UTF8("ab\xC3\xA9Z");
    ascii.SetUppercaseASCII();
    // The ASCII variant leaves the accented letter alone.
    EXPECT_EQ(S(ascii), "AB\xC3\xA9Z");
    struct Case {
        const char* input;
        const char* whitespace;
        const char* blanks;
    };
    // TrimWhitespace removes tabs and spaces, while TrimBlanks removes spaces only and stops at
    // the first tab.
    const Case cases[] = {
        {"\t \t ", "", "\t \t"},
        {"  x \t", "x", "x \t"},
        {"x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(CString(c.input).TrimWhitespace(true, true)), c.whitespace);
        EXPECT_EQ(S(CString(c.input).TrimBlanks(true, true)), c.blanks);
    }
    // The flags choose the leading and the trailing end, in that order.
    EXPECT_EQ(S(CString("  x  ").TrimBlanks(false, true)), "  x");
    EXPECT_TRUE(CString("   ").IsAllWhiteSpace());
    // A tab does not count here, unlike in TrimWhitespace.
    EXPECT_FALSE(CString(" \t").IsAllWhiteSpace());
    EXPECT_EQ(S(UTF8("Open\xE2\x80\xA6").TrimEllipsis()), "Open");
    EXPECT_EQ(S(CString("Open...").TrimEllipsis()), "Open");
    // Only three dots or the single ellipsis character count; two dots stay.
    EXPECT_EQ(S(CString("Open..").TrimEllipsis()), "Open..");
    CString nulls("ab");
    nulls.Append(0u, 2);
    EXPECT_EQ(S(nulls.RemoveTrailingNulls()), "ab");
}

TEST(StringAccelerators, MarkedCharacters)
{
    struct Case {
        const char* input;
        const char* removed;
        unsigned int accelerator;
    };
    // A doubled ampersand is a literal one and a trailing one marks nothing. A mark in parentheses
    // goes together with them, but the space before stays. An accelerator of 0 means there is
    // none.
    const Case cases[] = {
        {"&Open", "Open", 'O'},    {"Save && Quit", "Save & Quit", 0},
        {"Quit &", "Quit &", 0},   {"Fichier (&F)", "Fichier ", 'F'},
        {"A && &B", "A & B", 'B'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S(CString(c.input).RemoveAccelerator()), c.removed);
        EXPECT_EQ(CString(c.input).ExtractAccelerator(), c.accelerator);
    }
    // Doubles each ampersand, so that the result shows them as text instead of marking a letter.
    EXPECT_EQ(S(CString("a&b&&c").HideAccelerator()), "a&&b&&&&c");
}

TEST(StringPaths, SegmentsAndNames)
{
    auto segments = [](const char* text, unsigned int separator) {
        std::vector<CString> pieces;
        CString(text).GetSegments(pieces, separator);
        std::vector<std::string> out;
        for (const CString& p : pieces)
            out.push_back(S(p));
        return out;
    };
    // A leading separator yields an empty first piece, but a trailing one adds no piece.
    EXPECT_EQ(segments("/a/b", '/'), (std::vector<std::string>{"", "a", "b"}));
    EXPECT_EQ(segments("a/b/", '/'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(segments("a//b", '/'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(segments("abc", '/'), (std::vector<std::string>{"abc"}));
    EXPECT_TRUE(segments("", '/').empty());
    std::vector<CString> kept{CString("x")};
    CString("y:z").GetSegments(kept, ':');
    // Pieces are appended, so the entry already in the vector stays: 1 + 2 = 3.
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(S(CString().SetFromSegments({CString("a"), CString(), CString("b")}, '/')), "a//b");

    struct PathCase {
        const char* path;
        const char* lastSegment;
        const char* removed;
    };
    // A trailing separator is passed over, so the last segment of /x/y/ is y. A name without a
    // separator comes back whole from both calls.
    const PathCase paths[] = {
        {"/a", "a", "/"},
        {"HD:Users:Me", "Me", "HD:Users:"},
        {"/x/y/", "y", "/x/"},
        {"name", "name", "name"},
    };
    for (const PathCase& c : paths) {
        SCOPED_TRACE(c.path);
        CString last;
        CString(c.path).PathGetLastSegment(last);
        EXPECT_EQ(S(last), c.lastSegment);
        EXPECT_EQ(S(CString(c.path).RemoveFileOrPathSegment()), c.removed);
    }
    // The separator is taken from the text itself, with the colon as the choice when there is
    // none; that is why HD gets a colon below.
    EXPECT_EQ(CString("a:b").GetProperPathSplitter(), static_cast<unsigned int>(':'));
    EXPECT_EQ(CString("a/b").GetProperPathSplitter(), static_cast<unsigned int>('/'));
    EXPECT_EQ(CString().GetProperPathSplitter(), static_cast<unsigned int>(':'));
    EXPECT_EQ(S(CString("/x/").RemoveTrailingSeparator()), "/x");
    // A path that is only the separator keeps it.
    EXPECT_EQ(S(CString("/").RemoveTrailingSeparator()), "/");
    EXPECT_EQ(S(CString("/x").EnsureTrailingSeparator()), "/x/");
    EXPECT_EQ(S(CString("HD").EnsureTrailingSeparator()), "HD:");
    EXPECT_FALSE(CString("x").CanSplitPath());

    struct NameCase {
        const char* name;
        const char* base;
        const char* extension;
    };
    // The split is at the last dot, so a.tar.gz gives a.tar and gz.
    const NameCase names[] = {{"a.tar.gz", "a.tar", "gz"}, {".profile", "", "profile"}, {"plain", "plain", ""}};
    for (const NameCase& c : names) {
        CString base, extension;
        CString(c.name).FileNameExtension(base, extension, true);
        EXPECT_EQ(S(base), c.base);
        EXPECT_EQ(S(extension), c.extension);
    }
    CString extension;
    // The dot belongs to a directory name, so the file has no extension.
    CString("/d.ir/file").GetExtension(extension);
    EXPECT_EQ(S(extension), "");
}

TEST(StringPaths, SegmentsToPathBuildsBackslashPaths)
{
    CString result;
    // The arguments are server, share, drive, directories, file name and result. A server puts two
    // backslashes in front.
    CString::SegmentsToPath(CString("srv"), CString("share"), CString(), {CString("dir")}, CString("f.txt"), result);
    EXPECT_EQ(S(result), "\\\\srv\\share\\dir\\f.txt");
    // Without a server there is one leading backslash, and without a file name the path ends in a
    // backslash. The result variable is overwritten, not extended.
    CString::SegmentsToPath(CString(), CString("share"), CString(), {}, CString(), result);
    EXPECT_EQ(S(result), "\\share\\");
    CString::SegmentsToPath(CString(), CString(), CString("Cdrive"), {CString("x")}, CString("y"), result);
    // Only the first letter of the drive text is used, followed by a colon.
    EXPECT_EQ(S(result), "C:\\x\\y");
}

} // namespace

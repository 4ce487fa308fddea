// Named pasteboards: declaring types clears them, only declared types are written,
// and file URLs escape and unescape their paths.
#include <gtest/gtest.h>

#include "platform/ui/Pasteboard.h"

namespace {

using Native::Pasteboard;

TEST(PasteboardTest, NamedBoardsAreSeparateAndLiveOn)
{
    Pasteboard& drag = Pasteboard::WithName(Pasteboard::kDrag);
    Pasteboard& general = Pasteboard::WithName(Pasteboard::kGeneral);
    EXPECT_NE(&drag, &general);
    // The constants are plain names: looking up the literal string must reach the same board
    // object, not a second one.
    EXPECT_EQ(&drag, &Pasteboard::WithName("drag"));
    drag.DeclareTypes({Pasteboard::kFilenamesType});
    // Declaring nothing empties the board, so the check below does not depend on what was left on
    // it earlier.
    general.DeclareTypes({});
    EXPECT_TRUE(drag.ListsType(Pasteboard::kFilenamesType));
    EXPECT_FALSE(general.ListsType(Pasteboard::kFilenamesType));
}

TEST(PasteboardTest, OnlyDeclaredTypesAreWrittenAndDeclaringClears)
{
    Pasteboard& b = Pasteboard::WithName("test");
    b.DeclareTypes({Pasteboard::kURLType});
    // Read after DeclareTypes, so the growth checked below comes from the writes and not from the
    // declaration.
    const long changes = b.Changes();
    EXPECT_FALSE(b.SetFilenames({"/a"}));
    EXPECT_TRUE(b.Filenames().empty());
    EXPECT_TRUE(b.SetURL("file:///a"));
    EXPECT_GT(b.Changes(), changes);
    // kURLType is declared again, yet the URL written above must be gone: a declaration keeps no
    // earlier contents, even of a type it repeats.
    b.DeclareTypes({Pasteboard::kFilenamesType, Pasteboard::kURLType});
    EXPECT_TRUE(b.URL().empty());
    EXPECT_TRUE(b.SetFilenames({"/a", "/b"}));
    EXPECT_EQ(b.Filenames().size(), 2u);
    b.DeclareTypes({});
    EXPECT_TRUE(b.Types().empty());
    EXPECT_TRUE(b.Filenames().empty());
}

TEST(PasteboardTest, FileURLsOfPaths)
{
    // Escaping works byte by byte: a space becomes %20, the percent sign itself %25 so that
    // decoding can undo it, and the two UTF-8 bytes C3 A4 become %C3%A4. A relative or empty path
    // has no file URL and gives an empty string, which skips the way back.
    struct Case {
        const char* path;
        const char* url;
    } cases[] = {{"/tmp/a.png", "file:///tmp/a.png"},
                 {"/tmp/a b%c.png", "file:///tmp/a%20b%25c.png"},
                 {"/t/\xc3\xa4", "file:///t/%C3%A4"},
                 {"relative/x", ""},
                 {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Pasteboard::FileURL(c.path), c.url) << c.path;
        std::string back;
        if (*c.url) {
            ASSERT_TRUE(Pasteboard::PathOfFileURL(c.url, back));
            EXPECT_EQ(back, c.path);
        }
    }
}

TEST(PasteboardTest, PathsOnlyOfWellFormedFileURLs)
{
    std::string path = "kept";
    EXPECT_TRUE(Pasteboard::PathOfFileURL("file://localhost/x/y", path));
    EXPECT_EQ(path, "/x/y");
    path = "kept";
    // In turn: another scheme, a host other than localhost, an escape cut short, one that is not
    // hexadecimal, a lone percent sign, and no path. A refused URL must leave the caller's string
    // as it was.
    for (const char* bad : {"https://host/x", "file://host/x", "file:///x%2", "file:///x%zz", "file:///x%", "file:"}) {
        EXPECT_FALSE(Pasteboard::PathOfFileURL(bad, path)) << bad;
        EXPECT_EQ(path, "kept");
    }
}

} // namespace

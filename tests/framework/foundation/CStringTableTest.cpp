/*
 * Checks how keyed texts are resolved, cached and overridden, and how escapes and numbered
 * parameters inside a text are expanded. A text such as "$$$/A/B=Hello" goes through Resolve,
 * which has the string converted in place and consults the global string table before the default
 * text is used. That table and the open resource file outlive a single test, so the LocalisedText
 * fixture drops both before and after each one. The last test builds its own tables and needs no
 * fixture.
 */
#include "framework/foundation/CStringTable.h"

#include <gtest/gtest.h>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/KalvexStartup.h"
#include "support/ResourceFixture.h"
#include "support/TestProcess.h"

using namespace Kalvex;
using TestSupport::Utf16;

namespace {

CString Resolve(const char* text)
{
    CString s(text);
    s.ConvertTokstring();
    return s;
}

CString Utf8(const char* text)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<const unsigned char*>(text));
    return s;
}

std::string Text(const CString& s)
{
    return s.GetUTF8String();
}

// Each test starts with no string table and no known framework resource file.
class LocalisedText : public ::testing::Test {
protected:
    void SetUp() override
    {
        KalvexDispose();
        ClearResourceRefNum();
    }
    void TearDown() override
    {
        KalvexDispose();
        ClearResourceRefNum();
    }
};

} // namespace

TEST_F(LocalisedText, DefaultTextIsUsedAndCached)
{
    EXPECT_EQ(Text(Resolve("$$$/A/B=Hello")), "Hello");
    // The result of Get(false) is used unchecked, which relies on the Resolve call above having
    // brought the table into being.
    const CString* cached = CStringTable::Get(false)->Lookup("/A/B");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(Text(*cached), "Hello");
    EXPECT_EQ(Text(Resolve("$$$/A/B=Other")), "Hello"); // a table hit

    // A key without "=" resolves to an empty text, and that empty text is cached under the key
    // like any other.
    EXPECT_EQ(Text(Resolve("$$$/A/C")), "");
    ASSERT_NE(CStringTable::Get(false)->Lookup("/A/C"), nullptr);
    // With no key the result is empty even though "Hello" follows the separator, and the lookup of
    // "" below shows that nothing was stored for it.
    EXPECT_EQ(Text(Resolve("$$$=Hello")), "");
    EXPECT_EQ(Text(Resolve("$$$")), "");
    EXPECT_EQ(CStringTable::Get(false)->Lookup(""), nullptr);
    EXPECT_EQ(Text(Resolve("$$/A=x")), "$$/A=x");
    EXPECT_EQ(Text(Resolve("plain $$$/A=x")), "plain $$$/A=x");
    EXPECT_EQ(Text(Resolve("$$$/A/D=a=b")), "a=b"); // the first "=" separates
}

TEST_F(LocalisedText, EscapesInDefaultTexts)
{
    // The escapes are case-sensitive where the text is: "^O" gives "Command" and "^o" gives
    // "command". "^+" reads hexadecimal digits, so "^+00e9" becomes U+00E9, the UTF-8 bytes C3 A9.
    // A pair that has no meaning, such as "^z", stays as written, and so does a lone final "^".
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"^O-^P", "Command-Option"},
        {"^o ^p", "command option"},
        {"^+00e9", "\xC3\xA9"},
        {"^+00E9!", "\xC3\xA9!"},
        {"^+0000", ""},
        {"^+4", "@"}, // one digit, then the text ended: 4 * 16
        {"x^+", "x"}, // a final "+" drops the pair
        {"^+00zz", ""}, // other characters count as the digit 0
        {"end^", "end^"},
        {"\\n", "\n"},
        {"\\z", "\\z"},
        {"^z", "^z"},
        {"^^^[q^]", "^\xE2\x80\x9Cq\xE2\x80\x9D"},
        {"a^tb", "a\tb"},
        {"\\\\\\\"", "\\\""},
    };
    for (const auto& c : cases) {
        CString s = Utf8(c.text);
        s.ConvertEscapeSequences();
        EXPECT_EQ(Text(s), c.expected) << c.text;
    }
    // Resolution runs the same conversion on the default text, so a caller does not convert a
    // second time.
    EXPECT_EQ(Text(Resolve("$$$/Esc/One=^O-^P")), "Command-Option");
}

TEST_F(LocalisedText, ParametersReplaceOnlyTheFirstMarker)
{
    CString s("a^1b^1c");
    // WillReplace still answers true after the first replacement because the second "^1" is left
    // in "aXb^1c".
    EXPECT_TRUE(s.WillReplace(1));
    s.ReplaceHatParam(1, CString("X"));
    EXPECT_EQ(Text(s), "aXb^1c");
    EXPECT_TRUE(s.WillReplace(1));
    EXPECT_FALSE(s.WillReplace(2));

    CString ten("x^10");
    ten.ReplaceHatParam(1, CString("v")); // markers are not delimited
    EXPECT_EQ(Text(ten), "xv0");

    CString resolved("size ^0");
    // The parameter is itself a keyed text and is resolved before it is inserted, so "^0" becomes
    // "px" and not the raw key.
    resolved.ReplaceHatParam(0, CString("$$$/Param/Unit=px"));
    EXPECT_EQ(Text(resolved), "size px");
    CString none("nothing");
    none.ReplaceHatParam(3, CString("v"));
    EXPECT_EQ(Text(none), "nothing");
}

TEST_F(LocalisedText, TheHostTranslatesMissesUnlessTheProcessLocalisesItself)
{
    TestSupport::TestProcess process;
    process.translation = "Hallo";
    EXPECT_EQ(Text(Resolve("$$$/Host/Greeting=Hello")), "Hallo");
    EXPECT_EQ(Text(Resolve("$$$/Host/Greeting=Hello")), "Hallo");
    EXPECT_EQ(process.translations, 1); // the second was a table hit

    // Without a translation from the host the default text is used, and its "^B" still turns into
    // a bullet.
    process.translation = nullptr;
    EXPECT_EQ(Text(Resolve("$$$/Host/Untranslated=Hi ^B")), "Hi \xE2\x80\xA2");
    process.selfLocalized = true;
    process.translation = "never";
    EXPECT_EQ(Text(Resolve("$$$/Host/Self=Own")), "Own");
    // The host was asked once for Greeting and once for Untranslated. The Self lookup did not
    // reach it, or the count would be 3.
    EXPECT_EQ(process.translations, 2);
}

TEST_F(LocalisedText, DictionariesOfTheFrameworkResourceFile)
{
    TestSupport::ResourceFixture fixture("tkst");
    fixture.Write("marker.txt", "Kalvex");
    // The three dictionaries vary byte order, byte order mark and line endings, and the one
    // without a mark is read as big-endian. Keys may carry the "$$$" prefix or leave it out.
    fixture.Write("big.tkst", Utf16("\"$$$/Dict/Big=big\"\r\n/Dict/Shared=first\n/Dict/Keep=one", true, true));
    fixture.Write("little.tkst",
                  Utf16("\"$$$/A=x\"\r\n$$$/Dict/Quote=\"kept\" \\\\ \\= end\"\n=no key\n/Dict/NoText", false, true));
    fixture.Write("plain.tkst", Utf16("/Dict/Plain=plain^Bbullet\r/Dict/Shared=second", true, false));
    // The length is passed explicitly because the zero byte would otherwise end the string. After
    // the two-byte mark one byte is left, too little for a UTF-16 unit, and loading has to survive
    // that.
    fixture.Write("tiny.tkst", std::string("\xFE\xFF\x00", 3));
    fixture.CompileAndOpen("Klvx 0 marker.txt\n"
                           "Tkst 100 big.tkst\n"
                           "Tkst 101 little.tkst\n"
                           "Tkst 102 plain.tkst\n"
                           "Tkst 103 tiny.tkst\n");

    // In the Quote entry the inner quotes stay, the closing one is dropped, and "\\" and "\="
    // shrink to "\" and "=". A line with a key but no "=" yields an empty text, which hides the
    // default.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"$$$/Dict/Big=default", "big"},
        {"$$$/A=default", "x"},
        {"$$$/Dict/Quote=default", "\"kept\" \\ = end"},
        {"$$$/Dict/NoText=default", ""},
        {"$$$/Dict/Plain=default",
         "plain\xE2\x80\xA2"
         "bullet"},
        {"$$$/Dict/Shared=default", "second"}, // the later dictionary wins
        {"$$$/Dict/Keep=default", "one"},
        {"$$$/Dict/Missing=default", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(Resolve(c.text)), c.expected) << c.text;

    // A later dictionary added without replacing keeps what is there, cached texts too.
    CObjectBlock block;
    const std::string more = Utf16("/Dict/Keep=two\n/Dict/Missing=late\n/Dict/New=new", true, true);
    block.Assign(more.data(), 0, more.size());
    CStringTable::Get(false)->AddDictionary(block, false);
    EXPECT_EQ(Text(Resolve("$$$/Dict/Keep=default")), "one");
    // The loop above cached "default" for Missing, so neither "late" from the new dictionary nor
    // "other" from this call takes effect.
    EXPECT_EQ(Text(Resolve("$$$/Dict/Missing=other")), "default");
    EXPECT_EQ(Text(Resolve("$$$/Dict/New=default")), "new");
}

TEST(CStringTable, CopiesAreDeepAndKeepTheirOrder)
{
    CStringTable table;
    table.Insert("/k", CString("v"), true);
    // With the last argument false an existing key keeps its text, and the false result reports
    // that nothing was inserted.
    EXPECT_FALSE(table.Insert("/k", CString("w"), false));
    CStringTable copy(table);
    // The copy was taken before this change, so it must still answer "v". A copy sharing its
    // strings with the original would answer "changed".
    table.Insert("/k", CString("changed"), true);
    ASSERT_NE(copy.Lookup("/k"), nullptr);
    EXPECT_EQ(Text(*copy.Lookup("/k")), "v");
    copy = table;
    EXPECT_EQ(Text(*copy.Lookup("/k")), "changed");
    EXPECT_EQ(copy.BucketCount(), 1021u);
}

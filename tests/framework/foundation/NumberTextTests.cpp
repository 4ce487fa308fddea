#include <cstdlib>

#include <gtest/gtest.h>

#include "framework/foundation/LocaleText.h"
#include "framework/foundation/NumberText.h"
#include "platform/system/Locale.h"
#include "platform/system/TextEncoding.h"

namespace {

using namespace Kalvex;

std::string S(const CString& s)
{
    return s.GetUTF8String();
}

TEST(NumberText, IntegersToText)
{
    EXPECT_EQ(S(Int32ToString(-42)), "-42");
    EXPECT_EQ(S(Int32ToString(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(S(UInt32ToString(4294967295u)), "4294967295");
    EXPECT_EQ(S(Int64ToString(-9000000000L)), "-9000000000");
    EXPECT_EQ(S(UInt64ToString(18446744073709551615UL)), "18446744073709551615");
}

TEST(NumberText, FloatsRoundHalvesAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        bool fixed;
        const char* text;
    };
    const Case cases[] = {
        {2.375, 2, true, "2.38"},
        {-2.375, 2, true, "-2.38"},
        {1.5, 0, false, "2"},
        {2.0, 2, true, "2.00"},
        {0.125, 2, false, "0.13"},
        {-0.5, 0, false, "-1"},
        // 10^400 is no double: the value has no places that far out to round.
        {1e300, 400, false, "1e+300"},
        {2.5, 400, false, "2.5"},
        {0.0, 400, false, "0"},
        // 10^300 is one, but 1e300 times it is not.
        {1e300, 300, false, "1e+300"},
        // A step of 10^400 rounds every double to zero.
        {123.0, -400, false, "0"},
        {-1e300, -400, false, "0"},
        // Rounding up past the largest double keeps the value.
        {1.7976931348623157e308, -308, false, "1.797693134862e+308"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(FloatToString(c.value, c.decimals, c.fixed)), c.text) << c.value;
    }
    EXPECT_EQ(S(FloatToString(0.1)), "0.1");
    EXPECT_EQ(S(FloatToString(1.0 / 3.0)), "0.3333333333333");
    EXPECT_EQ(S(FloatToString(1e20)), "1e+20");
}

TEST(NumberText, IntegerParsingCountsEveryOtherByteAsZero)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"12.5", 1205}, {"-", 0}, {"-42", -42}, {"+7", 7}, {"", 0}, {"1a", 10}, {"007", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(StringToInt32(CString(c.text)), c.value) << c.text;
    EXPECT_EQ(StringToUInt32(CString("-42")), 42u);
    EXPECT_EQ(StringToUInt32(CString("4294967296")), 0u); // wraps around
    EXPECT_EQ(StringToInt64(CString("-9000000000")), -9000000000L);
    EXPECT_EQ(StringToUInt64(CString("+1")), 1u);
}

TEST(NumberText, FloatParsingIgnoresWhatFollowsTheNumber)
{
    EXPECT_DOUBLE_EQ(StringToFloat(CString("3.25kg")), 3.25);
    EXPECT_DOUBLE_EQ(StringToFloat(CString("  -1e3")), -1000.0);
    EXPECT_EQ(StringToFloat(CString("abc")), 0.0);
    EXPECT_EQ(StringToFloat(CString()), 0.0);
}

TEST(NumberText, DefaultLocaleUsesAPoint)
{
    EXPECT_EQ(GetPositiveChar(), static_cast<unsigned int>('+'));
    EXPECT_EQ(GetNegativeChar(), static_cast<unsigned int>('-'));
    EXPECT_EQ(GetPercentChar(), static_cast<unsigned int>('%'));
}

// Runs in a fresh process: the separators are read once per process.
bool CommaLocaleChecks()
{
    Native::OverrideNumberSeparators(Native::NumberSeparators{u',', u'.'});
    bool ok = GetDecimalChar() == ',' && GetThousandsChar() == '.';
    ok = ok && S(FloatToLocalizedString(1.5)) == "1,5";
    ok = ok && S(FloatToLocalizedString(2.375, 2, true)) == "2,38";
    CString wide;
    const unsigned int digits[] = {0xFF11, ',', 0xFF15}; // full-width one, comma, five
    wide.AssignUTF32(digits, 3);
    ok = ok && LocalizedStringToFloat(wide) == 1.5;
    CString text("3.5");
    LocalizeStringDecimal(text);
    ok = ok && S(text) == "3,5";
    DelocalizeStringDecimal(text);
    ok = ok && S(text) == "3.5";
    Native::OverrideNumberSeparators(Native::NumberSeparators{u'.', u' '});
    return ok && GetDecimalChar() == ','; // cached, never refreshed
}

TEST(NumberTextDeathTest, CommaLocaleFormatsAndReadsNumbers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(CommaLocaleChecks() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(LocaleText, ScriptsOfCharactersAndStrings)
{
    struct Case {
        unsigned int codePoint;
        short script;
    };
    const Case cases[] = {{'A', 0},    {0x3B1, 6},  {0x416, 7},   {0x5D0, 5},  {0x627, 4},   {0xFB50, 4}, {0xAC00, 3},
                          {0x3042, 1}, {0x3105, 2}, {0xA000, 25}, {0x4E2D, 1}, {0x0E01, 21}, {0x2603, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CharToEncoding(c.codePoint), c.script) << c.codePoint;
    const unsigned int hangulAndKana[] = {0xAC00, 0x3042};
    CString mixed;
    mixed.AssignUTF32(hangulAndKana, 2);
    EXPECT_EQ(BestStringEncoding(mixed), 3);
    const unsigned int greek[] = {'a', 0x3B1};
    CString g;
    g.AssignUTF32(greek, 2);
    EXPECT_EQ(BestStringEncoding(g), 0); // another script, and the application's is Roman
    EXPECT_EQ(BestStringEncoding(CString("plain")), 0);
    EXPECT_EQ(BestStringEncoding(CString()), 0);
    EXPECT_EQ(GetSystemEncoding(), Native::kEncodingRoman);
    EXPECT_EQ(ScriptCodeToEncoding(1), Native::kEncodingJapanese);
    EXPECT_EQ(S(DefaultUIFontName()), "Lucida Grande");
}

} // namespace

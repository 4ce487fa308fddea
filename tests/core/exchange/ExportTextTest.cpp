/*
 * Checks the text and name helpers of the export with tables of inputs and expected strings.
 * Numbers go through an in-memory stream, and their bytes are compared exactly. File extensions
 * are cut in place. Texture names are followed as a chain, from base name and index to file name
 * and then to object name.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exchange/SceneFileNames.h"
#include "core/exchange/StripFileExtension.h"
#include "core/exchange/WriteDoubleAsText.h"
#include "support/CommaLocale.h"
#include "support/MemoryByteStreams.h"

using namespace Tavolin;

TEST(WriteDoubleAsText, SixSignificantDigitsInTheCLocaleWhateverTheLocale)
{
    // Being a named object, it lasts until the test ends; a temporary would be destroyed before
    // the first write.
    support::CommaLocale const comma;
    struct Case {
        double value;
        const char* text;
    };
    // Scientific form starts at exponent 6 and below -4: 0.0001 stays fixed, while 999999.5 rounds
    // up to 1000000 at six digits and so becomes 1e+06.
    Case const cases[] = {
        {1000, "1000"},
        {0.5, "0.5"},
        {1.0 / 3, "0.333333"},
        {1234567, "1.23457e+06"},
        {0.0000125, "1.25e-05"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {123.456789, "123.457"},
        {2500000, "2.5e+06"},
        {0, "0"},
        {0.1, "0.1"},
        {1024, "1024"},
        {999999.5, "1e+06"},
        {0.0001, "0.0001"},
        {-42.25, "-42.25"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        support::MemoryOutStream out;
        WriteDoubleAsText(out, c.value);
        EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), c.text);
        // One put is expected for each character, so "1.23457e+06" takes 11.
        EXPECT_EQ(out.puts, static_cast<int>(std::string(c.text).size()));
    }
}

TEST(StripFileExtension, CutsAtTheLastDotUnlessItIsTheFirstCharacter)
{
    struct Case {
        const char* in;
        const char* out;
    };
    Case const cases[] = {
        {"plan.txt", "plan"},
        {"plan", "plan"},
        {"plan.dxf", "plan"},
        {"a.b.c", "a.b"},
        {".dxf", ".dxf"},
        {"", ""},
        {"My scene 2.3ds", "My scene 2"},
        {"x.", "x"},
    };
    for (auto const& c : cases) {
        std::string name = c.in;
        StripFileExtension(name);
        // The message prints the input, since name now holds the result.
        EXPECT_EQ(name, c.out) << c.in;
    }
}

TEST(SceneFileNames, TextureObjectAndFileNamesFollowTheRule)
{
    struct Case {
        std::string base;
        int index;
        const char* file;
        const char* object;
    };
    // Characters are dropped before the base is cut to five: "My scene 2" becomes "Myscene2", then
    // "Mysce". Cutting first would leave "Mysc".
    std::vector<Case> const cases = {
        {"My scene 2", 0, "Mysce0.png", "Mysce0"},
        {"My scene 2", 1, "Mysce1.png", "Mysce1"},
        {"a b", 0, "ab0.png", "ab0"},
        {"a b", 1, "ab1.png", "ab1"},
        {"   ", 0, "0.png", "0"},
        {"", 12, "12.png", "12"},
        // 0x7F is taken; bytes beyond ASCII are not.
        {"\x7F"
         "caf\xC3\xA9s",
         3,
         "\x7F"
         "cafs3.png",
         "\x7F"
         "cafs3"},
        // Characters that no file system takes in a name are dropped too.
        {"a/b\\c:d*e?f", 0, "abcde0.png", "abcde0"},
        {"\"<x>|y", 2, "xy2.png", "xy2"},
        {"../..", 0, "....0.png", "....0"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.base);
        std::string file = TextureFileName(c.base, c.index);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(ObjectName(TextureName(file)), c.object);
    }
    // Here nothing is shortened or numbered; only the space and the two non-ASCII bytes go.
    EXPECT_EQ(TextureName("tex 0\xC3\xA9.png"), "tex0.png");
    EXPECT_EQ(ObjectName("abcd"), "abcd");
    EXPECT_EQ(ObjectName("a.png"), "a");
}

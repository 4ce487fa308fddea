/*
 * Opens a small session for each case and asks its property procs, through the filter record as a
 * plug-in would, for simple values, for the Unicode file name and for properties it has set
 * itself. A simple value comes back through the integer pointer, a complex one as a handle that
 * the caller then disposes. The last test needs no session: it parses settings text into the kind
 * of structure that the simple cases fill by hand and give to their session.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HostFixtures.h"
#include "host/HostFailure.h"

namespace {

using HostTest::SessionOver;

// getSize answers in bytes, so half of it is the number of UTF-16 units. The bytes are copied out,
// so the vector stays valid once the handle is disposed.
std::vector<std::uint16_t> Units(FilterRecord& r, HostHandle h)
{
    std::int32_t size = r.handleProcs->getSize(h);
    std::vector<std::uint16_t> units(std::size_t(size) / 2);
    std::memcpy(units.data(), *h, units.size() * 2);
    return units;
}

// The text in what also becomes the test's name, so it must differ from case to case.
struct SimpleCase {
    const char* what;
    bool playing;
    std::uint32_t signature;
    std::uint32_t key;
    std::int32_t index;
    std::int16_t result;
    std::intptr_t value;
};

class SimplePropertyTest : public ::testing::TestWithParam<SimpleCase> {};

TEST_P(SimplePropertyTest, Answers)
{
    const SimpleCase& c = GetParam();
    Host::HostSettings settings;
    settings.properties[kPropTileSize] = 1024;
    settings.properties[kPropBrightness] = 3;
    SessionOver s{HostTest::Pattern(2, 2, 3, 8), c.playing, nullptr, nullptr, "a.png", settings};
    // Both outputs start with something no case expects, so a call that leaves either untouched
    // fails. Refused requests must clear them too: value 0 and a null handle. The made-up handle
    // is only compared, not followed.
    std::intptr_t value = 77;
    HostHandle complex = reinterpret_cast<HostHandle>(&value);
    EXPECT_EQ(s.Record().propertyProcs->getProperty(c.signature, c.key, c.index, &value, &complex), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(complex, nullptr);
}

constexpr std::uint32_t kSig = kMarrowickSignature;

INSTANTIATE_TEST_SUITE_P(Properties, SimplePropertyTest,
                         ::testing::Values(SimpleCase{"edit", false, kSig, kPropPlaying, 0, 0, 0},
                                           SimpleCase{"apply", true, kSig, kPropPlaying, 0, 0, 1},
                                           // 13.0.1: major in bits 16 and up, minor 8 to 15, fix 0 to 7.
                                           SimpleCase{"version", false, kSig, kPropVersion, 0, 0, 0x0D0001},
                                           SimpleCase{"from settings", false, kSig, kPropTileSize, 0, 0, 1024},
                                           SimpleCase{"from settings too", false, kSig, kPropBrightness, 0, 0, 3},
                                           SimpleCase{"unknown key", false, kSig, kPropHighlight, 0, kHostParamError,
                                                      0},
                                           SimpleCase{"other signature", false, HOST_FOURCC('R', 'W', 'K', 'd'),
                                                      kPropVersion, 0, kHostParamError, 0},
                                           SimpleCase{"other index", false, kSig, kPropVersion, 1, kHostParamError, 0}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "from settings too" becomes "from_settings_too".
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

TEST(PropertyProcs, TableBeginsWithVersionAndTwoRoutines)
{
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    EXPECT_EQ(s.Record().propertyProcs->routineCount, 2);
    EXPECT_NE(s.Record().propertyProcs->getProperty, nullptr);
    EXPECT_NE(s.Record().propertyProcs->setProperty, nullptr);
}

TEST(PropertyProcs, UnicodeNameIsTheFileNameInUtf16WithTerminator)
{
    // "Zimmer" with an umlaut, a euro sign and a character outside the basic plane.
    SessionOver s{HostTest::Pattern(2, 2, 3, 8), false, nullptr, nullptr,
                  "R\xC3\xA4um \xE2\x82\xAC\xF0\x9F\x98\x80.png"};
    FilterRecord& r = s.Record();
    std::intptr_t value = 5;
    HostHandle h = nullptr;
    ASSERT_EQ(r.propertyProcs->getProperty(kSig, kPropUnicodeName, 0, &value, &h), 0);
    ASSERT_NE(h, nullptr);
    // The last character, U+1F600, needs a surrogate pair: less 0x10000 it is 0xF600, whose upper
    // ten bits 0x3D give 0xD83D and lower ten 0x200 give 0xDE00. With the terminator that makes 13
    // units, so the handle must hold 26 bytes.
    std::vector<std::uint16_t> expected = {'R', 0xE4, 'u', 'm', ' ', 0x20AC, 0xD83D, 0xDE00, '.', 'p', 'n', 'g', 0};
    EXPECT_EQ(Units(r, h), expected);
    EXPECT_EQ(r.handleProcs->disposeHandle(h), 0) << "the caller disposes the name";
}

TEST(PropertyProcs, SetPropertiesAreKeptAndCountedButTheHostsOwnAreRefused)
{
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    PropertyProcs& p = *s.Record().propertyProcs;
    EXPECT_EQ(p.setProperty(kSig, kPropWaitCursor, 0, 1, nullptr), 0);
    EXPECT_EQ(p.setProperty(kSig, kPropWaitCursor, 0, 0, nullptr), 0);
    EXPECT_EQ(s.session->PropertySets(kPropWaitCursor), 2);
    // Starts at -1 so that the 0 read back must come from the second set, which replaced the 1 of
    // the first.
    std::intptr_t v = -1;
    EXPECT_EQ(p.getProperty(kSig, kPropWaitCursor, 0, &v, nullptr), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(p.setProperty(kSig, kPropPlaying, 0, 1, nullptr), kHostParamError);
    EXPECT_EQ(p.setProperty(kSig, kPropVersion, 0, 1, nullptr), kHostParamError);
    EXPECT_EQ(p.setProperty(HOST_FOURCC('x', 'x', 'x', 'x'), kPropWaitCursor, 0, 1, nullptr), kHostParamError);
    // Still 2: the set under a foreign signature used the same key, and a refused set must not
    // count.
    EXPECT_EQ(s.session->PropertySets(kPropWaitCursor), 2);
}

TEST(HostSettings, ReadsPropertiesColoursAndSpacesAndNamesABadLine)
{
    // Covers a comment line, four-character property keys beside named settings, and the equals
    // sign with and without spaces. A # within a value begins a colour, not a comment.
    Host::HostSettings s = Host::ParseSettings(
        "# host settings\nTSiz = 512\nforeground = #102030\nbackground=#FFFFFF\nmaxSpace = 1000000\nzScW=1\n");
    EXPECT_EQ(s.properties.at(kPropTileSize), 512);
    EXPECT_EQ(s.properties.at(kPropZoomWithScrollWheel), 1);
    EXPECT_EQ(s.foreground[0], 0x10);
    EXPECT_EQ(s.foreground[2], 0x30);
    EXPECT_EQ(s.maxSpace, 1000000);
    // In turn: no equals sign, no number, five colour digits instead of six, an unknown name, a
    // negative space, and a number beyond 32 bits. A good line goes first, so the message must
    // count lines from 1 and name the second.
    for (const char* bad :
         {"TSiz 5", "TSiz = five", "foreground = #12345", "bogus = 1", "maxSpace = -1", "TSiz = 99999999999"}) {
        try {
            Host::ParseSettings(std::string("UIBR = 1\n") + bad + "\n");
            ADD_FAILURE() << bad;
        } catch (const Host::HostFailure& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

} // namespace

/*
 * Turns key names and shortcut text into key codes and modifier bits, then checks how a key
 * command becomes a menu equivalent and how it matches keyboard messages. Two numberings are in
 * play: the framework's key codes, where Z is 35, and the keyboard's virtual keys, where Z is 6.
 * Modifier bits are 1 for Command, 2 for Option, 4 for Control and 8 for Shift. The name tables
 * are services shared by the whole process, so they outlive a single test until
 * CService::DisposeAll removes them.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CService.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/ui/CKeyCommand.h"
#include "framework/ui/CKeyStrTable.h"
#include "framework/ui/CKeyboard.h"

using namespace Kalvex;

// Several names may share a code, as "f13" and "printscreen" share 112. The names for no key give
// 0, the same as an unknown name, so a caller can't tell the two apart. Digits run from 1 at 40 to
// 9 at 48 with 0 last at 49, and the symbols from 50 follow the same order.
TEST(KeyNames, EveryNameMapsToItsCode)
{
    const struct {
        const char* name;
        unsigned int code;
    } names[] = {
        {"nil", 0},
        {"nul", 0},
        {"null", 0},
        {"none", 0},
        {" ", 1},
        {"space", 1},
        {"backspace", 2},
        {"tab", 3},
        {"enter", 4},
        {"return", 4},
        {"a", 10},
        {"m", 22},
        {"z", 35},
        {"1", 40},
        {"9", 48},
        {"0", 49},
        {"!", 50},
        {"exclamation", 50},
        {"@", 51},
        {"at", 51},
        {"#", 52},
        {"number", 52},
        {"$", 53},
        {"dollar", 53},
        {"%", 54},
        {"percent", 54},
        {"^", 55},
        {"circumflex", 55},
        {"&", 56},
        {"ampersand", 56},
        {"*", 57},
        {"asterisk", 57},
        {"(", 58},
        {"leftparenthesis", 58},
        {")", 59},
        {"rightparenthesis", 59},
        {"`", 60},
        {"accent", 60},
        {"-", 61},
        {"minus", 61},
        {"=", 62},
        {"equal", 62},
        {"[", 63},
        {"leftbracket", 63},
        {"]", 64},
        {"rightbracket", 64},
        {"\\", 65},
        {"backslash", 65},
        {";", 66},
        {"semicolon", 66},
        {"'", 67},
        {"apostrophe", 67},
        {",", 68},
        {"comma", 68},
        {".", 69},
        {"period", 69},
        {"/", 70},
        {"slash", 70},
        {"~", 80},
        {"tilde", 80},
        {"_", 81},
        {"underscore", 81},
        {"+", 82},
        {"plus", 82},
        {"{", 83},
        {"leftbrace", 83},
        {"}", 84},
        {"rightbrace", 84},
        {"|", 85},
        {"verticalbar", 85},
        {":", 86},
        {"colon", 86},
        {"\"", 87},
        {"quotation", 87},
        {"<", 88},
        {"lessthan", 88},
        {">", 89},
        {"greaterthan", 89},
        {"?", 90},
        {"question", 90},
        {"escape", 99},
        {"f1", 100},
        {"f5", 104},
        {"f12", 111},
        {"f13", 112},
        {"printscreen", 112},
        {"f14", 113},
        {"scrolllock", 113},
        {"f15", 114},
        {"pause", 114},
        {"insert", 130},
        {"help", 130},
        {"delete", 131},
        {"home", 132},
        {"end", 133},
        {"pageup", 134},
        {"pagedown", 135},
        {"left", 140},
        {"right", 141},
        {"up", 142},
        {"down", 143},
        {"pad1", 150},
        {"pad9", 158},
        {"pad0", 159},
        {"paddecimal", 160},
        {"padplus", 161},
        {"padminus", 162},
        {"padmultiply", 163},
        {"paddivide", 164},
        {"padequal", 165},
        {"padnumlock", 166},
        {"padclear", 166},
        {"padenter", 167},
    };
    for (const auto& n : names)
        EXPECT_EQ(CKeyboard::StringToKey(n.name), n.code) << n.name;
    // Letters are consecutive from 10, so z is 10 + 25 = 35.
    for (char c = 'a'; c <= 'z'; ++c)
        EXPECT_EQ(CKeyboard::StringToKey(std::string(1, c).c_str()), 10u + (c - 'a'));
    // The capital F shows that lookup ignores case. F1 is 99 + 1 = 100 and F15 is 114.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(CKeyboard::StringToKey(("F" + std::to_string(i)).c_str()), 99u + i);
    // A name must match whole: surrounding spaces aren't trimmed, modifier names aren't keys, and
    // numbered names end at f15 and pad9.
    for (const char* unknown : {"", "cmd", " a", "a ", "f16", "pad10", "spacebar"})
        EXPECT_EQ(CKeyboard::StringToKey(unknown), 0u) << unknown;

    // 159 names in all, and nothing more in the table.
    unsigned int entries = 0;
    // Passing true creates the table if it doesn't exist yet, so this works whichever test ran
    // before.
    const CKeyStrTable* table = CKeyStrTable::Get(true);
    ASSERT_EQ(table->BucketCount(), 1021u);
    // Names that fall in the same bucket are chained through next, so each chain has to be walked
    // to its end to count the entries. A name added to the table changes the total and must be
    // accounted for here.
    for (unsigned int b = 0; b < table->BucketCount(); ++b)
        for (auto* e = table->Buckets()[b]; e; e = e->next)
            ++entries;
    EXPECT_EQ(entries, 159u);
}

// As with keys, case is ignored but spaces are not, so "CMD" is 1 while "cmd " is 0. Caps lock has
// no name here.
TEST(KeyNames, ModifierNamesMapToTheirBits)
{
    const struct {
        const char* name;
        unsigned int bit;
    } names[] = {{"nil", 0},     {"nul", 0},    {"null", 0},   {"none", 0},  {"command", 1},   {"cmd", 1},
                 {"cmnd", 1},    {"oscmnd", 1}, {"option", 2}, {"opt", 2},   {"alternate", 2}, {"alt", 2},
                 {"control", 4}, {"ctl", 4},    {"ctrl", 4},   {"shift", 8}, {"shft", 8},      {"CMD", 1},
                 {"cmd ", 0},    {"caps", 0},   {"", 0}};
    for (const auto& n : names)
        EXPECT_EQ(CKeyboard::StringToMod(n.name), n.bit) << n.name;
    // The bits are combined: 1 + 2 + 4 + 8 = 15. In the next line the empty part and the unknown
    // name are skipped, leaving 1 + 8 = 9.
    EXPECT_EQ(CKeyboard::StringToModifiers("Cmd+Alt+Ctrl+Shift").GetFlags(), 15u);
    EXPECT_EQ(CKeyboard::StringToModifiers("cmd++shift+bogus").GetFlags(), 9u);
    EXPECT_EQ(CKeyboard::StringToModifiers("").GetFlags(), 0u);
    // StringToCode gives the virtual key rather than the framework's code, so z is 6 and not 35.
    // Failure is 255 because 0 is a real virtual key, the A of the US layout.
    EXPECT_EQ(CKeyboard::StringToCode("z"), 6u);
    EXPECT_EQ(CKeyboard::StringToCode("bogus"), 255u);
}

// Get(false) returns the table if it exists and null otherwise, without creating it. After
// DisposeAll the pointer held in keys must not be used again. A lookup by name builds its table
// anew when needed, as the last line shows.
TEST(KeyNames, TablesAreServices)
{
    CKeyStrTable* keys = CKeyStrTable::Get(true);
    EXPECT_EQ(CKeyStrTable::Get(false), keys);
    CModStrTable::Get(true);
    CService::DisposeAll();
    EXPECT_EQ(CKeyStrTable::Get(false), nullptr);
    EXPECT_EQ(CModStrTable::Get(false), nullptr);
    EXPECT_EQ(CKeyboard::StringToKey("padenter"), 167u);
}

// The part after the last separating plus is the key, so "Command++" is Command with the plus key
// and "+" alone is the plus key. Text without a known key gives an empty command: "Cmd+" loses its
// modifier as well. Spaces are significant: "Cmd+ " means Command with the space bar, while "Cmd +
// A" fails. An unknown modifier is ignored and the key kept.
TEST(KeyCommandText, ParsesModifiersAndKey)
{
    const struct {
        const char* text;
        unsigned int key;
        unsigned int mods;
    } cases[] = {
        {"Cmd+Shift+Z", 35, 9},
        {"cmd+shift+z", 35, 9},
        {"CMD+SHIFT+Z", 35, 9},
        {"Command+Shift+Z", 35, 9},
        {"Command++", 82, 1},
        {"+", 82, 0},
        {"Ctrl+Alt+Delete", 131, 6},
        {"F5", 104, 0},
        {"Cmd+", 0, 0},
        {"Cmd + A", 0, 0},
        {"", 0, 0},
        {"Option+space", 1, 2},
        {"Cmd+ ", 1, 1},
        {"shift+padenter", 167, 8},
        {"bogus+a", 10, 0},
    };
    for (const auto& c : cases) {
        const CKeyCommand command{CString(c.text)};
        EXPECT_EQ(command.GetKey(), c.key) << c.text;
        EXPECT_EQ(command.GetModifiers().GetFlags(), c.mods) << c.text;
    }
    EXPECT_TRUE(CKeyCommand(CString("Cmd+Z")).Equals(CKeyCommand(35, CKeyboardMod(1))));
    // Equals compares all modifier bits, so 17 = 1 | 16 differs from 1. Matching against a
    // message, tested further down, ignores the 16.
    EXPECT_FALSE(CKeyCommand(CString("Cmd+Z")).Equals(CKeyCommand(35, CKeyboardMod(17))));
}

// Printing keys have just a character, with 255 for no virtual key and 0 for no glyph, and number
// pad digits give the same character as the main ones. Special keys have all three values.
// Function keys use consecutive characters from 63236, so F12 is 63236 + 11 = 63247. The codes 0,
// 5, 71 and 168 belong to no key and have no equivalent.
TEST(KeyCommandMenu, EquivalentsFollowTheTable)
{
    const struct {
        unsigned int key;
        bool has;
        unsigned short character, virtualKey;
        short glyph;
    } rows[] = {
        {10, true, 'A', 255, 0},      {35, true, 'Z', 255, 0},      {40, true, '1', 255, 0},
        {49, true, '0', 255, 0},      {150, true, '1', 255, 0},     {159, true, '0', 255, 0},
        {50, true, '!', 255, 0},      {55, true, '^', 255, 0},      {65, true, '\\', 255, 0},
        {87, true, '"', 255, 0},      {160, true, '.', 255, 0},     {165, true, '=', 255, 0},
        {1, true, 32, 49, 9},         {2, true, 8, 51, 23},         {3, true, 9, 48, 2},
        {4, true, 13, 36, 11},        {99, true, 27, 53, 27},       {100, true, 63236, 122, 111},
        {111, true, 63247, 111, 122}, {112, true, 63248, 105, 135}, {114, true, 63250, 113, 137},
        {130, true, 5, 114, 103},     {131, true, 127, 117, 10},    {132, true, 1, 115, 25},
        {133, true, 4, 119, 16},      {134, true, 11, 116, 98},     {135, true, 12, 121, 107},
        {140, true, 28, 123, 100},    {141, true, 29, 124, 101},    {142, true, 30, 126, 104},
        {143, true, 31, 125, 106},    {166, true, 27, 71, 28},      {167, true, 3, 76, 4},
        {0, false, 0, 255, 0},        {5, false, 0, 255, 0},        {71, false, 0, 255, 0},
        {168, false, 0, 255, 0},
    };
    for (const auto& r : rows) {
        // The outputs start at 1 so that a value left untouched would show. On failure they must
        // still be reset, to 0, 255, 0 and 0.
        unsigned short character = 1, virtualKey = 1;
        short glyph = 1;
        unsigned char mods = 1;
        EXPECT_EQ(CKeyCommand(r.key, CKeyboardMod(0)).GetMenuCommand(character, virtualKey, glyph, mods), r.has)
            << r.key;
        EXPECT_EQ(character, r.character) << r.key;
        EXPECT_EQ(virtualKey, r.virtualKey) << r.key;
        EXPECT_EQ(glyph, r.glyph) << r.key;
        // A success with no modifiers sets the 8 for "without Command", so zero is expected just
        // for failures.
        if (!r.has) {
            EXPECT_EQ(mods, 0) << r.key;
        }
    }
    // Menu modifiers: Shift 1, Option 2, Control 4, 8 without Command; other bits ignored.
    for (unsigned int m = 0; m < 64; ++m) {
        const unsigned expected = ((m & 8) ? 1 : 0) | ((m & 2) ? 2 : 0) | ((m & 4) ? 4 : 0) | ((m & 1) ? 0 : 8);
        unsigned short c, v;
        short g;
        unsigned char mods;
        // The outputs are uninitialised here, so the test has to stop on failure before mods is
        // read.
        ASSERT_TRUE(CKeyCommand(10, CKeyboardMod(m)).GetMenuCommand(c, v, g, mods));
        EXPECT_EQ(mods, expected) << m;
    }
    EXPECT_EQ(CKeyCommand::MenuModifiers(CKeyboardMod(9)), 1);
    EXPECT_EQ(CKeyCommand::MenuModifiers(CKeyboardMod(2)), 10);
}

TEST(KeyCommandMatch, ByKeyPositionIgnoringCapsLock)
{
    const CKeyCommand undo{CString("Cmd+Z")};
    // The character is fixed at 'y' whatever the key code, so a match can come only from the
    // position of the key.
    auto message = [](const CObjID& kind, unsigned int keyCode, unsigned int mods, bool repeat = false) {
        return CKeyboardMessage(kind, CKeyboardKey(keyCode, 'y'), CKeyboardMod(mods), CSystemTime(1.0), 1, repeat);
    };
    // The Z key of the US layout is virtual key 6, whatever character it produced.
    EXPECT_TRUE(undo.Matches(message(kMsg_KeyDown, 6, 1), false));
    EXPECT_TRUE(undo.Matches(message(kMsg_SysKeyDown, 6, 1), false));
    EXPECT_TRUE(undo.Matches(message(kMsg_KeyDown, 6, 1 | 16 | 32), false));
    // The modifiers must agree exactly apart from the ignored bits, so an extra Shift prevents the
    // match.
    EXPECT_FALSE(undo.Matches(message(kMsg_KeyDown, 6, 9), false));
    // Virtual key 16 is Y on the US layout.
    EXPECT_FALSE(undo.Matches(message(kMsg_KeyDown, 16, 1), false));
    EXPECT_FALSE(undo.Matches(message(kMsg_KeyUp, 6, 1), false));
    // Repeats from a held key match only when the second argument allows them.
    EXPECT_FALSE(undo.Matches(message(kMsg_KeyDown, 6, 1, true), false));
    EXPECT_TRUE(undo.Matches(message(kMsg_KeyDown, 6, 1, true), true));
    // An empty command has no virtual key, which is expressed as 255. It must not match a message
    // that carries the same 255, or unknown keys would trigger empty commands.
    EXPECT_FALSE(message(kMsg_KeyDown, 255, 0).MatchesKeyCommand(CKeyCommand(), false));
}

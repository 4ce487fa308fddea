/*
 * Checks the two lookups that turn X key symbols into virtual key codes and those codes into
 * modifier flags; the second test chains them, feeding the result of the first to the second.
 */
#include "platform/ui/KeyTable.h"

#include <gtest/gtest.h>

#include "platform/ui/Event.h"

namespace {

using namespace Native;

// Key values are the X keysym numbers.

TEST(NativeKeyTable, KeyValuesGiveUsLayoutPositions)
{
    // Both characters of a key give its one code, so 0x21 (!) and 0x31 (1) are both 18. A
    // character without a key in the table, such as 0xe9, gives kNoVirtualKey.
    struct Case {
        unsigned keyval;
        unsigned virtualKey;
    } cases[] = {
        {0x61, 0},     {0x5a, 6},     {0x20, 49},    {0xff1b, 53},  {0xff0d, 36},  {0xff8d, 76},  {0xff09, 48},
        {0xff08, 51},  {0xff51, 123}, {0xff53, 124}, {0xff54, 125}, {0xff52, 126}, {0xffbe, 122}, {0xffc2, 96},
        {0xffcc, 113}, {0x21, 18},    {0x31, 18},    {0x30, 29},    {0x3f, 44},    {0xffb0, 82},  {0xff95, 89},
        {0xffff, 117}, {0xff56, 121}, {0xffe3, 55},  {0xffe9, 58},  {0xffeb, 59},  {0xffe2, 60},  {0xe9, kNoVirtualKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyForKeyval(c.keyval), c.virtualKey) << std::hex << c.keyval;
}

TEST(NativeKeyTable, CtrlIsCommandAltOptionSuperControl)
{
    EXPECT_EQ(ModifierFlagForVirtualKey(VirtualKeyForKeyval(0xffe4)), unsigned(kCommandKey));
    EXPECT_EQ(ModifierFlagForVirtualKey(VirtualKeyForKeyval(0xffea)), unsigned(kOptionKey));
    EXPECT_EQ(ModifierFlagForVirtualKey(VirtualKeyForKeyval(0xffec)), unsigned(kControlKey));
    EXPECT_EQ(ModifierFlagForVirtualKey(VirtualKeyForKeyval(0xffe5)), unsigned(kCapsLockKey));
    // Code 0 is a real key, the one 0x61 maps to, so it must give no flag.
    EXPECT_EQ(ModifierFlagForVirtualKey(0), 0u);
}

} // namespace

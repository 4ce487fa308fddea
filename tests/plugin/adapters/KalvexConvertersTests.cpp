// The converters between framework and core points, rectangles, modifiers and keys.
#include <gtest/gtest.h>

#include "plugin/adapters/KalvexConverters.h"

namespace {

using namespace Tavolin;
using Kalvex::CKeyboardMod;

// The framework rectangle is given by its edges and the core one by its origin and size, so (10,
// 20)-(30, 60) becomes x 10, y 20, width 30 - 10 = 20 and height 60 - 20 = 40.
TEST(KalvexConverters, RectanglesChangeFormButNotPlace)
{
    const Kalvex::CRectL framework(10, 20, 30, 60);
    const Rect<int> core = FrameworkToCoreRect(framework);
    EXPECT_EQ(core, Rect<int>(10, 20, 20, 40));
    EXPECT_EQ(CoreToFrameworkRect(core), framework);
    // A zero width survives: right is -5 + 0 = -5 and bottom is -7 + 3 = -4, so an empty rectangle
    // keeps its place.
    EXPECT_EQ(CoreToFrameworkRect(Rect<int>(-5, -7, 0, 3)), Kalvex::CRectL(-5, -7, -5, -4));
}

TEST(KalvexConverters, PointsKeepTheirCoordinates)
{
    EXPECT_EQ(FrameworkToCorePoint(Kalvex::CPointL(-3, 9)), Point<int>(-3, 9));
    EXPECT_EQ(CoreToFrameworkPoint(Point<int>(12, -1)), Kalvex::CPointL(12, -1));
}

TEST(KalvexConverters, ModifiersKeepCommandOptionAndShiftOnly)
{
    struct Case {
        unsigned int framework;
        unsigned int core;
    } cases[] = {
        {0, 0},
        {CKeyboardMod::kCommand, 1},
        {CKeyboardMod::kOption, 2},
        {CKeyboardMod::kShift, 4},
        {CKeyboardMod::kControl, 0},
        {CKeyboardMod::kCapsLock, 0},
        {CKeyboardMod::kSpacebar, 0},
        {CKeyboardMod::kCommand | CKeyboardMod::kOption | CKeyboardMod::kShift, 7},
        {CKeyboardMod::kControl | CKeyboardMod::kShift | CKeyboardMod::kCapsLock | CKeyboardMod::kSpacebar, 4},
        {0xFFu, 7},
    };
    // The core values are bits, so the three kept keys together give 1 + 2 + 4 = 7. The 0xFF row
    // sets the other framework bits as well, and they must drop out without disturbing those
    // three.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned int>(TranslateModifiers(CKeyboardMod(c.framework))), c.core) << c.framework;
}

TEST(KalvexConverters, KeysByCharacterThenByKeyCode)
{
    // Both cases of a letter give the same code. A character of 0, or one that means nothing to
    // the core such as 28 or 0x2190, falls back to the key code: 123 gives 37. The rows around 'a'
    // and '{' check the ends of the character ranges, and with key code 0 they must give 0, not
    // the letter that sits on that key.
    struct Case {
        unsigned int character, keyCode;
        int core;
    } cases[] = {
        {3, 76, 108},   {8, 51, 8},     {27, 53, 27},    {32, 49, 32},    {'0', 29, 48},  {'1', 18, 0},
        {'+', 24, 187}, {'=', 24, 187}, {'-', 27, 189},  {'_', 27, 189},  {'.', 47, 190}, {'>', 47, 190},
        {'a', 0, 65},   {'A', 0, 65},   {'z', 6, 90},    {'Z', 6, 90},    {'h', 4, 72},   {'x', 7, 88},
        {'[', 33, 219}, {'{', 33, 219}, {']', 30, 221},  {'}', 30, 221},  {0, 69, 107},   {0, 78, 109},
        {0, 123, 37},   {0, 124, 39},   {0, 125, 40},    {0, 126, 38},    {0, 51, 8},     {0, 200, 0},
        {'@', 19, 0},   {'`', 50, 0},   {'{' + 1, 0, 0}, {'a' - 1, 0, 0}, {28, 123, 37},  {0x2190, 123, 37},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameworkToCoreKey(c.character, c.keyCode), c.core) << c.character << " / " << c.keyCode;
}

} // namespace

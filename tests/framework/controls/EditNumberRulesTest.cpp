// The numeric field's rules: the text of a value in each format, typed text read
// back, steps with and without wrap-around, the range test at the field's precision,
// the keys it takes and the out-of-range alert's text.
#include "framework/controls/drawn/EditNumberRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CSystemTime.h"

namespace {

using namespace Kalvex;

// Negating this value changes its sign but leaves it not-a-number, which is why the table below
// also tries -kNaN: its text must not turn into a signed "nan".
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

std::string Text(double v, unsigned int format, int digits)
{
    return EditNumberText(v, format, digits).GetUTF8String();
}

TEST(EditNumberRules, FormatsRoundPadAndShowPlus)
{
    // What digits means depends on the format: the least total width when padding, the number of
    // places for decimals, and nothing for a plain integer, where 2 still gives "3" for 2.5.
    // Halves round away from zero. Decimal wins over padding, so 7 with both stays "7". The plus
    // sign goes by the value before rounding, so 0.3 shows "+0" while 0 shows "0"; an infinite
    // value is made zero first and gets no plus.
    struct Case {
        double value;
        unsigned int format;
        int digits;
        const char* text;
    } cases[] = {
        {2.5, kNumber_Integer, 2, "3"},
        {-2.5, kNumber_Integer, 2, "-3"},
        {2.4999, kNumber_Integer, 2, "2"},
        {7, kNumber_PadInteger, 3, "007"},
        {1234, kNumber_PadInteger, 3, "1234"},
        // The zeros follow the minus sign, which counts in the width.
        {-7, kNumber_PadInteger, 3, "-07"},
        {-7, kNumber_PadInteger, 4, "-007"},
        {2.5, kNumber_Decimal, 2, "2.5"},
        {2.567, kNumber_Decimal, 2, "2.57"},
        {2.5, kNumber_Decimal | kNumber_FixedDecimal, 2, "2.50"},
        {7, kNumber_Decimal | kNumber_PadInteger, 3, "7"},
        {5, kNumber_ShowPlus, 0, "+5"},
        {0, kNumber_ShowPlus, 0, "0"},
        {-5, kNumber_ShowPlus, 0, "-5"},
        {0.3, kNumber_ShowPlus, 0, "+0"},
        // Whole numbers saturate into 32 bits; not-a-number shows 0.
        {1e12, kNumber_Integer, 0, "2147483647"},
        {-1e12, kNumber_Integer, 0, "-2147483648"},
        {kNaN, kNumber_Integer, 0, "0"},
        // A value without a finite number shows as 0 in every format.
        {kNaN, kNumber_Decimal, 2, "0"},
        {kNaN, kNumber_Decimal | kNumber_FixedDecimal, 2, "0.00"},
        {-kNaN, kNumber_Decimal, 2, "0"},
        {kNaN, kNumber_PadInteger, 3, "000"},
        {kInfinity, kNumber_Decimal, 2, "0"},
        {-kInfinity, kNumber_Integer, 0, "0"},
        {kInfinity, kNumber_Decimal | kNumber_ShowPlus, 1, "0"},
        // More places than a double resolves leave the value as it is.
        {1e300, kNumber_Decimal, 400, "1e+300"},
        {-1e300, kNumber_Decimal, 400, "-1e+300"},
        {0.0, kNumber_Decimal, 400, "0"},
        {2.5, kNumber_Decimal, 400, "2.5"},
    };
    for (const Case& c : cases) {
        const std::string text = Text(c.value, c.format, c.digits);
        EXPECT_EQ(text, c.text) << c.value << " " << c.format << " " << c.digits;
        // Checked apart from the expected text, so that a wrong row in the table could not let a
        // "nan" through.
        EXPECT_EQ(text.find("nan"), std::string::npos) << c.value;
    }
}

TEST(EditNumberRules, TypedTextWithoutAFiniteNumberReadsAsZero)
{
    EXPECT_DOUBLE_EQ(EditNumberValue(CString("150")), 150);
    // Reading stops at the first character that cannot belong to the number and keeps what came
    // before it.
    EXPECT_DOUBLE_EQ(EditNumberValue(CString("12abc")), 12);
    EXPECT_DOUBLE_EQ(EditNumberValue(CString("")), 0);
    // The C library's number parsing accepts "inf" and "nan" as words and turns "1e999" into
    // infinity by overflow, so the result has to be tested for being finite; checking the
    // characters alone would miss the last case.
    EXPECT_DOUBLE_EQ(EditNumberValue(CString("inf")), 0);
    EXPECT_DOUBLE_EQ(EditNumberValue(CString("nan")), 0);
    EXPECT_DOUBLE_EQ(EditNumberValue(CString("1e999")), 0);
}

TEST(EditNumberRules, StepsStopAtTheLimitsOrWrapAround)
{
    // When wrapping, the two limits count as the same point: 359 + 1 reaches 360 and gives 0, and
    // 350 + 20 = 370 gives 10. Without wrapping the same sum stops at 360. Equal limits leave a
    // range of zero width, where a remainder would be undefined, so the limit itself comes back.
    // In the huge step, 360 x 1e12 drops out of the remainder and leaves -10, hence 350.
    struct Case {
        double value, step, minimum, maximum;
        bool wrap;
        double result;
    } cases[] = {
        {359, 1, 0, 360, true, 0},
        {0, -1, 0, 360, true, 359},
        {350, 20, 0, 360, true, 10},
        {350, 20, 0, 360, false, 360},
        {5, -10, 0, 360, false, 0},
        {5, 1, 7, 7, true, 7},
        // Crossed limits swap roles for wrapping.
        {350, 20, 360, 0, true, 10},
        // A huge step is one remainder, not a long loop.
        {0, -(360.0 * 1e12 + 10), 0, 360, true, 350},
        {0, kNaN, 0, 360, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EditNumberStep(c.value, c.step, c.minimum, c.maximum, c.wrap), c.result, 1e-9)
            << c.value << " + " << c.step << (c.wrap ? " wrapping" : "");
    // Doubles of this size lie much further apart than 360, so no exact result is expected. What
    // must hold is that it lands in the range with the upper limit left out.
    const double huge = EditNumberStep(0, -1e300, 0, 360, true);
    EXPECT_GE(huge, 0);
    EXPECT_LT(huge, 360);
}

TEST(EditNumberRules, TheRangeTestCountsOnlyTheShownPlaces)
{
    // Two places turn 1.004 into 1.00, which equals the limit, while 1.006 becomes 1.01 and falls
    // outside.
    EXPECT_TRUE(EditNumberInRange(1.004, 0, 1, 2));
    EXPECT_FALSE(EditNumberInRange(1.006, 0, 1, 2));
    // With no places shown 1.004 is still refused, so the value is not simply rounded to 1 before
    // the test.
    EXPECT_FALSE(EditNumberInRange(1.004, 0, 1, 0));
    EXPECT_FALSE(EditNumberInRange(150, 0, 100, 2));
    // Wide limits and many digits stay sound.
    EXPECT_TRUE(EditNumberInRange(5, -2147483648.0, 2147483647.0, 12));
    // Scaling these limits by 10 to the 12th would give about 2.1e21, more than a 64-bit integer
    // holds, so the test must not go through one.
    EXPECT_FALSE(EditNumberInRange(3e9, -2147483648.0, 2147483647.0, 12));
    // 10 to the 400th overflows a double to infinity, so a plain scale and compare would fail
    // here.
    EXPECT_TRUE(EditNumberInRange(0.5, 0, 1, 400));
}

TEST(EditNumberRules, KeysFollowTheFormatAndTheLimits)
{
    // Builds a key message from a key code and a character. Most cases leave the code at 0 and
    // vary the character, the modifiers or the field's settings.
    const auto key = [](unsigned int code, unsigned int ch, unsigned int mods = 0) {
        return CKeyboardMessage(kMsg_KeyChar, CKeyboardKey(code, ch), CKeyboardMod(mods), CSystemTime(0));
    };
    EXPECT_TRUE(EditNumberIsValidKey(key(0, '7'), 0, 0, 100));
    // Delete and the left arrow carry characters that are no part of a number, 127 and 0xF702, but
    // must pass or the text could not be edited.
    EXPECT_TRUE(EditNumberIsValidKey(key(51, 127), 0, 0, 100));
    EXPECT_TRUE(EditNumberIsValidKey(key(123, 0xF702), 0, 0, 100));
    EXPECT_TRUE(EditNumberIsValidKey(key(8, 'c', CKeyboardMod::kCommand), 0, 0, 100));
    EXPECT_FALSE(EditNumberIsValidKey(key(0, 'a', CKeyboardMod::kCommand), 0, 0, 100));
    EXPECT_FALSE(EditNumberIsValidKey(key(0, 'q'), 0, 0, 100));
    // A minus is taken only if the minimum lies below zero: refused for 0 to 100, taken for -1 to
    // 100.
    EXPECT_FALSE(EditNumberIsValidKey(key(0, '-'), 0, 0, 100));
    EXPECT_TRUE(EditNumberIsValidKey(key(0, '-'), 0, -1, 100));
    EXPECT_FALSE(EditNumberIsValidKey(key(0, '+'), 0, 0, 100));
    // A plus needs both the format that shows it and limits that allow a positive value, so -10 to
    // -1 refuses it even with that format.
    EXPECT_TRUE(EditNumberIsValidKey(key(0, '+'), kNumber_ShowPlus, 0, 100));
    EXPECT_FALSE(EditNumberIsValidKey(key(0, '+'), kNumber_ShowPlus, -10, -1));
    EXPECT_FALSE(EditNumberIsValidKey(key(0, '.'), kNumber_PadInteger, 0, 100));
    EXPECT_TRUE(EditNumberIsValidKey(key(0, '.'), kNumber_Decimal, 0, 100));
}

TEST(EditNumberRules, TheAlertNamesTheLimitsOnTwoLines)
{
    // The limits come in as finished text, so the message shows them just as the caller formatted
    // them. The lines are parted by a carriage return, not a newline.
    EXPECT_EQ(EditNumberRangeMessage(CString("0"), CString("100")).GetUTF8String(),
              "A value between 0 and 100 is\rrequired. Closest value inserted.");
    EXPECT_EQ(EditNumberRangeTitle(CString("")).GetUTF8String(), "Out of Range");
    EXPECT_EQ(EditNumberRangeTitle(CString("Host")).GetUTF8String(), "Host");
}

} // namespace

/*
 * Checks how a double becomes text with a limited number of decimals and a replaceable decimal
 * character. A SettableDecimalCharacter stands in for the locale as long as it lives, so each case
 * builds one before it converts.
 */
#include "core/tools/FloatToLocalizedString.h"

#include "support/SettableDecimalCharacter.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavolin;

TEST(FloatToLocalizedString, RoundsAndWritesTheLocalesDecimalCharacter)
{
    struct Case {
        double value;
        int digits;
        bool fixed;
        unsigned int decimal;
        wchar_t const* expected;
    };
    // With fixed false the digit count is an upper limit and trailing zeros go, so 0.004 at two
    // digits ends as a bare 0; with fixed true, 12.0 keeps both zeros.
    Case const cases[] = {
        {12.5, 2, false, '.', L"12.5"},    {12.0, 2, false, '.', L"12"},
        {3.14159, 2, false, '.', L"3.14"}, {12.5, 2, false, ',', L"12,5"},
        {45.25, 1, false, '.', L"45.3"}, // half away from zero
        {-1.25, 1, false, '.', L"-1.3"},   {0.004, 2, false, '.', L"0"},
        {12.0, 2, true, ',', L"12,00"},    {1234567.891, 2, false, ',', L"1234567,89"},
    };
    for (Case const& c : cases) {
        test::SettableDecimalCharacter const locale(c.decimal);
        EXPECT_EQ(FloatToLocalizedString(c.value, c.digits, c.fixed), c.expected) << c.value;
    }
}

TEST(FloatToLocalizedString, WithoutASourceTheDecimalCharacterIsAPoint)
{
    EXPECT_EQ(DecimalCharacterSource::GetDecimalChar(), static_cast<unsigned int>('.'));
    {
        test::SettableDecimalCharacter const locale(',');
        EXPECT_EQ(DecimalCharacterSource::GetDecimalChar(), static_cast<unsigned int>(','));
    }
    EXPECT_EQ(FloatToLocalizedString(0.5, 1, false), L"0.5");
}

} // namespace

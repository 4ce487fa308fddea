/*
 * Number field rules as free functions that keep nothing between calls. EditNumberText and
 * EditNumberValue are the two directions between a number and its text, and both turn a non-finite
 * number into 0. Stepping and the range test work on plain doubles, so typed text has to go
 * through EditNumberValue first, while the alert message takes limits already formatted as text.
 */
#include "framework/controls/drawn/EditNumberRules.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/foundation/NumberText.h"

namespace Kalvex {
namespace {

// Casting a double outside the 32-bit range is undefined in C++, so not-a-number and both ends are
// caught before the cast.
std::int32_t Saturated(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

} // namespace

CString EditNumberText(double value, unsigned int format, int digits)
{
    // A value without a finite number shows as the 0 its text would read back as.
    if (!std::isfinite(value))
        value = 0.0;
    CString text;
    if (format & kNumber_Decimal) {
        text = FloatToLocalizedString(value, digits, (format & kNumber_FixedDecimal) != 0);
    } else {
        const std::int32_t n = Saturated(RoundF(value));
        text = Int32ToString(n);
        if (format & kNumber_PadInteger) {
            // The zeros go after the sign; the width counts it.
            std::string s = text.GetUTF8String();
            // The minus sign counts toward the width: -5 with digits 4 starts as "-5", gets two
            // zeros at index 1 and becomes "-005".
            const std::size_t sign = n < 0 ? 1 : 0;
            if (digits > 0 && s.size() < std::size_t(digits))
                s.insert(sign, std::size_t(digits) - s.size(), '0');
            text = CString(s.c_str());
        }
    }
    // Added after the padding, so the plus lies outside the width: 5 padded to 4 characters gives
    // "+0005".
    if ((format & kNumber_ShowPlus) && value > 0)
        text = CString("+").Append(text);
    return text;
}

double EditNumberValue(const CString& text)
{
    const double v = LocalizedStringToFloat(text);
    return std::isfinite(v) ? v : 0.0;
}

double EditNumberStep(double value, double step, double minimum, double maximum, bool wrap)
{
    if (!wrap) {
        const double x = value + step;
        if (std::isnan(x) || x < minimum)
            return minimum;
        if (x > maximum)
            return maximum;
        return x;
    }
    const double lo = std::fmin(minimum, maximum), hi = std::fmax(minimum, maximum);
    // A range of no width would make fmod divide by zero and return not-a-number.
    if (lo == hi)
        return minimum;
    const double r = hi - lo;
    // One remainder, so a huge step costs no more than a small one.
    double x = std::fmod(value + step - lo, r);
    if (std::isnan(x))
        return lo;
    // The remainder keeps the sign of its dividend. From 0 to 360, 350 + 20 leaves 10, while 10 -
    // 20 leaves -10 and becomes 350.
    if (x < 0)
        x += r;
    // Adding r to a tiny negative remainder can round up to r itself, which would let the upper
    // limit through.
    if (x >= r)
        x = 0;
    return lo + x;
}

bool EditNumberInRange(double raw, double minimum, double maximum, int digits)
{
    if (digits < 1)
        return raw >= minimum && raw <= maximum;
    // In doubles: scaled 64-bit integers overflow for wide limits or many digits.
    const double s = std::pow(10.0, digits);
    // With digits 2 and a maximum of 10, 10.004 scales to 1000 and passes, while 10.006 scales to
    // 1001 and fails.
    const auto scaled = [s](double v) { return std::trunc(v * s + 0.5); };
    // Products that overflow to infinity would compare as equal, so such values are compared
    // unscaled below.
    if (std::isfinite(s) && std::isfinite(raw * s) && std::isfinite(minimum * s) && std::isfinite(maximum * s)) {
        const double v = scaled(raw);
        return v >= scaled(minimum) && v <= scaled(maximum);
    }
    return raw >= minimum && raw <= maximum;
}

// Judges the key alone, without the text already in the field, so a misplaced sign or second
// decimal character is not stopped here.
bool EditNumberIsValidKey(const CKeyboardMessage& m, unsigned int format, double minimum, double maximum)
{
    const CKeyboardKey& k = m.GetKey();
    const unsigned int c = k.GetChar();
    if (k.IsControlChar())
        return true;
    if (m.GetModifiers().Command()) {
        // Setting this bit folds ASCII capitals to lower case, so Command-C matches with Shift or
        // Caps Lock too.
        const unsigned int lower = c | 0x20;
        if (lower == 'c' || lower == 'v' || lower == 'x')
            return true;
    }
    if (k.IsDigit())
        return true;
    if ((format & kNumber_Decimal) && (c == '.' || c == GetDecimalChar()))
        return true;
    if (c == '+' && (format & kNumber_ShowPlus) && maximum >= 0)
        return true;
    if (c == '-' && minimum < 0)
        return true;
    return k.IsArrowKey();
}

CString EditNumberRangeMessage(const CString& minimumText, const CString& maximumText)
{
    CString text("$$$/Kalvex/Alert/OutOfRange/Message=A value between ^0 and ^1 is^rrequired. Closest value inserted.");
    text.ConvertTokstring();
    // The limits go in after the conversion, so they fill the placeholders of whatever text it
    // leaves.
    text.ReplaceHatParam(0, minimumText);
    text.ReplaceHatParam(1, maximumText);
    return text;
}

CString EditNumberRangeTitle(const CString& processName)
{
    if (!processName.IsEmpty())
        return processName;
    CString title("$$$/Kalvex/Alert/OutOfRange/Title=Out of Range");
    return title.ConvertTokstring();
}

} // namespace Kalvex
